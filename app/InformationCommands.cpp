/*
 * Answers the information options, and only them, without opening a window or sending anything.
 * run joins the arguments, finds the earliest of --help, --version, --list-devices and --check as
 * a whole word, and returns an empty optional when none is there so that the caller goes on to a
 * normal start. --help and --version build fixed text, and --list-devices describes the devices of
 * a freshly created device layer. --check reads the options first, settles which path the upload
 * would take, then hands it to check, which loads the image, scans its SysEx framing and prints
 * its size, SHA-256, message lengths and estimated time. The int returned is the exit status: 0
 * when all is well, 1 when the image would not be sent whole, 2 for a --pause that cannot be kept.
 */
#include "InformationCommands.h"

#include "ui/ExitStatus.h"
#include "ui/CommandLineOptions.h"
#include "ui/ConsoleLine.h"
#include "ui/DeviceListText.h"
#include "device/MidiDeviceLayer.h"
#include "device/MidiWireTime.h"
#include "firmware/FirmwareDescription.h"
#include "firmware/FirmwareImage.h"
#include "firmware/ImageFingerprint.h"
#include "firmware/SysexFraming.h"
#include "protocol/UploadSteps.h"

#include <algorithm>

namespace InformationCommands
{
    namespace
    {
        // Milliseconds to seconds with one decimal place, e.g. 12345 ms gives "12.3 s".
        juce::String seconds (double ms)
        {
            return juce::String (ms / 1000.0, 1) + " s";
        }

        // Singular only for exactly one, so 0 prints as "0 bytes".
        juce::String bytes (int numBytes)
        {
            return juce::String (numBytes) + (numBytes == 1 ? " byte" : " bytes");
        }
    }

    // Built on every call, so it always carries the current built-in firmware description and
    // ExitStatus::describeAll's list rather than a copy that could drift.
    juce::String usage()
    {
        return
            "Usage: brevane [options]\n"
            "\n"
            "Loads new firmware into the Arvella through a MIDI interface. Without options the\n"
            "window opens with the built-in firmware (" + FirmwareDescription::describe (BuiltInFirmwareImage()) + ").\n"
            "\n"
            "Options (found anywhere on the line, letters in any case):\n"
            "  --file PATH       send the SysEx file PATH instead of the built-in firmware.\n"
            "                    Everything after --file is the path, blanks included, so\n"
            "                    --file must come last.\n"
            "  --autoupdate      select the devices given by number, upload without a click\n"
            "                    and quit when done. Only the image the line names is sent:\n"
            "                    a file that cannot be sent whole, a device number that\n"
            "                    names no device, or a device that does not open ends the\n"
            "                    run before anything is sent. Runs without a display too.\n"
            "  --outputid N      with --autoupdate or --loopback-test: the MIDI output device\n"
            "                    number, as listed by --list-devices (default 1). N must be\n"
            "                    a whole number from 1 up, given once.\n"
            "  --inputid N       the same for the MIDI input device.\n"
            "  --outputname NAME the MIDI output device whose name, as --list-devices prints\n"
            "                    it, is NAME (letters in any case, never part of a name).\n"
            "                    NAME may hold blanks and runs up to the next option (put\n"
            "                    --file after it). With --autoupdate, a name no device has,\n"
            "                    a name two devices share, a name that is another device\n"
            "                    than --outputid's, or the key twice or without a name\n"
            "                    ends the run before anything is sent (exit 2), with the\n"
            "                    devices that matched or all of them. Without it the device\n"
            "                    is selected in the window and you press update.\n"
            "  --inputname NAME  the same for the MIDI input device (with --autoupdate).\n"
            "  --pause MS        rest MS milliseconds after each message instead of 300, from\n"
            "                    300 to 10000, for an interface that needs more time. Any\n"
            "                    other value, or the key twice, ends the start before\n"
            "                    anything is sent (exit 2). --check estimates with it.\n"
            "  --log FILE        append a plain-text record of the run to FILE for support:\n"
            "                    program, platform, MIDI system, command line, device,\n"
            "                    image and its SHA-256, every message with its times,\n"
            "                    every status and box, the outcome and exit status. FILE\n"
            "                    runs up to the next option (put --file after it). A\n"
            "                    directory, a symbolic link, a file that cannot be opened\n"
            "                    or a full disk ends the run before anything is sent\n"
            "                    (exit 2); a write that fails later never stops the upload.\n"
            "\n"
            "Information (anywhere on the line; the first one runs, nothing is sent and no\n"
            "window opens):\n"
            "  --help            this text.\n"
            "  --version         the program's version and its built-in firmware.\n"
            "  --list-devices    the MIDI devices with the numbers --outputid and --inputid\n"
            "                    take and the names --outputname and --inputname match,\n"
            "                    each with its stable identifier when the system gives one.\n"
            "  --check [PATH]    read a SysEx file (or the built-in firmware) as the upload\n"
            "                    would, and say whether all of it would be sent. With --file\n"
            "                    on the line, the file --file names is checked. Also prints\n"
            "                    the SHA-256, the shortest and longest message and how long\n"
            "                    the upload takes, each message's time on the Arvella's MIDI\n"
            "                    DIN input and the rest after it.\n"
            "\n"
            "Trying the interface (needs no display; the firmware itself is never sent):\n"
            "  --loopback-test   with a MIDI cable from the interface's MIDI Out to its own\n"
            "                    MIDI In, and both named (--outputid or --outputname, and\n"
            "                    --inputid or --inputname): send test messages with the\n"
            "                    non-commercial id 0x7D, of each length the image has (the\n"
            "                    longest three times), at the upload's pace (--pause too),\n"
            "                    and compare what comes back byte for byte. Each message\n"
            "                    lost, damaged, cut short, repeated or late is named. Exit\n"
            "                    0: \"this interface carried every test message intact\";\n"
            "                    1: \"N of M test messages came back damaged: do not update\n"
            "                    through this interface\"; 2: the test could not run.\n"
            "\n"
            "An auto-update writes \"image: NAME version V, N bytes, M messages, sha256 HEX\",\n"
            "then \"status: TEXT\" and \"progress: P%, M min SS s left\" lines.\n"
            "\n"
            "Exit status of --autoupdate:\n"
            + ExitStatus::describeAll() +
            "An interactive start exits with 0, or 2 when it finds no display, cannot take\n"
            "the single-instance lock, cannot write its --log file or is given a --pause\n"
            "it cannot keep.\n"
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
            "Without hardware: set BREVANE_MIDI_SIM to a folder to use simulated MIDI devices;\n"
            "the folder's outputs.txt lists them, and what is sent lands in output-<k>.syx;\n"
            "lines \"OUTPUT<tab>INPUT\" in loopback.txt lay cables from outputs to inputs.\n"
            "One instance runs per user (a lock that lives in no file); BREVANE_LOCK_DIR, an\n"
            "absolute path, gives it another name.\n";
    }

    // The version macro is a string literal, so it joins the literals around it at compile time;
    // only the firmware description is added at run time.
    juce::String version()
    {
        BuiltInFirmwareImage image;
        return "Brevane " JUCE_APPLICATION_VERSION_STRING "\nBuilt-in firmware: " + FirmwareDescription::describe (image) + "\n";
    }

    // An empty path checks the built-in firmware. Returns 0 when the whole image would be sent,
    // and 1 when a file cannot be read or its framing fails.
    int check (const juce::String& path, juce::OutputStream& out, MidiWireTime pace)
    {
        std::unique_ptr<FirmwareImage> image;

        if (path.isEmpty())
        {
            image = std::make_unique<BuiltInFirmwareImage>();
            out << "Built-in firmware: " << FirmwareDescription::describe (*image) << "\n";
        }
        else
        {
            // A file is read at once; its outcome decides whether there is anything to scan.
            auto fileImage = std::make_unique<FileFirmwareImage> (path);

            // Only a fully read file goes on to the scan. An empty file has its own message, and
            // every other outcome ends the check with its problem.
            switch (fileImage->getOutcome())
            {
                case FirmwareFileReader::Outcome::read:
                    break;

                case FirmwareFileReader::Outcome::emptyFile:
                    out << ConsoleLine::escape (fileImage->getProblem()) << ": the built-in firmware would be sent instead\n";
                    return 1;

                default:
                    out << ConsoleLine::escape (fileImage->getProblem()) << "\n"
                        << "The file would not be sent.\n";
                    return 1;
            }

            // The path as FirmwareFileReader resolves it, so the user sees which file was actually
            // read, not just what was typed.
            out << "File: " << ConsoleLine::escape (FirmwareFileReader::resolve (path).getFullPathName()) << "\n";
            image = std::move (fileImage);
        }

        // The same scan the upload makes before its first message.
        const auto scan = SysexFraming::scan (image->getData(), image->getSize());
        const auto& lengths = scan.messageLengths;
        const auto messages = lengths.size();
        const bool whole = scan.fault == SysexFraming::Fault::none;

        // On a fault the count covers only the messages found before it, hence the suffix.
        out << "Messages: " << messages << (whole ? "" : " before the fault") << "\n"
            << "Bytes: " << image->getSize() << "\n"
            << "SHA-256: " << ImageFingerprint::sha256 (*image) << "\n";

        // A broken image reports the fault and its offset and stops here, so the lengths below are
        // read only for an image whose framing is whole.
        if (! whole)
        {
            out << UploadSteps::failedPrefix << SysexFraming::describe (scan.fault, scan.faultOffset) << "\n"
                << "Nothing would be sent: the whole image is checked before its first message.\n";
            return 1;
        }

        // min_element and max_element return the first of equal lengths, so the message number
        // names the earliest one; adding one makes it count from 1. With lengths {10, 4, 4} the
        // shortest is printed as "4 bytes (message 2)".
        const auto shortest = std::min_element (lengths.begin(), lengths.end());
        const auto longest  = std::max_element (lengths.begin(), lengths.end());

        out << "Shortest message: " << bytes (*shortest) << " (message " << (int) (shortest - lengths.begin()) + 1 << ")\n"
            << "Longest message: " << bytes (*longest) << " (message " << (int) (longest - lengths.begin()) + 1 << ")\n";

        // The pace the upload keeps: every message waits for its bytes to
        // cross the device's DIN input, whatever interface is in between, and
        // then rests; the time left during the upload counts the same.
        if (pace.restAfterMs() != MidiWireTime::defaultRestMs)
            out << "Rest after each message: " << pace.restAfterMs() << " ms\n";

        // The rate is printed as an int for the label; the estimate itself comes from the pace,
        // which already holds any --pause value.
        out << "Estimated upload time over MIDI DIN (" << (int) MidiWireTime::midiBytesPerSecond << " bytes/s): "
            << seconds (pace.messagesMs (lengths, 0)) << "\n";

        out << "The whole image would be sent.\n";
        return 0;
    }

    // Always returns 0; a machine with no devices still gets whatever text DeviceListText makes of
    // an empty layer.
    int listDevices (juce::OutputStream& out)
    {
        out << DeviceListText::describe (*createMidiDeviceLayer());
        return 0;
    }

    // An empty optional means the line asks for no information and the caller should carry on; a
    // value is the exit status of the command that ran.
    std::optional<int> run (const juce::StringArray& arguments, juce::OutputStream& out)
    {
        const auto line = CommandLineOptions::joinArguments (arguments);

        // Found anywhere, as whole words in any letter case, and the first one
        // on the line wins: a line that asks for information never also flashes
        // the device, whatever else it holds.
        const char* const keys[] = { "--help", "--version", "--list-devices", "--check" };
        // Position -1 marks that no key has been found yet, so the first match always takes over.
        const char* command = nullptr;
        int position = -1;

        for (const auto* key : keys)
        {
            const auto at = CommandLineRules::findWholeWordIgnoreCase (line, key);

            // The smallest position wins, so on "--version --help" the version is printed and the
            // help is not.
            if (at >= 0 && (position < 0 || at < position))
            {
                command = key;
                position = at;
            }
        }

        if (command == nullptr)
            return {};

        // Compared as a juce::String so the chosen key can be matched against literals by value
        // rather than by pointer.
        const juce::String name (command);

        if (name == "--help")          { out << usage();   return 0; }
        if (name == "--version")       { out << version(); return 0; }
        if (name == "--list-devices")  return listDevices (out);

        // The file --file names, as the upload would take it; else what follows --check.
        const auto options = CommandLineOptions::read (line);

        // A bad --pause stops --check with exit 2 before any file is read, the same status an
        // upload start gives for it.
        if (options.pauseProblem.isNotEmpty())
        {
            out << ConsoleLine::escape (options.pauseProblem) << "\n";
            return 2;
        }

        // --file with nothing after it is reported as reading an empty path would describe it, and
        // counts as a file that would not be sent (exit 1).
        if (options.fileRequested && options.strFile.isEmpty())
        {
            out << FirmwareFileReader::read ({}).describe ({}) << "\nThe file would not be sent.\n";
            return 1;
        }

        // With --file the check follows the upload's choice of file; otherwise the path is
        // whatever follows --check, trimmed. "--check fw.syx" gives "fw.syx", and a bare "--check"
        // gives an empty path, which checks the built-in firmware.
        const auto path = options.fileRequested ? options.strFile
                                                : line.substring (position + name.length()).trim();
        // A --pause ahead of --check belongs to the options, not to the path.
        auto checkPath = path;

        // Only a --pause after --check can end up in that trailing text, so only then is the value
        // cut at the next option: "--check fw.syx --pause 500" checks "fw.syx". A --pause before
        // --check never reaches the substring.
        if (! options.fileRequested && CommandLineRules::findWholeWordIgnoreCase (line, "--pause") > position)
            checkPath = CommandLineRules::valueUpToNextOption (line, name);

        // The pace from the options lets the estimate honour --pause as the upload would.
        return check (checkPath, out, options.getPace());
    }
}
