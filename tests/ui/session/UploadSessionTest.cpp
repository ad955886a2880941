/*
 * Drives UploadSession through its command-line handling on a simulated MIDI setup. Each case
 * checks which image the session settles on, which device is selected, what alert box appears, the
 * refusal text, the exit status and how often a quit was asked for. The Session fixture builds a
 * fresh session per case through make, which zeroes the quit counter and gives the session a
 * callback that only counts. Boxes are read through a scoped capture per case. Unattended cases
 * then call startUnattended and pump the message loop until the quit callback fires.
 */
#include <gtest/gtest.h>

#include "firmware/FirmwareImage.h"
#include "device/InterfaceBaseClass.h"
#include "protocol/ProtocolBaseClass.h"
#include "ui/report/ExitStatus.h"
#include "ui/session/UploadSession.h"
#include "support/ComponentFinder.h"
#include "support/MessageLoop.h"
#include "support/SimulatedSetUp.h"

//==============================================================================
/** A session on one simulated output device, "Sim Out", with the quits it asks for. */
class Session  : public ::testing::Test,
                 protected SimulatedSetUp
{
protected:
    ~Session() override
    {
        // Destroyed explicitly in the body, so the session goes before quits and before the
        // SimulatedSetUp base whose devices and files it used.
        session.reset();
    }

    UploadSession& make (const juce::String& commandLine,
                         UploadSession::Audience audience = UploadSession::Audience::personAtTheScreen)
    {
        // The old session is destroyed before the new one is built, so two never exist at once,
        // and quits is zeroed only afterwards, so a quit raised while tearing the old one down is
        // not charged to the new case.
        session.reset();
        quits = 0;
        session = std::make_unique<UploadSession> (commandLine, audience, [this] { ++quits; });
        return *session;
    }

    juce::String productInUse() const       { return session->getFirmwareImage().getProductName(); }
    // Joins the simulator's events so one search finds any "open output" entry across all of them.
    bool anyDeviceOpened()                  { return sim.readEvents().joinIntoString ("\n").contains ("open output"); }

    int selectedOutput() const
    {
        // Reads the first combo box inside the device interface; in the name test, id 2 is what
        // "port 10" selects, the second listed output.
        return ComponentFinder::find<juce::ComboBox> (session->getDeviceInterface())->getSelectedId();
    }

    std::unique_ptr<UploadSession> session;
    int quits = 0;
};

//==============================================================================
TEST_F (Session, ALoadableFileBecomesTheImage)
{
    const auto file = writeImage ("My Update.syx", { 0xf0, 0x7d, 0x01, 0xf7 });
    // The expected product name below is the file's name without its extension.
    make ("--file " + file.getFullPathName());

    EXPECT_TRUE (session->isFileImageInUse());
    EXPECT_EQ (productInUse(), "My Update");
    EXPECT_TRUE (alerts.getShown().empty());
}

// Interactively a file that cannot be used is told and the built-in image goes on.
TEST_F (Session, AFileThatCannotBeUsedIsToldAndTheBuiltInImageKept)
{
    struct Case { const char* name; juce::String path; juce::String title; juce::String message; };

    // An empty file, not a missing one: interactively it is taken quietly as the built-in image,
    // with no box.
    const auto empty = files.getChildFile ("empty.syx");
    ASSERT_TRUE (empty.create());
    const auto missing = files.getChildFile ("absent.syx").getFullPathName();
    const juce::String cannotBeUsed = "A firmware file was specified, but it cannot be used.\n"
                                      " The application will use the built-in firmware version.";
    const Case cases[] =
    {
        { "empty file", empty.getFullPathName(), {}, {} },   // quietly means the built-in image
        { "missing",    missing,                 "File " + missing + " not found",
          "A firmware file was specified, but it could not be found.\n"
          " The application will use the build-in firmware version." },
        { "directory",  files.getFullPathName(), "File " + files.getFullPathName() + " cannot be read: Is a directory",
          cannotBeUsed },
        { "/dev/zero",  "/dev/zero",             "File /dev/zero is larger than 16 MiB", cannotBeUsed },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const Alerts::ScopedCapture boxes;
        // Interactively the glued --outputid=2 raises no box of its own, so the one box each case
        // may show is the file's.
        make ("--outputid=2 --file " + c.path);

        EXPECT_FALSE (session->isFileImageInUse());
        EXPECT_EQ (productInUse(), "Arvella");
        EXPECT_TRUE (session->getRefusal().isEmpty());
        // A file that cannot be used still ends the interactive run as allSent, because the
        // built-in image stands in and nothing is refused.
        EXPECT_EQ (session->getExitStatus(), ExitStatus::allSent);

        // An empty title marks the case that must show no box at all.
        if (c.title.isEmpty())
        {
            EXPECT_TRUE (boxes.getShown().empty());
            continue;
        }

        // Exactly one box, with no icon, whose title names the path and the cause.
        ASSERT_EQ (boxes.getShown().size(), 1u);
        EXPECT_EQ (boxes.getShown()[0].icon, juce::MessageBoxIconType::NoIcon);
        EXPECT_EQ (boxes.getShown()[0].title, c.title);
        EXPECT_EQ (boxes.getShown()[0].message, c.message);
    }
}

//==============================================================================
// Unattended, only the named image goes to the named device: a file that
// cannot be sent whole, or a device number that names no device, is refused
// whoever is told, nothing opens, the run quits once with 2, and the built-in
// image never goes in its place.
TEST_F (Session, AnAutoUpdateRefusesWhatCannotBeSentAsNamed)
{
    const auto empty = files.getChildFile ("empty.syx");
    ASSERT_TRUE (empty.create());
    const auto damaged = writeImage ("damaged.syx", { 0xf0, 0x01, 0xf7, 0x12, 0x34 });
    const auto good = writeImage ("good.syx", { 0xf0, 0x7d, 0x01, 0xf7 });
    const auto missing = files.getChildFile ("absent.syx").getFullPathName();

    struct Case { const char* name; juce::String commandLine; juce::String title; };

    // With nothing after --file the path is empty, which leaves the double blank in "File  not
    // found"; "=2" is refused because the key is glued to its value, even though the file is good.
    const Case cases[] =
    {
        { "missing file", "--autoupdate --file " + missing,                      "File " + missing + " not found" },
        { "no path",      "--autoupdate --file",                                 "File  not found" },
        { "empty file",   "--autoupdate --file " + empty.getFullPathName(),      "File " + empty.getFullPathName() + " is empty" },
        { "directory",    "--autoupdate --file " + files.getFullPathName(),
                          "File " + files.getFullPathName() + " cannot be read: Is a directory" },
        { "damaged",      "--autoupdate --file " + damaged.getFullPathName(),
                          "File " + damaged.getFullPathName() + " cannot be sent: invalid SysEx data at byte 3" },
        // The path forgotten its --file: a word the line cannot account for.
        { "stray word",   "--autoupdate --outputid 1 good.syx",
                          "\"good.syx\" is not an option of brevane (a path goes after --file, at the end of the line)" },
        { "=2",           "--autoupdate --outputid=2 --file " + good.getFullPathName(),
                          "--outputid needs a device number from 1 up, not \"=2\"" },
        { "0",            "--autoupdate --outputid 0",                           "--outputid needs a device number from 1 up, not \"0\"" },
        { "word",         "--autoupdate --inputid abc",                          "--inputid needs a device number from 1 up, not \"abc\"" },
        { "no such name", "--autoupdate --outputname Elsewhere",                 "No MIDI output device is named \"Elsewhere\"" },
    };

    // Every case runs for both audiences: the refusal box appears whether or not a person is
    // watching.
    for (const auto audience : { UploadSession::Audience::personAtTheScreen, UploadSession::Audience::nobody })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + (audience == UploadSession::Audience::nobody ? ", nobody" : ", person"));
            const Alerts::ScopedCapture boxes;
            make (c.commandLine, audience);

            ASSERT_EQ (boxes.getShown().size(), 1u);
            EXPECT_EQ (boxes.getShown()[0].title, c.title);
            EXPECT_TRUE (boxes.getShown()[0].message.contains ("The unattended update ends; nothing was sent."));
            // The refusal text equals the box title.
            EXPECT_EQ (session->getRefusal(), c.title);
            EXPECT_EQ (productInUse(), "Arvella");

            bool pressed = false;
            // A refused session must never call the press callback and must ask to quit exactly
            // once.
            session->startUnattended ([&] { pressed = true; });
            ASSERT_TRUE (MessageLoop::runUntil ([&] { return quits > 0; }));
            // Keeps the loop running a little past the first quit, so a second, late quit would
            // still be counted.
            MessageLoop::runFor (20);

            EXPECT_FALSE (pressed);
            EXPECT_EQ (quits, 1);
            // notStarted is exit code 2, since nothing was sent.
            EXPECT_EQ (session->getExitStatus(), ExitStatus::notStarted);
            EXPECT_FALSE (session->getProtocol().isThreadRunning());
            EXPECT_FALSE (anyDeviceOpened());
        }
    }

    // A device problem lists the devices there are.
    EXPECT_TRUE (alerts.getShown().empty());
    const Alerts::ScopedCapture boxes;
    // "2x" is no device number, and the box then lists the outputs, the second one shown as
    // disconnected.
    make ("--autoupdate --outputid 2x");
    ASSERT_EQ (boxes.getShown().size(), 1u);
    EXPECT_TRUE (boxes.getShown()[0].message.contains ("1 Sim Out\n2 (Disconnected)"));
    // Device 1 exists, yet nothing goes to it in place of the refused number.
    EXPECT_FALSE (sim.hasSent (1));
}

// With nobody to pick another, a device that does not open ends the run
// unstarted; a person at the screen is asked through the window's own click.
TEST_F (Session, AnAutoUpdateWhoseDeviceDoesNotOpenIsRefusedOnlyWhenNobodyIsThere)
{
    {
        const Alerts::ScopedCapture boxes;
        // Device 5 is a valid number but not among the listed outputs, so nothing is refused until
        // opening it fails once startUnattended runs.
        make ("--autoupdate --outputid 5", UploadSession::Audience::nobody);
        session->startUnattended();
        ASSERT_TRUE (MessageLoop::runUntil ([&] { return quits > 0; }));

        ASSERT_EQ (boxes.getShown().size(), 1u);
        EXPECT_EQ (boxes.getShown()[0].title, "MIDI output device 5 did not open");
        EXPECT_TRUE (boxes.getShown()[0].message.contains ("1 Sim Out"));
        EXPECT_EQ (session->getExitStatus(), ExitStatus::notStarted);
    }

    const Alerts::ScopedCapture boxes;
    // The same line with a person at the screen: the press callback runs once, leaving the choice
    // to the window, with no box and no quit.
    make ("--autoupdate --outputid 5");
    int pressed = 0;
    session->startUnattended ([&] { ++pressed; });
    MessageLoop::runFor (50);

    EXPECT_EQ (pressed, 1);
    EXPECT_EQ (quits, 0);
    EXPECT_TRUE (boxes.getShown().empty());
    EXPECT_TRUE (session->getRefusal().isEmpty());
    EXPECT_FALSE (sim.hasSent (1));
}

//==============================================================================
// Without --autoupdate a name selects its device and the user presses update;
// a name that names no one device leaves the selection as it starts, and says why.
TEST_F (Session, InteractivelyANameSelectsItsDeviceOrLeavesTheChoiceToTheUser)
{
    // "Port 1" and "Port 10" show that a name must match whole, not as a prefix, and the two
    // "Twin" entries give a name that names no one device.
    sim.writeOutputs ("Port 1\nPort 10\nTwin\nTwin\n");

    struct Case { const char* commandLine; int selectedId; const char* box; };

    // Lower-case "port 10" still selects 2, so names match in any case. The name reaches up to the
    // next option, so "Port 1" selects 1 despite --outputid 2; a name that fails leaves the
    // starting selection, 5.
    const Case cases[] =
    {
        { "--outputname port 10",                          2, nullptr },
        { "--outputname Port 1 --outputid 2",              1, nullptr },
        { "--outputname Port",                             5, "No MIDI output device is named \"Port\"" },
        { "--outputname Twin",                             5, "2 MIDI output devices are named \"Twin\": give --outputid alone to choose one" },
        { "--outputname",                                  5, "--outputname needs a device name" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.commandLine);
        const Alerts::ScopedCapture boxes;
        make (c.commandLine);
        MessageLoop::runFor (100);

        EXPECT_EQ (selectedOutput(), c.selectedId);
        // A device is ready exactly when a name selected it, which is when no box was expected.
        EXPECT_EQ (session->getDeviceInterface().isDeviceReady(), c.box == nullptr);
        EXPECT_FALSE (session->getProtocol().isThreadRunning());
        EXPECT_TRUE (session->getRefusal().isEmpty());
        // Interactively a bad name is no refusal: the exit status stays allSent and the user picks
        // in the window.
        EXPECT_EQ (session->getExitStatus(), ExitStatus::allSent);
        EXPECT_EQ (quits, 0);

        if (c.box == nullptr)
        {
            EXPECT_TRUE (boxes.getShown().empty());
        }
        else
        {
            ASSERT_EQ (boxes.getShown().size(), 1u);
            EXPECT_EQ (boxes.getShown()[0].title, c.box);
            EXPECT_TRUE (boxes.getShown()[0].message.startsWith ("Please select an output device:"));
        }
    }

    // Nothing reaches the first two outputs, since only the user's press starts an upload.
    EXPECT_FALSE (sim.hasSent (1));
    EXPECT_FALSE (sim.hasSent (2));
}

// A rest that cannot be kept is refused in every mode: nothing starts and the
// run ends with 2; a window start is asked to quit, as it has nothing to do.
TEST_F (Session, APauseThatCannotBeKeptIsRefusedInEveryMode)
{
    // A window start asks to quit during construction or the first 50 ms. The auto-update only
    // quits from startUnattended, which is not called here, so its count stays 0.
    struct Case { const char* commandLine; int quitsBeforeStart; };

    const Case cases[] =
    {
        { "--pause 200",                              1 },
        { "--autoupdate --outputid 1 --pause 20000",  0 },
        { "--pause 500 --pause 500",                  1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.commandLine);
        const Alerts::ScopedCapture boxes;
        make (c.commandLine);
        MessageLoop::runFor (50);

        ASSERT_EQ (boxes.getShown().size(), 1u);
        EXPECT_TRUE (boxes.getShown()[0].title.startsWith ("--pause "));
        EXPECT_EQ (session->getRefusal(), boxes.getShown()[0].title);
        EXPECT_EQ (session->getExitStatus(), ExitStatus::notStarted);
        EXPECT_EQ (quits, c.quitsBeforeStart);
        EXPECT_FALSE (session->getProtocol().isThreadRunning());
    }

    // A lone 500 lies within the range and becomes the rest after each message.
    make ("--pause 500");
    EXPECT_TRUE (alerts.getShown().empty());
    EXPECT_EQ (session->getPace().restAfterMs(), 500);
    EXPECT_EQ (session->getExitStatus(), ExitStatus::allSent);
}
