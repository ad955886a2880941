/*
 * Runs the loopback test: it checks the options, takes the message lengths of the image an update
 * would send, picks the output and input the line names, opens both and lets LoopbackTest send and
 * compare test messages, then prints the report and returns an exit status. Every refusal returns
 * before a device is opened or after an open fails, and nothing is sent in either case. The string
 * overload writes to standard output and error through an unbuffered wrapper and uses the system's
 * device layer, while the other overload takes the layer and streams as parameters. The input is
 * opened and started before the output opens, so that no echo can arrive before anyone listens.
 */
#include "LoopbackCommand.h"

#include "ui/CommandLineOptions.h"
#include "ui/ConsoleLine.h"
#include "ui/DeviceChoice.h"
#include "ui/DeviceListText.h"
#include "ui/ExitStatus.h"
#include "device/SysexReceiver.h"
#include "firmware/FirmwareDescription.h"
#include "firmware/SendableImage.h"
#include "firmware/SysexFraming.h"
#include "protocol/LoopbackTest.h"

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
            // Wraps a FILE pointer it does not own; it is never closed here, only flushed.
            explicit StandardStream (std::FILE* streamToUse)  : stream (streamToUse) {}
            ~StandardStream() override     { flush(); }

            bool write (const void* data, size_t numBytes) override
            {
                // Reports success only when every byte was written.
                return std::fwrite (data, 1, numBytes, stream) == numBytes;
            }

            void flush() override                          { std::fflush (stream); }
            // The stream only appends, so it keeps no position and refuses any seek.
            juce::int64 getPosition() override             { return 0; }
            bool setPosition (juce::int64) override        { return false; }

        private:
            std::FILE* stream;
        };

        // Why the test cannot run, plus an optional device list printed under the reason.
        struct Refusal
        {
            juce::String reason;
            juce::String devices;     // a list that helps to choose, or empty
        };

        // One line on standard error naming the reason and saying the test did not run, then the
        // list if any. Always returns loopbackNotRun.
        int refuse (juce::OutputStream& err, const Refusal& refusal)
        {
            err << "brevane: " << ConsoleLine::escape (refusal.reason) << "; the loopback test did not run\n";

            if (refusal.devices.isNotEmpty())
                err << refusal.devices.trimEnd() << "\n";

            return ExitStatus::loopbackNotRun;
        }

        /** The selector id (from 1) of the device one side of the line names, or 0 and why. */
        int choose (const juce::Array<juce::MidiDeviceInfo>& devices,
                                                    const CommandLineOptions& options,
                                                    DeviceChoice::Side side, Refusal& refusal)
        {
            // The list of this side's devices travels with each refusal below so the user can pick
            // a valid number or name.
            const bool output = side == DeviceChoice::Side::output;
            const auto list = output ? DeviceListText::describeOutputs (devices)
                                     : DeviceListText::describeInputs (devices);

            // The cable runs between two devices the user chose: none is taken for granted.
            if (! (output ? options.outputIdGiven || options.outputNameGiven
                          : options.inputIdGiven || options.inputNameGiven))
            {
                refusal = { output ? "the loopback test needs an output: --outputid N or --outputname NAME"
                                   : "the loopback test needs an input: --inputid N or --inputname NAME",
                            list };
                return 0;
            }

            const auto choice = DeviceChoice::choose (devices, options, side);

            if (choice.isRefused())
            {
                refusal = { choice.refusal, choice.devices };
                return 0;
            }

            // A number past the list is refused here, e.g. --outputid 4 with three outputs, so the
            // caller can index with choice.id - 1 without checking.
            if (choice.id < 1 || choice.id > devices.size())
            {
                refusal = { "no MIDI " + juce::String (output ? "output" : "input") + " device has the number "
                              + juce::String (choice.id),
                            list };
                return 0;
            }

            // Counted from 1; 0 is kept for a refusal.
            return choice.id;
        }

        // E.g. 2 "Name", with the listed name escaped for the console.
        juce::String describe (int id, const juce::MidiDeviceInfo& device)
        {
            return juce::String (id) + " \"" + ConsoleLine::escape (DeviceListText::listedName (device)) + "\"";
        }
    }

    int run (const juce::String& commandLine)
    {
        StandardStream out (stdout), err (stderr);
        return run (commandLine, *createMidiDeviceLayer(), out, err);
    }

    // Option problems are checked in this order, each before any device is touched; only a bad
    // device number brings the full device list, to help choose again.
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

        // A file that could not be sent whole is refused here, so the test never uses lengths from
        // a broken image.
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

        // One Refusal is shared by both sides; choose fills it only when it returns 0.
        Refusal refusal;
        const auto outputs = layer.getOutputDevices();
        const auto inputs = layer.getInputDevices();
        const auto outputId = choose (outputs, options, DeviceChoice::Side::output, refusal);

        if (outputId == 0)
            return refuse (err, refusal);

        const auto inputId = choose (inputs, options, DeviceChoice::Side::input, refusal);

        if (inputId == 0)
            return refuse (err, refusal);

        // Device numbers count from 1, the arrays from 0.
        const auto* output = &outputs.getReference (outputId - 1);
        const auto* input = &inputs.getReference (inputId - 1);

        // Listening before the first message leaves.
        SysexReceiver receiver;
        // Opened first, so that echoes of the first message are caught.
        const auto midiInput = layer.openInput (input->identifier, receiver);

        if (midiInput == nullptr)
            return refuse (err, { "MIDI input device " + describe (inputId, *input)
                                    + " does not open (another program may hold it)", {} });

        const auto midiOutput = layer.openOutput (output->identifier);

        if (midiOutput == nullptr)
            return refuse (err, { "MIDI output device " + describe (outputId, *output)
                                    + " does not open (another program may hold it)", {} });

        // Started only once the output has opened too, so a failed output open leaves the input
        // never started.
        midiInput->start();

        const auto pace = options.getPace();
        // The test messages take their lengths from the image's framing scan, not its bytes.
        const auto messages = LoopbackTest::makeMessages (SysexFraming::scan (image->getData(), image->getSize()).messageLengths);
        int shortest = std::numeric_limits<int>::max(), longest = 0;

        for (const auto& m : messages)
        {
            shortest = juce::jmin (shortest, (int) m.getSize());
            longest = juce::jmax (longest, (int) m.getSize());
        }

        out << "loopback: from output " << describe (outputId, *output) << " to input " << describe (inputId, *input) << "\n"
            << "loopback: " << (int) messages.size() << " test messages of the lengths of "
            << ConsoleLine::escape (FirmwareDescription::describe (*image)) << " (" << shortest << " to " << longest
            << " bytes), " << pace.restAfterMs() << " ms rest after each\n";
        // Flushed before the test starts, so the header shows while the messages are still going
        // out.
        out.flush();

        // The same clock paces the test and times it, so the elapsed time matches what the test
        // waited.
        auto& clock = WireClock::getSystemClock();
        const auto began = clock.getMilliseconds();
        bool sentAll = false;
        const auto report = LoopbackTest::run (*midiOutput, receiver, messages, pace, clock, sentAll);
        // Stopped once run returns, so echoes arriving late are not counted.
        midiInput->stop();

        for (const auto& line : report.describeProblems())
            out << line << "\n";

        if (report.numStray > 0)
            out << "loopback: " << report.numStray << " more SysEx messages came back that were not sent\n";

        // Measured from before the first message to after the report, in seconds with one decimal.
        out << "loopback: took " << juce::String ((clock.getMilliseconds() - began) / 1000.0, 1) << " s\n";

        // When the output goes away mid-test, outcomes hold only the messages actually sent: with
        // 40 of 100 sent and 2 damaged, 38 are reported intact and the interface is left unproven.
        if (! sentAll)
        {
            // What the messages that went out showed is still worth knowing; the rest is unproven.
            const auto numSent = (int) report.outcomes.size();
            const auto intact = numSent - report.numDamaged();

            err << "brevane: MIDI output device " << describe (outputId, *output)
                << " is no longer connected; the loopback test stopped part way\n";
            out << "result: the test stopped after " << numSent << " of " << (int) messages.size()
                << " test messages: " << intact << " came back intact, " << report.numDamaged()
                << " did not; the interface is not proven\n";
            return ExitStatus::loopbackStoppedPartWay;
        }

        out << "result: " << report.verdict() << "\n";
        // A complete run maps to intact or damaged by the report's own pass rule.
        return report.passed() ? ExitStatus::loopbackIntact : ExitStatus::loopbackDamaged;
    }
}
