#pragma once

#include <juce_core/juce_core.h>

/** One letter in the other case by the system's Unicode tables, whatever the
    process's locale: one file per platform, chosen by the build. */
namespace CaseFoldNative
{
    juce::juce_wchar lower (juce::juce_wchar c);
    juce::juce_wchar upper (juce::juce_wchar c);
}
