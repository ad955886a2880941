#pragma once

#include <juce_core/juce_core.h>

/** Hears of every message an upload hands to the device, on the upload
    thread, as soon as the device has it (or was found gone), before the
    rest after it. The next message waits for it: it must do no more than note the
    figures and return.
*/
class UploadObserver
{
public:
    virtual ~UploadObserver() = default;

    struct SentMessage
    {
        int number = 0;                 // from 1, in the order sent
        int length = 0;                 // F0 and F7 included
        double sendBeganMs = 0.0;       // juce::Time::getMillisecondCounterHiRes()
        double sendReturnedMs = 0.0;
        bool reachedDevice = true;
    };

    virtual void messageSent (const SentMessage& message) = 0;

    enum class Sleep
    {
        keptAwake,      // detail: how
        mayNotBeKept,   // detail: why not; the upload goes ahead
        letGo
    };

    /** The computer is kept awake from the first message on, or cannot be,
        and is let go again; on the upload thread, like messageSent. */
    virtual void sleepChanged (Sleep, const juce::String& /*detail*/) {}
};
