#pragma once

#include <juce_core/juce_core.h>

/** One running instance per user, and a lock that fails closed.

    On Linux the lock is a name in the abstract socket namespace,
    "brevane/<uid>": no file that anyone could delete and so let a second
    upload start, no home folder needed, the same for a run from cron, ssh or
    the desktop, and freed by the kernel the moment the process ends, however
    it ends. BREVANE_LOCK_DIR (an absolute path) gives another name, derived
    from it, so that tests can keep theirs apart. A name that another user's
    program holds is never taken for an instance of ours. On Windows it is a
    named mutex per user, equally immune; elsewhere a locked file in the home
    folder.

    The lock is held until the object goes, or the process ends.
*/
class InstanceLock
{
public:
    InstanceLock();
    ~InstanceLock();

    enum class State
    {
        held,
        heldByAnother,    // another instance of the same user runs
        unavailable       // the lock could not be taken; getProblem() says why
    };

    State getState() const noexcept     { return state; }
    bool isHeld() const noexcept        { return state == State::held; }

    /** E.g. "the single-instance lock @brevane/1000 cannot be taken: another
        user's program holds it"; empty unless unavailable. */
    juce::String getProblem() const     { return problem; }

    /** What the lock is taken on; empty when nothing can be named. */
    static juce::String getLockName();

    /** The longest name the abstract namespace takes (108 bytes, less its leading zero). */
    static constexpr int maxNameBytes = 107;

private:
    int descriptor = -1;
    State state = State::unavailable;
    juce::String problem;

    JUCE_DECLARE_NON_COPYABLE (InstanceLock)
};
