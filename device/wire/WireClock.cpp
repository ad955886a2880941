#include "WireClock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
    class SystemWireClock  : public WireClock
    {
    public:
        double getMilliseconds() override
        {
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
            // from a caller that does not notify() afterwards. The wait keeps
            // its fraction of a millisecond: a wire wait rounded up to whole
            // ones would hold every message back.
            struct ExitListener  : public juce::Thread::Listener
            {
                void exitSignalSent() override
                {
                    {
                        const std::lock_guard<std::mutex> hold (lock);
                        asked = true;
                    }

                    wake.notify_all();
                }

                std::mutex lock;
                std::condition_variable wake;
                bool asked = false;
            };

            ExitListener listener;
            thread->addListener (&listener);

            if (! thread->threadShouldExit())
            {
                std::unique_lock<std::mutex> hold (listener.lock);
                listener.wake.wait_for (hold, std::chrono::duration<double, std::milli> (milliseconds),
                                        [&listener] { return listener.asked; });
            }

            thread->removeListener (&listener);
            return ! thread->threadShouldExit();
        }

        void sleep (int milliseconds) override     { juce::Thread::sleep (milliseconds); }
    };
}

bool WireClock::waitUntil (double deadlineMs)
{
    // A wait may end a little short of the deadline: wait again for the rest.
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
