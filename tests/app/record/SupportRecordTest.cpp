/*
 * Tests the support record, a log file that a run appends to. It checks the record's notes of
 * alert boxes, of each message and status of an upload followed through UploadRig, and of the
 * outcome and exit status. It also checks the id that begins every line, and the refusal of paths
 * that would write to the firmware file or pass through a symbolic link. Each test opens a record
 * on a temporary file, drives it, then finishes and destroys it before reading the file back.
 */
#include <gtest/gtest.h>

#include "ui/report/Alerts.h"
#include "app/record/SupportRecord.h"
#include "support/MessageLoop.h"
#include "support/TestFirmwareImage.h"
#include "support/UploadRig.h"

#include <unistd.h>

namespace
{
    /** A record in a file of the test's own, and what the file holds once it is finished. */
    struct RecordFile
    {
        std::unique_ptr<SupportRecord> open()
        {
            juce::String problem;
            // The second argument is the command-line text that the record writes after "command
            // line:".
            auto record = SupportRecord::open (file.getFile().getFullPathName(), "--autoupdate --log r.txt", problem);
            EXPECT_NE (record, nullptr) << problem;
            return record;
        }

        juce::String text() const   { return file.getFile().loadFileAsString(); }

        juce::TemporaryFile file;
    };

    /** What a line says after its run id and time stamp. */
    juce::String afterIdAndTime (const juce::String& line)
    {
        // Lines read "<id> <time> <text>"; trimStart skips any extra spaces after the id, so the
        // second split lands after the time stamp.
        return line.fromFirstOccurrenceOf (" ", false, false).trimStart().fromFirstOccurrenceOf (" ", false, false);
    }
}

TEST (SupportRecord, NotesEveryBoxWithItsTextOnOneLine)
{
    RecordFile f;
    auto record = f.open();

    {
        const Alerts::ScopedCapture capture;
        Alerts::show (juce::MessageBoxIconType::NoIcon, "File x.syx not found",
                      "A firmware file was specified, but it could not be found.\n The application will use the build-in firmware version.");
        Alerts::show (juce::MessageBoxIconType::WarningIcon, {}, "Please select an output device:");
    }

    record->finish (0);
    record.reset();

    const auto text = f.text();
    // The box's newline is written as a backslash and n, which keeps the box on one line; title
    // and text are joined by a colon.
    EXPECT_TRUE (text.contains (" box: File x.syx not found: A firmware file was specified, but it could not be found.\\n"
                                " The application will use the build-in firmware version.\n")) << text;
    // A box with an empty title is noted by its text alone.
    EXPECT_TRUE (text.contains (" box: Please select an output device:\n")) << text;
    EXPECT_TRUE (text.contains (" command line: --autoupdate --log r.txt\n")) << text;
    EXPECT_TRUE (text.contains (" outcome: no upload was started\n")) << text;

    // Once the record is gone, a box is nobody's business.
    const Alerts::ScopedCapture capture;
    // Shown after the record was destroyed, so the file must not grow.
    Alerts::show (juce::MessageBoxIconType::NoIcon, "later", "later");
    EXPECT_FALSE (f.text().contains ("later"));
}

TEST (SupportRecord, NotesEachMessageEveryStatusAndTheOutcomeOfAnUpload)
{
    RecordFile f;
    auto record = f.open();
    // Two messages of 3 and 4 bytes, 7 bytes in all, matching the image line expected below.
    UploadRig rig (std::make_unique<TestFirmwareImage> (std::vector<juce::uint8> { 0xf0, 0x01, 0xf7, 0xf0, 0x02, 0x03, 0xf7 }));

    record->follow (&rig.protocol, rig.image.get(), &rig.interface);
    rig.clock.holdAt (5000);   // the closing pause lets "Update completed" through on its own
    rig.protocol.startUpdate();
    ASSERT_TRUE (rig.waitUntilHolding());
    // Runs the message loop so that notes posted to it reach the record while the clock is held.
    MessageLoop::runFor (50);
    rig.clock.release();
    ASSERT_TRUE (rig.waitUntilIdle());
    MessageLoop::runFor (100);

    record->stopFollowing();
    record->finish (0);
    record.reset();

    // What the lines say after their time stamps, in the order they were written.
    const char* const expected[] =
    {
        "device: none open",
        "image: Test version 0.0, 7 bytes, 2 messages, sha256 ",
        "status: Uploading firmware",
        "message 1: 3 bytes, send began ",
        "message 2: 4 bytes, send began ",
        "status: Update completed",
        "status: Please turn power off and on again",
        "outcome: every message was sent (2 of 2 messages)",
        "exit status: 0",
        "== end of record",
    };

    const auto text = f.text();
    const auto lines = juce::StringArray::fromLines (text.trimEnd());
    int next = 0;

    // Each expected text must come after the previous match; lines in between, such as the command
    // line, are allowed.
    for (const auto* said : expected)
    {
        auto i = next;

        while (i < lines.size() && ! afterIdAndTime (lines[i]).startsWith (said))
            ++i;

        ASSERT_LT (i, lines.size()) << "no \"" << said << "\" after line " << next << " in\n" << text;
        next = i + 1;
    }

    // "== end of record" must be the last line of the file.
    EXPECT_EQ (next, lines.size()) << text;
}

// A kill during the rest after a message must not leave the record a message
// behind the device: the line is written once the message has gone.
TEST (SupportRecord, AMessagesLineIsWrittenBeforeTheRestAfterIt)
{
    RecordFile f;
    auto record = f.open();
    UploadRig rig (std::make_unique<TestFirmwareImage> (std::vector<juce::uint8> { 0xf0, 0x01, 0xf7, 0xf0, 0x02, 0x03, 0xf7 }));

    record->follow (&rig.protocol, rig.image.get(), &rig.interface);
    // Holds the clock in the rest that follows message 1.
    rig.clock.holdAt (300);
    rig.protocol.startUpdate();
    ASSERT_TRUE (rig.waitUntilHolding());
    // Writes out what the record holds, so the file shows its state while the upload is held.
    record->flush();

    const auto during = f.text();
    EXPECT_TRUE (during.contains (" message 1: 3 bytes, send began ")) << during;
    EXPECT_FALSE (during.contains (" message 2: ")) << during;
    // The sleep inhibitor is already noted while the upload is held in that rest.
    EXPECT_TRUE (during.contains (" sleep: the computer is kept awake by a test's inhibitor from the first message on\n")) << during;

    rig.clock.release();
    ASSERT_TRUE (rig.waitUntilIdle());
    MessageLoop::runFor (100);
    record->stopFollowing();
    record->finish (0);
    record.reset();

    const auto text = f.text();
    EXPECT_TRUE (text.contains (" sleep: the computer may sleep again\n")) << text;
}

// Runs appending to one file are told apart by the id every line of theirs starts with.
TEST (SupportRecord, EveryLineOfARunCarriesItsOwnId)
{
    RecordFile f;

    // Two runs append to the same file, each finished before the next opens.
    for (int run = 0; run < 2; ++run)
    {
        auto record = f.open();
        record->note ("a line of the run's own");
        record->finish (0);
    }

    juce::StringArray ids;

    for (const auto& line : juce::StringArray::fromLines (f.text().trimEnd()))
    {
        const auto id = line.upToFirstOccurrenceOf (" ", false, false);
        // Each id is 8 lowercase hex digits.
        EXPECT_EQ (id.length(), 8) << line;
        EXPECT_TRUE (id.containsOnly ("0123456789abcdef")) << line;
        ids.addIfNotAlreadyThere (id);
    }

    // Both runs' lines are present, each run under an id of its own.
    EXPECT_EQ (ids.size(), 2) << f.text();
}

// Refused before a byte is written: a record that would damage the firmware
// file, under whatever name, or that a linked folder would lead elsewhere.
TEST (SupportRecord, RefusesTheFirmwareFileAndLinkedFolders)
{
    const juce::TemporaryFile place;
    const auto folder = place.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const auto firmware = folder.getChildFile ("fw.syx");
    ASSERT_TRUE (firmware.replaceWithText ("F0 F7"));
    // hard.syx is a second name for the same file as fw.syx.
    ASSERT_EQ (::link (firmware.getFullPathName().toRawUTF8(), folder.getChildFile ("hard.syx").getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (folder.getChildFile ("real").createDirectory());
    // "linked" is a relative symbolic link to the real folder beside it.
    ASSERT_EQ (::symlink ("real", folder.getChildFile ("linked").getFullPathName().toRawUTF8()), 0);
    const auto dir = folder.getFullPathName();

    struct Case { juce::String log, firmware, says; };
    // The firmware file is reached directly, through "..", and through the hard link from either
    // side; the last case reaches an ordinary folder only through the symbolic link.
    const Case cases[] =
    {
        { dir + "/fw.syx",          dir + "/fw.syx",   "is the firmware file, which a record never writes to" },
        { dir + "/real/../fw.syx",  dir + "/fw.syx",   "is the firmware file, which a record never writes to" },
        { dir + "/hard.syx",        dir + "/fw.syx",   "is the firmware file, which a record never writes to" },
        { dir + "/fw.syx",          dir + "/hard.syx", "is the firmware file, which a record never writes to" },
        { dir + "/linked/r.txt",    {},                "is reached through " + dir + "/linked, a symbolic link, which a record never follows" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.log.toStdString());
        juce::String problem;
        EXPECT_EQ (SupportRecord::open (c.log, "--log", problem, c.firmware), nullptr);
        EXPECT_EQ (problem, c.log + " " + c.says);
    }

    // The firmware file is unchanged, and nothing was created through the link.
    EXPECT_EQ (firmware.loadFileAsString(), "F0 F7");
    EXPECT_FALSE (folder.getChildFile ("real/r.txt").exists());
    folder.deleteRecursively();
}
