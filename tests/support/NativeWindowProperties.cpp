/*
 * Reads, through a separate Xlib connection, the size limits, the _NET_WM_ICON pixels and the
 * class hint of a top-level component's native window. Each function returns an empty result when
 * there is no display, the component has no peer, or the property is missing or incomplete.
 */
#include "NativeWindowProperties.h"

// Xlib's macros clash with JUCE's names: kept to this file.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>

namespace NativeWindowProperties
{
    namespace
    {
        // A connection of its own; JUCE syncs after it writes these properties.
        Display* connection()
        {
            // Opened once, on first use, and kept for the whole process. It is null without an X
            // server, which every function treats as "no result".
            static Display* const display = XOpenDisplay (nullptr);
            return display;
        }

        ::Window windowOf (juce::Component& topLevel)
        {
            auto* peer = topLevel.getPeer();
            // A component with no peer, not on screen, gives window 0, which is treated as absent.
            return peer != nullptr ? (::Window) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
        }
    }

    std::optional<SizeLimits> sizeLimits (juce::Component& topLevel)
    {
        auto* display = connection();
        const auto window = windowOf (topLevel);

        if (display == nullptr || window == 0)
            return {};

        XSizeHints hints {};
        long supplied = 0;

        // Both the minimum and the maximum must be set; with only one of them, no limits are
        // returned.
        if (XGetWMNormalHints (display, window, &hints, &supplied) == 0
             || (hints.flags & (PMinSize | PMaxSize)) != (PMinSize | PMaxSize))
            return {};

        return SizeLimits { hints.min_width, hints.min_height, hints.max_width, hints.max_height };
    }

    juce::Image icon (juce::Component& topLevel)
    {
        auto* display = connection();
        const auto window = windowOf (topLevel);

        if (display == nullptr || window == 0)
            return {};

        Atom type = None;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;

        // Asks for up to 1 << 20 values without deleting the property.
        if (XGetWindowProperty (display, window, XInternAtom (display, "_NET_WM_ICON", False), 0, 1 << 20, False,
                                XA_CARDINAL, &type, &format, &count, &left, &data) != Success || data == nullptr)
            return {};

        // Format 32 comes as longs: width, height, then ARGB pixels row by row.
        const auto* values = reinterpret_cast<const unsigned long*> (data);
        juce::Image image;

        if (format == 32 && count >= 2)
        {
            const auto w = (int) values[0];
            const auto h = (int) values[1];

            // The two size values must be followed by w * h pixels: a 16 x 16 icon needs 258
            // values.
            if (w > 0 && h > 0 && count >= 2 + (unsigned long) (w * h))
            {
                image = juce::Image (juce::Image::ARGB, w, h, true);

                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        image.setPixelAt (x, y, juce::Colour ((juce::uint32) values[2 + y * w + x]));
            }
        }

        // Frees whatever Xlib returned, even when the format or size did not fit and the image
        // stays empty.
        XFree (data);
        return image;
    }

    juce::StringArray windowClass (juce::Component& topLevel)
    {
        auto* display = connection();
        const auto window = windowOf (topLevel);
        XClassHint hint {};

        if (display == nullptr || window == 0 || XGetClassHint (display, window, &hint) == 0)
            return {};

        // Copied into JUCE strings before Xlib's buffers are freed.
        juce::StringArray names { juce::String::fromUTF8 (hint.res_name), juce::String::fromUTF8 (hint.res_class) };
        XFree (hint.res_name);
        XFree (hint.res_class);
        return names;
    }
}
