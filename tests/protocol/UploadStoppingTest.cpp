#include <gtest/gtest.h>

#include "protocol/UploadSteps.h"
#include "support/TestFirmwareImage.h"
#include "support/UploadRig.h"

// The window's close handler asks the thread to exit and then waits for it on
// the message thread, without running the loop. A thread that waits for the
// message thread without watching its exit flag would wait for a loop that
// never comes: the close handler's wait would run out and the thread be
// killed. Each case lets the thread call on the message thread while that is
// held up exactly like that.
TEST (UploadStopping, AnExitRequestEndsTheThreadWithinThePassUnderWay)
{
    struct Case
    {
        const char* name;
        int heldPause, occurrence;
        size_t sends;
        juce::String status;
    };

    const Case cases[] =
    {
        { "in the rest after a message",  300,  1, 2, UploadSteps::uploading },
        { "in the closing pause",         5000, 1, 3, UploadSteps::powerCycleHint },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        UploadRig rig (std::make_unique<TestFirmwareImage> (
            std::vector<juce::uint8> { 0xf0, 0xf7, 0xf0, 0x01, 0xf7, 0xf0, 0x02, 0x03, 0xf7 }));
        rig.clock.holdAt (c.heldPause, c.occurrence);

        rig.protocol.startUpdate();
        ASSERT_TRUE (rig.waitUntilHolding());

        // The pause runs out in full; the thread goes on to call the message
        // thread while that, not running its loop, asks it to stop and waits.
        rig.clock.release();
        juce::Thread::sleep (50);
        rig.protocol.signalThreadShouldExit();

        ASSERT_TRUE (rig.protocol.waitForThreadToExit (5000));

        EXPECT_EQ (rig.interface.getNumSends(), c.sends);
        EXPECT_EQ (rig.protocol.getStatus(), c.status);
        EXPECT_FALSE (rig.interface.isEnabled());       // touched only on the message thread, a call it gave up
        EXPECT_FALSE (rig.protocol.lastRunFailed());
    }
}

// With the message loop running, every call to the message thread goes
// through: only the upload's own look at the exit request, before each
// message, keeps the rest of the image from going out.
TEST (UploadStopping, AnExitRequestWhileTheLoopRunsSendsNothingMore)
{
    std::vector<juce::uint8> bytes;

    for (int i = 0; i < 10; ++i)
        bytes.insert (bytes.end(), { 0xf0, (juce::uint8) i, 0xf7 });

    UploadRig rig (std::make_unique<TestFirmwareImage> (bytes));
    rig.clock.holdAt (300, 2);

    rig.protocol.startUpdate();
    ASSERT_TRUE (rig.waitUntilHolding());

    rig.protocol.signalThreadShouldExit();
    rig.clock.release();
    ASSERT_TRUE (rig.waitUntilIdle());

    EXPECT_EQ (rig.interface.getNumSends(), 2u);
    EXPECT_EQ (rig.protocol.getProgress(), 0.2);
    EXPECT_EQ (rig.protocol.getStatus(), UploadSteps::uploading);
    EXPECT_FALSE (rig.interface.isEnabled());
    EXPECT_FALSE (rig.protocol.lastRunFailed());
}
