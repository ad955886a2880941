/*
 * Checks, through a context that records each fill it is given, how TemplateLookAndFeel draws
 * scroll bar arrow buttons, scroll bars, menu bar backgrounds and linear sliders. It also checks
 * the slider thumb radius, the slider's plus and minus buttons, and that scroll bars and sliders
 * get no effect. Most tests are value-parameterised: a case struct holds the inputs with the
 * expected bounds, colours and gradient stops, and one TEST_P draws with a fresh look and compares
 * the recorded fills by index. The order of fills is therefore part of the contract, so adding or
 * reordering a fill in a draw routine shifts every index checked after it.
 */
#include <gtest/gtest.h>

#include "ui/look/TemplateLookAndFeel.h"
#include "support/RecordingGraphicsContext.h"

using juce::Colour;

//==============================================================================
struct ArrowCase
{
    const char* name;
    // Passed unchanged as drawScrollbarButton's direction argument. The cases use 0 to 3 and one
    // out-of-range value, 4.
    int direction;
    // Passed as the button-down flag. The pressed case expects the same triangle in a darker
    // colour.
    bool down;
    juce::Rectangle<float> triangle;   // empty: nothing drawn
    // Expected colour of the triangle fill. It is unused when the triangle is empty.
    juce::uint32 colour;
};

// Only supplies an ArrowCase to each TEST_P run.
class ScrollbarButton  : public ::testing::TestWithParam<ArrowCase> {};

TEST_P (ScrollbarButton, TriangleInTheThumbColourOutlinedInHalfBlack)
{
    const auto& c = GetParam();
    TemplateLookAndFeel laf;
    juce::ScrollBar scrollBar (true);
    scrollBar.setLookAndFeel (&laf);

    Recording r;
    // A 20 x 20 button on a vertical bar, not hovered. Only the direction and the pressed flag
    // vary between cases.
    laf.drawScrollbarButton (r.g, scrollBar, 20, 20, c.direction, true, false, c.down);

    // An unknown direction must yield no fills at all, not a default arrow.
    if (c.triangle.isEmpty())
    {
        EXPECT_EQ (r.size(), 0u);
        return;
    }

    // The triangle body first, then its outline in half-opaque black. The ASSERT stops the test
    // before r[1] is read when fewer fills were made.
    ASSERT_EQ (r.size(), 2u);
    EXPECT_TRUE (rectNear (r[0].bounds, c.triangle));
    EXPECT_TRUE (colourIs (r[0], c.colour));
    EXPECT_TRUE (colourIs (r[1], 0x80000000));
}

// For example "up" expects a triangle from x 2 to 18 and y 4 to 14: 16 across and 10 deep in the
// 20 x 20 button. The right and left cases swap those sizes. Each name becomes the test's suffix
// through the lambda.
INSTANTIATE_TEST_SUITE_P (Cases, ScrollbarButton, ::testing::Values (
    ArrowCase { "up",        0, false, { 2.0f, 4.0f, 16.0f, 10.0f }, 0xffffffff },
    ArrowCase { "right",     1, false, { 6.0f, 2.0f, 10.0f, 16.0f }, 0xffffffff },
    ArrowCase { "downArrow", 2, false, { 2.0f, 6.0f, 16.0f, 10.0f }, 0xffffffff },
    ArrowCase { "left",      3, false, { 4.0f, 2.0f, 10.0f, 16.0f }, 0xffffffff },
    ArrowCase { "pressed",   0, true,  { 2.0f, 4.0f, 16.0f, 10.0f }, 0xffcbcbcb },
    ArrowCase { "unknown",   4, false, {},                           0 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct ScrollbarCase
{
    const char* name;
    bool vertical;
    // Passed to drawScrollbar as x, y, width and height.
    juce::Rectangle<int> area;
    // Passed straight through; a thumb size of 0 must produce no thumb fills.
    int thumbStart, thumbSize;
    // Expected slot bounds. They are inset by 1 for an 18-wide bar but fill the whole area in the
    // 15-wide case.
    juce::Rectangle<float> slot, thumb;       // thumb empty: none
    // Gradient endpoints across the bar's width. shade1 runs from the near edge to 0.7 of the
    // width (12.6 of 18, 10.5 of 15). shade2 runs from 0.6 of the width (10.8, 9) to the far edge.
    // They are offset by the area's position, as in the placed case (5 + 12.6 = 17.6).
    juce::Point<float> shade1Start, shade1End, shade2Start, shade2End;
    // Expected clip of the thumb's shade: the area's size, moved to start halfway across. For
    // example x 9 for an 18-wide area at 0, or 5 + 9 = 14 when placed at 5.
    juce::Rectangle<int> thumbShadeClip;
};

class Scrollbar  : public ::testing::TestWithParam<ScrollbarCase> {};

TEST_P (Scrollbar, RoundedSlotAndThumbShadedTowardsTheFarSide)
{
    const auto& c = GetParam();
    TemplateLookAndFeel laf;
    // The component's orientation matches the flag passed to drawScrollbar, so both agree.
    juce::ScrollBar scrollBar (c.vertical);
    scrollBar.setLookAndFeel (&laf);

    Recording r;
    // The two trailing flags are mouse-over and mouse-down, both off.
    laf.drawScrollbar (r.g, scrollBar, c.area.getX(), c.area.getY(), c.area.getWidth(), c.area.getHeight(),
                       c.vertical, c.thumbStart, c.thumbSize, false, false);

    // The background is transparent: nothing to fill.
    ASSERT_EQ (r.size(), c.thumb.isEmpty() ? 2u : 5u);

    // The slot's first fill is a gradient spanning shade1's endpoints.
    EXPECT_TRUE (rectNear (r[0].bounds, c.slot));
    // A point 0.6 in from the slot's corner must lie outside the path. With a corner radius of
    // half the width (8 for a 16-wide slot) the rounding cuts well past it.
    EXPECT_FALSE (r[0].path.contains (c.slot.getX() + 0.6f, c.slot.getY() + 0.6f));   // radius: half the width
    EXPECT_TRUE (gradientIs (r[0], false, c.shade1Start, c.shade1End, { { 0.0, 0xffb9b9b9 }, { 1.0, 0xffe4e4e4 } }));

    // The second slot fill darkens only from shade2's start to the far edge. It goes from
    // transparent to a faint black.
    EXPECT_TRUE (rectNear (r[1].bounds, c.slot));
    EXPECT_TRUE (gradientIs (r[1], false, c.shade2Start, c.shade2End, { { 0.0, 0x00000000 }, { 1.0, 0x1a000000 } }));

    // With a zero-size thumb only the two slot fills exist, which matches the earlier count of 2.
    if (c.thumb.isEmpty())
        return;

    // The thumb is a plain fill in the thumb colour, then a shade over it.
    EXPECT_TRUE (rectNear (r[2].bounds, c.thumb));
    EXPECT_TRUE (colourIs (r[2], 0xffffffff));

    EXPECT_TRUE (rectNear (r[3].bounds, c.thumb));
    // The thumb shade uses shade2's endpoints but fades the other way, from faint black to
    // transparent.
    EXPECT_TRUE (gradientIs (r[3], false, c.shade2Start, c.shade2End, { { 0.0, 0x0d000000 }, { 1.0, 0x00000000 } }));
    // The shade is clipped to the far half of the area, so the near half of the thumb stays
    // unshaded.
    EXPECT_EQ (r[3].clip, c.thumbShadeClip);

    EXPECT_TRUE (colourIs (r[4], 0x4c000000));
    // The bounds grow by 0.2 on each side, as those of a stroke straddling the thumb's edge do.
    EXPECT_TRUE (rectNear (r[4].bounds, c.thumb.expanded (0.2f), 0.01f));
}

// Traced for vertical18: thumb start 20 and size 30 give y 22 to 48, with x inset 2 from the
// 18-wide area. The 15-wide case insets only 1 (y 21 to 49).
INSTANTIATE_TEST_SUITE_P (Cases, Scrollbar, ::testing::Values (
    ScrollbarCase { "vertical18", true, { 0, 0, 18, 100 }, 20, 30,
                    { 1.0f, 1.0f, 16.0f, 98.0f }, { 2.0f, 22.0f, 14.0f, 26.0f },
                    { 0.0f, 0.0f }, { 12.6f, 0.0f }, { 10.8f, 0.0f }, { 18.0f, 0.0f }, { 9, 0, 18, 100 } },
    ScrollbarCase { "vertical15", true, { 0, 0, 15, 100 }, 20, 30,
                    { 0.0f, 0.0f, 15.0f, 100.0f }, { 1.0f, 21.0f, 13.0f, 28.0f },
                    { 0.0f, 0.0f }, { 10.5f, 0.0f }, { 9.0f, 0.0f }, { 15.0f, 0.0f }, { 7, 0, 15, 100 } },
    ScrollbarCase { "verticalPlaced", true, { 5, 7, 18, 100 }, 20, 30,
                    { 6.0f, 8.0f, 16.0f, 98.0f }, { 7.0f, 22.0f, 14.0f, 26.0f },
                    { 5.0f, 0.0f }, { 17.6f, 0.0f }, { 15.8f, 0.0f }, { 23.0f, 0.0f }, { 14, 7, 18, 100 } },
    ScrollbarCase { "horizontal18", false, { 0, 0, 100, 18 }, 20, 30,
                    { 1.0f, 1.0f, 98.0f, 16.0f }, { 22.0f, 2.0f, 26.0f, 14.0f },
                    { 0.0f, 0.0f }, { 0.0f, 12.6f }, { 0.0f, 10.8f }, { 0.0f, 18.0f }, { 0, 9, 100, 18 } },
    ScrollbarCase { "thumbOfSizeZero", true, { 0, 0, 18, 100 }, 20, 0,
                    { 1.0f, 1.0f, 16.0f, 98.0f }, {},
                    { 0.0f, 0.0f }, { 12.6f, 0.0f }, { 10.8f, 0.0f }, { 18.0f, 0.0f }, {} }),
    [] (const auto& info) { return std::string (info.param.name); });

// Both effect getters must return null, so no shadow is applied when these components paint.
TEST (ScrollbarEffects, NoDropShadowOnScrollBarsOrSliders)
{
    TemplateLookAndFeel laf;
    juce::Slider slider;

    EXPECT_EQ (laf.getScrollbarEffect(), nullptr);
    EXPECT_EQ (laf.getSliderEffect (slider), nullptr);
}

//==============================================================================
TEST (MenuBarBackground, EnabledIsAShinyBarWhoseEndsHideOutsideTheBar)
{
    TemplateLookAndFeel laf;
    juce::MenuBarComponent bar;
    bar.setLookAndFeel (&laf);
    bar.setSize (300, 24);

    Recording r;
    // Drawn 300 x 24 with the mouse not over the bar.
    laf.drawMenuBarBackground (r.g, 300, 24, false, bar);
    ASSERT_EQ (r.size(), 2u);

    // The shiny fill is widened by 4 past each end (-4 to 304), so its ends fall outside the
    // 300-wide bar.
    EXPECT_TRUE (rectNear (r[0].bounds, { -4.0f, 0.0f, 308.0f, 24.0f }));
    // The top half is flat, then the colour steps at 0.51 and brightens again towards the bottom
    // edge.
    EXPECT_TRUE (gradientIs (r[0], false, { 0.0f, 0.0f }, { 0.0f, 24.0f },
                             { { 0.0, 0xffffffff }, { 0.5, 0xffffffff }, { 0.51, 0xffececff }, { 1.0, 0xfff6f6ff } }));
    // A point 0.1 inside the fill's top-left corner is covered, so that corner is not rounded.
    EXPECT_TRUE (r[0].path.contains (-3.9f, 0.1f));   // square corners

    EXPECT_TRUE (colourIs (r[1], 0x80000000));
    // The outline's bounds grow by 0.2 on each side of the shiny fill's bounds.
    EXPECT_TRUE (rectNear (r[1].bounds, { -4.2f, -0.2f, 308.4f, 24.4f }, 0.01f));
}

TEST (MenuBarBackground, DisabledIsAFlatWhiteFill)
{
    TemplateLookAndFeel laf;
    juce::MenuBarComponent bar;
    bar.setLookAndFeel (&laf);
    bar.setSize (300, 24);
    // Disabling the component alone switches drawMenuBarBackground to its flat branch.
    bar.setEnabled (false);

    Recording r;
    laf.drawMenuBarBackground (r.g, 300, 24, false, bar);
    // Exactly one fill: no gradient and no outline when disabled.
    ASSERT_EQ (r.size(), 1u);
    EXPECT_TRUE (colourIs (r[0], 0xffffffff));
}

//==============================================================================
struct BarCase
{
    const char* name;
    bool enabled;
    // The slider spans 0 to 100 over 100 pixels, so the position is both the value and the bar's
    // right edge in pixels.
    float position;
    // Expected colour of the full-size background fill. The disabled case uses a fainter alpha.
    juce::uint32 background;
    float stroke;   // 0: no bar drawn
};

class LinearBarSlider  : public ::testing::TestWithParam<BarCase> {};

TEST_P (LinearBarSlider, HalfWhiteBackgroundAndAShinyBarUpToThePosition)
{
    const auto& c = GetParam();
    TemplateLookAndFeel laf;
    juce::Slider slider (juce::Slider::LinearBar, juce::Slider::NoTextBox);
    slider.setLookAndFeel (&laf);
    slider.setSize (100, 20);
    slider.setEnabled (c.enabled);

    Recording r (juce::Rectangle<int> (0, 0, 100, 20));
    // The style passed here matches the component's own, so the LinearBar branch is taken.
    laf.drawLinearSlider (r.g, 0, 0, 100, 20, c.position, 0.0f, 100.0f, juce::Slider::LinearBar, slider);
    // At position 0 only the background is drawn: no zero-width bar and no outline.
    ASSERT_EQ (r.size(), c.stroke > 0.0f ? 3u : 1u);

    EXPECT_TRUE (colourIs (r[0], c.background));
    EXPECT_TRUE (rectNear (r[0].bounds, { 0.0f, 0.0f, 100.0f, 20.0f }));

    if (c.stroke > 0.0f)
    {
        // The bar runs from the left edge to the position, over the full height.
        const juce::Rectangle<float> bar (0.0f, 0.0f, c.position, 20.0f);
        EXPECT_TRUE (rectNear (r[1].bounds, bar));
        EXPECT_TRUE (r[1].isGradient());
        EXPECT_TRUE (colourIs (r[2], 0x80000000));
        // The outline's bounds grow by half the stroke: 0.45 per side when enabled and 0.15 when
        // disabled.
        EXPECT_TRUE (rectNear (r[2].bounds, bar.expanded (c.stroke / 2.0f), 0.01f));
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, LinearBarSlider, ::testing::Values (
    BarCase { "enabled",       true,  60.0f, 0x80ffffff, 0.9f },
    BarCase { "disabled",      false, 60.0f, 0x26ffffff, 0.3f },
    BarCase { "atItsStart",    true,  0.0f,  0x80ffffff, 0.0f }),
    [] (const auto& info) { return std::string (info.param.name); });

struct TrackCase
{
    const char* name;
    juce::Slider::SliderStyle style;
    int w, h;
    bool enabled;
    // Expected track: 7 thick and centred on a 20-pixel side (6.5 to 13.5). It is 5 thick on a
    // 10-pixel side.
    juce::Rectangle<float> track;
    juce::Point<float> shadeStart, shadeEnd;
    // First gradient stop of the track. It differs only when the slider is disabled.
    juce::uint32 firstColour;
    // Expected knob bounds: a thumb of the slider's radius centred on the value's position. Radius
    // 7 at 60 gives 53 to 67; radius 5 gives 55 to 65.
    juce::Rectangle<float> knob;
    // Stroke width of the knob's outline, checked through its bounds growing by half this value.
    float knobOutline;
};

class LinearSliderTrack  : public ::testing::TestWithParam<TrackCase> {};

TEST_P (LinearSliderTrack, SunkenTrackOverTheWholeLengthAndAGlassKnob)
{
    const auto& c = GetParam();
    TemplateLookAndFeel laf;
    juce::Slider slider (c.style, juce::Slider::NoTextBox);
    slider.setLookAndFeel (&laf);
    slider.setSize (c.w, c.h);
    slider.setEnabled (c.enabled);

    Recording r;
    // Value 60 in a 0 to 100 range over the slider's full length.
    laf.drawLinearSlider (r.g, 0, 0, c.w, c.h, 60.0f, 0.0f, 100.0f, c.style, slider);
    // Six fills: track, track outline, then the knob's fills ending in its outline. Only the first
    // three and the last are checked here.
    ASSERT_EQ (r.size(), 6u);

    EXPECT_TRUE (rectNear (r[0].bounds, c.track));
    EXPECT_TRUE (gradientIs (r[0], false, c.shadeStart, c.shadeEnd, { { 0.0, c.firstColour }, { 1.0, 0x8bd7d7d7 } }));
    EXPECT_TRUE (colourIs (r[1], 0x4c000000));
    // The track outline's bounds grow by 0.25 on each side, within 0.05.
    EXPECT_TRUE (rectNear (r[1].bounds, c.track.expanded (0.25f), 0.05f));

    EXPECT_TRUE (rectNear (r[2].bounds, c.knob));
    EXPECT_TRUE (rectNear (r[5].bounds, c.knob.expanded (c.knobOutline / 2.0f), 0.01f));
}

// The vertical case swaps the axes of the horizontal one, so the track, shade endpoints and knob
// are transposed.
INSTANTIATE_TEST_SUITE_P (Cases, LinearSliderTrack, ::testing::Values (
    TrackCase { "horizontal", juce::Slider::LinearHorizontal, 100, 20, true,
                { 0.0f, 6.5f, 100.0f, 7.0f }, { 0.0f, 6.5f }, { 0.0f, 13.5f }, 0xa1969696,
                { 53.0f, 3.0f, 14.0f, 14.0f }, 0.8f },
    TrackCase { "horizontalDisabled", juce::Slider::LinearHorizontal, 100, 20, false,
                { 0.0f, 6.5f, 100.0f, 7.0f }, { 0.0f, 6.5f }, { 0.0f, 13.5f }, 0x91c2c2c2,
                { 53.0f, 3.0f, 14.0f, 14.0f }, 0.3f },
    TrackCase { "vertical", juce::Slider::LinearVertical, 20, 100, true,
                { 6.5f, 0.0f, 7.0f, 100.0f }, { 6.5f, 0.0f }, { 13.5f, 0.0f }, 0xa1969696,
                { 3.0f, 53.0f, 14.0f, 14.0f }, 0.8f },
    // Thumb radius 5 on a slider 10 high.
    TrackCase { "lowHorizontal", juce::Slider::LinearHorizontal, 100, 10, true,
                { 0.0f, 2.5f, 100.0f, 5.0f }, { 0.0f, 2.5f }, { 0.0f, 7.5f }, 0xa1969696,
                { 55.0f, 0.0f, 10.0f, 10.0f }, 0.8f }),
    [] (const auto& info) { return std::string (info.param.name); });

struct RadiusCase
{
    // Slider width and height and the radius expected for them.
    int w, h, radius;
};

// googletest calls this to print a case in failure messages, here as "w x h", instead of dumping
// raw bytes.
void PrintTo (const RadiusCase& c, std::ostream* os)  { *os << c.w << " x " << c.h; }

class SliderThumbRadius  : public ::testing::TestWithParam<RadiusCase> {};

// The radius is half the smaller side, capped at 7. So 100 x 10 gives 5; 40 x 40 is capped at 7;
// 11 x 100 gives 5 by integer halving; 3 x 3 gives 1.
TEST_P (SliderThumbRadius, SevenAtMostAndHalfTheSmallerSide)
{
    TemplateLookAndFeel laf;
    juce::Slider slider;
    slider.setSize (GetParam().w, GetParam().h);

    EXPECT_EQ (laf.getSliderThumbRadius (slider), GetParam().radius);
}

INSTANTIATE_TEST_SUITE_P (Sizes, SliderThumbRadius, ::testing::Values (
    RadiusCase { 100, 10, 5 }, RadiusCase { 40, 40, 7 }, RadiusCase { 11, 100, 5 }, RadiusCase { 3, 3, 1 }));

TEST (SliderButtons, PlusAndMinusTextButtonsWithoutTooltip)
{
    TemplateLookAndFeel laf;
    juce::Slider slider;

    // true asks for the increment button and false for the decrement one, each paired with the
    // name and text expected.
    for (auto [increment, name] : { std::pair { true, "+" }, std::pair { false, "-" } })
    {
        // The unique_ptr takes ownership of the button the look returns.
        std::unique_ptr<juce::Button> button (laf.createSliderButton (slider, increment));
        // The button must be a TextButton; the ASSERT stops before a null button is dereferenced.
        ASSERT_NE (dynamic_cast<juce::TextButton*> (button.get()), nullptr);
        EXPECT_EQ (button->getName(), name);
        EXPECT_EQ (button->getButtonText(), name);
        // No tooltip text is set on either button.
        EXPECT_TRUE (button->getTooltip().isEmpty());
    }
}
