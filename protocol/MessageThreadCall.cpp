/*
 * Runs a function on the message thread from another thread and waits for it. The caller and a
 * posted CallMessage share one Handover through a shared_ptr. Its state, guarded by the mutex,
 * moves from waiting to running to done on the message thread, or from waiting to abandoned when
 * the caller gives up. The condition variable wakes the caller when the state reaches done.
 */
#include "MessageThreadCall.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace
{
    struct Handover
    {
        explicit Handover (std::function<void()> f)  : function (std::move (f)) {}

        enum class State { waiting, running, done, abandoned };

        std::function<void()> function;
        std::mutex mutex;
        std::condition_variable changed;
        State state = State::waiting;
    };

    class CallMessage  : public juce::MessageManager::MessageBase
    {
    public:
        explicit CallMessage (std::shared_ptr<Handover> h)  : handover (std::move (h)) {}

        void messageCallback() override
        {
            {
                const std::lock_guard<std::mutex> lock (handover->mutex);

                // An abandoned handover is skipped, so the function never runs after the caller
                // has returned false.
                if (handover->state != Handover::State::waiting)
                    return;

                handover->state = Handover::State::running;
            }

            // Runs outside the lock, so the waiter can still wake and read the state meanwhile.
            handover->function();

            {
                const std::lock_guard<std::mutex> lock (handover->mutex);
                handover->state = Handover::State::done;
            }

            handover->changed.notify_all();
        }

    private:
        const std::shared_ptr<Handover> handover;
    };
}

bool MessageThreadCall::callAndWait (std::function<void()> function)
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();

    if (manager == nullptr)
        return false;

    if (manager->isThisTheMessageThread())
    {
        function();
        return true;
    }

    auto handover = std::make_shared<Handover> (std::move (function));

    if (! (new CallMessage (handover))->post())
        return false;

    std::unique_lock<std::mutex> lock (handover->mutex);

    for (;;)
    {
        // The predicate guards against spurious wakeups. A timeout falls through to the exit check
        // below.
        if (handover->changed.wait_for (lock, std::chrono::milliseconds (exitCheckIntervalMs),
                                        [&] { return handover->state == Handover::State::done; }))
            return true;

        // A function under way finishes soon; one not begun is dropped.
        if (handover->state == Handover::State::waiting && juce::Thread::currentThreadShouldExit())
        {
            handover->state = Handover::State::abandoned;
            return false;
        }
    }
}
