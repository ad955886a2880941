#include "SysexReceiver.h"

void SysexReceiver::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    const auto size = message.getRawDataSize();

    // Anything that begins as SysEx is kept, cut short or not: that is what came back.
    if (size <= 0 || data[0] != 0xf0)
        return;

    Message kept { juce::MemoryBlock (data, (size_t) size), clock.getMilliseconds() };

    const std::lock_guard<std::mutex> guard (lock);
    messages.push_back (std::move (kept));
}

std::vector<SysexReceiver::Message> SysexReceiver::getMessages() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return messages;
}
