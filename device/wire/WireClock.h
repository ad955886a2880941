#pragma once

#include <juce_core/juce_core.h>

/** The one clock of an upload: the time an output reads and waits on while
    the bytes cross the wire, and the fixed pauses the upload takes after them.

    The program's clock waits for real; a test hands in one that only counts,
    so that a long image runs through at once.
*/
class WireClock
{
public:
    virtual ~WireClock() = default;

    /** A steady count of milliseconds. */
    virtual double getMilliseconds() = 0;

    /** Waits for about the given time, less when the calling thread is asked
        to exit. False when it was asked, before or during the wait. */
    virtual bool waitFor (double milliseconds) = 0;

    /** Waits until the count reaches the deadline, or the calling thread is
        asked to exit. False when it was asked. */
    bool waitUntil (double deadlineMs);

    /** A fixed pause of the upload: it returns after the pause, and nothing
        cuts it short, so a rest the device needs is never shortened. */
    virtual void sleep (int milliseconds) = 0;

    /** Real time; a wait ends early on an exit request of the juce::Thread
        that waits, a pause is juce::Thread::sleep. */
    static WireClock& getSystemClock();
};
