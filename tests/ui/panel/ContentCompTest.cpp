/*
 * Tests a ContentComp panel against one simulated output device. The fixture builds the panel from
 * a command line at a fixed 642x366 size, looks up its controls by text or type, and drives them
 * while pumping the message loop until a condition holds or a timeout passes. The tests cover the
 * starting look and layout, how the update button follows the chosen device, loading an image with
 * "--file", the statuses, tooltip and failure paths of an upload run, the help window,
 * "--autoupdate" starts, and destroying the panel mid-upload. SimulatedSetUp supplies the recorded
 * alerts, the files directory, writeImage and the simulator's send logs.
 */
#include <gtest/gtest.h>

#include "firmware/FirmwareImage.h"
#include "protocol/ProtocolBaseClass.h"
#include "protocol/UploadSteps.h"
#include "ui/look/TemplateLookAndFeel.h"
#include "ui/panel/ContentComp.h"
#include "ui/session/UploadSession.h"
#include "support/ComponentFinder.h"
#include "support/MessageLoop.h"
#include "support/SimulatedSetUp.h"

#include <atomic>

using juce::Colour;

namespace
{
    // Colour the update button takes, for both its normal and on states, while a usable device is
    // chosen; red below is the colour while it is disabled.
    const Colour green (0xff7ebf7e);
    const Colour red (0xffff7e7e);
    // Introduction text when no image file is loaded; a missing file must leave this text
    // unchanged.
    const juce::String builtInIntroduction = "This software updater will update your Arvella firmware to version 1.2 - R688";
}

//==============================================================================
/** A panel on one simulated output device, "Sim Out". */
class MainPanel  : public ::testing::Test,
                   protected SimulatedSetUp
{
protected:
    // Resets the panel in the body, so it is destroyed while the simulated set-up it relies on is
    // still in place.
    ~MainPanel() override
    {
        panel.reset();
    }

    // Each call replaces any earlier panel, and an empty command line keeps the built-in image;
    // the fixed size is what the bounds in the layout test are measured against.
    ContentComp& makePanel (const juce::String& commandLine = {})
    {
        panel = std::make_unique<ContentComp> (nullptr, commandLine);
        panel->setSize (642, 366);
        return *panel;
    }

    // Reads the whole file so a test can compare it byte for byte with what the simulator
    // received.
    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    // Controls are found anew on each call by button text, type or label prefix, and the result is
    // dereferenced, so each control must exist in the panel.
    juce::TextButton& updateButton()    { return *ComponentFinder::findButton (*panel, "update"); }
    juce::TextButton& helpButton()      { return *ComponentFinder::findButton (*panel, "Help"); }
    juce::ComboBox& selector()          { return *ComponentFinder::find<juce::ComboBox> (*panel); }
    // Returns the whole label, prefix included, so an idle panel reads just "Update progress:".
    juce::String statusLine()           { return ComponentFinder::findLabelStartingWith (*panel, "Update progress:")->getText(); }
    juce::String introduction()         { return ComponentFinder::findLabelStartingWith (*panel, "This software updater")->getText(); }

    // Selects synchronously, then pumps messages until the button settles: item 1 should enable it
    // and any other item disable it, so pickDevice (2) waits for a disabled button; the wait's
    // result is ignored and the caller's checks report a timeout.
    void pickDevice (int itemId)
    {
        selector().setSelectedId (itemId, juce::sendNotificationSync);
        MessageLoop::runUntil ([&] { return updateButton().isEnabled() == (itemId == 1); });
    }

    // Matches the full line, so waitForStatus ("x") succeeds only on "Update progress: x"; returns
    // false if it is not seen within the timeout.
    bool waitForStatus (const juce::String& status, int timeoutMilliseconds = 5000)
    {
        return MessageLoop::runUntil ([&] { return statusLine() == "Update progress: " + status; }, timeoutMilliseconds);
    }

    static Colour colourOf (juce::TextButton& b)          { return b.findColour (juce::TextButton::buttonColourId); }
    static Colour onColourOf (juce::TextButton& b)        { return b.findColour (juce::TextButton::buttonOnColourId); }

    std::unique_ptr<ContentComp> panel;
};

//==============================================================================
TEST_F (MainPanel, StartsWithARedDisabledButtonAndTheBuiltInTexts)
{
    makePanel();

    // Both colours are red before any device is chosen.
    EXPECT_EQ (colourOf (updateButton()), red);
    EXPECT_EQ (onColourOf (updateButton()), red);
    EXPECT_FALSE (updateButton().isEnabled());
    EXPECT_EQ (statusLine(), "Update progress:");
    EXPECT_EQ (introduction(), builtInIntroduction);
    EXPECT_NE (ComponentFinder::findLabel (*panel, [] (auto& t) { return t == "STEP1"; }), nullptr);
    EXPECT_NE (ComponentFinder::findLabel (*panel, [] (auto& t) { return t == "STEP2"; }), nullptr);
    EXPECT_EQ (updateButton().getTooltip(), "click here to update the product");
    EXPECT_EQ (helpButton().getTooltip(), "click here to get help");
    EXPECT_TRUE (updateButton().isConnectedOnLeft());
    EXPECT_FALSE (updateButton().isConnectedOnRight());
    // While a panel exists, the default look is a TemplateLookAndFeel; the last of the
    // single-panel tests checks that this is undone.
    EXPECT_NE (dynamic_cast<TemplateLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    EXPECT_TRUE (alerts.getShown().empty());
}

TEST_F (MainPanel, LaysOutTheControlsInTheWindowsContentArea)
{
    makePanel();

    // Expected bounds inside the 642x366 panel: 10 + 622 = 632 leaves a 10 px margin on the right,
    // and the bar's 528 px end at x 538, where the update button starts.
    struct Placement { const char* control; juce::Component* component; juce::Rectangle<int> bounds; };
    const Placement placements[] = {
        { "introduction", ComponentFinder::findLabelStartingWith (*panel, "This software"), { 10, 15, 622, 50 } },
        { "help",         &helpButton(),                                                { 538, 2, 94, 30 } },
        { "step 1",       ComponentFinder::findLabel (*panel, [] (auto& t) { return t == "STEP1"; }), { 10, 70, 622, 30 } },
        { "device",       selector().getParentComponent(),                              { 10, 105, 622, 50 } },
        { "step 2",       ComponentFinder::findLabel (*panel, [] (auto& t) { return t == "STEP2"; }), { 10, 165, 622, 30 } },
        { "update",       &updateButton(),                                              { 538, 215, 94, 30 } },
        { "progress bar", ComponentFinder::find<juce::ProgressBar> (*panel),                 { 10, 215, 528, 30 } },
    };

    for (const auto& p : placements)
    {
        // ASSERT stops at the first control that was not found and names it, before its bounds are
        // read.
        ASSERT_NE (p.component, nullptr) << p.control;
        EXPECT_EQ (p.component->getBounds(), p.bounds) << p.control;
    }

    // The status line sits directly above the bar, as wide as it.
    auto* status = ComponentFinder::findLabelStartingWith (*panel, "Update progress:");
    EXPECT_EQ (status->getParentComponent(), panel.get());
    // Bottom 215 is the bar's top, so the status line ends where the bar begins.
    EXPECT_EQ (status->getBottom(), 215);
    EXPECT_EQ (status->getX(), 10);
    EXPECT_EQ (status->getWidth(), 528);
}

TEST_F (MainPanel, TheButtonFollowsTheChosenDevice)
{
    makePanel();

    pickDevice (1);
    EXPECT_TRUE (updateButton().isEnabled());
    EXPECT_EQ (colourOf (updateButton()), green);
    EXPECT_EQ (onColourOf (updateButton()), green);

    // Choosing a disconnected entry takes the button back to disabled and red.
    pickDevice (2);   // "(Disconnected)"
    EXPECT_FALSE (updateButton().isEnabled());
    EXPECT_EQ (colourOf (updateButton()), red);
    EXPECT_EQ (onColourOf (updateButton()), red);
}

TEST_F (MainPanel, UpdateWithoutADeviceAsksForOneAndStartsNothing)
{
    makePanel();
    // Calls the handler directly while the button is still disabled, so it is the handler's own
    // device check that is tested.
    panel->buttonClicked (&updateButton());

    ASSERT_EQ (alerts.getShown().size(), 1u);
    EXPECT_EQ (alerts.getShown()[0].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (alerts.getShown()[0].title, "");
    EXPECT_EQ (alerts.getShown()[0].message, "Please select an output device:");
    // No upload thread may be started by the refused click.
    EXPECT_FALSE (panel->getProtocol()->isThreadRunning());
}

TEST_F (MainPanel, ALoadableFileReplacesTheBuiltInImage)
{
    // The product name is the file name without ".syx", as the introduction below expects.
    const auto file = writeImage ("My Update.syx", { 0xf0, 0x7d, 0x01, 0xf7 });
    makePanel ("--file " + file.getFullPathName());

    EXPECT_EQ (introduction(), "This software updater will update your My Update firmware from the loaded sysex file");
    EXPECT_EQ (panel->getFirmwareImage()->getProductName(), "My Update");
    EXPECT_TRUE (alerts.getShown().empty());
}

TEST_F (MainPanel, AMissingFileIsReportedAndTheBuiltInImageKept)
{
    // The file is never written, so the path does not exist.
    const auto path = files.getChildFile ("absent.syx").getFullPathName();
    makePanel ("--file " + path);

    ASSERT_EQ (alerts.getShown().size(), 1u);
    EXPECT_EQ (alerts.getShown()[0].title, "File " + path + " not found");
    EXPECT_EQ (introduction(), builtInIntroduction);
    EXPECT_EQ (panel->getFirmwareImage()->getProductName(), "Arvella");
}

TEST_F (MainPanel, ACompletedUploadEnablesTheControlsAgain)
{
    const auto file = writeImage ("tiny.syx", { 0xf0, 0x7d, 0x01, 0x02, 0xf7 });
    makePanel ("--file " + file.getFullPathName());
    pickDevice (1);

    updateButton().triggerClick();
    // The button is disabled while the upload runs.
    ASSERT_TRUE (MessageLoop::runUntil ([&] { return ! updateButton().isEnabled(); }));
    EXPECT_TRUE (waitForStatus (UploadSteps::uploading));

    ASSERT_TRUE (waitForStatus (UploadSteps::completed));
    EXPECT_TRUE (updateButton().isEnabled());
    EXPECT_TRUE (selector().isEnabled());
    // The device must receive exactly the file's bytes.
    EXPECT_EQ (sim.readSent (1), bytesOf (file));
    EXPECT_TRUE (panel->getProtocol()->lastRunCompleted());

    // The power-cycle hint comes after "completed", so it gets a longer wait, and the button stays
    // enabled.
    ASSERT_TRUE (waitForStatus (UploadSteps::powerCycleHint, 8000));
    EXPECT_TRUE (updateButton().isEnabled());
}

// Five messages of 5 bytes, each 300 ms + 1.6 ms and the 1 % and 2 ms an
// interface may add: after the first, 1214.5 ms are left.
TEST_F (MainPanel, TheBarsTooltipSaysTheTimeLeftWhileSendingAndNothingOtherwise)
{
    const auto file = writeImage ("five.syx", { 0xf0, 0x7d, 0x01, 0x02, 0xf7, 0xf0, 0x7d, 0x01, 0x02, 0xf7,
                                                0xf0, 0x7d, 0x01, 0x02, 0xf7, 0xf0, 0x7d, 0x01, 0x02, 0xf7,
                                                0xf0, 0x7d, 0x01, 0x02, 0xf7 });
    makePanel ("--file " + file.getFullPathName());
    pickDevice (1);
    auto& bar = *ComponentFinder::find<juce::ProgressBar> (*panel);
    EXPECT_EQ (bar.getTooltip(), juce::String());

    updateButton().triggerClick();
    // The tooltip appears once sending starts; the expected text shows the 1214.5 ms left as 02 s.
    ASSERT_TRUE (MessageLoop::runUntil ([&] { return bar.getTooltip().isNotEmpty(); }));
    EXPECT_EQ (bar.getTooltip(), "0 min 02 s left");

    ASSERT_TRUE (waitForStatus (UploadSteps::completed));
    // Once the run completes, the tooltip is cleared again.
    EXPECT_EQ (bar.getTooltip(), juce::String());
    EXPECT_EQ (statusLine(), "Update progress: " + juce::String (UploadSteps::completed));
}

TEST_F (MainPanel, UpdateDuringTheClosingPauseClearsTheBarAndStartsNothing)
{
    const auto file = writeImage ("tiny.syx", { 0xf0, 0x7d, 0x01, 0x02, 0xf7 });
    makePanel ("--file " + file.getFullPathName());
    pickDevice (1);

    updateButton().triggerClick();
    ASSERT_TRUE (waitForStatus (UploadSteps::completed));

    // This second click comes after "completed" but before the power-cycle hint, inside the
    // closing pause.
    updateButton().triggerClick();
    ASSERT_TRUE (MessageLoop::runUntil ([&] { return ! updateButton().isEnabled(); }));
    // The click resets the bar to 0 instead of starting a new run.
    EXPECT_EQ (panel->getProtocol()->getProgress(), 0.0);

    // Once the closing steps are over the button is the device's again, never stuck.
    ASSERT_TRUE (waitForStatus (UploadSteps::powerCycleHint, 8000));
    ASSERT_TRUE (MessageLoop::runUntil ([&] { return updateButton().isEnabled(); }, 2000));
    EXPECT_EQ (colourOf (updateButton()), green);
    EXPECT_TRUE (selector().isEnabled());
    // One logged message means the second click sent nothing.
    EXPECT_EQ (sim.readLog (1).size(), 1);

    // And it starts a new upload.
    updateButton().triggerClick();
    // A third click, after the pause, logs a second send.
    ASSERT_TRUE (MessageLoop::runUntil ([&] { return sim.readLog (1).size() == 2; }, 5000));
}

TEST_F (MainPanel, AnUploadStoppedOnBadDataLetsTheUserTryAgain)
{
    // A whole first message, then garbage: the check before the first send refuses all of it.
    const auto file = writeImage ("broken.syx", { 0xf0, 0x01, 0xf7, 0x12, 0x34 });
    makePanel ("--file " + file.getFullPathName());
    pickDevice (1);

    updateButton().triggerClick();
    // The message f0 01 f7 fills bytes 0 to 2, so the garbage 0x12 is at byte 3.
    ASSERT_TRUE (waitForStatus ("Upload failed: invalid SysEx data at byte 3"));
    ASSERT_TRUE (MessageLoop::runUntil ([&] { return updateButton().isEnabled(); }));
    EXPECT_EQ (colourOf (updateButton()), green);
    EXPECT_TRUE (selector().isEnabled());
    // The check runs before the first send, so not even the valid first message goes out.
    EXPECT_FALSE (sim.hasSent (1));
    EXPECT_FALSE (panel->getProtocol()->lastRunCompleted());
}

TEST_F (MainPanel, TheHelpButtonShowsAndHidesTheCentredHelpWindow)
{
    makePanel();

    // The help window is found among the top-level windows by its exact name, spaces included.
    auto findHelpWindow = []() -> juce::TopLevelWindow*
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* w = juce::TopLevelWindow::getTopLevelWindow (i); w->getName() == " Arvella update help ")
                return w;

        return nullptr;
    };

    auto* help = findHelpWindow();
    ASSERT_NE (help, nullptr);
    EXPECT_FALSE (help->isVisible());

    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;

    // Each click toggles visibility: shown, hidden, shown. Before each click the bounds are set to
    // 300x200, to show that every click also resizes to 550x400 and re-centres on the primary
    // display, even when hiding.
    for (const bool shown : { true, false, true })
    {
        help->setBounds (0, 0, 300, 200);
        panel->buttonClicked (&helpButton());

        EXPECT_EQ (help->isVisible(), shown);
        EXPECT_EQ (help->getBounds().getWidth(), 550);
        EXPECT_EQ (help->getBounds().getHeight(), 400);
        EXPECT_EQ (help->getBounds().getCentre(), screen.getCentre());
    }
}

// Destroying the panel must also remove its look as the default.
TEST_F (MainPanel, ItsLookIsNoLongerTheDefaultOnceItIsGone)
{
    makePanel();
    panel.reset();

    EXPECT_EQ (dynamic_cast<TemplateLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

//==============================================================================
TEST_F (MainPanel, AutoUpdateStartsWithoutAClickAndWaitsBeforeSending)
{
    // Output 1 is opened and the upload begins during construction, with no click.
    makePanel ("--autoupdate --outputid 1");

    EXPECT_TRUE (gAutoUpdate);
    EXPECT_TRUE (alerts.getShown().empty());
    EXPECT_TRUE (panel->getProtocol()->isThreadRunning());
    // The simulator's event log shows that the output was opened.
    EXPECT_TRUE (sim.readEvents().contains ("open output 1"));

    // The selection's change messages arrive after the click, while the
    // upload still waits: they make the button green and enabled again.
    ASSERT_TRUE (MessageLoop::runUntil ([&] { return updateButton().isEnabled(); }, 1000));
    EXPECT_EQ (colourOf (updateButton()), green);
    EXPECT_TRUE (selector().isEnabled());
    EXPECT_FALSE (sim.hasSent (1));

    // Closing within the wait sends nothing.
    panel.reset();
    EXPECT_FALSE (sim.hasSent (1));
}

TEST_F (MainPanel, AutoUpdateWithADeviceThatDoesNotOpenWarnsDuringConstruction)
{
    // Output 5 cannot be opened, so construction shows the same warning as a click with no device
    // and starts no thread.
    makePanel ("--autoupdate --outputid 5");

    ASSERT_EQ (alerts.getShown().size(), 1u);
    EXPECT_EQ (alerts.getShown()[0].message, "Please select an output device:");
    EXPECT_FALSE (panel->getProtocol()->isThreadRunning());
}

//==============================================================================
// Unplugged half-way: the upload stops there, says why, and gives the
// controls back; what had gone out stays shown.
TEST_F (MainPanel, AnUnpluggedDeviceStopsTheUploadAndLetsTheUserTryAgain)
{
    // Twenty 4-byte messages f0 7d i f7, 80 bytes in all.
    juce::MemoryBlock image;

    for (int i = 0; i < 20; ++i)
    {
        const juce::uint8 message[] = { 0xf0, 0x7d, (juce::uint8) i, 0xf7 };
        image.append (message, sizeof (message));
    }

    const auto file = files.getChildFile ("twenty.syx");
    file.replaceWithData (image.getData(), image.getSize());

    makePanel ("--file " + file.getFullPathName());
    pickDevice (1);
    updateButton().triggerClick();
    // Waits until at least two messages are out, so the unplug lands mid-upload.
    ASSERT_TRUE (MessageLoop::runUntil ([&] { return sim.readLog (1).size() >= 2; }));

    // Replaces the simulator's device list with one that lacks "Sim Out", as if the device were
    // unplugged.
    sim.writeOutputs ("Another Device\n");

    ASSERT_TRUE (waitForStatus (UploadSteps::deviceLost));
    // Records how much went out and the progress shown at the moment of the failure.
    const auto sent = sim.readLog (1).size();
    const auto shown = panel->getProtocol()->getProgress();

    ASSERT_TRUE (MessageLoop::runUntil ([&] { return updateButton().isEnabled() && selector().isEnabled(); }));
    EXPECT_GT (shown, 0.0);
    EXPECT_LT (shown, 1.0);
    EXPECT_TRUE (panel->getProtocol()->lastRunFailed());
    EXPECT_FALSE (panel->getProtocol()->isThreadRunning());
    EXPECT_FALSE (panel->getProtocol()->lastRunCompleted());

    // Waits 700 ms more to prove nothing else is sent after the stop; at 4 bytes a message, the
    // bytes sent equal sent * 4.
    MessageLoop::runFor (700);
    EXPECT_EQ (sim.readLog (1).size(), sent);
    EXPECT_EQ (sim.readSent (1).getSize(), (size_t) sent * 4);

    // Plugged in again, a second press sends the whole image.
    sim.writeOutputs ("Sim Out\n");
    updateButton().triggerClick();
    ASSERT_TRUE (waitForStatus (UploadSteps::completed, 20000));
    // The whole image of 20 messages is resent on top of the earlier partial send.
    EXPECT_EQ (sim.readLog (1).size(), sent + 20);
}

// Destroyed while a message longer than every shutdown wait is on the
// simulated wire, the panel ends its upload thread without killing it.
TEST_F (MainPanel, DestroyedDuringALongMessageItEndsTheThreadWithoutForce)
{
    // Installs itself as the current logger for its lifetime and flags any "killing thread"
    // message, which would mean the thread was ended by force.
    struct KillWatch  : public juce::Logger
    {
        KillWatch()     { juce::Logger::setCurrentLogger (this); }
        ~KillWatch() override   { juce::Logger::setCurrentLogger (nullptr); }

        void logMessage (const juce::String& message) override
        {
            if (message.contains ("killing thread"))
                killed = true;
        }

        std::atomic<bool> killed { false };
    };

    // Sets the simulator's rate variable for this test only, together with the 65536-byte message
    // below.
    const ScopedEnvironmentVariable rate ("BREVANE_MIDI_SIM_RATE", juce::String ("3125"));
    const auto file = writeLongMessageImage ("long.syx", 65536);
    // Declared before the panel is built, so it is listening when the panel is reset.
    KillWatch watch;

    makePanel ("--autoupdate --outputid 1 --file " + file.getFullPathName());
    ASSERT_TRUE (panel->getProtocol()->isThreadRunning());

    // Past the unattended start's 2000 ms, into the long message.
    MessageLoop::runFor (2600);
    ASSERT_TRUE (panel->getProtocol()->isThreadRunning());

    // Destroying the panel here has to end the upload thread while the long message is still being
    // sent.
    panel.reset();

    EXPECT_FALSE (watch.killed);
    // Only the one long message was ever logged.
    EXPECT_EQ (sim.readLog (1).size(), 1);
}

