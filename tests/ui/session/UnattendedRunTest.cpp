/*
 * Drives UnattendedRun through an UploadRig and checks the lines it writes, how often it asks to
 * quit and the exit status it reports. Watched owns the rig, the captured lines and a quit
 * counter. follow() attaches the run to the rig's protocol, in most tests after startUpdate.
 * holdAt and release let a test pause the rig's clock and act while the upload waits.
 */
#include <gtest/gtest.h>

#include "firmware/FirmwareImage.h"
#include "ui/report/ExitStatus.h"
#include "ui/session/UnattendedRun.h"
#include "support/MessageLoop.h"
#include "support/TestFirmwareImage.h"
#include "support/UploadRig.h"

namespace
{
    // Two complete SysEx messages, each running from 0xf0 to 0xf7, so the image line reports 6
    // bytes and 2 messages.
    const std::vector<juce::uint8> twoMessages { 0xf0, 0x01, 0xf7, 0xf0, 0x02, 0xf7 };

    /** An owner on a rig, with the lines it writes and the quits it asks for. */
    struct Watched
    {
        explicit Watched (const std::vector<juce::uint8>& bytes)
            : rig (std::make_unique<TestFirmwareImage> (bytes))
        {
        }

        void follow()
        {
            // The quit callback only counts and the line callback only collects, so the tests can
            // check both afterwards.
            run = std::make_unique<UnattendedRun> (rig.protocol, *rig.image, [this] { ++quits; },
                                                   [this] (const juce::String& line) { lines.add (line); });
        }

        UploadRig rig;
        juce::StringArray lines;
        int quits = 0;
        std::unique_ptr<UnattendedRun> run;
    };
}

TEST (UnattendedRun, ACompletedRunTellsEveryStepThenQuitsOnceWithZero)
{
    Watched w (twoMessages);
    w.rig.clock.holdAt (5000);   // the program's closing pause lets "Update completed" through on its own
    w.rig.protocol.startUpdate();
    w.follow();
    ASSERT_TRUE (w.rig.waitUntilHolding());
    MessageLoop::runFor (50);
    w.rig.clock.release();

    ASSERT_TRUE (MessageLoop::runUntil ([&] { return w.quits > 0; }));
    // Runs on past the first quit so that a second request would be counted.
    MessageLoop::runFor (200);

    EXPECT_EQ (w.quits, 1);
    EXPECT_EQ (w.run->getExitStatus(), ExitStatus::allSent);
    EXPECT_EQ (w.lines.joinIntoString ("\n"), juce::StringArray ({ "image: Test version 0.0, 6 bytes, 2 messages, sha256 424fd6e003f5db27ec9f9f0b29facdb62131944b0d43ac5b6ee3f86f8f08fba7",
                                             "status: Uploading firmware",
                                             "progress: 50%, 0 min 01 s left",
                                             "progress: 100%, 0 min 00 s left",
                                             "status: Update completed",
                                             "status: Please turn power off and on again" }).joinIntoString ("\n"));
}

TEST (UnattendedRun, ClosingDuringTheFinalPauseStillCountsAsAllSent)
{
    Watched w (twoMessages);
    w.rig.clock.holdAt (5000);
    w.rig.protocol.startUpdate();
    w.follow();

    ASSERT_TRUE (w.rig.waitUntilHolding());
    MessageLoop::runFor (100);
    // With every message sent, the status is already allSent while the closing pause still holds.
    EXPECT_EQ (w.run->getExitStatus(), ExitStatus::allSent);
    EXPECT_EQ (w.quits, 0);   // not before the user has been told to power-cycle

    // Stopping the thread during that pause must not lower the status.
    w.rig.protocol.signalThreadShouldExit();
    w.rig.clock.release();
    ASSERT_TRUE (w.rig.waitUntilIdle());
    EXPECT_EQ (w.run->getExitStatus(), ExitStatus::allSent);
}

TEST (UnattendedRun, BadDataEndsTheRunWithOneWithoutTheClosingSteps)
{
    // One valid message, then 0x12 at index 3 (counting from zero) where a new message should
    // start, hence the reported byte 3.
    Watched w ({ 0xf0, 0x01, 0xf7, 0x12, 0x34 });
    w.rig.protocol.startUpdate();
    w.follow();

    ASSERT_TRUE (MessageLoop::runUntil ([&] { return w.quits > 0; }));
    MessageLoop::runFor (100);

    EXPECT_EQ (w.quits, 1);
    EXPECT_EQ (w.run->getExitStatus(), ExitStatus::notCompleted);
    EXPECT_TRUE (w.lines.contains ("status: Upload failed: invalid SysEx data at byte 3"));
    // The completion line is not written after a failure.
    EXPECT_FALSE (w.lines.contains ("status: Update completed"));
}

TEST (UnattendedRun, AStoppedUploadIsNotCompletedAndTheWindowDecidesTheQuit)
{
    Watched w (twoMessages);
    // The clock is held before the upload can finish, so a stop here leaves it unfinished.
    w.rig.clock.holdAt (300);
    w.rig.protocol.startUpdate();
    w.follow();
    ASSERT_TRUE (w.rig.waitUntilHolding());

    w.rig.protocol.signalThreadShouldExit();
    w.rig.clock.release();
    ASSERT_TRUE (w.rig.waitUntilIdle());
    MessageLoop::runFor (100);

    // No quit is asked for; what happens next is left to the window.
    EXPECT_EQ (w.quits, 0);
    EXPECT_EQ (w.run->getExitStatus(), ExitStatus::notCompleted);
    EXPECT_TRUE (w.lines[0].startsWith ("image: Test version 0.0, 6 bytes, 2 messages, sha256 ")) << w.lines[0];
}

TEST (UnattendedRun, NothingStartedSaysNothingAndExitsWithTwo)
{
    Watched w (twoMessages);
    // follow() without startUpdate, so the run sees no upload at all.
    w.follow();
    MessageLoop::runFor (100);

    EXPECT_EQ (w.quits, 0);
    EXPECT_TRUE (w.lines.isEmpty());
    EXPECT_EQ (w.run->getExitStatus(), ExitStatus::notStarted);
}

// 100 messages of 100 bytes: each holds the line 300 ms, and 100 x 0.32 ms with
// the 1 % and 2 ms an interface may add: 334.32 ms; every message is a percent.
TEST (UnattendedRun, TheTimeLeftIsWhatTheMessagesStillToSendTakeAndFallsToZero)
{
    std::vector<juce::uint8> bytes;

    // Each message is 0xf0, 98 data bytes and 0xf7, which is 100 bytes; the image is 10000 bytes
    // in 100 messages.
    for (int m = 0; m < 100; ++m)
    {
        bytes.push_back (0xf0);
        bytes.insert (bytes.end(), 98, 0x11);
        bytes.push_back (0xf7);
    }

    Watched w (bytes);
    w.rig.protocol.startUpdate();
    w.follow();
    ASSERT_TRUE (w.rig.waitUntilIdle());
    MessageLoop::runFor (100);

    juce::StringArray progress;

    for (const auto& line : w.lines)
        if (line.startsWith ("progress: "))
            progress.add (line);

    // One progress line per message, since each message is one percent.
    ASSERT_EQ (progress.size(), 100);

    for (int percent = 1; percent <= 100; ++percent)
    {
        // At 1 %, 99 messages remain: 99 x 33432 = 3309768 hundredths, or 33097.68 ms.
        const auto leftMs = (100 - percent) * 33432;   // hundredths of a millisecond
        // Rounds up to whole seconds: (3309768 + 99999) / 100000 = 34, matching the first line
        // checked below. At 100 % it is 0.
        const auto seconds = (leftMs + 99999) / 100000;
        const auto expected = "progress: " + juce::String (percent) + "%, " + juce::String (seconds / 60) + " min "
                            + juce::String (seconds % 60).paddedLeft ('0', 2) + " s left";
        EXPECT_EQ (progress[percent - 1], expected);
    }

    EXPECT_EQ (progress[0], "progress: 1%, 0 min 34 s left");
    EXPECT_EQ (progress[99], "progress: 100%, 0 min 00 s left");
}
