/*
 * Checks the rule by which an option reads its value, running
 * CommandLineRules::valueUpToNextOption over a table of command lines, each with the key looked
 * for and the value expected. The rows cover several areas: keys matched as whole words whatever
 * their case, blanks and tabs inside or around the value, a "--" inside a path, a bare "--", an
 * option with nothing after it, and a key given twice. A last test checks that
 * CommandLineOptions::read applies the same rule, so "--log" and "--file" can both carry blanks
 * and still split where the next key starts.
 */
#include <gtest/gtest.h>

#include "ui/commandline/CommandLineOptions.h"

// The rule every option that may be followed by others reads its value with:
// from its key to the next option key or the end of the line, trimmed.
namespace
{
    // One row: the whole command line, the key to look for, and the text expected back. An empty
    // value stands both for a missing key and for a key with nothing after it.
    struct ValueCase
    {
        const char* text;
        const char* key;
        const char* value;
    };

    // gtest uses this to name a failing row by its command line and key instead of printing the
    // struct's raw bytes.
    void PrintTo (const ValueCase& c, std::ostream* os)   { *os << '"' << c.text << "\" key " << c.key; }

    class ValueUpToNextOption  : public testing::TestWithParam<ValueCase> {};

    // The rows pin down what ends a value. Only a "--" with a blank before it does, so
    // "/a/b--c.txt" stays whole while a bare "--" after the value ends it. Tabs count as blanks,
    // and "--LOG" matches "--log". A longer word such as "--logfile" is not the key, and "x--log"
    // does not match either. When the key appears twice, the first value is the one returned.
    const ValueCase valueCases[] =
    {
        // text                                              key       value
        { "--log /tmp/run.txt",                              "--log",  "/tmp/run.txt" },
        { "--log /tmp/run.txt --autoupdate",                 "--log",  "/tmp/run.txt" },
        { "--autoupdate --log /tmp/run.txt --file /a.syx",   "--log",  "/tmp/run.txt" },
        { "--log /my records/run one.txt --outputid 2",      "--log",  "/my records/run one.txt" },
        { "--log    /tmp/x.txt    --autoupdate",             "--log",  "/tmp/x.txt" },
        { "--log /tmp/x.txt\t--autoupdate",                  "--log",  "/tmp/x.txt" },
        { "--LOG /tmp/x.txt",                                "--log",  "/tmp/x.txt" },
        { "--log /a/b--c.txt",                               "--log",  "/a/b--c.txt" },       // "--" without a blank before it
        { "--log /a/-x.txt",                                 "--log",  "/a/-x.txt" },
        { "--log --autoupdate",                              "--log",  "" },
        { "--log",                                           "--log",  "" },
        { "--log ",                                          "--log",  "" },
        { "--autoupdate",                                    "--log",  "" },
        { "--logfile /a.txt",                                "--log",  "" },                   // a longer word is not the key
        { "--logfile /a.txt --log /b.txt",                   "--log",  "/b.txt" },
        { "x--log /a.txt",                                   "--log",  "" },
        { "--log /a.txt --log /b.txt",                       "--log",  "/a.txt" },             // the first one counts
        { "--log /a.txt -- x",                               "--log",  "/a.txt" },
        { "--log /a.txt --",                                 "--log",  "/a.txt" },
        { "--pause 500 --file /a.syx",                       "--pause", "500" },
        { "--outputname Port 1 --autoupdate",                "--outputname", "Port 1" },
        { "--log /t\xc3\xa9st/r\xc3\xa9sum\xc3\xa9.txt --autoupdate", "--log", "/t\xc3\xa9st/r\xc3\xa9sum\xc3\xa9.txt" },
    };

    TEST_P (ValueUpToNextOption, TakesTheValueUpToTheNextOptionKey)
    {
        const auto& c = GetParam();
        // Both sides go through fromUTF8, so the row with bytes outside ASCII is compared as the
        // same text on each side.
        EXPECT_EQ (CommandLineRules::valueUpToNextOption (juce::String::fromUTF8 (c.text), c.key),
                   juce::String::fromUTF8 (c.value));
    }

    INSTANTIATE_TEST_SUITE_P (Lines, ValueUpToNextOption, testing::ValuesIn (valueCases));
}

TEST (LogOption, IsFoundAsAWholeWordAndLeavesTheFileOptionItsRestOfTheLine)
{
    // Here the log path has a blank in it and stops at "--file", while "--file" takes the rest of
    // the line, blank included.
    const auto options = CommandLineOptions::read ("--autoupdate --log /tmp/my run.txt --file /p/x y.syx");

    EXPECT_TRUE (options.logRequested);
    EXPECT_EQ (options.strLog, "/tmp/my run.txt");
    EXPECT_EQ (options.strFile, "/p/x y.syx");
    // Asking for the log and giving it a path are separate things. "--logs" does not set
    // logRequested, but a bare "--log" with no path does.
    EXPECT_FALSE (CommandLineOptions::read ("--logs /tmp/a.txt").logRequested);
    EXPECT_TRUE (CommandLineOptions::read ("--log").logRequested);
}
