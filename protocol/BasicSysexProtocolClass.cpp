#include "BasicSysexProtocolClass.h"

#include "AutoUpdate.h"
#include "MessageThreadCall.h"
#include "UploadSteps.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <optional>

BasicSysexProtocolClass::BasicSysexProtocolClass (InterfaceBaseClass* interfaceToUse, FirmwareImage* imageToSend,
                                                  WireClock* clockToUse, MidiWireTime paceToKeep)
    : ProtocolBaseClass (interfaceToUse, imageToSend),
      clock (clockToUse != nullptr ? *clockToUse : WireClock::getSystemClock()),
      pace (paceToKeep)
{
}

BasicSysexProtocolClass::~BasicSysexProtocolClass()
{
    stopThread (exitWaitMs);
}

void BasicSysexProtocolClass::startUpdate()
{
    // A failed run has nothing left to do but return; let it, so that a retry starts afresh.
    if (isThreadRunning() && lastRunFailed())
        waitForThreadToExit (1000);

    if (! isThreadRunning())
    {
        setLastRunFailed (false);
        setLastRunCompleted (false);
        setUploadUnderway (true);
        setMessagesSent (0);
        setSendingBegun (false);

        {
            const juce::ScopedLock sl (ProgressValueLock);
            progressCopy = 0.0;
            setProgress (0.0);
        }

        startThread();
        return;
    }

    // Still running: only the closing steps may be cleared, never a run that is sending.
    const juce::ScopedLock sl (ProgressValueLock);

    if (progressCopy == 1.0)
    {
        progressCopy = 0.0;
        setProgress (0.0);
    }
}

void BasicSysexProtocolClass::run()
{
    // However the run ends, whoever waits for it hears so once it has.
    const struct EndOfRun
    {
        ~EndOfRun()
        {
            protocol.setUploadUnderway (false);
            protocol.sendChangeMessage();
        }

        BasicSysexProtocolClass& protocol;
    } endOfRun { *this };

    const auto* const data = image->getData();
    const auto total = (juce::uint32) image->getSize();
    cursor = data;
    auto* messageStart = cursor;
    juce::uint32 sentTotal = 0;
    int messagesSent = 0;

    setStatus (UploadSteps::uploading);

    // Never start what cannot finish: a half-flashed device is worse than an
    // untouched one. (The status above first, so a retry reports its failure anew.)
    if (const auto whole = SysexFraming::scan (data, (int) total); whole.fault != SysexFraming::Fault::none)
    {
        stopOnFault (whole.fault, whole.faultOffset);
        return;
    }

    double localProgress;

    {
        const juce::ScopedLock sl (ProgressValueLock);
        localProgress = progressCopy;
    }

    // Gives the devices chosen from the command line time to open.
    if (gAutoUpdate)
        clock.sleep (UploadSteps::pauseBeforeUnattendedStartMs);

    // Awake from the first message until the device may be switched off, and
    // let go at once on every other way out.
    const struct AwakeWhileSending
    {
        ~AwakeWhileSending()    { protocol.letSleep(); }
        BasicSysexProtocolClass& protocol;
    } awakeWhileSending { *this };

    if (! threadShouldExit())
        keepAwake();

    // The rest after each message runs from the end of its send to the start
    // of the next. What this thread does in between (telling the progress and
    // disabling the interface again, each of which waits for the window) is
    // done inside it, not added to it: the device waits the rest, no longer.
    bool resting = false;
    double restEndsAt = 0.0;

    // What is left of the rest, in full; false when an exit request came
    // meanwhile: nothing more is sent then.
    const auto finishRest = [this, &resting, &restEndsAt]
    {
        if (resting)
            if (const auto leftMs = (int) std::ceil (restEndsAt - clock.getMilliseconds()); leftMs > 0)
                clock.sleep (leftMs);

        resting = false;
        return ! threadShouldExit();
    };

    // Every message is sent whole, so the sum of their lengths meets the image
    // size, and the quotient is exactly 1.0, only after the last one.
    while (localProgress != 1.0 && ! threadShouldExit())
    {
        if (! setInterfaceEnabled (false))
            return;

        const auto offset = (int) (messageStart - data);
        const auto message = SysexFraming::messageAt (data, (int) total, offset);

        if (message.fault != SysexFraming::Fault::none)
        {
            stopOnFault (message.fault, offset);
            return;
        }

        cursor = messageStart + message.length;

        if (! finishRest())
            return;

        UploadObserver::SentMessage sent;
        sent.number = messagesSent + 1;
        sent.length = message.length;
        sent.sendBeganMs = juce::Time::getMillisecondCounterHiRes();
        setSendingBegun (true);
        const auto result = interface->sendData (messageStart, message.length);
        sent.sendReturnedMs = juce::Time::getMillisecondCounterHiRes();
        sent.reachedDevice = result == InterfaceBaseClass::messageSent;

        // Told as soon as it has gone: a run ended during the rest still counts it.
        tellObserver (sent);

        if (! sent.reachedDevice)
        {
            // Asked to stop while the interface held the message: stopping was asked for, not a failure.
            if (result == InterfaceBaseClass::deviceStalled && threadShouldExit())
                return;

            stopOnFailedSend (result);
            return;
        }

        restEndsAt = clock.getMilliseconds() + pace.restAfterMs();
        resting = true;

        messageStart = cursor;
        sentTotal += (juce::uint32) message.length;
        localProgress = (double) sentTotal / (double) total;

        // The last one's progress waits for its rest: at 1.0 the window gives
        // its controls back, and no message follows that the wait could delay.
        if (localProgress == 1.0 && ! finishRest())
            return;

        // Counted before the progress is told, so whoever hears it knows what is left.
        setMessagesSent (++messagesSent);

        // Told first, stored after: this thread never holds both locks.
        setProgress (localProgress);

        const juce::ScopedLock sl (ProgressValueLock);
        progressCopy = localProgress;
    }

    if (threadShouldExit())
        return;

    // The last message's rest, before anything is said of the outcome.
    if (! finishRest())
        return;

    // The last message was taken, but the device may have gone while it crossed.
    if (const auto check = interface->sendData (data, 0); check != InterfaceBaseClass::messageSent)
    {
        stopOnFailedSend (check);
        return;
    }

    // Set before the status, so whoever hears "Update completed" can rely on it.
    setLastRunCompleted (true);
    setStatus (UploadSteps::completed);
    clock.sleep (UploadSteps::pauseBeforePowerCycleHintMs);
    setStatus (UploadSteps::powerCycleHint);
    letSleep();
    cursor = image->getData();

    setInterfaceEnabled (true);
}

bool BasicSysexProtocolClass::setInterfaceEnabled (bool shouldBeEnabled)
{
    // On the message thread, and waited for, so the controls are off before a
    // byte goes out. When the message thread is waiting for this thread to end,
    // the exit request ends the wait instead of both waiting on each other.
    return MessageThreadCall::callAndWait ([this, shouldBeEnabled] { interface->setEnabled (shouldBeEnabled); });
}

void BasicSysexProtocolClass::stopOnFault (SysexFraming::Fault fault, int offset)
{
    if (! setInterfaceEnabled (true))
        return;

    setLastRunFailed (true);
    setStatus (UploadSteps::failedPrefix + SysexFraming::describe (fault, offset));
}

void BasicSysexProtocolClass::stopOnFailedSend (int result)
{
    if (! setInterfaceEnabled (true))
        return;

    setLastRunFailed (true);
    setStatus (result == InterfaceBaseClass::deviceStalled ? UploadSteps::deviceStalled : UploadSteps::deviceLost);
}
