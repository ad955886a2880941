/*
 * Keeps the exit-status table, the option table and the text that documents them in step. The exit
 * tests read README.md and the manual page from the source tree and require each ExitStatus
 * meaning to appear in both and in the --help text. The option tests pull option headings out of
 * the README's Options table and the manual page's OPTIONS section. They compare these, as sets,
 * with the headings OptionTable gives.
 */
#include <gtest/gtest.h>

#include "ui/commandline/OptionTable.h"
#include "ui/report/ExitStatus.h"
#include "app/commands/InformationCommands.h"
#include "support/JucePrinters.h"

#include <set>

namespace
{
    juce::String sourceFile (const char* relativePath)
    {
        // Reads a file relative to the source directory the build passes in. An unreadable file
        // gives an empty string, which the first test asserts against.
        return juce::File (BREVANE_SOURCE_DIR).getChildFile (relativePath).loadFileAsString();
    }

    juce::String oneLine (const juce::String& text)
    {
        // Joins the lines with single spaces and then collapses runs of blanks, so wrapped help
        // text compares as one line.
        auto joined = juce::StringArray::fromLines (text).joinIntoString (" ");

        // One pass only halves a run: four spaces become two. So the loop repeats until no pair is
        // left.
        while (joined.contains ("  "))
            joined = joined.replace ("  ", " ");

        return joined;
    }

    // Whoever reads the table, in --help, the README or the manual page, reads the same.
    TEST (ExitStatusTable, EveryPlaceGivesEachMeaningAsTheProgramDecidesIt)
    {
        const auto readme = sourceFile ("README.md");
        const auto manual = sourceFile ("app/resources/brevane.1");
        const auto help = InformationCommands::usage();
        ASSERT_TRUE (readme.isNotEmpty());
        ASSERT_TRUE (manual.isNotEmpty());

        for (const auto& meaning : ExitStatus::meanings)
        {
            const juce::String code (meaning.code), text (meaning.text);
            SCOPED_TRACE (ExitStatus::headingOf (meaning.command) + " " + code);

            // A README row is a Markdown table row with the code and the text in adjacent cells.
            EXPECT_TRUE (readme.contains ("| " + code + " | " + text + " |"));
            EXPECT_TRUE (manual.contains (".B " + code + "\n" + text + "\n"));
            EXPECT_TRUE (oneLine (ExitStatus::describe (meaning.command)).contains (code + " " + text));
        }

        // Only these three commands get a status table in --help, each under its heading with the
        // description right after it.
        for (auto command : { ExitStatus::Command::upload, ExitStatus::Command::check, ExitStatus::Command::loopbackTest })
            EXPECT_TRUE (help.contains (ExitStatus::headingOf (command) + "\n" + ExitStatus::describe (command)));
    }

    TEST (ExitStatusTable, HelpKeepsWithinEightyColumns)
    {
        for (const auto& line : juce::StringArray::fromLines (InformationCommands::usage()))
            EXPECT_LE (line.length(), 80) << line;
    }

    TEST (ExitStatusTable, EachCommandGivesEachStatusOnce)
    {
        // Holds pairs of command and code. insert's second is false when the pair was already
        // seen, and the failure then names the duplicate's text.
        std::set<std::pair<int, int>> seen;

        for (const auto& meaning : ExitStatus::meanings)
            EXPECT_TRUE (seen.insert ({ (int) meaning.command, meaning.code }).second) << meaning.text;
    }

    //==============================================================================
    /** The headings of a README table's rows that start with an option in back quotes. */
    std::set<juce::String> readmeOptionRows (const juce::String& readme)
    {
        std::set<juce::String> rows;
        // Only rows between the Options heading and the next second-level heading count, so
        // option-like rows in other README tables are ignored.
        const auto options = readme.fromFirstOccurrenceOf ("## Options", false, false)
                                   .upToFirstOccurrenceOf ("\n## ", false, false);

        for (const auto& line : juce::StringArray::fromLines (options))
            if (line.startsWith ("| `-"))
                rows.insert (line.fromFirstOccurrenceOf ("`", false, false).upToFirstOccurrenceOf ("`", false, false));

        return rows;
    }

    /** The option headings of the manual page's OPTIONS section, as roff gives them. */
    std::set<juce::String> manualOptionRows (const juce::String& manual)
    {
        std::set<juce::String> rows;
        const auto section = manual.fromFirstOccurrenceOf (".SH OPTIONS\n", false, false)
                                   .upToFirstOccurrenceOf ("\n.SH ", false, false);
        const auto lines = juce::StringArray::fromLines (section);

        // Stopping one short keeps lines[i + 1] inside the array when the section ends with .TP.
        for (int i = 0; i + 1 < lines.size(); ++i)
        {
            if (lines[i] != ".TP")
                continue;

            // Drops the macro word before the first space, then roff's escaped hyphens, font
            // switches and quotes, leaving the heading as a reader sees it.
            auto heading = lines[i + 1].fromFirstOccurrenceOf (" ", false, false)
                               .replace ("\\-", "-").replace ("\\fI", "").replace ("\\fR", "").replace ("\"", "");

            while (heading.contains ("  "))
                heading = heading.replace ("  ", " ");

            rows.insert (heading.trim());
        }

        return rows;
    }

    // An option added, renamed or given another value is added to the README
    // and the manual page too, or this fails.
    TEST (OptionTableRows, TheReadmeAndTheManualPageListTheOptionsOfTheTable)
    {
        std::set<juce::String> table;

        for (int i = 0; i < OptionTable::numOptions; ++i)
            table.insert (OptionTable::heading (OptionTable::options[i]));

        EXPECT_EQ (readmeOptionRows (sourceFile ("README.md")), table);
        EXPECT_EQ (manualOptionRows (sourceFile ("app/resources/brevane.1")), table);
    }

    TEST (OptionTableRows, HelpListsEveryOptionWithItsHelp)
    {
        const auto help = oneLine (InformationCommands::usage());

        for (int i = 0; i < OptionTable::numOptions; ++i)
        {
            const auto& option = OptionTable::options[i];
            EXPECT_TRUE (help.contains (OptionTable::heading (option) + " " + oneLine (option.help))) << option.key;
        }
    }
}

