/*
 * Builds the loopback test messages, sends them and matches what comes back. makeMessages turns
 * the image's lengths into numbered SysEx. run sends these through the output with a rest after
 * each, timing each send on the clock, then waits for late answers. It hands the sent records and
 * the receiver's messages to compare, which files each answer under a message, by its number or by
 * arrival time, and gives each message one finding. Report and describe turn the findings into a
 * verdict and one line per problem.
 */
#include "LoopbackTest.h"

#include <algorithm>
#include <set>

namespace LoopbackTest
{
    namespace
    {
        constexpr juce::uint8 nonCommercialId = 0x7d;
        // How many more copies of the longest length follow the distinct lengths.
        constexpr int extraLongest = 2;
        constexpr size_t numberedLength = 5;   // F0 7D, two bytes of number, F7

        // The number a test message carries, or 0.
        int numberIn (const juce::MemoryBlock& bytes)
        {
            const auto* b = static_cast<const juce::uint8*> (bytes.getData());

            // Four bytes are enough to read the number. A wrong start, or a set top bit in either
            // number byte, gives 0, which compare never takes as a message number.
            if (bytes.getSize() < numberedLength - 1 || b[0] != 0xf0 || b[1] != nonCommercialId
                 || (b[2] & 0x80) != 0 || (b[3] & 0x80) != 0)
                return 0;

            // The number travels as two 7-bit bytes, high first: 0x01 0x48 gives (1 << 7) | 72 =
            // 200.
            return (b[2] << 7) | b[3];
        }

        juce::String hexByte (juce::uint8 b)
        {
            // Always two hex digits, e.g. 7 gives "0x07".
            return "0x" + juce::String::toHexString ((int) b).paddedLeft ('0', 2);
        }
    }

    std::vector<juce::MemoryBlock> makeMessages (const juce::Array<int>& imageLengths)
    {
        // The set drops repeated lengths and sorts the rest, so the messages go shortest first.
        // Lengths below 2 cannot hold both F0 and F7 and are left out.
        std::set<int> distinct;

        for (auto length : imageLengths)
            if (length >= 2)
                distinct.insert (length);

        std::vector<int> lengths (distinct.begin(), distinct.end());

        if (! lengths.empty())
        {
            const auto longest = lengths.back();
            // E.g. image lengths 537, 3, 537, 1, 120 give 3, 120, 537, 537, 537, numbered 1 to 5.
            lengths.insert (lengths.end(), extraLongest, longest);
        }

        std::vector<juce::MemoryBlock> messages;

        for (size_t i = 0; i < lengths.size(); ++i)
        {
            const auto number = (int) i + 1;
            juce::MemoryBlock block ((size_t) lengths[i]);
            auto* b = static_cast<juce::uint8*> (block.getData());
            const auto last = block.getSize() - 1;

            // Every byte between F0 and F7 is masked to 7 bits, so none can be read as a status
            // byte. The header bytes set below overwrite the first few.
            for (size_t at = 1; at < last; ++at)
                b[at] = (juce::uint8) ((at * 7 + (size_t) number * 13 + 0x55) & 0x7f);

            b[0] = 0xf0;
            b[last] = 0xf7;

            // A 2-byte message stays F0 F7. Three bytes give F0 7D F7, and four give F0 7D, one
            // pattern byte, F7; neither of these carries a number.
            if (last > 1)
                b[1] = nonCommercialId;

            if (block.getSize() >= numberedLength)
            {
                // Number 200 is stored as 1 and 72.
                b[2] = (juce::uint8) ((number >> 7) & 0x7f);
                b[3] = (juce::uint8) (number & 0x7f);
            }

            messages.push_back (std::move (block));
        }

        return messages;
    }

    Report compare (const std::vector<Sent>& sent, const std::vector<SysexReceiver::Message>& received, int restMs)
    {
        Report report;
        report.restMs = restMs;

        for (size_t i = 0; i < sent.size(); ++i)
        {
            Outcome outcome;
            outcome.number = (int) i + 1;
            outcome.length = (int) sent[i].bytes.getSize();
            report.outcomes.push_back (outcome);
        }

        auto take = [&] (size_t index, const SysexReceiver::Message& answer)
        {
            auto& outcome = report.outcomes[index];

            // Only the first answer for a message is kept for comparing. Later ones only raise the
            // count, which makes the message repeated.
            if (outcome.timesBack++ == 0)
            {
                outcome.received = answer.bytes;
                // The arrival and the send start are on the same clock, so this is the delay from
                // the start of sending to arrival.
                outcome.arrivedAfterMs = answer.arrivedMs - sent[index].sendBeganMs;
            }
        };

        for (const auto& answer : received)
        {
            // Nothing at all is no answer to anything.
            if (answer.bytes.isEmpty())
                continue;

            const auto number = numberIn (answer.bytes);

            // A number counts only when it names a sent message long enough to carry one.
            // Otherwise the answer is matched as if it were unnumbered.
            if (number >= 1 && number <= (int) sent.size()
                 && sent[(size_t) number - 1].bytes.getSize() >= numberedLength)
            {
                take ((size_t) number - 1, answer);
                continue;
            }

            // Unnumbered (short, or stripped to F0 F7): the answer to the last
            // message sent before it arrived, if that one has none yet.
            auto index = sent.size();

            // Walks back from the last message sent. An answer that arrived before any send leaves
            // index at sent.size() and is counted as stray.
            for (size_t i = sent.size(); i-- > 0;)
            {
                if (sent[i].sendBeganMs <= answer.arrivedMs)
                {
                    index = i;
                    break;
                }
            }

            // An unnumbered answer whose message already has one counts as stray, not as a repeat.
            if (index < sent.size() && report.outcomes[index].timesBack == 0)
                take (index, answer);
            else
                ++report.numStray;
        }

        for (size_t i = 0; i < sent.size(); ++i)
        {
            auto& outcome = report.outcomes[i];

            // The checks run in this order, so a message that came back twice is repeated even if
            // one copy was damaged. Lateness is judged only for a message that came back once and
            // whole.
            if (outcome.timesBack == 0)
                outcome.finding = Finding::missing;
            else if (outcome.timesBack > 1)
                outcome.finding = Finding::repeated;
            else if (outcome.received != sent[i].bytes)
            {
                outcome.finding = Finding::damaged;

                const auto* a = static_cast<const juce::uint8*> (sent[i].bytes.getData());
                const auto* b = static_cast<const juce::uint8*> (outcome.received.getData());
                const auto common = juce::jmin (sent[i].bytes.getSize(), outcome.received.getSize());
                // This is the first differing byte within the shared prefix, or the shorter length
                // when the prefix matches. E.g. 10 bytes sent and only the first 6 returned: at is
                // 6 and sentByte is the seventh sent byte. With 12 returned and the first 10
                // equal, at is 10 and sentByte is -1.
                const auto at = (size_t) (std::mismatch (a, a + common, b).first - a);

                outcome.firstDifference = (int) at;
                outcome.sentByte = at < sent[i].bytes.getSize() ? a[at] : -1;
            }
            else if (sent[i].sendBeganMs + outcome.arrivedAfterMs > sent[i].restEndedMs)
                outcome.finding = Finding::late;
        }

        return report;
    }

    int Report::numDamaged() const
    {
        // Counts every finding but intact, including missing, late and repeated, so passed() needs
        // every message intact.
        return (int) std::count_if (outcomes.begin(), outcomes.end(),
                                    [] (const Outcome& o) { return o.finding != Finding::intact; });
    }

    juce::String Report::verdict() const
    {
        if (passed())
            return "this interface carried every test message intact";

        // Stray answers are named only when every message came back intact.
        if (numDamaged() == 0 && numStray > 0)
            return juce::String (numStray) + (numStray == 1 ? " SysEx message" : " SysEx messages")
                     + " came back that were not sent: do not update through this interface";

        return juce::String (numDamaged()) + " of " + juce::String ((int) outcomes.size())
                 + " test messages came back damaged: do not update through this interface";
    }

    juce::StringArray Report::describeProblems() const
    {
        juce::StringArray lines;

        for (const auto& outcome : outcomes)
            if (outcome.finding != Finding::intact)
                lines.add (describe (outcome, (int) outcomes.size(), restMs));

        return lines;
    }

    juce::String describe (const Outcome& outcome, int numMessages, int restMs)
    {
        const auto head = "message " + juce::String (outcome.number) + " of " + juce::String (numMessages)
                            + ", " + juce::String (outcome.length) + " bytes: ";
        const auto backSize = (int) outcome.received.getSize();

        // A damaged outcome leaves the switch and is described below from firstDifference and
        // sentByte.
        switch (outcome.finding)
        {
            case Finding::intact:
                return head + "came back intact";

            case Finding::missing:
                return head + "did not come back";

            case Finding::repeated:
                return head + "came back " + juce::String (outcome.timesBack) + " times";

            case Finding::late:
                return head + "came back whole, but " + juce::String (juce::roundToInt (outcome.arrivedAfterMs))
                         + " ms after it was sent, when the " + juce::String (restMs)
                         + " ms rest after it had ended: try a longer --pause";

            case Finding::damaged:
                break;
        }

        const auto* back = static_cast<const juce::uint8*> (outcome.received.getData());
        const auto at = outcome.firstDifference;
        const auto sizes = juce::String (backSize) + " of " + juce::String (outcome.length) + " bytes";

        // With no sent byte at the difference, the answer ran past the end of the message. With 10
        // bytes sent, at is 10 and the text says more came after byte 9.
        if (outcome.sentByte < 0)
            return head + "came back damaged, " + juce::String (backSize) + " bytes long, with more after byte "
                     + juce::String (at - 1);

        // The answer matched the message up to its own end but was shorter.
        if (at >= backSize)
            return head + "came back cut short, " + sizes;

        return head + "came back damaged, " + sizes + ", first different at byte " + juce::String (at)
                 + " (" + hexByte ((juce::uint8) outcome.sentByte) + " sent, " + hexByte (back[at]) + " came back)";
    }

    Report run (MidiDeviceLayer::Output& output, const SysexReceiver& receiver,
                const std::vector<juce::MemoryBlock>& messages, MidiWireTime pace,
                WireClock& clock, bool& sentOk, int settleMs)
    {
        std::vector<Sent> sent;
        sentOk = true;

        for (const auto& message : messages)
        {
            // The send start is taken before the send; restEndedMs is filled in once the rest has
            // passed.
            Sent one { message, clock.getMilliseconds(), 0.0 };

            // A failed send stops the run. That message is not recorded, so compare sees only the
            // ones sent before it.
            if (! output.sendMessageNow (juce::MidiMessage (message.getData(), (int) message.getSize())))
            {
                sentOk = false;
                break;
            }

            clock.sleep (pace.restAfterMs());
            one.restEndedMs = clock.getMilliseconds();
            sent.push_back (std::move (one));
        }

        // Late answers are still told apart from lost ones, for a while.
        if (! sent.empty())
        {
            const auto deadline = sent.back().restEndedMs + settleMs;

            // Stops waiting once the receiver holds as many messages as were sent, or at the
            // deadline. It checks at least every 10 ms.
            while (receiver.getMessages().size() < sent.size() && clock.getMilliseconds() < deadline)
                clock.waitFor (juce::jmin (10.0, deadline - clock.getMilliseconds()));
        }

        // The rest is passed on so that late findings can name it.
        return compare (sent, receiver.getMessages(), pace.restAfterMs());
    }
}
