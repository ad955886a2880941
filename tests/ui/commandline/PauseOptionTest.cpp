/*
 * Checks how CommandLineOptions::read treats "--pause" across a table of command lines, each with
 * the pause expected and the exact problem text expected. The pause is accepted only as a whole
 * number from 300 to 10000 given once. Anything else leaves the default of 300 and puts a message
 * in pauseProblem. Each row also checks that the pace returned by getPace rests for the same time
 * as pauseMs.
 */
#include <gtest/gtest.h>

#include "ui/commandline/CommandLineOptions.h"

namespace
{
    // One row: the line read, the pauseMs it should give, and the problem text it should give. An
    // empty problem means the value was accepted.
    struct Case
    {
        const char* commandLine;
        int pauseMs;
        const char* problem;
    };

    void PrintTo (const Case& c, std::ostream* os)   { *os << '"' << c.commandLine << '"'; }

    class PauseOption  : public testing::TestWithParam<Case> {};

    // Every rejected row expects 300, the same as the empty line, so a bad value falls back to the
    // default instead of being clamped. For example, 10001 gives 300, not 10000. "--pauses" is not
    // the key and is ignored without a problem. The quoted value in a message is the whole text up
    // to the next key, so "500 600" and "=500" appear as they were typed. "nothing" is used both
    // when the line ends and when another option follows. A second "--pause" is refused even with
    // the same value or a different case of the key.
    const Case cases[] =
    {
        { "",                                     300,   "" },
        { "--pause 500",                          500,   "" },
        { "--PAUSE 700 --autoupdate",             700,   "" },
        { "--autoupdate --pause 300",             300,   "" },
        { "--pause 10000",                        10000, "" },
        { "--pause   2500   --file /a b.syx",     2500,  "" },
        { "--pauses 500",                         300,   "" },
        // Below what the product needs, above the limit.
        { "--pause 299",                          300,   "--pause 299 is too short: the Arvella needs at least 300 ms after each message" },
        { "--pause 0",                            300,   "--pause 0 is too short: the Arvella needs at least 300 ms after each message" },
        { "--pause 10001",                        300,   "--pause 10001 is too long: at most 10000 ms" },
        { "--pause 99999999999999",               300,   "--pause 99999999999999 is too long: at most 10000 ms" },
        // Not plainly a number of milliseconds.
        { "--pause",                              300,   "--pause needs a whole number of milliseconds from 300 to 10000, not nothing" },
        { "--pause --autoupdate",                 300,   "--pause needs a whole number of milliseconds from 300 to 10000, not nothing" },
        { "--pause abc",                          300,   "--pause needs a whole number of milliseconds from 300 to 10000, not \"abc\"" },
        { "--pause -500",                         300,   "--pause needs a whole number of milliseconds from 300 to 10000, not \"-500\"" },
        { "--pause 500ms",                        300,   "--pause needs a whole number of milliseconds from 300 to 10000, not \"500ms\"" },
        { "--pause 5e2",                          300,   "--pause needs a whole number of milliseconds from 300 to 10000, not \"5e2\"" },
        { "--pause 500 600",                      300,   "--pause needs a whole number of milliseconds from 300 to 10000, not \"500 600\"" },
        { "--pause=500",                          300,   "--pause needs a whole number of milliseconds from 300 to 10000, not \"=500\"" },
        // Once only, even with the same value.
        { "--pause 500 --pause 500",              300,   "--pause is given more than once" },
        { "--pause 500 --PAUSE 800",              300,   "--pause is given more than once" },
    };

    TEST_P (PauseOption, IsAWholeNumberOfMillisecondsWithinTheLimitsGivenOnce)
    {
        const auto& c = GetParam();
        const auto options = CommandLineOptions::read (c.commandLine);

        EXPECT_EQ (options.pauseMs, c.pauseMs);
        // The pace built from the options must agree with pauseMs, including the 300 it falls back
        // to after a problem.
        EXPECT_EQ (options.getPace().restAfterMs(), c.pauseMs);
        // Wrapping the row's text in juce::String makes "" compare equal to an empty pauseProblem
        // on accepted rows.
        EXPECT_EQ (options.pauseProblem, juce::String (c.problem));
    }

    INSTANTIATE_TEST_SUITE_P (Values, PauseOption, testing::ValuesIn (cases));
}
