#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "MainWindow.h"
#include "app/native/WineRepaintPump.h"

class SupportRecord;
class UploadSession;

class Application  : public juce::JUCEApplication
{
public:
    /** A line refused before anything starts: the box says why, and nothing else happens. */
    struct Refusal
    {
        juce::String reason, consequence;
    };

    /** Without a display only an auto-update runs, and no window is made.
        With a refusal, only its box is shown and the run ends with 2. */
    explicit Application (bool withoutDisplay = false, Refusal refusal = {});
    ~Application() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;

    const juce::String getApplicationName() override       { return "Brevane by Velmor"; }
    const juce::String getApplicationVersion() override    { return JUCE_APPLICATION_VERSION_STRING; }

    // JUCE's lock is shared by every user of the machine; main() takes a per-user one instead.
    bool moreThanOneInstanceAllowed() override             { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

private:
    void follow (UploadSession& session);

    const bool withoutDisplay;
    const Refusal refusal;
    std::unique_ptr<SupportRecord> supportRecord;    // outlives the upload it notes
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<UploadSession> sessionWithoutWindow;
    std::unique_ptr<WineRepaintPump> repaintPump;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Application)
};
