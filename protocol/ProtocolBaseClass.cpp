/*
 * Base of the update protocols. It holds run flags that the worker thread sets and other threads
 * read, and it keeps the computer awake while sending. keepAwake and letSleep run on the upload
 * thread and tell the observer of each change. startUpdate resets the flags and progress before
 * the thread starts.
 */
#include "ProtocolBaseClass.h"

ProtocolBaseClass::ProtocolBaseClass (InterfaceBaseClass* interfaceToUse, FirmwareImage* imageToSend)
    : juce::Thread ("Protocol Thread"),
      interface (interfaceToUse),
      image (imageToSend),
      sleepInhibitor (SleepInhibitor::createForThisSystem())
{
}

void ProtocolBaseClass::setSleepInhibitor (std::unique_ptr<SleepInhibitor> newInhibitor)
{
    // The inhibitor must not be swapped while a run may be using it.
    jassert (! isThreadRunning());
    sleepInhibitor = std::move (newInhibitor);
}

juce::String ProtocolBaseClass::getSleepProblem() const
{
    const juce::ScopedLock sl (sleepProblemLock);
    return sleepProblem;
}

void ProtocolBaseClass::keepAwake()
{
    juce::String problem;

    if (sleepInhibitor != nullptr && sleepInhibitor->hold (problem))
    {
        {
            const juce::ScopedLock sl (sleepProblemLock);
            sleepProblem.clear();
        }

        keepingAwake.store (true);

        if (auto* o = observer.load())
            o->sleepChanged (UploadObserver::Sleep::keptAwake, sleepInhibitor->describe());

        return;
    }

    // Without an inhibitor, hold never ran, so the problem gets its own text.
    if (sleepInhibitor == nullptr)
        problem = "nothing is there to keep it awake";

    {
        const juce::ScopedLock sl (sleepProblemLock);
        sleepProblem = problem;
    }

    if (auto* o = observer.load())
        o->sleepChanged (UploadObserver::Sleep::mayNotBeKept, problem);

    // Only a failure sends a change message, because only then has getSleepProblem changed.
    sendChangeMessage();
}

void ProtocolBaseClass::letSleep()
{
    // exchange makes release run once, and only after a successful hold.
    if (! keepingAwake.exchange (false))
        return;

    sleepInhibitor->release();

    if (auto* o = observer.load())
        o->sleepChanged (UploadObserver::Sleep::letGo, {});
}

void ProtocolBaseClass::startUpdate()
{
    if (! isThreadRunning())
    {
        // Reset before the thread starts, so no reader sees the last run's values once the new
        // thread is running.
        setLastRunFailed (false);
        setMessagesSent (0);
        setSendingBegun (false);
        setProgress (0.0);

        // One step below normal on the old 0..10 scale, where 5 was normal.
        startThread (juce::Thread::Priority::low);
    }
    else if (getProgress() == 1.0)
    {
        // Progress of 1.0 means a run has finished; this clears it while that thread is still
        // running.
        setProgress (0.0);
    }
}
