/*
 * Checks TemplateLookAndFeel's drawing of buttons, tick boxes, progress bars, text editor
 * outlines, combo boxes, striped lists and popup menu items. Each control is drawn into a
 * Recording, and the test checks the recorded fills: how many there are, in what order, and their
 * bounds, colours and paths. The two helpers read a glass shape's colour from its gradient and an
 * outline's thickness from its first rectangle. Controls whose look depends on the keyboard focus
 * sit in a ShownComponent so that they can take it. The popup menu tests show that the font of an
 * item depends on the menu's target component and goes back to the menu font afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/look/TemplateLookAndFeel.h"
#include "support/MessageLoop.h"
#include "support/RecordingGraphicsContext.h"
#include "support/ShownComponent.h"

using juce::Colour;

namespace
{
    // The colour a glass shape is drawn in sits at 40 % of its body's gradient.
    Colour bodyColour (const RecordedFill& body)
    {
        // A fill that is not a gradient gives the default Colour, which is transparent, so a flat
        // fill never passes for an opaque body colour.
        return body.isGradient() ? body.gradient().getColourAtPosition (0.4) : Colour();
    }

    float lineThicknessOf (const RecordedFill& rectangleOutline)
    {
        // This relies on the first rectangle of an outline being a horizontal edge, so its height
        // is the stroke width. An outline with no rectangles counts as 0.
        return rectangleOutline.rectangles.isEmpty() ? 0.0f : rectangleOutline.rectangles.getRectangle (0).getHeight();
    }
}

//==============================================================================
struct ButtonCase
{
    // These fields hold the test name, the button state passed to the draw call, and what should
    // be recorded. lozenge is the first fill's bounds, outlineBounds the last fill's, colour the
    // body's ARGB and fills the number of fills.
    const char* name;
    bool enabled, over, down;
    int connectedEdges;
    juce::Rectangle<float> lozenge, outlineBounds;
    juce::uint32 colour;
    size_t fills;
};

class ButtonBackground  : public ::testing::TestWithParam<ButtonCase> {};

// The lozenge is inset by half its outline's thickness. At rest the inset is 0.35, so 100 - 2 x
// 0.35 = 99.3 wide, which means a 0.7 outline. Hovered or down it is 0.6 (a 1.2 outline), and
// disabled it is 0.2.
TEST_P (ButtonBackground, GlassLozengeInsetByHalfItsOutline)
{
    const auto& c = GetParam();
    TemplateLookAndFeel laf;
    juce::TextButton button ("update");
    button.setSize (100, 24);
    button.setEnabled (c.enabled);
    button.setConnectedEdges (c.connectedEdges);

    Recording r;
    // The base colour is white, so the body colours expected in the rows come from the look
    // itself. They are grey when hovered or down, and half-transparent when disabled.
    laf.drawButtonBackground (r.g, button, juce::Colours::white, c.over, c.down);
    // An ASSERT rather than an EXPECT, so that r[c.fills - 1] below is never read out of range.
    ASSERT_EQ (r.size(), c.fills);

    EXPECT_TRUE (rectNear (r[0].bounds, c.lozenge));
    EXPECT_EQ (bodyColour (r[0]), Colour (c.colour));
    // The outline is stroked last; its bounds tell its thickness.
    EXPECT_TRUE (rectNear (r[c.fills - 1].bounds, c.outlineBounds, 0.05f));
}

// The disabled row is also hovered and down, yet it keeps the 0.2 inset and a half-alpha body, so
// being disabled overrides the other states. Connected on the left, the lozenge starts at 0.1 and
// its outline at -0.25, past the button's left edge, and one fill fewer is drawn. The last
// argument names each case after its name field.
INSTANTIATE_TEST_SUITE_P (Cases, ButtonBackground, ::testing::Values (
    ButtonCase { "atRest",        true,  false, false, 0,
                 { 0.35f, 0.35f, 99.3f, 23.3f }, { 0.0f, 0.0f, 100.0f, 24.0f }, 0xffffffff, 5 },
    ButtonCase { "hovered",       true,  true,  false, 0,
                 { 0.6f, 0.6f, 98.8f, 22.8f },   { 0.0f, 0.0f, 100.0f, 24.0f }, 0xffe4e4e4, 5 },
    ButtonCase { "down",          true,  false, true,  0,
                 { 0.6f, 0.6f, 98.8f, 22.8f },   { 0.0f, 0.0f, 100.0f, 24.0f }, 0xffcbcbcb, 5 },
    // Flat against its left neighbour: no round left end to shade.
    ButtonCase { "connectedLeft", true,  false, false, juce::Button::ConnectedOnLeft,
                 { 0.1f, 0.35f, 99.55f, 23.3f }, { -0.25f, 0.0f, 100.25f, 24.0f }, 0xffffffff, 4 },
    ButtonCase { "disabledHovered", false, true, true, 0,
                 { 0.2f, 0.2f, 99.6f, 23.6f },   { 0.0f, 0.0f, 100.0f, 24.0f }, 0x80cbcbcb, 5 }),
    [] (const auto& info) { return std::string (info.param.name); });

// A point 0.2 in from the top-left corner lies inside the path, which would not be so with a
// rounded end. The same point at the right end, 99.5, lies outside, so that end stays round.
TEST (ButtonBackgroundEdges, ConnectedLeftEdgeIsSquare)
{
    TemplateLookAndFeel laf;
    juce::TextButton button ("update");
    button.setSize (100, 24);
    button.setConnectedEdges (juce::Button::ConnectedOnLeft);

    Recording r;
    laf.drawButtonBackground (r.g, button, juce::Colours::white, false, false);
    ASSERT_GE (r.size(), 1u);

    EXPECT_TRUE  (r[0].path.contains (0.2f, 0.5f));
    EXPECT_FALSE (r[0].path.contains (99.5f, 0.5f));
}

//==============================================================================
struct TickBoxCase
{
    const char* name;
    bool ticked, enabled, over, down;
    // thickness is the outline's width in that state. A sphereColour of 0 means the sphere's
    // colour is not checked, and tickColour is only read when ticked.
    float thickness;
    juce::uint32 sphereColour, tickColour;
};

class TickBox  : public ::testing::TestWithParam<TickBoxCase> {};

TEST_P (TickBox, GlassSphereInTheAccentColourWithATick)
{
    const auto& c = GetParam();
    TemplateLookAndFeel laf;
    juce::ToggleButton toggle;
    toggle.setLookAndFeel (&laf);

    Recording r;
    // The box is 18 square at (4, 2). The sphere is 0.7 x 18 = 12.6 across, starts at x = 4 and is
    // centred vertically at y = 2 + (18 - 12.6) / 2 = 4.7.
    laf.drawTickBox (r.g, toggle, 4.0f, 2.0f, 18.0f, 18.0f, c.ticked, c.enabled, c.over, c.down);
    // Four fills make the sphere, and a fifth is the tick when ticked.
    ASSERT_EQ (r.size(), c.ticked ? 5u : 4u);

    // A sphere 0.7 w across, centred vertically.
    const juce::Rectangle<float> sphere (4.0f, 4.7f, 12.6f, 12.6f);
    EXPECT_TRUE (rectNear (r[0].bounds, sphere));
    // The fourth fill is the stroked outline, centred on the sphere's edge, so its bounds grow by
    // half the thickness on each side.
    EXPECT_TRUE (rectNear (r[3].bounds, sphere.expanded (c.thickness / 2.0f), 0.01f));

    if (c.sphereColour != 0)
    {
        EXPECT_EQ (bodyColour (r[0]), Colour (c.sphereColour));
    }

    if (c.ticked)
    {
        // (1.5, 3) - (3, 6) - (6, 0) in ninths of the box, from its corner.
        EXPECT_TRUE (colourIs (r[4], c.tickColour));
        // A ninth of 18 is 2, so from the corner (4, 2) the tick runs (7, 8) to (10, 14) to (16,
        // 2). (8.5, 11) and (13, 8) are the midpoints of its two strokes.
        EXPECT_TRUE (r[4].path.contains (8.5f, 11.0f));
        EXPECT_TRUE (r[4].path.contains (13.0f, 8.0f));
    }
}

// The outline is 0.5 at rest, 1.1 when hovered or down, and 0.3 when disabled. A disabled tick is
// grey rather than black.
INSTANTIATE_TEST_SUITE_P (Cases, TickBox, ::testing::Values (
    TickBoxCase { "tickedAtRest",   true,  true,  false, false, 0.5f, 0xffa6a6a6, 0xff000000 },
    TickBoxCase { "hoveredEmpty",   false, true,  true,  false, 1.1f, 0,          0 },
    TickBoxCase { "downTicked",     true,  true,  false, true,  1.1f, 0,          0xff000000 },
    TickBoxCase { "disabledTicked", true,  false, true,  true,  0.3f, 0,          0xff808080 },
    TickBoxCase { "disabledEmpty",  false, false, false, false, 0.3f, 0xffd2d2d2, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct ProgressCase
{
    const char* name;
    // progress is the fraction passed to the draw call. Negative values are included, as in the
    // busy row.
    double progress;
    float lozengeWidth;   // 0: none drawn
};

class ProgressBarLook  : public ::testing::TestWithParam<ProgressCase> {};

TEST_P (ProgressBarLook, PaleOutlineAndGlassBarOverTheDonePart)
{
    const auto& c = GetParam();
    TemplateLookAndFeel laf;
    double value = 0.0;
    juce::ProgressBar bar (value);
    bar.setLookAndFeel (&laf);

    Recording r;
    laf.drawProgressBar (r.g, bar, 202, 20, c.progress, {});
    // The background and the 1-pixel outline are always drawn. Three more fills make the glass bar
    // when it has any width.
    ASSERT_EQ (r.size(), c.lozengeWidth > 0.0f ? 5u : 2u);

    EXPECT_TRUE (colourIs (r[0], 0xffffffff));
    EXPECT_TRUE (rectNear (r[0].bounds, { 0.0f, 0.0f, 1000.0f, 1000.0f }));

    EXPECT_TRUE (colourIs (r[1], 0xffcbcbcb));
    EXPECT_TRUE (rectNear (r[1].bounds, { 0.0f, 0.0f, 202.0f, 20.0f }));
    EXPECT_EQ (lineThicknessOf (r[1]), 1.0f);

    if (c.lozengeWidth > 0.0f)
    {
        // The bar sits inside the outline: at 1 from each edge, 20 - 2 = 18 high, and at most 202
        // - 2 = 200 wide. Half done gives 0.5 x 200 = 100, and 1.7 is held to 200. 0.002 x 200 =
        // 0.4 is too thin, so nothing is drawn, and neither is anything for -1.
        EXPECT_TRUE (rectNear (r[2].bounds, { 1.0f, 1.0f, c.lozengeWidth, 18.0f }));
        EXPECT_EQ (bodyColour (r[2]), Colour (0xffd3d3d3));
        // Square ends: flat on all four sides.
        EXPECT_TRUE (r[2].path.contains (1.1f, 1.1f));
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, ProgressBarLook, ::testing::Values (
    ProgressCase { "nothingDone",  0.0,   0.0f },
    ProgressCase { "tooLittle",    0.002, 0.0f },     // 0.4 wide: not wider than its outline
    ProgressCase { "halfOf202",    0.5,   100.0f },
    ProgressCase { "done",         1.0,   200.0f },
    ProgressCase { "beyondDone",   1.7,   200.0f },
    ProgressCase { "busy",         -1.0,  0.0f }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (ProgressBarText, ShownCentredInAContrastingColour)
{
    TemplateLookAndFeel laf;
    double value = 0.0;
    juce::ProgressBar bar (value);
    bar.setLookAndFeel (&laf);

    Recording r;
    // "50%" has three glyphs, one per character.
    laf.drawProgressBar (r.g, bar, 202, 20, 0.5, "50%");

    const auto glyphs = r.context.getGlyphs();
    ASSERT_EQ (glyphs.size(), 3u);

    for (auto& glyph : glyphs)
    {
        EXPECT_FLOAT_EQ (glyph.font.getHeight(), 12.0f);
        // The text contrasts with both the white background and the bar's grey.
        EXPECT_EQ (glyph.colour(), Colour::contrasting (juce::Colours::white, Colour (0xffd3d3d3)));
    }

    // The text spans from the first glyph's left edge to the last one's right edge. Its centre
    // should land near 101, half of 202.
    const auto textCentre = (glyphs.front().bounds.getX() + glyphs.back().bounds.getRight()) / 2.0f;
    EXPECT_NEAR (textCentre, 101.0f, 2.0f);
}

//==============================================================================
/** A text editor shown on the desktop, so that it can have the keyboard focus. */
class TextEditorOutline  : public ::testing::Test
{
protected:
    // Putting the editor in a shown component is what lets giveFocusTo succeed in the focused
    // tests.
    TextEditorOutline()
    {
        shown.setLookAndFeel (&laf);
        editor.setBounds (10, 10, 200, 30);
        shown.addAndMakeVisible (editor);
    }

    RecordingGraphicsContext draw()
    {
        Recording r;
        laf.drawTextEditorOutline (r.g, 200, 30, editor);
        return r.context;
    }

    TemplateLookAndFeel laf;
    ShownComponent shown;
    juce::TextEditor editor;
};

TEST_F (TextEditorOutline, UnfocusedHasItsOwnOutlineAndABevelOfThree)
{
    const auto r = draw();
    // The single outline is followed by four fills for each step of the bevel, and there are three
    // steps without focus.
    ASSERT_EQ (r.size(), 1u + 4u * 3u);

    EXPECT_TRUE (colourIs (r[0], editor.findColour (juce::TextEditor::outlineColourId).getARGB()));
    EXPECT_EQ (lineThicknessOf (r[0]), 1.0f);
    EXPECT_TRUE (rectNear (r[0].bounds, { 0.0f, 0.0f, 200.0f, 30.0f }));
}

TEST_F (TextEditorOutline, FocusedHasTheFocusOutlineOfTwoAndABevelOfFour)
{
    ASSERT_TRUE (ShownComponent::giveFocusTo (editor));

    const auto r = draw();
    // Four bevel steps with focus, so 1 + 16 fills.
    ASSERT_EQ (r.size(), 1u + 4u * 4u);

    EXPECT_TRUE (colourIs (r[0], 0xb2808080));
    EXPECT_EQ (lineThicknessOf (r[0]), 2.0f);

    // The bevel runs 2 pixels below the editor, in the shadow colour at three quarters.
    EXPECT_TRUE (rectNear (r[r.size() - 4].bounds.getUnion (r[r.size() - 2].bounds), { 0.0f, 0.0f, 200.0f, 32.0f }));
    EXPECT_EQ (r[r.size() - 4].colour().getAlpha(), 42);
}

TEST_F (TextEditorOutline, ReadOnlyLooksUnfocusedEvenWithTheFocus)
{
    // Read-only is set before the focus is given, so the editor is focused and read-only when it
    // is drawn.
    editor.setReadOnly (true);
    ASSERT_TRUE (ShownComponent::giveFocusTo (editor));

    const auto r = draw();
    ASSERT_EQ (r.size(), 1u + 4u * 3u);
    EXPECT_EQ (lineThicknessOf (r[0]), 1.0f);
}

TEST_F (TextEditorOutline, DisabledDrawsNothing)
{
    editor.setEnabled (false);
    // A disabled editor gets no outline or bevel at all.
    EXPECT_EQ (draw().size(), 0u);
}

//==============================================================================
struct ComboBoxCase
{
    const char* name;
    bool enabled, down;
    // lozenge is the expected bounds of the button's glass body. arrows says whether the arrow
    // fill is drawn, which happens only when the box is enabled.
    juce::Rectangle<float> lozenge;
    juce::uint32 colour;
    bool arrows;
};

class ComboBoxLook  : public ::testing::TestWithParam<ComboBoxCase> {};

TEST_P (ComboBoxLook, FrameGlassButtonAndArrows)
{
    const auto& c = GetParam();
    TemplateLookAndFeel laf;
    juce::ComboBox box;
    box.setLookAndFeel (&laf);
    box.setSize (100, 24);
    box.setEnabled (c.enabled);

    Recording r;
    // The button area is 24 square at x = 76, at the right end of the 100 by 24 box.
    laf.drawComboBox (r.g, 100, 24, c.down, 76, 0, 24, 24, box);
    // The fills come in this order: background, frame, the lozenge's body, highlight and outline,
    // then the arrows.
    ASSERT_EQ (r.size(), c.arrows ? 6u : 5u);

    EXPECT_TRUE (colourIs (r[0], 0xffffffff));
    EXPECT_TRUE (colourIs (r[1], 0xb2808080));
    EXPECT_EQ (lineThicknessOf (r[1]), 1.0f);

    // The lozenge is flat all round: body, highlight, outline.
    EXPECT_TRUE (rectNear (r[2].bounds, c.lozenge));
    EXPECT_EQ (bodyColour (r[2]), Colour (c.colour));

    if (c.arrows)
    {
        EXPECT_TRUE (colourIs (r[5], 0x99000000));
        // The arrows are centred on the button: 76 + 24 / 2 = 88, minus half of 9.6, gives 83.2.
        // 12 high in 24 gives y = 6.
        EXPECT_TRUE (rectNear (r[5].bounds, { 83.2f, 6.0f, 9.6f, 12.0f }));
        EXPECT_TRUE  (r[5].path.contains (88.0f, 9.0f));    // up arrow
        EXPECT_TRUE  (r[5].path.contains (88.0f, 15.0f));   // down arrow
        EXPECT_FALSE (r[5].path.contains (88.0f, 12.0f));   // the gap between them
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, ComboBoxLook, ::testing::Values (
    ComboBoxCase { "atRest",   true,  false, { 76.5f, 0.5f, 23.0f, 23.0f }, 0xffffffff, true },
    ComboBoxCase { "down",     true,  true,  { 77.2f, 1.2f, 21.6f, 21.6f }, 0xffcbcbcb, true },
    ComboBoxCase { "disabled", false, false, { 76.3f, 0.3f, 23.4f, 23.4f }, 0x80ffffff, false }),
    [] (const auto& info) { return std::string (info.param.name); });

// A focused box gets a 2-pixel frame, against 1 in the unfocused cases above.
TEST (ComboBoxFocus, FocusedBoxHasAFrameOfTwo)
{
    TemplateLookAndFeel laf;
    ShownComponent shown;
    shown.setLookAndFeel (&laf);
    juce::ComboBox box;
    box.setBounds (10, 10, 100, 24);
    shown.addAndMakeVisible (box);
    ASSERT_TRUE (ShownComponent::giveFocusTo (box));

    Recording r;
    laf.drawComboBox (r.g, 100, 24, false, 76, 0, 24, 24, box);
    ASSERT_GE (r.size(), 2u);

    EXPECT_TRUE (colourIs (r[1], 0xb2808080));
    EXPECT_EQ (lineThicknessOf (r[1]), 2.0f);
}

struct FontCase
{
    // The text font follows the height of the box: 0.85 of it, but never above 15. So 12 gives
    // 10.2, 17 gives 14.45, 18 would give 15.3 and is held to 15, and 40 stays at 15.
    int boxHeight;
    float textHeight;
};

void PrintTo (const FontCase& c, std::ostream* os)    { *os << "box " << c.boxHeight << " high"; }

class ComboBoxFonts  : public ::testing::TestWithParam<FontCase> {};

TEST_P (ComboBoxFonts, TextFontFollowsTheBoxListFontIsFifteen)
{
    TemplateLookAndFeel laf;
    juce::ComboBox box;
    box.setSize (100, GetParam().boxHeight);

    juce::Font text, list;
    laf.getComboBoxFonts (text, list, box);

    EXPECT_FLOAT_EQ (text.getHeight(), GetParam().textHeight);
    EXPECT_FALSE (text.isBold());
    EXPECT_FLOAT_EQ (list.getHeight(), 15.0f);
    EXPECT_FALSE (list.isBold());
    EXPECT_FLOAT_EQ (laf.getComboBoxFont (box).getHeight(), GetParam().textHeight);
}

INSTANTIATE_TEST_SUITE_P (Heights, ComboBoxFonts, ::testing::Values (
    FontCase { 12, 10.2f }, FontCase { 17, 14.45f }, FontCase { 18, 15.0f }, FontCase { 40, 15.0f }));

//==============================================================================
enum class ListKind { comboBoxList, popupMenu };

struct StripeCase
{
    const char* name;
    ListKind kind;
    int height;
    std::vector<int> rows;
};

class StripedList  : public ::testing::TestWithParam<StripeCase> {};

TEST_P (StripedList, WhiteWithFaintBlueStripesEveryThirdRow)
{
    const auto& c = GetParam();
    TemplateLookAndFeel laf;

    Recording r;

    if (c.kind == ListKind::comboBoxList)
        laf.drawComboBoxPopupBackground (r.g, 50, c.height);
    else
        laf.drawPopupMenuBackground (r.g, 50, c.height);

    // The expected fills are the white background, one stripe for each listed row, then the
    // outline.
    ASSERT_EQ (r.size(), 2u + c.rows.size());

    EXPECT_TRUE (colourIs (r[0], 0xffffffff));

    for (size_t i = 0; i < c.rows.size(); ++i)
    {
        EXPECT_TRUE (colourIs (r[1 + i], 0xfff0f8fa));
        EXPECT_EQ (r[1 + i].bounds, juce::Rectangle<float> (0.0f, (float) c.rows[i], 50.0f, 1.0f));
    }

    const auto& outline = r[r.size() - 1];
    EXPECT_TRUE (colourIs (outline, 0x99000000));
    EXPECT_EQ (lineThicknessOf (outline), 1.0f);
    EXPECT_EQ (outline.bounds, juce::Rectangle<float> (0.0f, 0.0f, 50.0f, (float) c.height));
}

// Stripes sit at rows 0, 3, 6 and so on while below the height. 10 rows give 0, 3, 6 and 9, while
// 9 rows stop at 6, and a single row still gets a stripe at 0.
INSTANTIATE_TEST_SUITE_P (Cases, StripedList, ::testing::Values (
    StripeCase { "comboListOf10", ListKind::comboBoxList, 10, { 0, 3, 6, 9 } },
    StripeCase { "comboListOf9",  ListKind::comboBoxList, 9,  { 0, 3, 6 } },
    StripeCase { "menuOf10",      ListKind::popupMenu,    10, { 0, 3, 6, 9 } },
    StripeCase { "menuOf1",       ListKind::popupMenu,    1,  { 0 } }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
/** The combo box's drop-down list is a popup menu that targets the box. */
class PopupMenuTarget  : public ::testing::Test
{
protected:
    // "Copy" gives four glyphs, so every expected list below has four heights.
    PopupMenuTarget()
    {
        box.setSize (100, 24);
        item.text = "Copy";
        item.itemID = 1;
    }

    // Draws the item unhighlighted in a 200 by 30 row and returns the height of each glyph drawn.
    std::vector<float> glyphHeightsOfItemDrawnFor (const juce::PopupMenu::Options& options)
    {
        Recording r;
        laf.drawPopupMenuItemWithOptions (r.g, { 0, 0, 200, 30 }, false, item, options);

        std::vector<float> heights;

        for (auto& glyph : r.context.getGlyphs())
            heights.push_back (glyph.font.getHeight());

        return heights;
    }

    TemplateLookAndFeel laf;
    juce::ComboBox box;
    juce::PopupMenu::Item item;
};

TEST_F (PopupMenuTarget, ComboBoxListRowsUseTheListFont)
{
    EXPECT_EQ (glyphHeightsOfItemDrawnFor (juce::PopupMenu::Options().withTargetComponent (&box)),
               std::vector<float> (4, 15.0f));
}

TEST_F (PopupMenuTarget, OtherMenusKeepTheMenuFont)
{
    // The text editor's context menu has no target component.
    EXPECT_EQ (glyphHeightsOfItemDrawnFor (juce::PopupMenu::Options()), std::vector<float> (4, 17.0f));

    juce::Label label;
    // A label as the target is not a combo box, so the menu font is kept.
    EXPECT_EQ (glyphHeightsOfItemDrawnFor (juce::PopupMenu::Options().withTargetComponent (&label)),
               std::vector<float> (4, 17.0f));
}

TEST_F (PopupMenuTarget, RowsAreSizedForTheirFont)
{
    int width = 0, comboHeight = 0, menuHeight = 0;
    laf.getIdealPopupMenuItemSizeWithOptions ("Copy", false, -1, width, comboHeight,
                                              juce::PopupMenu::Options().withTargetComponent (&box));
    laf.getIdealPopupMenuItemSizeWithOptions ("Copy", false, -1, width, menuHeight, juce::PopupMenu::Options());

    // 15 x 1.3 = 19.5 rounds up to 20, and 17 x 1.3 = 22.1 rounds down to 22. The -1 asks for no
    // standard item height.
    EXPECT_EQ (comboHeight, 20);   // 15 x 1.3
    EXPECT_EQ (menuHeight, 22);    // 17 x 1.3
}

TEST_F (PopupMenuTarget, MenuFontIsBackOnceTheListIsDrawn)
{
    // The list font is only used while the item is drawn for the box. Afterwards getPopupMenuFont
    // gives 17 again.
    glyphHeightsOfItemDrawnFor (juce::PopupMenu::Options().withTargetComponent (&box));
    EXPECT_FLOAT_EQ (laf.getPopupMenuFont().getHeight(), 17.0f);
}

//==============================================================================
/** Menus really shown on the desktop, drawn through the look. */
class ShownPopupMenu  : public ::testing::Test
{
protected:
    ShownPopupMenu()
    {
        shown.setLookAndFeel (&laf);
    }

    ~ShownPopupMenu() override
    {
        // Menus are dismissed and the loop runs until no window named "menu" is left, with a
        // limit, before the look is detached.
        juce::PopupMenu::dismissAllActiveMenus();
        MessageLoop::runUntil ([] { return findMenuWindow() == nullptr; }, 3000);
        shown.setLookAndFeel (nullptr);
    }

    // Menu windows are found by name among the desktop's components, and the first match is
    // returned.
    static juce::Component* findMenuWindow()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu")
                return c;

        return nullptr;
    }

    // With no menu window, this returns an empty recording.
    static RecordingGraphicsContext paintMenuWindow()
    {
        Recording r;

        if (auto* menu = findMenuWindow())
            menu->paintEntireComponent (r.g, false);

        return r.context;
    }

    TemplateLookAndFeel laf;
    ShownComponent shown;
};

TEST_F (ShownPopupMenu, ComboBoxDropDownListHasStripesAndTheListFont)
{
    juce::ComboBox box;
    box.setBounds (10, 10, 150, 24);
    box.addItem ("In 1", 1);
    box.addItem ("In 2", 2);
    shown.addAndMakeVisible (box);

    box.showPopup();
    ASSERT_NE (findMenuWindow(), nullptr);

    const auto r = paintMenuWindow();
    // A stripe is a flat, 1-pixel-high fill in the stripe colour. A list of two items must still
    // get more than three of them.
    const auto stripes = std::count_if (r.getFills().begin(), r.getFills().end(),
                                        [] (const RecordedFill& f)
                                        {
                                            return ! f.isGradient() && f.colour() == Colour (0xfff0f8fa)
                                                    && f.bounds.getHeight() == 1.0f;
                                        });
    EXPECT_GT (stripes, 3);

    const auto glyphs = r.getGlyphs();
    ASSERT_FALSE (glyphs.empty());

    for (auto& glyph : glyphs)
        EXPECT_FLOAT_EQ (glyph.font.getHeight(), 15.0f);
}

TEST_F (ShownPopupMenu, ContextMenuKeepsTheMenuFont)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&laf);
    menu.addItem (1, "Copy");
    menu.addItem (2, "Paste");
    // The menu window is looked for at once, right after showMenuAsync returns.
    menu.showMenuAsync (juce::PopupMenu::Options());
    ASSERT_NE (findMenuWindow(), nullptr);

    const auto r = paintMenuWindow();
    const auto glyphs = r.getGlyphs();
    ASSERT_FALSE (glyphs.empty());

    // 17, fitted into the row's height as JUCE's menu items are.
    for (auto& glyph : glyphs)
        EXPECT_FLOAT_EQ (glyph.font.getHeight(), juce::jmin (17.0f, 22.0f / 1.3f));
}
