/*
 * Checks what the keyboard focus changes in TemplateLookAndFeel's drawing. The expected colours
 * are first checked against withMultipliedSaturation itself. The FocusLook fixture then adds
 * controls to a shown component and draws each one with the focus elsewhere and with the focus on
 * it: button and slider colours, the tick box, the combo box frame and the text editor bevel.
 * Finally, controls are rendered into images over the window background to check, pixel by pixel,
 * where the focus ring lands.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>

#include "ui/look/TemplateLookAndFeel.h"
#include "support/RecordingGraphicsContext.h"
#include "support/ShownComponent.h"

// What the keyboard focus changes in the look: glass colours are more saturated with
// it (1.3 times) than without (0.9 times), and frames and bevels grow thicker.

using juce::Colour;

namespace
{
    // The update button's green and the title bar's blue, and what focus makes of them.
    const Colour green (0xff7ebf7e), greenFocused (0xff6abf6a), greenUnfocused (0xff84bf84);
    const Colour blue (0xff3273a1), blueFocused (0xff1165a1), blueUnfocused (0xff3d78a1);

    // A glass shape shows its colour at 40 % of its body's gradient.
    Colour bodyColour (const RecordedFill& body)
    {
        return body.isGradient() ? body.gradient().getColourAtPosition (0.4) : Colour();
    }

    ::testing::AssertionResult near (Colour actual, Colour expected)
    {
        // Each colour channel may be off by one, to allow for rounding in the saturation change,
        // while alpha must match exactly.
        const auto close = [] (int a, int b) { return std::abs (a - b) <= 1; };

        if (close (actual.getRed(), expected.getRed()) && close (actual.getGreen(), expected.getGreen())
             && close (actual.getBlue(), expected.getBlue()) && actual.getAlpha() == expected.getAlpha())
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "0x" << actual.toString() << ", expected 0x" << expected.toString();
    }

    float frameWidthOf (const RecordedFill& rectangleOutline)
    {
        return rectangleOutline.rectangles.isEmpty() ? 0.0f : rectangleOutline.rectangles.getRectangle (0).getHeight();
    }
}

TEST (FocusSaturation, ExpectedColoursFollowTheRule)
{
    // The figures above, from the rule itself.
    EXPECT_TRUE (near (green.withMultipliedSaturation (1.3f), greenFocused));
    EXPECT_TRUE (near (green.withMultipliedSaturation (0.9f), greenUnfocused));
    EXPECT_TRUE (near (blue.withMultipliedSaturation (1.3f), blueFocused));
    EXPECT_TRUE (near (blue.withMultipliedSaturation (0.9f), blueUnfocused));
}

//==============================================================================
/** Controls on a component shown on the desktop, so that they can take the focus. */
class FocusLook  : public ::testing::Test
{
protected:
    FocusLook()
    {
        shown.setLookAndFeel (&laf);
    }

    ~FocusLook() override
    {
        // Children made with new in add are deleted here, before the look is detached.
        shown.deleteAllChildren();
        shown.setLookAndFeel (nullptr);
    }

    // Takes a heap-allocated control, sizes it and adds it. The shown component's children are
    // deleted in the destructor, so the returned reference lasts for the whole test.
    template <typename ComponentType>
    ComponentType& add (ComponentType* c, juce::Rectangle<int> bounds)
    {
        c->setBounds (bounds);
        shown.addAndMakeVisible (c);
        return *c;
    }

    TemplateLookAndFeel laf;
    ShownComponent shown;
};

TEST_F (FocusLook, AFocusedButtonIsMoreSaturated)
{
    auto& button = add (new juce::TextButton ("update"), { 10, 10, 94, 30 });
    auto& other = add (new juce::TextButton ("Help"), { 10, 50, 94, 30 });

    // The colour is read from a fresh drawing each time, because the focus is checked when
    // drawing, not stored.
    const auto lozengeColour = [&]
    {
        Recording r;
        laf.drawButtonBackground (r.g, button, green, false, false);
        return bodyColour (r[0]);
    };

    // With the focus on the other button, the lozenge shows the 0.9 saturation.
    ASSERT_TRUE (ShownComponent::giveFocusTo (other));
    EXPECT_TRUE (near (lozengeColour(), greenUnfocused));

    ASSERT_TRUE (ShownComponent::giveFocusTo (button));
    EXPECT_TRUE (near (lozengeColour(), greenFocused));
}

TEST_F (FocusLook, AFocusedSliderHasAMoreSaturatedKnob)
{
    auto& slider = add (new juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox), { 10, 10, 100, 20 });
    auto& other = add (new juce::TextButton ("other"), { 10, 50, 94, 30 });
    slider.setColour (juce::Slider::thumbColourId, blue);

    const auto knobColour = [&]
    {
        Recording r;
        // The slider is drawn at 60 in a range of 0 to 100, and the knob's body is the third fill.
        laf.drawLinearSlider (r.g, 0, 0, 100, 20, 60.0f, 0.0f, 100.0f, juce::Slider::LinearHorizontal, slider);
        return bodyColour (r[2]);
    };

    ASSERT_TRUE (ShownComponent::giveFocusTo (other));
    EXPECT_TRUE (near (knobColour(), blueUnfocused));

    ASSERT_TRUE (ShownComponent::giveFocusTo (slider));
    EXPECT_TRUE (near (knobColour(), blueFocused));
}

TEST_F (FocusLook, ATickBoxAlwaysLooksFocused)
{
    auto& toggle = add (new juce::ToggleButton ("tick"), { 10, 10, 100, 20 });
    // The accent colour is set on the look, not the toggle. The tick box is not focused, yet it
    // gets the 1.3 saturation.
    laf.setColour (juce::Slider::thumbColourId, blue);
    ASSERT_FALSE (toggle.hasKeyboardFocus (true));

    Recording r;
    laf.drawTickBox (r.g, toggle, 0.0f, 0.0f, 18.0f, 18.0f, false, true, false, false);
    ASSERT_GE (r.size(), 1u);
    EXPECT_TRUE (near (bodyColour (r[0]), blueFocused));
}

TEST_F (FocusLook, AComboBoxFrameIsThickerOnlyWhileTheBoxItselfHasTheFocus)
{
    auto& box = add (new juce::ComboBox(), { 10, 10, 150, 24 });
    // Editable text gives the box a Label child, which is reached below as child 0.
    box.setEditableText (true);

    const auto frameWidth = [&]
    {
        Recording r;
        laf.drawComboBox (r.g, 150, 24, false, 126, 0, 24, 24, box);
        return frameWidthOf (r[1]);
    };

    // The text being edited: the focus is in the box's label, not in the box.
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    label->showEditor();
    auto* editor = label->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (ShownComponent::giveFocusTo (*editor));
    // hasKeyboardFocus (true) also counts the box's children, so the box reports the focus here.
    // The frame stays 1 because only the box's own focus thickens it.
    EXPECT_TRUE (box.hasKeyboardFocus (true));
    EXPECT_EQ (frameWidth(), 1.0f);

    label->hideEditor (true);
    ASSERT_TRUE (ShownComponent::giveFocusTo (box));
    EXPECT_EQ (frameWidth(), 2.0f);
}

TEST_F (FocusLook, AFocusedEditorHasAFourPixelBevelUnlessItIsReadOnly)
{
    auto& editor = add (new juce::TextEditor(), { 10, 10, 200, 30 });
    ASSERT_TRUE (ShownComponent::giveFocusTo (editor));

    // The bevel's left-hand columns are one pixel wide, one per step of its thickness.
    const auto bevelDepth = [&]
    {
        Recording r;
        laf.drawTextEditorOutline (r.g, 200, 30, editor);

        int depth = 0;

        for (size_t i = 1; i < r.size(); ++i)
            if (r[i].bounds.getWidth() == 1.0f && r[i].bounds.getX() < 100.0f)
                depth = juce::jmax (depth, (int) r[i].bounds.getRight());

        return std::pair { frameWidthOf (r[0]), depth };
    };

    EXPECT_EQ (bevelDepth(), (std::pair { 2.0f, 4 }));

    editor.setReadOnly (true);
    // The focus is given again after making the editor read-only, so the editor is focused and
    // read-only together.
    ASSERT_TRUE (ShownComponent::giveFocusTo (editor));
    EXPECT_EQ (bevelDepth(), (std::pair { 1.0f, 3 }));
}

//==============================================================================
// The ring that shows where the keys go: the title bar's blue, inside the control.
namespace
{
    const Colour ringBlue (0xff3273a1);

    // Unpainted pixels keep the window background, so they can never be taken for the ring's blue.
    juce::Image renderOnWindowBackground (int w, int h, const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image image (juce::Image::RGB, w, h, true);
        juce::Graphics g (image);
        g.fillAll (Colour (0xffeff2f3));
        draw (g);
        return image;
    }

    ::testing::AssertionResult isRingBlue (const juce::Image& image, int x, int y)
    {
        // Uses the same one-step tolerance as near, and reports the pixel's actual colour on
        // failure.
        return near (image.getPixelAt (x, y), ringBlue) ? ::testing::AssertionSuccess()
                                                        : ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is 0x"
                                                                                        << image.getPixelAt (x, y).toString();
    }
}

struct FocusRingCase
{
    const char* name;
    // connectedOnLeft flattens the button's left end, and buttonColour is the colour passed to the
    // draw call.
    bool connectedOnLeft;
    juce::uint32 buttonColour;
};

class ButtonFocusRing  : public FocusLook,
                         public ::testing::WithParamInterface<FocusRingCase> {};

TEST_P (ButtonFocusRing, IsDrawnOnlyWhileTheButtonHasTheFocus)
{
    const auto& c = GetParam();
    auto& button = add (new juce::TextButton ("update"), { 10, 10, 94, 30 });
    auto& other = add (new juce::TextButton ("other"), { 10, 50, 94, 30 });

    if (c.connectedOnLeft)
        button.setConnectedEdges (juce::Button::ConnectedOnLeft);

    const auto rendered = [&]
    {
        return renderOnWindowBackground (94, 30, [&] (juce::Graphics& g)
        {
            laf.drawButtonBackground (g, button, Colour (c.buttonColour), false, false);
        });
    };

    ASSERT_TRUE (ShownComponent::giveFocusTo (other));
    const auto without = rendered();

    ASSERT_TRUE (ShownComponent::giveFocusTo (button));
    // The two images differ only in who has the focus, so any blue that appears comes from the
    // focus ring.
    const auto with = rendered();

    // The ring runs 3 pixels in and is 2 thick: pixels 2 and 3 from each edge,
    // on the top and bottom in the middle, and at the left end at mid-height.
    for (auto [x, y] : { std::pair { 47, 3 }, std::pair { 47, 26 }, std::pair { 3, 15 } })
    {
        EXPECT_TRUE (isRingBlue (with, x, y)) << c.name;
        EXPECT_FALSE (isRingBlue (without, x, y)) << c.name;
    }

    // It stays inside: the lozenge's own outline and the body keep their colour.
    EXPECT_FALSE (isRingBlue (with, 47, 0)) << c.name;
    // (47, 15) is the middle of the body and must keep the button's own colour.
    EXPECT_FALSE (isRingBlue (with, 47, 15)) << c.name;
}

// The ring is the same blue on green, red and light blue buttons, with and without a connected
// edge.
INSTANTIATE_TEST_SUITE_P (FocusLook, ButtonFocusRing, ::testing::Values (
    FocusRingCase { "the green update button, flat against the bar", true, 0xff7ebf7e },
    FocusRingCase { "the red update button", true, 0xffff7e7e },
    FocusRingCase { "the Help button, in JUCE's own button colour", false, 0xffbbbbff }));

TEST_F (FocusLook, AFocusedComboBoxHasTheRingAroundItsTextNotOverItsButton)
{
    auto& box = add (new juce::ComboBox(), { 10, 10, 200, 24 });
    auto& other = add (new juce::TextButton ("other"), { 10, 50, 94, 30 });
    box.addItem ("Sim Out", 1);

    const auto rendered = [&]
    {
        return renderOnWindowBackground (200, 24, [&] (juce::Graphics& g)
        {
            laf.drawComboBox (g, 200, 24, false, 176, 0, 24, 24, box);
        });
    };

    ASSERT_TRUE (ShownComponent::giveFocusTo (other));
    const auto without = rendered();

    ASSERT_TRUE (ShownComponent::giveFocusTo (box));
    const auto with = rendered();

    // The ring surrounds the 176-wide text area. The four points are the top and bottom at 88, the
    // left end at 3 and the right at 172, just short of the button at 176.
    for (auto [x, y] : { std::pair { 88, 3 }, std::pair { 88, 20 }, std::pair { 3, 12 }, std::pair { 172, 12 } })
    {
        EXPECT_TRUE (isRingBlue (with, x, y));
        EXPECT_FALSE (isRingBlue (without, x, y));
    }

    // The glass button beside the text is drawn as before.
    EXPECT_EQ (with.getPixelAt (188, 12), without.getPixelAt (188, 12));
}
