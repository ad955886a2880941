#pragma once

#include "device/MidiDeviceLayer.h"

/** The MIDI devices as a user reads them, with the numbers --outputid and
    --inputid take and the names --outputname and --inputname match:

        MIDI output devices (--outputid, --outputname):
        1 USB MIDI Interface
           identifier: 20-0
        2 (Disconnected)

    and the same for the inputs after a blank line. A device's stable
    identifier follows on a line of its own when the system gives one that
    says more than the name, so a "number name" line always holds the name
    alone. Names are escaped, so a device cannot add a line of its own.
*/
namespace DeviceListText
{
    juce::String describe (MidiDeviceLayer& layer);

    /** One side's list, with its heading. */
    juce::String describeOutputs (const juce::Array<juce::MidiDeviceInfo>& devices);
    juce::String describeInputs (const juce::Array<juce::MidiDeviceInfo>& devices);

    /** The name as the list prints it: what --outputname and --inputname match. */
    juce::String listedName (const juce::MidiDeviceInfo& device);

    /** One device's entry, number k (from 1), identifier line included. */
    juce::String entry (int k, const juce::MidiDeviceInfo& device);
}
