/*
 * Tests WinMmLongMessage::send against a fake driver running on a fake clock. The send prepares,
 * sends, then waits for the driver up to MidiWireTime::sendDeadlineMs. If the driver has not
 * finished by then, it resets the driver and unprepares only once the buffer comes back. Prepare
 * and send refusals report failed, and an exit request on the calling thread cuts the wait down to
 * the paced transfer time.
 */
#include <gtest/gtest.h>

#include "device/native/WinMmLongMessage.h"
#include "device/wire/MidiWireTime.h"
#include "support/FakePacingClock.h"

#include <atomic>

namespace
{
    /** A WinMM driver as the send sees it, on the fake clock: it finishes the
        message a given time after taking it (never, when that is below 0),
        and gives the buffer back on a reset unless told to keep it. */
    class FakeDriver  : public WinMmLongMessage::Driver
    {
    public:
        FakeDriver (WireClock& clockToUse, double finishesAfterMs, bool keepsBufferOnReset = false)
            : clock (clockToUse), finishesAfter (finishesAfterMs), keepsBuffer (keepsBufferOnReset) {}

        // Each driver call appends its name, so the whole call order can be compared as one
        // string.
        bool prepare() override     { calls += "prepare "; return prepares; }
        // The send time is taken from the fake clock, and isDone measures from it.
        bool send() override        { calls += "send "; sentAt = clock.getMilliseconds(); return sends; }
        // A reset gives the buffer back, which makes isDone true unless the driver keeps the
        // buffer.
        void reset() override       { calls += "reset "; wasReset = ! keepsBuffer; }
        bool unprepare() override   { calls += "unprepare "; return true; }

        bool isDone() override
        {
            // A negative delay never finishes by itself, so only a reset that returns the buffer
            // ends the wait.
            return wasReset || (finishesAfter >= 0.0 && clock.getMilliseconds() - sentAt >= finishesAfter);
        }

        WireClock& clock;
        const double finishesAfter;
        const bool keepsBuffer;
        bool prepares = true, sends = true, wasReset = false;
        double sentAt = 0.0;
        std::string calls;
    };
}

TEST (WinMmLongMessage, WaitsForTheDriverUpToTheMessagesDeadlineAndNoLonger)
{
    constexpr int numBytes = 537;
    const auto deadline = MidiWireTime::sendDeadlineMs (numBytes);

    struct Case
    {
        const char* name;
        double finishesAfterMs;
        bool keepsBuffer;
        WinMmLongMessage::Result result;
        const char* calls;
        double lastedAtLeastMs, lastedAtMostMs;
    };

    // Each case bounds the fake clock's reading after the send. Finishing in time ends the wait
    // early. Never finishing runs to the deadline and then resets. A kept buffer waits a further
    // resetWaitMs and ends with no unprepare.
    const Case cases[] =
    {
        { "finishes at once",                0.0,              false, WinMmLongMessage::Result::sent,
          "prepare send unprepare ", 0.0, 0.0 },
        { "finishes at the wire's pace",     MidiWireTime::transferMs (numBytes), false, WinMmLongMessage::Result::sent,
          "prepare send unprepare ", MidiWireTime::transferMs (numBytes), MidiWireTime::transferMs (numBytes) + 1.0 },
        { "finishes late but in time",       deadline - 2.0,   false, WinMmLongMessage::Result::sent,
          "prepare send unprepare ", deadline - 2.0, deadline },
        { "never finishes",                  -1.0,             false, WinMmLongMessage::Result::stalled,
          "prepare send reset unprepare ", deadline, deadline + 1.0 },
        { "keeps the buffer after a reset",  -1.0,             true,  WinMmLongMessage::Result::held,
          "prepare send reset ", deadline + WinMmLongMessage::resetWaitMs, deadline + WinMmLongMessage::resetWaitMs + 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FakePacingClock clock;
        FakeDriver driver (clock, c.finishesAfterMs, c.keepsBuffer);

        EXPECT_EQ (WinMmLongMessage::send (driver, numBytes, clock), c.result);
        EXPECT_EQ (driver.calls, c.calls);
        // The fake clock's reading after the send is taken as how long the send waited.
        EXPECT_GE (clock.getMilliseconds(), c.lastedAtLeastMs);
        EXPECT_LE (clock.getMilliseconds(), c.lastedAtMostMs);
    }
}

TEST (WinMmLongMessage, ReportsWhatWinMmRefusesAndGivesThePreparedHeaderBack)
{
    FakePacingClock clock;

    FakeDriver unprepared (clock, 0.0);
    unprepared.prepares = false;
    EXPECT_EQ (WinMmLongMessage::send (unprepared, 40, clock), WinMmLongMessage::Result::failed);
    // With prepare refused, nothing else is called.
    EXPECT_EQ (unprepared.calls, "prepare ");

    FakeDriver refused (clock, 0.0);
    refused.sends = false;
    EXPECT_EQ (WinMmLongMessage::send (refused, 40, clock), WinMmLongMessage::Result::failed);
    // With send refused, the prepared header is still unprepared, and no reset is called.
    EXPECT_EQ (refused.calls, "prepare send unprepare ");
}

// Asked to exit, the send lets a message still on the wire leave, and gives
// up on a driver that holds it once that time has passed: well before the deadline.
TEST (WinMmLongMessage, AnExitRequestEndsTheWaitOnceTheBytesCouldHaveLeft)
{
    // The send runs on its own juce::Thread, which signals its own exit before sending, so the
    // request is already there when the wait starts.
    struct Sender  : public juce::Thread
    {
        Sender()  : juce::Thread ("Sender") {}

        void run() override
        {
            FakeDriver driver (clock, -1.0);
            signalThreadShouldExit();
            result = WinMmLongMessage::send (driver, 537, clock);
            lasted = clock.getMilliseconds();
        }

        FakePacingClock clock;
        // These are atomic because the main thread reads them after the sender thread ends.
        std::atomic<WinMmLongMessage::Result> result { WinMmLongMessage::Result::sent };
        std::atomic<double> lasted { 0.0 };
    } sender;

    sender.startThread();
    // This real-time bound keeps a wait that never ends from hanging the test.
    ASSERT_TRUE (sender.waitForThreadToExit (10000));

    EXPECT_EQ (sender.result.load(), WinMmLongMessage::Result::stalled);
    // The driver never finishes, yet the send ends as stalled within 2 ms after pacedTransferMs
    // (537), not at the deadline.
    EXPECT_GE (sender.lasted.load(), MidiWireTime::pacedTransferMs (537));
    EXPECT_LT (sender.lasted.load(), MidiWireTime::pacedTransferMs (537) + 2.0);
}
