/*
 * Writes each line to standard output, escaped and flushed at once.
 */
#include "ScriptLog.h"

#include "ConsoleLine.h"

namespace ScriptLog
{
    void line (const juce::String& text)
    {
        ConsoleLine::write (stdout, text);
    }
}
