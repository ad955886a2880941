#pragma once

#include <juce_core/juce_core.h>

#include "RecordFile.h"
#include "protocol/UploadObserver.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

/** Takes the record's lines from whatever thread and writes them in order on
    a thread of its own, each stamped with the time it was handed over, so
    that a slow or failing disk never holds the upload back. A message's line
    is only put into words here: the upload hands over its figures and goes on.
    The first write that fails is said on standard error; the lines lost are
    counted for the record's end.
*/
class RecordWriter  : private juce::Thread
{
public:
    /** Puts a message's figures into words, its times told by stamp(). */
    using DescribeMessage = std::function<juce::String (const UploadObserver::SentMessage&, const RecordWriter&)>;

    RecordWriter (const juce::String& path, std::unique_ptr<RecordFile> file, const juce::String& runId,
                  DescribeMessage describeMessage);

    ~RecordWriter() override;

    /** On the caller's thread, before start(): false when the file takes
        nothing, or not within the time a flush waits. */
    bool writeNow (const juce::String& text, juce::String& problem);

    void start();

    /** Writes every line still handed over, then stops; lines handed over
        later stay unwritten. A file that takes nothing for flushWaitMs is
        given up, as by waitUntilWritten. */
    void stop();

    /** Hands the line over; never waits for the disk. */
    void add (const juce::String& text);
    void add (const UploadObserver::SentMessage& message);

    /** False when the lines were still not all written (or failed) after
        flushWaitMs: the file stopped taking them. Every line left, and every
        line handed over later, is then given up. */
    bool waitUntilWritten();

    /** How long a flush waits for a file that takes nothing, a paused terminal say. */
    static constexpr int flushWaitMs = 3000;

    /** Milliseconds since the writer was made, for a time on the millisecond counter. */
    juce::String stamp (double counterMs) const;

    int getLinesLost() const;
    juce::String getProblem() const;

private:
    struct Entry
    {
        double atMs = 0.0;
        juce::String text;
        bool isMessage = false;
        UploadObserver::SentMessage message;
    };

    void run() override;
    void hand (Entry&&);
    void giveUp();
    std::string describe (const Entry&) const;
    bool isWritten() const;

    const juce::String path;
    const std::unique_ptr<RecordFile> file;
    const juce::String runId;
    const DescribeMessage describeMessage;
    const double originMs;

    juce::CriticalSection lock;
    std::deque<Entry> pending;
    bool writing = false;
    int linesLost = 0;
    juce::String problem;

    // Signalled whenever nothing is left to write, reset when a line is handed over.
    juce::WaitableEvent written { true };

    // Read by the file's write as it waits for room, which is why it is not under the lock.
    std::atomic<bool> abandoned { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordWriter)
};
