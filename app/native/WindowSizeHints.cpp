/*
 * On Linux, sets the window manager's normal size hints for a JUCE window from its constrainer's
 * limits, in physical pixels, with its current position and size. Nothing is done without a peer,
 * a constrainer, or an open X display, nor while the window is minimised or full screen. On other
 * platforms apply does nothing.
 */
#if defined (__linux__)
 // JUCE's own X11 declarations, as its modules that talk to X use them.
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "WindowSizeHints.h"

namespace WindowSizeHints
{
    void apply (juce::ResizableWindow& window)
    {
       #if JUCE_LINUX
        auto* peer = window.getPeer();
        auto* constrainer = window.getConstrainer();

        if (peer == nullptr || constrainer == nullptr || window.isFullScreen() || window.isMinimised())
            return;

        // Only an X connection JUCE already made is used; none is started here.
        auto* system = juce::XWindowSystem::getInstanceWithoutCreating();

        if (system == nullptr || system->getDisplay() == nullptr)
            return;

        const auto scale = peer->getPlatformScaleFactor();
        // Logical sizes become physical pixels, never below 1: at scale 1.5 a minimum width of 300
        // becomes 450, and a width of 0 becomes 1.
        const auto physical = [scale] (int size) { return juce::jmax (1, juce::roundToInt (size * scale)); };
        const auto bounds = peer->getBounds();

        auto* x11 = juce::X11Symbols::getInstance();
        // The X lock is held from allocating the hints until they are set and freed.
        juce::XWindowSystemUtilities::ScopedXLock lock;

        // When the allocation fails, no hints are sent.
        if (auto* hints = x11->xAllocSizeHints())
        {
            // JUCE's own hints place the window; these keep that and add the limits.
            hints->flags = USPosition | USSize | PMinSize | PMaxSize;
            hints->x = juce::roundToInt (bounds.getX() * scale);
            hints->y = juce::roundToInt (bounds.getY() * scale);
            hints->width = physical (bounds.getWidth());
            hints->height = physical (bounds.getHeight());
            hints->min_width = physical (constrainer->getMinimumWidth());
            hints->min_height = physical (constrainer->getMinimumHeight());
            hints->max_width = physical (constrainer->getMaximumWidth());
            hints->max_height = physical (constrainer->getMaximumHeight());

            // The peer's native handle is the X window id, carried through a pointer-sized
            // integer.
            x11->xSetWMNormalHints (system->getDisplay(), (::Window) (juce::pointer_sized_uint) peer->getNativeHandle(), hints);
            x11->xFree (hints);
        }
       #else
        juce::ignoreUnused (window);
       #endif
    }
}
