/*
 * Checks that an upload keeps the machine awake from before its first message until the closing
 * pause ends, lets go on every way a run can end, and goes ahead when no inhibitor can be had.
 * Each test drives the protocol through an UploadRig, whose shared log interleaves inhibitor, send
 * and pause events in one order. Holding a chosen pause parks the upload thread there, so the test
 * can look at the state mid-run. SleepObserver records what the upload reports about sleep.
 */
#include <gtest/gtest.h>

#include "protocol/AutoUpdate.h"
#include "protocol/UploadSteps.h"
#include "support/TestFirmwareImage.h"
#include "support/UploadRig.h"

#include <algorithm>

namespace
{
    using Events = std::vector<std::string>;

    // Three messages of three bytes each, so the log reads "send 3" three times, each followed by
    // a 300 ms rest.
    std::unique_ptr<FirmwareImage> threeMessages()
    {
        return std::make_unique<TestFirmwareImage> (
            std::vector<juce::uint8> { 0xf0, 0x01, 0xf7, 0xf0, 0x02, 0xf7, 0xf0, 0x03, 0xf7 });
    }

    /** Notes what the observer hears of sleep, in order. */
    struct SleepObserver  : public UploadObserver
    {
        // Ignored; only the sleep reports are compared.
        void messageSent (const SentMessage&) override {}

        // Called on the upload thread while the test reads on its own, hence the lock.
        void sleepChanged (Sleep sleep, const juce::String& detail) override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            // Any Sleep value other than keptAwake and letGo is written as "may sleep: ". "let go"
            // carries no detail.
            heard.push_back ((sleep == Sleep::keptAwake ? "kept awake: " : sleep == Sleep::letGo ? "let go" : "may sleep: ")
                               + detail.toStdString());
        }

        // Returns a copy under the lock, so the caller compares a stable list.
        Events get() const  { const std::lock_guard<std::mutex> lock (mutex); return heard; }

        mutable std::mutex mutex;
        Events heard;
    };
}

// Awake from just before the first message until the device may be switched
// off: the closing pause included, the power-cycle hint the last step held.
TEST (UploadSleep, KeptAwakeFromTheFirstMessageUntilThePowerCycleHint)
{
    for (const bool unattended : { false, true })
    {
        SCOPED_TRACE (unattended ? "auto-update" : "interactive");
        // The destructor resets the global even when an ASSERT leaves the pass early, so later
        // tests never run in auto-update mode.
        const struct ScopedAutoUpdate
        {
            explicit ScopedAutoUpdate (bool on)  { gAutoUpdate = on; }
            ~ScopedAutoUpdate()                  { gAutoUpdate = false; }
        } autoUpdate { unattended };
        UploadRig rig (threeMessages());
        // Shares rig.sleep and rig.log, so "keep awake" and "let sleep" land between the sends and
        // pauses in one order.
        rig.protocol.setSleepInhibitor (std::make_unique<FakeSleepInhibitor> (rig.sleep, &rig.log));
        SleepObserver observer;
        rig.protocol.setUploadObserver (&observer);
        // Parking the upload in the closing pause shows the hold still in force after the status
        // has already become completed.
        rig.clock.holdAt (5000);

        rig.protocol.startUpdate();
        ASSERT_TRUE (rig.waitUntilHolding());
        EXPECT_TRUE (rig.protocol.isKeepingAwake());
        EXPECT_TRUE (rig.sleep.held);
        EXPECT_EQ (rig.protocol.getStatus(), UploadSteps::completed);

        rig.clock.release();
        ASSERT_TRUE (rig.waitUntilIdle());

        Events expected { "keep awake", "disable", "send 3", "sleep 300", "send 3", "sleep 300", "send 3", "sleep 300",
                          "check", "sleep 5000", "let sleep", "enable" };

        // In auto-update mode a 2000 ms pause comes first, before the inhibitor is taken.
        if (unattended)
            expected.insert (expected.begin(), "sleep 2000");

        EXPECT_EQ (rig.log.get(), expected);
        EXPECT_FALSE (rig.protocol.isKeepingAwake());
        EXPECT_EQ (rig.protocol.getSleepProblem(), "");
        // "a test's inhibitor" is the fake's describe() text; exactly one hold and one release are
        // reported.
        EXPECT_EQ (observer.get(), (Events { "kept awake: a test's inhibitor", "let go" }));
        // Detached before the observer, declared after the rig, goes out of scope at the end of
        // the pass.
        rig.protocol.setUploadObserver (nullptr);
    }
}

// Every way a run can end lets go, and only a run that sends anything holds at all.
TEST (UploadSleep, LetGoOnEveryWayOut)
{
    struct Case
    {
        const char* name;
        std::vector<juce::uint8> image;
        int lostAfter;          // messages, or -1
        bool askToExit;         // during the rest after the first message
        // Expected count of holds, and equally of releases.
        int holds;
    };

    const std::vector<juce::uint8> three { 0xf0, 0x01, 0xf7, 0xf0, 0x02, 0xf7, 0xf0, 0x03, 0xf7 };

    const Case cases[] =
    {
        { "device gone at the first message",  three, 0, false, 1 },
        { "device gone at the second message", three, 1, false, 1 },
        { "device gone after the last message", three, 3, false, 1 },
        { "asked to exit",                     three, -1, true, 1 },
        { "bad data, refused before sending",  { 0xf0, 0x01, 0xf7, 0x12 }, -1, false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        UploadRig rig (std::make_unique<TestFirmwareImage> (c.image));
        // -1 never loses the device.
        rig.interface.loseDeviceAfter (c.lostAfter);

        // The first 300 ms pause is the rest after the first message.
        if (c.askToExit)
            rig.clock.holdAt (300);

        rig.protocol.startUpdate();

        if (c.askToExit)
        {
            ASSERT_TRUE (rig.waitUntilHolding());
            EXPECT_TRUE (rig.sleep.held);
            rig.protocol.signalThreadShouldExit();
            rig.clock.release();
        }

        ASSERT_TRUE (rig.waitUntilIdle());
        EXPECT_FALSE (rig.sleep.held);
        EXPECT_FALSE (rig.protocol.isKeepingAwake());
        // Equal counts mean each hold met exactly one release. The bad-data image has a stray byte
        // 3, so it is refused with no hold at all.
        EXPECT_EQ (rig.sleep.holds.load(), c.holds);
        EXPECT_EQ (rig.sleep.releases.load(), c.holds);
    }
}

// No inhibitor to be had: the upload goes ahead all the same, and says why once.
TEST (UploadSleep, WithoutAnInhibitorTheUploadGoesAheadAndSaysSo)
{
    UploadRig rig (threeMessages());
    // Never marked held, because a refusing fake returns before it touches its state.
    FakeSleepInhibitor::State refusing;
    rig.protocol.setSleepInhibitor (std::make_unique<FakeSleepInhibitor> (refusing, nullptr, "no bus here"));
    SleepObserver observer;
    rig.protocol.setUploadObserver (&observer);

    rig.protocol.startUpdate();
    ASSERT_TRUE (rig.waitUntilIdle());

    EXPECT_EQ (rig.interface.getNumSends(), 3u);
    EXPECT_TRUE (rig.protocol.lastRunCompleted());
    EXPECT_EQ (rig.protocol.getSleepProblem(), "no bus here");
    // A single notice, and no "let go", since nothing was held.
    EXPECT_EQ (observer.get(), (Events { "may sleep: no bus here" }));
    rig.protocol.setUploadObserver (nullptr);
}
