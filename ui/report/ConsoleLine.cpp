/*
 * Turns any text into one printable line by escaping control characters, and writes it with its
 * line break in a single flushed call.
 */
#include "ConsoleLine.h"

namespace ConsoleLine
{
    juce::String escape (const juce::String& text)
    {
        juce::String out;
        // Each character becomes itself or a longer escape, so the input's UTF-8 size is a lower
        // bound for the output.
        out.preallocateBytes (text.getNumBytesAsUTF8());

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();

            switch (c)
            {
                case '\n':   out << "\\n"; continue;
                case '\r':   out << "\\r"; continue;
                case '\t':   out << "\\t"; continue;
                case 0x2028: out << "\\u2028"; continue;
                case 0x2029: out << "\\u2029"; continue;
                default:     break;
            }

            // The remaining C0 controls, DEL and the C1 range become \xNN; for example ESC (0x1b)
            // becomes "\x1b" and 0x85 becomes "\x85".
            if (c < 0x20 || (c >= 0x7f && c < 0xa0))
                out << "\\x" << juce::String::toHexString ((int) c).paddedLeft ('0', 2);
            else
                out << juce::String::charToString (c);
        }

        return out;
    }

    void write (std::FILE* stream, const juce::String& text)
    {
        const auto line = escape (text) + "\n";
        std::fputs (line.toRawUTF8(), stream);
        std::fflush (stream);
        // Clears the flags a failed write may have set; the line is lost and nothing else is
        // reported.
        std::clearerr (stream);
    }
}
