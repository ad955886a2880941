/*
 * Turns one character into lower or upper case through a UTF-8 LC_CTYPE locale object. That object
 * is made once and kept for the life of the process, so the result does not depend on the
 * process's own locale. If none of the three locale names can be created, the plain towlower and
 * towupper take over, and those follow the current locale.
 */
#include "CaseFoldNative.h"

#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace
{
    /** A UTF-8 character class of its own, leaving the process's locale as it is. */
    locale_t unicodeLocale()
    {
        static const locale_t locale = []
        {
            // The names are tried in order and the first that exists is used.
            for (auto* name : { "C.UTF-8", "C.utf8", "en_US.UTF-8" })
                if (auto l = newlocale (LC_CTYPE_MASK, name, (locale_t) 0))
                    return l;

            return (locale_t) 0;
        }();

        return locale;
    }

    template <typename InLocale, typename InCurrentLocale>
    juce::juce_wchar change (juce::juce_wchar c, InLocale inLocale, InCurrentLocale inCurrentLocale)
    {
        if (auto l = unicodeLocale())
            return (juce::juce_wchar) inLocale ((wint_t) c, l);

        return (juce::juce_wchar) inCurrentLocale ((wint_t) c);
    }
}

namespace CaseFoldNative
{
    juce::juce_wchar lower (juce::juce_wchar c)
    {
        return change (c, [] (wint_t w, locale_t l) { return towlower_l (w, l); },
                          [] (wint_t w) { return std::towlower (w); });
    }

    juce::juce_wchar upper (juce::juce_wchar c)
    {
        return change (c, [] (wint_t w, locale_t l) { return towupper_l (w, l); },
                          [] (wint_t w) { return std::towupper (w); });
    }
}
