/*
 * Keeps the support record of one run. open() checks the path, opens the file through RecordFile,
 * writes the opening lines on the caller's thread and only then starts the RecordWriter. follow()
 * attaches the record to the interface and the protocol as change listener and upload observer, so
 * that device changes, new statuses, sent messages and shown alert boxes become lines.
 * stopFollowing() detaches it and takes the protocol's final state, which finish() reads to word
 * the outcome before it waits for the writer. The counts, flags and last texts shared with those
 * callbacks are guarded by stateLock.
 */
#include "SupportRecord.h"

#include "RecordFile.h"
#include "RecordWriter.h"

#include "firmware/FirmwareDescription.h"
#include "firmware/SysexFraming.h"
#include "device/InterfaceBaseClass.h"
#include "device/MidiDeviceLayer.h"
#include "protocol/ProtocolBaseClass.h"
#include "ui/report/Alerts.h"
#include "ui/report/ConsoleLine.h"

#if ! JUCE_WINDOWS
 #include <sys/utsname.h>
 #include <unistd.h>
#endif

namespace
{
    void sayOnStandardError (const juce::String& text)
    {
        ConsoleLine::write (stderr, text);
    }

    /** The system as support needs it: its name, and on POSIX systems the
        kernel's release and the machine. */
    juce::String describePlatform()
    {
        // The uname part is added only when uname succeeds; without it just the name and the word
        // size remain.
        auto platform = juce::SystemStats::getOperatingSystemName()
                      + (juce::SystemStats::isOperatingSystem64Bit() ? ", 64-bit" : ", 32-bit");
       #if ! JUCE_WINDOWS
        struct utsname names {};

        if (::uname (&names) == 0)
            platform << " (" << names.sysname << " " << names.release << " " << names.machine << ")";
       #endif
        return platform;
    }

    /** Eight hex digits that tell one run's lines from another's in a file
        that several runs append to, also at the same time. */
    juce::String makeRunId()
    {
        // Random bits, the high-resolution tick count and, on POSIX, the process id shifted 40
        // bits left are mixed, so that two runs started together still differ.
        auto mixed = (juce::uint64) juce::Random::getSystemRandom().nextInt64()
                   ^ (juce::uint64) juce::Time::getHighResolutionTicks() * 0x9e3779b97f4a7c15ull;
       #if ! JUCE_WINDOWS
        mixed ^= (juce::uint64) ::getpid() << 40;
       #endif
        // The high half is folded into the low half, zero-padded to 16 hex digits and cut to the
        // last 8: a value of 0x1a becomes "0000001a".
        return juce::String::toHexString ((juce::int64) (mixed ^ (mixed >> 32))).paddedLeft ('0', 16).getLastCharacters (8);
    }

    /** A sent message's line: its figures, its times since the record was opened. */
    juce::String describeMessage (const UploadObserver::SentMessage& m, const RecordWriter& writer)
    {
        // Reads like "message 3: 512 bytes, send began 12.345, returned 15.000", with ": the
        // device was gone" added when the message did not reach the device.
        return "message " + juce::String (m.number) + ": " + juce::String (m.length) + " bytes, send began "
             + writer.stamp (m.sendBeganMs) + ", returned " + writer.stamp (m.sendReturnedMs)
             + (m.reachedDevice ? juce::String() : juce::String (": the device was gone"));
    }
}

//==============================================================================
std::unique_ptr<SupportRecord> SupportRecord::open (const juce::String& pathToOpen, const juce::String& commandLine,
                                                    juce::String& problem, const juce::String& firmwarePath)
{
    // A path of only spaces counts as empty and is refused with the --log wording.
    const auto path = pathToOpen.trim();

    if (path.isEmpty())
    {
        problem = "--log needs the name of a file";
        return {};
    }

    juce::String why;
    auto file = RecordFile::open (path, firmwarePath.trim(), why);

    if (file == nullptr)
    {
        // why is worded to follow the file's name, hence the name, a space and then why.
        problem = path + " " + why;
        return {};
    }

    // describeMessage runs later on the writer's thread, each time a message's line is written.
    auto writer = std::make_unique<RecordWriter> (path, std::move (file), makeRunId(), describeMessage);

    // Written before anything is sent, and on this thread, so that a file
    // that takes nothing (a full disk) is refused before the upload starts.
    const juce::String opening[] =
    {
        "== Brevane support record, opened " + juce::Time::getCurrentTime().toISO8601 (true),
        "program: Brevane " JUCE_APPLICATION_VERSION_STRING,
        "platform: " + describePlatform(),
        "MIDI: " + describeMidiDeviceLayer(),
        "command line: " + commandLine,
        "times: milliseconds since the record was opened; every line of this run begins with its id",
    };

    // The first line that cannot be written refuses the whole record; the writer is destroyed on
    // return, before its thread was ever started.
    for (const auto& line : opening)
    {
        if (! writer->writeNow (line, why))
        {
            problem = path + " cannot be written: " + why;
            return {};
        }
    }

    writer->start();
    // The constructor is private, so the object is made with new here.
    return std::unique_ptr<SupportRecord> (new SupportRecord (path, std::move (writer)));
}

SupportRecord::SupportRecord (const juce::String& pathOpened, std::unique_ptr<RecordWriter> writerToUse)
    : path (pathOpened),
      writer (std::move (writerToUse))
{
    // Every alert box shown while the record exists becomes a line; the title and colon are left
    // out when the title is empty.
    Alerts::setWitness ([this] (const Alerts::Shown& box)
    {
        add ("box: " + (box.title.isEmpty() ? juce::String() : box.title + ": ") + box.message);
    });
}

SupportRecord::~SupportRecord()
{
    // The witness is cleared first, so no box shown during or after destruction reaches this
    // object.
    Alerts::setWitness ({});

    // Still following: the protocol outlives the record and must not tell it of another message.
    if (protocol != nullptr)
        protocol->setUploadObserver (nullptr);

    // Any listening that is left is ended before the writer's last lines are written and its
    // thread stopped.
    stopFollowing();
    writer->stop();
}

//==============================================================================
void SupportRecord::follow (ProtocolBaseClass* protocolToFollow, const FirmwareImage* image,
                            InterfaceBaseClass* interfaceToFollow)
{
    deviceInterface = interfaceToFollow;

    if (deviceInterface != nullptr)
    {
        // The current device is noted once up front; later lines come only from its changes.
        noteDevice();
        deviceInterface->addChangeListener (this);
    }

    if (image != nullptr)
    {
        // The number of messages framed in the image is the "of N" in the outcome's count.
        numMessages = SysexFraming::scan (image->getData(), image->getSize()).messageLengths.size();
        add (FirmwareDescription::describeImage (*image));
    }

    protocol = protocolToFollow;

    if (protocol != nullptr)
    {
        protocol->setUploadObserver (this);
        protocol->addChangeListener (this);
        // Called directly so that a status set before listening began is still recorded.
        changeListenerCallback (protocol);   // a status set before now
    }
}

void SupportRecord::stopFollowing()
{
    if (deviceInterface != nullptr)
    {
        deviceInterface->removeChangeListener (this);
        deviceInterface = nullptr;
    }

    if (protocol != nullptr)
    {
        // The last status is taken now, on this thread, before the final flags are read.
        changeListenerCallback (protocol);   // a status not yet delivered

        const juce::ScopedLock sl (stateLock);
        completed = protocol->lastRunCompleted();
        failed = protocol->lastRunFailed();
        // started stays true once any message was seen, and is also set by a finished, failed or
        // still running upload.
        started = started || completed || failed || protocol->isThreadRunning();
        protocol->removeChangeListener (this);

        // It stays the protocol's observer: a message still on its way is noted.
        protocol = nullptr;
    }
}

void SupportRecord::finish (int exitStatus, const juce::String& outcomeToTell)
{
    auto outcome = outcomeToTell;

    if (outcome.isEmpty())
    {
        const juce::ScopedLock sl (stateLock);
        // With 40 messages delivered from an image of 52, this reads "40 of 52 messages".
        const auto sent = juce::String (messagesDelivered) + " of " + juce::String (numMessages) + " messages";

        if (completed)
            outcome = "every message was sent (" + sent + ")";
        else if (failed)
            outcome = "the upload failed after " + sent + ": " + lastStatus;
        else if (started)
            outcome = "the upload stopped after " + sent;
        else
            outcome = "no upload was started";
    }

    add ("outcome: " + outcome);
    add ("exit status: " + juce::String (exitStatus));

    // When the writer has given up, the note and end line are skipped, since it would drop them
    // anyway.
    if (! writer->waitUntilWritten())
    {
        sayOnStandardError ("brevane: the record " + path + " is incomplete: it took no more lines for "
                              + juce::String (RecordWriter::flushWaitMs / 1000) + " s");
        return;
    }

    // Lost lines are counted only after the wait, so the note covers every line handed over before
    // it.
    if (const auto lost = writer->getLinesLost(); lost > 0)
    {
        const auto note = juce::String (lost) + (lost == 1 ? " line" : " lines") + " of this record could not be written ("
                        + writer->getProblem() + ")";
        add ("note: " + note);
        sayOnStandardError ("brevane: the record " + path + " is incomplete: " + note);
    }

    add ("== end of record");
    writer->waitUntilWritten();
}

void SupportRecord::flush()
{
    writer->waitUntilWritten();
}

//==============================================================================
void SupportRecord::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Comparing deviceInterface to null keeps a null source from matching when no interface is
    // followed.
    if (source == deviceInterface && deviceInterface != nullptr)
    {
        noteDevice();
        return;
    }

    if (protocol == nullptr || source != protocol)
        return;

    // Progress arrives while the upload thread waits for it: no more here
    // than comparing a text.
    const auto status = protocol->getStatus();
    const juce::ScopedLock sl (stateLock);

    // Empty and repeated statuses are skipped, so each change appears once.
    if (status.isNotEmpty() && status != lastStatus)
    {
        lastStatus = status;
        add ("status: " + status);
    }
}

void SupportRecord::messageSent (const SentMessage& message)
{
    {
        const juce::ScopedLock sl (stateLock);

        // Message 1 starts a new count, so a second upload in the same record counts from zero.
        if (message.number == 1)
            messagesDelivered = 0;

        started = true;

        // The count is the number of the last message that reached the device: message 7 arriving
        // sets 7, and one that did not arrive leaves the count as it was.
        if (message.reachedDevice)
            messagesDelivered = message.number;
    }

    // Only the figures are queued; they are put into words on the writer's thread.
    writer->add (message);
}

void SupportRecord::sleepChanged (Sleep sleep, const juce::String& detail)
{
    switch (sleep)
    {
        case Sleep::keptAwake:     add ("sleep: the computer is kept awake by " + detail + " from the first message on"); break;
        case Sleep::mayNotBeKept:  add ("sleep: the computer may sleep during the upload: " + detail); break;
        case Sleep::letGo:         add ("sleep: the computer may sleep again"); break;
    }
}

void SupportRecord::note (const juce::String& text)
{
    add (text);
}

void SupportRecord::noteRefusal (const juce::String& what)
{
    // A refusal of "--file" reads "refused: --file; no image was sent".
    add ("refused: " + what + "; no image was sent");
}

//==============================================================================
void SupportRecord::add (const juce::String& text)
{
    writer->add (text);
}

void SupportRecord::noteDevice()
{
    // The output path is added only when the interface reports one.
    const auto device = deviceInterface->getOutputName().isEmpty()
                          ? juce::String ("device: none open")
                          : "device: " + deviceInterface->getOutputName()
                              + " (identifier " + deviceInterface->getOutputIdentifier()
                              + (deviceInterface->getOutputPath().isEmpty() ? juce::String()
                                                                           : ", written through " + deviceInterface->getOutputPath())
                              + ")";

    const juce::ScopedLock sl (stateLock);

    // A device line is written only when it differs from the last one, so repeated notifications
    // add nothing.
    if (device != lastDevice)
    {
        lastDevice = device;
        add (device);
    }
}
