/*
 * Sends each message box to whoever is listening, in a fixed order. The witness, if set, is always
 * told first. Then the innermost live capture records it, or else a line goes to standard error,
 * or else JUCE's modal box is shown. Captures nest like a stack through each one's saved previous
 * pointer.
 */
#include "Alerts.h"

#include "ConsoleLine.h"

#include <atomic>

namespace Alerts
{
    namespace
    {
        // The innermost live capture. Each destructor restores the one it replaced, so captures
        // must end in reverse order of creation.
        ScopedCapture* activeCapture = nullptr;
        std::atomic<bool> toStandardError { false };

        std::function<void (const Shown&)>& currentWitness()
        {
            static std::function<void (const Shown&)> witness;
            return witness;
        }
    }

    void sendToStandardError()   { toStandardError = true; }

    void setWitness (std::function<void (const Shown&)> witness)   { currentWitness() = std::move (witness); }

    juce::String asLine (const juce::String& title, const juce::String& message)
    {
        auto text = message.replace ("\r", "").replace ("\n", " ");

        // One pass turns three spaces into two, so repeat until no pair is left; for example five
        // spaces become three, then two, then one.
        while (text.contains ("  "))
            text = text.replace ("  ", " ");

        text = text.trim();
        // For example, title "Error" and message "bad\nfile" give "brevane: Error: bad file".
        return "brevane: " + (title.isEmpty() ? text : title + ": " + text);
    }

    ScopedCapture::ScopedCapture()  : previous (activeCapture)   { activeCapture = this; }
    ScopedCapture::~ScopedCapture()                              { activeCapture = previous; }

    void show (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)
    {
        if (auto& witness = currentWitness())
            witness ({ icon, title, message });

        // A capture wins over standard error and the real box, but the witness has already been
        // told either way.
        if (activeCapture != nullptr)
        {
            activeCapture->shown.push_back ({ icon, title, message });
            return;
        }

        if (toStandardError)
        {
            ConsoleLine::write (stderr, asLine (title, message));
            return;
        }

        juce::AlertWindow::showMessageBox (icon, title, message);
    }
}
