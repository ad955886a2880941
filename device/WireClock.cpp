/*
 * Supplies the process-wide steady clock and the waits built on it. On a thread that is not a
 * juce::Thread, waitFor sleeps for the full time; on a juce::Thread it waits on an event that the
 * thread's exit signal sets, so a stop request cuts the wait short. waitUntil repeats waitFor
 * until the deadline passes or an exit is asked.
 */
#include "WireClock.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
    class SystemWireClock  : public WireClock
    {
    public:
        double getMilliseconds() override
        {
            // A steady clock never goes backwards; its origin is arbitrary, so only differences
            // between readings mean anything.
            return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now().time_since_epoch()).count();
        }

        bool waitFor (double milliseconds) override
        {
            auto* thread = juce::Thread::getCurrentThread();

            if (thread == nullptr)
            {
                std::this_thread::sleep_for (std::chrono::duration<double, std::milli> (milliseconds));
                return true;
            }

            // Told by the thread object itself, so the request is heard even
            // from a caller that does not notify() afterwards.
            struct ExitListener  : public juce::Thread::Listener
            {
                void exitSignalSent() override     { asked.signal(); }
                juce::WaitableEvent asked { true };
            };

            ExitListener listener;
            thread->addListener (&listener);

            // Checked after the listener is added, so an exit that was signalled before that is
            // not missed.
            if (! thread->threadShouldExit())
                listener.asked.wait ((int) std::ceil (milliseconds));

            thread->removeListener (&listener);
            return ! thread->threadShouldExit();
        }

        void sleep (int milliseconds) override     { juce::Thread::sleep (milliseconds); }
    };
}

bool WireClock::waitUntil (double deadlineMs)
{
    // Waits in whole milliseconds may end a little short of the deadline.
    for (auto remaining = deadlineMs - getMilliseconds(); remaining > 0.0; remaining = deadlineMs - getMilliseconds())
        if (! waitFor (remaining))
            return false;

    return ! juce::Thread::currentThreadShouldExit();
}

WireClock& WireClock::getSystemClock()
{
    static SystemWireClock clock;
    return clock;
}
