#include <gtest/gtest.h>

#include "protocol/UploadSteps.h"
#include "support/TestFirmwareImage.h"
#include "support/UploadRig.h"

#include <atomic>
#include <random>
#include <thread>

// The upload thread meets the message thread twice for every message (the
// controls, then the progress). Any fault in how they meet shows sooner or
// later as an upload that freezes; these runs give it every chance: pauses
// that take no time, and every core kept busy so that either thread can be
// held up at any point of the handover.
namespace
{
    class BusyCores
    {
    public:
        BusyCores()
        {
            for (unsigned i = 0; i < juce::jmax (2u, std::thread::hardware_concurrency()); ++i)
                spinners.emplace_back ([this]
                {
                    juce::uint64 spins = 0;

                    while (! stop.load (std::memory_order_relaxed))
                        ++spins;

                    sink += spins;
                });
        }

        ~BusyCores()
        {
            stop = true;

            for (auto& t : spinners)
                t.join();
        }

    private:
        std::atomic<bool> stop { false };
        std::atomic<juce::uint64> sink { 0 };
        std::vector<std::thread> spinners;
    };

    std::vector<juce::uint8> imageOfMessages (int numMessages)
    {
        std::vector<juce::uint8> bytes;

        for (int i = 0; i < numMessages; ++i)
            bytes.insert (bytes.end(), { 0xf0, (juce::uint8) (i & 0x7f), 0xf7 });

        return bytes;
    }
}

TEST (UploadStress, EveryUploadOfManyMessagesCompletesWithTheCoresBusy)
{
    constexpr int numMessages = 2000, numUploads = 10;

    UploadRig rig (std::make_unique<TestFirmwareImage> (imageOfMessages (numMessages)));
    const BusyCores busy;

    for (int upload = 1; upload <= numUploads; ++upload)
    {
        SCOPED_TRACE ("upload " + std::to_string (upload));
        rig.protocol.startUpdate();
        ASSERT_TRUE (rig.waitUntilIdle (120000));

        EXPECT_EQ (rig.interface.getNumSends(), (size_t) (upload * numMessages));
        EXPECT_EQ (rig.protocol.getMessagesSent(), numMessages);
        EXPECT_EQ (rig.protocol.getProgress(), 1.0);
        EXPECT_EQ (rig.protocol.getStatus(), UploadSteps::powerCycleHint);
        EXPECT_TRUE (rig.interface.isEnabled());
        EXPECT_FALSE (rig.protocol.lastRunFailed());
    }
}

// A window closed at any moment of an upload: the message thread asks the
// thread to exit and waits for it without running its loop. It ends every time,
// within the window's 5 s, and is never left to be killed.
TEST (UploadStress, AnExitRequestAtAnyMomentEndsTheThread)
{
    constexpr int numMessages = 1000, numStops = 40;

    const BusyCores busy;
    std::mt19937 random (28);

    for (int stop = 1; stop <= numStops; ++stop)
    {
        SCOPED_TRACE ("stop " + std::to_string (stop));
        UploadRig rig (std::make_unique<TestFirmwareImage> (imageOfMessages (numMessages)));

        rig.protocol.startUpdate();
        MessageLoop::runFor (std::uniform_int_distribution<int> (0, 20) (random));

        rig.protocol.signalThreadShouldExit();
        ASSERT_TRUE (rig.protocol.waitForThreadToExit (5000));
        ASSERT_TRUE (MessageLoop::deliverPending());

        EXPECT_NE (rig.protocol.getStatus(), UploadSteps::completed);
        EXPECT_FALSE (rig.protocol.lastRunFailed());
    }
}
