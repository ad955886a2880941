#include "Application.h"

#include "ui/commandline/CommandLineOptions.h"
#include "ui/panel/ContentComp.h"
#include "ui/report/Alerts.h"
#include "ui/report/ExitStatus.h"
#include "ui/session/UploadSession.h"
#include "record/SupportRecord.h"

#include <csignal>

namespace
{
    void requestQuit()
    {
        if (auto* application = juce::JUCEApplication::getInstance())
            application->systemRequestedQuit();
    }
}

Application::Application (bool noDisplay, Refusal refusalToShow)
    : withoutDisplay (noDisplay), refusal (std::move (refusalToShow)) {}
Application::~Application() = default;

void Application::initialise (const juce::String&)
{
    // JUCE turns Ctrl-C into a quit request; a script expects the system's default.
    std::signal (SIGINT, SIG_DFL);

    if (refusal.reason.isNotEmpty())
    {
        Alerts::show (juce::MessageBoxIconType::WarningIcon, refusal.reason, refusal.consequence);
        Alerts::sendToStandardError();
        Alerts::show (juce::MessageBoxIconType::WarningIcon, refusal.reason, refusal.consequence);
        setApplicationReturnValue (ExitStatus::notStarted);
        juce::MessageManager::callAsync (requestQuit);
        return;
    }

    // JUCE puts quotes around an argument that holds a blank, and quotes are part
    // of the path: a shell-quoted "--file my update.syx" would never be found.
    const auto commandLine = CommandLineOptions::joinArguments (getCommandLineParameterArray());

    // The record is open before anything can be sent, or nothing is.
    if (const auto options = CommandLineOptions::read (commandLine); options.logRequested)
    {
        juce::String problem = options.logProblem;

        if (problem.isEmpty())
            supportRecord = SupportRecord::open (options.strLog, commandLine, problem,
                                                 options.fileRequested ? options.strFile : juce::String());

        if (supportRecord == nullptr)
        {
            Alerts::show (juce::MessageBoxIconType::WarningIcon, "--log cannot be used", problem + ". Nothing was sent.");
            setApplicationReturnValue (ExitStatus::notStarted);
            juce::MessageManager::callAsync (requestQuit);
            return;
        }
    }

    // Without a display the same session runs with nobody at the screen: what a
    // box would say goes to standard error, and nobody is asked to pick a device.
    if (withoutDisplay)
    {
        sessionWithoutWindow = std::make_unique<UploadSession> (commandLine, UploadSession::Audience::nobody,
                                                                requestQuit);
        follow (*sessionWithoutWindow);
        sessionWithoutWindow->startUnattended();
        return;
    }

    mainWindow = std::make_unique<MainWindow> (commandLine);
    auto& session = mainWindow->getContentComp()->getSession();
    follow (session);

    // A refused auto-update has said why and only quits.
    if (session.getRefusal().isNotEmpty())
        return;

    mainWindow->centreWithSize (650, 400);
    mainWindow->setVisible (true);
    mainWindow->lockSize (650, 400);

    repaintPump = WineRepaintPump::createIfNeeded();
}

void Application::follow (UploadSession& session)
{
    if (supportRecord == nullptr)
        return;

    // A refused run names what was refused; the image it holds instead was never involved.
    const auto refused = session.getRefusal().isNotEmpty();

    if (refused)
        supportRecord->noteRefusal (session.getRefusal());

    supportRecord->follow (&session.getProtocol(), refused ? nullptr : &session.getFirmwareImage(),
                           &session.getDeviceInterface());
}

void Application::shutdown()
{
    if (sessionWithoutWindow != nullptr)
        setApplicationReturnValue (sessionWithoutWindow->getExitStatus());
    else if (mainWindow != nullptr)
        setApplicationReturnValue (mainWindow->getContentComp()->getSession().getExitStatus());

    if (supportRecord != nullptr)
        supportRecord->stopFollowing();

    repaintPump = nullptr;
    sessionWithoutWindow = nullptr;
    mainWindow = nullptr;

    if (supportRecord != nullptr)
        supportRecord->finish (getApplicationReturnValue());

    supportRecord = nullptr;
}
