/*
 * Opens a WinMM output by the position of its identifier in JUCE's list and sends through it,
 * turning each WinMM result into true or false. Messages of up to three bytes that are not SysEx
 * go out packed into one midiOutShortMsg word; the rest go through WinMmLongMessage with a heap
 * header. The Handle closes the output when the port is destroyed, and the stalled flag, renewed
 * by every send, answers stoppedTakingData.
 */
#include "WinMmOutputPort.h"
#include "WinMmLongMessage.h"

#if JUCE_WINDOWS

#include <cstring>
#include <windows.h>
#include <mmsystem.h>

// Keeps the WinMM handle type out of the header; a null output means nothing is open and nothing
// is closed.
struct WinMmOutputPort::Handle
{
    ~Handle()
    {
        if (output != nullptr)
            midiOutClose (output);
    }

    HMIDIOUT output = nullptr;
};

namespace
{
    // A linear scan of the devices present now; -1 when the identifier is absent.
    int findListedIndex (const juce::String& identifier)
    {
        const auto devices = juce::MidiOutput::getAvailableDevices();

        for (int i = 0; i < devices.size(); ++i)
            if (devices.getReference (i).identifier == identifier)
                return i;

        return -1;
    }
}

// JUCE numbers its list as WinMM does, so a listed position is a device id.
std::unique_ptr<WinMmOutputPort> WinMmOutputPort::open (const juce::String& identifier)
{
    const auto index = findListedIndex (identifier);

    if (index < 0)
        return {};

    auto handle = std::make_unique<Handle>();

    // A device that another program is just letting go of may refuse briefly.
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const auto result = midiOutOpen (&handle->output, (UINT) index, 0, 0, CALLBACK_NULL);

        if (result == MMSYSERR_NOERROR)
            return std::unique_ptr<WinMmOutputPort> (new WinMmOutputPort (identifier, std::move (handle)));

        // Cleared after each failure so the Handle's destructor closes nothing that did not open.
        handle->output = nullptr;

        // Only a device still held elsewhere is retried: up to four attempts, each refusal
        // followed by 100 ms, so about 400 ms at most.
        if (result != MMSYSERR_ALLOCATED)
            break;

        juce::Thread::sleep (100);
    }

    return {};
}

WinMmOutputPort::WinMmOutputPort (const juce::String& identifierToUse, std::unique_ptr<Handle> handleToUse)
    : identifier (identifierToUse),
      handle (std::move (handleToUse))
{
}

WinMmOutputPort::~WinMmOutputPort() = default;

bool WinMmOutputPort::isListed()
{
    return findListedIndex (identifier) >= 0;
}

bool WinMmOutputPort::send (const juce::MidiMessage& message)
{
    const auto size = message.getRawDataSize();
    // Cleared first, so a short message never reports an earlier send's stall.
    stalled = false;

    if (size <= 3 && ! message.isSysEx())
    {
        DWORD packed = 0;
        std::memcpy (&packed, message.getRawData(), (size_t) size);
        return midiOutShortMsg (handle->output, packed) == MMSYSERR_NOERROR;
    }

    // On the heap, with a copy of the bytes: a driver that keeps the buffer
    // even after a reset may still write to both, so they are then never freed.
    auto header = std::make_unique<MIDIHDR>();
    auto bytes = std::make_unique<char[]> ((size_t) size);
    std::memcpy (bytes.get(), message.getRawData(), (size_t) size);
    header->lpData = bytes.get();
    header->dwBufferLength = header->dwBytesRecorded = (DWORD) size;

    // Binds the Driver calls to this output and header, so WinMmLongMessage's wait runs against
    // WinMM.
    struct Calls  : public WinMmLongMessage::Driver
    {
        Calls (HMIDIOUT o, MIDIHDR& h)  : output (o), header (h) {}

        bool prepare() override     { return midiOutPrepareHeader (output, &header, sizeof (header)) == MMSYSERR_NOERROR; }
        bool send() override        { return midiOutLongMsg (output, &header, sizeof (header)) == MMSYSERR_NOERROR; }
        bool isDone() override      { return (header.dwFlags & MHDR_DONE) != 0; }
        void reset() override       { midiOutReset (output); }
        bool unprepare() override   { return midiOutUnprepareHeader (output, &header, sizeof (header)) == MMSYSERR_NOERROR; }

        HMIDIOUT output;
        MIDIHDR& header;
    };

    Calls calls (handle->output, *header);
    const auto result = WinMmLongMessage::send (calls, size, WireClock::getSystemClock());
    // Both stalled and held count as stopped taking data; only sent returns true.
    stalled = result == WinMmLongMessage::Result::stalled || result == WinMmLongMessage::Result::held;

    if (result == WinMmLongMessage::Result::held)
    {
        // The driver still owns the buffer, so header and bytes are released unfreed; in every
        // other case they are freed on return.
        juce::ignoreUnused (header.release(), bytes.release());
    }

    return result == WinMmLongMessage::Result::sent;
}

#endif
