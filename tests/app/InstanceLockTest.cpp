/*
 * Checks the single-instance lock: one holder per name until that holder is destroyed, a name
 * built from the effective user id plus BREVANE_LOCK_DIR whatever XDG_RUNTIME_DIR and HOME say,
 * and a closed failure for a relative folder or a name another user has bound. Each test sets the
 * environment through ScopedEnvironmentVariable before it asks for a name or builds a lock.
 * bindName takes the same name from outside the class, as an abstract Unix socket, to stand for a
 * program of another kind.
 */
#include <gtest/gtest.h>

#include "app/InstanceLock.h"
#include "support/ScopedEnvironmentVariable.h"

#include <cstddef>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    struct ScopedFolder
    {
        ScopedFolder()   { folder.createDirectory(); }
        ~ScopedFolder()  { folder.deleteRecursively(); }

        juce::TemporaryFile place;
        // Declared after place because it is initialized from place's path; reversing the two
        // would read a member not yet built.
        const juce::File folder { place.getFile() };
    };

    /** Binds the lock's name as a program of another kind would. */
    int bindName (const juce::String& name)
    {
        // Zero-initialized, so the first byte of sun_path stays 0 and the name copied after it is
        // an abstract-namespace name, with no file on disk and no terminating zero.
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy (address.sun_path + 1, name.toRawUTF8(), name.getNumBytesAsUTF8());
        const auto fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

        // The length counts that leading zero and the name's bytes exactly: an abstract name is
        // taken byte for byte, so any other length would bind a different name.
        if (::bind (fd, reinterpret_cast<const sockaddr*> (&address),
                    (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + name.getNumBytesAsUTF8())) != 0)
        {
            ::close (fd);
            return -1;
        }

        ::listen (fd, 4);
        return fd;
    }
}

TEST (InstanceLock, OneHolderPerNameUntilItGoes)
{
    const ScopedFolder place;
    const ScopedEnvironmentVariable lockDir ("BREVANE_LOCK_DIR", place.folder.getFullPathName());

    auto first = std::make_unique<InstanceLock>();
    EXPECT_TRUE (first->isHeld()) << first->getProblem();
    // A second lock under the same name, even in the same process, finds the name taken.
    EXPECT_EQ (InstanceLock().getState(), InstanceLock::State::heldByAnother);

    // Nothing on disk holds it: removing the folder the name comes from splits nothing.
    place.folder.deleteRecursively();
    EXPECT_EQ (InstanceLock().getState(), InstanceLock::State::heldByAnother);

    // Destroying the first holder frees the name for the very next lock.
    first.reset();
    EXPECT_TRUE (InstanceLock().isHeld());
}

TEST (InstanceLock, TheNameIsTheUsersWhateverTheEnvironmentSays)
{
    const ScopedFolder elsewhere;
    const ScopedEnvironmentVariable noLockDir ("BREVANE_LOCK_DIR", std::nullopt);
    // With BREVANE_LOCK_DIR unset, the name is just the prefix and the user id, with no folder
    // after it.
    const auto expected = "brevane/" + juce::String ((int) ::geteuid());

    // A desktop, cron and ssh hand the program different environments; a user
    // without a home folder has none at all.
    for (const auto& value : { std::optional<juce::String> (elsewhere.folder.getFullPathName()),
                                std::optional<juce::String> ("/nonexistent"),
                                std::optional<juce::String>() })
    {
        // Both variables get the same value in each round: an existing folder, a missing one, and
        // no value at all.
        const ScopedEnvironmentVariable xdg ("XDG_RUNTIME_DIR", value);
        const ScopedEnvironmentVariable home ("HOME", value);
        EXPECT_EQ (InstanceLock::getLockName(), expected);
    }
}

TEST (InstanceLock, EachTestFolderHasANameOfItsOwnThatFits)
{
    const auto prefix = "brevane/" + juce::String ((int) ::geteuid());
    const auto longFolder = "/tmp/" + juce::String::repeatedString ("d", 200);

    struct Case { juce::String folder; juce::String name; };
    // The folder is appended after the prefix as written, except for a trailing slash, which is
    // dropped so that both spellings share one lock.
    const Case cases[] =
    {
        { "/tmp/a/lock", prefix + "/tmp/a/lock" },
        { "/tmp/b/lock", prefix + "/tmp/b/lock" },
        { "/tmp/a/lock/", prefix + "/tmp/a/lock" },
    };

    for (const auto& c : cases)
    {
        const ScopedEnvironmentVariable lockDir ("BREVANE_LOCK_DIR", c.folder);
        EXPECT_EQ (InstanceLock::getLockName(), c.name);
    }

    // A folder of 205 characters would not fit if appended as is; the name must still keep the
    // user prefix, stay within maxNameBytes and be one a lock can hold.
    const ScopedEnvironmentVariable lockDir ("BREVANE_LOCK_DIR", longFolder);
    const auto name = InstanceLock::getLockName();
    EXPECT_TRUE (name.startsWith (prefix + "/")) << name;
    EXPECT_LE (name.getNumBytesAsUTF8(), (size_t) InstanceLock::maxNameBytes);
    EXPECT_TRUE (InstanceLock().isHeld());
}

TEST (InstanceLock, ARelativeFolderFailsClosed)
{
    const ScopedEnvironmentVariable lockDir ("BREVANE_LOCK_DIR", juce::String ("relative/folder"));
    const InstanceLock instance;
    EXPECT_EQ (instance.getState(), InstanceLock::State::unavailable);
    EXPECT_EQ (instance.getProblem(), "the single-instance lock cannot be taken: BREVANE_LOCK_DIR must be an absolute path");
}

// Any user may bind any name: another user's holding ours starts nothing, and is
// not taken for an instance of ours either.
TEST (InstanceLock, ANameAnotherUserHoldsFailsClosed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";

    const ScopedFolder place;
    const ScopedEnvironmentVariable lockDir ("BREVANE_LOCK_DIR", place.folder.getFullPathName());
    const auto name = InstanceLock::getLockName();
    // ready carries the child's 'y' or 'n' once it has tried to bind; done keeps the child alive,
    // and the name bound, until the parent has made its checks.
    int ready[2], done[2];
    ASSERT_EQ (::pipe (ready), 0);
    ASSERT_EQ (::pipe (done), 0);

    const auto child = ::fork();
    ASSERT_GE (child, 0);

    if (child == 0)
    {
        // The group goes first: once the user id is no longer root, the process may not change its
        // group any more.
        if (::setgid (65534) != 0 || ::setuid (65534) != 0)
            ::_exit (1);

        const auto fd = bindName (name);
        char byte = fd >= 0 ? 'y' : 'n';
        (void) ::write (ready[1], &byte, 1);
        (void) ::read (done[0], &byte, 1);
        ::_exit (0);
    }

    char byte = 0;
    ASSERT_EQ (::read (ready[0], &byte, 1), 1);
    EXPECT_EQ (byte, 'y');

    {
        // Scoped so that this lock is gone before the child is told to exit.
        const InstanceLock instance;
        EXPECT_EQ (instance.getState(), InstanceLock::State::unavailable);
        // The problem names the socket in the usual @ notation for an abstract name.
        EXPECT_EQ (instance.getProblem(), "the single-instance lock @" + name
                                            + " cannot be taken: another user's program holds it");
    }

    (void) ::write (done[1], "x", 1);
    int status = 0;
    ::waitpid (child, &status, 0);

    for (auto fd : { ready[0], ready[1], done[0], done[1] })
        ::close (fd);
}
