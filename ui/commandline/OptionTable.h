#pragma once

#include <juce_core/juce_core.h>

/** Every option of the command line, once: its key, how its value is read,
    the modes in which it counts and its line of help. The reader walks this
    table, --help prints it, and the README and the manual page are held to it.
*/
namespace OptionTable
{
    /** How the words after a key are read. */
    enum class Value
    {
        none,               // a switch
        wholeNumber,        // plain digits, leading zeros allowed
        nameToNextOption,   // may hold blanks; runs up to a blank followed by "--"
        restOfLine,         // everything after the key: nothing after it is an option
        optionalPath        // runs up to the next option that counts with it, and may be empty
    };

    /** The runs a line can ask for; an option counts in some of them. */
    enum Mode
    {
        interactive = 1 << 0,    // the window, a person picks and presses update
        autoUpdate  = 1 << 1,    // --autoupdate: unattended upload
        loopback    = 1 << 2,    // --loopback-test
        information = 1 << 3     // answers and exits: nothing is sent
    };

    /** Where --help lists an option. */
    enum class Group
    {
        upload,
        information,
        loopback
    };

    struct Option
    {
        const char* key;
        Value value;
        const char* valueName;   // as --help writes it after the key, or ""
        int modes;               // the Modes in which it counts
        Group group;
        const char* help;        // one paragraph, wrapped by --help
    };

    extern const Option options[];
    extern const int numOptions;

    /** The row whose key this is, letters in any case, or nullptr. */
    const Option* find (const juce::String& key);

    /** The key and value name as --help, the README and the manual page head the row. */
    juce::String heading (const Option& option);

    /** The option the word is closest to, if it is at most two letters
        away (case ignored); "" otherwise. */
    juce::String nearest (const juce::String& word);

    /** Edit distance: letters inserted, deleted or changed. */
    int distance (const juce::String& a, const juce::String& b);

    /** The rows of one group as --help prints them: each heading, then its
        help wrapped to 80 columns. */
    juce::String describe (Group group);
}
