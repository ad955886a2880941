#include <gtest/gtest.h>

#include "protocol/UploadSteps.h"
#include "protocol/UploadTimeLeft.h"
#include "support/TestFirmwareImage.h"
#include "support/UploadRig.h"

#include <cmath>

// With the program's own clock, messages go out at least 300 ms apart.
TEST (UploadPacing, RealPausesKeepTheMessagesAtLeast300msApart)
{
    UploadRig rig (std::make_unique<TestFirmwareImage> (
                       std::vector<juce::uint8> { 0xf0, 0x01, 0xf7, 0xf0, 0x02, 0xf7, 0xf0, 0x03, 0xf7, 0xf0, 0x04, 0xf7 }),
                   UploadRig::Pauses::real);

    rig.protocol.startUpdate();
    ASSERT_TRUE (rig.waitUntilIdle (30000));           // four pauses and the closing 5 s

    const auto sends = rig.interface.getSends();
    ASSERT_EQ (sends.size(), 4u);

    for (size_t i = 1; i < sends.size(); ++i)
        EXPECT_GE (sends[i].timeMs - sends[i - 1].timeMs, 300.0) << "before message " << i + 1;

    EXPECT_TRUE (rig.clock.getSleeps().empty());
    EXPECT_EQ (rig.protocol.getStatus(), UploadSteps::powerCycleHint);
}

// A longer rest on request: each message is followed by exactly that rest
// and no other, and the time left counts with it.
TEST (UploadPacing, ALongerRestFollowsEveryMessageAndTheTimeLeftCountsWithIt)
{
    const std::vector<juce::uint8> bytes { 0xf0, 0x01, 0xf7, 0xf0, 0x02, 0x03, 0xf7, 0xf0, 0x04, 0xf7 };

    for (const auto restMs : { 300, 500, 10000 })
    {
        SCOPED_TRACE (restMs);
        const MidiWireTime pace { restMs };
        UploadRig rig (std::make_unique<TestFirmwareImage> (bytes), UploadRig::Pauses::fake, pace);

        rig.protocol.startUpdate();
        ASSERT_TRUE (rig.waitUntilIdle());

        std::vector<std::string> sendsAndRests;

        for (const auto& event : rig.log.get())
            if (event.rfind ("send", 0) == 0 || event.rfind ("sleep", 0) == 0)
                sendsAndRests.push_back (event);

        const auto rest = "sleep " + std::to_string (restMs);
        EXPECT_EQ (sendsAndRests, (std::vector<std::string> { "send 3", rest, "send 4", rest, "send 3", rest, "sleep 5000" }));

        const UploadTimeLeft left (*rig.image, pace);
        // Each message as the output paces it: its wire time, 1 % and 2 ms more.
        EXPECT_NEAR (left.afterMessages (0), 3 * (restMs + 2.0) + 1.01 * MidiWireTime::transferMs (10), 1e-9);
        EXPECT_NEAR (left.afterMessages (2), restMs + 2.0 + 1.01 * MidiWireTime::transferMs (3), 1e-9);
    }
}

// Telling the progress waits for the window, which may be busy drawing. That
// happens inside the rest after the message, so the device waits the rest and
// no longer; and the rest, counted from the end of the send, is never cut.
TEST (UploadPacing, TheProgressIsToldInsideTheRestNotAddedToIt)
{
    const std::vector<juce::uint8> bytes { 0xf0, 0x01, 0xf7, 0xf0, 0x02, 0xf7 };

    for (const auto windowMs : { 0.0, 40.0, 299.5, 450.0 })
    {
        SCOPED_TRACE (windowMs);
        UploadRig rig (std::make_unique<TestFirmwareImage> (bytes));

        // The upload waits for the window to hear each new progress; a status
        // told alone is delivered later, and nobody waits for it.
        struct BusyWindow  : public juce::ChangeListener
        {
            BusyWindow (BasicSysexProtocolClass& p, FakePacingClock& c, double ms)
                : protocol (p), clock (c), drawingMs (ms) {}

            void changeListenerCallback (juce::ChangeBroadcaster*) override
            {
                if (const auto progress = protocol.getProgress(); progress != lastProgress)
                {
                    lastProgress = progress;
                    clock.waitFor (drawingMs);
                }
            }

            BasicSysexProtocolClass& protocol;
            FakePacingClock& clock;
            const double drawingMs;
            double lastProgress = 0.0;
        } window (rig.protocol, rig.clock, windowMs);

        rig.protocol.addChangeListener (&window);
        rig.protocol.startUpdate();
        ASSERT_TRUE (rig.waitUntilIdle());
        rig.protocol.removeChangeListener (&window);

        // What is left of the first rest once the window is done, in whole
        // milliseconds rounded up; none when the window took it all. The
        // last message's progress is told after its rest, which runs in full.
        const auto left = (int) std::ceil (300.0 - windowMs);
        std::vector<int> expected;

        if (left > 0)
            expected.push_back (left);

        expected.push_back (300);
        expected.push_back (5000);
        EXPECT_EQ (rig.clock.getSleeps(), expected);
    }
}
