/*
 * Picks the MIDI device layer from the environment: simulated devices when BREVANE_MIDI_SIM names
 * an existing directory, the system's layer otherwise. createMidiDeviceLayer and
 * describeMidiDeviceLayer read the same variables each time, so the description matches the layer
 * built at that moment.
 */
#include "MidiDeviceLayer.h"

#include "device/native/SystemMidiDeviceLayer.h"
#include "device/simulated/SimulatedMidiDeviceLayer.h"

namespace
{
    /** The simulated devices' folder, when the environment names one that exists. */
    juce::File simulationFolder()
    {
        const auto simulation = juce::SystemStats::getEnvironmentVariable ("BREVANE_MIDI_SIM", {});

        if (simulation.isEmpty())
            return {};

        // A relative name is taken from the working directory.
        const auto directory = juce::File::getCurrentWorkingDirectory().getChildFile (simulation);
        // A name that is not a directory gives the empty File, which makes both callers fall back
        // to the system layer.
        return directory.isDirectory() ? directory : juce::File();
    }

    double simulationRate()
    {
        // Unset or non-numeric text gives 0, which means sends are unthrottled.
        return juce::SystemStats::getEnvironmentVariable ("BREVANE_MIDI_SIM_RATE", {}).getDoubleValue();
    }
}

std::unique_ptr<MidiDeviceLayer> createMidiDeviceLayer()
{
    const auto directory = simulationFolder();

    if (directory != juce::File())
        return std::make_unique<SimulatedMidiDeviceLayer> (directory, simulationRate());

    return std::make_unique<SystemMidiDeviceLayer>();
}

juce::String describeMidiDeviceLayer()
{
    const auto directory = simulationFolder();

    if (directory != juce::File())
    {
        const auto rate = simulationRate();
        return "simulated devices in " + directory.getFullPathName()
             + (rate > 0.0 ? " at " + juce::String (rate) + " bytes/s" : juce::String (", sends unthrottled"));
    }

   #if JUCE_LINUX || JUCE_BSD
    return "ALSA";
   #elif JUCE_WINDOWS
    return "Windows multimedia MIDI (WinMM)";
   #elif JUCE_MAC
    return "CoreMIDI";
   #else
    return "the system's MIDI";
   #endif
}
