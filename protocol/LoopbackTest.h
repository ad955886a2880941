#pragma once

#include "device/MidiDeviceLayer.h"
#include "device/SysexReceiver.h"
#include "device/wire/MidiWireTime.h"
#include "device/wire/WireClock.h"

#include <vector>

/** Whether an interface carries an image's messages intact, tried with a
    cable from its MIDI Out to its MIDI In before the image is trusted to it.

    Cheap interfaces damage long SysEx in ways a device only shows by not
    starting again: a byte lost every 256, a message cut at 128 bytes,
    nothing but F0 F7, messages held back until the next has begun. The test
    sends messages of the image's lengths at the upload's pace and compares
    what comes back byte for byte. Its messages carry the non-commercial
    manufacturer id 0x7D, which no product acts on, and a number, so each
    answer is matched to its message even when some are lost.
*/
namespace LoopbackTest
{
    /** One message of each length the image has, shortest first, and its
        longest twice more: F0 7D, the message number (from 1) in two 7-bit
        bytes, a pattern that shifts with every position, F7. */
    std::vector<juce::MemoryBlock> makeMessages (const juce::Array<int>& imageLengths);

    struct Sent
    {
        juce::MemoryBlock bytes;
        double sendBeganMs, restEndedMs;    // on the receiver's clock
    };

    enum class Finding { intact, missing, damaged, late, repeated };

    struct Outcome
    {
        int number = 0, length = 0;
        Finding finding = Finding::intact;
        juce::MemoryBlock received;        // what came back for it, the first time
        double arrivedAfterMs = 0.0;       // from the start of its send
        int timesBack = 0;

        // Damaged: the first byte (from 0) where it differs from what was
        // sent, and that byte as sent; past the end of either, -1.
        int firstDifference = -1;
        int sentByte = -1;
    };

    struct Report
    {
        std::vector<Outcome> outcomes;     // one per message sent, in order
        int numStray = 0;                  // SysEx that came back, but for no message sent
        int restMs = MidiWireTime::defaultRestMs;

        int numDamaged() const;
        /** Nothing tried is nothing proven; an interface that adds messages
            would add them to the device's stream too. */
        bool passed() const                { return ! outcomes.empty() && numDamaged() == 0 && numStray == 0; }

        /** "this interface carried every test message intact", "N of M test
            messages came back damaged: do not update through this interface",
            or, with every message back intact, the messages it added. */
        juce::String verdict() const;

        /** One line for each message that did not come back intact. */
        juce::StringArray describeProblems() const;
    };

    /** Matches what came back to what was sent: by the number it carries,
        else as the answer to the last message sent before it arrived that
        has none yet. A message that came back whole after its rest had ended
        counts as late: the device would have had the next one by then. */
    Report compare (const std::vector<Sent>& sent, const std::vector<SysexReceiver::Message>& received, int restMs);

    /** Sends the messages one by one at the pace, each followed by its rest,
        then waits for the last answers, at most settleMs after the last rest.
        False in sentOk when the output lost a message; the messages up to it
        were sent. */
    Report run (MidiDeviceLayer::Output& output, const SysexReceiver& receiver,
                const std::vector<juce::MemoryBlock>& messages, MidiWireTime pace,
                WireClock& clock, bool& sentOk, int settleMs = 1000);

    /** A line that describes one finding, e.g. "message 4 of 7, 537 bytes: did not come back". */
    juce::String describe (const Outcome& outcome, int numMessages, int restMs);
}
