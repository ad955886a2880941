#include "Application.h"
#include "InstanceLock.h"
#include "ProcessEntry.h"
#include "ui/commandline/CommandLineOptions.h"
#include "ui/report/Alerts.h"
#include "ui/report/ConsoleLine.h"
#include "ui/report/ExitStatus.h"
#include "app/commands/InformationCommands.h"
#include "app/commands/LoopbackCommand.h"
#include "app/native/DisplayProbe.h"

#include <csignal>
#include <cstdlib>
#include <cstdio>

namespace
{
    bool runWithoutDisplay = false;
    Application::Refusal refusalToShow;

    juce::JUCEApplicationBase* createApplication()   { return new Application (runWithoutDisplay, refusalToShow); }

    void writeError (const juce::String& line)
    {
        ConsoleLine::write (stderr, line);
    }
}

int main (int argc, char* argv[])
{
    ProcessEntry::openClosedStandardStreams();
    ProcessEntry::prepareConsole();
    const auto arguments = ProcessEntry::getArguments (argc, argv);

    // Information commands answer before the single-instance rule is applied.
    {
        juce::MemoryOutputStream answer, errors;

        if (const auto status = InformationCommands::run (arguments, answer, errors))
        {
            std::fputs (answer.toString().toRawUTF8(), stdout);
            std::fputs (errors.toString().toRawUTF8(), stderr);
            return *status;
        }
    }

   #if ! JUCE_WINDOWS
    // An upload never dies because nobody reads its progress: a line to a closed output is lost, nothing more.
    std::signal (SIGPIPE, SIG_IGN);
   #endif

    const auto line = CommandLineOptions::joinArguments (arguments);
    const auto options = CommandLineOptions::read (line);
    const auto autoUpdate = options.autoUpdate;

    // Tries the interface, and never sends the firmware: whatever else the line asks for.
    const auto loopbackTest = options.loopbackTest;

    // A line that acts on its own is carried out as written or not at all:
    // a word it cannot account for is refused before anything else happens.
    auto refusal = options.strayProblem;

    // The loopback test opens no window of its own: a box says first what its numbers cannot name.
    for (const auto* problem : { &options.deviceNumberProblem, &options.pauseProblem })
        if (loopbackTest && refusal.isEmpty())
            refusal = *problem;

    if ((autoUpdate || loopbackTest) && refusal.isNotEmpty())
    {
        const juce::String consequence (loopbackTest ? "The loopback test did not run; nothing was sent."
                                                     : "The unattended update ends; nothing was sent.");

        if (! DisplayProbe::probe (2000).available)
        {
            // The loopback test refuses in its own words, with the devices there are.
            if (loopbackTest)
                return LoopbackCommand::run (line);

            writeError (Alerts::asLine (refusal, consequence));
            return ExitStatus::notStarted;
        }

        refusalToShow = { refusal, consequence };
        juce::JUCEApplicationBase::createInstance = &createApplication;
        return ProcessEntry::runApplication (argc, argv);
    }

   #if ! JUCE_WINDOWS
    // A closed terminal or SSH session must not stop a firmware upload half way.
    if (autoUpdate)
        std::signal (SIGHUP, SIG_IGN);
   #endif

    const InstanceLock instanceLock;

    switch (instanceLock.getState())
    {
        case InstanceLock::State::held:
            break;

        case InstanceLock::State::heldByAnother:
            // Its test messages would cross another instance's upload.
            if (loopbackTest)
            {
                writeError ("brevane: another instance is running; the loopback test did not run");
                return ExitStatus::loopbackNotRun;
            }

            if (! autoUpdate)
                return 0;

            writeError ("brevane: another instance is running; nothing was sent");
            return ExitStatus::anotherInstance;

        case InstanceLock::State::unavailable:
            // Without the lock nothing keeps a second upload off the same device.
            writeError ("brevane: " + instanceLock.getProblem() + "; nothing was sent");
            return ExitStatus::notStarted;
    }

    if (loopbackTest)
        return LoopbackCommand::run (line);

    const auto display = DisplayProbe::probe (2000);

    if (! display.available)
    {
        if (! autoUpdate)
        {
            writeError ("brevane: no display (" + display.problem + "); the window cannot open. "
                        "Run it under a virtual display with `xvfb-run -a brevane ...`, "
                        "or update without a window with `brevane --autoupdate --outputid N [--file PATH]`.");
            return ExitStatus::notStarted;
        }

        runWithoutDisplay = true;
        Alerts::sendToStandardError();

       #if JUCE_LINUX || JUCE_BSD
        // JUCE opens the display as soon as any control exists, falling back to
        // ":0.0" (somebody else's desktop) and waiting forever on a server that
        // does not answer. A local socket that cannot exist fails at once instead.
        ::setenv ("DISPLAY", "unix:2147483647", 1);
       #endif
    }

    juce::JUCEApplicationBase::createInstance = &createApplication;
    return ProcessEntry::runApplication (argc, argv);
}
