/*
 * Builds the numbered device lists that --list-devices prints and that refusals quote. Numbering
 * starts at 1 and matches selector ids, and every name and identifier is escaped.
 */
#include "DeviceListText.h"

#include "ConsoleLine.h"

namespace DeviceListText
{
    namespace
    {
        // Writes the heading, then one entry per device numbered from 1, then a last numbered
        // "(Disconnected)" entry.
        juce::String list (const char* heading, const juce::Array<juce::MidiDeviceInfo>& devices)
        {
            juce::String text;
            text << heading << "\n";

            for (int i = 0; i < devices.size(); ++i)
                text << entry (i + 1, devices.getReference (i));

            // With two devices, this line reads "3 (Disconnected)".
            text << (devices.size() + 1) << " (Disconnected)\n";
            return text;
        }
    }

    juce::String listedName (const juce::MidiDeviceInfo& device)
    {
        // Name matching compares against this escaped form, so a name is matched as printed, not
        // as the system reports it.
        return ConsoleLine::escape (device.name);
    }

    juce::String entry (int k, const juce::MidiDeviceInfo& device)
    {
        juce::String text;
        text << k << " " << listedName (device) << "\n";

        // Where the identifier is the name (the simulated devices), it tells nothing more.
        if (device.identifier.isNotEmpty() && device.identifier != device.name)
            text << "   identifier: " << ConsoleLine::escape (device.identifier) << "\n";

        return text;
    }

    juce::String describeOutputs (const juce::Array<juce::MidiDeviceInfo>& devices)
    {
        return list ("MIDI output devices (--outputid, --outputname):", devices);
    }

    juce::String describeInputs (const juce::Array<juce::MidiDeviceInfo>& devices)
    {
        return list ("MIDI input devices (--inputid, --inputname):", devices);
    }

    juce::String describe (MidiDeviceLayer& layer)
    {
        // The "\n" here, after the output list's own trailing line break, makes the blank line
        // between the two lists.
        return describeOutputs (layer.getOutputDevices()) + "\n" + describeInputs (layer.getInputDevices());
    }
}
