/*
 * Takes one long message through a Driver's prepare, send and unprepare calls, polling the header
 * every millisecond of the clock and resetting the driver once the message outlasts its time.
 */
#include "WinMmLongMessage.h"

#include "device/wire/MidiWireTime.h"

namespace WinMmLongMessage
{
    Result send (Driver& driver, int numBytes, WireClock& clock)
    {
        if (! driver.prepare())
            return Result::failed;

        // A refused send leaves the header prepared, so it is unprepared before failing.
        if (! driver.send())
        {
            driver.unprepare();
            return Result::failed;
        }

        const auto start = clock.getMilliseconds();
        const auto leftTheWire = start + MidiWireTime::pacedTransferMs (numBytes);
        const auto deadline = start + MidiWireTime::sendDeadlineMs (numBytes);

        while (! driver.isDone())
        {
            const auto now = clock.getMilliseconds();

            // With, say, leftTheWire at start plus 10 and deadline at start plus 50, an exit
            // request at start plus 5 waits until start plus 10.
            if (now >= deadline || (now >= leftTheWire && juce::Thread::currentThreadShouldExit()))
            {
                driver.reset();

                for (int waited = 0; waited < resetWaitMs && ! driver.isDone(); ++waited)
                    clock.sleep (1);

                // The driver still holds the buffer, so the header is not unprepared.
                if (! driver.isDone())
                    return Result::held;

                driver.unprepare();
                return Result::stalled;
            }

            clock.sleep (1);
        }

        return driver.unprepare() ? Result::sent : Result::failed;
    }
}
