#include "UploadSession.h"

#include "DeviceChoice.h"
#include "UnattendedRun.h"
#include "firmware/FirmwareImage.h"
#include "firmware/SendableImage.h"
#include "device/MidiInterfaceClass.h"
#include "protocol/BasicSysexProtocolClass.h"
#include "ui/report/Alerts.h"
#include "ui/report/DeviceListText.h"
#include "ui/report/ExitStatus.h"

namespace
{
    const char* const nothingSent = "The unattended update ends; nothing was sent.";

    void askTheApplicationToQuit()
    {
        if (auto* application = juce::JUCEApplicationBase::getInstance())
            application->systemRequestedQuit();
    }

    juce::String devicesThereAre()
    {
        return DeviceListText::describe (*createMidiDeviceLayer()).trimEnd();
    }
}

UploadSession::UploadSession (const juce::String& commandLine, Audience audienceToTell, std::function<void()> quitFunction)
    : audience (audienceToTell),
      quit (quitFunction ? std::move (quitFunction) : std::function<void()> (&askTheApplicationToQuit))
{
    // Read first: the protocol keeps the line's pace from its construction on.
    options = CommandLineOptions::read (commandLine);

    auto midiInterface = std::make_unique<MidiInterfaceClass> (true, false);
    listedOutputs = midiInterface->getListedOutputDevices();
    deviceInterface = std::move (midiInterface);

    firmwareImage = std::make_unique<BuiltInFirmwareImage>();
    firmwareImage->setProductName ("Arvella");
    protocol = std::make_unique<BasicSysexProtocolClass> (deviceInterface.get(), firmwareImage.get(),
                                                          nullptr, options.getPace());

    // Without a display only an auto-update runs at all.
    jassert (audience == Audience::personAtTheScreen || options.autoUpdate);
    gAutoUpdate = options.autoUpdate;
    outputId = options.nOutputid;
    inputId = options.nInputid;

    // A word the line cannot account for is never guessed at (main refuses it first).
    if (options.autoUpdate && options.strayProblem.isNotEmpty())
    {
        refuse (options.strayProblem, nothingSent);
        return;
    }

    if (options.pauseProblem.isNotEmpty())
    {
        // The rest is the device's safety margin: never start at a pace nobody asked for.
        refuse (options.pauseProblem, options.autoUpdate ? juce::String (nothingSent) : juce::String ("Nothing was sent."));

        if (! options.autoUpdate)
            quitSoon();

        return;
    }

    if (options.autoUpdate && options.deviceNumberProblem.isNotEmpty())
    {
        refuse (options.deviceNumberProblem, juce::String (nothingSent) + "\n\n" + devicesThereAre());
        return;
    }

    if (options.autoUpdate)
    {
        refuseUnnamedDevices();

        if (refusal.isNotEmpty())
            return;
    }

    if (options.fileRequested)
        fileImageInUse = loadFirmwareFile (options.strFile);

    if (! options.autoUpdate)
        selectNamedOutput();
}

void UploadSession::refuseUnnamedDevices()
{
    // The output among the devices its selector lists; the input side is not
    // built here, so its name is held to the system's list.
    const auto outputChoice = DeviceChoice::choose (listedOutputs, options, DeviceChoice::Side::output);

    if (outputChoice.isRefused())
    {
        refuse (outputChoice.refusal, juce::String (nothingSent) + "\n\n" + outputChoice.devices);
        return;
    }

    outputId = outputChoice.id;

    if (! options.inputNameGiven)
        return;

    const auto inputChoice = DeviceChoice::choose (createMidiDeviceLayer()->getInputDevices(), options,
                                                   DeviceChoice::Side::input);

    if (inputChoice.isRefused())
    {
        refuse (inputChoice.refusal, juce::String (nothingSent) + "\n\n" + inputChoice.devices);
        return;
    }

    inputId = inputChoice.id;
}

void UploadSession::selectNamedOutput()
{
    if (! options.outputNameGiven)
        return;

    const auto choice = DeviceChoice::choose (listedOutputs, options, DeviceChoice::Side::output);

    // The user still picks and presses update: a name that names no one device
    // leaves the selection as it starts, and says why.
    if (choice.isRefused())
    {
        Alerts::show (juce::MessageBoxIconType::WarningIcon, choice.refusal,
                      "Please select an output device:\n\n" + choice.devices);
        return;
    }

    deviceInterface->selectOutputById (choice.id);
}

UploadSession::~UploadSession()
{
    unattendedRun.reset();

    // The upload uses the interface and the image: it ends before either goes.
    stopUpload();
    protocol.reset();
    deviceInterface.reset();
    firmwareImage.reset();
}

//==============================================================================
bool UploadSession::loadFirmwareFile (const juce::String& path)
{
    auto fileImage = std::make_unique<FileFirmwareImage> (path);

    // Unattended, nobody chooses the built-in image instead: it must not go out in the file's place.
    if (options.autoUpdate)
    {
        if (const auto problem = SendableImage::problem (*fileImage, path); problem.isNotEmpty())
        {
            refuse (problem, juce::String ("A firmware file was specified, but it cannot be used.\n ") + nothingSent);
            return false;
        }
    }

    if (fileImage->getData() == nullptr)
    {
        switch (fileImage->getOutcome())
        {
            case FirmwareFileReader::Outcome::emptyFile:
                break;   // an empty file quietly means the built-in image

            case FirmwareFileReader::Outcome::notFound:
                Alerts::show (juce::MessageBoxIconType::NoIcon,
                              "File " + path + " not found",
                              "A firmware file was specified, but it could not be found.\n"
                              " The application will use the build-in firmware version.");
                break;

            default:
                Alerts::show (juce::MessageBoxIconType::NoIcon,
                              fileImage->getProblem(),
                              "A firmware file was specified, but it cannot be used.\n"
                              " The application will use the built-in firmware version.");
                break;
        }

        return false;
    }

    firmwareImage = std::move (fileImage);
    protocol = std::make_unique<BasicSysexProtocolClass> (deviceInterface.get(), firmwareImage.get(),
                                                          nullptr, options.getPace());
    return true;
}

void UploadSession::startUnattended (const std::function<void()>& pressUpdate)
{
    if (! options.autoUpdate || unattendedRun != nullptr)
        return;

    if (refusal.isNotEmpty())
    {
        quitSoon();
        return;
    }

    unattendedRun = std::make_unique<UnattendedRun> (*protocol, *firmwareImage, quit, UnattendedRun::LineWriter(),
                                                     options.getPace());

    deviceInterface->selectInputById (inputId);
    deviceInterface->selectOutputById (outputId);

    // A person at the screen is asked for a device and may pick one; with
    // nobody there, a device that did not open ends the run unstarted.
    if (audience == Audience::personAtTheScreen)
    {
        pressUpdate();
    }
    else if (deviceInterface->isDeviceReady())
    {
        protocol->startUpdate();
    }
    else
    {
        refuse ("MIDI output device " + juce::String (outputId) + " did not open",
                juce::String (nothingSent) + "\n\n" + devicesThereAre());
        quitSoon();
    }
}

void UploadSession::stopUpload()
{
    if (protocol == nullptr)
        return;

    protocol->signalThreadShouldExit();
    protocol->waitForThreadToExit (ProtocolBaseClass::exitWaitMs);
}

int UploadSession::getExitStatus() const
{
    if (refusal.isNotEmpty())
        return ExitStatus::notStarted;

    if (! options.autoUpdate)
        return ExitStatus::allSent;

    if (unattendedRun == nullptr)
        return ExitStatus::notStarted;

    return unattendedRun->getExitStatus();
}

//==============================================================================
void UploadSession::refuse (const juce::String& reason, const juce::String& message)
{
    refusal = reason;
    Alerts::show (juce::MessageBoxIconType::WarningIcon, reason, message);
}

void UploadSession::quitSoon()
{
    // Asked while the caller may still be building: the quit comes once it is done.
    juce::MessageManager::callAsync ([q = quit] { q(); });
}
