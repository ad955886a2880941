#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** What a window manager reads of a top-level window on the X server, read
    back through a connection of the test's own. */
namespace NativeWindowProperties
{
    struct SizeLimits
    {
        int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    };

    /** The minimum and maximum size of WM_NORMAL_HINTS, when it holds both. */
    std::optional<SizeLimits> sizeLimits (juce::Component& topLevel);

    /** The first icon in _NET_WM_ICON, or an invalid image without one. */
    juce::Image icon (juce::Component& topLevel);

    /** The two strings of WM_CLASS: the instance's name and the class. */
    juce::StringArray windowClass (juce::Component& topLevel);
}
