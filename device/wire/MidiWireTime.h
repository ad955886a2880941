#pragma once

#include <juce_core/juce_core.h>

/** The one rule for how long a message of an upload holds the line: its bytes
    on a MIDI 1.0 wire (31250 baud, 10 bits a byte: 0.32 ms a byte), then the
    rest the device needs before the next message.

    The output waits out the wire, the upload takes the rest, and whoever
    estimates an upload or the time left in one counts the same waits.
*/
struct MidiWireTime
{
    static constexpr double midiBytesPerSecond = 3125.0;
    static constexpr int defaultRestMs = 300;     // what the Arvella needs, and the shortest rest allowed
    static constexpr int longestRestMs = 10000;   // the longest a user may ask for

    /** The rest after every message. */
    int restMs = defaultRestMs;

    /** How long the bytes take on a wire of the given speed; nothing when the
        speed is 0 or less (the driver takes them as fast as they come). */
    static double transferMs (int numBytes, double bytesPerSecond = midiBytesPerSecond) noexcept;

    /** How much later than its transfer time at 3125 bytes/s a message may
        have left the far end of a path: a share of that time, and a fixed
        delay. */
    struct Lateness
    {
        double share;
        double ms;
    };

    /** A path that hands each byte on as it arrives, with nothing the program
        cannot see in between: a USB interface (snd-usb-audio's raw device,
        WinMM's driver), a sequencer's destination. MIDI 1.0 allows the DIN
        output 1 % on the rate, and the bytes reach it within two of USB's
        1 ms frames: the one under way when they were handed over, and the one
        that carries them. Forwarding as they arrive, the interface adds no
        store-and-forward delay. */
    static constexpr Lateness forwarding { 0.01, 2.0 };

    /** A UART that its driver feeds from a buffer of its own (32 KiB in
        snd-serial-u16550), which the raw device does not count: the send
        ends long before the bytes have left, and the UART is served from
        interrupts, late when the machine is busy. An emulated 16550 in a
        slow virtual machine stretches a message by 2 % and some 20 ms. */
    static constexpr Lateness bufferedUart { 0.05, 25.0 };

    /** How long an output gives the bytes before the rest may begin: their
        transfer time at 3125 bytes/s and the path's lateness. A longer rest is
        always safe; a shorter one can leave the device still busy when the
        next message begins. */
    static double pacedTransferMs (int numBytes, Lateness lateness = forwarding) noexcept
    {
        return transferMs (numBytes) * (1.0 + lateness.share) + lateness.ms;
    }

    /** How long a send may take before the interface counts as having stopped
        taking data: twice the bytes' time on a MIDI 1.0 wire, and a second.
        Any interface that still moves bytes is through by then. */
    static double sendDeadlineMs (int numBytes) noexcept
    {
        return 2.0 * transferMs (numBytes) + stalledInterfaceGraceMs;
    }

    static constexpr double stalledInterfaceGraceMs = 1000.0;

    /** How long the rest after a message lasts. */
    int restAfterMs() const noexcept     { return restMs; }

    /** One message from the start of its send to the end of the rest after
        it, as an output on a forwarding path paces it. */
    double messageMs (int numBytes) const noexcept;

    /** The messages of these lengths from index first on, one after the other. */
    double messagesMs (const juce::Array<int>& lengths, int first) const noexcept;
};
