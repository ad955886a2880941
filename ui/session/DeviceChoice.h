#pragma once

#include "ui/commandline/CommandLineOptions.h"

#include <juce_audio_devices/juce_audio_devices.h>

/** Which device a command line names, on one side: by --outputname (or
    --inputname), by --outputid (or --inputid), or both.

    A name matches the device whose name, as --list-devices prints it, equals
    it with letter case ignored; never a part of a name, so "Port 1" is not
    "Port 10". A name that no device has, that two devices share, or that
    names another device than the number given with it names nothing: a
    firmware must not go to a device nobody chose.

    Pure: the devices are the ones the caller lists, in the order whose
    positions the selector ids follow.
*/
namespace DeviceChoice
{
    enum class Side { output, input };

    struct Outcome
    {
        /** The selector id (1 to n) to open; the number from the line (default
            1) when no name was given; 0 when refused. */
        int id = 0;

        /** Why the line names no device, one line; empty when it names one. */
        juce::String refusal;

        /** For a refusal: the devices that matched, with their numbers and
            identifiers, or the whole list when none did. */
        juce::String devices;

        bool isRefused() const noexcept    { return refusal.isNotEmpty(); }
    };

    /** The device the line names on that side, among these devices. Numbers
        count only in auto-update mode, as the options read them. */
    Outcome choose (const juce::Array<juce::MidiDeviceInfo>& devices, const CommandLineOptions& options, Side side);
}
