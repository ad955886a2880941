/*
 * Tests the loopback test command on a simulated MIDI interface kept in a folder. LoopFolder
 * writes the device lists and a cable file that joins the first output to the first input, and
 * each run builds a fresh layer on that folder and hands LoopbackCommand::run a command line. A
 * refusal must exit with status 2, give its reason on standard error and send nothing. A faithful
 * cable exits 0, a damaging or message-adding one 1, and an output lost part way 4. The folder's
 * sent data and per-output logs show what actually went out.
 */
#include <gtest/gtest.h>

#include "device/simulated/SimulatedMidiDeviceLayer.h"
#include "app/commands/LoopbackCommand.h"
#include "support/SimulatedMidiFolder.h"

#include <atomic>
#include <thread>

namespace
{
    /** An interface of two outputs and two inputs, the first of each joined by a cable. */
    struct LoopFolder
    {
        // The fault, when given, is a third tab-separated field on the cable line. The "!" before
        // Busy In makes that input fail to open, and the refusal cases report it by the name Busy
        // In.
        explicit LoopFolder (const juce::String& fault = {})
        {
            folder.writeOutputs ("Loop Out\nOther Out\n");
            folder.writeInputs ("Loop In\n!Busy In\n");
            folder.getDirectory().getChildFile ("loopback.txt")
                .replaceWithText ("Loop Out\tLoop In" + (fault.isNotEmpty() ? "\t" + fault : juce::String()) + "\n");
        }

        struct Result
        {
            int status;
            juce::String out, err;
        };

        Result run (const juce::String& line)
        {
            // A new layer each run, so it reads the folder as it stands at that moment.
            SimulatedMidiDeviceLayer layer (folder.getDirectory(), 0.0);
            juce::MemoryOutputStream out, err;
            const auto status = LoopbackCommand::run (line, layer, out, err);
            return { status, out.toString(), err.toString() };
        }

        SimulatedMidiFolder folder;
    };

    struct RefusalCase
    {
        const char* name;
        const char* line;
        const char* says;
    };

    // Lets test output name each refusal case.
    void PrintTo (const RefusalCase& c, std::ostream* os)    { *os << c.name; }

    // Names match in any letter case but only in whole: "busy in" finds input 2, while "Loop"
    // matches neither output. Input 7 is past the two inputs listed.
    const RefusalCase refusalCases[] =
    {
        { "no input",          "--loopback-test --outputid 1",
          "brevane: the loopback test needs an input: --inputid N or --inputname NAME; the loopback test did not run" },
        { "no output",         "--loopback-test --inputname loop in",
          "brevane: the loopback test needs an output: --outputid N or --outputname NAME; the loopback test did not run" },
        { "unknown name",      "--loopback-test --outputname Loop --inputid 1",
          "No MIDI output device is named \"Loop\"" },
        { "number past the list", "--loopback-test --outputid 1 --inputid 7",
          "no MIDI input device has the number 7" },
        { "unreadable number", "--loopback-test --outputid one --inputid 1",
          "--outputid needs a device number from 1 up" },
        { "input held",        "--loopback-test --outputid 1 --inputname busy in",
          "MIDI input device 2 \"Busy In\" does not open" },
        { "short pause",       "--loopback-test --outputid 1 --inputid 1 --pause 100",
          "--pause 100 is too short" },
        { "missing file",      "--loopback-test --outputid 1 --inputid 1 --file /nonexistent/update.syx",
          "not found" },
    };
}

class LoopbackCommandRefusal  : public ::testing::TestWithParam<RefusalCase> {};

TEST_P (LoopbackCommandRefusal, SaysWhyAndSendsNothing)
{
    const auto& c = GetParam();
    LoopFolder loop;
    const auto result = loop.run (c.line);

    // Every refusal uses status 2, whatever the reason.
    EXPECT_EQ (result.status, 2);
    EXPECT_TRUE (result.err.contains (c.says)) << result.err;
    EXPECT_TRUE (result.out.isEmpty()) << result.out;
    // Nothing reached either output, not even a test message.
    EXPECT_FALSE (loop.folder.hasSent (1));
    EXPECT_FALSE (loop.folder.hasSent (2));
}

INSTANTIATE_TEST_SUITE_P (Lines, LoopbackCommandRefusal, ::testing::ValuesIn (refusalCases));

TEST (LoopbackCommand, AFaithfulCablePassesAndOnlyTestMessagesAreSent)
{
    LoopFolder loop;
    // LOOP OUT matches "Loop Out" in any case, and --autoupdate does not make the command send the
    // firmware.
    const auto result = loop.run ("--loopback-test --outputname LOOP OUT --inputid 1 --autoupdate");

    EXPECT_EQ (result.status, 0) << result.out << result.err;
    EXPECT_TRUE (result.out.startsWith ("loopback: from output 1 \"Loop Out\" to input 1 \"Loop In\"\n"
                                        "loopback: 7 test messages of the lengths of Arvella version 1.2 "))
        << result.out;
    EXPECT_TRUE (result.out.contains ("(9 to 537 bytes), 300 ms rest after each\n")) << result.out;
    EXPECT_TRUE (result.out.endsWith ("result: this interface carried every test message intact\n")) << result.out;

    // --autoupdate or not, the firmware never goes out: seven messages of 0x7D, nothing else.
    const auto sent = loop.folder.readSent (1);
    const auto* b = static_cast<const juce::uint8*> (sent.getData());
    EXPECT_EQ (loop.folder.readLog (1).size(), 7);
    // 9 + 40 + 131 + 504 + 3 x 537 = 2295 bytes over seven messages, the lengths taken from the
    // built-in image.
    EXPECT_EQ (sent.getSize(), (size_t) (9 + 40 + 131 + 504 + 3 * 537));

    // Stops one short of the end so b[i + 1] stays in range; every F0 must be followed by 7D.
    for (size_t i = 0; i + 1 < sent.getSize(); ++i)
    {
        if (b[i] == 0xf0)
            { EXPECT_EQ (b[i + 1], 0x7d) << "at " << i; }
    }
}

TEST (LoopbackCommand, ADamagingCableFailsWithEachMessageTold)
{
    // The cable line gains the drop-every-256th fault.
    LoopFolder loop ("drop-every-256th");
    const auto result = loop.run ("--loopback-test --outputid 1 --inputid 1");

    EXPECT_EQ (result.status, 1);
    // The damage report gives the message number, the length that came back against the length
    // sent, and the first byte that differs with both of its values.
    EXPECT_TRUE (result.out.contains ("\nmessage 4 of 7, 504 bytes: came back damaged, 502 of 504 bytes, first different at byte 75 (0x16 sent, 0x1d came back)\n")) << result.out;
    EXPECT_TRUE (result.out.contains ("\nresult: 4 of 7 test messages came back damaged: do not update through this interface\n"))
        << result.out;
}

TEST (LoopbackCommand, TheMessagesHaveTheLengthsOfTheFileToBeSent)
{
    LoopFolder loop;
    const auto file = loop.folder.getDirectory().getChildFile ("small.syx");
    const juce::uint8 image[] = { 0xf0, 0x01, 0x02, 0x03, 0x04, 0x05, 0xf7, 0xf0, 0x01, 0xf7 };
    // Two messages of 7 and 3 bytes, which give the 3 to 7 byte range expected below.
    file.replaceWithData (image, sizeof (image));

    const auto result = loop.run ("--loopback-test --outputid 1 --inputid 1 --pause 400 --file " + file.getFullPathName());

    EXPECT_EQ (result.status, 0) << result.out << result.err;
    EXPECT_TRUE (result.out.contains ("4 test messages of the lengths of ")) << result.out;
    EXPECT_TRUE (result.out.contains ("(3 to 7 bytes), 400 ms rest after each")) << result.out;
}

// An interface that adds a message of its own would add it to the device's stream too.
TEST (LoopbackCommand, AnInterfaceThatAddsMessagesFails)
{
    LoopFolder loop;
    // The same cable is listed twice, the second time with the only-f0-f7 fault.
    loop.folder.getDirectory().getChildFile ("loopback.txt")
        .replaceWithText ("Loop Out\tLoop In\nLoop Out\tLoop In\tonly-f0-f7\n");

    const auto result = loop.run ("--loopback-test --outputid 1 --inputid 1");

    EXPECT_EQ (result.status, 1) << result.out << result.err;
    EXPECT_TRUE (result.out.contains ("\nresult: ")) << result.out;
    EXPECT_TRUE (result.out.endsWith (": do not update through this interface\n")) << result.out;
    EXPECT_FALSE (result.out.contains ("carried every test message intact")) << result.out;
}

// Unplugged part way: what the messages sent until then showed, and a status of its own.
TEST (LoopbackCommand, AnOutputLostPartWayStopsTheTestWithWhatWasLearnt)
{
    LoopFolder loop;
    std::atomic<bool> done { false };

    std::thread unplug ([&]
    {
        // Waits until output 1 has logged three messages, or until the run ends first, so join
        // never waits on a loop that cannot finish.
        while (! done && loop.folder.readLog (1).size() < 3)
            juce::Thread::sleep (5);

        // Rewriting the output list without Loop Out unplugs it while the test is running.
        loop.folder.writeOutputs ("Other Out\n");
    });

    const auto result = loop.run ("--loopback-test --outputid 1 --inputid 1");
    done = true;
    unplug.join();

    // Status 4 sets an output lost part way apart from refusals (2) and failures (1).
    EXPECT_EQ (result.status, 4) << result.out << result.err;
    EXPECT_TRUE (result.err.contains ("brevane: MIDI output device 1 \"Loop Out\" is no longer connected; "
                                      "the loopback test stopped part way\n")) << result.err;
    EXPECT_FALSE (result.err.contains ("did not run")) << result.err;
    EXPECT_TRUE (result.out.contains ("\nresult: the test stopped after ")) << result.out;
    EXPECT_TRUE (result.out.contains (" of 7 test messages: ")) << result.out;
    EXPECT_TRUE (result.out.endsWith (" did not; the interface is not proven\n")) << result.out;
}
