// Feeds arbitrary answers to the loopback test's judgement: whatever an
// interface sends back (any bytes, any order, any time), it must read nothing
// outside them, tell one finding per message sent, pass only when every
// message came back exactly as it was sent, and say where a damaged one differs.

#include "protocol/LoopbackTest.h"

#include <cstdlib>

namespace
{
    void check (bool condition)
    {
        if (! condition)
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto messages = LoopbackTest::makeMessages ({ 2, 3, 4, 9, 40, 131, 537 });

    std::vector<LoopbackTest::Sent> sent;
    double t = 0.0;

    for (const auto& m : messages)
    {
        sent.push_back ({ m, t, t + 300.0 });
        t += 300.0;
    }

    // Each answer: a time byte, a length byte, then that many bytes (as far as they go).
    std::vector<SysexReceiver::Message> received;

    for (size_t i = 0; i + 2 <= size;)
    {
        const auto at = data[i] * 10.0;
        const auto length = juce::jmin ((size_t) data[i + 1], size - i - 2);
        received.push_back ({ juce::MemoryBlock (data + i + 2, length), at });
        i += 2 + length;
    }

    const auto report = LoopbackTest::compare (sent, received, 300);
    check (report.outcomes.size() == sent.size());

    for (size_t i = 0; i < sent.size(); ++i)
    {
        const auto& o = report.outcomes[i];
        check (o.length == (int) sent[i].bytes.getSize());

        if (o.finding == LoopbackTest::Finding::intact)
            check (o.timesBack == 1 && o.received == sent[i].bytes);

        if (o.finding == LoopbackTest::Finding::damaged)
            check (o.firstDifference >= 0 && o.firstDifference <= (int) juce::jmax (o.received.getSize(), sent[i].bytes.getSize()));

        check (LoopbackTest::describe (o, (int) sent.size(), 300).startsWith ("message " + juce::String (i + 1) + " of "));
    }

    check (report.passed() == (report.numDamaged() == 0 && report.numStray == 0));
    check (report.numStray >= 0 && (size_t) report.numStray <= received.size());
    return 0;
}
