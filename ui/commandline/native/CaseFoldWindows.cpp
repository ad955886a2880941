#include "CaseFoldNative.h"

#include <windows.h>

namespace
{
    juce::juce_wchar change (juce::juce_wchar c, DWORD (WINAPI* changeBuffer) (LPWSTR, DWORD))
    {
        // Beyond the basic plane a letter takes two UTF-16 units: it stays as it is.
        if (c > 0xffff)
            return c;

        auto w = (WCHAR) c;
        changeBuffer (&w, 1);
        return (juce::juce_wchar) w;
    }
}

namespace CaseFoldNative
{
    juce::juce_wchar lower (juce::juce_wchar c)   { return change (c, ::CharLowerBuffW); }
    juce::juce_wchar upper (juce::juce_wchar c)   { return change (c, ::CharUpperBuffW); }
}
