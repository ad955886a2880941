#pragma once

#include "device/wire/WireClock.h"

/** How a long message (SysEx) goes out through WinMM, apart from WinMM itself,
    so that what happens when a driver never finishes can be shown anywhere.

    The driver keeps the buffer while the bytes leave; the send waits for it,
    but not for ever: at the message's deadline (MidiWireTime::sendDeadlineMs)
    it takes the buffer back with midiOutReset and gives up. An exit request
    ends the wait too, though never before the bytes' time on the wire has
    passed, so that a message still leaving is not cut short.
*/
namespace WinMmLongMessage
{
    /** The WinMM calls one long message takes, on one open output and one header. */
    class Driver
    {
    public:
        virtual ~Driver() = default;

        virtual bool prepare() = 0;     ///< midiOutPrepareHeader
        virtual bool send() = 0;        ///< midiOutLongMsg
        virtual bool isDone() = 0;      ///< MHDR_DONE among the header's flags
        virtual void reset() = 0;       ///< midiOutReset
        virtual bool unprepare() = 0;   ///< midiOutUnprepareHeader
    };

    enum class Result
    {
        sent,       ///< the driver finished with the message
        failed,     ///< WinMM reported an error
        stalled,    ///< the driver held the message past its deadline; it was reset
        held        ///< as stalled, but the driver kept the buffer even after the reset: it must never be freed
    };

    /** How long the send waits for the driver to give the buffer back after a reset. */
    constexpr int resetWaitMs = 500;

    Result send (Driver& driver, int numBytes, WireClock& clock);
}
