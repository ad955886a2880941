#include "app/record/RecordFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

struct RecordFile::Native
{
    explicit Native (int fileDescriptor)  : fd (fileDescriptor) {}
    ~Native()   { ::close (fd); }

    const int fd;
};

std::unique_ptr<RecordFile> RecordFile::open (const juce::String& path, const juce::String& firmwarePath,
                                              juce::String& problem)
{
    // Not a signal that ends the program when the file reaches its
    // size limit: a failed write, which the upload outlives.
    std::signal (SIGXFSZ, SIG_IGN);

    // Folder by folder, none followed if it is a link: checking the
    // names first and opening after would leave a moment to swap one in.
    const auto absolute = path.startsWithChar ('/');
    auto folders = juce::StringArray::fromTokens (path, "/", {});
    folders.removeEmptyStrings();
    const auto name = folders.isEmpty() ? juce::String() : folders[folders.size() - 1];
    folders.remove (folders.size() - 1);

   #ifdef O_PATH
    constexpr int folderOnly = O_PATH;
   #else
    constexpr int folderOnly = O_RDONLY;
   #endif
    auto folder = ::open (absolute ? "/" : ".", folderOnly | O_DIRECTORY | O_CLOEXEC);
    juce::String reached (absolute ? "/" : "");

    for (const auto& step : folders)
    {
        reached += step;
        const auto next = ::openat (folder, step.toRawUTF8(), folderOnly | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const auto error = errno;
        struct stat link {};
        const auto isLink = next < 0 && ::fstatat (folder, step.toRawUTF8(), &link, AT_SYMLINK_NOFOLLOW) == 0
                              && S_ISLNK (link.st_mode);
        ::close (folder);
        folder = next;

        if (isLink)
        {
            problem = "is reached through " + reached + ", a symbolic link, which a record never follows";
            return {};
        }

        if (folder < 0)
        {
            problem = "cannot be opened for appending: " + juce::String (std::strerror (error));
            return {};
        }

        reached += "/";
    }

    if (folder < 0 || name.isEmpty())
    {
        if (folder >= 0)
            ::close (folder);

        problem = folder < 0 ? "cannot be opened for appending: " + juce::String (std::strerror (errno))
                             : juce::String ("is a directory");
        return {};
    }

    // O_NONBLOCK only for the opening: a FIFO without a reader must not hang it.
    const auto fd = ::openat (folder, name.toRawUTF8(),
                              O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);

    if (fd < 0)
    {
        const auto error = errno;
        struct stat link {};

        if (error == ELOOP && ::fstatat (folder, name.toRawUTF8(), &link, AT_SYMLINK_NOFOLLOW) == 0
              && S_ISLNK (link.st_mode))
            problem = "is a symbolic link, which a record never follows";
        else if (error == EISDIR)
            problem = "is a directory";
        else
            problem = "cannot be opened for appending: " + juce::String (std::strerror (error));

        ::close (folder);
        return {};
    }

    ::close (folder);

    // The same file under any name (a link to it, a hard link, a path
    // spelt otherwise): appending would damage the image for good.
    struct stat record {}, firmware {};

    if (firmwarePath.isNotEmpty() && ::fstat (fd, &record) == 0
         && ::stat (firmwarePath.toRawUTF8(), &firmware) == 0
         && record.st_dev == firmware.st_dev && record.st_ino == firmware.st_ino)
    {
        ::close (fd);
        problem = "is the firmware file, which a record never writes to";
        return {};
    }

    struct stat info {};
    const auto statted = ::fstat (fd, &info) == 0;

    if (! statted || ! (S_ISREG (info.st_mode) || S_ISCHR (info.st_mode)))
    {
        ::close (fd);
        problem = "is not a plain file";
        return {};
    }

    // Left non-blocking: a terminal paused or unread, a FIFO nobody
    // empties, must never keep a write from hearing that it is given up.
    return std::unique_ptr<RecordFile> (new RecordFile (std::make_unique<Native> (fd)));
}

RecordFile::RecordFile (std::unique_ptr<Native> n)  : native (std::move (n)) {}
RecordFile::~RecordFile() = default;

bool RecordFile::write (const std::string& bytes, juce::String& problem, const std::atomic<bool>& abandoned,
                        double giveUpAtMs)
{
    const auto fd = native->fd;
    size_t done = 0;

    while (done < bytes.size())
    {
        const auto n = ::write (fd, bytes.data() + done, bytes.size() - done);

        if (n < 0 && errno == EINTR)
            continue;

        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            if (abandoned.load() || (giveUpAtMs > 0.0 && juce::Time::getMillisecondCounterHiRes() > giveUpAtMs))
            {
                problem = "it stopped taking data";
                return false;
            }

            // Slices short enough that giving up is heard promptly.
            pollfd room { fd, POLLOUT, 0 };
            ::poll (&room, 1, 50);
            continue;
        }

        if (n <= 0)
        {
            problem = n < 0 ? juce::String (std::strerror (errno)) : juce::String ("nothing was written");
            return false;
        }

        done += (size_t) n;
    }

    return true;
}
