#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The program's own icon, the picture its menu entry shows, for its windows:
    a task bar or a window switcher then shows the same picture. */
namespace ProgramIcon
{
    /** The icon drawn at the given size, or an invalid image if it cannot be. */
    juce::Image render (int size);

    /** Gives the window's native window the icon. Does nothing for a window
        that is not on the desktop. */
    void applyTo (juce::Component& topLevelWindow);
}
