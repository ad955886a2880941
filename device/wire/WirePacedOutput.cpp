/*
 * Wraps a platform port so that each send lasts at least its paced wire time, after checking that
 * the system still lists the device.
 */
#include "WirePacedOutput.h"

WirePacedOutput::WirePacedOutput (std::unique_ptr<Port> portToUse, WireClock& clockToUse, WireStart start,
                                  MidiWireTime::Lateness latenessToAllow)
    : port (std::move (portToUse)),
      clock (clockToUse),
      wireStart (start),
      lateness (latenessToAllow)
{
    jassert (port != nullptr);
}

bool WirePacedOutput::sendMessageNow (const juce::MidiMessage& message)
{
    if (! port->isListed())
        return false;

    auto start = clock.getMilliseconds();

    if (! port->send (message))
        return false;

    // With whenSendReturns, the start is read again after the call, so the time spent inside the
    // call does not shorten the wait.
    if (wireStart == WireStart::whenSendReturns)
        start = clock.getMilliseconds();

    // Ten bytes on a forwarding path wait 3.2 × 1.01 + 2 = 5.232 ms. An exit request only cuts the
    // wait short, and the send still returns true.
    clock.waitUntil (start + MidiWireTime::pacedTransferMs (message.getRawDataSize(), lateness));
    return true;
}

bool WirePacedOutput::isConnected()
{
    return port->isListed();
}
