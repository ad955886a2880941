#pragma once

#include <juce_core/juce_core.h>

/** The one table of what the program's exit status tells whoever started it,
    for each command that acts: the upload, --check and --loopback-test.
    --help, the README and the manual page give these rows as they stand.

    An interactive start always ends with allSent, unless it cannot start at
    all (no display, a --pause it cannot keep); an auto-update ends with the
    one that says what happened.
*/
namespace ExitStatus
{
    /** The upload, in the window or unattended. */
    enum Code
    {
        allSent = 0,
        notCompleted = 1,
        notStarted = 2,
        anotherInstance = 3
    };

    /** --check. */
    enum CheckCode
    {
        wouldBeSentWhole = 0,
        wouldNotBeSent = 1,
        cannotCheck = 2
    };

    /** --loopback-test. */
    enum LoopbackCode
    {
        loopbackIntact = 0,
        loopbackDamaged = 1,
        loopbackNotRun = 2,
        loopbackStoppedPartWay = 4
    };

    enum class Command
    {
        upload,
        check,
        loopbackTest
    };

    struct Meaning
    {
        Command command;
        int code;
        const char* text;   // one line, as --help, the README and the manual page give it
    };

    inline constexpr Meaning meanings[] =
    {
        { Command::upload, allSent,         "every message was sent (closing the window during the final pause counts)" },
        { Command::upload, notCompleted,    "the upload started and did not complete: the device was lost or stopped taking data, or the window was closed" },
        { Command::upload, notStarted,      "no upload was started: a file that cannot be sent whole, a --log file that cannot be "
                                            "written, a device number or name that names no one device, no device, a --pause "
                                            "that cannot be kept, a word before --file that is no option nor its value, a "
                                            "single-instance lock that cannot be taken, no display for an interactive start, or "
                                            "the window closed before the first message" },
        { Command::upload, anotherInstance, "another instance is running (said on standard error)" },

        { Command::check, wouldBeSentWhole, "the whole image would be sent" },
        { Command::check, wouldNotBeSent,   "the image would not be sent: a file that is missing, empty, unreadable, too large "
                                            "or damaged (said on standard error)" },
        { Command::check, cannotCheck,      "the line cannot be checked as it stands: a --pause that cannot be kept (said on "
                                            "standard error)" },

        { Command::loopbackTest, loopbackIntact,  "this interface carried every test message intact" },
        { Command::loopbackTest, loopbackDamaged, "test messages came back damaged, lost, late, repeated or added: do not "
                                                  "update through this interface" },
        { Command::loopbackTest, loopbackNotRun,  "the test could not run: no output or input named, a name or number that "
                                                  "names no one device, a device that does not open, a file that cannot be "
                                                  "sent whole, a word that is no option nor its value, or another instance "
                                                  "running (said on standard error)" },
        { Command::loopbackTest, loopbackStoppedPartWay, "the test stopped part way: the output was lost; what came back "
                                                         "until then is told, and the interface is not proven" },
    };

    /** One command's rows for --help: each meaning after its number, wrapped to 80 columns. */
    juce::String describe (Command command);

    /** The heading --help, the README and the manual page give a command's rows. */
    juce::String headingOf (Command command);
}
