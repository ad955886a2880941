/*
 * Tests the information commands: `check` reports what an upload of a file, or of the built-in
 * image, would send without sending it, and `run` answers `--help`, `--version`, `--check` and
 * `--list-devices` when one of them comes first on the line. A parameterised suite builds each
 * file case in a fresh temporary folder and calls `check`. It compares standard output and
 * standard error, joined, with the expected text after the real path replaces PATH. The dispatch
 * tests pass argument arrays to `run` and check three things: its optional exit status, which
 * stream carries the answer, and which lines it must decline by returning no value.
 */
#include <gtest/gtest.h>

#include "app/commands/InformationCommands.h"

#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace
{
    /** What --check says of a file and its exit status; PATH stands for the path. */
    struct CheckCase
    {
        // Printed by PrintTo as the case's name in test output.
        const char* name;
        // Builds the file under test inside the test's own folder, or names a path outside it, and
        // returns the path handed to check; called once per test.
        std::function<juce::String (const juce::File& folder)> makePath;
        // 0 when the whole image would be sent, 1 for every refusal in the table.
        int exitStatus;
        // Expected standard output and standard error together, with PATH for the path; a text
        // containing "cannot be sent: " also gets the refused line appended by the test.
        const char* says;
    };

    // Found by googletest through argument lookup, so a failing case is named instead of its bytes
    // being dumped, std::function included.
    void PrintTo (const CheckCase& c, std::ostream* os)   { *os << c.name; }

    // Writes the given bytes to update.syx in the folder and returns its full path; each case has
    // its own folder, so the fixed name never clashes.
    juce::String fileOf (const juce::File& folder, std::vector<juce::uint8> bytes)
    {
        const auto file = folder.getChildFile ("update.syx");
        file.create();   // replaceWithData would delete a file for no bytes

        // Skipped for the empty case, leaving the file just created at zero length.
        if (! bytes.empty())
            file.replaceWithData (bytes.data(), bytes.size());

        return file.getFullPathName();
    }

    // Appended in the test to every "cannot be sent" case rather than repeated in each text.
    const char* const refused = "Nothing would be sent: the whole image is checked before its first message.\n";

    // For the clean case, F0 01 F7 is message 1 of 3 bytes and F0 F7 message 2 of 2, 5 bytes in
    // all; the estimate is 2 x 302 ms = 0.604 s plus 5 / 3125 s with 1 % added, about 0.0016 s,
    // printed as 0.6 s. Faults are placed by byte index: the 00 at index 2 lies between messages,
    // the unterminated message starts at index 3, and the F8 inside message 2 sits at index 5.
    const CheckCase checkCases[] =
    {
        { "clean", [] (auto& f) { return fileOf (f, { 0xf0, 0x01, 0xf7, 0xf0, 0xf7 }); }, 0,
          "File: PATH\n"
          "Messages: 2\n"
          "Bytes: 5\n"
          "SHA-256: eb9359e914c2dca902316013dc5195978bf6f7c57be18487af2f0a976f44afbe\n"
          "Shortest message: 2 bytes (message 2)\n"
          "Longest message: 3 bytes (message 1)\n"
          "Estimated upload time over MIDI DIN (3125 bytes/s): 0.6 s\n"
          "The whole image would be sent.\n" },
        { "no F0 at the start", [] (auto& f) { return fileOf (f, { 0x90, 0x3c, 0x7f }); }, 1,
          "File: PATH\nMessages: 0 before the fault\nBytes: 3\n"
          "SHA-256: ba887df92343c3162e293b80039fa547cfcd4ef7f91150c17d0078085d72fe01\n"
          "The image cannot be sent: invalid SysEx data at byte 0\n" },
        { "garbage in between", [] (auto& f) { return fileOf (f, { 0xf0, 0xf7, 0x00, 0xf0, 0xf7 }); }, 1,
          "File: PATH\nMessages: 1 before the fault\nBytes: 5\n"
          "SHA-256: 1ba730d062a56573a7a727ee702909e94b052b25b7d3c058d495726c7f53b79b\n"
          "The image cannot be sent: invalid SysEx data at byte 2\n" },
        { "unterminated", [] (auto& f) { return fileOf (f, { 0xf0, 0x01, 0xf7, 0xf0, 0x02, 0x03 }); }, 1,
          "File: PATH\nMessages: 1 before the fault\nBytes: 6\n"
          "SHA-256: 49cec325aea47b4e88f27c915cd3a70f781ca0c4208bc1646a8db5ce8954cffa\n"
          "The image cannot be sent: unterminated SysEx message at byte 3\n" },
        { "high byte inside", [] (auto& f) { return fileOf (f, { 0xf0, 0x01, 0xf7, 0xf0, 0x02, 0xf8, 0xf7 }); }, 1,
          "File: PATH\nMessages: 1 before the fault\nBytes: 7\n"
          "SHA-256: ba0052c2739c62d68b65d8732bfcdaec1e6759b895c6dd8c17ae88eb8e3e1241\n"
          "The image cannot be sent: invalid SysEx data at byte 5\n" },
        { "empty file", [] (auto& f) { return fileOf (f, {}); }, 1,
          "File PATH is empty: the built-in firmware would be sent instead\n" },
        { "missing file", [] (auto& f) { return f.getChildFile ("absent.syx").getFullPathName(); }, 1,
          "File PATH not found\nThe file would not be sent.\n" },
        { "directory", [] (auto& f) { return f.getFullPathName(); }, 1,
          "File PATH cannot be read: Is a directory\nThe file would not be sent.\n" },
        { "/dev/zero", [] (auto&) { return juce::String ("/dev/zero"); }, 1,
          "File PATH is larger than 16 MiB\nThe file would not be sent.\n" },
        { "sparse 3 GB file", [] (auto& f)
          {
              // Made in the test folder, so TearDown removes it with the rest.
              const auto path = f.getChildFile ("huge.syx").getFullPathName();
              const auto fd = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
              // Extends the file to 3,000,000,000 bytes without writing any, a size above what a
              // signed 32-bit int holds, and the check must still report it as over 16 MiB.
              [[maybe_unused]] const auto resized = ::ftruncate (fd, (off_t) 3000000000LL);
              ::close (fd);
              return path;
          }, 1,
          "File PATH is larger than 16 MiB\nThe file would not be sent.\n" },
        { "pipe", [] (auto&)
          {
              // As a shell's <(...) names it; the writer has written and gone.
              int ends[2];
              // Both ends belong to this process; check reads the read end by its /dev/fd name.
              [[maybe_unused]] const auto made = ::pipe (ends);
              const juce::uint8 bytes[] = { 0xf0, 0x7d, 0x01, 0xf7 };
              // Four bytes fit in the pipe's buffer, so the write returns without a reader;
              // closing the write end next lets the reader see end of file after them.
              [[maybe_unused]] const auto written = ::write (ends[1], bytes, sizeof (bytes));
              ::close (ends[1]);
              // The read end stays open after this returns and is closed at the end of the test;
              // its 4-byte message gives 302 ms plus 4 / 3125 s with 1 %, printed as 0.3 s.
              return "/dev/fd/" + juce::String (ends[0]);
          }, 0,
          "File: PATH\nMessages: 1\nBytes: 4\n"
          "SHA-256: f81528a8e4da9f2a20d3b078d795d6c97ccbd1f2aa994ca6ab707e7656d525e2\n"
          "Shortest message: 4 bytes (message 1)\nLongest message: 4 bytes (message 1)\n"
          "Estimated upload time over MIDI DIN (3125 bytes/s): 0.3 s\n"
          "The whole image would be sent.\n" },
    };

    // Each test gets a fresh name from TemporaryFile, made a directory in SetUp and removed with
    // its contents in TearDown.
    class CheckCommand  : public testing::TestWithParam<CheckCase>
    {
    protected:
        // TemporaryFile only picks a name, so the directory is made here; the assertion stops the
        // test if it cannot be.
        void SetUp() override      { ASSERT_TRUE (folder.getFile().createDirectory()); }
        void TearDown() override   { folder.getFile().deleteRecursively(); }

        juce::TemporaryFile folder;
    };

    TEST_P (CheckCommand, SaysWhatTheUploadWouldDoAndExitsAccordingly)
    {
        const auto& c = GetParam();
        // Called once, so the pipe case opens exactly one pipe per test.
        const auto path = c.makePath (folder.getFile());

        juce::MemoryOutputStream out, err;
        EXPECT_EQ (InformationCommands::check (path, out, err), c.exitStatus);

        juce::String expected (c.says);

        // For "no F0 at the start" the expected text becomes its own lines followed by the refused
        // line.
        if (expected.contains ("cannot be sent: "))
            expected << refused;

        // The findings on standard output, and why the image would not be sent on standard error.
        EXPECT_EQ (out.toString() + err.toString(), expected.replace ("PATH", path));
        // Standard error is empty exactly when the status is 0: a success writes nothing there,
        // and every refusal writes its reason there.
        EXPECT_EQ (err.toString().isEmpty(), c.exitStatus == 0) << err.toString();
        // check only reports; no upload text may appear.
        EXPECT_FALSE (out.toString().contains ("Upload failed"));

        // Closes the pipe's read end, taking the descriptor number after the last slash; other
        // paths skip this.
        if (path.startsWith ("/dev/fd/"))
            ::close (path.fromLastOccurrenceOf ("/", false, false).getIntValue());
    }

    INSTANTIATE_TEST_SUITE_P (Files, CheckCommand, testing::ValuesIn (checkCases));
}

TEST (CheckCommandImages, TheBuiltInImageWouldBeSentWhole)
{
    juce::MemoryOutputStream out;
    juce::MemoryOutputStream err;
    // An empty path makes check report the built-in image.
    EXPECT_EQ (InformationCommands::check ({}, out, err), 0);

    const auto text = out.toString();
    EXPECT_TRUE (text.contains ("Built-in firmware: Arvella version 1.2 - R688")) << text;
    EXPECT_TRUE (text.contains ("Messages: 544")) << text;
    EXPECT_TRUE (text.contains ("Bytes: 270959")) << text;
    EXPECT_TRUE (text.contains ("SHA-256: 873758150ad9be5ce29dc34b6a550e58c3046a80500e16cc16e2145902171ac4\n")) << text;
    EXPECT_TRUE (text.contains ("Shortest message: 9 bytes (message 1)\n")) << text;
    // The estimate checked after the next comment works out as 544 x 302 ms = 164.288 s plus
    // 270959 / 3125 = 86.707 s with 1 % added = 87.574 s, 251.862 s in all, printed as 251.9.
    EXPECT_TRUE (text.contains ("Longest message: 537 bytes (message 4)\n")) << text;
    // 544 x (300 ms + 2 ms) and 270959 / 3125 s + 1 %: the rests and the wire
    // time with the lateness an interface may add, as the output paces them.
    EXPECT_TRUE (text.contains ("(3125 bytes/s): 251.9 s\n")) << text;
    EXPECT_FALSE (text.contains ("USB")) << text;
}

TEST (InformationCommandsDispatch, AnInformationOptionBeforeThePathAnswersAndNothingElseRuns)
{
    struct Case
    {
        juce::StringArray arguments;
        int exitStatus;
        // Expected start of standard output for a status of 0, or of standard error otherwise.
        const char* startsWith;
    };

    // Options that are not information options, such as --autoupdate and --outputid with its
    // value, are passed over. --check takes the rest of the line as its path, so "--check --help"
    // checks a file named --help. "--check --file" with nothing after it gives an empty path,
    // which is why two spaces follow "File".
    const Case cases[] =
    {
        { { "--version" },                                  0, "Brevane " JUCE_APPLICATION_VERSION_STRING "\nBuilt-in firmware: Arvella" },
        { { "--autoupdate", "--help" },                     0, "Usage: brevane" },
        { { "--autoupdate", "--outputid", "2", "--VERSION" }, 0, "Brevane " },
        { { "--autoupdate", "--check" },                    0, "Built-in firmware: Arvella" },
        { { "--autoupdate", "--list-devices" },             0, "MIDI output devices (--outputid, --outputname):" },
        { { "-h" },                                         0, "Usage: brevane" },
        { { "--autoupdate", "--outputid", "2", "-H" },      0, "Usage: brevane" },
        // The first one on the line wins.
        { { "--help", "--check" },                          0, "Usage: brevane" },
        { { "--check", "--help" },                          1, "File --help not found\n" },
        { { "--version", "--check", "/no/such.syx" },       0, "Brevane " },
        // With --file, --check checks the file the upload would send.
        { { "--autoupdate", "--check", "--file", "/no/such file.syx" }, 1, "File /no/such file.syx not found\n" },
        { { "--check", "--file" },                          1, "File  not found\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        juce::MemoryOutputStream out, err;
        // A value means an information command answered; no value means the line is left for the
        // upload.
        EXPECT_EQ (InformationCommands::run (c.arguments, out, err), std::optional<int> (c.exitStatus));

        // An answer on standard output; a check's refusal on standard error alone.
        const auto& said = c.exitStatus == 0 ? out : err;
        EXPECT_TRUE (said.toString().startsWith (c.startsWith)) << said.toString();

        if (c.exitStatus != 0)
        {
            // A refusal leaves standard output untouched.
            EXPECT_EQ (out.getDataSize(), 0u) << out.toString();
        }
    }

    // Inside --file's path no option counts, an information option no more than any.
    for (const auto& arguments : { juce::StringArray(), juce::StringArray { "--helpme" },
                                    juce::StringArray { "--autoupdate", "--file", "/a/my--help.syx" },
                                    juce::StringArray { "--autoupdate", "--checkout" },
                                    juce::StringArray { "--file", "--check" },
                                    juce::StringArray { "--autoupdate", "--file", "/media/Arvella --version 1.3/fw.syx" },
                                    juce::StringArray { "--file", "/x/-h" },
                                    juce::StringArray { "--h" },
                                    juce::StringArray { "-help" } })
    {
        juce::MemoryOutputStream out, err;
        // Declined: an empty line, near spellings such as --helpme, --checkout, --h and -help, and
        // option text that only appears inside a --file path.
        EXPECT_FALSE (InformationCommands::run (arguments, out, err).has_value()) << arguments.joinIntoString (" ");
    }
}

TEST (InformationCommandsDispatch, CommandsMatchInAnyLetterCase)
{
    // --Check with no path checks the built-in image and so exits 0.
    for (auto* command : { "--HELP", "--Version", "--Check" })
    {
        juce::MemoryOutputStream out, err;
        EXPECT_EQ (InformationCommands::run ({ command }, out, err), 0) << command;
        EXPECT_TRUE (out.getDataSize() > 0) << command;
    }
}

TEST (InformationCommandsDispatch, CheckTakesTheRestOfTheLineAsThePath)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto file = folder.getFile().getChildFile ("my update.syx");
    const juce::uint8 bytes[] = { 0xf0, 0xf7 };
    ASSERT_TRUE (file.replaceWithData (bytes, sizeof (bytes)));

    juce::MemoryOutputStream out, err;
    // The path is split at its space across two arguments; check rejoins them with one space into
    // ".../my update.syx", which exists, so the status is 0.
    EXPECT_EQ (InformationCommands::run ({ "--check", folder.getFile().getFullPathName() + "/my", "update.syx" }, out, err), 0)
        << out.toString();
    folder.getFile().deleteRecursively();
}

TEST (InformationCommandsDispatch, HelpNamesEveryOption)
{
    const auto text = InformationCommands::usage();

    // Also looks for the environment variable's name, not only options.
    for (auto* option : { "--file", "--autoupdate", "--outputid", "--inputid", "-h",
                          "--help", "--version", "--list-devices", "--check", "BREVANE_MIDI_SIM" })
        EXPECT_TRUE (text.contains (option)) << option;
}

// --check estimates at the rest the upload would keep, and refuses one it would not.
TEST (InformationCommandsDispatch, CheckCountsWithTheRestPauseAsksFor)
{
    struct Case { juce::StringArray arguments; int exitStatus; const char* says; };

    // With --pause 500: 544 x 502 ms = 273.088 s plus 87.574 s of wire time gives 360.662 s,
    // printed as 360.7, whichever side of --check the pause is given. 200 ms is under the 300 ms
    // floor, and a second --pause is refused; both exit with status 2.
    const Case cases[] =
    {
        { { "--check", "--pause", "500" },              0, "Rest after each message: 500 ms\nEstimated upload time over MIDI DIN (3125 bytes/s): 360.7 s\n" },   // 544 x 502 ms + 87.6 s
        { { "--pause", "500", "--check" },              0, "(3125 bytes/s): 360.7 s\n" },
        { { "--check" },                                0, "Longest message: 537 bytes (message 4)\nEstimated upload time over MIDI DIN (3125 bytes/s): 251.9 s\n" },
        { { "--check", "--pause", "200" },              2, "--pause 200 is too short: the Arvella needs at least 300 ms after each message\n" },
        { { "--check", "--pause", "500", "--pause", "600" }, 2, "--pause is given more than once\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        juce::MemoryOutputStream out, err;
        // Unlike the dispatch test above, the expected text only has to be contained in the chosen
        // stream, not begin it.
        EXPECT_EQ (InformationCommands::run (c.arguments, out, err), std::optional<int> (c.exitStatus));
        const auto& said = c.exitStatus == 0 ? out : err;
        EXPECT_TRUE (said.toString().contains (c.says)) << said.toString();
    }
}
