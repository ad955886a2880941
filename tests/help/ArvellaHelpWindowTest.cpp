/*
 * Checks the Arvella help window against its text and its behaviour. The fixture builds one window
 * per test, finds its text editor and hides the window afterwards. The tests drive the window
 * through real component calls, its peer's key handling and short runs of the message loop. The
 * text is compared whole against ArvellaHelpText and line by line against expectedLines, and the
 * one extra final line is checked apart for its address. Other tests cover read-only editing,
 * focus, wrapping, scrolling keys and closing, where every way of closing tested must only hide
 * the window and never stop the program.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "HelpWindowParts.h"
#include "help/ArvellaHelpWindowClass.h"
#include "support/MessageLoop.h"

namespace
{
    class ArvellaHelpWindow : public ::testing::Test
    {
    protected:
        // Runs before every test, and a fatal failure here skips the test body, so the tests below
        // use editor without a null check.
        void SetUp() override
        {
            editor = HelpWindowParts::findEditor (window);
            ASSERT_NE (editor, nullptr);
        }

        void TearDown() override
        {
            // Hides the window after every test, whatever it did; gtest makes a new fixture, and
            // so a new window, for each TEST_F.
            window.setVisible (false);
        }

        // How the main panel shows it.
        void showAsThePanelDoes()
        {
            window.setVisible (true);
            // 550 by 400 is also the size the close-button test expects after the window is hidden
            // and shown again, so the two must change together.
            window.centreWithSize (550, 400);
        }

        ArvellaHelpWindowClass window;
        // Found inside window by SetUp, so it is only used while the fixture's window exists.
        juce::TextEditor* editor = nullptr;
    };

    // The text as the product's manual gives it; blanks at either end matter.
    const char* const expectedLines[] =
    {
        "Arvella - Application software load procedure. ",
        "The load procedure requires a PC or Mac with a standard MIDI Interface. ",
        " ",
        "Your existing user presets should not be affected by the update, but we suggest that you make a safety backup as described in the user manual.",
        " ",
        "IMPORTANT: Before starting the load procedure, please quit any MIDI related application on your PC or Mac. ",
        " ",
        "1. Connect the PC or Mac MIDI-Out to the Arvella MIDI-In socket.",
        "2. Select the midi interface, to which the Arvella is connected,",
        "    from the list of output devices in the software update utility.",
        "3. Click the UPDATE button.",
        "4. IMPORTANT: After the upload has finished, you must reboot Arvella by",
        "    disconnecting the power cable to the Arvella for 10 seconds, then connect it again. ",
        "5. You have now successfully uploaded the new application software to your Arvella. ",
        "",
        "TROUBLE SHOOTING:",
        "",
        "- After otherwise successful load, the Arvella does not reboot: Turn the power off and retry load procedure.",
        "",
        "In case of persistent errors, disconnect the power cable to the Arvella for 10 seconds, then connect it again and retry the load procedure.",
        "",
    };

    // Counts the given lines, 21 here. The text is expected to split into one more, the
    // release-notes line, which the tests read at index numGivenLines.
    constexpr int numGivenLines = (int) std::size (expectedLines);
}

TEST_F (ArvellaHelpWindow, TitleHasOneBlankAtEitherEnd)
{
    // The blanks around the title are part of the expected name and are compared exactly.
    EXPECT_EQ (window.getName(), " Arvella update help ");
}

TEST_F (ArvellaHelpWindow, ShowsTheProceduresTextLineByLine)
{
    const auto text = editor->getText();
    // The whole text must match first; the per-line checks below then show which line differs.
    EXPECT_EQ (text, ArvellaHelpText);
    EXPECT_TRUE (text.endsWithChar ('\n')) << "every line, the last included, ends with a line feed";

    const auto lines = HelpWindowParts::splitLines (text);
    // ASSERT rather than EXPECT, so a split of the wrong length stops here and no mismatched lines
    // are reported.
    ASSERT_EQ (lines.size(), numGivenLines + 1);

    // Compared without trimming, so leading and trailing blanks count, e.g. the lone blank on the
    // third line or the trailing blank after 'procedure.'.
    for (int i = 0; i < numGivenLines; ++i)
        EXPECT_EQ (lines[i], juce::String (expectedLines[i])) << "line " << (i + 1);
}

TEST_F (ArvellaHelpWindow, LastLinePointsToTheReleaseNotesOnAnExampleAddress)
{
    // The line after the 21 given ones; its wording is free, only the parts checked below are
    // fixed.
    const auto lastLine = HelpWindowParts::splitLines (editor->getText())[numGivenLines];

    EXPECT_TRUE (lastLine.containsIgnoreCase ("release notes")) << lastLine;
    EXPECT_FALSE (lastLine.startsWithChar (' '));

    // Everything after the scheme prefix, which is dropped; empty when the line has none, and the
    // ASSERT then stops the test.
    const auto address = lastLine.fromFirstOccurrenceOf ("https://", false, false);
    ASSERT_TRUE (address.isNotEmpty()) << lastLine;

    // The host ends at the first slash or, failing that, at the first blank; for text 'h/p q' it
    // gives 'h', and for 'h q' it gives 'h' too.
    const auto host = address.upToFirstOccurrenceOf ("/", false, false)
                             .upToFirstOccurrenceOf (" ", false, false);
    EXPECT_TRUE (host.endsWith (".example")) << "no real site is named: " << host;
}

TEST_F (ArvellaHelpWindow, EditorIsReadOnlyMultiLineAndCoversTheContent)
{
    // Shown first, so visibility and bounds are those of a window on screen.
    showAsThePanelDoes();

    auto* content = window.getContentComponent();
    ASSERT_NE (content, nullptr);

    EXPECT_TRUE (editor->isReadOnly());
    EXPECT_TRUE (editor->isMultiLine());
    EXPECT_EQ (content->getNumChildComponents(), 1);
    EXPECT_TRUE (editor->isVisible());

    // The content must fill the window minus its border, and the editor, its only child, must fill
    // the content.
    const auto contentArea = window.getContentComponentBorder().subtractedFrom (window.getLocalBounds());
    EXPECT_EQ (content->getBounds(), contentArea);
    EXPECT_EQ (editor->getBounds(), content->getLocalBounds());

    window.setSize (300, 250);
    // Checked right after setSize with no message loop run, so the layout must follow at once.
    EXPECT_EQ (editor->getBounds(), content->getLocalBounds()) << "follows a resize";
}

TEST_F (ArvellaHelpWindow, TheEditorNeverTakesTheKeyboardFocus)
{
    showAsThePanelDoes();
    // A direct request for focus while shown; the editor must still refuse it.
    editor->grabKeyboardFocus();

    EXPECT_FALSE (editor->hasKeyboardFocus (false));
    EXPECT_FALSE (editor->isTextInputActive()) << "an input method would deliver text into it";
}

TEST_F (ArvellaHelpWindow, TypingChangesNothing)
{
    showAsThePanelDoes();

    // Fills the clipboard so the paste keys would have text to insert; the ASSERT stops the test
    // where the clipboard can't be written.
    juce::SystemClipboard::copyTextToClipboard ("pasted");
    ASSERT_EQ (juce::SystemClipboard::getTextFromClipboard(), "pasted");

    // commandModifier is Ctrl or Cmd by platform, so paste, cut and undo are tried with the
    // platform's own shortcut.
    const auto command = juce::ModifierKeys::commandModifier;
    const juce::KeyPress keys[] =
    {
        juce::KeyPress ('x', 0, 'x'),
        juce::KeyPress ('X', juce::ModifierKeys::shiftModifier, 'X'),
        juce::KeyPress (juce::KeyPress::spaceKey, 0, ' '),
        juce::KeyPress (juce::KeyPress::returnKey),
        juce::KeyPress (juce::KeyPress::tabKey, 0, '\t'),
        juce::KeyPress (juce::KeyPress::backspaceKey),
        juce::KeyPress (juce::KeyPress::deleteKey),
        juce::KeyPress ('v', command, 0),
        juce::KeyPress ('x', command, 0),
        juce::KeyPress ('z', command, 0),
        juce::KeyPress (juce::KeyPress::insertKey, juce::ModifierKeys::shiftModifier, 0),
        juce::KeyPress (juce::KeyPress::deleteKey, juce::ModifierKeys::shiftModifier, 0),
    };

    // The peer exists only once the window is shown; keys sent through it reach the window as ones
    // from the operating system would.
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);

    for (const auto& key : keys)
    {
        // Names the key in any failure, since every key shares the one EXPECT below.
        SCOPED_TRACE (key.getTextDescription().toStdString());

        // Through the window, as the keyboard would, after a click on the text ...
        editor->grabKeyboardFocus();
        peer->handleKeyPress (key);

        // ... and straight into the editor, with all of it selected.
        editor->selectAll();
        editor->keyPressed (key);

        // Checked after both routes for each key, so the failure names the key that changed the
        // text.
        EXPECT_EQ (editor->getText(), ArvellaHelpText);
    }

    // Lets queued messages run for a moment, so an edit applied later would still be caught.
    MessageLoop::runFor (20);
    EXPECT_EQ (editor->getText(), ArvellaHelpText);
}

TEST_F (ArvellaHelpWindow, NarrowWindowReWrapsAndScrollsVertically)
{
    // Looked up before showing; the same viewport is then read at two sizes.
    auto* viewport = HelpWindowParts::findViewport (*editor);
    ASSERT_NE (viewport, nullptr);

    showAsThePanelDoes();
    // Taken as wide and tall enough that no line wraps and no scroll bar is needed.
    window.setSize (1000, 900);
    const auto wideTextHeight = editor->getTextHeight();

    EXPECT_FALSE (viewport->getVerticalScrollBar().isVisible()) << "the whole text fits";
    EXPECT_FALSE (viewport->getHorizontalScrollBar().isVisible());

    // 220 wide forces wrapping: the text must grow taller, stay within the visible width and need
    // only the vertical bar.
    window.setSize (220, 400);

    EXPECT_GT (editor->getTextHeight(), wideTextHeight) << "lines wrap at the new width";
    EXPECT_LE (editor->getTextWidth(), viewport->getMaximumVisibleWidth());
    EXPECT_TRUE (viewport->getVerticalScrollBar().isVisible());
    EXPECT_FALSE (viewport->getHorizontalScrollBar().isVisible()) << "wrapped text never scrolls sideways";
}

TEST_F (ArvellaHelpWindow, CloseButtonHidesAndShowingAgainBringsBackTheSameWindow)
{
    auto* content = window.getContentComponent();
    showAsThePanelDoes();
    ASSERT_TRUE (window.isVisible());

    auto* closeButton = window.getCloseButton();
    ASSERT_NE (closeButton, nullptr);
    // The click may take effect only once messages run, hence the wait of up to 2000 ms below.
    closeButton->triggerClick();

    EXPECT_TRUE (MessageLoop::runUntil ([this] { return ! window.isVisible(); }, 2000));
    // Closing hides the window but leaves it on the desktop.
    EXPECT_TRUE (window.isOnDesktop());

    showAsThePanelDoes();

    EXPECT_TRUE (window.isVisible());
    // The same content, editor, text and size come back, so showing again reuses the hidden
    // window.
    EXPECT_EQ (window.getContentComponent(), content);
    EXPECT_EQ (HelpWindowParts::findEditor (window), editor);
    EXPECT_EQ (editor->getText(), ArvellaHelpText);
    EXPECT_EQ (window.getWidth(), 550);
    EXPECT_EQ (window.getHeight(), 400);
    EXPECT_EQ (editor->getBounds(), content->getLocalBounds());
}

TEST_F (ArvellaHelpWindow, NoWayOfClosingItEndsTheProgram)
{
    auto* messageManager = juce::MessageManager::getInstance();
    // Checked first, so a stop sent before this test is not taken for one caused here.
    ASSERT_FALSE (messageManager->hasStopMessageBeenSent());

    showAsThePanelDoes();
    window.getCloseButton()->triggerClick();
    MessageLoop::runUntil ([this] { return ! window.isVisible(); }, 2000);

    // A close request from the window manager takes the same road.
    showAsThePanelDoes();
    window.userTriedToCloseWindow();
    // Checked with no message loop run, so the window manager's close request must hide the window
    // before it returns.
    EXPECT_FALSE (window.isVisible());

    // Closing an already hidden window is harmless too.
    window.closeButtonPressed();

    MessageLoop::runFor (20);
    // A stop message would end the message loop and so the program; none of the three routes may
    // send one.
    EXPECT_FALSE (messageManager->hasStopMessageBeenSent());
    EXPECT_TRUE (window.isOnDesktop());
}

//==============================================================================
// Read and closed from the keyboard alone.
TEST_F (ArvellaHelpWindow, EscapeAndCtrlWCloseIt)
{
    // Each key goes to a freshly shown window; keyPressed must report it handled and hide the
    // window at once.
    for (const auto& key : { juce::KeyPress (juce::KeyPress::escapeKey),
                            juce::KeyPress ('w', juce::ModifierKeys::ctrlModifier, 0) })
    {
        SCOPED_TRACE (key.getTextDescription());
        showAsThePanelDoes();

        EXPECT_TRUE (window.keyPressed (key));
        EXPECT_FALSE (window.isVisible());
    }
}

TEST_F (ArvellaHelpWindow, TheScrollingKeysMoveTheText)
{
    // Small enough that the text runs to several pages.
    showAsThePanelDoes();
    // Resized from the panel's 550 by 400, then 50 ms of messages let the editor lay out at the
    // small size.
    window.centreWithSize (320, 200);
    MessageLoop::runFor (50);

    juce::Viewport* viewport = nullptr;

    // Searched among the editor's direct children only; if several are viewports, the last one is
    // used.
    for (auto* child : editor->getChildren())
        if (auto* v = dynamic_cast<juce::Viewport*> (child))
            viewport = v;

    ASSERT_NE (viewport, nullptr);
    const auto pageHeight = viewport->getViewHeight();

    // Sends the key to the window, not the editor, lets messages run, then returns the new
    // vertical scroll position.
    const auto positionAfter = [this, viewport] (int keyCode)
    {
        EXPECT_TRUE (window.keyPressed (juce::KeyPress (keyCode)));
        MessageLoop::runFor (20);
        return viewport->getViewPositionY();
    };

    const auto top = positionAfter (juce::KeyPress::homeKey);
    const auto bottom = positionAfter (juce::KeyPress::endKey);
    // End must land more than two pages below Home and stop with the last page in view, so bottom
    // equals viewed height minus page height.
    EXPECT_GT (bottom - top, 2 * pageHeight);     // several pages to scroll through
    EXPECT_EQ (bottom, viewport->getViewedComponent()->getHeight() - pageHeight);
    EXPECT_EQ (positionAfter (juce::KeyPress::homeKey), top);

    // One line down must move by a positive amount under half a page, and Up must return exactly
    // to top.
    const auto line = positionAfter (juce::KeyPress::downKey) - top;
    EXPECT_GT (line, 0);
    EXPECT_LT (line, pageHeight / 2);
    EXPECT_EQ (positionAfter (juce::KeyPress::upKey), top);

    // Page Down must move more than half a page; each pair starts at top, since the step before it
    // always ends back there.
    const auto page = positionAfter (juce::KeyPress::pageDownKey) - top;
    EXPECT_GT (page, pageHeight / 2);
    EXPECT_EQ (positionAfter (juce::KeyPress::pageUpKey), top);

    // Still open: only Escape and Ctrl+W close it.
    EXPECT_TRUE (window.isVisible());
}
