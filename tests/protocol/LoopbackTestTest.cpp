/*
 * Tests the loopback check, which sends numbered test messages out through an interface and
 * compares what comes back. makeMessages builds the messages from a list of lengths. compare
 * matches the sent messages against the received ones and yields a finding per message, a count of
 * stray messages, problem lines and a verdict. run sends and receives over MIDI devices and
 * reports in the same form. The cases use hand-built cables, where each received message is placed
 * by hand, and the simulated device folder, where a loopback file names the fault a cable applies.
 */
#include <gtest/gtest.h>

#include "firmware/SysexFraming.h"
#include "device/simulated/SimulatedMidiDeviceLayer.h"
#include "protocol/LoopbackTest.h"
#include "support/SimulatedMidiFolder.h"

#include <functional>

namespace
{
    using LoopbackTest::Finding;

    // Yields messages of 9, 40, 131, 504 and 537 bytes, with the longest three times, seven in
    // all.
    const juce::Array<int> builtInLengths { 9, 40, 504, 504, 131, 504, 537, 9 };

    std::vector<juce::uint8> bytesOf (const juce::MemoryBlock& block)
    {
        const auto* b = static_cast<const juce::uint8*> (block.getData());
        return { b, b + block.getSize() };
    }

    juce::MemoryBlock blockOf (const std::vector<juce::uint8>& bytes)
    {
        return { bytes.data(), bytes.size() };
    }
}

TEST (LoopbackTestMessages, EachLengthOnceTheLongestThriceNumberedAndHarmless)
{
    const auto messages = LoopbackTest::makeMessages (builtInLengths);

    std::vector<int> lengths;
    for (const auto& m : messages)
        lengths.push_back ((int) m.getSize());

    // Each distinct length appears once in rising order, and the longest, 537, appears three
    // times.
    EXPECT_EQ (lengths, (std::vector<int> { 9, 40, 131, 504, 537, 537, 537 }));

    for (size_t i = 0; i < messages.size(); ++i)
    {
        const auto b = bytesOf (messages[i]);
        SCOPED_TRACE ("message " + std::to_string (i + 1));

        // One whole SysEx message with the non-commercial id, which no product acts on.
        const auto scan = SysexFraming::scan (b.data(), (int) b.size());
        EXPECT_EQ (scan.fault, SysexFraming::Fault::none);
        EXPECT_EQ (scan.messageLengths.size(), 1);
        EXPECT_EQ (b[1], 0x7d);
        // Bytes 2 and 3 hold the message's one-based number as two seven-bit halves.
        EXPECT_EQ ((b[2] << 7) | b[3], (int) i + 1);
    }

    // The three longest differ, so one answered for another is caught.
    EXPECT_NE (messages[4], messages[5]);
    EXPECT_NE (messages[5], messages[6]);

    // A byte lost anywhere changes every byte after it.
    const auto b = bytesOf (messages[4]);
    // Checked from the first byte after the header up to the byte before the closing F7.
    for (size_t i = 4; i + 2 < b.size(); ++i)
        ASSERT_NE (b[i], b[i + 1]) << "at " << i;
}

TEST (LoopbackTestMessages, ShortLengthsStillFrameWhole)
{
    // Lengths down to 2 still yield framed messages that the scan finds no fault in.
    for (const auto& m : LoopbackTest::makeMessages ({ 2, 3, 4, 5 }))
    {
        const auto b = bytesOf (m);
        EXPECT_EQ (SysexFraming::scan (b.data(), (int) b.size()).fault, SysexFraming::Fault::none) << b.size();
    }

    // An empty list of lengths gives no messages.
    EXPECT_TRUE (LoopbackTest::makeMessages ({}).empty());
}

namespace
{
    /** Three messages sent 300 ms apart, each at its send, and what a cable made of them. */
    struct CompareCase
    {
        const char* name;
        // Builds what came back from the three sent messages.
        std::function<std::vector<SysexReceiver::Message> (const std::vector<LoopbackTest::Sent>&)> cable;
        // One finding per sent message, in send order.
        std::vector<Finding> findings;
        const char* firstProblem;   // the line for the first message that is not intact
        int numStray;
    };

    // Gives the case's name in test output instead of its contents.
    void PrintTo (const CompareCase& c, std::ostream* os)    { *os << c.name; }

    std::vector<LoopbackTest::Sent> sentThree()
    {
        std::vector<LoopbackTest::Sent> sent;
        double t = 1000.0;

        // Lengths 9 and 537 yield 9, 537, 537, 537; keeping the first three leaves a short message
        // followed by two longest ones with different numbers.
        auto messages = LoopbackTest::makeMessages ({ 9, 537 });
        messages.resize (3);

        for (const auto& m : messages)
        {
            // Sends begin at 1000, 1472 and 1944 ms, and each takes 472 ms.
            sent.push_back ({ m, t, t + 472.0 });
            t += 472.0;
        }

        return sent;
    }

    SysexReceiver::Message back (const LoopbackTest::Sent& s, double afterMs = 180.0)
    {
        // By default a message comes back unchanged 180 ms after its send began.
        return { s.bytes, s.sendBeganMs + afterMs };
    }

    SysexReceiver::Message backAs (const LoopbackTest::Sent& s, std::vector<juce::uint8> bytes, double afterMs = 180.0)
    {
        return { blockOf (bytes), s.sendBeganMs + afterMs };
    }

    const CompareCase compareCases[] =
    {
        { "faithful", [] (auto& s) { return std::vector<SysexReceiver::Message> { back (s[0]), back (s[1]), back (s[2]) }; },
          { Finding::intact, Finding::intact, Finding::intact }, "", 0 },
        { "one lost", [] (auto& s) { return std::vector<SysexReceiver::Message> { back (s[0]), back (s[2]) }; },
          { Finding::intact, Finding::missing, Finding::intact }, "message 2 of 3, 537 bytes: did not come back", 0 },
        { "a byte lost", [] (auto& s)
          {
              auto b = bytesOf (s[1].bytes);
              // Removes the byte at index 255 of the second message; the exact problem line for
              // this is checked by a separate test, so firstProblem is null here.
              b.erase (b.begin() + 255);
              return std::vector<SysexReceiver::Message> { back (s[0]), backAs (s[1], b), back (s[2]) };
          },
          { Finding::intact, Finding::damaged, Finding::intact }, nullptr, 0 },
        { "cut at 128", [] (auto& s)
          {
              auto b = bytesOf (s[2].bytes);
              // Keeps only the first 128 of the third message's 537 bytes.
              b.resize (128);
              return std::vector<SysexReceiver::Message> { back (s[0]), back (s[1]), backAs (s[2], b) };
          },
          { Finding::intact, Finding::intact, Finding::damaged }, "message 3 of 3, 537 bytes: came back cut short, 128 of 537 bytes", 0 },
        { "only F0 F7", [] (auto& s)
          {
              // Each answer is only the SysEx start and end bytes, so byte 1 already differs.
              return std::vector<SysexReceiver::Message> { backAs (s[0], { 0xf0, 0xf7 }), backAs (s[1], { 0xf0, 0xf7 }),
                                                           backAs (s[2], { 0xf0, 0xf7 }) };
          },
          { Finding::damaged, Finding::damaged, Finding::damaged },
          "message 1 of 3, 9 bytes: came back damaged, 2 of 9 bytes, first different at byte 1 (0x7d sent, 0xf7 came back)", 0 },
        { "back after its rest", [] (auto& s)
          { return std::vector<SysexReceiver::Message> { back (s[0]), back (s[1], 700.0), back (s[2]) }; },
          { Finding::intact, Finding::late, Finding::intact },
          "message 2 of 3, 537 bytes: came back whole, but 700 ms after it was sent, when the 300 ms rest after it had ended: try a longer --pause", 0 },
        { "one twice", [] (auto& s)
          { return std::vector<SysexReceiver::Message> { back (s[0]), back (s[1]), back (s[1], 200.0), back (s[2]) }; },
          { Finding::intact, Finding::repeated, Finding::intact }, "message 2 of 3, 537 bytes: came back 2 times", 0 },
        { "answered by another's number", [] (auto& s)
          {
              // The third message's bytes twice: the second never came back.
              return std::vector<SysexReceiver::Message> { back (s[0]), backAs (s[1], bytesOf (s[2].bytes)), back (s[2]) };
          },
          { Finding::intact, Finding::missing, Finding::repeated }, "message 2 of 3, 537 bytes: did not come back", 0 },
        { "something nobody sent", [] (auto& s)
          {
              // A fourth message that matches no sent one arrives 250 ms after the third send
              // began; every sent message is intact, yet the report counts one stray.
              return std::vector<SysexReceiver::Message> { back (s[0]), back (s[1]), back (s[2]),
                                                           backAs (s[2], { 0xf0, 0x41, 0x10, 0xf7 }, 250.0) };
          },
          { Finding::intact, Finding::intact, Finding::intact }, "", 1 },
    };
}

class LoopbackTestCompare  : public ::testing::TestWithParam<CompareCase> {};

TEST_P (LoopbackTestCompare, TellsEachMessageThatDidNotComeBackIntact)
{
    const auto& c = GetParam();
    const auto sent = sentThree();
    ASSERT_EQ (sent.size(), 3u);

    // 300 is the rest in ms after each message, which the late case is judged against.
    const auto report = LoopbackTest::compare (sent, c.cable (sent), 300);

    std::vector<Finding> findings;
    for (const auto& o : report.outcomes)
        findings.push_back (o.finding);

    EXPECT_EQ (findings, c.findings);
    EXPECT_EQ (report.numStray, c.numStray);

    const auto problems = report.describeProblems();
    // Any finding other than intact counts as damaged and must produce exactly one problem line.
    const auto damaged = (int) std::count_if (c.findings.begin(), c.findings.end(), [] (Finding f) { return f != Finding::intact; });
    EXPECT_EQ (problems.size(), damaged);

    if (damaged == 0 && c.numStray == 0)
    {
        EXPECT_TRUE (report.passed());
        EXPECT_EQ (report.verdict(), "this interface carried every test message intact");
    }
    else if (damaged == 0)
    {
        // It would add the same to the device's stream.
        EXPECT_FALSE (report.passed());
        EXPECT_TRUE (report.verdict().endsWith (" came back that were not sent: do not update through this interface"))
            << report.verdict();
    }
    else
    {
        EXPECT_FALSE (report.passed());
        // The count in the verdict is the number of messages that are not intact, out of three.
        EXPECT_EQ (report.verdict(), juce::String (damaged) + " of 3 test messages came back damaged: do not update through this interface");

        // Cases with a null firstProblem skip the text check.
        if (c.firstProblem != nullptr)
        {
            EXPECT_EQ (problems[0], c.firstProblem);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Cables, LoopbackTestCompare, ::testing::ValuesIn (compareCases));

TEST (LoopbackTestCompare, ALostByteIsPlacedWhereItWasLost)
{
    const auto sent = sentThree();
    auto b = bytesOf (sent[1].bytes);
    // Adjacent bytes always differ, as checked above, so after removing index 255 the byte now at
    // 255 differs from the lost one, and the first difference lands exactly there.
    const auto lost = b[255];
    b.erase (b.begin() + 255);

    const auto report = LoopbackTest::compare (sent, { back (sent[0]), backAs (sent[1], b), back (sent[2]) }, 300);

    // Both hex values are padded to two digits.
    EXPECT_EQ (report.describeProblems()[0],
               "message 2 of 3, 537 bytes: came back damaged, 536 of 537 bytes, first different at byte 255 (0x"
                 + juce::String::toHexString ((int) lost).paddedLeft ('0', 2) + " sent, 0x"
                 + juce::String::toHexString ((int) b[255]).paddedLeft ('0', 2) + " came back)");
}

//==============================================================================
namespace
{
    /** What a cable in the simulated folder does to the test, each fault by its name. */
    struct FaultCase
    {
        const char* fault;
        bool passes;
        const char* says;     // in the first problem line
    };

    // An empty fault name is shown as "faithful".
    void PrintTo (const FaultCase& c, std::ostream* os)    { *os << (*c.fault != 0 ? c.fault : "faithful"); }

    const FaultCase faultCases[] =
    {
        { "",                 true,  "" },
        { "drop-every-256th", false, "came back damaged" },
        { "cut-after-128",    false, "came back cut short, 128 of 131 bytes" },
        { "only-f0-f7",       false, "came back damaged, 2 of 9 bytes" },
        { "delay 400",        false, "came back whole, but 4" },
        { "delay 20",         true,  "" },
    };
}

namespace
{
    /** An output and an input of the simulated folder, open and listening; a
        cable between them when a fault (or "" for none) is given. */
    struct SimulatedLoop
    {
        // A null fault writes no loopback file, so nothing connects the output to the input; an
        // empty fault writes a cable line with no fault field.
        explicit SimulatedLoop (const char* fault)
        {
            folder.writeOutputs ("Loop Out\n");
            folder.writeInputs ("Loop In\n");

            if (fault != nullptr)
                folder.getDirectory().getChildFile ("loopback.txt")
                    .replaceWithText (juce::String ("Loop Out\tLoop In") + (*fault != 0 ? "\t" + juce::String (fault) : "") + "\n");

            layer.getOutputDevices();
            layer.getInputDevices();
            input = layer.openInput ("Loop In", receiver);
            output = layer.openOutput ("Loop Out");

            // The input is started only if it opened; tests assert that both devices are non-null
            // before running.
            if (input != nullptr)
                input->start();
        }

        LoopbackTest::Report run (const juce::Array<int>& lengths, int restMs, int settleMs)
        {
            // Cleared before each run, so the flag checked afterwards comes from this run.
            sentAll = false;
            return LoopbackTest::run (*output, receiver, LoopbackTest::makeMessages (lengths),
                                      MidiWireTime { restMs }, WireClock::getSystemClock(), sentAll, settleMs);
        }

        SimulatedMidiFolder folder;
        // Declared after folder, so it is built after the folder whose directory it reads.
        SimulatedMidiDeviceLayer layer { folder.getDirectory(), 0.0 };
        SysexReceiver receiver;
        // Declared after receiver, so it is destroyed before the receiver it was opened with.
        std::unique_ptr<MidiDeviceLayer::Input> input;
        std::unique_ptr<MidiDeviceLayer::Output> output;
        bool sentAll = false;
    };
}

class LoopbackTestOnSimulatedCable  : public ::testing::TestWithParam<FaultCase> {};

TEST_P (LoopbackTestOnSimulatedCable, EveryFaultIsCaughtAndTold)
{
    const auto& c = GetParam();
    SimulatedLoop loop (c.fault);
    ASSERT_NE (loop.input, nullptr);
    ASSERT_NE (loop.output, nullptr);

    // A short rest keeps the test quick; the delays are measured against it.
    const auto report = loop.run (builtInLengths, 100, 800);
    // Every message goes out even when the cable damages it.
    EXPECT_TRUE (loop.sentAll);
    // builtInLengths yields seven messages, with one outcome each.
    ASSERT_EQ (report.outcomes.size(), 7u);
    EXPECT_EQ (report.passed(), c.passes) << report.verdict();

    if (! c.passes)
    {
        ASSERT_FALSE (report.describeProblems().isEmpty());
        // Only the first problem line is matched, against the fragment given in the case.
        EXPECT_TRUE (report.describeProblems()[0].contains (c.says)) << report.describeProblems()[0];
    }
}

INSTANTIATE_TEST_SUITE_P (Faults, LoopbackTestOnSimulatedCable, ::testing::ValuesIn (faultCases));

TEST (LoopbackTestOnSimulatedCable, NothingComesBackWithoutACable)
{
    SimulatedLoop loop (nullptr);
    // Lengths 9 and 40 give 9, 40, 40 and 40: four messages, none of which come back.
    const auto report = loop.run ({ 9, 40 }, 50, 200);

    EXPECT_EQ (report.verdict(), "4 of 4 test messages came back damaged: do not update through this interface");
    EXPECT_EQ (report.describeProblems()[0], "message 1 of 4, 9 bytes: did not come back");
}

TEST (LoopbackTestOnSimulatedCable, AnOutputUnpluggedStopsAtOnce)
{
    SimulatedLoop loop ("");
    // Removes the output from the folder after it was opened, as if it had been unplugged.
    loop.folder.writeOutputs ("");

    const auto report = loop.run (builtInLengths, 50, 200);

    EXPECT_FALSE (loop.sentAll);
    EXPECT_TRUE (report.outcomes.empty());
    EXPECT_FALSE (report.passed());
    // Not even the first message went out.
    EXPECT_FALSE (loop.folder.hasSent (1));
}
