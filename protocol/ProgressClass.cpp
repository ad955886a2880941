#include "ProgressClass.h"

#include "MessageThreadCall.h"

#include <cmath>

namespace
{
    double toHundredths (double value) noexcept
    {
        // nearbyint rounds in the default mode, to nearest with ties to even: 0.125 becomes 0.12.
        const auto rounded = std::nearbyint (value * 100.0) / 100.0;
        return value < 1.0 ? juce::jmin (rounded, 0.99) : rounded;
    }
}

void ProgressClass::setProgress (double value)
{
    const auto shown = toHundredths (value);

    if (shown == progress.load())
        return;

    progress.store (shown);

    // The listeners run on the message thread before this returns, so they may
    // touch components. A thread asked to exit stops waiting for them: when the
    // message thread is waiting for it to end, they go untold.
    MessageThreadCall::callAndWait ([this] { sendSynchronousChangeMessage(); });
}

void ProgressClass::setStatus (const juce::String& text)
{
    {
        const juce::ScopedLock sl (statusLock);

        if (text == status)
            return;

        status = text;
    }

    sendChangeMessage();
}

juce::String ProgressClass::getStatus() const
{
    const juce::ScopedLock sl (statusLock);
    return status;
}
