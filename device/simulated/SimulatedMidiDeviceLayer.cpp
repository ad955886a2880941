#include "SimulatedMidiDeviceLayer.h"

#include "device/wire/MidiWireTime.h"
#include "device/wire/WireClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <thread>

namespace
{
    // Taken while the program's statics are set up, before main runs.
    const auto processStart = std::chrono::steady_clock::now();

    // One writer at a time for every file of every simulated device, so a
    // message's bytes and its log line land together.
    std::mutex fileLock;

    // Opened for appending and closed again on each write, unbuffered: the
    // bytes are with the system when this returns, and no handle outlives the
    // write. JUCE's stream rather than fopen, for paths in any script.
    struct Appender
    {
        explicit Appender (const juce::File& file)  : stream (file, 0), start (stream.getPosition()) {}

        bool append (const void* data, size_t numBytes)
        {
            return stream.openedOk() && stream.write (data, numBytes);
        }

        bool appendLine (const juce::String& line)
        {
            const auto text = (line + "\n").toStdString();
            return append (text.data(), text.size());
        }

        // A write that failed part-way, on a full disk say, leaves no fragment behind.
        void undo()
        {
            if (stream.openedOk() && stream.getPosition() != start)
            {
                stream.setPosition (start);
                stream.truncate();
            }
        }

        juce::FileOutputStream stream;
        const juce::int64 start;
    };

    void logEvent (const juce::File& directory, const juce::String& event)
    {
        const std::lock_guard<std::mutex> lock (fileLock);
        Appender (directory.getChildFile ("events.log")).appendLine (event);
    }

    // Always a point and three decimals, whatever the locale.
    juce::String formatMilliseconds (double milliseconds)
    {
        const auto microseconds = (juce::int64) std::llround (milliseconds * 1000.0);
        return juce::String (microseconds / 1000) + "." + juce::String (microseconds % 1000).paddedLeft ('0', 3);
    }

    struct ListedDevice
    {
        juce::String name;
        bool opens;
        juce::int64 stallAfter;     // bytes it takes before it stops taking any; -1 for never
    };

    // "stall N" after the name and a tab: the output takes N bytes and no more.
    juce::int64 readStall (const juce::String& fault)
    {
        const auto words = juce::StringArray::fromTokens (fault.trim(), " ", {});

        if (words.size() == 2 && words[0] == "stall" && words[1].containsOnly ("0123456789"))
            return words[1].getLargeIntValue();

        return -1;
    }

    std::vector<ListedDevice> readDeviceList (const juce::File& file)
    {
        juce::StringArray lines;

        if (file.existsAsFile())
            file.readLines (lines);

        std::vector<ListedDevice> devices;

        for (const auto& line : lines)
        {
            const auto held = line.startsWithChar ('!');
            const auto entry = held ? line.substring (1) : line;
            const auto name = entry.upToFirstOccurrenceOf ("\t", false, false);
            const auto fault = entry.fromFirstOccurrenceOf ("\t", false, false);

            if (name.isNotEmpty())
                devices.push_back ({ name, ! held, readStall (fault) });
        }

        return devices;
    }

    //==============================================================================
    /** One cable of loopback.txt: "<output name><TAB><input name>[<TAB><fault>]". */
    struct Cable
    {
        juce::String inputName;
        juce::String fault;     // as written; empty for a faithful cable
    };

    std::vector<Cable> readCables (const juce::File& file, const juce::String& outputName)
    {
        juce::StringArray lines;

        if (file.existsAsFile())
            file.readLines (lines);

        std::vector<Cable> cables;

        for (const auto& line : lines)
        {
            const auto fields = juce::StringArray::fromTokens (line, "\t", {});

            if (fields.size() >= 2 && fields[0] == outputName && fields[1].isNotEmpty())
                cables.push_back ({ fields[1], fields.size() > 2 ? fields[2].trim() : juce::String() });
        }

        return cables;
    }

    /** What a faulty interface makes of a message; passedBefore counts the
        bytes the cable has carried before it, so that a byte lost every 256
        is lost wherever messages begin. */
    std::vector<juce::uint8> carry (const std::vector<juce::uint8>& sent, const juce::String& fault,
                                    juce::int64& passedBefore)
    {
        if (fault == "drop-every-256th")
        {
            std::vector<juce::uint8> kept;

            for (auto byte : sent)
                if (++passedBefore % 256 != 0)
                    kept.push_back (byte);

            return kept;
        }

        passedBefore += (juce::int64) sent.size();

        if (fault == "cut-after-128")
            return { sent.begin(), sent.begin() + (std::ptrdiff_t) juce::jmin ((size_t) 128, sent.size()) };

        if (fault == "only-f0-f7")
            return { 0xf0, 0xf7 };

        return sent;
    }

    int delayOf (const juce::String& fault)
    {
        return fault.startsWith ("delay ") ? juce::jmax (0, fault.fromFirstOccurrenceOf (" ", false, false).getIntValue()) : 0;
    }

    class SimulatedInput;

    /** The simulated inputs open in this process, which looped outputs deliver to. */
    struct OpenInputs
    {
        std::mutex lock;
        std::vector<SimulatedInput*> inputs;
    };

    OpenInputs& getOpenInputs()
    {
        static OpenInputs openInputs;
        return openInputs;
    }

    /** An input of the simulated folder; a looped output's messages reach its
        callback on a thread of its own, as a driver's MIDI thread delivers them. */
    class SimulatedInput  : public MidiDeviceLayer::Input
    {
    public:
        SimulatedInput (const juce::File& directoryToUse, const juce::String& nameToUse, int number,
                        juce::MidiInputCallback& callbackToUse)
            : directory (directoryToUse), name (nameToUse), k (number), callback (callbackToUse)
        {
            deliverer = std::thread ([this] { deliver(); });

            auto& open = getOpenInputs();
            const std::lock_guard<std::mutex> guard (open.lock);
            open.inputs.push_back (this);
        }

        ~SimulatedInput() override
        {
            {
                auto& open = getOpenInputs();
                const std::lock_guard<std::mutex> guard (open.lock);
                open.inputs.erase (std::find (open.inputs.begin(), open.inputs.end(), this));
            }

            {
                const std::lock_guard<std::mutex> guard (queueLock);
                closing = true;
            }

            wake.notify_all();
            deliverer.join();
            logEvent (directory, "close input " + juce::String (k));
        }

        void start() override
        {
            const std::lock_guard<std::mutex> guard (queueLock);
            started = true;
        }

        void stop() override
        {
            const std::lock_guard<std::mutex> guard (queueLock);
            started = false;
            queue.clear();
        }

        /** A message a cable brings, due at the given time; a stopped input hears nothing. */
        static void bring (const juce::File& directory, const juce::String& inputName,
                           const std::vector<juce::uint8>& bytes, std::chrono::steady_clock::time_point due)
        {
            auto& open = getOpenInputs();
            const std::lock_guard<std::mutex> guard (open.lock);

            for (auto* input : open.inputs)
            {
                if (input->directory != directory || input->name != inputName)
                    continue;

                {
                    const std::lock_guard<std::mutex> queueGuard (input->queueLock);

                    if (! input->started)
                        continue;

                    input->queue.push_back ({ due, bytes });
                }

                input->wake.notify_all();
            }
        }

    private:
        struct Arrival
        {
            std::chrono::steady_clock::time_point due;
            std::vector<juce::uint8> bytes;
        };

        void deliver()
        {
            std::unique_lock<std::mutex> guard (queueLock);

            for (;;)
            {
                wake.wait (guard, [this] { return closing || ! queue.empty(); });

                if (closing)
                    return;

                // In the order sent: a cable does not overtake itself. (Stopping
                // meanwhile empties the queue, so the time is copied.)
                const auto due = queue.front().due;

                if (wake.wait_until (guard, due, [this] { return closing; }))
                    return;

                if (queue.empty() || std::chrono::steady_clock::now() < queue.front().due)
                    continue;

                const auto arrival = std::move (queue.front());
                queue.pop_front();

                if (arrival.bytes.empty())
                    continue;

                guard.unlock();
                callback.handleIncomingMidiMessage (nullptr, juce::MidiMessage (arrival.bytes.data(), (int) arrival.bytes.size()));
                guard.lock();
            }
        }

        const juce::File directory;
        const juce::String name;
        const int k;
        juce::MidiInputCallback& callback;

        std::mutex queueLock;
        std::condition_variable wake;
        std::deque<Arrival> queue;
        bool started = false, closing = false;
        std::thread deliverer;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimulatedInput)
    };

    class SimulatedOutput  : public MidiDeviceLayer::Output
    {
    public:
        SimulatedOutput (const juce::File& directoryToUse, const juce::String& listFileName,
                         const juce::String& nameToUse, int number, double bytesPerSecondToUse,
                         juce::int64 stallAfterBytes)
            : directory (directoryToUse),
              listFile (directory.getChildFile (listFileName)),
              name (nameToUse),
              k (number),
              bytesPerSecond (bytesPerSecondToUse),
              stallAfter (stallAfterBytes),
              data (directory.getChildFile ("output-" + juce::String (k) + ".syx")),
              log (directory.getChildFile ("output-" + juce::String (k) + ".log"))
        {
        }

        ~SimulatedOutput() override
        {
            logEvent (directory, "close output " + juce::String (k));
        }

        bool sendMessageNow (const juce::MidiMessage& message) override
        {
            const auto numBytes = message.getRawDataSize();

            stalled = false;

            if (! isConnected())
                return false;

            if (stallAfter >= 0 && bytesTaken + numBytes > stallAfter)
                return stall (message);

            // Asked to exit, the sender stops waiting; the bytes count as on their way.
            if (bytesPerSecond > 0.0)
            {
                auto& clock = WireClock::getSystemClock();
                clock.waitUntil (clock.getMilliseconds() + MidiWireTime::transferMs (numBytes, bytesPerSecond));

                // Pulled out while the bytes were on the wire.
                if (! isConnected())
                    return false;
            }

            const std::lock_guard<std::mutex> lock (fileLock);
            Appender bytes (data), line (log);

            if (! (bytes.append (message.getRawData(), (size_t) numBytes)
                    && line.appendLine (formatMilliseconds (SimulatedMidiDeviceLayer::getMillisecondsSinceStart())
                                          + " " + juce::String (numBytes))))
            {
                // The message is in both files or in neither.
                bytes.undo();
                line.undo();
                return false;
            }

            bytesTaken += numBytes;
            loopBack (message);
            return true;
        }

        bool stoppedTakingData() override   { return stalled; }

        // Whether the name is still in the list file, held or not.
        bool isConnected() override
        {
            const auto devices = readDeviceList (listFile);
            return std::any_of (devices.begin(), devices.end(),
                                [this] (const ListedDevice& d) { return d.name == name; });
        }

    private:
        // Takes what room is left, then waits as a driver that no longer moves
        // bytes keeps its caller: until the send's deadline, or until asked to exit.
        bool stall (const juce::MidiMessage& message)
        {
            const auto room = (int) juce::jlimit ((juce::int64) 0, (juce::int64) message.getRawDataSize(),
                                                  stallAfter - bytesTaken);

            if (room > 0)
            {
                const std::lock_guard<std::mutex> lock (fileLock);
                Appender (data).append (message.getRawData(), (size_t) room);
                bytesTaken += room;
            }

            auto& clock = WireClock::getSystemClock();
            clock.waitUntil (clock.getMilliseconds() + MidiWireTime::sendDeadlineMs (message.getRawDataSize()));

            stalled = true;
            return false;
        }

        // Through each cable from this output to the inputs it is looped to.
        void loopBack (const juce::MidiMessage& message)
        {
            const auto cables = readCables (directory.getChildFile ("loopback.txt"), name);

            if (cables.empty())
                return;

            const std::vector<juce::uint8> sent (message.getRawData(), message.getRawData() + message.getRawDataSize());
            const auto now = std::chrono::steady_clock::now();

            for (const auto& cable : cables)
            {
                const auto carried = carry (sent, cable.fault, bytesPassed[cable.inputName]);
                SimulatedInput::bring (directory, cable.inputName, carried,
                                       now + std::chrono::milliseconds (delayOf (cable.fault)));
            }
        }

        const juce::File directory, listFile;
        const juce::String name;
        const int k;
        const double bytesPerSecond;
        const juce::int64 stallAfter;
        const juce::File data, log;
        std::map<juce::String, juce::int64> bytesPassed;     // by the input a cable leads to
        juce::int64 bytesTaken = 0;
        bool stalled = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimulatedOutput)
    };
}

SimulatedMidiDeviceLayer::SimulatedMidiDeviceLayer (const juce::File& directoryToUse, double bytesPerSecondToUse)
    : directory (directoryToUse),
      bytesPerSecond (bytesPerSecondToUse)
{
}

double SimulatedMidiDeviceLayer::getMillisecondsSinceStart()
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - processStart).count();
}

juce::Array<juce::MidiDeviceInfo> SimulatedMidiDeviceLayer::listDevices (Side& side)
{
    juce::Array<juce::MidiDeviceInfo> devices;
    juce::StringArray names;

    for (const auto& device : readDeviceList (directory.getChildFile (side.listFileName)))
    {
        devices.add ({ device.name, device.name });
        names.add (device.name);
    }

    const std::lock_guard<std::mutex> lock (sidesLock);
    side.given = names;
    return devices;
}

int SimulatedMidiDeviceLayer::open (Side& side, const juce::String& identifier, juce::int64* stallAfter)
{
    int k;

    {
        const std::lock_guard<std::mutex> lock (sidesLock);
        k = side.given.indexOf (identifier) + 1;
    }

    // A name the program was never given has no number to report under.
    if (k == 0)
        return 0;

    const auto devices = readDeviceList (directory.getChildFile (side.listFileName));
    const auto listed = std::find_if (devices.begin(), devices.end(),
                                      [&] (const ListedDevice& d) { return d.name == identifier; });

    if (listed == devices.end() || ! listed->opens)
    {
        logEvent (directory, "open " + juce::String (side.kind) + " " + juce::String (k) + " failed");
        return 0;
    }

    if (stallAfter != nullptr)
        *stallAfter = listed->stallAfter;

    logEvent (directory, "open " + juce::String (side.kind) + " " + juce::String (k));
    return k;
}

juce::Array<juce::MidiDeviceInfo> SimulatedMidiDeviceLayer::getOutputDevices()
{
    return listDevices (outputs);
}

juce::Array<juce::MidiDeviceInfo> SimulatedMidiDeviceLayer::getInputDevices()
{
    return listDevices (inputs);
}

std::unique_ptr<MidiDeviceLayer::Output> SimulatedMidiDeviceLayer::openOutput (const juce::String& identifier)
{
    juce::int64 stallAfter = -1;

    if (const auto k = open (outputs, identifier, &stallAfter))
        return std::make_unique<SimulatedOutput> (directory, outputs.listFileName, identifier, k, bytesPerSecond,
                                                  stallAfter);

    return {};
}

std::unique_ptr<MidiDeviceLayer::Input> SimulatedMidiDeviceLayer::openInput (const juce::String& identifier,
                                                                             juce::MidiInputCallback& callback)
{
    if (const auto k = open (inputs, identifier))
        return std::make_unique<SimulatedInput> (directory, identifier, k, callback);

    return {};
}
