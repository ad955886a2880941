/*
 * Checks how TemplateLookAndFeel draws tooltips and sizes and places their boxes. drawTooltip is
 * run against a recording context to check the background, frame and glyphs. getTooltipBounds is
 * checked for the box's height, its width predicted from tipFont, and its top-left relative to the
 * pointer and the screen area. The shared helpTip, tipFont and boxWidthFor must match the look's
 * own font and padding for the expected widths to hold.
 */
#include <gtest/gtest.h>

#include "ui/look/TemplateLookAndFeel.h"
#include "support/RecordingGraphicsContext.h"

using juce::Colour;

namespace
{
    const juce::String helpTip ("click here to get help");

    // Must equal the look's tooltip font, or boxWidthFor predicts the wrong width.
    const juce::Font tipFont (15.0f, juce::Font::bold);

    // A tip's box: its text plus 7 pixels on either side and 3 above and below.
    int boxWidthFor (const juce::String& oneLine)     { return (int) (tipFont.getStringWidthFloat (oneLine) + 14.0f); }
}

TEST (TooltipText, IsFifteenPixelBoldBlackOnWhiteInABlackFrame)
{
    TemplateLookAndFeel laf;

    Recording r;
    // A box 160 wide and 21 high, which is one line of text.
    laf.drawTooltip (r.g, helpTip, 160, 21);
    ASSERT_GE (r.size(), 3u);

    EXPECT_TRUE (colourIs (r[0], 0xffffffff));
    EXPECT_TRUE (colourIs (r[1], 0xff000000));
    EXPECT_TRUE (rectNear (r[1].bounds, { 0.0f, 0.0f, 160.0f, 21.0f }));
    // The frame's first rectangle is one pixel high, so the frame is a one-pixel border.
    EXPECT_EQ (r[1].rectangles.getRectangle (0).getHeight(), 1.0f);

    const auto glyphs = r.context.getGlyphs();
    // One glyph per character other than a space, so spaces record no glyph.
    ASSERT_EQ (glyphs.size(), (size_t) helpTip.removeCharacters (" ").length());

    for (auto& glyph : glyphs)
    {
        EXPECT_FLOAT_EQ (glyph.font.getHeight(), 15.0f);
        EXPECT_TRUE (glyph.font.isBold());
        EXPECT_TRUE (colourIs (glyph, 0xff000000));
    }

    // Centred in the box.
    const auto textCentre = (glyphs.front().bounds.getX() + glyphs.back().bounds.getRight()) / 2.0f;
    // The midpoint between the first glyph's left edge and the last glyph's right edge must lie
    // within 1.5 of 80, half of 160.
    EXPECT_NEAR (textCentre, 80.0f, 1.5f);
}

//==============================================================================
struct PlacementCase
{
    const char* name;
    juce::Point<int> pointer;
    juce::Rectangle<int> area;
    // Computes the expected top-left from the pointer, the area and the box size the look actually
    // returned, so the case does not depend on measured text widths.
    juce::Point<int> (*expectedTopLeft) (juce::Point<int> pointer, juce::Rectangle<int> area, int w, int h);
};

class TooltipPlacement  : public ::testing::TestWithParam<PlacementCase> {};

TEST_P (TooltipPlacement, OneLineBoxBesideThePointerOnTheRoomierSide)
{
    const auto& c = GetParam();
    TemplateLookAndFeel laf;

    const auto bounds = laf.getTooltipBounds (helpTip, c.pointer, c.area);

    // One line of the 15-pixel font and 3 pixels above and below it.
    EXPECT_EQ (bounds.getHeight(), 21);
    // Within 1 pixel, since the look's width is an integer while the measured string width is a
    // float.
    EXPECT_NEAR (bounds.getWidth(), boxWidthFor (helpTip), 1);
    EXPECT_EQ (bounds.getPosition(), c.expectedTopLeft (c.pointer, c.area, bounds.getWidth(), bounds.getHeight()));
}

// For example, a pointer at (100, 100) on a 1280 x 1024 screen puts the box at (124, 106). In the
// last case the box would overrun the 200-wide area, so it is pulled left until its right edge
// sits at 200.
INSTANTIATE_TEST_SUITE_P (Cases, TooltipPlacement, ::testing::Values (
    PlacementCase { "upperLeftGoesBelowRight", { 100, 100 }, { 0, 0, 1280, 1024 },
                    [] (auto p, auto, int, int) { return p + juce::Point<int> (24, 6); } },
    PlacementCase { "lowerRightGoesAboveLeft", { 1000, 900 }, { 0, 0, 1280, 1024 },
                    [] (auto p, auto, int w, int h) { return p - juce::Point<int> (w + 12, h + 6); } },
    PlacementCase { "upperRightGoesBelowLeft", { 1000, 100 }, { 0, 0, 1280, 1024 },
                    [] (auto p, auto, int w, int) { return juce::Point<int> (p.x - (w + 12), p.y + 6); } },
    PlacementCase { "keptInsideTheScreen", { 90, 10 }, { 0, 0, 200, 100 },
                    [] (auto p, auto area, int w, int) { return juce::Point<int> (area.getRight() - w, p.y + 6); } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (TooltipPlacement, LongTipsWrapIntoBalancedLinesNoWiderThan400)
{
    TemplateLookAndFeel laf;
    const juce::String longTip = "Pick the MIDI interface the Arvella is connected to, then click update "
                                 "and wait until the status line asks you to turn the power off and on again";
    // Precondition: on one line the tip is over 800 wide, so it must wrap onto at least three
    // lines of at most 400.
    ASSERT_GT (tipFont.getStringWidthFloat (longTip), 800.0f);

    const auto bounds = laf.getTooltipBounds (longTip, { 100, 100 }, { 0, 0, 1280, 1024 });

    // At most 400 of text plus 14 of side padding. Being wider than 300 means the lines share the
    // text rather than leaving a short last line.
    EXPECT_LE (bounds.getWidth(), 400 + 14);
    EXPECT_GT (bounds.getWidth(), 300);
    // After the 6 pixels of vertical padding, the height must be whole 15-pixel lines, and at
    // least three of them.
    EXPECT_EQ ((bounds.getHeight() - 6) % 15, 0) << bounds.getHeight();
    EXPECT_GE (bounds.getHeight(), 3 * 15 + 6);
}
