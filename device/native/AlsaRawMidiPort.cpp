#include "AlsaRawMidiPort.h"
#include "device/wire/MidiWireTime.h"

#if JUCE_LINUX

#include <alsa/asoundlib.h>
#include <chrono>
#include <thread>

namespace
{
    // Enough for every message of the built-in image in one write.
    constexpr size_t bytesAheadOfTheWire = 1024;

    // snd-seq-midi numbers a raw MIDI device's ports by device and
    // subdevice: 256 ports a client, shared by its 8 possible devices.
    constexpr int portsPerRawDevice = 256 / 8;

    struct Sequencer
    {
        Sequencer()     { snd_seq_open (&handle, "default", SND_SEQ_OPEN_OUTPUT, 0); }
        ~Sequencer()    { if (handle != nullptr) snd_seq_close (handle); }

        snd_seq_t* handle = nullptr;
    };

    void sleepFor (double milliseconds)
    {
        std::this_thread::sleep_for (std::chrono::duration<double, std::milli> (milliseconds));
    }

    // snd-usb-audio's cards, every USB MIDI interface's, carry this driver name.
    bool isUsbCard (int card)
    {
        snd_ctl_t* control = nullptr;

        if (snd_ctl_open (&control, ("hw:" + juce::String (card)).toRawUTF8(), 0) < 0)
            return false;

        snd_ctl_card_info_t* info = nullptr;
        snd_ctl_card_info_alloca (&info);
        const auto usb = snd_ctl_card_info (control, info) >= 0
                           && juce::String (snd_ctl_card_info_get_driver (info)) == "USB-Audio";
        snd_ctl_close (control);
        return usb;
    }
}

struct AlsaRawMidiPort::Handle
{
    ~Handle()
    {
        if (output != nullptr)
            snd_rawmidi_close (output);
    }

    snd_rawmidi_t* output = nullptr;

    // Kept open, so that asking whether the port is still there is one query.
    Sequencer sequencer;
};

juce::String AlsaRawMidiPort::findRawDevice (const juce::String& identifier)
{
    const auto client = identifier.upToFirstOccurrenceOf ("-", false, false).getIntValue();
    const auto port = identifier.fromFirstOccurrenceOf ("-", false, false).getIntValue();

    Sequencer sequencer;

    if (sequencer.handle == nullptr)
        return {};

    snd_seq_client_info_t* clientInfo = nullptr;
    snd_seq_port_info_t* portInfo = nullptr;
    snd_seq_client_info_alloca (&clientInfo);
    snd_seq_port_info_alloca (&portInfo);

    if (snd_seq_get_any_client_info (sequencer.handle, client, clientInfo) < 0
        || snd_seq_get_any_port_info (sequencer.handle, client, port, portInfo) < 0)
        return {};

    // snd-virmidi's ports are kernel ports too, but loops inside the
    // sequencer (SOFTWARE): their raw devices are other ends, not the same one.
    const auto card = snd_seq_client_info_get_card (clientInfo);

    if (snd_seq_client_info_get_type (clientInfo) != SND_SEQ_KERNEL_CLIENT || card < 0
        || (snd_seq_port_info_get_type (portInfo) & SND_SEQ_PORT_TYPE_HARDWARE) == 0)
        return {};

    return "hw:" + juce::String (card) + "," + juce::String (port / portsPerRawDevice)
             + "," + juce::String (port % portsPerRawDevice);
}

std::unique_ptr<AlsaRawMidiPort> AlsaRawMidiPort::open (const juce::String& identifier, const juce::String& rawDevice)
{
    auto handle = std::make_unique<Handle>();

    // Writes that never block: a driver that stops taking bytes must not keep the sender for ever.
    if (snd_rawmidi_open (nullptr, &handle->output, rawDevice.toRawUTF8(), SND_RAWMIDI_NONBLOCK) < 0
        || handle->sequencer.handle == nullptr)
        return {};

    // A USB interface's driver passes the bytes on as it takes them; any
    // other (a UART's) may hold them in a buffer the raw device does not count.
    snd_rawmidi_info_t* info = nullptr;
    snd_rawmidi_info_alloca (&info);
    const auto usb = snd_rawmidi_info (handle->output, info) >= 0 && isUsbCard (snd_rawmidi_info_get_card (info));

    return std::unique_ptr<AlsaRawMidiPort> (new AlsaRawMidiPort (identifier, rawDevice, std::move (handle),
                                                                  usb ? MidiWireTime::forwarding
                                                                      : MidiWireTime::bufferedUart));
}

AlsaRawMidiPort::AlsaRawMidiPort (const juce::String& identifierToUse, const juce::String& rawDeviceToUse,
                                  std::unique_ptr<Handle> handleToUse, MidiWireTime::Lateness latenessOfThePath)
    : identifier (identifierToUse),
      rawDevice (rawDeviceToUse),
      handle (std::move (handleToUse)),
      lateness (latenessOfThePath)
{
}

AlsaRawMidiPort::~AlsaRawMidiPort() = default;

// The port JUCE lists under this identifier, asked for directly: listing
// every device opens a sequencer client of its own each time, a delay before
// every message.
bool AlsaRawMidiPort::isListed()
{
    const auto client = identifier.upToFirstOccurrenceOf ("-", false, false).getIntValue();
    const auto port = identifier.fromFirstOccurrenceOf ("-", false, false).getIntValue();

    snd_seq_port_info_t* portInfo = nullptr;
    snd_seq_port_info_alloca (&portInfo);

    return snd_seq_get_any_port_info (handle->sequencer.handle, client, port, portInfo) >= 0
             && (snd_seq_port_info_get_capability (portInfo) & SND_SEQ_PORT_CAP_SUBS_WRITE) != 0;
}

bool AlsaRawMidiPort::send (const juce::MidiMessage& message)
{
    auto* data = message.getRawData();
    const auto size = (size_t) message.getRawDataSize();
    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto giveUpAt = started + MidiWireTime::sendDeadlineMs ((int) size);
    const auto leftTheWire = started + MidiWireTime::pacedTransferMs ((int) size, lateness);
    size_t written = 0;
    stalled = false;

    // Never far ahead of a wire at 3125 bytes a second. A driver whose own
    // buffer has filled (the serial UART's, 32 KiB) takes no more bytes from
    // the raw device until the next write, so a writer that waits for room in
    // a full raw buffer waits for ever; a writer at the wire's pace keeps
    // both buffers from filling, and each of its writes wakes the driver.
    while (written < size)
    {
        const auto onTheWire = (juce::Time::getMillisecondCounterHiRes() - started) / MidiWireTime::transferMs (1);
        const auto allowed = juce::jmin (size, (size_t) onTheWire + bytesAheadOfTheWire);

        if (allowed <= written)
        {
            // Until the wire has made room, in steps of a millisecond.
            sleepFor (juce::jmax (1.0, MidiWireTime::transferMs ((int) (written - allowed + 1))));
            continue;
        }

        // Takes what room there is in the buffer, perhaps none.
        const auto result = snd_rawmidi_write (handle->output, data + written, allowed - written);

        if (result == -EINTR || result == -EAGAIN || result == 0)
        {
            if (hasStalled (giveUpAt, leftTheWire))
                return giveUp();

            juce::Thread::sleep (1);
            continue;
        }

        if (result < 0)
            return false;

        written += (size_t) result;
    }

    return waitUntilDrained (leftTheWire);
}

// Asked to exit, the sender gives up too, but never on bytes that may still be leaving.
bool AlsaRawMidiPort::hasStalled (double giveUpAt, double leftTheWire)
{
    const auto now = juce::Time::getMillisecondCounterHiRes();
    return now > giveUpAt || (now > leftTheWire && juce::Thread::currentThreadShouldExit());
}

bool AlsaRawMidiPort::giveUp()
{
    // What the driver has not taken is dropped, rather than left to go out
    // later as the middle of the next message.
    snd_rawmidi_drop (handle->output);
    stalled = true;
    return false;
}

// snd_rawmidi_drain() would do, but it then sleeps 50 ms more for drivers
// without a drain of their own (the UART's), after every message.
bool AlsaRawMidiPort::waitUntilDrained (double leftTheWire)
{
    snd_rawmidi_params_t* params = nullptr;
    snd_rawmidi_status_t* status = nullptr;
    snd_rawmidi_params_alloca (&params);
    snd_rawmidi_status_alloca (&status);

    if (snd_rawmidi_params_current (handle->output, params) < 0)
        return false;

    const auto bufferSize = snd_rawmidi_params_get_buffer_size (params);

    // A wire that stops altogether (a device that holds it) gets twice the
    // buffer's time on a MIDI cable, and a second.
    const auto giveUpAt = juce::Time::getMillisecondCounterHiRes()
                            + 2.0 * MidiWireTime::transferMs ((int) bufferSize) + 1000.0;

    for (;;)
    {
        if (snd_rawmidi_status (handle->output, status) < 0)
            return false;

        const auto waiting = bufferSize - juce::jmin (bufferSize, snd_rawmidi_status_get_avail (status));

        if (waiting == 0)
            return true;

        if (hasStalled (giveUpAt, leftTheWire))
            return giveUp();

        // Polled finely: the send should end as the driver takes the last byte.
        sleepFor (juce::jmin (1.0, MidiWireTime::transferMs ((int) waiting)));
    }
}

#endif
