/*
 * Checks TemplateLookAndFeel's document window parts: title bar shading and title text, the window
 * buttons and their symbols, the button layout and the corner resizer. ProgramWindow builds a
 * window the way the program does, with a second colour set through setSecondWindowColour. The
 * TitleBar fixture records drawDocumentWindowTitleBar into a 600 x 26 context to check fills and
 * glyph positions, while RenderedTitleBar draws into real pixels to check colours. Button tests
 * create buttons through createDocumentWindowButton and treat the last fill a GlassWindowButton
 * paints as its symbol, so that fill must stay last.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/look/GlassWindowButton.h"
#include "ui/look/TemplateLookAndFeel.h"
#include "support/RecordingGraphicsContext.h"
#include "support/ShownComponent.h"

using juce::Colour;

namespace
{
    // The bottom colour of the title bar gradient and the window's own background.
    const Colour windowBackground (0xffeff2f3);
    // The top colour of the gradient when set on a window; it is also the close button's tint.
    const Colour secondWindowColour (0xff3273a1);

    // Used both as the window's name and as the string measured to predict glyph positions.
    const juce::String title ("Arvella version 1.2 - R688");

    /** A window as the program builds them: background, second colour, all three buttons. */
    struct ProgramWindow  : public juce::DocumentWindow
    {
        // onDesktop is passed to DocumentWindow as its add-to-desktop flag.
        explicit ProgramWindow (bool onDesktop)
            : DocumentWindow (title, windowBackground, allButtons, onDesktop)
        {
            // Without this call the title bar is flat, as the plain-window test shows.
            TemplateLookAndFeel::setSecondWindowColour (*this, secondWindowColour);
        }
    };

    bool channelsNear (Colour a, Colour b, int tolerance)
    {
        // Compares red, green and blue only; alpha is ignored.
        return std::abs ((int) a.getRed()   - (int) b.getRed())   <= tolerance
            && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
            && std::abs ((int) a.getBlue()  - (int) b.getBlue())  <= tolerance;
    }
}

//==============================================================================
class TitleBar  : public ::testing::Test
{
protected:
    // Draws a 600 x 26 title bar whose free span, between any buttons, starts at titleSpaceX and
    // is titleSpaceW wide. onLeft and icon are passed to the look unchanged.
    RecordingGraphicsContext drawTitleBar (juce::DocumentWindow& window, int titleSpaceX, int titleSpaceW,
                                           bool onLeft = false, const juce::Image* icon = nullptr)
    {
        Recording r (juce::Rectangle<int> (0, 0, 600, 26));
        laf.drawDocumentWindowTitleBar (window, r.g, 600, 26, titleSpaceX, titleSpaceW, icon, onLeft);
        return r.context;
    }

    // 0.65 of the 26-pixel bar, that is 16.9, in bold, matching the glyph heights checked below.
    // It is used to predict text widths.
    static juce::Font titleFont()      { return juce::Font (26.0f * 0.65f, juce::Font::bold); }

    TemplateLookAndFeel laf;
    // Not on the desktop, so the window is never active.
    ProgramWindow window { false };
};

TEST_F (TitleBar, ShadedFromTheSecondColourDownToTheBackground)
{
    const auto r = drawTitleBar (window, 6, 500);
    ASSERT_GT (r.size(), 1u);

    EXPECT_TRUE (rectNear (r[0].bounds, { 0.0f, 0.0f, 600.0f, 26.0f }));
    // Stop 0 at the top is the second colour and stop 1 at y 26 is the background.
    EXPECT_TRUE (gradientIs (r[0], false, { 0.0f, 0.0f }, { 0.0f, 26.0f },
                             { { 0.0, 0xff3273a1 }, { 1.0, 0xffeff2f3 } }));
}

TEST_F (TitleBar, WindowWithoutASecondColourGetsAFlatBar)
{
    // A window that was never given a second colour.
    juce::DocumentWindow plain ("Plain", windowBackground, juce::DocumentWindow::allButtons, false);

    const auto r = drawTitleBar (plain, 6, 500);
    ASSERT_GT (r.size(), 1u);
    // Both stops fall back to the background, giving a flat bar drawn as a gradient.
    EXPECT_TRUE (gradientIs (r[0], false, { 0.0f, 0.0f }, { 0.0f, 26.0f },
                             { { 0.0, 0xffeff2f3 }, { 1.0, 0xffeff2f3 } }));
}

TEST_F (TitleBar, TitleIsBoldAtSixtyFiveHundredthsOfTheBarCentredOnTheWholeBar)
{
    const auto r = drawTitleBar (window, 6, 500);
    const auto glyphs = r.getGlyphs();
    ASSERT_FALSE (glyphs.empty());

    for (auto& glyph : glyphs)
    {
        EXPECT_FLOAT_EQ (glyph.font.getHeight(), 16.9f);
        EXPECT_TRUE (glyph.font.isBold());
    }

    const auto textW = titleFont().getStringWidth (title);
    // The title is centred on the whole 600-pixel bar, not on the free span, using integer halving
    // of the measured width.
    EXPECT_FLOAT_EQ (glyphs.front().origin.x, (float) ((600 - textW) / 2));
}

TEST_F (TitleBar, NeverRunsIntoTheButtons)
{
    // Centred, it would end past the free span's end at 356.
    const auto textW = titleFont().getStringWidth (title);
    // Precondition: the title fits inside the 350-pixel span, so no ellipsis is needed.
    ASSERT_LT (textW, 350);
    // Precondition: centred, its end would pass 356, the free span's end (6 + 350).
    ASSERT_GT ((600 - textW) / 2 + textW, 356);

    const auto r = drawTitleBar (window, 6, 350);
    const auto glyphs = r.getGlyphs();
    ASSERT_FALSE (glyphs.empty());
    // The title is pushed left until it ends exactly at the span's end.
    EXPECT_FLOAT_EQ (glyphs.front().origin.x, (float) (356 - textW));
    // Every character still gets a glyph, so the title is moved, not shortened.
    EXPECT_EQ (glyphs.size(), (size_t) title.removeCharacters (" ").length());
}

TEST_F (TitleBar, TooLongTitleGetsTheFreeSpanAndAnEllipsis)
{
    // A free span from 6 to 66.
    const auto r = drawTitleBar (window, 6, 60);
    const auto glyphs = r.getGlyphs();
    ASSERT_FALSE (glyphs.empty());

    EXPECT_FLOAT_EQ (glyphs.front().origin.x, 6.0f);
    // The last glyph ends within half a pixel of the span's end.
    EXPECT_LE (glyphs.back().bounds.getRight(), 66.0f + 0.5f);
    // Fewer glyphs than characters: the title was cut to fit.
    EXPECT_LT (glyphs.size(), (size_t) title.removeCharacters (" ").length());
}

TEST_F (TitleBar, TitleOnTheLeftStartsWhereTheFreeSpanStarts)
{
    const auto r = drawTitleBar (window, 40, 500, true);
    const auto glyphs = r.getGlyphs();
    ASSERT_FALSE (glyphs.empty());
    // With the title on the left it starts at the span's start, not centred.
    EXPECT_FLOAT_EQ (glyphs.front().origin.x, 40.0f);
}

TEST_F (TitleBar, InactiveWindowHasTheLighterTitleAndFadedIcon)
{
    // Precondition: never added to the desktop, so the inactive colours apply.
    ASSERT_FALSE (window.isActiveWindow());

    // 32 x 16 and fully transparent; only its placement and alpha are checked.
    juce::Image icon (juce::Image::ARGB, 32, 16, true);
    const auto r = drawTitleBar (window, 6, 500, false, &icon);

    // The icon is font height (16) high and keeps its proportions: 32 + 4 wide.
    const auto textW = titleFont().getStringWidth (title);
    // The icon and title are centred as one block of textW + 36.
    const auto textX = (600 - (textW + 36)) / 2;

    const auto image = std::find_if (r.getFills().begin(), r.getFills().end(),
                                     [] (const RecordedFill& f) { return f.kind == RecordedFill::Kind::image; });
    ASSERT_NE (image, r.getFills().end());
    // The icon starts 2 in from the block's left, and at y 5 it is centred vertically in the
    // 26-pixel bar.
    EXPECT_TRUE (rectNear (image->bounds, { (float) textX + 2.0f, 5.0f, 32.0f, 16.0f }));
    // An alpha of 153, fainter than opaque, for an inactive window.
    EXPECT_EQ (image->colour().getAlpha(), 153);

    const auto glyphs = r.getGlyphs();
    ASSERT_FALSE (glyphs.empty());
    // The title starts after the 36 pixels taken by the icon.
    EXPECT_FLOAT_EQ (glyphs.front().origin.x, (float) (textX + 36));

    for (auto& glyph : glyphs)
        EXPECT_TRUE (colourIs (glyph, 0xff8e9091));
}

//==============================================================================
/** The title bar of a window on the desktop, rendered into pixels. */
class RenderedTitleBar  : public ::testing::Test
{
protected:
    RenderedTitleBar()
    {
        // The window draws with the look under test from construction on.
        window.setLookAndFeel (&laf);
        window.setBounds (100, 100, 600, 200);
    }

    ~RenderedTitleBar() override
    {
        // Detaches the look before the fixture's members are destroyed.
        window.setLookAndFeel (nullptr);
    }

    juce::Image renderTitleBar (const juce::String& name)
    {
        // The drawn title comes from the window's name.
        window.setName (name);

        const auto area = window.getTitleBarArea();
        juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g (image);
        // A free span from 6 to 100 short of the bar's right end, with no icon and the title
        // centred.
        laf.drawDocumentWindowTitleBar (window, g, area.getWidth(), area.getHeight(),
                                        6, area.getWidth() - 100, nullptr, false);
        return image;
    }

    // Where the title is fully inked, its pixels are the title colour itself.
    Colour mostInkedTitlePixel()
    {
        // The same bar with and without the title. Where they differ most, the title's ink is
        // strongest.
        const auto withTitle = renderTitleBar (title);
        const auto without = renderTitleBar ({});

        Colour mostInked;
        // Starting at -1 makes the first pixel win even when both images are identical.
        int largestDifference = -1;

        for (int y = 0; y < withTitle.getHeight(); ++y)
        {
            for (int x = 0; x < withTitle.getWidth(); ++x)
            {
                const auto a = withTitle.getPixelAt (x, y), b = without.getPixelAt (x, y);
                const auto difference = std::abs ((int) a.getRed()   - (int) b.getRed())
                                      + std::abs ((int) a.getGreen() - (int) b.getGreen())
                                      + std::abs ((int) a.getBlue()  - (int) b.getBlue());

                if (difference > largestDifference)
                {
                    largestDifference = difference;
                    mostInked = a;
                }
            }
        }

        return mostInked;
    }

    TemplateLookAndFeel laf;
    ProgramWindow window { true };
};

TEST_F (RenderedTitleBar, BlueAtTheTopNearlyBackgroundAtTheBottom)
{
    const auto image = renderTitleBar ({});
    // The title bar area is 26 pixels high, matching the gradient's span.
    ASSERT_EQ (image.getHeight(), 26);

    // Pixel centres lie half a row into the gradient.
    for (int y : { 0, 13, 25 })
    {
        // Row 13 samples at 13.5 / 26, about 0.52 of the way from the second colour to the
        // background.
        const auto expected = secondWindowColour.interpolatedWith (windowBackground, ((float) y + 0.5f) / 26.0f);
        EXPECT_TRUE (channelsNear (image.getPixelAt (3, y), expected, 4))
            << "row " << y << ": " << image.getPixelAt (3, y).toString() << ", expected " << expected.toString();
    }
}

TEST_F (RenderedTitleBar, InactiveTitleIsTheLighterGrey)
{
    ASSERT_FALSE (window.isActiveWindow());

    const auto pixel = mostInkedTitlePixel();
    // Within 2 per channel of the inactive title colour.
    EXPECT_TRUE (channelsNear (pixel, Colour (0xff8e9091), 2)) << pixel.toString();
}

TEST_F (RenderedTitleBar, ActiveTitleIsTheDarkerGrey)
{
    // The window must really become active, or the test would just repeat the inactive case.
    ASSERT_TRUE (ShownComponent::makeActive (window));

    const auto pixel = mostInkedTitlePixel();
    EXPECT_TRUE (channelsNear (pixel, Colour (0xff474849), 2)) << pixel.toString();
}

//==============================================================================
struct ButtonTypeCase
{
    const char* name;
    // A DocumentWindow button flag: 1 minimise, 2 maximise, 4 close. 3, 7 and 0 are combinations
    // or none.
    int type;
    const char* buttonName;   // nullptr: no button
    // Expected colour 0.4 of the way along the sphere's gradient.
    juce::uint32 tint;
};

class DocumentWindowButton  : public ::testing::TestWithParam<ButtonTypeCase> {};

TEST_P (DocumentWindowButton, OneGlassButtonPerTypeTintedForItsRole)
{
    const auto& c = GetParam();
    TemplateLookAndFeel laf;
    // The unique_ptr owns whatever the look returns, including null.
    std::unique_ptr<juce::Button> button (laf.createDocumentWindowButton (c.type));

    if (c.buttonName == nullptr)
    {
        // Only single-button flags get a button. Combinations and 0 return null.
        EXPECT_EQ (button, nullptr);
        return;
    }

    auto* glass = dynamic_cast<GlassWindowButton*> (button.get());
    ASSERT_NE (glass, nullptr);
    EXPECT_EQ (glass->getName(), c.buttonName);

    // Pressed under the pointer the sphere is opaque: its tint shows at 40 % of its height.
    glass->setSize (23, 26);
    Recording r;
    // Painted both highlighted and down, the state in which the tint shows at full strength.
    glass->paintButton (r.g, true, true);
    ASSERT_GE (r.size(), 2u);
    // The second fill is the sphere's gradient; the first is not checked.
    ASSERT_TRUE (r[1].isGradient());
    EXPECT_EQ (r[1].gradient().getColourAtPosition (0.4), Colour (c.tint));
}

// Minimise takes the window background's colour and close takes the second window colour. Maximise
// has a grey of its own.
INSTANTIATE_TEST_SUITE_P (Types, DocumentWindowButton, ::testing::Values (
    ButtonTypeCase { "minimise",      1, "minimise", 0xffeff2f3 },
    ButtonTypeCase { "maximise",      2, "maximise", 0xff9299a5 },
    ButtonTypeCase { "close",         4, "close",    0xff3273a1 },
    ButtonTypeCase { "minAndMax",     3, nullptr,    0 },
    ButtonTypeCase { "allThree",      7, nullptr,    0 },
    ButtonTypeCase { "none",          0, nullptr,    0 }),
    [] (const auto& info) { return std::string (info.param.name); });

namespace
{
    // The symbol is what a glass button fills last.
    juce::Path symbolOf (juce::Button& button, bool toggled)
    {
        // At 40 x 40 the symbols fill the square (13.6, 13.6, 12.8, 12.8) that the tests below
        // check.
        button.setSize (40, 40);
        // The toggle is set without notifying listeners, so only the painted symbol changes.
        button.setToggleState (toggled, juce::dontSendNotification);

        Recording r;
        dynamic_cast<GlassWindowButton&> (button).paintButton (r.g, false, false);
        // Assumes at least one fill was recorded; the last one is the symbol.
        return r[r.size() - 1].path;
    }
}

TEST (DocumentWindowButtonSymbols, CrossBarAndPlusFillTheirSquareAsDrawn)
{
    TemplateLookAndFeel laf;
    std::unique_ptr<juce::Button> close (laf.createDocumentWindowButton (4)),
                                  minimise (laf.createDocumentWindowButton (1)),
                                  maximise (laf.createDocumentWindowButton (2));

    // Each scaled into the square (13.6, 13.6, 12.8, 12.8) of a 40-pixel button's sphere.
    const auto cross = symbolOf (*close, false).getBounds();
    // The cross fills the whole square, diagonal to diagonal.
    EXPECT_TRUE (rectNear (cross, { 13.6f, 13.6f, 12.8f, 12.8f }, 0.01f));
    // The arms meet at the centre, so it is filled.
    EXPECT_TRUE (symbolOf (*close, false).contains (cross.getCentre()));

    // A bar a quarter as high as long.
    const auto bar = symbolOf (*minimise, false).getBounds();
    // 12.8 long and 3.2 high, centred vertically: 18.4 + 1.6 = 20, the button's middle.
    EXPECT_TRUE (rectNear (bar, { 13.6f, 18.4f, 12.8f, 3.2f }, 0.01f));

    const auto plus = symbolOf (*maximise, false);
    EXPECT_TRUE (rectNear (plus.getBounds(), { 13.6f, 13.6f, 12.8f, 12.8f }, 0.01f));
    EXPECT_TRUE (plus.contains (plus.getBounds().getCentre()));
    // A point 1 in from the plus's corner is empty, because its arms do not reach the corners.
    EXPECT_FALSE (plus.contains (plus.getBounds().getPosition() + juce::Point<float> (1.0f, 1.0f)));
}

TEST (DocumentWindowButtonSymbols, OnlyMaximiseChangesItsSymbolWhenToggled)
{
    TemplateLookAndFeel laf;

    // Minimise and close draw the same symbol whether toggled or not.
    for (int type : { 1, 4 })
    {
        std::unique_ptr<juce::Button> button (laf.createDocumentWindowButton (type));
        EXPECT_EQ (symbolOf (*button, true).getBounds(), symbolOf (*button, false).getBounds()) << type;
    }

    // Full screen: a hollow outline of a corner and an overlapping square.
    std::unique_ptr<juce::Button> maximise (laf.createDocumentWindowButton (2));
    const auto fullScreen = symbolOf (*maximise, true);
    const auto bounds = fullScreen.getBounds();

    EXPECT_TRUE (rectNear (bounds, { 13.6f, 13.6f, 12.8f, 12.8f }, 0.01f));
    // The full-screen symbol is hollow, so its centre is not filled.
    EXPECT_FALSE (fullScreen.contains (bounds.getCentre()));
    // A point 15 across and 65 down on a 175-unit grid over the bounds lies on the outline.
    EXPECT_TRUE (fullScreen.contains (bounds.getX() + bounds.getWidth() * 15.0f / 175.0f,
                                      bounds.getY() + bounds.getHeight() * 65.0f / 175.0f));
}

//==============================================================================
struct LayoutCase
{
    const char* name;
    bool onLeft;
    bool minimise, maximise, close;
    int minimiseX, maximiseX, closeX;   // relative to the title bar's left
};

class TitleBarButtonLayout  : public ::testing::TestWithParam<LayoutCase> {};

TEST_P (TitleBarButtonLayout, ButtonsInARowAsHighAsTheBar)
{
    const auto& c = GetParam();
    TemplateLookAndFeel laf;
    juce::DocumentWindow window ("W", windowBackground, juce::DocumentWindow::allButtons, false);
    // Plain TextButtons, since only their bounds are checked.
    juce::TextButton minimise, maximise, close;
    // A default, empty rectangle: the bounds a button keeps when it is not passed to the look.
    const juce::Rectangle<int> none;

    // A 26-pixel title bar at (10, 4), 600 wide: buttons 23 wide.
    laf.positionDocumentWindowButtons (window, 10, 4, 600, 26,
                                       c.minimise ? &minimise : nullptr,
                                       c.maximise ? &maximise : nullptr,
                                       c.close ? &close : nullptr,
                                       c.onLeft);

    // Each passed button must be exactly 23 x 26 at the title bar's top and its case's offset;
    // each one left out must be untouched.
    EXPECT_EQ (minimise.getBounds(), c.minimise ? juce::Rectangle<int> (10 + c.minimiseX, 4, 23, 26) : none);
    EXPECT_EQ (maximise.getBounds(), c.maximise ? juce::Rectangle<int> (10 + c.maximiseX, 4, 23, 26) : none);
    EXPECT_EQ (close.getBounds(),    c.close    ? juce::Rectangle<int> (10 + c.closeX,    4, 23, 26) : none);
}

// On the right, close sits at 572, 5 pixels after maximise (544 to 567), and minimise (521)
// touches maximise. On the left, close comes first at 4, followed by minimise and maximise.
INSTANTIATE_TEST_SUITE_P (Cases, TitleBarButtonLayout, ::testing::Values (
    LayoutCase { "right",         false, true,  true,  true,  600 - 79, 600 - 56, 600 - 28 },
    LayoutCase { "rightCloseOnly", false, false, false, true, 0,        0,        600 - 28 },
    LayoutCase { "left",          true,  true,  true,  true,  4 + 23,   4 + 46,   4 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (TitleBarButtonLayoutInWindow, ProgramWindowGetsItsGlassButtonsAtTheRightEnd)
{
    TemplateLookAndFeel laf;
    ProgramWindow window (false);
    // Setting the look on a window rebuilds and places its title bar buttons.
    window.setLookAndFeel (&laf);
    window.setBounds (0, 0, 650, 400);

    const auto titleBar = window.getTitleBarArea();
    // The title bar is 26 high, so the buttons come out 23 wide, as in the layout cases.
    ASSERT_EQ (titleBar.getHeight(), 26);

    const auto expectButton = [&] (juce::Button* b, const char* name, int fromRight)
    {
        ASSERT_NE (dynamic_cast<GlassWindowButton*> (b), nullptr) << name;
        EXPECT_EQ (b->getName(), name);
        // Same offsets from the right end as in the layout cases, at the title bar's top.
        EXPECT_EQ (b->getBounds(), juce::Rectangle<int> (titleBar.getRight() - fromRight, titleBar.getY(), 23, 26));
    };

    expectButton (window.getMinimiseButton(), "minimise", 79);
    expectButton (window.getMaximiseButton(), "maximise", 56);
    expectButton (window.getCloseButton(),    "close",    28);

    // Detaches the look before it is destroyed.
    window.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (CornerResizer, FourPairsOfDiagonalLines)
{
    TemplateLookAndFeel laf;

    Recording r;
    // A 20 x 16 corner, neither hovered nor dragged.
    laf.drawCornerResizer (r.g, 20, 16, false, false);
    // Eight fills: four pairs of a light line followed by a dark line.
    ASSERT_EQ (r.size(), 8u);

    // i = 0, 0.3, 0.6, 0.9; t = 16 x 0.075 = 1.2.
    const float steps[] = { 0.0f, 0.3f, 0.6f, 0.9f };

    for (size_t n = 0; n < 4; ++n)
    {
        const auto i = steps[n];
        const auto& light = r[2 * n];
        const auto& dark = r[2 * n + 1];

        EXPECT_TRUE (colourIs (light, 0xffd3d3d3));
        EXPECT_TRUE (colourIs (dark, 0xff555555));
        // 16 x 0.075 = 1.2, so the line thickness follows the height.
        EXPECT_NEAR (light.segmentThickness(), 1.2f, 1.0e-4f);
        EXPECT_NEAR (dark.segmentThickness(), 1.2f, 1.0e-4f);

        // The light line runs from (20i, 17) to (21, 16i), starting just below the area and ending
        // just right of it.
        EXPECT_NEAR (light.segment().getStart().getDistanceFrom ({ 20.0f * i, 17.0f }), 0.0f, 1.0e-3f) << n;
        EXPECT_NEAR (light.segment().getEnd().getDistanceFrom ({ 21.0f, 16.0f * i }), 0.0f, 1.0e-3f) << n;
        // The dark line is the light one shifted by the thickness, 1.2, along both its start and
        // its end.
        EXPECT_NEAR (dark.segment().getStart().getDistanceFrom ({ 20.0f * i + 1.2f, 17.0f }), 0.0f, 1.0e-3f) << n;
        EXPECT_NEAR (dark.segment().getEnd().getDistanceFrom ({ 21.0f, 16.0f * i + 1.2f }), 0.0f, 1.0e-3f) << n;
    }
}

TEST (CornerResizer, LooksTheSameHoveredOrDragged)
{
    TemplateLookAndFeel laf;

    Recording still, dragged;
    laf.drawCornerResizer (still.g, 20, 16, false, false);
    // Hovered and dragged must record the same fills as still.
    laf.drawCornerResizer (dragged.g, 20, 16, true, true);
    ASSERT_EQ (still.size(), dragged.size());

    for (size_t i = 0; i < still.size(); ++i)
    {
        EXPECT_EQ (still[i].bounds, dragged[i].bounds);
        // Bounds and fill are compared per fill, in order.
        EXPECT_EQ (still[i].fill, dragged[i].fill);
    }
}
