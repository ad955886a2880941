#pragma once

#include "device/wire/WireClock.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <mutex>
#include <vector>

/** Keeps every SysEx message an input delivers, whole, with when it arrived.

    The interface's receive ring holds 256 bytes, less than one long message
    of an image; a check that compares what came back byte for byte needs
    each message as it arrived. Other kinds of message (clock, active
    sensing, notes) are not kept: an interface may well send those of its own.
*/
class SysexReceiver  : public juce::MidiInputCallback
{
public:
    struct Message
    {
        juce::MemoryBlock bytes;
        double arrivedMs;       // on the receiver's clock
    };

    explicit SysexReceiver (WireClock& clockToUse = WireClock::getSystemClock())  : clock (clockToUse) {}

    /** Called on the system's MIDI thread. */
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;

    /** What has arrived so far, in order of arrival. Any thread. */
    std::vector<Message> getMessages() const;

private:
    WireClock& clock;
    mutable std::mutex lock;
    std::vector<Message> messages;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SysexReceiver)
};
