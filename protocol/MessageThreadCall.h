#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Runs a function on the message thread and waits until it has run, without
    JUCE's MessageManagerLock.

    The waiter and the message share the state they meet on, so whichever of
    them is last to let go frees it: the message thread never signals memory
    the waiter has already given back. The waiter listens for the exit request
    of its own thread: asked to exit, it stops waiting for a function that has
    not yet begun, which then never runs. One that has begun is waited for, so
    nothing it touches can go while it runs.
*/
namespace MessageThreadCall
{
    /** True once the function has run. On the message thread it runs at once.
        False, and the function never runs, when no message loop takes it (none
        exists, or it is quitting) or the calling thread is asked to exit before
        the message thread comes to it. */
    bool callAndWait (std::function<void()> function);

    /** How often a waiting thread looks at its exit request. */
    constexpr int exitCheckIntervalMs = 10;
}
