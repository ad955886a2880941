#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Tells the window manager the size limits a window's constrainer holds it to.

    JUCE passes them on only for a window with the system's title bar; a window
    that draws its own is otherwise free to be resized by the window manager,
    whatever JUCE then makes of it. The limits are left out while the window
    is full screen, so that maximising works as JUCE has it.
*/
namespace WindowSizeHints
{
    void apply (juce::ResizableWindow& window);
}
