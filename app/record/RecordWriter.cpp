/*
 * Queues record lines from any thread and writes them on a thread of its own. add() stamps an
 * Entry and queues it under the lock; run() takes one at a time, puts it into words outside the
 * lock and writes it through RecordFile. The written event and the abandoned flag join the two
 * sides: waitUntilWritten and stop wait on the event for at most flushWaitMs, and giveUp sets
 * abandoned so that a blocked write returns and the queue is dropped. writeNow is the direct path
 * for lines written before start().
 */
#include "RecordWriter.h"

#include "ui/report/ConsoleLine.h"

#include <cmath>

namespace
{
    /** One line of plain text, its control characters written out as on the
        console, so that no text can fake a line of its own. */
    std::string asRecordLine (const juce::String& text)
    {
        // Escaping first and then adding the newline keeps every entry on exactly one line.
        return (ConsoleLine::escape (text) + "\n").toStdString();
    }
}

RecordWriter::RecordWriter (const juce::String& pathToName, std::unique_ptr<RecordFile> f,
                            const juce::String& runIdToUse, DescribeMessage describe)
    : juce::Thread ("Support record"),
      path (pathToName), file (std::move (f)), runId (runIdToUse), describeMessage (std::move (describe)),
      originMs (juce::Time::getMillisecondCounterHiRes())
{
    jassert (file != nullptr && describeMessage != nullptr);
    // The event starts signalled, since nothing is queued yet, so a wait before the first add
    // returns at once.
    written.signal();
}

RecordWriter::~RecordWriter()
{
    stop();
}

void RecordWriter::stop()
{
    // run() leaves only once the queue is empty, so lines already queued are still written after
    // this request.
    signalThreadShouldExit();
    notify();

    // A file that takes nothing is given up after a flush's wait, so that the
    // write under way ends (a POSIX write polls for room and hears it); the
    // thread is then waited for, never killed.
    if (! waitForThreadToExit (flushWaitMs))
    {
        giveUp();
        waitForThreadToExit (-1);
    }
}

void RecordWriter::giveUp()
{
    {
        const juce::ScopedLock sl (lock);
        abandoned = true;
        // With abandoned set, hand() refuses every later entry as well.
        pending.clear();
    }

    written.signal();
    notify();
}

bool RecordWriter::writeNow (const juce::String& text, juce::String& why)
{
    // With the counter at 1000.0, this write gives up at 4000.0.
    return file->write (asRecordLine (runId + " " + text), why, abandoned,
                        juce::Time::getMillisecondCounterHiRes() + flushWaitMs);
}

void RecordWriter::start()
{
    startThread();
}

void RecordWriter::add (const juce::String& text)
{
    Entry entry;
    entry.atMs = juce::Time::getMillisecondCounterHiRes();
    entry.text = text;
    hand (std::move (entry));
}

void RecordWriter::add (const UploadObserver::SentMessage& message)
{
    Entry entry;
    entry.atMs = juce::Time::getMillisecondCounterHiRes();
    entry.isMessage = true;
    entry.message = message;
    hand (std::move (entry));
}

void RecordWriter::hand (Entry&& entry)
{
    {
        const juce::ScopedLock sl (lock);

        if (abandoned)
            return;

        pending.push_back (std::move (entry));
        // Resetting under the same lock as the push means no waiter can see the event signalled
        // while a line is queued.
        written.reset();
    }

    notify();
}

bool RecordWriter::isWritten() const
{
    // Called with the lock held; writing covers a line already taken off the queue but not yet on
    // disk.
    return pending.empty() && ! writing;
}

bool RecordWriter::waitUntilWritten()
{
    const auto giveUpAtMs = juce::Time::getMillisecondCounterHiRes() + flushWaitMs;

    for (;;)
    {
        {
            const juce::ScopedLock sl (lock);

            if (abandoned)
                return false;

            // Not running: nobody would ever write what is left.
            if (isWritten() || ! isThreadRunning())
                return true;
        }

        const auto leftMs = giveUpAtMs - juce::Time::getMillisecondCounterHiRes();

        if (leftMs <= 0.0)
            break;

        // The wait is rounded up to whole milliseconds and is at least 1: 0.3 ms left waits 1 ms.
        written.wait (juce::jmax (1, juce::roundToInt (std::ceil (leftMs))));
    }

    giveUp();
    return false;
}

juce::String RecordWriter::stamp (double counterMs) const
{
    // With the writer made at 1000.0, a counter of 1234.5678 reads "234.568".
    return juce::String (counterMs - originMs, 3);
}

int RecordWriter::getLinesLost() const
{
    const juce::ScopedLock sl (lock);
    return linesLost;
}

juce::String RecordWriter::getProblem() const
{
    const juce::ScopedLock sl (lock);
    return problem;
}

std::string RecordWriter::describe (const Entry& entry) const
{
    const auto text = entry.isMessage ? describeMessage (entry.message, *this) : entry.text;
    // The stamp is padded to 11 characters so that the columns line up: "234.568" takes four
    // leading spaces.
    return asRecordLine (runId + " " + stamp (entry.atMs).paddedLeft (' ', 11) + " " + text);
}

void RecordWriter::run()
{
    for (;;)
    {
        Entry entry;
        bool haveEntry = false;

        {
            const juce::ScopedLock sl (lock);

            if (! pending.empty())
            {
                entry = std::move (pending.front());
                pending.pop_front();
                // writing is set in the same lock as the pop, so isWritten never reports done
                // between the two.
                writing = haveEntry = true;
            }
            else if (threadShouldExit())
            {
                break;
            }
        }

        if (! haveEntry)
        {
            wait (-1);   // a line handed over, or the exit request, wakes it
            continue;
        }

        juce::String why;
        // No give-up time: this write waits for room until abandoned is set.
        const auto ok = file->write (describe (entry), why, abandoned);

        const juce::ScopedLock sl (lock);
        writing = false;

        // Only the first failure is told and kept; later ones are only counted, and writes failing
        // after abandonment are not counted at all.
        if (! ok && ! abandoned && linesLost++ == 0)
        {
            problem = why;
            ConsoleLine::write (stderr, "brevane: the record " + path + " cannot be written (" + why
                                          + "); the upload goes on without it");
        }

        // The event is signalled only once the queue is empty, not after each line.
        if (pending.empty())
            written.signal();
    }
}
