/*
 * Records, for each change notification from a ProgressClass, the source pointer, the watched
 * object's progress, status and failure flag, and the thread and lock state at the moment of
 * delivery. A mutex guards the list, so tests can read it while callbacks arrive on the message
 * thread. Listening starts in the constructor and stops in the destructor.
 */
#pragma once

#include "protocol/ProtocolBaseClass.h"

#include <mutex>
#include <vector>

/** A listener that keeps what each notification let it see. */
class ChangeRecorder  : public juce::ChangeListener
{
public:
    struct Change
    {
        juce::ChangeBroadcaster* source;
        double progress;
        juce::String status;
        bool lastRunFailed;
        bool onMessageThread;
        bool messageLockHeld;
    };

    explicit ChangeRecorder (ProgressClass& sourceToWatch)
        : watched (sourceToWatch)
    {
        watched.addChangeListener (this);
    }

    ~ChangeRecorder() override
    {
        watched.removeChangeListener (this);
    }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        /* Only a protocol has a failure flag; for a plain ProgressClass the cast gives null and
           the flag is recorded as false. */
        const auto* protocol = dynamic_cast<const ProtocolBaseClass*> (&watched);

        /* Values are read from the watched object when the callback runs, not when the change was
           made, so one coalesced notification shows the latest state. */
        Change change { source,
                        watched.getProgress(),
                        watched.getStatus(),
                        protocol != nullptr && protocol->lastRunFailed(),
                        juce::MessageManager::getInstance()->isThisTheMessageThread(),
                        juce::MessageManager::existsAndIsLockedByCurrentThread() };

        const std::lock_guard<std::mutex> lock (mutex);
        changes.push_back (change);
    }

    std::vector<Change> getChanges() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return changes;
    }

    size_t size() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return changes.size();
    }

    /** The changes that showed a progress above 0 not seen before, in order. */
    std::vector<Change> progressSteps() const
    {
        std::vector<Change> result;
        double last = 0.0;

        for (const auto& change : getChanges())
        {
            /* Each change is compared only with the one just before it: progress 0.0, 0.5, 0.5,
               1.0, 0.0 gives steps 0.5 and 1.0, and a return to 0.0 is never a step. */
            if (change.progress != last && change.progress > 0.0)
                result.push_back (change);

            last = change.progress;
        }

        return result;
    }

private:
    ProgressClass& watched;
    /* Mutable, so the const readers can lock it. */
    mutable std::mutex mutex;
    std::vector<Change> changes;
};
