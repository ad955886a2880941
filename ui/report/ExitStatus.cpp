/*
 * Formats the rows of the exit-status table for one command as --help text, wrapping each meaning
 * to 80 columns under its number, and names each command's heading.
 */
#include "ExitStatus.h"

namespace ExitStatus
{
    juce::String describe (Command command)
    {
        constexpr int width = 80;
        const juce::String indent ("     ");
        juce::String text;

        for (const auto& meaning : meanings)
        {
            if (meaning.command != command)
                continue;

            // Each row starts as two spaces, the code and two spaces, for example "  2  ".
            auto line = "  " + juce::String (meaning.code) + "  ";

            for (const auto& word : juce::StringArray::fromTokens (meaning.text, " ", {}))
            {
                // The trim test stops a break before a row's first word, since the trimmed start
                // is just the one-digit code; each output line therefore holds at least one word.
                if (line.length() + 1 + word.length() > width && line.trim().length() > 1)
                {
                    text << line.trimEnd() << "\n";
                    line = indent;
                }

                line << word << " ";
            }

            // Flushes the last, partly filled line of this row.
            text << line.trimEnd() << "\n";
        }

        return text;
    }

    juce::String headingOf (Command command)
    {
        switch (command)
        {
            case Command::upload:        return "Exit status of --autoupdate:";
            case Command::check:         return "Exit status of --check:";
            case Command::loopbackTest:  return "Exit status of --loopback-test:";
        }

        // Reached only for a value outside the listed enumerators, and returns empty.
        return {};
    }
}
