/*
 * Builds one selector for each side asked for from the device layer's lists, and turns each
 * selection into opening or closing a device by the identifier it was listed with. Selector
 * changes arrive in comboBoxChanged, which passes them through applySelection to that side's open
 * or close method and then broadcasts a change; selectById does the same when code picks an id.
 * sendData wraps the bytes in one MidiMessage for the open output and maps the outcome to a
 * status. Received messages go byte by byte into the receive ring on the MIDI thread, and readData
 * drains the ring on the caller's thread.
 */
#include "MidiInterfaceClass.h"

#include "SelectorLabel.h"

MidiInterfaceClass::MidiInterfaceClass (bool useOutput, bool useInput)
    : MidiInterfaceClass (useOutput, useInput, createMidiDeviceLayer())
{
}

MidiInterfaceClass::MidiInterfaceClass (bool useOutput, bool useInput, std::unique_ptr<MidiDeviceLayer> layer)
    : deviceLayer (std::move (layer)),
      hasInput (useInput),
      hasOutput (useOutput)
{
    // Every list and open below goes through the layer, so it must not be null; the check runs
    // only in debug builds.
    jassert (deviceLayer != nullptr);

    if (useOutput)
        outputSelector = createSelector ("Output Selector", "Select an output device:", deviceLayer->getOutputDevices(),
                                         outputDeviceNames, outputDeviceIdentifiers, numOutputDevices, outputLabel);

    if (useInput)
        inputSelector = createSelector ("Input Selector", "Select an input device:", deviceLayer->getInputDevices(),
                                        inputDeviceNames, inputDeviceIdentifiers, numInputDevices, inputLabel);
}

// Selectors and labels go before the devices. The input is reset without stop(), so stopping is
// left to the Input's destructor. The layer, declared first, is destroyed after all of these.
MidiInterfaceClass::~MidiInterfaceClass()
{
    outputLabel.reset();
    outputSelector.reset();
    inputLabel.reset();
    inputSelector.reset();

    midiInput.reset();
    midiOutput.reset();
}

namespace
{
    // Pairs names and identifiers by position; createSelector fills both arrays together, so they
    // have the same size.
    juce::Array<juce::MidiDeviceInfo> listed (const juce::StringArray& names, const juce::StringArray& identifiers)
    {
        juce::Array<juce::MidiDeviceInfo> devices;

        for (int i = 0; i < names.size(); ++i)
            devices.add ({ names[i], identifiers[i] });

        return devices;
    }
}

juce::Array<juce::MidiDeviceInfo> MidiInterfaceClass::getListedOutputDevices() const
{
    return listed (outputDeviceNames, outputDeviceIdentifiers);
}

juce::Array<juce::MidiDeviceInfo> MidiInterfaceClass::getListedInputDevices() const
{
    return listed (inputDeviceNames, inputDeviceIdentifiers);
}

// Fills the side's lists in the system's order, so list index k - 1 matches selector id k. For
// three devices the ids are 1 to 3 for the devices and 4 for "(Disconnected)", which comes first
// in the menu and is the first selection.
std::unique_ptr<juce::ComboBox> MidiInterfaceClass::createSelector (const juce::String& name,
                                                                    const juce::String& caption,
                                                                    const juce::Array<juce::MidiDeviceInfo>& devices,
                                                                    juce::StringArray& names,
                                                                    juce::StringArray& identifiers,
                                                                    int& numDevices,
                                                                    std::unique_ptr<juce::Label>& label)
{
    for (const auto& device : devices)
    {
        names.add (device.name);
        identifiers.add (device.identifier);
    }

    numDevices = devices.size();

    auto selector = std::make_unique<juce::ComboBox> (name);
    addAndMakeVisible (selector.get());

    label = std::make_unique<SelectorLabel> (juce::String(), caption);
    label->attachToComponent (selector.get(), false);

    // With no devices this id is 1 and no id belongs to a device.
    const auto disconnectedId = devices.size() + 1;
    selector->addItem ("(Disconnected)", disconnectedId);

    // JUCE 7 draws a separator even with nothing below it.
    if (! devices.isEmpty())
        selector->addSeparator();

    for (int i = 0; i < devices.size(); ++i)
        selector->addItem (devices.getReference (i).name, i + 1);

    // Delivered later on the message thread, once the listener below is in
    // place: the owner hears a change and asks isDeviceReady() afresh.
    selector->setSelectedId (disconnectedId, juce::sendNotificationAsync);
    selector->addListener (this);

    return selector;
}

// Each caption label is attached above its selector, hence the 20-pixel top. The input selector
// moves down to 70 when an output selector fills 20 to 50.
void MidiInterfaceClass::resized()
{
    const auto width = getWidth();

    if (outputSelector != nullptr)
        outputSelector->setBounds (0, 20, width, 30);

    if (inputSelector != nullptr)
        inputSelector->setBounds (0, outputSelector != nullptr ? 70 : 20, width, 30);
}

// Matches resized: 50 pixels for one side (or neither), 100 for both.
int MidiInterfaceClass::getPreferredHeight()
{
    return hasOutput && hasInput ? 100 : 50;
}

// Ready only when every side that was built has an open device; with neither side built it is
// never ready.
bool MidiInterfaceClass::isDeviceReady()
{
    if (hasOutput && hasInput)
        return midiOutput != nullptr && midiInput != nullptr;

    if (hasOutput)
        return midiOutput != nullptr;

    if (hasInput)
        return midiInput != nullptr;

    return false;
}

void MidiInterfaceClass::openOutputDevice (int itemId)
{
    // Closing first means a failed or out-of-range open leaves no device and openOutputId at 0.
    closeOutputDevice();

    // The identifier listed with the name that is shown: if that device has
    // gone, nothing opens rather than whatever took its place in the list.
    if (itemId >= 1 && itemId <= numOutputDevices)
        midiOutput = deviceLayer->openOutput (outputDeviceIdentifiers[itemId - 1]);

    // Set only on success, so getOutputName and getOutputIdentifier report the device that is
    // actually open, or empty.
    openOutputId = midiOutput != nullptr ? itemId : 0;
}

void MidiInterfaceClass::closeOutputDevice()
{
    midiOutput.reset();
    openOutputId = 0;
}

juce::String MidiInterfaceClass::getOutputName()
{
    return openOutputId > 0 ? outputDeviceNames[openOutputId - 1] : juce::String();
}

juce::String MidiInterfaceClass::getOutputIdentifier()
{
    return openOutputId > 0 ? outputDeviceIdentifiers[openOutputId - 1] : juce::String();
}

juce::String MidiInterfaceClass::getOutputPath()
{
    return midiOutput != nullptr ? midiOutput->describePath() : juce::String();
}

void MidiInterfaceClass::openInputDevice (int itemId)
{
    // Unlike the output side, the previous input is reset without an explicit stop(), and no open
    // id is kept.
    midiInput.reset();

    if (itemId >= 1 && itemId <= numInputDevices)
    {
        // Only an input that opened is started; from then on handleIncomingMidiMessage runs on the
        // MIDI thread.
        midiInput = deviceLayer->openInput (inputDeviceIdentifiers[itemId - 1], *this);

        if (midiInput != nullptr)
            midiInput->start();
    }
}

void MidiInterfaceClass::closeInputDevice()
{
    if (midiInput != nullptr)
    {
        midiInput->stop();
        midiInput.reset();
    }
}

// Each selector is matched against its side's pointer; a side that was not built has a null
// pointer and never matches.
void MidiInterfaceClass::comboBoxChanged (juce::ComboBox* selector)
{
    if (selector == outputSelector.get())
        applySelection (selector->getSelectedId(), numOutputDevices,
                        &MidiInterfaceClass::openOutputDevice, &MidiInterfaceClass::closeOutputDevice);

    if (selector == inputSelector.get())
        applySelection (selector->getSelectedId(), numInputDevices,
                        &MidiInterfaceClass::openInputDevice, &MidiInterfaceClass::closeInputDevice);
}

// Ids 1 to numDevices open that device, numDevices + 1 closes the side, and any other id (0 when
// the selector is cleared) is ignored with no change message. With two devices, id 2 opens the
// second, id 3 closes, and id 0 does nothing.
void MidiInterfaceClass::applySelection (int id, int numDevices, void (MidiInterfaceClass::*open) (int),
                                         void (MidiInterfaceClass::*close)())
{
    if (id >= 1 && id <= numDevices)
        (this->*open) (id);
    else if (id == numDevices + 1)
        (this->*close)();
    else
        return;

    sendChangeMessage();
}

void MidiInterfaceClass::selectOutputById (int itemId)
{
    // A side that was not built has no selector, so the call does nothing for it.
    if (hasOutput)
        selectById (*outputSelector, itemId, &MidiInterfaceClass::openOutputDevice);
}

void MidiInterfaceClass::selectInputById (int itemId)
{
    if (hasInput)
        selectById (*inputSelector, itemId, &MidiInterfaceClass::openInputDevice);
}

// The device opens at once; the selector's own notification follows later and
// opens it a second time through comboBoxChanged. JUCE 7 would blank the
// selector for an id it does not hold, so such an id leaves it untouched.
void MidiInterfaceClass::selectById (juce::ComboBox& selector, int itemId, void (MidiInterfaceClass::*open) (int))
{
    if (selector.indexOfItemId (itemId) >= 0)
        selector.setSelectedId (itemId, juce::sendNotificationAsync);

    // The change message and the open happen even for an id the selector does not hold; the open
    // then closes the current device and, for an id out of range, opens none.
    sendChangeMessage();
    (this->*open) (itemId);
}

int MidiInterfaceClass::sendData (const juce::uint8* data, int numBytes)
{
    // With no output the result is deviceNotConnected. An empty message sends nothing and only
    // reports whether the device is still there.
    if (midiOutput == nullptr)
        return deviceNotConnected;

    if (numBytes <= 0)
        return midiOutput->isConnected() ? messageSent : deviceNotConnected;

    if (midiOutput->sendMessageNow (juce::MidiMessage (data, numBytes, 0.0)))
        return messageSent;

    // A failed send is told apart by stoppedTakingData: deviceStalled when the driver stopped
    // taking bytes, deviceNotConnected otherwise.
    return midiOutput->stoppedTakingData() ? deviceStalled : deviceNotConnected;
}

// Each byte is stored before the release store publishes the next position, so a reader that
// acquires the position sees the byte. The writer never waits for the reader.
void MidiInterfaceClass::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    const auto* bytes = message.getRawData();
    auto position = writePosition.load (std::memory_order_relaxed);

    for (int i = 0; i < message.getRawDataSize(); ++i)
    {
        receiveBuffer[position] = bytes[i];
        // 255 wraps to 0, so writePosition stays in 0 to 255.
        position = (position + 1) % (int) sizeof (receiveBuffer);
        writePosition.store (position, std::memory_order_release);
    }
}

// Copies until maxBytes are done or the read position meets the write position. With no open input
// it returns 0, even when bytes are left in the ring. readPosition wraps at the top of the loop,
// so it may rest at 256 between calls.
int MidiInterfaceClass::readData (juce::uint8* destination, juce::uint32 maxBytes)
{
    if (midiInput == nullptr)
        return 0;

    juce::uint32 copied = 0;

    while (copied < maxBytes)
    {
        if (readPosition >= (int) sizeof (receiveBuffer))
            readPosition = 0;

        if (readPosition == writePosition.load (std::memory_order_acquire))
            break;

        destination[copied++] = receiveBuffer[readPosition++];
    }

    return (int) copied;
}
