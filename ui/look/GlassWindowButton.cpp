/*
 * Paints a title-bar button in three layers: a grey bezel circle, a tinted glass sphere from
 * LookAndFeel_V2::drawGlassSphere inside it, and the normal or toggled symbol on top. All three
 * share one opacity, taken from the mouse state and the enabled state.
 */
#include "GlassWindowButton.h"

GlassWindowButton::GlassWindowButton (const juce::String& name,
                                      const juce::Colour& colourToUse,
                                      const juce::Path& normal,
                                      const juce::Path& toggled)
    : juce::Button (name),
      colour (colourToUse),
      normalShape (normal),
      toggledShape (toggled)
{
}

GlassWindowButton::~GlassWindowButton() = default;

void GlassWindowButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    // The opacity is 1 when pressed, 0.8 when hovered and 0.55 at rest. Disabling halves it, so a
    // disabled button at rest is drawn at 0.275.
    auto alpha = isMouseOverButton ? (isButtonDown ? 1.0f : 0.8f) : 0.55f;

    if (! isEnabled())
        alpha *= 0.5f;

    // The largest circle that fits, centred along the longer side.
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    float x = 0.0f, y = 0.0f, diam;

    if (w < h)
    {
        diam = w;
        y = (h - w) * 0.5f;
    }
    else
    {
        diam = h;
        x = (w - h) * 0.5f;
    }

    // Keeps 90% of the circle, centred. Example: a 20 by 16 button gets diam 16 at x 2, which
    // becomes 14.4 at (2.8, 0.8).
    x += diam * 0.05f;
    y += diam * 0.05f;
    diam *= 0.9f;

    // Light at the bottom, darker at the top.
    g.setGradientFill (juce::ColourGradient (juce::Colour::greyLevel (0.9f).withAlpha (alpha), 0.0f, y + diam,
                                             juce::Colour::greyLevel (0.6f).withAlpha (alpha), 0.0f, y,
                                             false));
    g.fillEllipse (x, y, diam, diam);

    x += 2.0f;
    y += 2.0f;
    diam -= 4.0f;

    juce::LookAndFeel_V2::drawGlassSphere (g, x, y, diam, colour.withAlpha (alpha), 1.0f);

    const auto& shape = getToggleState() ? toggledShape : normalShape;

    g.setColour (juce::Colours::black.withAlpha (alpha * 0.6f));
    // The symbol fills the middle 40% of the sphere and keeps its proportions.
    g.fillPath (shape, shape.getTransformToScaleToFit (x + diam * 0.3f, y + diam * 0.3f,
                                                       diam * 0.4f, diam * 0.4f,
                                                       true, juce::Justification::centred));
}
