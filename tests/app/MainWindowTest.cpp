/*
 * Exercises the main window on a simulated MIDI output, with no application object around it: the
 * title taken from the built-in or a loaded image, the frame and its colours, stopping an upload
 * when the window is closed, no native window built on the way out, keyboard focus and keys, the
 * size limits handed to the window manager, and the icon. ShownMainWindow makes each window
 * through makeWindow. KeyboardMainWindow adds an activated window and finds the three controls
 * that the keys move between.
 */
#include <gtest/gtest.h>

#include "protocol/ProtocolBaseClass.h"
#include "ui/look/TemplateLookAndFeel.h"
#include "ui/panel/ContentComp.h"
#include "app/MainWindow.h"
#include "support/ComponentFinder.h"
#include "support/MessageLoop.h"
#include "support/NativeWindowProperties.h"
#include "support/ShownComponent.h"
#include "support/SimulatedSetUp.h"

/** The main window on one simulated output device, without an application
    object around it. */
class ShownMainWindow  : public ::testing::Test,
                        protected SimulatedSetUp
{
protected:
    ~ShownMainWindow() override
    {
        // The window goes while the simulated set-up it may still use is there: this body runs
        // before SimulatedSetUp's destructor.
        window.reset();
    }

    MainWindow& makeWindow (const juce::String& commandLine = {})
    {
        window = std::make_unique<MainWindow> (commandLine);
        window->centreWithSize (650, 400);
        return *window;
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F (ShownMainWindow, TitleNamesTheBuiltInFirmware)
{
    EXPECT_EQ (makeWindow().getName(), "Arvella version 1.2 - R688");
}

TEST_F (ShownMainWindow, TitleNamesALoadedFileWithoutRevision)
{
    // The image carries no version, so the title shows the file's name without its extension and
    // version 0.0.
    const auto file = writeImage ("next release.syx", { 0xf0, 0x7d, 0x01, 0xf7 });

    EXPECT_EQ (makeWindow ("--file " + file.getFullPathName()).getName(), "next release version 0.0");
}

TEST_F (ShownMainWindow, FrameHoldsThePanelInItsContentArea)
{
    auto& w = makeWindow();

    EXPECT_TRUE (w.isOnDesktop());
    EXPECT_TRUE (w.isVisible());
    EXPECT_EQ (w.getBackgroundColour(), juce::Colour (0xffeff2f3));
    EXPECT_EQ (w.findColour (TemplateLookAndFeel::secondWindowColourId), juce::Colour (0xff3273a1));
    // No native title bar: the window draws its own, 26 pixels high, with all three buttons.
    EXPECT_EQ (w.getDesktopWindowStyleFlags() & juce::ComponentPeer::windowHasTitleBar, 0);
    EXPECT_NE (w.getCloseButton(), nullptr);
    EXPECT_NE (w.getMinimiseButton(), nullptr);
    EXPECT_NE (w.getMaximiseButton(), nullptr);
    EXPECT_TRUE (w.isResizable());
    EXPECT_EQ (w.getTitleBarHeight(), 26);

    ASSERT_EQ (w.getContentComponent(), w.getContentComp());
    // From 650 by 400, the frame takes 8 pixels of width and 34 of height, 26 of them the title
    // bar.
    EXPECT_EQ (w.getContentComponent()->getWidth(), 642);
    EXPECT_EQ (w.getContentComponent()->getHeight(), 366);
}

TEST_F (ShownMainWindow, ClosingDuringAnUploadStopsItWithoutSendingMore)
{
    // An unattended upload to output 1 starts its thread as the window is built.
    auto& w = makeWindow ("--autoupdate --outputid 1");
    auto* protocol = w.getContentComp()->getProtocol();
    ASSERT_TRUE (protocol->isThreadRunning());

    const auto started = juce::Time::getMillisecondCounterHiRes();
    // Returns only once the upload thread has stopped, which the next checks rely on.
    w.closeButtonPressed();

    EXPECT_FALSE (protocol->isThreadRunning());
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 5000.0);
    // Closed at once, the upload is still inside its 2000 ms pause before an unattended start.
    EXPECT_FALSE (sim.hasSent (1));
}

TEST_F (ShownMainWindow, ClosingWhenNothingRunsReturnsAtOnce)
{
    auto& w = makeWindow();

    const auto started = juce::Time::getMillisecondCounterHiRes();
    w.closeButtonPressed();

    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1000.0);
}

// At MIDI 1.0 speed a 64 KB message takes 21 s on the wire, far beyond the
// close handler's wait. Asked to exit, the send stops waiting for its bytes,
// so the thread has ended by the time the close handler returns: nothing is
// left for the window's destruction to kill.
TEST_F (ShownMainWindow, ClosingDuringALongMessageEndsTheThreadWithinTheWait)
{
    // At 3125 bytes a second, after 2600 ms the message is about 600 ms, some 1875 bytes, into its
    // transfer.
    const ScopedEnvironmentVariable rate ("BREVANE_MIDI_SIM_RATE", juce::String ("3125"));
    const auto file = writeLongMessageImage ("long.syx", 65536);

    auto& w = makeWindow ("--autoupdate --outputid 1 --file " + file.getFullPathName());
    auto* protocol = w.getContentComp()->getProtocol();
    ASSERT_TRUE (protocol->isThreadRunning());

    // Past the unattended start's 2000 ms, into the long message.
    MessageLoop::runFor (2600);
    ASSERT_TRUE (protocol->isThreadRunning());
    ASSERT_FALSE (sim.hasSent (1));

    w.closeButtonPressed();

    EXPECT_FALSE (protocol->isThreadRunning());
    EXPECT_EQ (sim.readLog (1).size(), 1);        // the message under way, and no other
}

// The panel hands JUCE's own look back as it goes. A window still on the
// desktop then builds itself a new native window, which Wine takes seconds
// over: the program's exit waited for it.
TEST_F (ShownMainWindow, ClosingDownBuildsNoNativeWindowOnTheWayOut)
{
    // A parent-hierarchy change on a component still on the desktop is how a rebuilt native window
    // shows itself; unlistening in componentBeingDeleted keeps a deleted window from holding a
    // stale listener.
    struct RebuildWatch  : public juce::ComponentListener
    {
        void componentParentHierarchyChanged (juce::Component& c) override
        {
            if (c.isOnDesktop())
                ++rebuilt;
        }

        void componentBeingDeleted (juce::Component& c) override   { c.removeComponentListener (this); }

        int rebuilt = 0;
    };

    // The help window is a second desktop window and may rebuild on its own, so both cases are
    // run.
    for (const auto showHelp : { false, true })
    {
        SCOPED_TRACE (showHelp ? "help window shown" : "help window never shown");
        auto& w = makeWindow();

        if (showHelp)
        {
            auto* help = ComponentFinder::findButton (w, "Help");
            ASSERT_NE (help, nullptr);
            help->triggerClick();
            // Waits until the help window, found by its name, is actually showing.
            ASSERT_TRUE (MessageLoop::runUntil ([]
            {
                auto& desktop = juce::Desktop::getInstance();

                for (int i = 0; i < desktop.getNumComponents(); ++i)
                    if (auto* c = desktop.getComponent (i); c->getName() == " Arvella update help ")
                        return c->isShowing();

                return false;
            }));
        }

        RebuildWatch watch;
        auto& desktop = juce::Desktop::getInstance();
        int watched = 0;

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = dynamic_cast<juce::ResizableWindow*> (desktop.getComponent (i)))
            {
                c->addComponentListener (&watch);
                ++watched;
            }

        ASSERT_GE (watched, 2);   // the main window and the help window

        // Destroying the main window is the step being watched.
        window.reset();

        // Survivors drop the listener before watch goes out of scope.
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            desktop.getComponent (i)->removeComponentListener (&watch);

        EXPECT_EQ (watch.rebuilt, 0);
    }
}

//==============================================================================
// A person without a mouse: the window's keys as its peer hands them on.
namespace
{
    // The key goes through the peer, as a real keyboard event arrives; a window without a peer
    // receives nothing.
    void press (juce::Component& window, const juce::KeyPress& key)
    {
        if (auto* peer = window.getPeer())
            peer->handleKeyPress (key);
    }

    const juce::KeyPress tab (juce::KeyPress::tabKey);
    const juce::KeyPress shiftTab (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0);
    const juce::KeyPress down (juce::KeyPress::downKey);
}

class KeyboardMainWindow  : public ShownMainWindow
{
protected:
    MainWindow& makeActiveWindow()
    {
        auto& w = makeWindow();
        // Keys reach only the active window, so the test fails early if it cannot be made active.
        EXPECT_TRUE (ShownComponent::makeActive (w));
        list = ComponentFinder::find<juce::ComboBox> (w);
        update = ComponentFinder::findButton (w, "update");
        help = ComponentFinder::findButton (w, "Help");
        return w;
    }

    juce::Component* focused() const   { return juce::Component::getCurrentlyFocusedComponent(); }

    bool waitForFocusOn (juce::Component* c)
    {
        return MessageLoop::runUntil ([this, c] { return focused() == c; });
    }

    juce::ComboBox* list = nullptr;
    juce::TextButton* update = nullptr;
    juce::TextButton* help = nullptr;
};

TEST_F (KeyboardMainWindow, TheDeviceListHasTheKeysAndAnArrowPicksADevice)
{
    auto& w = makeActiveWindow();
    ASSERT_TRUE (waitForFocusOn (list));
    ASSERT_FALSE (update->isEnabled());

    // The down arrow picks the first device, which enables the update button while focus stays on
    // the list.
    press (w, down);

    EXPECT_TRUE (MessageLoop::runUntil ([this] { return update->isEnabled(); }));
    EXPECT_EQ (list->getText(), "Sim Out");
    EXPECT_EQ (focused(), list);
}

TEST_F (KeyboardMainWindow, TabCyclesThroughTheStepsAndShiftTabGoesBack)
{
    auto& w = makeActiveWindow();
    ASSERT_TRUE (waitForFocusOn (list));

    // The update button is passed over while it cannot be pressed.
    press (w, tab);
    EXPECT_EQ (focused(), help);
    press (w, tab);
    EXPECT_EQ (focused(), list);

    press (w, down);
    ASSERT_TRUE (MessageLoop::runUntil ([this] { return update->isEnabled(); }));

    // Starting from the list: update, help, back to the list, and round again to update.
    const juce::Component* forwards[] = { update, help, list, update };

    for (auto* expected : forwards)
    {
        press (w, tab);
        EXPECT_EQ (focused(), expected);
    }

    // Starting from update: the list, help, then update again.
    const juce::Component* backwards[] = { list, help, update };

    for (auto* expected : backwards)
    {
        press (w, shiftTab);
        EXPECT_EQ (focused(), expected);
    }
}

TEST_F (KeyboardMainWindow, SpaceAndReturnPressTheFocusedButton)
{
    for (const auto& key : { juce::KeyPress (juce::KeyPress::spaceKey), juce::KeyPress (juce::KeyPress::returnKey) })
    {
        SCOPED_TRACE (key.getTextDescription());
        // Removing the output's files means that each key's round starts with nothing recorded as
        // sent.
        sim.getDirectory().getChildFile ("output-1.syx").deleteFile();
        sim.getDirectory().getChildFile ("output-1.log").deleteFile();

        auto& w = makeActiveWindow();
        ASSERT_TRUE (waitForFocusOn (list));
        press (w, down);
        ASSERT_TRUE (MessageLoop::runUntil ([this] { return update->isEnabled(); }));

        juce::Component* helpWindow = nullptr;

        // The help window already exists but stays hidden until Help is pressed.
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* t = juce::TopLevelWindow::getTopLevelWindow (i); t->getName() == " Arvella update help ")
                helpWindow = t;

        ASSERT_NE (helpWindow, nullptr);
        ASSERT_FALSE (helpWindow->isVisible());

        ASSERT_TRUE (ShownComponent::giveFocusTo (*help));
        press (w, key);
        EXPECT_TRUE (MessageLoop::runUntil ([helpWindow] { return helpWindow->isVisible(); }));
        helpWindow->setVisible (false);

        ASSERT_TRUE (ShownComponent::giveFocusTo (*update));
        press (w, key);
        EXPECT_TRUE (MessageLoop::runUntil ([this] { return sim.hasSent (1); }));
        // Once the upload is under way, the button can no longer be pressed.
        EXPECT_FALSE (update->isEnabled());

        // Stops this round's upload before the next round builds a new window.
        w.closeButtonPressed();
        window.reset();
    }
}

//==============================================================================
TEST_F (ShownMainWindow, TellsTheWindowManagerItsFixedSizeExceptWhenMaximised)
{
    auto& w = makeWindow();
    // Fixes the window at 650 by 400, with equal minimum and maximum limits.
    w.lockSize (650, 400);

    const auto limitsAre = [&w] (int width, int height)
    {
        return MessageLoop::runUntil ([&]
        {
            const auto limits = NativeWindowProperties::sizeLimits (w);
            return limits.has_value() && limits->minWidth == width && limits->maxWidth == width
                    && limits->minHeight == height && limits->maxHeight == height;
        });
    };

    EXPECT_TRUE (limitsAre (650, 400));

    // JUCE writes the window manager's hints afresh whenever it moves the window.
    w.setTopLeftPosition (20, 30);
    EXPECT_TRUE (limitsAre (650, 400));

    // Maximised, the window takes the screen as JUCE has it, with no limits in the way.
    w.setFullScreen (true);
    // Maximised, the window hands the window manager no limits at all.
    EXPECT_TRUE (MessageLoop::runUntil ([&w] { return ! NativeWindowProperties::sizeLimits (w).has_value(); }));

    w.setFullScreen (false);
    // Restored, the limits come back and the window keeps its fixed size.
    EXPECT_TRUE (limitsAre (650, 400));
    EXPECT_EQ (w.getWidth(), 650);
    EXPECT_EQ (w.getHeight(), 400);
}

TEST_F (ShownMainWindow, ShowsTheProgramsIcon)
{
    auto& w = makeWindow();
    juce::Image icon;
    // The icon reaches the native window only later, so the test waits for a valid image.
    ASSERT_TRUE (MessageLoop::runUntil ([&] { icon = NativeWindowProperties::icon (w); return icon.isValid(); }));

    EXPECT_EQ (icon.getWidth(), 64);
    EXPECT_EQ (icon.getHeight(), 64);

    // A round glass badge: clear in the corners, the window's pale grey in the socket.
    EXPECT_EQ (icon.getPixelAt (0, 0).getAlpha(), 0);
    const auto socket = icon.getPixelAt (32, 30);
    EXPECT_EQ (socket.getARGB(), 0xffeff2f3u) << socket.toString();
}
