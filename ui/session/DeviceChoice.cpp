/*
 * Picks a device by name, by number, or by both, from the given list, and explains any refusal. A
 * name must match exactly one device's printed name, ignoring case. The number is checked only
 * against a name; with no name, the number passes through unchecked.
 */
#include "DeviceChoice.h"

#include "ui/commandline/CaseFold.h"
#include "ui/report/ConsoleLine.h"
#include "ui/report/DeviceListText.h"

namespace DeviceChoice
{
    Outcome choose (const juce::Array<juce::MidiDeviceInfo>& devices, const CommandLineOptions& options, Side side)
    {
        const bool output = side == Side::output;
        const auto nameGiven = output ? options.outputNameGiven : options.inputNameGiven;
        const auto& name     = output ? options.outputName : options.inputName;
        const auto idGiven   = output ? options.outputIdGiven : options.inputIdGiven;
        const auto id        = output ? options.nOutputid : options.nInputid;
        const juce::String nameKey (output ? "--outputname" : "--inputname");
        const juce::String idKey (output ? "--outputid" : "--inputid");
        const juce::String kind (output ? "MIDI output device" : "MIDI input device");

        // This is built before any check because refusals that match nothing, or that come from a
        // faulty name, quote the whole list.
        const auto wholeList = output ? DeviceListText::describeOutputs (devices)
                                      : DeviceListText::describeInputs (devices);

        Outcome outcome;

        // Every refusal sets id to 0 and drops the list's trailing line break so that the quoted
        // list ends cleanly.
        auto refuse = [&outcome] (const juce::String& reason, const juce::String& list)
        {
            outcome.id = 0;
            outcome.refusal = reason;
            outcome.devices = list.trimEnd();
            return outcome;
        };

        // With no name, the line's number is returned as it is, without comparing it to the device
        // count.
        if (! nameGiven)
        {
            outcome.id = id;
            return outcome;
        }

        // A problem the options already found with the name refuses before any matching is tried.
        if (const auto& problem = output ? options.outputNameProblem : options.inputNameProblem; problem.isNotEmpty())
            return refuse (problem, wholeList);

        juce::Array<int> matches;
        juce::String matchList;

        for (int i = 0; i < devices.size(); ++i)
        {
            // This compares the trimmed, escaped, printed name with the whole name, so "Port 1"
            // does not match "Port 10". Positions are stored from 1, like the selector ids.
            if (CaseFold::equal (DeviceListText::listedName (devices.getReference (i)).trim(), name))
            {
                matches.add (i + 1);
                matchList << DeviceListText::entry (i + 1, devices.getReference (i));
            }
        }

        // The name is escaped so that a refusal quoting it stays on one line.
        const auto quoted = "\"" + ConsoleLine::escape (name) + "\"";

        if (matches.isEmpty())
            return refuse ("No " + kind + " is named " + quoted, wholeList);

        // For example, two devices named "Port" give "2 MIDI output devices are named "Port": give
        // --outputid alone to choose one".
        if (matches.size() > 1)
            return refuse (juce::String (matches.size()) + " " + kind + "s are named " + quoted
                             + ": give " + idKey + " alone to choose one", matchList);

        // If the name matches device 2 but --outputid says 3, the run is refused and device 2's
        // entry is quoted.
        if (idGiven && id != matches[0])
            return refuse (nameKey + " " + quoted + " is " + kind + " " + juce::String (matches[0])
                             + ", but " + idKey + " says " + juce::String (id), matchList);

        outcome.id = matches[0];
        return outcome;
    }
}
