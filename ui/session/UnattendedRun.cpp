#include "UnattendedRun.h"

#include "firmware/FirmwareDescription.h"
#include "protocol/ProtocolBaseClass.h"
#include "ui/report/ConsoleLine.h"
#include "ui/report/ExitStatus.h"
#include "ui/report/ScriptLog.h"

UnattendedRun::UnattendedRun (ProtocolBaseClass& protocolToFollow, const FirmwareImage& imageToSend,
                              std::function<void()> quitFunction, LineWriter writer, MidiWireTime pace)
    : protocol (protocolToFollow),
      image (imageToSend),
      quit (std::move (quitFunction)),
      writeLine (writer ? std::move (writer) : LineWriter (&ScriptLog::line)),
      timeLeft (imageToSend, pace)
{
    protocol.addChangeListener (this);
    noteStartIfRunning();
}

UnattendedRun::~UnattendedRun()
{
    protocol.removeChangeListener (this);
}

int UnattendedRun::getExitStatus() const
{
    // Closing the window during the final pause still counts: every message went out.
    if (allMessagesSent || protocol.lastRunCompleted())
        return ExitStatus::allSent;

    // A message may be on its way while the thread still runs, and a send that
    // failed or was given up may have put part of one on the wire; a run that
    // ended before its first send (the window closed during the wait before
    // it) sent nothing.
    if (protocol.isThreadRunning() || protocol.lastRunFailed() || protocol.hasBegunSending())
        return ExitStatus::notCompleted;

    return ExitStatus::notStarted;
}

//==============================================================================
void UnattendedRun::noteStartIfRunning()
{
    if (started || ! (protocol.isThreadRunning() || protocol.lastRunFailed() || protocol.lastRunCompleted()))
        return;

    started = true;
    writeLine (FirmwareDescription::describeImage (image));
}

void UnattendedRun::changeListenerCallback (juce::ChangeBroadcaster*)
{
    writeNews();

    // Both flags are set before a status, whose message then comes here on the message thread.
    if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
        return;

    if (protocol.lastRunFailed())
    {
        quitOnce();
    }
    else if (protocol.lastRunCompleted() && ! allMessagesSent)
    {
        // The closing steps still tell the user to power-cycle: quit once they are over.
        allMessagesSent = true;
        startTimer (50);
    }
}

void UnattendedRun::writeNews()
{
    // Progress and status both arrive on the message thread: never both at once.
    noteStartIfRunning();

    // Said once, and not as a status: a script that reads the lines may go on as before.
    if (! sleepWarned)
    {
        if (const auto problem = protocol.getSleepProblem(); problem.isNotEmpty())
        {
            sleepWarned = true;
            ConsoleLine::write (stderr, "brevane: the computer may sleep during the upload (" + problem
                                          + "); keep it awake until the upload has ended");
        }
    }

    const auto status = protocol.getStatus();

    if (status.isNotEmpty() && status != lastStatus)
    {
        lastStatus = status;
        writeLine ("status: " + status);
    }

    const auto percent = juce::roundToInt (protocol.getProgress() * 100.0);

    if (percent != lastPercent)
    {
        lastPercent = percent;
        // Counted before the progress was told: what is left is known exactly.
        writeLine ("progress: " + juce::String (percent) + "%, "
                     + UploadTimeLeft::describe (timeLeft.afterMessages (protocol.getMessagesSent())) + " left");
    }
}

void UnattendedRun::timerCallback()
{
    if (protocol.isThreadRunning())
        return;

    stopTimer();
    writeNews();   // the last status may still be on its way here
    quitOnce();
}

void UnattendedRun::quitOnce()
{
    if (quitRequested || quit == nullptr)
        return;

    quitRequested = true;
    quit();
}
