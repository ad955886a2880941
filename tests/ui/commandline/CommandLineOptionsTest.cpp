/*
 * Checks how CommandLineOptions::read turns one command-line string into its fields, and the
 * CommandLineRules helpers behind it for whole-word matching and reading integers. Tables of lines
 * and expected results feed parameterised tests, each reading a line once and comparing every
 * field it cares about, while PrintTo overloads make gtest name a failing row by its line. One
 * group checks deviceNumberProblem, which is filled only for unattended starts, and another uses
 * refusalOf to take the first non-empty problem string, so stray words, glued values and non-blank
 * separators are each refused with one message. The last tables check that everything after --file
 * is the path, with no option inside it counted.
 */
#include <gtest/gtest.h>

#include "ui/commandline/CommandLineOptions.h"

#include <limits>

namespace
{
    // One row of the main table: a line and the fields read() is expected to give for it; the text
    // fields hold UTF-8 bytes, so non-ASCII rows can be written as escapes.
    struct Case
    {
        const char* commandLine;
        // Expected true whenever --file stands as a whole word, even with nothing after it, as the
        // bare "--file" row shows with an empty path.
        bool fileRequested;
        const char* strFile;
        bool autoUpdate;
        // Both device numbers are expected to stay 1 unless the line is an unattended one that
        // gives a usable number.
        int nInputid;
        int nOutputid;
    };

    // Found by argument-dependent lookup in this namespace, so gtest prints a row as its quoted
    // command line rather than as raw bytes of the struct.
    void PrintTo (const Case& c, std::ostream* os)   { *os << '"' << c.commandLine << '"'; }

    // Empty fixture; it only binds Case as the parameter type of the tests below.
    class CommandLineTable  : public testing::TestWithParam<Case> {};

    // Rules the rows pin down: keys match case-insensitively but only as whole words, so "--filex"
    // and "x--file" are not --file, while "--file-x" is, with "-x" as its path, since a dash is no
    // letter or digit. The path is the trimmed rest of the line, quotes kept. A device number
    // counts only with --autoupdate; zero, negative or unreadable values leave 1; the first of two
    // --outputid wins; too large clamps to int max; "12abc" gives 12, and a comma still parts
    // words.
    const Case cases[] =
    {
        // line                                            file   path                         auto   in  out
        { "",                                              false, "",                          false, 1,  1 },
        { "--file /tmp/a.syx",                             true,  "/tmp/a.syx",                false, 1,  1 },
        { "--FILE /tmp/a.syx",                             true,  "/tmp/a.syx",                false, 1,  1 },
        { "--file    /tmp/a.syx   ",                       true,  "/tmp/a.syx",                false, 1,  1 },
        { "--file",                                        true,  "",                          false, 1,  1 },
        { "--file /a.syx --autoupdate",                    true,  "/a.syx --autoupdate",       false, 1,  1 },
        { "--autoupdate --outputid 2 --file /p/x.syx",     true,  "/p/x.syx",                  true,  1,  2 },
        { "--file /my firmware/new one.syx",               true,  "/my firmware/new one.syx",  false, 1,  1 },
        { "--file \"/q/f.syx\"",                           true,  "\"/q/f.syx\"",              false, 1,  1 },
        { "--filex /a.syx",                                false, "",                          false, 1,  1 },
        { "--file2 /a.syx",                                false, "",                          false, 1,  1 },
        { "x--file /a.syx",                                false, "",                          false, 1,  1 },
        { "--file-x",                                      true,  "-x",                        false, 1,  1 },
        { "--filename --file /real.syx",                   true,  "name --file /real.syx",     false, 1,  1 },
        { "--outputid 3",                                  false, "",                          false, 1,  1 },
        { "--autoupdate",                                  false, "",                          true,  1,  1 },
        { "--AutoUpdate --OutputID 4",                     false, "",                          true,  1,  4 },
        { "--autoupdates --outputid 4",                    false, "",                          false, 1,  1 },
        { "--autoupdate --outputid3",                      false, "",                          true,  1,  1 },
        { "--autoupdate --outputid  7",                    false, "",                          true,  1,  7 },
        { "--autoupdate --outputid \t7",                   false, "",                          true,  1,  7 },
        { "--autoupdate --outputid -4",                    false, "",                          true,  1,  1 },
        { "--autoupdate --outputid 0",                     false, "",                          true,  1,  1 },
        { "--autoupdate --outputid two",                   false, "",                          true,  1,  1 },
        { "--autoupdate --outputid +5",                    false, "",                          true,  1,  5 },
        { "--autoupdate --outputid 12abc",                 false, "",                          true,  1,  12 },
        { "--autoupdate --inputid 2 --outputid 3",         false, "",                          true,  2,  3 },
        { "--autoupdate --outputid 3 --outputid 5",        false, "",                          true,  1,  3 },
        { "--autoupdate --outputid 99999999999",           false, "",                          true,  1,  std::numeric_limits<int>::max() },
        { "--autoupdate --outputid -99999999999",          false, "",                          true,  1,  1 },
        { "--autoupdate --outputid 4294967298",            false, "",                          true,  1,  std::numeric_limits<int>::max() },
        { "--autoupdate,--outputid 2",                     false, "",                          true,  1,  2 },
        { "\xc3\xa9t\xc3\xa9 --file /\xc3\xa9/\xe6\x97\xa5.syx",     true,  "/\xc3\xa9/\xe6\x97\xa5.syx",   false, 1,  1 },
        { "\xe6\x97\xa5 --AUTOUPDATE --outputid 6",           false, "",                          true,  1,  6 },
    };

    TEST_P (CommandLineTable, ReadsTheOptionsByTheMatchingRules)
    {
        const auto& c = GetParam();
        // The rows hold UTF-8 bytes, so the line is built with fromUTF8 before reading.
        const auto options = CommandLineOptions::read (juce::String::fromUTF8 (c.commandLine));

        EXPECT_EQ (options.fileRequested, c.fileRequested);
        // The expected path goes through the same UTF-8 decoding, so escaped non-ASCII paths
        // compare as text.
        EXPECT_EQ (options.strFile, juce::String::fromUTF8 (c.strFile));
        EXPECT_EQ (options.autoUpdate, c.autoUpdate);
        EXPECT_EQ (options.nInputid, c.nInputid);
        EXPECT_EQ (options.nOutputid, c.nOutputid);
    }

    // One test per row of cases, under the EdgeCases prefix.
    INSTANTIATE_TEST_SUITE_P (EdgeCases, CommandLineTable, testing::ValuesIn (cases));

    //==============================================================================
    struct IntegerCase
    {
        // The text handed to readInteger as it stands.
        const char* text;
        // The int it must give, after clamping.
        int value;
    };

    // The rows expect leading blanks to be skipped, reading to stop at the first non-digit ("   42
    // rest" gives 42), a single optional sign, 0 for empty or unreadable text ("+-3", "- 3"), and
    // values past 32 bits to clamp to the nearest int limit.
    TEST (CommandLineRules, ReadsIntegersAsWcstolClampedTo32Bits)
    {
        // Worked limits: "2147483648" is one past int max and gives int max, "-2147483649" is one
        // below int min and gives int min; leading zeros are read as decimal, so the long run of
        // zeros before 9 still gives 9.
        const IntegerCase integerCases[] =
        {
            { "",                   0 },
            { "   42 rest",         42 },
            { "-17",                -17 },
            { "+-3",                0 },
            { "- 3",                0 },
            { "2147483647",         std::numeric_limits<int>::max() },
            { "2147483648",         std::numeric_limits<int>::max() },
            { "-2147483648",        std::numeric_limits<int>::min() },
            { "-2147483649",        std::numeric_limits<int>::min() },
            { "000000000000000009", 9 },
            { "99999999999999999999999999", std::numeric_limits<int>::max() },
        };

        // The text is streamed into the failure message so a failing row can be told apart in the
        // loop.
        for (const auto& c : integerCases)
            EXPECT_EQ (CommandLineRules::readInteger (c.text), c.value) << '"' << c.text << '"';
    }

    TEST (CommandLineRules, JuceGetIntValueWrapsWhereTheRuleClamps)
    {
        // Why the reader does not lean on JUCE here: its conversion wraps on overflow.
        EXPECT_NE (juce::String ("99999999999").getIntValue(), std::numeric_limits<int>::max());
        // The same text read by the rule clamps to int max, which the row table above relies on
        // for its large --outputid values.
        EXPECT_EQ (CommandLineRules::readInteger ("99999999999"), std::numeric_limits<int>::max());
    }

    // A match counts only when the characters next to it, if any, are no letter or digit.
    TEST (CommandLineRules, WholeWordNeedsNoLetterOrDigitOnEitherSide)
    {
        using CommandLineRules::containsWholeWordIgnoreCase;

        EXPECT_TRUE  (containsWholeWordIgnoreCase ("--file", "--file"));
        EXPECT_TRUE  (containsWholeWordIgnoreCase ("a --FiLe", "--file"));
        // Underscores are not letters or digits, so they count as boundaries here.
        EXPECT_TRUE  (containsWholeWordIgnoreCase ("_--file_", "--file"));
        EXPECT_FALSE (containsWholeWordIgnoreCase ("a--file", "--file"));
        // A trailing digit joins the word, so "--file9" is not --file.
        EXPECT_FALSE (containsWholeWordIgnoreCase ("--file9", "--file"));
        EXPECT_FALSE (containsWholeWordIgnoreCase ("--fil", "--file"));
        // A match that fails its boundary test does not stop the search; the later whole "--file"
        // is still found.
        EXPECT_TRUE  (containsWholeWordIgnoreCase ("--filex --file", "--file"));
    }
}

//==============================================================================
namespace
{
    struct DeviceKeyCase
    {
        // The line as ASCII text, passed straight to read().
        const char* commandLine;
        const char* problem;    // "" when the numbers can be trusted
    };

    void PrintTo (const DeviceKeyCase& c, std::ostream* os)   { *os << '"' << c.commandLine << '"'; }

    // Empty fixture binding DeviceKeyCase as the parameter.
    class UnattendedDeviceKeys  : public testing::TestWithParam<DeviceKeyCase> {};

    // For lines with --autoupdate a device value must be a word of its own made only of digits,
    // from 1 to int max; leading zeros pass ("0002"), but a sign, "=", letters, zero, a value past
    // int max, a missing value or a following key are refused, and the message quotes the
    // offending word or says nothing. A repeated key is refused, as is a tab between key and
    // value. Lines without --autoupdate get no problem at all.
    const DeviceKeyCase deviceKeyCases[] =
    {
        { "--autoupdate",                                  "" },
        { "--autoupdate --outputid 2",                     "" },
        { "--autoupdate --outputid  2 --inputid 3",        "" },
        { "--autoupdate --outputid 0002",                  "" },
        { "--autoupdate --outputid  2 --inputid\t3",       "--inputid is parted from its value by white space other than blanks (a tab or a line break): only blanks part the words of a line" },
        { "--autoupdate --OUTPUTID 12 --file /x.syx",      "" },
        { "--autoupdate --outputid 2147483647",            "" },
        { "--autoupdate --outputid=2",                     "--outputid needs a device number from 1 up, not \"=2\"" },
        { "--autoupdate --outputid 0",                     "--outputid needs a device number from 1 up, not \"0\"" },
        { "--autoupdate --outputid -1",                    "--outputid needs a device number from 1 up, not \"-1\"" },
        { "--autoupdate --outputid +2",                    "--outputid needs a device number from 1 up, not \"+2\"" },
        { "--autoupdate --outputid abc",                   "--outputid needs a device number from 1 up, not \"abc\"" },
        { "--autoupdate --outputid 2x",                    "--outputid needs a device number from 1 up, not \"2x\"" },
        { "--autoupdate --outputid 2147483648",            "--outputid needs a device number from 1 up, not \"2147483648\"" },
        { "--autoupdate --outputid3",                      "--outputid needs a device number from 1 up, not \"3\"" },
        { "--autoupdate --outputid",                       "--outputid needs a device number from 1 up, not nothing" },
        { "--autoupdate --outputid --file /x.syx",         "--outputid needs a device number from 1 up, not \"--file\"" },
        { "--autoupdate --inputid x --outputid 2",         "--inputid needs a device number from 1 up, not \"x\"" },
        { "--autoupdate --outputid 1 --outputid 2",        "--outputid is given more than once" },
        // Interactive starts keep reading the numbers as before: a person picks the device.
        { "--outputid=2",                                  "" },
        { "--outputid abc --inputid 0",                    "" },
    };

    // Only deviceNumberProblem is compared, so these rows say nothing of the other problem fields.
    TEST_P (UnattendedDeviceKeys, AreTrustedOnlyWhenTheyPlainlyNameADevice)
    {
        const auto& c = GetParam();
        EXPECT_EQ (CommandLineOptions::read (c.commandLine).deviceNumberProblem, juce::String (c.problem));
    }

    INSTANTIATE_TEST_SUITE_P (Values, UnattendedDeviceKeys, testing::ValuesIn (deviceKeyCases));

    // The rows expect the character index of the first whole-word match, or -1 when there is none.
    TEST (CommandLineRules, FindsTheFirstWholeWord)
    {
        using CommandLineRules::findWholeWordIgnoreCase;

        EXPECT_EQ (findWholeWordIgnoreCase ("--help", "--help"), 0);
        // "--helpful" fails its boundary test; it is nine characters plus a blank, so the second
        // occurrence starts at index 10.
        EXPECT_EQ (findWholeWordIgnoreCase ("--helpful --HELP", "--help"), 10);
        // The index counts characters of the decoded string, not UTF-8 bytes.
        EXPECT_EQ (findWholeWordIgnoreCase (juce::String::fromUTF8 ("\xc3\xa9 --help"), "--help"), 2);
        EXPECT_EQ (findWholeWordIgnoreCase ("x--help", "--help"), -1);
        // An empty line has no match, so -1.
        EXPECT_EQ (findWholeWordIgnoreCase ("", "--help"), -1);
    }
}

// Each argument arrives separately, as a shell hands them over; after joinArguments and read the
// path with blanks comes back whole and without added quotes.
TEST (CommandLineOptions, AShellQuotedPathWithBlanksStaysOneUnquotedPath)
{
    const juce::StringArray arguments { "--autoupdate", "--outputid", "2", "--file", "/my firmware/new one.syx" };
    const auto options = CommandLineOptions::read (CommandLineOptions::joinArguments (arguments));

    EXPECT_EQ (options.strFile, "/my firmware/new one.syx");
    // The device number is read here because --autoupdate is among the arguments.
    EXPECT_EQ (options.nOutputid, 2);
}

//==============================================================================
namespace
{
    /** Why the line would be refused, whichever rule found it. */
    juce::String refusalOf (const CommandLineOptions& options)
    {
        // The order of this list decides which message is reported when several rules object to
        // one line; stray words are looked at first.
        for (const auto* problem : { &options.strayProblem, &options.deviceNumberProblem, &options.pauseProblem,
                                     &options.outputNameProblem, &options.inputNameProblem, &options.logProblem })
            if (problem->isNotEmpty())
                return *problem;

        // An empty string means no rule refused the line.
        return {};
    }

    struct StrayCase
    {
        // The line to read; may hold tabs or other control characters.
        const char* commandLine;
        // The message refusalOf is expected to give, or "" when none.
        const char* refusal;
    };

    // Tabs and line breaks are shown as escapes so such rows print on one line; other control
    // characters print as they are.
    void PrintTo (const StrayCase& c, std::ostream* os)   { *os << '"' << juce::String (c.commandLine).replace ("\t", "\\t").replace ("\n", "\\n") << '"'; }

    // Empty fixture binding StrayCase as the parameter.
    class LineThatActsOnItsOwn  : public testing::TestWithParam<StrayCase> {};

    // Unattended lines, with --autoupdate or --loopback-test, are refused for any word they cannot
    // account for: a misspelt or single-dash key gets the nearest option as a hint, a bare word
    // that looks like a path gets the --file hint, and unknown keys get "see --help". A value
    // glued with "=", a separator other than blanks, a second value after a key and a repeated
    // --log are refused too; the --log rows show that check holds even without --autoupdate.
    const StrayCase strayCases[] =
    {
        { "--autoupdate -outputid 2 -file fw.syx",                  "\"-outputid\" is not an option of brevane (did you mean --outputid?)" },
        { "--autoupdate --outputid 2 --fiel fw.syx",                "\"--fiel\" is not an option of brevane (did you mean --file?)" },
        { "--autoupdate --outptuid 2 --file fw.syx",                "\"--outptuid\" is not an option of brevane (did you mean --outputid?)" },
        { "--autoupdate --output-id 2 --file fw.syx",               "\"--output-id\" is not an option of brevane (did you mean --outputid?)" },
        { "--autoupdate --outputnmae Two --file fw.syx",            "\"--outputnmae\" is not an option of brevane (did you mean --outputname?)" },
        { "--autoupdate --outputid 2 --chek --file fw.syx",         "\"--chek\" is not an option of brevane (did you mean --check?)" },
        { "--autoupdate --outputid 2 --pasue 2000 --file fw.syx",   "\"--pasue\" is not an option of brevane (did you mean --pause?)" },
        { "--autoupdate --outputid 2 fw.syx",                       "\"fw.syx\" is not an option of brevane (a path goes after --file, at the end of the line)" },
        { "fw.syx --autoupdate",                                    "\"fw.syx\" is not an option of brevane (a path goes after --file, at the end of the line)" },
        { "--autoupdate --outputid 2 h",                            "\"h\" is not an option of brevane (a path goes after --file, at the end of the line)" },
        { "--autoupdate --outputid 2 autoupdate",                   "\"autoupdate\" is not an option of brevane (did you mean --autoupdate?)" },
        { "--autoupdate --outputid 2 --help-me",                    "\"--help-me\" is not an option of brevane (see --help)" },
        { "--autoupdate=yes --outputid 2",                          "\"--autoupdate=yes\" is not an option of brevane (see --help)" },
        { "--autoupdate --filename --file fw.syx",                  "\"--filename\" is not an option of brevane (see --help)" },
        { "--AUTOUPDATE --OutPutNmae Two",                          "\"--OutPutNmae\" is not an option of brevane (did you mean --outputname?)" },
        { "--loopback-test --outputid 1 --inptuid 1",               "\"--inptuid\" is not an option of brevane (did you mean --inputid?)" },
        { "--loopback-test --outputid 1 --inputid 1 fw.syx",        "\"fw.syx\" is not an option of brevane (a path goes after --file, at the end of the line)" },
        // A value glued to its key with "=" is refused for every key alike.
        { "--autoupdate --log=rec.txt",                             "--log needs its value as a word of its own, not \"=rec.txt\"" },
        { "--autoupdate --outputid=2",                              "--outputid needs a device number from 1 up, not \"=2\"" },
        { "--autoupdate --pause=500",                               "--pause needs a whole number of milliseconds from 300 to 10000, not \"=500\"" },
        { "--autoupdate --outputname=Two",                          "--outputname needs its value as a word of its own, not \"=Two\"" },
        { "--loopback-test --inputname=One --outputid 1",           "--inputname needs its value as a word of its own, not \"=One\"" },
        // Only blanks part a key from its value.
        { "--autoupdate --outputid\t2",                             "--outputid is parted from its value by white space other than blanks (a tab or a line break): only blanks part the words of a line" },
        { "--autoupdate --outputid\n2",                             "--outputid is parted from its value by white space other than blanks (a tab or a line break): only blanks part the words of a line" },
        { "--autoupdate --outputid \r2",                            "--outputid is parted from its value by white space other than blanks (a tab or a line break): only blanks part the words of a line" },
        { "--loopback-test --inputid 1 --outputid\v2",              "--outputid is parted from its value by white space other than blanks (a tab or a line break): only blanks part the words of a line" },
        { "--autoupdate --outputid\f2",                             "--outputid is parted from its value by white space other than blanks (a tab or a line break): only blanks part the words of a line" },
        { "--autoupdate --outputname One\tTwo",                     "--outputname is parted from its value by white space other than blanks (a tab or a line break): only blanks part the words of a line" },
        { "--autoupdate --pause\t500",                              "--pause is parted from its value by white space other than blanks (a tab or a line break): only blanks part the words of a line" },
        { "--autoupdate --outputid 2 3",                            "\"3\" is not an option of brevane (a path goes after --file, at the end of the line)" },
        // The key twice names nothing.
        { "--autoupdate --log a.txt --log b.txt",                   "--log is given more than once" },
        { "--log a.txt --log b.txt",                                "--log is given more than once" },
        { "--log=rec.txt",                                          "--log needs its value as a word of its own, not \"=rec.txt\"" },
    };

    TEST_P (LineThatActsOnItsOwn, IsRefusedForAWordItCannotAccountFor)
    {
        const auto& c = GetParam();
        // Only the first problem found is compared, in refusalOf's order.
        EXPECT_EQ (refusalOf (CommandLineOptions::read (c.commandLine)), juce::String (c.refusal));
    }

    INSTANTIATE_TEST_SUITE_P (Words, LineThatActsOnItsOwn, testing::ValuesIn (strayCases));

    // The same kinds of words on an interactive line are left alone.
    TEST (CommandLineOptions, AnInteractiveStartLeavesWordsItDoesNotKnowAlone)
    {
        // "-h2" is not a whole -h, and a tab before a value is accepted here.
        for (auto* line : { "--outptuid 2 --file fw.syx", "fw.syx", "-h2 --outputname Two", "--outputid\t2", "--output-id 3" })
        {
            const auto options = CommandLineOptions::read (line);
            EXPECT_EQ (refusalOf (options), juce::String()) << line;
            // None of these lines may turn on an unattended mode by accident.
            EXPECT_FALSE (options.autoUpdate || options.loopbackTest) << line;
        }
    }

    TEST (CommandLineOptions, EveryOptionOfAValidLineIsAccountedFor)
    {
        // Lines that must pass every rule: blanks inside a path, a log path or a device name;
        // extra blanks around words; many leading zeros in --pause; words after --file that look
        // like keys; and a --file with no path.
        for (auto* line : { "--autoupdate --outputid 2 --file /a b.syx",
                            "--AutoUpdate --OUTPUTID 2 --inputid 3 --pause 0000000000300 --log /tmp/my run.txt --file x",
                            "  --autoupdate   --outputname Ärvella Straße   --inputname In 1 --file /a",
                            "--loopback-test --outputid 1 --inputid 1",
                            "--loopback-test --outputname Out --inputname In --pause 500 --file /x --y",
                            "--autoupdate --outputid 2 --file" })
        {
            // Some rows hold non-ASCII text in the source, so the line is built with fromUTF8.
            const auto options = CommandLineOptions::read (juce::String::fromUTF8 (line));
            EXPECT_EQ (refusalOf (options), juce::String()) << line;
        }
    }

    //==============================================================================
    struct PathCase
    {
        const char* commandLine;
        // Everything expected after --file, exactly as typed.
        const char* path;
        bool autoUpdate, loopbackTest;
        // The informational option expected to be found, or "" when none.
        const char* information;
        // Expected device number; stays 1 where no --outputid is read before --file.
        int outputId;
    };

    void PrintTo (const PathCase& c, std::ostream* os)   { *os << '"' << c.commandLine << '"'; }

    // Empty fixture binding PathCase as the parameter.
    class PathIsThePath  : public testing::TestWithParam<PathCase> {};

    // Once --file is found the rest of the line is path: a key after it sets nothing (the first
    // row keeps autoUpdate false), a second --outputid inside it neither changes the number nor
    // counts as a repeat, a misspelt key in it is not refused, and --help after it sets no
    // information, while --check before --file does.
    const PathCase pathCases[] =
    {
        { "--file new --autoupdate build/fw.syx",                   "new --autoupdate build/fw.syx",    false, false, "", 1 },
        { "--autoupdate --file /m/Arvella --version 1.3/fw.syx",    "/m/Arvella --version 1.3/fw.syx",  true,  false, "", 1 },
        { "--file /m/--help/fw.syx",                                "/m/--help/fw.syx",                 false, false, "", 1 },
        { "--file /m/a -h",                                         "/m/a -h",                          false, false, "", 1 },
        { "--file /m/a --check",                                    "/m/a --check",                     false, false, "", 1 },
        { "--file /m/a --loopback-test --outputid 2",               "/m/a --loopback-test --outputid 2", false, false, "", 1 },
        { "--autoupdate --outputid 2 --file /m/a --outputid 3",     "/m/a --outputid 3",                true,  false, "", 2 },
        { "--autoupdate --outputid 2 --file /m/a --fiel x",         "/m/a --fiel x",                    true,  false, "", 2 },
        { "--loopback-test --outputid 2 --inputid 1 --file /a --b", "/a --b",                           false, true,  "", 2 },
        { "--check --file /m/a --help",                             "/m/a --help",                      false, false, "--check", 1 },
    };

    TEST_P (PathIsThePath, NoOptionInsideThePathCounts)
    {
        const auto& c = GetParam();
        const auto options = CommandLineOptions::read (c.commandLine);

        // Every row holds --file, so a path is always requested.
        EXPECT_TRUE (options.fileRequested);
        EXPECT_EQ (options.strFile, juce::String (c.path));
        EXPECT_EQ (options.autoUpdate, c.autoUpdate);
        EXPECT_EQ (options.loopbackTest, c.loopbackTest);
        EXPECT_EQ (options.information, juce::String (c.information));
        EXPECT_EQ (options.nOutputid, c.outputId);
        EXPECT_EQ (refusalOf (options), juce::String());
        EXPECT_FALSE (options.logRequested);
        // 300 is the value expected when no --pause is read, so nothing inside the path set a
        // pause.
        EXPECT_EQ (options.pauseMs, 300);
    }

    INSTANTIATE_TEST_SUITE_P (Paths, PathIsThePath, testing::ValuesIn (pathCases));

    // The value is read as decimal with its zeros dropped, while a refusal quotes the word as
    // typed.
    TEST (CommandLineOptions, LeadingZerosAreReadAsANumber)
    {
        // The many zeros still give 300, the lowest pause the --pause messages allow.
        EXPECT_EQ (CommandLineOptions::read ("--pause 0000000000300").pauseMs, 300);
        EXPECT_EQ (CommandLineOptions::read ("--pause 0000000000300").pauseProblem, juce::String());
        // The upper end, 10000, is reached through even more zeros and still read.
        EXPECT_EQ (CommandLineOptions::read ("--pause 00000000000000000000010000").pauseMs, 10000);
        EXPECT_EQ (CommandLineOptions::read ("--autoupdate --outputid 000000000000000000002").nOutputid, 2);
        // All zeros give 0, which is refused, and the message keeps the five zeros as given.
        EXPECT_EQ (CommandLineOptions::read ("--autoupdate --outputid 00000").deviceNumberProblem,
                   "--outputid needs a device number from 1 up, not \"00000\"");
    }

    TEST (CommandLineOptions, HelpShortlyIsHelpOnlyAsAWordOfItsOwn)
    {
        // -h in either case stands for --help, but only as a whole word; "--h", "-hx" and "a-h"
        // give no information.
        EXPECT_EQ (CommandLineOptions::read ("-h").information, "--help");
        EXPECT_EQ (CommandLineOptions::read ("--autoupdate --outputid 2 -H").information, "--help");
        EXPECT_EQ (CommandLineOptions::read ("--h").information, "");
        EXPECT_EQ (CommandLineOptions::read ("-hx").information, "");
        EXPECT_EQ (CommandLineOptions::read ("a-h").information, "");
    }
}
