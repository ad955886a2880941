#include "CaseFold.h"

#include <cwctype>

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <locale.h>
 #include <wctype.h>
#endif

namespace CaseFold
{
    namespace
    {
       #if ! JUCE_WINDOWS
        /** A UTF-8 character class of its own, leaving the process's locale as it is. */
        locale_t unicodeLocale()
        {
            static const locale_t locale = []
            {
                for (auto* name : { "C.UTF-8", "C.utf8", "en_US.UTF-8" })
                    if (auto l = newlocale (LC_CTYPE_MASK, name, (locale_t) 0))
                        return l;

                return (locale_t) 0;
            }();

            return locale;
        }
       #endif

        juce::juce_wchar lower (juce::juce_wchar c)
        {
           #if JUCE_WINDOWS
            if (c > 0xffff)
                return c;

            auto w = (WCHAR) c;
            ::CharLowerBuffW (&w, 1);
            return (juce::juce_wchar) w;
           #else
            if (auto l = unicodeLocale())
                return (juce::juce_wchar) towlower_l ((wint_t) c, l);

            return (juce::juce_wchar) std::towlower ((wint_t) c);
           #endif
        }

        juce::juce_wchar upper (juce::juce_wchar c)
        {
           #if JUCE_WINDOWS
            if (c > 0xffff)
                return c;

            auto w = (WCHAR) c;
            ::CharUpperBuffW (&w, 1);
            return (juce::juce_wchar) w;
           #else
            if (auto l = unicodeLocale())
                return (juce::juce_wchar) towupper_l ((wint_t) c, l);

            return (juce::juce_wchar) std::towupper ((wint_t) c);
           #endif
        }
    }

    juce::juce_wchar fold (juce::juce_wchar c)
    {
        if (c < 0x80)
            return juce::CharacterFunctions::toLowerCase (c);

        return lower (upper (c));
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

            if (c == 0)
                return true;
        }
    }
}
