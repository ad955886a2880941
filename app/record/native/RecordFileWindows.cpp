/*
 * Opens and appends to the support record's file through JUCE's file stream. The open checks come
 * first: the path and each folder above it must not be a symbolic link, the path must not name the
 * firmware file or a directory, and only then is the stream opened. Each write then sends one line
 * and flushes it at once.
 */
#include "app/record/RecordFile.h"

struct RecordFile::Native
{
    std::unique_ptr<juce::FileOutputStream> stream;
};

std::unique_ptr<RecordFile> RecordFile::open (const juce::String& path, const juce::String& firmwarePath,
                                              juce::String& problem)
{
    // A relative path is resolved against the working directory, as the firmware path is below, so
    // that the two compare alike.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);

    if (file.isSymbolicLink())
        { problem = "is a symbolic link, which a record never follows"; return {}; }

    for (auto folder = file.getParentDirectory(); ! folder.isRoot(); folder = folder.getParentDirectory())
        if (folder.isSymbolicLink())
            { problem = "is reached through " + folder.getFullPathName() + ", a symbolic link, which a record never follows"; return {}; }

    // Compares the two resolved paths.
    if (firmwarePath.isNotEmpty()
         && file == juce::File::getCurrentWorkingDirectory().getChildFile (firmwarePath))
        { problem = "is the firmware file, which a record never writes to"; return {}; }

    if (file.isDirectory())
        { problem = "is a directory"; return {}; }

    // JUCE's stream appends: it starts at the end and never truncates.
    auto stream = std::make_unique<juce::FileOutputStream> (file, 0);

    if (! stream->openedOk())
        { problem = "cannot be opened for appending: " + stream->getStatus().getErrorMessage(); return {}; }

    return std::unique_ptr<RecordFile> (new RecordFile (std::make_unique<Native> (Native { std::move (stream) })));
}

RecordFile::RecordFile (std::unique_ptr<Native> n)  : native (std::move (n)) {}
RecordFile::~RecordFile() = default;

// The abandon flag and the deadline are unused here, since a stream write does not return early.
bool RecordFile::write (const std::string& bytes, juce::String& problem, const std::atomic<bool>&, double)
{
    auto& stream = *native->stream;

    // The flush follows every write, so a crash loses no line already handed over.
    if (stream.write (bytes.data(), bytes.size()) && (stream.flush(), stream.getStatus().wasOk()))
        return true;

    // A false write with an untroubled status still needs a reason to report.
    problem = stream.getStatus().failed() ? stream.getStatus().getErrorMessage() : juce::String ("write failed");
    return false;
}
