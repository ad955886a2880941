#include "MessageLoop.h"

#include <memory>

namespace MessageLoop
{
    void runFor (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    bool runUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return condition();

            runFor (5);
        }

        return true;
    }

    bool deliverPending (int timeoutMilliseconds)
    {
        // Messages are delivered in the order they were posted, so once a marker
        // posted now has arrived, everything posted before it has too.
        auto delivered = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        return runUntil ([delivered] { return *delivered; }, timeoutMilliseconds);
    }
}
