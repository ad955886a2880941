#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Keeps the computer from sleeping while a device must not lose its power
    or its data: asked by the upload thread when the first message goes and
    let go when the device may be switched off, or the run ends otherwise.

    It holds off sleep that the system would start by itself (an idle timer,
    a suspend key); a lid closed by hand or a battery running flat stay the
    user's to mind.
*/
class SleepInhibitor
{
public:
    virtual ~SleepInhibitor() = default;

    /** Asks the system to stay awake until release(). False when it cannot,
        with the reason in problem; it never waits longer than holdTimeoutMs. */
    virtual bool hold (juce::String& problem) = 0;

    /** Lets the system sleep again; nothing when nothing is held. */
    virtual void release() = 0;

    /** What holds the computer awake, in a few words, e.g. for the record. */
    virtual juce::String describe() const = 0;

    static constexpr int holdTimeoutMs = 2000;

    /** The platform's own: a logind inhibitor on Linux, the thread's execution
        state on Windows; elsewhere one that always says it cannot. */
    static std::unique_ptr<SleepInhibitor> createForThisSystem();
};
