#pragma once

#include <juce_core/juce_core.h>

/** Letters in any case, by Unicode rather than by the C library's current
    locale: the program never sets one, and in the "C" locale only A to Z
    have another case. Folding takes each letter to upper and back to lower
    case, so that final and medial sigma, or K and the Kelvin sign, meet.
*/
namespace CaseFold
{
    juce::juce_wchar fold (juce::juce_wchar c);
    juce::String fold (const juce::String& text);
    bool equal (const juce::String& a, const juce::String& b);
}
