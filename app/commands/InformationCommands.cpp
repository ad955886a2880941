/*
 * Answers the information options without opening a window or sending anything: run reads the
 * joined command line, and when it names an information option, --help, --version and
 * --list-devices print their text while a check reads the image, scans its SysEx framing and
 * reports what an upload would do. The caller passes the output and error streams, so main can
 * gather both and write them out only once it knows a status. check takes the same reader, scan
 * and pace as the upload, so its findings and time estimate follow the upload's own rules.
 */
#include "InformationCommands.h"

#include "firmware/FirmwareDescription.h"
#include "firmware/FirmwareImage.h"
#include "firmware/ImageFingerprint.h"
#include "firmware/SysexFraming.h"
#include "device/MidiDeviceLayer.h"
#include "device/wire/MidiWireTime.h"
#include "ui/commandline/CommandLineOptions.h"
#include "ui/commandline/OptionTable.h"
#include "ui/report/ConsoleLine.h"
#include "ui/report/DeviceListText.h"
#include "ui/report/ExitStatus.h"

#include <algorithm>

namespace InformationCommands
{
    namespace
    {
        // A check sends nothing: its findings are about the image, not an upload that failed.
        const char* const checkFailedPrefix = "The image cannot be sent: ";

        // One decimal place: 12345 ms reads "12.3 s".
        juce::String seconds (double ms)
        {
            return juce::String (ms / 1000.0, 1) + " s";
        }

        // The exit table's heading on its own line, then ExitStatus's description of that
        // command's statuses.
        juce::String exitTable (ExitStatus::Command command)
        {
            return ExitStatus::headingOf (command) + "\n" + ExitStatus::describe (command);
        }

        // Singular only for exactly one: 1 gives "1 byte", 0 and 2 give "0 bytes" and "2 bytes".
        juce::String bytes (int numBytes)
        {
            return juce::String (numBytes) + (numBytes == 1 ? " byte" : " bytes");
        }
    }

    // Built on each call: the built-in firmware's description and the option tables come from
    // their own sources, so the text follows them.
    juce::String usage()
    {
        // Three exit tables are spliced in between the fixed paragraphs; the text after the upload
        // table has no newline of its own before it.
        return
            "Usage: brevane [options]\n"
            "\n"
            "Loads new firmware into the Arvella through a MIDI interface. Without options\n"
            "the window opens with the built-in firmware (" + FirmwareDescription::describe (BuiltInFirmwareImage()) + ").\n"
            "\n"
            "Options (before --file's path, whole words, letters in any case):\n"
            + OptionTable::describe (OptionTable::Group::upload) +
            "\n"
            "Information (the first one runs, nothing is sent and no window opens):\n"
            + OptionTable::describe (OptionTable::Group::information) +
            "\n"
            "Trying the interface (needs no display; the firmware itself is never sent):\n"
            + OptionTable::describe (OptionTable::Group::loopback) +
            "\n"
            "With --autoupdate or --loopback-test every word before --file's path must be an\n"
            "option above or its value, with blanks between them: anything else (a typo, a\n"
            "word with one dash, --key=value, a path without --file, a tab) ends the run with\n"
            "2 before anything is sent, and the reason names the word.\n"
            "\n"
            "An auto-update writes \"image: NAME version V, N bytes, M messages, sha256 HEX\",\n"
            "then \"status: TEXT\" and \"progress: P%, M min SS s left\" lines.\n"
            "\n"
            + exitTable (ExitStatus::Command::upload) +
            "An interactive start exits with 0, or 2 when it finds no display, cannot take\n"
            "the single-instance lock, cannot write its --log file or is given a --pause\n"
            "it cannot keep.\n"
            "\n"
            + exitTable (ExitStatus::Command::check) +
            "\n"
            + exitTable (ExitStatus::Command::loopbackTest) +
            "\n"
            "Before you update:\n"
            "  - close other MIDI programs and anything that sends MIDI clock;\n"
            "  - connect the interface directly, not through an unpowered hub;\n"
            "  - plug a laptop in and keep its lid open until the update has ended: while it\n"
            "    sends, the program keeps the computer from sleeping by itself, but a lid\n"
            "    closed by hand or a battery running flat stay yours to prevent;\n"
            "  - try the interface with --loopback-test and a cable from its Out to its In;\n"
            "  - check a file with --check and compare its SHA-256 with the maker's;\n"
            "  - if an update fails, start it again; the Help button shows the product's\n"
            "    own instructions.\n"
            "\n"
            "Without hardware: set BREVANE_MIDI_SIM to a folder to use simulated MIDI\n"
            "devices; the folder's outputs.txt lists them, and what is sent lands in\n"
            "output-<k>.syx; lines \"OUTPUT<tab>INPUT\" in loopback.txt lay cables from\n"
            "outputs to inputs.\n"
            "One instance runs per user (a lock that lives in no file); BREVANE_LOCK_DIR, an\n"
            "absolute path, gives it another name.\n";
    }

    // The version macro is a string literal, so it joins the text around it before the first
    // juce::String is added.
    juce::String version()
    {
        BuiltInFirmwareImage image;
        // The image is made only to be described.
        return "Brevane " JUCE_APPLICATION_VERSION_STRING "\nBuilt-in firmware: " + FirmwareDescription::describe (image) + "\n";
    }

    // Any outcome of reading the file other than read ends here with wouldNotBeSent, and so does a
    // framing fault; only an image that scans whole reaches wouldBeSentWhole.
    int check (const juce::String& path, juce::OutputStream& out, juce::OutputStream& err, MidiWireTime pace)
    {
        std::unique_ptr<FirmwareImage> image;

        // An empty path never touches the file system: the built-in image is described instead.
        if (path.isEmpty())
        {
            image = std::make_unique<BuiltInFirmwareImage>();
            out << "Built-in firmware: " << FirmwareDescription::describe (*image) << "\n";
        }
        else
        {
            auto fileImage = std::make_unique<FileFirmwareImage> (path);

            switch (fileImage->getOutcome())
            {
                case FirmwareFileReader::Outcome::read:
                    break;

                // An empty file is not refused by the upload but replaced, so the check names that
                // replacement and still counts the file as not sent.
                case FirmwareFileReader::Outcome::emptyFile:
                    err << ConsoleLine::escape (fileImage->getProblem()) << ": the built-in firmware would be sent instead\n";
                    return ExitStatus::wouldNotBeSent;

                // Every other outcome: the reader's own problem, then the verdict.
                default:
                    err << ConsoleLine::escape (fileImage->getProblem()) << "\n"
                        << "The file would not be sent.\n";
                    return ExitStatus::wouldNotBeSent;
            }

            // The full path as the reader resolves it, escaped like every path and problem printed
            // here.
            out << "File: " << ConsoleLine::escape (FirmwareFileReader::resolve (path).getFullPathName()) << "\n";
            // fileImage is empty after the move; only image is used from here on.
            image = std::move (fileImage);
        }

        // The same scan the upload makes before its first message.
        const auto scan = SysexFraming::scan (image->getData(), image->getSize());
        const auto& lengths = scan.messageLengths;
        // After a fault these are only the messages before it.
        const auto messages = lengths.size();
        const bool whole = scan.fault == SysexFraming::Fault::none;

        out << "Messages: " << messages << (whole ? "" : " before the fault") << "\n"
            << "Bytes: " << image->getSize() << "\n"
            << "SHA-256: " << ImageFingerprint::sha256 (*image) << "\n";

        if (! whole)
        {
            // The fault and the offset where the scan found it.
            err << checkFailedPrefix << SysexFraming::describe (scan.fault, scan.faultOffset) << "\n"
                << "Nothing would be sent: the whole image is checked before its first message.\n";
            return ExitStatus::wouldNotBeSent;
        }

        // Ties go to the first: for lengths 8, 3, 3, 12, 12 the shortest is message 2 and the
        // longest message 4, counted from 1 by adding one to the index.
        const auto shortest = std::min_element (lengths.begin(), lengths.end());
        const auto longest  = std::max_element (lengths.begin(), lengths.end());

        out << "Shortest message: " << bytes (*shortest) << " (message " << (int) (shortest - lengths.begin()) + 1 << ")\n"
            << "Longest message: " << bytes (*longest) << " (message " << (int) (longest - lengths.begin()) + 1 << ")\n";

        // The pace the upload keeps: every message waits for its bytes to
        // cross the device's DIN input, whatever interface is in between, and
        // then rests; the time left during the upload counts the same.
        if (pace.restAfterMs() != MidiWireTime::defaultRestMs)
            out << "Rest after each message: " << pace.restAfterMs() << " ms\n";

        // Printed as a whole number; the estimate covers every message at the given pace.
        out << "Estimated upload time over MIDI DIN (" << (int) MidiWireTime::midiBytesPerSecond << " bytes/s): "
            << seconds (pace.messagesMs (lengths, 0)) << "\n";

        out << "The whole image would be sent.\n";
        return ExitStatus::wouldBeSentWhole;
    }

    // Always 0: a layer is made for this call only and described in full.
    int listDevices (juce::OutputStream& out)
    {
        out << DeviceListText::describe (*createMidiDeviceLayer());
        return 0;
    }

    // An empty optional tells main that the line asks for no information and the rest of the
    // program should run.
    std::optional<int> run (const juce::StringArray& arguments, juce::OutputStream& out, juce::OutputStream& err)
    {
        // The first information option before --file's path wins: a line that
        // asks for information never also flashes the device, whatever else it holds.
        const auto options = CommandLineOptions::read (CommandLineOptions::joinArguments (arguments));
        const auto& name = options.information;

        // No information option: the line is left to the upload, the loopback test or the window.
        if (name.isEmpty())
            return {};

        // These three answer whatever else the line holds, pause problems included.
        if (name == "--help")          { out << usage();   return 0; }
        if (name == "--version")       { out << version(); return 0; }
        if (name == "--list-devices")  return listDevices (out);

        // Only a check uses the pace, so only a check refuses a --pause it cannot keep, with its
        // own status.
        if (options.pauseProblem.isNotEmpty())
        {
            err << ConsoleLine::escape (options.pauseProblem) << "\n";
            return ExitStatus::cannotCheck;
        }

        // The file --file names, as the upload would take it; else what follows --check.
        if (options.fileRequested && options.strFile.isEmpty())
        {
            // Reading an empty path gives the reader's own words for a --file with nothing after
            // it.
            err << FirmwareFileReader::read ({}).describe ({}) << "\nThe file would not be sent.\n";
            return ExitStatus::wouldNotBeSent;
        }

        // --file wins over --check's path: with "--check a.syx --file b.syx" the file checked is
        // b.syx.
        return check (options.fileRequested ? options.strFile : options.checkPath, out, err, options.getPace());
    }
}
