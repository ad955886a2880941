/*
 * Runs the loopback test from the command line: it chooses an output and an input, opens both,
 * sends test messages with the lengths of the firmware image's messages and reports what came
 * back. The outer run sets up the real standard streams, an optional --log record and the system's
 * device layer, then hands over to the inner run, which works with whatever layer and streams it
 * is given. The file-scope record pointer is the state they share: it is set only for the inner
 * run's duration, and say and refuse copy their lines into it while it is set. The exit status
 * tells apart a test that did not run, one that passed, one that found damage and one that stopped
 * part way.
 */
#include "LoopbackCommand.h"

#include "app/record/SupportRecord.h"

#include "firmware/FirmwareDescription.h"
#include "firmware/SendableImage.h"
#include "firmware/SysexFraming.h"
#include "device/SysexReceiver.h"
#include "protocol/LoopbackTest.h"
#include "ui/commandline/CommandLineOptions.h"
#include "ui/report/ConsoleLine.h"
#include "ui/report/DeviceListText.h"
#include "ui/report/ExitStatus.h"
#include "ui/session/DeviceChoice.h"

#include <cstdio>
#include <limits>

namespace LoopbackCommand
{
    namespace
    {
        // Written through at once, so that a script sees each line as it comes.
        class StandardStream  : public juce::OutputStream
        {
        public:
            // The stream is only borrowed: it is never closed here.
            explicit StandardStream (std::FILE* streamToUse)  : stream (streamToUse) {}
            // Whatever is still buffered goes out when the stream is dropped.
            ~StandardStream() override     { flush(); }

            // True only when every byte was written.
            bool write (const void* data, size_t numBytes) override
            {
                return std::fwrite (data, 1, numBytes, stream) == numBytes;
            }

            void flush() override                          { std::fflush (stream); }
            // No position is kept and none can be set: the stream only moves forward.
            juce::int64 getPosition() override             { return 0; }
            bool setPosition (juce::int64) override        { return false; }

        private:
            std::FILE* stream;
        };

        struct Refusal
        {
            juce::String reason;
            juce::String devices;     // a list that helps to choose, or empty
        };

        // While it is null, as when the inner run is called on its own, lines go to the streams
        // only.
        SupportRecord* record = nullptr;    // --log's, while a test runs

        /** A line of the test's own, on out and in the record. */
        void say (juce::OutputStream& out, const juce::String& line)
        {
            // Written to out first, then noted in the record in the same words.
            out << line << "\n";

            if (record != nullptr)
                record->note (line);
        }

        // Every refusal ends with loopbackNotRun; the device list, when there is one, follows with
        // its trailing blanks trimmed to one newline.
        int refuse (juce::OutputStream& err, const Refusal& refusal)
        {
            err << "brevane: " << ConsoleLine::escape (refusal.reason) << "; the loopback test did not run\n";

            if (record != nullptr)
                record->note ("loopback: did not run: " + refusal.reason);

            if (refusal.devices.isNotEmpty())
                err << refusal.devices.trimEnd() << "\n";

            return ExitStatus::loopbackNotRun;
        }

        /** The selector id (from 1) of the device one side of the line names, or 0 and why. */
        int choose (const juce::Array<juce::MidiDeviceInfo>& devices,
                                                    const CommandLineOptions& options,
                                                    DeviceChoice::Side side, Refusal& refusal)
        {
            // The same steps serve both sides; only the words, the list and the options looked at
            // differ.
            const bool output = side == DeviceChoice::Side::output;
            const auto list = output ? DeviceListText::describeOutputs (devices)
                                     : DeviceListText::describeInputs (devices);

            // The cable runs between two devices the user chose: none is taken for granted.
            if (! (output ? options.outputIdGiven || options.outputNameGiven
                          : options.inputIdGiven || options.inputNameGiven))
            {
                // The device list goes with the refusal, so the user can pick a number or name
                // from it.
                refusal = { output ? "the loopback test needs an output: --outputid N or --outputname NAME"
                                   : "the loopback test needs an input: --inputid N or --inputname NAME",
                            list };
                return 0;
            }

            // DeviceChoice's own refusal carries its own list.
            const auto choice = DeviceChoice::choose (devices, options, side);

            if (choice.isRefused())
            {
                refusal = { choice.refusal, choice.devices };
                return 0;
            }

            // Numbers count from 1: with three devices, number 4 or 0 is refused as "no MIDI
            // output device has the number 4" or "... 0".
            if (choice.id < 1 || choice.id > devices.size())
            {
                refusal = { "no MIDI " + juce::String (output ? "output" : "input") + " device has the number "
                              + juce::String (choice.id),
                            list };
                return 0;
            }

            // Never 0 here, so 0 can stand for a refusal; the caller subtracts one for the array
            // index.
            return choice.id;
        }

        // The number and the listed name in quotes, as 2 "Name".
        juce::String describe (int id, const juce::MidiDeviceInfo& device)
        {
            return juce::String (id) + " \"" + ConsoleLine::escape (DeviceListText::listedName (device)) + "\"";
        }
    }

    // A --log that cannot be opened ends the run with notStarted before any device is touched.
    int run (const juce::String& commandLine)
    {
        StandardStream out (stdout), err (stderr);
        const auto options = CommandLineOptions::read (commandLine);
        std::unique_ptr<SupportRecord> supportRecord;

        if (options.logRequested)
        {
            juce::String problem;
            // The firmware path is handed to the record only when --file was given.
            supportRecord = SupportRecord::open (options.strLog, commandLine, problem,
                                                 options.fileRequested ? options.strFile : juce::String());

            if (supportRecord == nullptr)
            {
                err << "brevane: --log cannot be used: " << ConsoleLine::escape (problem) << ". Nothing was sent.\n";
                return ExitStatus::notStarted;
            }
        }

        // Set only around the inner run and cleared before supportRecord goes out of scope, so the
        // pointer never outlives the record.
        record = supportRecord.get();
        const auto status = run (commandLine, *createMidiDeviceLayer(), out, err);
        record = nullptr;

        // The closing sentence depends on the status: allSent, notCompleted, and anything else
        // counts as a test that did not run.
        if (supportRecord != nullptr)
            supportRecord->finish (status, status == ExitStatus::allSent      ? "the loopback test passed; no firmware was sent"
                                         : status == ExitStatus::notCompleted ? "the loopback test failed; no firmware was sent"
                                                                              : "the loopback test did not run; nothing was sent");

        return status;
    }

    // The command-line problems are checked in a fixed order, stray words first, then the pause,
    // then device numbers, so the first one found is the one reported; only a device-number
    // problem brings the full device list.
    int run (const juce::String& commandLine, MidiDeviceLayer& layer, juce::OutputStream& out, juce::OutputStream& err)
    {
        const auto options = CommandLineOptions::read (commandLine);

        if (options.strayProblem.isNotEmpty())
            return refuse (err, { options.strayProblem, {} });

        if (options.pauseProblem.isNotEmpty())
            return refuse (err, { options.pauseProblem, {} });

        if (options.deviceNumberProblem.isNotEmpty())
            return refuse (err, { options.deviceNumberProblem, DeviceListText::describe (layer) });

        // The lengths of the image an update would send.
        std::unique_ptr<FirmwareImage> image;

        // A file that the upload would not send ends the test before any device is chosen.
        if (options.fileRequested)
        {
            auto fileImage = std::make_unique<FileFirmwareImage> (options.strFile);

            if (const auto problem = SendableImage::problem (*fileImage, options.strFile); problem.isNotEmpty())
                return refuse (err, { problem, {} });

            image = std::move (fileImage);
        }
        else
        {
            image = std::make_unique<BuiltInFirmwareImage>();
        }

        // One refusal serves both sides: only the side that failed fills it in.
        Refusal refusal;
        const auto outputs = layer.getOutputDevices();
        const auto inputs = layer.getInputDevices();
        // The output is chosen first, so when neither side is named the output's refusal is the
        // one reported.
        const auto outputId = choose (outputs, options, DeviceChoice::Side::output, refusal);

        if (outputId == 0)
            return refuse (err, refusal);

        const auto inputId = choose (inputs, options, DeviceChoice::Side::input, refusal);

        if (inputId == 0)
            return refuse (err, refusal);

        // Pointers into outputs and inputs, which live until the run returns.
        const auto* output = &outputs.getReference (outputId - 1);
        const auto* input = &inputs.getReference (inputId - 1);

        // Listening before the first message leaves.
        SysexReceiver receiver;
        // The receiver is attached before the output opens, so nothing that comes back early is
        // lost.
        const auto midiInput = layer.openInput (input->identifier, receiver);

        if (midiInput == nullptr)
            return refuse (err, { "MIDI input device " + describe (inputId, *input)
                                    + " does not open (another program may hold it)", {} });

        const auto midiOutput = layer.openOutput (output->identifier);

        if (midiOutput == nullptr)
            return refuse (err, { "MIDI output device " + describe (outputId, *output)
                                    + " does not open (another program may hold it)", {} });

        // Started only once both devices are open, just before the first message.
        midiInput->start();

        const auto pace = options.getPace();
        // The test messages follow the lengths the framing scan finds in the image.
        const auto messages = LoopbackTest::makeMessages (SysexFraming::scan (image->getData(), image->getSize()).messageLengths);
        // The first message sets both bounds.
        int shortest = std::numeric_limits<int>::max(), longest = 0;

        for (const auto& m : messages)
        {
            shortest = juce::jmin (shortest, (int) m.getSize());
            longest = juce::jmax (longest, (int) m.getSize());
        }

        say (out, "loopback: from output " + describe (outputId, *output) + " to input " + describe (inputId, *input));
        say (out, "loopback: " + juce::String ((int) messages.size()) + " test messages of the lengths of "
                    + ConsoleLine::escape (FirmwareDescription::describe (*image)) + " (" + juce::String (shortest) + " to "
                    + juce::String (longest) + " bytes), " + juce::String (pace.restAfterMs()) + " ms rest after each");
        // The two opening lines reach a script before the test, which may take a while, begins.
        out.flush();

        auto& clock = WireClock::getSystemClock();
        const auto began = clock.getMilliseconds();
        bool sentAll = false;
        // sentAll reports whether every message went out; the report holds one outcome for each
        // message that did.
        const auto report = LoopbackTest::run (*midiOutput, receiver, messages, pace, clock, sentAll);
        // The input stops only after the last answer has been waited for.
        midiInput->stop();

        // Only the problems go to out; the record gets every message's finding below.
        for (const auto& line : report.describeProblems())
            out << line << "\n";

        // The record has every message's finding, the intact ones too.
        if (record != nullptr)
            for (const auto& outcome : report.outcomes)
                record->note ("loopback: " + LoopbackTest::describe (outcome, (int) report.outcomes.size(), report.restMs));

        // Messages that arrived but match none that was sent are counted, not judged.
        if (report.numStray > 0)
            say (out, "loopback: " + juce::String (report.numStray) + " more SysEx messages came back that were not sent");

        // 12345 ms reads "12.3 s".
        say (out, "loopback: took " + juce::String ((clock.getMilliseconds() - began) / 1000.0, 1) + " s");

        // A send that did not complete is taken as the output having gone: its own status, ahead
        // of any verdict.
        if (! sentAll)
        {
            // What the messages that went out showed is still worth knowing; the rest is unproven.
            const auto numSent = (int) report.outcomes.size();
            // With 40 messages sent and 2 damaged, 38 came back intact.
            const auto intact = numSent - report.numDamaged();
            const auto lost = "MIDI output device " + describe (outputId, *output)
                                + " is no longer connected; the loopback test stopped part way";

            err << "brevane: " << lost << "\n";

            if (record != nullptr)
                record->note ("loopback: " + lost);

            say (out, "result: the test stopped after " + juce::String (numSent) + " of " + juce::String ((int) messages.size())
                        + " test messages: " + juce::String (intact) + " came back intact, " + juce::String (report.numDamaged())
                        + " did not; the interface is not proven");
            return ExitStatus::loopbackStoppedPartWay;
        }

        // All messages went out: the report's verdict decides between intact and damaged.
        say (out, "result: " + report.verdict());
        return report.passed() ? ExitStatus::loopbackIntact : ExitStatus::loopbackDamaged;
    }
}
