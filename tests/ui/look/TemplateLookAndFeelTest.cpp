/*
 * Checks TemplateLookAndFeel's colour scheme and what happens to JUCE's default look-and-feel when
 * an instance is destroyed. The colour test looks up each colour ID on a freshly built look and
 * compares it with the expected ARGB value. The DefaultLookAndFeel fixture shows a DocumentWindow
 * on the desktop, so its title bar buttons are rebuilt whenever the default look changes. Its
 * destructor resets the default, so no test leaves a look installed for the next one.
 */
#include <gtest/gtest.h>

#include "ui/look/GlassWindowButton.h"
#include "ui/look/TemplateLookAndFeel.h"
#include "support/MessageLoop.h"
#include "support/RecordingGraphicsContext.h"

using juce::Colour;

//==============================================================================
struct ColourSetting
{
    // Names the role; it also becomes the test's name suffix.
    const char* role;
    int colourId;
    juce::uint32 expected;
};

class TemplateLookAndFeelColours  : public ::testing::TestWithParam<ColourSetting> {};

TEST_P (TemplateLookAndFeelColours, SchemeSetsEachRole)
{
    const auto& c = GetParam();
    TemplateLookAndFeel laf;

    // Nothing calls setColour in the test, so the colour must come from the look's constructor.
    EXPECT_EQ (laf.findColour (c.colourId), Colour (c.expected));
}

INSTANTIATE_TEST_SUITE_P (Scheme, TemplateLookAndFeelColours, ::testing::Values (
    ColourSetting { "accentOfTickBoxesAndSliders",      juce::Slider::thumbColourId,                   0xb2808080 },
    ColourSetting { "comboBoxButton",                   juce::ComboBox::buttonColourId,                0xffffffff },
    ColourSetting { "highlightedRowBackground",         juce::PopupMenu::highlightedBackgroundColourId, 0xb2808080 },
    ColourSetting { "highlightedRowText",               juce::PopupMenu::highlightedTextColourId,      0xffffffff },
    ColourSetting { "comboBoxOutline",                  juce::ComboBox::outlineColourId,               0xb2808080 },
    ColourSetting { "scrollBarBackground",              juce::ScrollBar::backgroundColourId,           0x00000000 },
    ColourSetting { "scrollBarThumb",                   juce::ScrollBar::thumbColourId,                0xffffffff },
    ColourSetting { "sliderBackground",                 juce::Slider::backgroundColourId,              0xffffffff },
    ColourSetting { "sliderTextBoxOutline",             juce::Slider::textBoxOutlineColourId,          0xb2808080 },
    ColourSetting { "progressBarBackground",            juce::ProgressBar::backgroundColourId,         0xffffffff },
    ColourSetting { "progressBarForeground",            juce::ProgressBar::foregroundColourId,         0xffd3d3d3 },
    ColourSetting { "tooltipBackground",                juce::TooltipWindow::backgroundColourId,       0xffffffff },
    ColourSetting { "bubbleBackground",                 juce::BubbleComponent::backgroundColourId,     0xffffffff },
    ColourSetting { "popupMenuBackground",              juce::PopupMenu::backgroundColourId,           0xffffffff },
    ColourSetting { "focusOutline",                     juce::TextEditor::focusedOutlineColourId,      0xb2808080 },
    // Defaults the drawing relies on.
    ColourSetting { "popupMenuText",                    juce::PopupMenu::textColourId,                 0xff000000 },
    ColourSetting { "comboBoxBackground",               juce::ComboBox::backgroundColourId,            0xffffffff },
    ColourSetting { "tooltipText",                      juce::TooltipWindow::textColourId,             0xff000000 },
    ColourSetting { "tooltipOutline",                   juce::TooltipWindow::outlineColourId,          0xff000000 },
    ColourSetting { "bubbleOutline",                    juce::BubbleComponent::outlineColourId,        0xff000000 },
    ColourSetting { "alertBoxBackground",               juce::AlertWindow::backgroundColourId,         0xffededed }),
    [] (const auto& info) { return std::string (info.param.role); });

//==============================================================================
/** A window on the desktop, as the program's windows are when the look changes. */
class DefaultLookAndFeel  : public ::testing::Test
{
protected:
    // The window is placed and shown before any test body runs, so it is on the desktop when the
    // default changes.
    DefaultLookAndFeel()
    {
        window.setBounds (100, 100, 400, 300);
        window.setVisible (true);
    }

    ~DefaultLookAndFeel() override
    {
        // Passing nullptr restores JUCE's built-in default. This matters after the second test,
        // whose installed look dies with the test body before this destructor runs.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    bool titleBarHasGlassButtons()
    {
        // Only the look's own buttons are GlassWindowButton objects, so this tells which look
        // built the title bar.
        return dynamic_cast<GlassWindowButton*> (window.getCloseButton()) != nullptr;
    }

    // All three buttons, added to the desktop at construction.
    juce::DocumentWindow window { "Window", Colour (0xffeff2f3), juce::DocumentWindow::allButtons, true };
};

TEST_F (DefaultLookAndFeel, DestroyingTheInstalledLookHandsTheDefaultBack)
{
    {
        // Held on the heap so it can be destroyed part-way through the test with reset.
        auto laf = std::make_unique<TemplateLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (laf.get());
        ASSERT_TRUE (titleBarHasGlassButtons());

        // The address is kept only to compare with; it is never dereferenced.
        const auto* destroyed = laf.get();
        laf.reset();

        // After destruction the default must no longer be the destroyed object.
        EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), destroyed);
    }

    // The window was told and rebuilt its buttons with JUCE's own look...
    EXPECT_FALSE (titleBarHasGlassButtons());
    // The window still has a close button, now a non-glass one.
    EXPECT_NE (window.getCloseButton(), nullptr);

    // ...and paints without touching the destroyed object (the sanitizer run watches this).
    juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
    juce::Graphics g (image);
    window.paintEntireComponent (g, false);
    // Lets queued messages run, so any delayed repaint also happens after the destruction.
    MessageLoop::runFor (50);
}

TEST_F (DefaultLookAndFeel, DestroyingALookThatIsNotTheDefaultLeavesTheDefaultAlone)
{
    TemplateLookAndFeel installed;
    juce::LookAndFeel::setDefaultLookAndFeel (&installed);

    {
        // Built and destroyed without ever being installed.
        TemplateLookAndFeel other;
    }

    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &installed);
    // The window's buttons were not rebuilt, so they are still the installed look's glass ones.
    EXPECT_TRUE (titleBarHasGlassButtons());
}
