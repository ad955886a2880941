/*
 * Turns byte counts into milliseconds: bare wire time, one message paced and then rested, and a
 * run of messages summed.
 */
#include "MidiWireTime.h"

double MidiWireTime::transferMs (int numBytes, double bytesPerSecond) noexcept
{
    return bytesPerSecond > 0.0 ? 1000.0 * numBytes / bytesPerSecond : 0.0;
}

double MidiWireTime::messageMs (int numBytes) const noexcept
{
    return pacedTransferMs (numBytes) + restAfterMs();
}

double MidiWireTime::messagesMs (const juce::Array<int>& lengths, int first) const noexcept
{
    double total = 0.0;

    // A negative first starts at index 0, and one past the end sums nothing.
    for (int i = juce::jmax (0, first); i < lengths.size(); ++i)
        total += messageMs (lengths.getUnchecked (i));

    return total;
}
