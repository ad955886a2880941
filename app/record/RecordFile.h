#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <string>

/** The support record's file, opened once for appending: never truncated,
    never reached through a symbolic link, and never the firmware file. Each
    platform has its own (native/), since how a name is opened without being
    led elsewhere is the platform's business.
*/
class RecordFile
{
public:
    /** Null when the file must not or cannot be used, with the reason in
        problem, worded to follow the file's name. */
    static std::unique_ptr<RecordFile> open (const juce::String& path, const juce::String& firmwarePath,
                                             juce::String& problem);

    ~RecordFile();

    /** Writes all the bytes, waiting for room as long as it takes, until
        abandoned is set or the give-up time (on the millisecond counter)
        passes, when there is one. False with the reason in problem. */
    bool write (const std::string& bytes, juce::String& problem, const std::atomic<bool>& abandoned,
                double giveUpAtMs = 0.0);

private:
    struct Native;

    explicit RecordFile (std::unique_ptr<Native>);

    std::unique_ptr<Native> native;

    JUCE_DECLARE_NON_COPYABLE (RecordFile)
};
