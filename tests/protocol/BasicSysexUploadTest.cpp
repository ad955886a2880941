/*
 * Drives the basic SysEx upload protocol through an UploadRig, whose interface, clock and log
 * record every send, sleep and enable change. The tests check the order of steps, the bytes sent,
 * the progress and status reported, and how startUpdate behaves at each stage. A run disables the
 * interface, sends each message with a 300 ms rest after it, checks, pauses 5000 ms and then
 * enables the interface again. Holding the rig's clock at one sleep length freezes the worker
 * thread there, so a test can act in the middle of a run before it releases the clock.
 */
#include <gtest/gtest.h>

#include "ChangeRecorder.h"
#include "protocol/AutoUpdate.h"
#include "protocol/UploadSteps.h"
#include "support/TestFirmwareImage.h"
#include "support/UploadRig.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    using Events = std::vector<std::string>;

    // Wraps raw bytes as a firmware image, so a test controls exactly which messages the protocol
    // splits out and sends.
    std::unique_ptr<FirmwareImage> imageOf (const std::vector<juce::uint8>& bytes)
    {
        return std::make_unique<TestFirmwareImage> (bytes);
    }

    // Two three-byte SysEx messages, which the log shows as two "send 3" steps; after the first
    // one, progress is 0.5.
    const std::vector<juce::uint8> twoMessages { 0xf0, 0x01, 0xf7, 0xf0, 0x02, 0xf7 };

    // Turns the global unattended flag on for one scope and off again at its end, so later tests
    // take the normal path even if this one fails.
    struct ScopedAutoUpdate
    {
        ScopedAutoUpdate()      { gAutoUpdate = true; }
        ~ScopedAutoUpdate()     { gAutoUpdate = false; }
    };

    /** Stands in for the program's application object and notes quit requests. */
    class RecordingApplication  : public juce::JUCEApplication
    {
    public:
        explicit RecordingApplication (EventLog& logToUse)  : log (logToUse) {}

        const juce::String getApplicationName() override       { return "Brevane test"; }
        const juce::String getApplicationVersion() override    { return "0"; }
        void initialise (const juce::String&) override          {}
        void shutdown() override                                {}
        void systemRequestedQuit() override                     { log.add ("quit"); }

    private:
        EventLog& log;
    };

    /** JUCE expects an application object only in a program that makes one. */
    struct ScopedApplication
    {
        explicit ScopedApplication (EventLog& log)
        {
            juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
            application = std::make_unique<RecordingApplication> (log);
        }

        ~ScopedApplication()
        {
            // The application is destroyed before createInstance is cleared, the reverse of the
            // order in which they were set up.
            application = nullptr;
            juce::JUCEApplicationBase::createInstance = nullptr;
        }

        std::unique_ptr<RecordingApplication> application;
    };
}

TEST (BasicSysexProtocol, StartsIdleWithItsThreadNamed)
{
    UploadRig rig (imageOf (twoMessages));

    // A protocol that has never been started reports no progress, an empty status and no failure.
    EXPECT_EQ (rig.protocol.getThreadName(), "Protocol Thread");
    EXPECT_FALSE (rig.protocol.isThreadRunning());
    EXPECT_EQ (rig.protocol.getProgress(), 0.0);
    EXPECT_EQ (rig.protocol.getStatus(), "");
    EXPECT_FALSE (rig.protocol.lastRunFailed());
}

TEST (BasicSysexProtocol, SendsTheBuiltInImageWholeInPlaceAndInOrder)
{
    UploadRig rig (std::make_unique<BuiltInFirmwareImage>());
    ChangeRecorder recorder (rig.protocol);

    rig.protocol.startUpdate();
    // The full built-in image is 544 messages with a 300 ms rest after each, so the wait allows
    // two minutes.
    ASSERT_TRUE (rig.waitUntilIdle (120000));

    // Lengths of all 544 messages in order: five leading ones, 536 of 504 bytes and three closing
    // ones, adding to 635 + 270144 + 180 = 270959, the total checked below.
    std::vector<int> expectedLengths { 9, 9, 40, 537, 40 };
    expectedLengths.insert (expectedLengths.end(), 536, 504);
    expectedLengths.insert (expectedLengths.end(), { 131, 40, 9 });

    const auto sends = rig.interface.getSends();
    ASSERT_EQ (sends.size(), 544u);

    const auto* data = rig.image->getData();
    int offset = 0;

    for (size_t i = 0; i < sends.size(); ++i)
    {
        SCOPED_TRACE ("message " + std::to_string (i + 1));
        EXPECT_EQ ((int) sends[i].bytes.size(), expectedLengths[i]);
        EXPECT_EQ (sends[i].data, data + offset);           // from the image's own bytes, no copy
        EXPECT_LT (sends[i].progress, 1.0);                 // not finished until this one is out
        // Each send happens without the message lock and with the interface disabled; the
        // interface is enabled again only after the closing pause.
        EXPECT_FALSE (sends[i].messageLockHeld);
        EXPECT_FALSE (sends[i].enabled);
        offset += (int) sends[i].bytes.size();
    }

    EXPECT_EQ (offset, 270959);
    EXPECT_EQ (rig.protocol.getProgress(), 1.0);

    // One 300 ms rest per message, then the single 5000 ms closing pause.
    std::vector<int> expectedSleeps (544, 300);
    expectedSleeps.push_back (5000);
    EXPECT_EQ (rig.clock.getSleeps(), expectedSleeps);

    EXPECT_EQ (rig.protocol.getStatus(), UploadSteps::powerCycleHint);
    EXPECT_TRUE (rig.interface.isEnabled());
    EXPECT_FALSE (rig.protocol.lastRunFailed());

    // Progress reports: one per hundredth reached, rising, 1.0 only as the last.
    const auto reports = recorder.progressSteps();
    ASSERT_FALSE (reports.empty());
    // Progress is stored in whole hundredths and reported only when it changes, so 544 messages
    // give at most 100 reports.
    EXPECT_LE (reports.size(), 100u);
    EXPECT_EQ (reports.back().progress, 1.0);

    // Every notification reaches listeners on the message thread, even though the upload runs on
    // its own thread.
    for (const auto& change : recorder.getChanges())
        EXPECT_TRUE (change.onMessageThread);

    for (size_t i = 0; i < reports.size(); ++i)
    {

        // Each report must be strictly above the one before it.
        if (i > 0)
        {
            EXPECT_GT (reports[i].progress, reports[i - 1].progress);
        }
    }

    // A listener that holds the protocol's pointer recognises every report as its own.
    const ProtocolBaseClass* asOwnerHoldsIt = &rig.protocol;

    for (const auto& change : recorder.getChanges())
        EXPECT_TRUE (change.source == asOwnerHoldsIt);
}

TEST (BasicSysexProtocol, OneMessageImageIsSentOnceThenTheClosingStepsFollow)
{
    UploadRig rig (imageOf ({ 0xf0, 0x01, 0x02, 0xf7 }));
    ChangeRecorder recorder (rig.protocol);
    // Freezes the worker at the closing 5000 ms pause, after the last message and the check.
    rig.clock.holdAt (5000);

    rig.protocol.startUpdate();
    ASSERT_TRUE (rig.waitUntilHolding());

    // The run is already complete before the pause, with progress 1.0 and the completed status,
    // but the interface stays disabled until the pause ends.
    EXPECT_EQ (rig.protocol.getProgress(), 1.0);
    EXPECT_EQ (rig.protocol.getStatus(), UploadSteps::completed);
    EXPECT_FALSE (rig.interface.isEnabled());

    rig.clock.release();
    ASSERT_TRUE (rig.waitUntilIdle());

    // The "check" step comes after the last rest and before the closing pause; "send 4" is the
    // single four-byte message.
    EXPECT_EQ (rig.log.get(), (Events { "disable", "send 4", "sleep 300", "check", "sleep 5000", "enable" }));
    EXPECT_EQ (rig.protocol.getStatus(), UploadSteps::powerCycleHint);
    EXPECT_EQ (rig.protocol.getProgress(), 1.0);

    // The next start clears the finished progress at once and sends the image again.
    const auto before = recorder.size();
    rig.protocol.startUpdate();

    EXPECT_EQ (rig.protocol.getProgress(), 0.0);
    EXPECT_EQ (recorder.size(), before + 1);

    ASSERT_TRUE (rig.waitUntilIdle());
    // Two sends in total, one for each run of the one-message image.
    EXPECT_EQ (rig.interface.getNumSends(), 2u);
}

TEST (BasicSysexProtocol, StartUpdateInTheClosingPauseClearsTheProgressButStartsNothing)
{
    UploadRig rig (imageOf (twoMessages));
    ChangeRecorder recorder (rig.protocol);
    rig.clock.holdAt (5000);

    rig.protocol.startUpdate();
    ASSERT_TRUE (rig.waitUntilHolding());
    ASSERT_EQ (rig.protocol.getProgress(), 1.0);

    const auto before = recorder.size();
    // Called while the worker is still in its closing pause: progress drops to 0 and one
    // notification goes out before returning, but no second run is queued.
    rig.protocol.startUpdate();

    EXPECT_EQ (rig.protocol.getProgress(), 0.0);
    ASSERT_EQ (recorder.size(), before + 1);                // told at once
    EXPECT_EQ (recorder.getChanges().back().progress, 0.0);
    EXPECT_TRUE (rig.protocol.isThreadRunning());

    rig.clock.release();
    ASSERT_TRUE (rig.waitUntilIdle());

    // Still only the first run's two sends, and its closing steps ended normally.
    EXPECT_EQ (rig.interface.getNumSends(), 2u);
    EXPECT_EQ (rig.protocol.getStatus(), UploadSteps::powerCycleHint);
    EXPECT_TRUE (rig.interface.isEnabled());

    // Once the closing steps are over, the next call starts a new upload.
    rig.protocol.startUpdate();
    ASSERT_TRUE (rig.waitUntilIdle());
    EXPECT_EQ (rig.interface.getNumSends(), 4u);
    EXPECT_EQ (rig.protocol.getProgress(), 1.0);
}

TEST (BasicSysexProtocol, StartUpdateWhileSendingChangesNothing)
{
    UploadRig rig (imageOf (twoMessages));
    ChangeRecorder recorder (rig.protocol);
    // Freezes the worker in the rest after the first of the two messages.
    rig.clock.holdAt (300);

    rig.protocol.startUpdate();
    ASSERT_TRUE (rig.waitUntilHolding());

    // In the rest after the first message, whose progress has been told.
    const auto before = recorder.size();
    const auto progress = rig.protocol.getProgress();
    rig.protocol.startUpdate();

    EXPECT_EQ (recorder.size(), before);
    EXPECT_EQ (rig.protocol.getProgress(), progress);
    // One of two messages sent gives 0.5.
    EXPECT_EQ (progress, 0.5);

    rig.clock.release();
    ASSERT_TRUE (rig.waitUntilIdle());

    // The log holds a single run, so the ignored start queued nothing.
    EXPECT_EQ (rig.log.get(), (Events { "disable", "send 3", "sleep 300", "send 3", "sleep 300",
                                        "check", "sleep 5000", "enable" }));
}

TEST (BasicSysexProtocol, UnattendedUploadWaitsBeforeTheFirstMessageAndLeavesQuittingToItsOwner)
{
    const ScopedAutoUpdate autoUpdate;
    UploadRig rig (imageOf (twoMessages));
    // Declared after the rig, so it is destroyed first, while the rig's log it writes to still
    // exists.
    const ScopedApplication application (rig.log);

    rig.protocol.startUpdate();
    ASSERT_TRUE (rig.waitUntilIdle());

    // An unattended run adds a 2000 ms sleep before the interface is disabled; the absence of any
    // "quit" entry shows the protocol never asks the application to quit.
    EXPECT_EQ (rig.log.get(), (Events { "sleep 2000", "disable", "send 3", "sleep 300", "send 3", "sleep 300",
                                        "check", "sleep 5000", "enable" }));
    EXPECT_EQ (rig.protocol.getStatus(), UploadSteps::powerCycleHint);
}

TEST (BasicSysexProtocol, ARunCountsAsCompletedFromItsClosingStepsUntilTheNextStart)
{
    UploadRig rig (imageOf (twoMessages));
    // Before any run, nothing counts as completed.
    EXPECT_FALSE (rig.protocol.lastRunCompleted());

    rig.clock.holdAt (5000);
    rig.protocol.startUpdate();
    ASSERT_TRUE (rig.waitUntilHolding());
    EXPECT_TRUE (rig.protocol.lastRunCompleted());
    EXPECT_FALSE (rig.protocol.lastRunFailed());

    rig.clock.release();
    ASSERT_TRUE (rig.waitUntilIdle());
    EXPECT_TRUE (rig.protocol.lastRunCompleted());

    rig.clock.holdAt (300);
    rig.protocol.startUpdate();
    // A new start clears the completed flag at once, before the worker reaches any step.
    EXPECT_FALSE (rig.protocol.lastRunCompleted());
    ASSERT_TRUE (rig.waitUntilHolding());
    EXPECT_FALSE (rig.protocol.lastRunCompleted());

    // Asking the thread to exit during the first rest ends the run early, and such a run never
    // counts as completed.
    rig.protocol.signalThreadShouldExit();
    rig.clock.release();
    ASSERT_TRUE (rig.waitUntilIdle());
    EXPECT_FALSE (rig.protocol.lastRunCompleted());
}
