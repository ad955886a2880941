#include "ProgramIcon.h"

// The icon's SVG text, made from the installed icon file when the program is built.
extern const char* const programIconSvg;

namespace ProgramIcon
{
    juce::Image render (int size)
    {
        const auto xml = juce::parseXML (juce::String::fromUTF8 (programIconSvg));

        if (xml == nullptr)
            return {};

        const auto drawable = juce::Drawable::createFromSVG (*xml);

        if (drawable == nullptr)
            return {};

        juce::Image image (juce::Image::ARGB, size, size, true);
        juce::Graphics g (image);
        drawable->drawWithin (g, { 0.0f, 0.0f, (float) size, (float) size }, juce::RectanglePlacement::centred, 1.0f);
        return image;
    }

    void applyTo (juce::Component& topLevelWindow)
    {
        // Window managers scale it down for a task bar; 64 pixels is sharp in a switcher.
        static const auto icon = render (64);

        if (auto* peer = topLevelWindow.getPeer(); peer != nullptr && icon.isValid())
            peer->setIcon (icon);
    }
}
