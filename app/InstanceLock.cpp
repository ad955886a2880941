#include "InstanceLock.h"

#if JUCE_WINDOWS
 #include <memory>
#elif JUCE_LINUX
 #include <cerrno>
 #include <cstddef>
 #include <cstring>
 #include <sys/socket.h>
 #include <sys/un.h>
 #include <unistd.h>
#else
 #include <cerrno>
 #include <cstring>
 #include <fcntl.h>
 #include <pwd.h>
 #include <sys/file.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

#if JUCE_WINDOWS
namespace
{
    // Windows keeps named mutexes per session already.
    std::unique_ptr<juce::InterProcessLock> windowsLock;
}

juce::String InstanceLock::getLockName()
{
    return "Brevane-" + juce::SystemStats::getLogonName();
}

InstanceLock::InstanceLock()
{
    // A named mutex: it lives in no file, and Windows frees it when the process ends.
    windowsLock = std::make_unique<juce::InterProcessLock> (getLockName());
    state = windowsLock->enter (0) ? State::held : State::heldByAnother;
}

InstanceLock::~InstanceLock()
{
    windowsLock.reset();
}
#elif JUCE_LINUX
juce::String InstanceLock::getLockName()
{
    const auto prefix = "brevane/" + juce::String ((juce::int64) ::geteuid());
    const auto folder = juce::SystemStats::getEnvironmentVariable ("BREVANE_LOCK_DIR", {});

    if (folder.isEmpty())
        return prefix;

    if (! juce::File::isAbsolutePath (folder))
        return {};

    const auto named = prefix + juce::File (folder).getFullPathName();

    if (named.getNumBytesAsUTF8() <= maxNameBytes)
        return named;

    // Too long for a socket's name: a digest of it (64-bit FNV-1a) stands in.
    juce::uint64 digest = 0xcbf29ce484222325ull;

    for (auto* byte = named.toRawUTF8(); *byte != 0; ++byte)
        digest = (digest ^ (juce::uint8) *byte) * 0x100000001b3ull;

    return prefix + "/" + juce::String::toHexString ((juce::int64) digest);
}

InstanceLock::InstanceLock()
{
    const auto name = getLockName();

    auto refuse = [this, &name] (const juce::String& why)
    {
        state = State::unavailable;
        problem = "the single-instance lock " + (name.isEmpty() ? juce::String() : "@" + name + " ") + "cannot be taken: " + why;
    };

    if (name.isEmpty())
    {
        refuse ("BREVANE_LOCK_DIR must be an absolute path");
        return;
    }

    // A name in the abstract socket namespace: no file anyone could delete,
    // and the kernel frees it the moment the process ends, however it ends.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy (address.sun_path + 1, name.toRawUTF8(), name.getNumBytesAsUTF8());
    const auto size = (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + name.getNumBytesAsUTF8());

    descriptor = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

    if (descriptor < 0)
    {
        refuse (std::strerror (errno));
        return;
    }

    if (::bind (descriptor, reinterpret_cast<const sockaddr*> (&address), size) == 0)
    {
        // Listening, so that a second instance can ask who holds it.
        ::listen (descriptor, 4);
        state = State::held;
        return;
    }

    const auto error = errno;

    if (error != EADDRINUSE)
    {
        refuse (std::strerror (error));
        return;
    }

    // Anyone may bind any name: one that another user holds is no instance of ours.
    state = State::heldByAnother;
    const auto probe = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);

    if (probe >= 0 && ::connect (probe, reinterpret_cast<const sockaddr*> (&address), size) == 0)
    {
        ucred holder {};
        auto length = (socklen_t) sizeof (holder);

        if (::getsockopt (probe, SOL_SOCKET, SO_PEERCRED, &holder, &length) == 0 && holder.uid != ::geteuid())
            refuse ("another user's program holds it");
    }

    if (probe >= 0)
        ::close (probe);
}

InstanceLock::~InstanceLock()
{
    if (descriptor >= 0)
        ::close (descriptor);
}
#else
// Elsewhere a file, locked: sound while nobody deletes it.
static juce::File getLockFile()
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("BREVANE_LOCK_DIR", {});

    if (folder.isNotEmpty())
        return juce::File::isAbsolutePath (folder) ? juce::File (folder).getChildFile ("brevane.lock")
                                                   : juce::File();

    // Not $HOME: the environment differs between a desktop, cron and ssh, the user does not.
    if (const auto* entry = ::getpwuid (::geteuid()); entry != nullptr && entry->pw_dir != nullptr
                                                        && juce::File::isAbsolutePath (entry->pw_dir))
        return juce::File (juce::String::fromUTF8 (entry->pw_dir)).getChildFile (".brevane.lock");

    return {};
}

juce::String InstanceLock::getLockName()
{
    return getLockFile().getFullPathName();
}

InstanceLock::InstanceLock()
{
    const auto file = getLockFile();

    auto refuse = [this, &file] (const juce::String& why)
    {
        state = State::unavailable;
        problem = "the single-instance lock " + (file == juce::File() ? juce::String() : file.getFullPathName() + " ")
                + "cannot be taken: " + why;
    };

    if (file == juce::File())
    {
        refuse ("no folder is known for it (BREVANE_LOCK_DIR must be an absolute path)");
        return;
    }

    // No O_CREAT through a link: a dangling one would make us create its target elsewhere.
    descriptor = ::open (file.getFullPathName().toRawUTF8(),
                         O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);

    if (descriptor < 0)
    {
        const auto error = errno;
        refuse (error == ELOOP  ? juce::String ("it is a symbolic link")
              : error == EISDIR ? juce::String ("it is a directory")
                                : juce::String (std::strerror (error)));
        return;
    }

    struct stat info {};

    if (::fstat (descriptor, &info) != 0)
    {
        refuse (std::strerror (errno));
        return;
    }

    if (! S_ISREG (info.st_mode))
    {
        refuse ("it is not a regular file");
        return;
    }

    if (info.st_uid != ::geteuid())
    {
        refuse ("it belongs to another user");
        return;
    }

    if (::flock (descriptor, LOCK_EX | LOCK_NB) == 0)
    {
        state = State::held;
        return;
    }

    const auto error = errno;

    if (error == EWOULDBLOCK)
        state = State::heldByAnother;
    else
        refuse (std::strerror (error));
}

InstanceLock::~InstanceLock()
{
    if (descriptor >= 0)
        ::close (descriptor);
}
#endif
