/*
 * Checks how createMidiDeviceLayer chooses its layer from the BREVANE_MIDI_SIM environment
 * variable. A directory, given as an absolute path or relative to the working directory, gives the
 * simulated layer, and any other value gives the system layer. It also checks that
 * BREVANE_MIDI_SIM_RATE paces each send made through MidiInterfaceClass. Finally it checks that
 * the system layer opens nothing for an identifier it does not list.
 */
#include "MidiInterfaceTestSupport.h"
#include "device/native/SystemMidiDeviceLayer.h"
#include "support/ScopedEnvironmentVariable.h"

#include <chrono>

using namespace MidiInterfaceTestSupport;

TEST (MidiDeviceLayerChoice, SimulatesWhenTheVariableNamesADirectory)
{
    SimulatedMidiFolder folder;
    folder.writeOutputs ("Sim Out\n");

    // The same directory is also given relative to the current working directory, so the layer has
    // to resolve a relative value as well as an absolute one.
    const auto relative = folder.getDirectory().getRelativePathFrom (juce::File::getCurrentWorkingDirectory());

    for (const auto& path : { folder.getDirectory().getFullPathName(), relative })
    {
        SCOPED_TRACE (path);
        // The variable is set anew inside each iteration, before the layer is built, so each path
        // is tested on its own.
        ScopedEnvironmentVariable simulation ("BREVANE_MIDI_SIM", path);

        auto layer = createMidiDeviceLayer();
        ASSERT_NE (dynamic_cast<SimulatedMidiDeviceLayer*> (layer.get()), nullptr);

        const auto devices = layer->getOutputDevices();
        ASSERT_EQ (devices.size(), 1);
        EXPECT_EQ (devices[0].name, "Sim Out");
    }
}

TEST (MidiDeviceLayerChoice, UsesTheSystemsDevicesOtherwise)
{
    SimulatedMidiFolder folder;
    const auto aFile = folder.getDirectory().getChildFile ("outputs.txt");
    folder.writeOutputs ("Sim Out\n");

    // None of these names a directory: unset, empty, a path that does not exist, and outputs.txt,
    // which is a file that does exist.
    const std::optional<juce::String> values[] =
    {
        std::nullopt,
        juce::String(),
        folder.getDirectory().getChildFile ("missing").getFullPathName(),
        aFile.getFullPathName(),
    };

    for (const auto& value : values)
    {
        SCOPED_TRACE (value.value_or ("(unset)"));
        ScopedEnvironmentVariable simulation ("BREVANE_MIDI_SIM", value);

        auto layer = createMidiDeviceLayer();
        EXPECT_NE (dynamic_cast<SystemMidiDeviceLayer*> (layer.get()), nullptr);
    }
}

TEST (MidiDeviceLayerChoice, TheRateVariableSlowsEverySend)
{
    SimulatedMidiFolder folder;
    folder.writeOutputs ("Slow\n");
    ScopedEnvironmentVariable simulation ("BREVANE_MIDI_SIM", folder.getDirectory().getFullPathName());
    // With 313 bytes at this rate the send must take at least 313 / 3125 = 0.10016 seconds, as the
    // check below shows.
    ScopedEnvironmentVariable rate ("BREVANE_MIDI_SIM_RATE", juce::String ("3125"));

    // Through the program's own constructor, as the main panel builds it.
    MidiInterfaceClass midi (true, false);
    ASSERT_EQ (findSelector (midi, "Output Selector")->getItemText (1), "Slow");
    midi.selectOutputById (1);
    // Sending is only tried once the selected device is open.
    ASSERT_TRUE (midi.isDeviceReady());

    const auto message = makeSysex (313);
    const auto start = std::chrono::steady_clock::now();
    midi.sendData (static_cast<const juce::uint8*> (message.getData()), (int) message.getSize());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    EXPECT_GE (took.count(), 313.0 / 3125.0);
    // The paced message still reaches simulated device 1 whole.
    EXPECT_EQ (folder.readSent (1), message);
}

TEST (SystemMidiDeviceLayer, OpensNothingForAnIdentifierItDoesNotList)
{
    SystemMidiDeviceLayer layer;
    juce::StringArray listed;

    for (const auto& device : layer.getOutputDevices())
        listed.add (device.identifier);

    struct NoCallback  : public juce::MidiInputCallback
    {
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override {}
    } callback;

    const juce::String unplugged ("no such device 99:99");
    // This guard keeps the two checks below meaningful: the identifier must really be absent from
    // the system's list.
    ASSERT_FALSE (listed.contains (unplugged));
    EXPECT_EQ (layer.openOutput (unplugged), nullptr);
    EXPECT_EQ (layer.openInput (unplugged, callback), nullptr);
}
