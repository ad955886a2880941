#include <gtest/gtest.h>

#include "protocol/MessageThreadCall.h"
#include "support/MessageLoop.h"

#include <atomic>

namespace
{
    /** Calls once on a thread of its own and keeps what came of it. */
    struct Caller  : public juce::Thread
    {
        explicit Caller (std::function<void()> f)  : juce::Thread ("Caller"), function (std::move (f)) {}
        ~Caller() override  { stopThread (5000); }

        void run() override
        {
            succeeded = MessageThreadCall::callAndWait (function);
            returned = true;
        }

        std::function<void()> function;
        std::atomic<bool> succeeded { false }, returned { false };
    };
}

TEST (MessageThreadCall, RunsOnTheMessageThreadBeforeTheCallerGoesOn)
{
    std::atomic<bool> ran { false }, onMessageThread { false };

    Caller caller ([&]
    {
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        ran = true;
    });

    caller.startThread();
    ASSERT_TRUE (MessageLoop::runUntil ([&] { return caller.returned.load(); }));

    EXPECT_TRUE (caller.succeeded);
    EXPECT_TRUE (ran);
    EXPECT_TRUE (onMessageThread);

    // Called on the message thread itself, it runs at once.
    bool ranHere = false;
    EXPECT_TRUE (MessageThreadCall::callAndWait ([&] { ranHere = true; }));
    EXPECT_TRUE (ranHere);
}

// The message thread asks the caller to exit and waits for it without running
// its loop, as a closing window does: the caller gives up, and what it handed
// over never runs, even when the loop runs again later.
TEST (MessageThreadCall, AnExitRequestEndsTheWaitAndDropsTheCall)
{
    std::atomic<bool> ran { false };
    Caller caller ([&] { ran = true; });

    caller.startThread();
    juce::Thread::sleep (3 * MessageThreadCall::exitCheckIntervalMs);
    EXPECT_FALSE (caller.returned);

    caller.signalThreadShouldExit();
    ASSERT_TRUE (caller.waitForThreadToExit (5000));
    EXPECT_FALSE (caller.succeeded);

    ASSERT_TRUE (MessageLoop::deliverPending());
    EXPECT_FALSE (ran);
}
