/*
 * Case-blind comparison: ASCII is lowered directly, and other characters go to upper and then
 * lower case through the native routines, so forms sharing an upper case meet.
 */
#include "CaseFold.h"

#include "native/CaseFoldNative.h"

namespace CaseFold
{
    juce::juce_wchar fold (juce::juce_wchar c)
    {
        if (c < 0x80)
            return juce::CharacterFunctions::toLowerCase (c);

        return CaseFoldNative::lower (CaseFoldNative::upper (c));
    }

    juce::String fold (const juce::String& text)
    {
        juce::String result;
        result.preallocateBytes (text.getNumBytesAsUTF8() + 8);

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            result += juce::String::charToString (fold (p.getAndAdvance()));

        return result;
    }

    bool equal (const juce::String& a, const juce::String& b)
    {
        auto p = a.getCharPointer(), q = b.getCharPointer();

        for (;;)
        {
            const auto c = p.getAndAdvance(), d = q.getAndAdvance();

            if (fold (c) != fold (d))
                return false;

            // Returns true only when both strings end together; any earlier mismatch, including
            // one string ending first, returns false.
            if (c == 0)
                return true;
        }
    }
}
