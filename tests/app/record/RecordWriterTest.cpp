#include <gtest/gtest.h>

#include "app/record/RecordWriter.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <thread>

namespace
{
    /** A writer on a terminal whose output can be paused, as a person pauses
        one, and what has reached the other end of it. */
    struct PausableTerminal
    {
        PausableTerminal()
        {
            controller = ::posix_openpt (O_RDWR | O_NOCTTY | O_NONBLOCK);
            EXPECT_GE (controller, 0);
            EXPECT_EQ (::grantpt (controller), 0);
            EXPECT_EQ (::unlockpt (controller), 0);
            name = ::ptsname (controller);
            terminal = ::open (name.toRawUTF8(), O_RDWR | O_NOCTTY);
            EXPECT_GE (terminal, 0);
        }

        ~PausableTerminal()
        {
            ::close (terminal);
            ::close (controller);
        }

        std::unique_ptr<RecordWriter> makeWriter()
        {
            juce::String problem;
            auto file = RecordFile::open (name, {}, problem);
            EXPECT_NE (file, nullptr) << problem;
            return std::make_unique<RecordWriter> (name, std::move (file), "0123abcd",
                                                   [] (const UploadObserver::SentMessage& m, const RecordWriter&)
                                                   { return "message " + juce::String (m.number); });
        }

        void pause()    { ASSERT_EQ (::tcflow (terminal, TCOOFF), 0); }
        void resume()   { ASSERT_EQ (::tcflow (terminal, TCOON), 0); }

        juce::String arrived()
        {
            juce::MemoryOutputStream text;
            char bytes[4096];

            for (ssize_t n; (n = ::read (controller, bytes, sizeof (bytes))) > 0;)
                text.write (bytes, (size_t) n);

            return text.toString().replace ("\r\n", "\n");
        }

        int controller = -1, terminal = -1;
        juce::String name;
    };
}

// A paused terminal takes nothing: the flush gives up after its wait, every
// line still on hand is dropped rather than written later, and the writer
// stops at once instead of waiting for room that never comes.
TEST (RecordWriter, GivesUpOnAFileThatTakesNothing)
{
    PausableTerminal t;
    auto writer = t.makeWriter();
    juce::String problem;
    ASSERT_TRUE (writer->writeNow ("opening", problem)) << problem;

    t.pause();
    writer->start();
    writer->add ("held back");
    writer->add (UploadObserver::SentMessage { 1, 3, 0.0, 0.0, true });

    EXPECT_FALSE (writer->waitUntilWritten());
    writer->add ("after giving up");
    EXPECT_FALSE (writer->waitUntilWritten());
    EXPECT_EQ (writer->getLinesLost(), 0);   // given up on, not failed
    writer.reset();

    t.resume();
    EXPECT_EQ (t.arrived(), "0123abcd opening\n");
}

// Stopped without a flush first, a writer whose file takes nothing still
// ends: after a flush's wait it gives the file up and its thread returns.
TEST (RecordWriter, StopsOnAFileThatTakesNothingWithoutAFlushFirst)
{
    PausableTerminal t;
    auto writer = t.makeWriter();
    t.pause();
    writer->start();
    writer->add ("held back");

    writer->stop();
    writer->add ("after stopping");
    EXPECT_FALSE (writer->waitUntilWritten());
    writer.reset();

    t.resume();
    EXPECT_EQ (t.arrived(), "");
}

// Paused for less than the flush waits: nothing is given up, and the lines
// arrive whole and in the order they were handed over, from whichever thread.
TEST (RecordWriter, WritesEveryLineInOrderOnceAPausedFileTakesThemAgain)
{
    PausableTerminal t;
    auto writer = t.makeWriter();
    t.pause();
    writer->start();

    std::thread upload ([&writer]
    {
        for (int i = 1; i <= 50; ++i)
            writer->add (UploadObserver::SentMessage { i, 3, 0.0, 0.0, true });
    });

    for (int i = 1; i <= 50; ++i)
        writer->add ("line " + juce::String (i));

    upload.join();
    std::thread resumer ([&t] { juce::Thread::sleep (300); t.resume(); });
    EXPECT_TRUE (writer->waitUntilWritten());
    resumer.join();

    int nextLine = 1, nextMessage = 1;

    for (const auto& line : juce::StringArray::fromLines (t.arrived().trimEnd()))
    {
        ASSERT_TRUE (line.startsWith ("0123abcd ")) << line;
        const auto said = line.fromFirstOccurrenceOf (" ", false, false).trimStart().fromFirstOccurrenceOf (" ", false, false);

        if (said.startsWith ("line "))
            EXPECT_EQ (said, "line " + juce::String (nextLine++));
        else
            EXPECT_EQ (said, "message " + juce::String (nextMessage++));
    }

    EXPECT_EQ (nextLine, 51);
    EXPECT_EQ (nextMessage, 51);
    EXPECT_EQ (writer->getLinesLost(), 0);
}
