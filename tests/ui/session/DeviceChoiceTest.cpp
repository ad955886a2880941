/*
 * Checks DeviceChoice::choose, which turns parsed command-line options into one device number or a
 * refusal with the device list to show. A name must equal a listed name in full, ignoring letter
 * case by Unicode's rules. The name runs to the next option and is trimmed only at its ends. A
 * number matters only with --autoupdate, where it must agree with the name, and a name shared by
 * two devices is refused. Each side reads only its own keys, and a name is compared with the
 * escaped form the list prints.
 */
#include <gtest/gtest.h>

#include "ui/report/DeviceListText.h"
#include "ui/session/DeviceChoice.h"

namespace
{
    // Listed as a system might: names that begin alike, a name with blanks,
    // two identical interfaces.
    const juce::Array<juce::MidiDeviceInfo> outputs
    {
        juce::MidiDeviceInfo ("Port 1", "20-0"),
        juce::MidiDeviceInfo ("Port 10", "20-9"),
        juce::MidiDeviceInfo ("USB MIDI Interface", "24-0"),
        juce::MidiDeviceInfo ("Twin", "28-0"),
        juce::MidiDeviceInfo ("Twin", "32-0"),
    };

    struct Case
    {
        const char* commandLine;
        int id;                 // 0: refused
        // Empty when the choice succeeds; compared exactly.
        const char* refusal;
        const char* devices;    // what the refusal lists
    };

    // Google Test calls this to name a failing parameter, so a failure shows the command line
    // rather than raw bytes.
    void PrintTo (const Case& c, std::ostream* os)   { *os << '"' << c.commandLine << '"'; }

    class OutputByName  : public testing::TestWithParam<Case> {};

    // The full list numbers the five devices 1 to 5 and adds a sixth entry for no device. Each
    // identifier sits on an indented line below its name.
    const char* const wholeList = "MIDI output devices (--outputid, --outputname):\n"
                                  "1 Port 1\n   identifier: 20-0\n"
                                  "2 Port 10\n   identifier: 20-9\n"
                                  "3 USB MIDI Interface\n   identifier: 24-0\n"
                                  "4 Twin\n   identifier: 28-0\n"
                                  "5 Twin\n   identifier: 32-0\n"
                                  "6 (Disconnected)";

    // For example, "--outputname Port 1 0" takes everything to the end as the name, so it is
    // refused although "Port 1" exists. "--outputnames Port 10" is not the name key, so no name is
    // given and the default number 1 stands. On the output side --inputname is not read, so
    // --outputid 2 decides.
    const Case cases[] =
    {
        // Exactly the listed name, letter case ignored, never a part of one.
        { "--outputname Port 1",                                1, "", "" },
        { "--OUTPUTNAME port 1",                                1, "", "" },
        { "--outputname PORT 10",                               2, "", "" },
        { "--outputname Port",                                  0, "No MIDI output device is named \"Port\"", wholeList },
        { "--outputname Port 1 0",                              0, "No MIDI output device is named \"Port 1 0\"", wholeList },
        { "--outputname ort 10",                                0, "No MIDI output device is named \"ort 10\"", wholeList },
        // Blanks inside, up to the next option, trimmed.
        { "--outputname   usb midi interface   --file /a.syx",  3, "", "" },
        { "--autoupdate --outputname USB MIDI Interface --outputid 3", 3, "", "" },
        { "--outputname USB  MIDI Interface",                   0, "No MIDI output device is named \"USB  MIDI Interface\"", wholeList },
        // Two devices share it: both, with their numbers and identifiers.
        { "--outputname twin",                                  0, "2 MIDI output devices are named \"twin\": give --outputid alone to choose one",
                                                                   "4 Twin\n   identifier: 28-0\n5 Twin\n   identifier: 32-0" },
        { "--autoupdate --outputid 4 --outputname Twin",        0, "2 MIDI output devices are named \"Twin\": give --outputid alone to choose one",
                                                                   "4 Twin\n   identifier: 28-0\n5 Twin\n   identifier: 32-0" },
        // A number that says another device.
        { "--autoupdate --outputname Port 1 --outputid 2",      0, "--outputname \"Port 1\" is MIDI output device 1, but --outputid says 2",
                                                                   "1 Port 1\n   identifier: 20-0" },
        { "--autoupdate --outputid 1 --outputname Port 1",      1, "", "" },
        // Numbers count only in auto-update mode.
        { "--outputname Port 10 --outputid 1",                  2, "", "" },
        // Given twice, or with nothing to name.
        { "--outputname Port 1 --outputname Port 10",           0, "--outputname is given more than once", wholeList },
        { "--outputname Port 1 --outputname Port 1",            0, "--outputname is given more than once", wholeList },
        { "--outputname",                                       0, "--outputname needs a device name", wholeList },
        { "--outputname    --autoupdate",                       0, "--outputname needs a device name", wholeList },
        // No name: the number decides, as before.
        { "",                                                   1, "", "" },
        { "--autoupdate --outputid 5",                          5, "", "" },
        { "--inputname Port 10 --autoupdate --outputid 2",      2, "", "" },
        { "--outputnames Port 10",                              1, "", "" },
    };

    TEST_P (OutputByName, NamesExactlyOneListedDeviceOrNone)
    {
        const auto& c = GetParam();
        // choose gets the device list, the parsed options and the side whose keys it reads.
        const auto choice = DeviceChoice::choose (outputs, CommandLineOptions::read (c.commandLine),
                                                  DeviceChoice::Side::output);

        EXPECT_EQ (choice.id, c.id);
        EXPECT_EQ (choice.refusal, juce::String (c.refusal));
        // isRefused must agree with an id of 0 in every row, both ways.
        EXPECT_EQ (choice.isRefused(), c.id == 0);
        // The table fills the device list only for refusals; a successful choice leaves it empty.
        EXPECT_EQ (choice.devices, juce::String (c.devices));
    }

    INSTANTIATE_TEST_SUITE_P (Names, OutputByName, testing::ValuesIn (cases));

    //==============================================================================
    TEST (DeviceChoice, ANameGivenAsSeveralArgumentsIsOneName)
    {
        // A name with blanks can arrive as separate arguments. Joining them and reading them back
        // must restore the name and also keep the blank inside the file path.
        const auto line = CommandLineOptions::joinArguments ({ "--autoupdate", "--outputname", "USB", "MIDI",
                                                               "Interface", "--file", "/a b.syx" });
        const auto options = CommandLineOptions::read (line);

        EXPECT_EQ (DeviceChoice::choose (outputs, options, DeviceChoice::Side::output).id, 3);
        EXPECT_EQ (options.strFile, "/a b.syx");
    }

    TEST (DeviceChoice, TheInputSideFollowsItsOwnKeys)
    {
        const juce::Array<juce::MidiDeviceInfo> inputs { juce::MidiDeviceInfo ("Keyboard In", "Keyboard In"), juce::MidiDeviceInfo ("Port 1", "Port 1") };

        struct InputCase { const char* commandLine; int id; const char* refusal; };

        // The first row names an input while --outputname names a device absent from this list,
        // and it still succeeds. The last row gives a name only on the output side, so --inputid 2
        // decides.
        const InputCase inputCases[] =
        {
            { "--inputname keyboard in --outputname Port 10",       1, "" },
            { "--autoupdate --inputname Port 1 --inputid 2",        2, "" },
            { "--autoupdate --inputname Port 1 --inputid 1",        0, "--inputname \"Port 1\" is MIDI input device 2, but --inputid says 1" },
            { "--inputname Port 10",                                0, "No MIDI input device is named \"Port 10\"" },
            { "--inputname --outputname Port 1",                    0, "--inputname needs a device name" },
            { "--outputname Nothing --autoupdate --inputid 2",      2, "" },
        };

        for (const auto& c : inputCases)
        {
            SCOPED_TRACE (c.commandLine);
            const auto choice = DeviceChoice::choose (inputs, CommandLineOptions::read (c.commandLine),
                                                      DeviceChoice::Side::input);
            EXPECT_EQ (choice.id, c.id);
            EXPECT_EQ (choice.refusal, juce::String (c.refusal));
        }

        // The simulated devices' identifier is their name: the list prints none.
        const auto refused = DeviceChoice::choose (inputs, CommandLineOptions::read ("--inputname x"),
                                                   DeviceChoice::Side::input);
        // Two devices plus the trailing entry numbered 3, with no identifier lines.
        EXPECT_EQ (refused.devices, "MIDI input devices (--inputid, --inputname):\n1 Keyboard In\n2 Port 1\n3 (Disconnected)");
    }

    TEST (DeviceChoice, ANameThatLooksLikeLinesIsMatchedAsTheListPrintsIt)
    {
        // The device name holds a real newline character.
        const juce::Array<juce::MidiDeviceInfo> tricky { juce::MidiDeviceInfo ("Evil\nstatus: Update completed", "x") };
        // The doubled backslash puts a backslash followed by n on the command line, the same two
        // characters the list prints for the newline, so typing what the list shows selects the
        // device.
        const auto options = CommandLineOptions::read ("--outputname evil\\nstatus: update completed");

        EXPECT_EQ (DeviceChoice::choose (tricky, options, DeviceChoice::Side::output).id, 1);
        // The entry shows the escaped name and ends with its identifier line.
        EXPECT_EQ (DeviceListText::entry (1, tricky[0]), "1 Evil\\nstatus: Update completed\n   identifier: x\n");
    }
}

// Names match in any case by Unicode's rules, whatever locale the program runs in.
TEST (DeviceChoiceUnicode, NamesMatchInAnyCaseBeyondAscii)
{
    // Names whose upper and lower case go beyond ASCII, decoded from UTF-8 byte literals.
    const juce::Array<juce::MidiDeviceInfo> devices
    {
        juce::MidiDeviceInfo (juce::String::fromUTF8 ("\xc3\x84rvella Stra\xc3\x9f" "e"), "1"),   // Ärvella Straße
        juce::MidiDeviceInfo (juce::String::fromUTF8 ("\xce\xa3\xce\xaf\xcf\x83\xcf\x85\xcf\x86\xce\xbf\xcf\x82"), "2"),   // Σίσυφος
        juce::MidiDeviceInfo (juce::String::fromUTF8 ("\xd0\x9c\xd0\xb8\xd0\xb4\xd0\xb8"), "3"),   // Миди
    };

    const struct { const char* line; int id; } cases[] =
    {
        { "--outputname \xc3\xa4rvella stra\xc3\x9f" "e",                              1 },   // ärvella straße
        { "--outputname \xc3\x84RVELLA STRA\xc3\x9f" "E",                              1 },
        { "--outputname \xcf\x83\xce\xaf\xcf\x83\xcf\x85\xcf\x86\xce\xbf\xcf\x82",     2 },   // σίσυφος
        { "--outputname \xce\xa3\xce\x8a\xce\xa3\xce\xa5\xce\xa6\xce\x9f\xce\xa3",     2 },   // ΣΊΣΥΦΟΣ: final sigma meets capital
        { "--outputname \xd0\xbc\xd0\xb8\xd0\xb4\xd0\xb8",                             3 },   // миди
        { "--outputname arvella strasse",                                             0 },   // never a spelling of its own
        { "--outputname \xcf\x83\xce\xb9\xcf\x83\xcf\x85\xcf\x86\xce\xbf\xcf\x82",     0 },   // without the accent
    };

    for (const auto& c : cases)
    {
        // The literals are UTF-8 bytes, so the line is decoded as UTF-8 before parsing, whatever
        // the locale.
        const auto options = CommandLineOptions::read (juce::String::fromUTF8 (c.line));
        EXPECT_EQ (DeviceChoice::choose (devices, options, DeviceChoice::Side::output).id, c.id) << c.line;
    }
}
