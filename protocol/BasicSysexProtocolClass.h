#pragma once

#include "ProtocolBaseClass.h"
#include "firmware/SysexFraming.h"
#include "device/wire/MidiWireTime.h"
#include "device/wire/WireClock.h"

/** Sends an image of SysEx messages one by one, 300 ms apart (or the longer
    rest the pace asks for), without waiting
    for any answer, then tells the user to switch the device off and on.

    The whole image is checked before its first message: one that breaks the
    framing anywhere is not sent at all, and the status names the faulty
    byte's offset. A device that is no longer there, whether a send finds it
    gone or the check after the last message does, stops the upload too:
    nothing more is sent and the progress stays. So does an interface that
    stops taking data, once the send has given up on it.
*/
class BasicSysexProtocolClass  : public ProtocolBaseClass,
                                 public VelmorTime
{
public:
    /** The clock takes the pauses; without one they are real sleeps. It must
        outlive the protocol. The pace gives the rest after each message. */
    BasicSysexProtocolClass (InterfaceBaseClass* interface, FirmwareImage* image,
                             WireClock* clock = nullptr, MidiWireTime pace = {});

    const MidiWireTime& getPace() const noexcept    { return pace; }

    /** Asks the thread to end and waits for it up to exitWaitMs. */
    ~BasicSysexProtocolClass() override;

    void run() override;
    void startUpdate() override;

private:
    bool setInterfaceEnabled (bool shouldBeEnabled);
    void stopOnFault (SysexFraming::Fault fault, int offset);
    void stopOnFailedSend (int sendResult);

    double progressCopy = 0.0;
    const juce::uint8* cursor = nullptr;
    juce::CriticalSection ProgressValueLock;
    WireClock& clock;
    const MidiWireTime pace;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasicSysexProtocolClass)
};
