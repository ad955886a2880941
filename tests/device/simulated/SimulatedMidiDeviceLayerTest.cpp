/*
 * Tests a MIDI device layer that simulates devices from text files in a folder. Output and input
 * lists hold one name per line, a leading '!' marks a device that fails to open, and tab-separated
 * words such as 'stall N' change how an output behaves. Each test writes those files through
 * SimulatedMidiFolder, lists the devices so each name gets a position, and opens devices by name.
 * It then checks what the layer wrote back: an event log of openings and closings, output-N.syx
 * with the bytes sent and output-N.log with one line per message.
 */
#include <gtest/gtest.h>

#include "../TestSysex.h"
#include "device/simulated/SimulatedMidiDeviceLayer.h"
#include "device/wire/MidiWireTime.h"
#include "support/JucePrinters.h"
#include "support/MessageLoop.h"
#include "support/SimulatedMidiFolder.h"

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <mutex>
#include <regex>
#include <thread>

namespace
{
    // numBytes is the whole message length, status and end bytes included: a sysex (537) fills
    // exactly 537 bytes of the sent file.
    juce::MidiMessage sysex (int numBytes, juce::uint8 fill = 0x11)
    {
        const auto bytes = makeSysex (numBytes, fill);
        return juce::MidiMessage (bytes.getData(), (int) bytes.getSize());
    }

    // Also checks that each device's identifier is its name, since openOutput and openInput are
    // given names.
    juce::StringArray namesOf (const juce::Array<juce::MidiDeviceInfo>& devices)
    {
        juce::StringArray names;

        for (const auto& device : devices)
        {
            EXPECT_EQ (device.identifier, device.name);
            names.add (device.name);
        }

        return names;
    }

    // Atomic because delivery may run on a thread other than the one that reads the count.
    struct CountingCallback  : public juce::MidiInputCallback
    {
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override   { ++received; }

        std::atomic<int> received { 0 };
    };

    /** Sends one message of numBytes on a thread of its own, then asks for its
        exit 50 ms into the send: what the upload thread meets when a window closes. */
    struct StoppedSender  : public juce::Thread
    {
        // The constructor returns only after the exit flag is raised. Spinning on started keeps
        // thread start-up out of the 50 ms, so the flag arrives while the send is under way.
        StoppedSender (MidiDeviceLayer::Output& o, int bytes)  : juce::Thread ("Sender"), out (o), numBytes (bytes)
        {
            startThread();

            while (! started)
                juce::Thread::sleep (1);

            juce::Thread::sleep (50);
            signalThreadShouldExit();
        }

        void run() override
        {
            started = true;
            result = out.sendMessageNow (sysex (numBytes));
            // Read after the send returns, so it tells whether a failed send met an output that
            // stopped taking data rather than one that was unplugged.
            stalled = out.stoppedTakingData();
        }

        MidiDeviceLayer::Output& out;
        const int numBytes;
        // Atomic because run() writes these on the sender thread and the test reads them after the
        // thread exits.
        std::atomic<bool> started { false }, result { false }, stalled { false };
    };

    class SimulatedDevices  : public testing::Test
    {
    protected:
        SimulatedMidiFolder folder;
        // The fixture's layer is given a rate of 0.0, while the rate tests build their own layer
        // with a positive rate.
        SimulatedMidiDeviceLayer layer { folder.getDirectory(), 0.0 };
    };
}

TEST_F (SimulatedDevices, ListsTheFilesNamesInOrderWithoutTheHeldMark)
{
    // The '!' marks Held Synth as held and is not part of its listed name.
    folder.writeOutputs ("Arvella Port\n!Held Synth\nThird\n");
    // CRLF line endings give the same names as LF ones.
    folder.writeInputs ("In A\r\nIn B\r\n");

    EXPECT_EQ (namesOf (layer.getOutputDevices()), juce::StringArray ({ "Arvella Port", "Held Synth", "Third" }));
    EXPECT_EQ (namesOf (layer.getInputDevices()), juce::StringArray ({ "In A", "In B" }));
}

TEST_F (SimulatedDevices, MissingFilesMeanNoDevices)
{
    EXPECT_TRUE (layer.getOutputDevices().isEmpty());
    EXPECT_TRUE (layer.getInputDevices().isEmpty());
    // With no lists on disk, opening fails without writing any event.
    EXPECT_EQ (layer.openOutput ("Anything"), nullptr);
    EXPECT_TRUE (folder.readEvents().isEmpty());
}

TEST_F (SimulatedDevices, ReadsTheFilesAgainForEveryList)
{
    folder.writeOutputs ("One\n");
    EXPECT_EQ (namesOf (layer.getOutputDevices()), juce::StringArray ({ "One" }));

    // Reordering the file reorders the next listing, so nothing is kept from the first read.
    folder.writeOutputs ("Two\nOne\n");
    EXPECT_EQ (namesOf (layer.getOutputDevices()), juce::StringArray ({ "Two", "One" }));
}

TEST_F (SimulatedDevices, LogsOpeningsAndClosingsUnderTheListedPosition)
{
    folder.writeOutputs ("O1\nO2\nO3\n");
    folder.writeInputs ("I1\nI2\n");
    // Listing fixes each name's position; events name devices by these 1-based positions, so O3 is
    // output 3 and I2 is input 2.
    layer.getOutputDevices();
    layer.getInputDevices();

    auto output = layer.openOutput ("O3");
    ASSERT_NE (output, nullptr);

    CountingCallback callback;
    auto input = layer.openInput ("I2", callback);
    ASSERT_NE (input, nullptr);

    input.reset();
    output.reset();

    // Closing in the reverse of opening order shows that each event is logged when it happens.
    EXPECT_EQ (folder.readEvents(), juce::StringArray ({ "open output 3", "open input 2", "close input 2", "close output 3" }));
}

TEST_F (SimulatedDevices, HeldDevicesFailToOpen)
{
    folder.writeOutputs ("Free\n!Busy\n");
    folder.writeInputs ("!Busy In\n");
    layer.getOutputDevices();
    layer.getInputDevices();

    CountingCallback callback;
    EXPECT_EQ (layer.openOutput ("Busy"), nullptr);
    EXPECT_EQ (layer.openInput ("Busy In", callback), nullptr);

    // A failed open is still logged under the held device's position: Busy is second among
    // outputs, and Busy In is first among inputs.
    EXPECT_EQ (folder.readEvents(), juce::StringArray ({ "open output 2 failed", "open input 1 failed" }));
}

TEST_F (SimulatedDevices, KeepsTheGivenPositionWhenTheFileChanges)
{
    folder.writeOutputs ("First\nSecond\nThird\n");
    layer.getOutputDevices();

    // First unplugged, and Third too.
    folder.writeOutputs ("Second\n");

    // Names gone from the file fail to open, and the events still carry their earlier positions 1
    // and 3.
    EXPECT_EQ (layer.openOutput ("First"), nullptr);
    EXPECT_EQ (layer.openOutput ("Third"), nullptr);

    // Second is now the file's first line but keeps position 2 from the earlier listing, so its
    // bytes go to output 2.
    auto second = layer.openOutput ("Second");
    ASSERT_NE (second, nullptr);
    second->sendMessageNow (sysex (8));

    EXPECT_EQ (folder.readEvents(), juce::StringArray ({ "open output 1 failed", "open output 3 failed", "open output 2" }));
    EXPECT_TRUE (folder.hasSent (2));
    EXPECT_FALSE (folder.hasSent (1));
}

TEST_F (SimulatedDevices, AppendsEveryMessageByteForByteAndLogsItsLength)
{
    folder.writeOutputs ("Port\n");
    layer.getOutputDevices();

    const auto first = sysex (537, 0x20);
    const auto second = sysex (5, 0x40);
    juce::MemoryBlock expected (first.getRawData(), (size_t) first.getRawDataSize());
    expected.append (second.getRawData(), (size_t) second.getRawDataSize());

    // The log's stamps come from this clock, so reading it before and after the sends bounds every
    // stamp.
    const auto before = SimulatedMidiDeviceLayer::getMillisecondsSinceStart();

    {
        auto output = layer.openOutput ("Port");
        ASSERT_NE (output, nullptr);
        output->sendMessageNow (first);

        // On disk as soon as the send returns, for a reader in another process.
        EXPECT_EQ (folder.readSent (1).getSize(), 537u);
        EXPECT_EQ (folder.readLog (1).size(), 1);
    }

    {
        // Reopening appends to the same file rather than replacing it, so expected is the two
        // messages back to back.
        auto reopened = layer.openOutput ("Port");
        reopened->sendMessageNow (second);
    }

    const auto after = SimulatedMidiDeviceLayer::getMillisecondsSinceStart();

    EXPECT_EQ (folder.readSent (1), expected);

    const auto log = folder.readLog (1);
    ASSERT_EQ (log.size(), 2);

    // Each log line is a millisecond stamp with exactly three decimals, a space and the message
    // length.
    const std::regex line (R"(^[0-9]+\.[0-9]{3} [0-9]+$)");
    double previous = before;

    for (int i = 0; i < log.size(); ++i)
    {
        SCOPED_TRACE (log[i]);
        EXPECT_TRUE (std::regex_match (log[i].toStdString(), line));

        const auto ms = log[i].upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
        // The 0.001 allowance covers rounding to three decimals; stamps may not go backwards.
        EXPECT_GE (ms, previous - 0.001);
        EXPECT_LE (ms, after + 0.001);
        previous = ms;
    }

    EXPECT_TRUE (log[0].endsWith (" 537"));
    EXPECT_TRUE (log[1].endsWith (" 5"));
}

// With no loopback line, a started input receives nothing.
TEST_F (SimulatedDevices, NothingArrivesOnAnInput)
{
    folder.writeInputs ("Keys\n");
    layer.getInputDevices();

    CountingCallback callback;
    auto input = layer.openInput ("Keys", callback);
    ASSERT_NE (input, nullptr);
    input->start();
    MessageLoop::runFor (50);
    input->stop();

    EXPECT_EQ (callback.received.load(), 0);
}

namespace
{
    /** What came through a cable, and on which thread. */
    struct KeepingCallback  : public juce::MidiInputCallback
    {
        // Bytes and thread id are stored under the lock, because delivery runs on the input's
        // thread while the test reads.
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
        {
            const std::lock_guard<std::mutex> guard (lock);
            messages.push_back ({ message.getRawData(), message.getRawData() + message.getRawDataSize() });
            threads.push_back (std::this_thread::get_id());
        }

        size_t size()
        {
            const std::lock_guard<std::mutex> guard (lock);
            return messages.size();
        }

        std::mutex lock;
        std::vector<std::vector<juce::uint8>> messages;
        std::vector<std::thread::id> threads;
    };

    std::vector<juce::uint8> bytesOf (const juce::MidiMessage& m)
    {
        return { m.getRawData(), m.getRawData() + m.getRawDataSize() };
    }
}

TEST_F (SimulatedDevices, ACableBringsEachMessageWholeInOrderOnTheInputsOwnThread)
{
    folder.writeOutputs ("Out\nOther Out\n");
    folder.writeInputs ("In\nOther In\n");
    // A loopback line joins Out to In with a tab between the names; Other Out and Other In stay
    // unjoined.
    folder.getDirectory().getChildFile ("loopback.txt").replaceWithText ("Out\tIn\n");
    layer.getOutputDevices();
    layer.getInputDevices();

    KeepingCallback heard, notHeard;
    auto input = layer.openInput ("In", heard);
    auto other = layer.openInput ("Other In", notHeard);
    auto output = layer.openOutput ("Out");
    auto otherOutput = layer.openOutput ("Other Out");
    input->start();
    other->start();

    const auto first = sysex (537, 0x21), second = sysex (9, 0x22);
    ASSERT_TRUE (output->sendMessageNow (first));
    ASSERT_TRUE (output->sendMessageNow (second));
    ASSERT_TRUE (otherOutput->sendMessageNow (sysex (40)));
    // After both messages arrive, 50 ms more give any stray delivery time to show, such as Other
    // Out's message reaching either input.
    ASSERT_TRUE (MessageLoop::runUntil ([&] { return heard.size() == 2; }));
    MessageLoop::runFor (50);

    EXPECT_EQ (heard.messages, (std::vector<std::vector<juce::uint8>> { bytesOf (first), bytesOf (second) }));
    // Delivery runs on a thread other than the test's, which is the one running the message loop.
    EXPECT_NE (heard.threads[0], std::this_thread::get_id());
    EXPECT_EQ (notHeard.size(), 0u);
}

TEST_F (SimulatedDevices, AnInputNotStartedOrStoppedHearsNothingAndClosesWithADeliveryPending)
{
    folder.writeOutputs ("Out\n");
    folder.writeInputs ("In\n");
    // The 'delay 60000' word holds each delivery back by a minute.
    folder.getDirectory().getChildFile ("loopback.txt").replaceWithText ("Out\tIn\tdelay 60000\n");
    layer.getOutputDevices();
    layer.getInputDevices();

    KeepingCallback heard;
    auto input = layer.openInput ("In", heard);
    auto output = layer.openOutput ("Out");

    // Neither message may be heard: the first was sent before start, and the second is due after
    // the input is closed.
    ASSERT_TRUE (output->sendMessageNow (sysex (20)));     // not started yet
    input->start();
    ASSERT_TRUE (output->sendMessageNow (sysex (20)));     // due in a minute

    const auto began = std::chrono::steady_clock::now();
    input.reset();
    // Closing must not wait out the pending minute; 5 s is the bound.
    EXPECT_LT (std::chrono::steady_clock::now() - began, std::chrono::seconds (5));
    EXPECT_EQ (heard.size(), 0u);
    EXPECT_TRUE (folder.readEvents().contains ("close input 1"));
}

TEST (SimulatedMidiDeviceLayerRate, EachSendBlocksForItsBytesAtTheRate)
{
    SimulatedMidiFolder folder;
    folder.writeOutputs ("Slow\n");

    constexpr double bytesPerSecond = 10000.0;
    SimulatedMidiDeviceLayer layer (folder.getDirectory(), bytesPerSecond);
    layer.getOutputDevices();
    auto output = layer.openOutput ("Slow");
    ASSERT_NE (output, nullptr);

    for (const auto numBytes : { 537, 100 })
    {
        const auto start = std::chrono::steady_clock::now();
        output->sendMessageNow (sysex (numBytes));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

        // 537 bytes at 10000 bytes per second must take at least 53.7 ms, and 100 bytes at least
        // 10 ms.
        EXPECT_GE (took.count(), numBytes / bytesPerSecond) << numBytes << " bytes";
    }

    // The log's stamps are taken when each send returns, so they are at least
    // the second message's transfer time apart.
    const auto log = folder.readLog (1);
    ASSERT_EQ (log.size(), 2);
    // 100 / 10000 * 1000 gives 10 ms, less the 0.001 ms that three-decimal stamps may lose.
    EXPECT_GE (log[1].getDoubleValue() - log[0].getDoubleValue(), 100 / bytesPerSecond * 1000.0 - 0.001);
}

TEST (SimulatedMidiDeviceLayerThreads, SendsWhileOtherDevicesOpenAndClose)
{
    SimulatedMidiFolder folder;
    folder.writeOutputs ("Upload\nOther\n");
    folder.writeInputs ("In\n");

    SimulatedMidiDeviceLayer layer (folder.getDirectory(), 0.0);
    layer.getOutputDevices();
    layer.getInputDevices();
    auto output = layer.openOutput ("Upload");
    ASSERT_NE (output, nullptr);

    constexpr int numMessages = 200;
    const auto message = sysex (40);

    // Sends run on their own thread while the main thread lists and opens other devices, so the
    // two meet in the layer.
    std::thread upload ([&]
    {
        for (int i = 0; i < numMessages; ++i)
            output->sendMessageNow (message);
    });

    CountingCallback callback;

    for (int i = 0; i < 50; ++i)
    {
        layer.getOutputDevices();
        auto other = layer.openOutput ("Other");
        // Both devices close as they leave scope at the end of each pass.
        auto input = layer.openInput ("In", callback);
    }

    upload.join();
    output.reset();

    // 200 messages of 40 bytes each give 8000 bytes, with one log line per message.
    EXPECT_EQ (folder.readSent (1).getSize(), (size_t) (numMessages * 40));
    EXPECT_EQ (folder.readLog (1).size(), numMessages);

    const auto events = folder.readEvents();
    // One open and one close of output 1, plus an open and a close of output 2 and of input 1 in
    // each of the 50 passes: 1 + 200 + 1 = 202 events.
    EXPECT_EQ (events.size(), 1 + 50 * 4 + 1);

    for (const auto& event : events)
        EXPECT_TRUE (event == "open output 1" || event == "close output 1"
                     || event == "open output 2" || event == "close output 2"
                     || event == "open input 1" || event == "close input 1") << event;
}

//==============================================================================
// Taking an open device's name out of outputs.txt pulls its plug: the next
// send fails and nothing of it reaches the files.
TEST_F (SimulatedDevices, ADeviceTakenOutOfTheListIsUnpluggedWhileOpen)
{
    folder.writeOutputs ("A\nB\n");
    layer.getOutputDevices();
    auto a = layer.openOutput ("A");
    auto b = layer.openOutput ("B");
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);

    EXPECT_TRUE (a->sendMessageNow (sysex (9)));
    EXPECT_TRUE (a->isConnected());

    // The change is seen without another listing call.
    folder.writeOutputs ("B\n");

    EXPECT_FALSE (a->isConnected());
    // The failed send leaves output 1 with the 9 bytes and the one log line of the earlier send.
    EXPECT_FALSE (a->sendMessageNow (sysex (537)));
    EXPECT_EQ (folder.readSent (1).getSize(), 9u);
    EXPECT_EQ (folder.readLog (1).size(), 1);

    // The other device is still there.
    EXPECT_TRUE (b->isConnected());
    // B keeps its own position 2 and its own file.
    EXPECT_TRUE (b->sendMessageNow (sysex (40)));
    EXPECT_EQ (folder.readSent (2).getSize(), 40u);

    // Marked as held by another program, a device is still plugged in.
    folder.writeOutputs ("!A\nB\n");
    // A is still listed, so the send goes through: 9 + 9 = 18 bytes.
    EXPECT_TRUE (a->sendMessageNow (sysex (9)));
    EXPECT_EQ (folder.readSent (1).getSize(), 18u);
}

// A message that cannot be stored whole is a failed send, and no part of it
// stays behind: output-1.syx holds whole messages, each with its log line.
TEST_F (SimulatedDevices, AWriteThatFailsIsAFailedSendAndLeavesNoFragment)
{
    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> breakIt;
        // Says which file can still be read after the break, so the checks below skip what no
        // longer exists.
        bool dataReadable, logReadable;     // what is left to look at afterwards
    };

    const auto syxOf = [] (const juce::File& d) { return d.getChildFile ("output-1.syx"); };
    const auto logOf = [] (const juce::File& d) { return d.getChildFile ("output-1.log"); };

    // Each case breaks one step of storing a message. Replacing a file with a directory stops it
    // from opening, and linking the data file to /dev/full makes every write fail for lack of
    // space.
    const Case cases[] =
    {
        { "folder removed",
          [] (const juce::File& d) { d.deleteRecursively(); },                                  false, false },
        { "data file cannot be opened",
          [&] (const juce::File& d) { syxOf (d).deleteFile(); syxOf (d).createDirectory(); },   false, true },
        { "log file cannot be opened",
          [&] (const juce::File& d) { logOf (d).deleteFile(); logOf (d).createDirectory(); },   true,  false },
        { "disk full",
          [&] (const juce::File& d) { syxOf (d).deleteFile();
                                      juce::File ("/dev/full").createSymbolicLink (syxOf (d), true); }, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SimulatedMidiFolder place;
        place.writeOutputs ("Port\n");
        SimulatedMidiDeviceLayer simulated (place.getDirectory(), 0.0);
        simulated.getOutputDevices();
        auto output = simulated.openOutput ("Port");
        ASSERT_NE (output, nullptr);

        ASSERT_TRUE (output->sendMessageNow (sysex (537, 0x20)));
        // Kept to show that a failed send leaves the earlier 537 bytes exactly as they were.
        const auto sentBefore = place.readSent (1);

        c.breakIt (place.getDirectory());
        EXPECT_FALSE (output->sendMessageNow (sysex (300, 0x40)));

        // Written, then taken back when its log line could not follow.
        if (c.dataReadable)
        {
            // Where the log write failed, the data already appended must have been taken back.
            EXPECT_EQ (place.readSent (1), sentBefore);
        }

        if (c.logReadable)
        {
            EXPECT_EQ (place.readLog (1).size(), 1);
        }

        // Nothing is made up for a folder that has gone.
        EXPECT_EQ (place.getDirectory().exists(), c.dataReadable || c.logReadable);
    }
}

// A write cut short part-way, as on a disk that fills up during it: the file
// is cut back to the last whole message. The process's own file-size limit
// makes the write short.
TEST_F (SimulatedDevices, AShortWriteIsCutBackToTheLastWholeMessage)
{
    folder.writeOutputs ("Port\n");
    layer.getOutputDevices();
    auto output = layer.openOutput ("Port");
    ASSERT_NE (output, nullptr);

    const auto first = sysex (537, 0x20);
    ASSERT_TRUE (output->sendMessageNow (first));
    const auto sentBefore = folder.readSent (1);

    rlimit saved {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &saved), 0);
    // Past RLIMIT_FSIZE the kernel sends SIGXFSZ, which would end the process; with it ignored,
    // the write comes back short instead.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);

    rlimit tight = saved;
    // The limit covers the 537 bytes already written plus room for 100 of the next 300, so the
    // write stops part-way through the message.
    tight.rlim_cur = 537 + 100;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &tight), 0);

    const auto result = output->sendMessageNow (sysex (300, 0x40));

    // Restored before any check, so later writes in this process, including the folder's cleanup,
    // are not limited.
    setrlimit (RLIMIT_FSIZE, &saved);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (result);
    EXPECT_EQ (folder.readSent (1), sentBefore);
    EXPECT_EQ (folder.readLog (1).size(), 1);

    // With room again, the next message goes out whole.
    EXPECT_TRUE (output->sendMessageNow (sysex (300, 0x40)));
    // 537 + 300 = 837 bytes: the short write left nothing behind to shift the new message.
    EXPECT_EQ (folder.readSent (1).getSize(), 837u);
}

// However long a message takes on the simulated wire, a thread asked to exit
// stops waiting for it: the bytes are on their way, and a wait of 8 s would
// outlast every wait of the program's shutdown.
TEST (SimulatedMidiDeviceLayerRate, AnExitRequestEndsTheTransferWait)
{
    SimulatedMidiFolder folder;
    folder.writeOutputs ("Slow\n");
    // 25000 bytes at 3125 bytes per second is 8 s on the simulated wire.
    SimulatedMidiDeviceLayer layer (folder.getDirectory(), 3125.0);
    layer.getOutputDevices();
    auto output = layer.openOutput ("Slow");
    ASSERT_NE (output, nullptr);

    StoppedSender sender (*output, 25000);

    // Well short of the 8 s the bytes would take.
    ASSERT_TRUE (sender.waitForThreadToExit (4000));
    // The send still counts as made though its wait was cut short, and all 25000 bytes are already
    // in the file.
    EXPECT_TRUE (sender.result);
    EXPECT_EQ (folder.readSent (1).getSize(), 25000u);
}

// An output marked "stall N" takes N bytes and no more: whole messages go out
// as usual, the one that crosses the limit leaves only its first bytes, and
// every send from then on waits until its deadline and fails as an interface
// that stopped taking data, not as one that was unplugged.
TEST_F (SimulatedDevices, AStalledOutputTakesItsBytesThenHoldsEverySendUntilItsDeadline)
{
    // A tab-separated 'stall' word follows the name, and the '!' held mark still works alongside
    // it.
    folder.writeOutputs ("Stuck\tstall 100\n!Held\tstall 5\n");
    EXPECT_EQ (namesOf (layer.getOutputDevices()), juce::StringArray ({ "Stuck", "Held" }));
    EXPECT_EQ (layer.openOutput ("Held"), nullptr);

    auto output = layer.openOutput ("Stuck");
    ASSERT_NE (output, nullptr);

    // Two 40-byte messages give 80 bytes, within the limit of 100, so both succeed.
    EXPECT_TRUE (output->sendMessageNow (sysex (40, 0x21)));
    EXPECT_TRUE (output->sendMessageNow (sysex (40, 0x22)));
    EXPECT_FALSE (output->stoppedTakingData());

    // The first failing send has room for 20 of its 40 bytes, and the one after it has room for
    // none; both must behave the same.
    for (const auto taken : { 20, 0 })
    {
        SCOPED_TRACE (taken);
        const auto began = juce::Time::getMillisecondCounterHiRes();
        EXPECT_FALSE (output->sendMessageNow (sysex (40, 0x23)));
        const auto lasted = juce::Time::getMillisecondCounterHiRes() - began;

        EXPECT_TRUE (output->stoppedTakingData());
        EXPECT_TRUE (output->isConnected());
        // Each failing send lasts at least the deadline for a 40-byte message, less 1 ms for timer
        // slack.
        EXPECT_GE (lasted, MidiWireTime::sendDeadlineMs (40) - 1.0);
        // 80 whole bytes plus the 20 taken from the third message; the partial message gets no log
        // line.
        EXPECT_EQ (folder.readSent (1).getSize(), 100u);
        EXPECT_EQ (folder.readLog (1).size(), 2);
    }

    const auto sent = folder.readSent (1);
    const auto expected = sysex (40, 0x21);
    // The file starts with the first message unchanged.
    EXPECT_EQ (std::memcmp (sent.getData(), expected.getRawData(), 40), 0);
    // Byte 80 is where the cut-off third message begins, so it holds the sysex start byte 0xf0.
    EXPECT_EQ (static_cast<const juce::uint8*> (sent.getData())[80], 0xf0);
}

// Asked to exit, a sender held by a stalled output stops waiting at once.
TEST_F (SimulatedDevices, AnExitRequestEndsTheWaitOnAStalledOutput)
{
    // 'stall 0' takes no bytes at all, so the very first send is held.
    folder.writeOutputs ("Stuck\tstall 0\n");
    layer.getOutputDevices();
    auto output = layer.openOutput ("Stuck");
    ASSERT_NE (output, nullptr);

    StoppedSender sender (*output, 20000);

    // Its deadline is some 13.8 s away.
    ASSERT_TRUE (sender.waitForThreadToExit (4000));
    // The send fails because the output stopped taking data, and nothing reaches the file.
    EXPECT_FALSE (sender.result);
    EXPECT_TRUE (sender.stalled);
    EXPECT_FALSE (folder.hasSent (1));
}
