/*
 * Holds the option table as data and the lookups over it. find matches a word to a row with case
 * ignored. nearest suggests the row a mistyped word was probably meant as, using distance.
 * describe wraps one group's help under each row's heading for --help. The rows are read-only and
 * walked in their declared order, so that order decides the order of the --help listing and which
 * row wins a tie in nearest.
 */
#include "OptionTable.h"

#include "CaseFold.h"

#include <cstring>
#include <vector>

namespace OptionTable
{
    namespace
    {
        // The modes that send something. information is left out here and added only to --file and
        // --pause, so --check can read the file and the pace.
        constexpr int uploadModes = interactive | autoUpdate | loopback;
    }

    // A row's place matters twice: describe prints each group in this order, and nearest keeps an
    // earlier row when a later one is equally close.
    const Option options[] =
    {
        { "--file", Value::restOfLine, "PATH", uploadModes | information, Group::upload,
          "send the SysEx file PATH instead of the built-in firmware. Everything after --file is the path, "
          "blanks and words that look like options included, so --file must come last." },
        { "--autoupdate", Value::none, "", autoUpdate, Group::upload,
          "select the devices given by number or name, upload without a click and quit when done. Only the "
          "image the line names is sent: a file that cannot be sent whole, a device that the line does not "
          "plainly name or that does not open, or a word before --file that is no option or its value ends "
          "the run before anything is sent. Runs without a display too." },
        { "--outputid", Value::wholeNumber, "N", autoUpdate | loopback, Group::upload,
          "with --autoupdate or --loopback-test: the MIDI output device number, as listed by --list-devices "
          "(default 1). N must be a whole number from 1 up, given once." },
        { "--inputid", Value::wholeNumber, "N", autoUpdate | loopback, Group::upload,
          "the same for the MIDI input device." },
        { "--outputname", Value::nameToNextOption, "NAME", uploadModes, Group::upload,
          "the MIDI output device whose name, as --list-devices prints it, is NAME (letters in any case, "
          "never part of a name). NAME may hold blanks and runs up to the next option (put --file after it). "
          "With --autoupdate, a name no device has, a name two devices share, a name that is another device "
          "than --outputid's, or the key twice or without a name ends the run before anything is sent "
          "(exit 2), with the devices that matched or all of them. Without it the device is selected in the "
          "window and you press update." },
        { "--inputname", Value::nameToNextOption, "NAME", autoUpdate | loopback, Group::upload,
          "the same for the MIDI input device (with --autoupdate or --loopback-test)." },
        { "--pause", Value::wholeNumber, "MS", uploadModes | information, Group::upload,
          "rest MS milliseconds after each message instead of 300, from 300 to 10000, for an interface that "
          "needs more time. Any other value, or the key twice, ends the start before anything is sent "
          "(exit 2). --check estimates with it." },
        { "--log", Value::nameToNextOption, "FILE", interactive | autoUpdate, Group::upload,
          "append a plain-text record of the run to FILE for support: program, platform, MIDI system, command "
          "line, device, image and its SHA-256, every message with its times, every status and box, the "
          "outcome and exit status. FILE runs up to the next option (put --file after it). A directory, a "
          "symbolic link, a file that cannot be opened, a full disk or the key twice ends the run before "
          "anything is sent (exit 2); a write that fails later never stops the upload." },
        { "--help", Value::none, "", information, Group::information,
          "this text." },
        { "-h", Value::none, "", information, Group::information,
          "the same as --help." },
        { "--version", Value::none, "", information, Group::information,
          "the program's version and its built-in firmware." },
        { "--list-devices", Value::none, "", information, Group::information,
          "the MIDI devices with the numbers --outputid and --inputid take and the names --outputname and "
          "--inputname match, each with its stable identifier when the system gives one." },
        { "--check", Value::optionalPath, "[PATH]", information, Group::information,
          "read a SysEx file (or the built-in firmware) as the upload would, and say whether all of it would "
          "be sent. With --file on the line, the file --file names is checked. Also prints the SHA-256, the "
          "shortest and longest message and how long the upload takes, each message's time on the Arvella's "
          "MIDI DIN input and the rest after it." },
        { "--loopback-test", Value::none, "", loopback, Group::loopback,
          "with a MIDI cable from the interface's MIDI Out to its own MIDI In, and both named (--outputid or "
          "--outputname, and --inputid or --inputname): send test messages with the non-commercial id 0x7D, "
          "of each length the image has (the longest three times), at the upload's pace (--pause too), and "
          "compare what comes back byte for byte. Each message lost, damaged, cut short, repeated or late is "
          "named, and so is each message that came back without having been sent." },
    };

    // Derived from the array's size, so adding a row needs no change here.
    const int numOptions = (int) (sizeof (options) / sizeof (options[0]));

    // A linear scan that returns the first row whose key matches. "-h" is a row of its own, so
    // find ("-h") returns that row, not the --help row.
    const Option* find (const juce::String& key)
    {
        for (const auto& option : options)
            if (CaseFold::equal (key, option.key))
                return &option;

        return nullptr;
    }

    juce::String heading (const Option& option)
    {
        // valueName is "" for switches, so testing its first character leaves no trailing blank:
        // "--pause MS" but "--help".
        return juce::String (option.key) + (*option.valueName != 0 ? " " + juce::String (option.valueName) : juce::String());
    }

    // Levenshtein distance kept in a single row. Before row i is updated, row[j] holds the
    // distance between the first i-1 letters of x and the first j letters of y. Example: "--fiel"
    // against "--file" needs two changes, giving 2.
    int distance (const juce::String& a, const juce::String& b)
    {
        const auto x = CaseFold::fold (a), y = CaseFold::fold (b);
        std::vector<int> row ((size_t) y.length() + 1);

        for (size_t j = 0; j < row.size(); ++j)
            row[j] = (int) j;

        for (int i = 1; i <= x.length(); ++i)
        {
            // diagonal keeps the previous row's value at j-1 before it is overwritten. Without it,
            // a substitution would be measured against the new row.
            auto diagonal = row[0];
            row[0] = i;

            for (int j = 1; j <= y.length(); ++j)
            {
                const auto above = row[(size_t) j];
                // The cheapest of deleting a letter, inserting one, or changing one (a change is
                // free when the letters match).
                row[(size_t) j] = juce::jmin (above + 1, row[(size_t) j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1));
                diagonal = above;
            }
        }

        // After all of x has been consumed, the last cell is the whole distance.
        return row.back();
    }

    // The longest key is 15 characters, so a word over 40 is more than two edits from every key.
    // Returning early there skips the quadratic work without changing the result.
    juce::String nearest (const juce::String& word)
    {
        // Beyond a few letters' difference a suggestion is a guess.
        if (word.length() > 40)
            return {};

        juce::String best;
        // Starting at 3 means only distances 0 to 2 are accepted. The strict comparison keeps the
        // first row found. Example: "-x" against "-h" is 1 apart, but 1*2 < 2 fails, so nothing is
        // suggested. "--hep" against "--help" passes, since 2 < 6.
        int bestDistance = 3;

        for (const auto& option : options)
        {
            const auto d = distance (word, option.key);

            // A short key is a few letters from almost anything.
            if (d < bestDistance && d * 2 < (int) std::strlen (option.key))
            {
                best = option.key;
                bestDistance = d;
            }
        }

        return best;
    }

    juce::String describe (Group group)
    {
        // The help text starts at column 20. A heading shorter than 19 characters is padded out to
        // 20; a longer one gets a single blank, and its help follows on the same line.
        constexpr int width = 80, column = 20;
        const auto indent = juce::String::repeatedString (" ", column);
        juce::String text;

        for (const auto& option : options)
        {
            if (option.group != group)
                continue;

            auto line = "  " + heading (option);
            line = line.length() < column - 1 ? line.paddedRight (' ', column) : line + " ";

            for (const auto& word : juce::StringArray::fromTokens (option.help, " ", {}))
            {
                // A word that would pass 80 columns starts a new line. This happens only once the
                // line already holds a word past the heading or indent, so a very long word is
                // placed on its line instead of producing empty ones.
                if (line.length() + word.length() > width && line.trim().isNotEmpty() && line.length() > column)
                {
                    // trimEnd drops the blank that was appended after the last word.
                    text << line.trimEnd() << "\n";
                    line = indent;
                }

                line << word << " ";
            }

            // Flushes the last, partly filled line of the row.
            text << line.trimEnd() << "\n";
        }

        return text;
    }
}
