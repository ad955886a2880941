/*
 * Builds every outline with createRoundedPath, corner by corner, fills it with layered
 * ColourGradients and then strokes it. createOutline turns the flatOn flags into per-corner
 * rounding, so a flat side squares both of its corners. createBaseColour and contrasting shade a
 * control's colour for focus, hover and press before it reaches the shapes. No state is kept
 * between calls, and the two clipped fills in drawGlassLozenge restore the Graphics state through
 * ScopedSaveState.
 */
#include "GlassDrawing.h"

namespace GlassDrawing
{
    using juce::Colour;
    namespace Colours = juce::Colours;
    using juce::ColourGradient;

    namespace
    {
        constexpr auto pi = juce::MathConstants<float>::pi;

        // A corner is round unless the shape is flat on one of its two sides.
        void createOutline (juce::Path& path, float x, float y, float w, float h, float cs,
                            bool flatOnLeft, bool flatOnRight, bool flatOnTop, bool flatOnBottom)
        {
            createRoundedPath (path, x, y, w, h, cs,
                               ! (flatOnLeft  || flatOnTop),
                               ! (flatOnRight || flatOnTop),
                               ! (flatOnLeft  || flatOnBottom),
                               ! (flatOnRight || flatOnBottom));
        }
    }

    Colour contrasting (Colour colour, float amount) noexcept
    {
        // Example: (200, 200, 0) sums to 400 and gets black. Mid grey (128, 128, 128) sums to
        // exactly 384 and also gets black, while (127, 127, 127) gets white.
        const auto sum = (int) colour.getRed() + (int) colour.getGreen() + (int) colour.getBlue();
        return colour.overlaidWith ((sum >= 384 ? Colours::black : Colours::white).withAlpha (amount));
    }

    Colour createBaseColour (Colour buttonColour, bool hasKeyboardFocus, bool isMouseOver, bool isButtonDown) noexcept
    {
        // The focus saturation is applied first. Pressing wins over hovering, so a button that is
        // both pressed and hovered shifts by 0.2 only.
        const auto baseColour = buttonColour.withMultipliedSaturation (hasKeyboardFocus ? 1.3f : 0.9f);

        if (isButtonDown)
            return contrasting (baseColour, 0.2f);

        if (isMouseOver)
            return contrasting (baseColour, 0.1f);

        return baseColour;
    }

    void createRoundedPath (juce::Path& path, float x, float y, float w, float h, float cs,
                            bool curveTopLeft, bool curveTopRight, bool curveBottomLeft, bool curveBottomRight)
    {
        // The path runs clockwise from the top-left corner. JUCE arc angles start at twelve
        // o'clock and turn clockwise, so 1.5π to 2π sweeps from the left side up to the top, and
        // each later arc turns a further quarter. addArc joins each arc to the current point with
        // a line. The callers here keep cs at most half of w and h, so no two arcs overlap.
        const auto d = cs * 2.0f;

        if (curveTopLeft)
        {
            path.startNewSubPath (x, y + cs);
            path.addArc (x, y, d, d, pi * 1.5f, pi * 2.0f);
        }
        else
        {
            path.startNewSubPath (x, y);
        }

        if (curveTopRight)
        {
            path.lineTo (x + w - cs, y);
            path.addArc (x + w - d, y, d, d, 0.0f, pi * 0.5f);
        }
        else
        {
            path.lineTo (x + w, y);
        }

        if (curveBottomRight)
        {
            path.lineTo (x + w, y + h - cs);
            path.addArc (x + w - d, y + h - d, d, d, pi * 0.5f, pi);
        }
        else
        {
            path.lineTo (x + w, y + h);
        }

        if (curveBottomLeft)
        {
            path.lineTo (x + cs, y + h);
            path.addArc (x, y + h - d, d, d, pi, pi * 1.5f);
        }
        else
        {
            path.lineTo (x, y + h);
        }

        path.closeSubPath();
    }

    void drawShinyButtonShape (juce::Graphics& g, float x, float y, float w, float h,
                               float maxCornerSize, Colour baseColour, float strokeWidth,
                               bool flatOnLeft, bool flatOnRight, bool flatOnTop, bool flatOnBottom)
    {
        // Nothing is drawn when either side is no more than 1.1 stroke widths.
        if (w <= strokeWidth * 1.1f || h <= strokeWidth * 1.1f)
            return;

        // Example: a 100 by 20 bar with maxCornerSize 4 gets 4-pixel corners. With maxCornerSize
        // 0, as the menu bar and slider bars pass, every corner is square.
        const auto cs = juce::jmin (maxCornerSize, w * 0.5f, h * 0.5f);

        juce::Path outline;
        createOutline (outline, x, y, w, h, cs, flatOnLeft, flatOnRight, flatOnTop, flatOnBottom);

        const auto blue = Colour (0xff0000ff);

        // Both points have x = 0, so the shade changes only downwards: from the unaltered base
        // colour at the top (white at zero opacity changes nothing) to a faint blue at the bottom.
        ColourGradient cg (baseColour.overlaidWith (Colours::white.withAlpha (0.0f)), 0.0f, y,
                           baseColour.overlaidWith (blue.withAlpha (0.03f)), 0.0f, y + h,
                           false);

        // The abrupt change in the middle is what makes the upper half look lit.
        cg.addColour (0.5,  baseColour.overlaidWith (Colours::white.withAlpha (0.2f)));
        cg.addColour (0.51, baseColour.overlaidWith (blue.withAlpha (0.07f)));

        g.setGradientFill (cg);
        g.fillPath (outline);

        g.setColour (Colours::black.withAlpha (0.5f));
        g.strokePath (outline, juce::PathStrokeType (strokeWidth));
    }

    void drawGlassSphere (juce::Graphics& g, float x, float y, float diameter,
                          Colour colour, float outlineThickness)
    {
        // A sphere no wider than its outline is not drawn.
        if (diameter <= outlineThickness)
            return;

        juce::Path ball;
        ball.addEllipse (x, y, diameter, diameter);

        {
            const auto pale = Colours::white.overlaidWith (colour.withMultipliedAlpha (0.3f));

            ColourGradient cg (pale, 0.0f, y, pale, 0.0f, y + diameter, false);
            cg.addColour (0.4, Colours::white.overlaidWith (colour));

            g.setGradientFill (cg);
            g.fillPath (ball);
        }

        // The highlight is an ellipse 60% wide and 40% tall across the top, white at 6% down and
        // fading to clear by 30%.
        g.setGradientFill (ColourGradient (Colours::white, 0.0f, y + diameter * 0.06f,
                                           Colours::transparentWhite, 0.0f, y + diameter * 0.3f,
                                           false));
        g.fillEllipse (x + diameter * 0.2f, y + diameter * 0.05f, diameter * 0.6f, diameter * 0.4f);

        {
            // The gradient is radial and centred, with a radius of half the diameter. It stays
            // clear to 70% of that radius and then darkens towards the rim, more for a thicker
            // outline and less for a translucent colour. Thickness 1 and alpha 1 give black at 0.5
            // opacity at the edge.
            ColourGradient cg (Colours::transparentBlack,
                               x + diameter * 0.5f, y + diameter * 0.5f,
                               Colours::black.withAlpha (0.5f * outlineThickness * colour.getFloatAlpha()),
                               x, y + diameter * 0.5f,
                               true);

            cg.addColour (0.7, Colours::transparentBlack);
            cg.addColour (0.8, Colours::black.withAlpha (0.1f * outlineThickness));

            g.setGradientFill (cg);
            g.fillPath (ball);
        }

        g.setColour (Colours::black.withAlpha (0.5f * colour.getFloatAlpha()));
        g.drawEllipse (x, y, diameter, diameter, outlineThickness);
    }

    void drawGlassLozenge (juce::Graphics& g, float x, float y, float w, float h,
                           Colour colour, float outlineThickness,
                           bool flatOnLeft, bool flatOnRight, bool flatOnTop, bool flatOnBottom)
    {
        if (w <= outlineThickness || h <= outlineThickness)
            return;

        const auto ix = (int) x;
        const auto iy = (int) y;
        const auto iw = (int) w;
        const auto ih = (int) h;

        // Half the shorter side, so the ends are full semicircles when both of their corners are
        // round.
        const auto cs = juce::jmin (w * 0.5f, h * 0.5f);
        // How far the end shading reaches. Example: a 100 by 20 lozenge has cs = 10 and edge = 15
        // + 0 = 15; a tall 10 by 20 one has cs = 5 and edge = 15 + 10 = 25.
        const auto edge = h * 0.75f + (h - cs * 2.0f);
        const auto iedge = (int) edge;

        juce::Path outline;
        createOutline (outline, x, y, w, h, cs, flatOnLeft, flatOnRight, flatOnTop, flatOnBottom);

        const auto dark = colour.darker (0.2f);

        {
            // The body is dark at the very top and bottom, fades in by 3% and 97%, and reaches the
            // full colour at 40%.
            ColourGradient cg (dark, 0.0f, y, dark, 0.0f, y + h, false);

            cg.addColour (0.03, colour.withMultipliedAlpha (0.3f));
            cg.addColour (0.4,  colour);
            cg.addColour (0.97, colour.withMultipliedAlpha (0.3f));

            g.setGradientFill (cg);
            g.fillPath (outline);
        }

        // Shading of the round ends, each clipped to its own end.
        ColourGradient ends (Colours::transparentBlack, x + edge, y + h * 0.5f,
                             dark, x, y + h * 0.5f,
                             true);

        // Example with cs = 10 and edge = 15: clear out to about 0.67 of the radius, dark at 0.3
        // opacity by about 0.83, and fully dark at the rim, so only the outer third is shaded.
        ends.addColour (1.0 - (cs * 0.5f)  / edge, Colours::transparentBlack);
        ends.addColour (1.0 - (cs * 0.25f) / edge, dark.withMultipliedAlpha (0.3f));

        // An end is shaded only when both of its corners are round, which matches createOutline's
        // corner rule.
        if (! (flatOnLeft || flatOnTop || flatOnBottom))
        {
            juce::Graphics::ScopedSaveState state (g);

            g.setGradientFill (ends);
            g.reduceClipRegion (ix, iy, iedge, ih);
            g.fillPath (outline);
        }

        if (! (flatOnRight || flatOnTop || flatOnBottom))
        {
            ends.point1 = { x + w - edge, y + h * 0.5f };
            ends.point2 = { x + w, y + h * 0.5f };

            juce::Graphics::ScopedSaveState state (g);

            g.setGradientFill (ends);
            // The two extra pixels reach x + w even when truncating x and w leaves ix + iw short
            // of it.
            g.reduceClipRegion (ix + iw - iedge, iy, iedge + 2, ih);
            g.fillPath (outline);
        }

        {
            // The highlight is a smaller copy of the outline over the top 40%, 0.1·cs down, pulled
            // in by 0.4·cs at each round end.
            const auto leftIndent  = flatOnLeft  ? 0.0f : cs * 0.4f;
            const auto rightIndent = flatOnRight ? 0.0f : cs * 0.4f;

            juce::Path highlight;
            createOutline (highlight,
                           x + leftIndent, y + cs * 0.1f,
                           w - (leftIndent + rightIndent), h * 0.4f,
                           cs * 0.4f,
                           flatOnLeft, flatOnRight, flatOnTop, flatOnBottom);

            g.setGradientFill (ColourGradient (colour.brighter (10.0f), 0.0f, y + h * 0.06f,
                                               Colours::transparentWhite, 0.0f, y + h * 0.4f,
                                               false));
            g.fillPath (highlight);
        }

        g.setColour (colour.darker (0.4f).withMultipliedAlpha (1.5f));
        g.strokePath (outline, juce::PathStrokeType (outlineThickness));
    }
}
