/*
 * Tests MidiInterfaceClass over a simulated device folder, through a fixture that builds the
 * interface, finds its output selector and counts its change broadcasts. The selector lists
 * "(Disconnected)" first with id count + 1, then a separator, then the devices with ids 1..n in
 * the folder's order. selectOutputById opens or closes the device at once, and the selector's
 * asynchronous notification later closes and reopens it, so the simulation's event log usually
 * shows open, close, open. Tests also cover readiness when both sides exist, destruction order,
 * layout, and what sendData returns for open, absent, stalled and failed devices.
 */
#include "MidiInterfaceTestSupport.h"

using namespace MidiInterfaceTestSupport;

namespace
{
    class MidiInterface  : public testing::Test
    {
    protected:
        // The counter is dropped before the interface is replaced because its destructor calls
        // removeChangeListener on the interface it watches, which must still exist.
        void build (bool useOutput = true, bool useInput = false)
        {
            changes.reset();
            midi = makeInterface (folder, useOutput, useInput);
            // The counter is attached only after construction, so only broadcasts delivered later
            // are counted.
            changes = std::make_unique<ChangeCounter> (*midi);
            // This stays null when useOutput is false, because no output selector is created.
            outputSelector = findSelector (*midi, "Output Selector");
        }

        // As the program is once the window is up: the selector's first
        // notification has come and gone.
        void buildAndSettle (bool useOutput = true, bool useInput = false)
        {
            build (useOutput, useInput);
            deliverPendingMessages();
            // Counting restarts after the first notification, so each test sees only the changes
            // it causes.
            changes->reset();
        }

        int send (const juce::MemoryBlock& bytes)
        {
            return midi->sendData (static_cast<const juce::uint8*> (bytes.getData()), (int) bytes.getSize());
        }

        void TearDown() override
        {
            // The counter must be destroyed before the interface it references, for the same
            // reason as in build.
            changes.reset();
            midi.reset();
        }

        SimulatedMidiFolder folder;
        std::unique_ptr<MidiInterfaceClass> midi;
        std::unique_ptr<ChangeCounter> changes;
        juce::ComboBox* outputSelector = nullptr;
    };

    // selectOutputById opens device 2 at once, then the selector's later notification closes and
    // reopens it.
    const juce::StringArray openedTwice { "open output 2", "close output 2", "open output 2" };
}

TEST_F (MidiInterface, ListsDisconnectedThenASeparatorThenTheDevicesInOrder)
{
    folder.writeOutputs ("D1\nD2\nD3\n");
    build();

    ASSERT_NE (outputSelector, nullptr);
    // Three devices give ids 1..3, so "(Disconnected)" takes id 4 and stays above the separator.
    EXPECT_EQ (entriesOf (*outputSelector), juce::StringArray ({ "(Disconnected) #4", "---", "D1 #1", "D2 #2", "D3 #3" }));
    EXPECT_EQ (outputSelector->getSelectedId(), 4);
    EXPECT_EQ (outputSelector->getText(), "(Disconnected)");
    EXPECT_FALSE (midi->isDeviceReady());
    // Only an output was asked for, so no input selector exists.
    EXPECT_EQ (findSelector (*midi, "Input Selector"), nullptr);
    EXPECT_TRUE (folder.readEvents().isEmpty());
}

TEST_F (MidiInterface, WithoutDevicesOffersOnlyDisconnected)
{
    build();

    ASSERT_NE (outputSelector, nullptr);
    // With no devices there is no separator, and "(Disconnected)" takes id 0 + 1 = 1.
    EXPECT_EQ (entriesOf (*outputSelector), juce::StringArray ({ "(Disconnected) #1" }));
    EXPECT_EQ (outputSelector->getSelectedId(), 1);

    // Id 1 is "(Disconnected)" here, so selecting it leaves nothing to open.
    midi->selectOutputById (1);
    deliverPendingMessages();
    EXPECT_FALSE (midi->isDeviceReady());
}

TEST_F (MidiInterface, BroadcastsOnceTheFirstSelectionArrives)
{
    folder.writeOutputs ("D1\n");
    build();
    // The first broadcast is asynchronous, so it has not arrived yet when build returns.
    EXPECT_EQ (changes->count, 0);

    deliverPendingMessages();

    EXPECT_EQ (changes->count, 1);
    EXPECT_FALSE (changes->readyAtLastChange);
    // That broadcast opens nothing, because the initial selection is "(Disconnected)".
    EXPECT_TRUE (folder.readEvents().isEmpty());
}

TEST_F (MidiInterface, SelectingAnOutputOpensItAtOnceAndAgainOnTheSelectorsNotification)
{
    folder.writeOutputs ("D1\nD2\nD3\n");
    buildAndSettle();

    midi->selectOutputById (2);

    EXPECT_TRUE (midi->isDeviceReady());
    EXPECT_EQ (outputSelector->getText(), "D2");
    EXPECT_EQ (folder.readEvents(), juce::StringArray ({ "open output 2" }));

    deliverPendingMessages();

    EXPECT_EQ (folder.readEvents(), openedTwice);
    EXPECT_TRUE (midi->isDeviceReady());
    // The interface and the selector's notification may each broadcast, so only a lower bound is
    // checked.
    EXPECT_GE (changes->count, 1);
    EXPECT_TRUE (changes->readyAtLastChange);
}

// Here the notification for the initial "(Disconnected)" selection is still queued when device 2
// is chosen, and it must not leave the device closed.
TEST_F (MidiInterface, SelectingRightAfterConstructionEndsWithTheDeviceOpen)
{
    // As the automatic update does: the first notification is still pending.
    folder.writeOutputs ("D1\nD2\nD3\n");
    build();

    midi->selectOutputById (2);
    deliverPendingMessages();

    EXPECT_EQ (folder.readEvents(), openedTwice);
    EXPECT_TRUE (midi->isDeviceReady());
    EXPECT_TRUE (changes->readyAtLastChange);
}

TEST_F (MidiInterface, TheUsersPickOpensTheDevice)
{
    folder.writeOutputs ("D1\nD2\n");
    buildAndSettle();

    // A pick made through the selector itself opens nothing until its notification is delivered,
    // and then it opens the device only once.
    outputSelector->setSelectedId (1);
    EXPECT_FALSE (midi->isDeviceReady());

    deliverPendingMessages();

    EXPECT_EQ (folder.readEvents(), juce::StringArray ({ "open output 1" }));
    EXPECT_TRUE (changes->readyAtLastChange);
}

TEST_F (MidiInterface, TheDisconnectedIdClosesTheDevice)
{
    folder.writeOutputs ("D1\nD2\nD3\n");
    buildAndSettle();
    midi->selectOutputById (2);
    deliverPendingMessages();
    changes->reset();

    // With three devices, id 4 is "(Disconnected)", so the device closes at once and the later
    // notification does not reopen it.
    midi->selectOutputById (4);

    EXPECT_FALSE (midi->isDeviceReady());
    EXPECT_EQ (outputSelector->getText(), "(Disconnected)");

    deliverPendingMessages();

    EXPECT_EQ (folder.readEvents(), juce::StringArray ({ "open output 2", "close output 2", "open output 2", "close output 2" }));
    EXPECT_FALSE (midi->isDeviceReady());
    EXPECT_GE (changes->count, 1);
    EXPECT_FALSE (changes->readyAtLastChange);
}

TEST_F (MidiInterface, AnIdWithoutAnEntryKeepsTheSelectorButClosesTheDevice)
{
    folder.writeOutputs ("D1\nD2\nD3\n");
    buildAndSettle();
    midi->selectOutputById (2);
    deliverPendingMessages();
    changes->reset();

    // Id 9 matches no entry, so the selector stays on D2 while the device is closed.
    midi->selectOutputById (9);
    deliverPendingMessages();

    EXPECT_EQ (outputSelector->getSelectedId(), 2);
    EXPECT_EQ (outputSelector->getText(), "D2");
    EXPECT_FALSE (midi->isDeviceReady());
    EXPECT_EQ (folder.readEvents(), juce::StringArray ({ "open output 2", "close output 2", "open output 2", "close output 2" }));

    // The interface's own broadcast only: the selector did not change, so it
    // reports nothing that would open the device again.
    EXPECT_EQ (changes->count, 1);
    EXPECT_FALSE (changes->readyAtLastChange);
}

TEST_F (MidiInterface, SelectingASideThatDoesNotExistDoesNothing)
{
    folder.writeOutputs ("D1\n");
    folder.writeInputs ("I1\n");

    // Each pass rebuilds the interface with only one side, then selects on the side that is
    // absent.
    for (const auto outputOnly : { true, false })
    {
        SCOPED_TRACE (outputOnly ? "output only" : "input only");
        buildAndSettle (outputOnly, ! outputOnly);

        if (outputOnly)
            midi->selectInputById (1);
        else
            midi->selectOutputById (1);

        deliverPendingMessages();

        // Not even a broadcast results from selecting on a missing side.
        EXPECT_EQ (changes->count, 0);
        EXPECT_FALSE (midi->isDeviceReady());
        EXPECT_TRUE (folder.readEvents().isEmpty());
    }
}

TEST_F (MidiInterface, NeedsBothDevicesWhenBothSidesExist)
{
    folder.writeOutputs ("Out\n");
    folder.writeInputs ("In\n");
    buildAndSettle (true, true);

    // With both sides present, an open output alone is not enough to be ready.
    midi->selectOutputById (1);
    EXPECT_FALSE (midi->isDeviceReady());

    midi->selectInputById (1);
    EXPECT_TRUE (midi->isDeviceReady());

    // With one output device, id 2 is "(Disconnected)", so the output closes and readiness is
    // lost.
    midi->selectOutputById (2);
    EXPECT_FALSE (midi->isDeviceReady());
}

TEST_F (MidiInterface, ClosesTheInputThenTheOutputWhenDestroyed)
{
    folder.writeOutputs ("Out\n");
    folder.writeInputs ("In\n");
    buildAndSettle (true, true);
    midi->selectOutputById (1);
    midi->selectInputById (1);

    // The counter goes first so that it detaches while the interface still exists.
    changes.reset();
    midi.reset();

    EXPECT_EQ (folder.readEvents(), juce::StringArray ({ "open output 1", "open input 1", "close input 1", "close output 1" }));
}

TEST_F (MidiInterface, LaysOutEachSelectorWithItsCaptionAbove)
{
    struct Case
    {
        bool useOutput, useInput;
        int preferredHeight;
        std::optional<juce::Rectangle<int>> output, input;
    };

    constexpr int width = 300;
    // Each present side takes 50 pixels: a 30-high selector at y 20 and another at y 70. The
    // preferred height is 50 even when neither side exists.
    const Case cases[] =
    {
        { true,  false, 50,  juce::Rectangle<int> (0, 20, width, 30), std::nullopt },
        { true,  true,  100, juce::Rectangle<int> (0, 20, width, 30), juce::Rectangle<int> (0, 70, width, 30) },
        { false, true,  50,  std::nullopt,                            juce::Rectangle<int> (0, 20, width, 30) },
        { false, false, 50,  std::nullopt,                            std::nullopt },
    };

    // The ASSERT inside the lambda returns only from the lambda, so the other side is still
    // checked.
    const auto expectSide = [this] (const char* selectorName, const char* caption,
                                    const std::optional<juce::Rectangle<int>>& bounds)
    {
        SCOPED_TRACE (selectorName);
        auto* selector = findSelector (*midi, selectorName);
        ASSERT_EQ (selector != nullptr, bounds.has_value());

        if (selector == nullptr)
            return;

        EXPECT_EQ (selector->getBounds(), *bounds);
        EXPECT_TRUE (selector->isVisible());

        auto* label = findLabelOf (*midi, selector);
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getText(), caption);
        EXPECT_TRUE (label->getName().isEmpty());
        EXPECT_TRUE (label->isVisible());
        // The caption is 23 high and ends where its selector starts. For example, a selector at y
        // 20 gets a caption at y -3, and one at y 70 gets a caption at y 47.
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, bounds->getY() - 23, width, 23));
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("output ") + (c.useOutput ? "yes" : "no") + ", input " + (c.useInput ? "yes" : "no"));
        build (c.useOutput, c.useInput);

        EXPECT_EQ (midi->getPreferredHeight(), c.preferredHeight);
        // The bounds depend on the size, so the interface is sized before any bounds are checked.
        midi->setSize (width, midi->getPreferredHeight());

        expectSide ("Output Selector", "Select an output device:", c.output);
        expectSide ("Input Selector", "Select an input device:", c.input);

        if (! c.useOutput && ! c.useInput)
        {
            // With neither side present, no captions exist either.
            EXPECT_EQ (midi->getNumChildComponents(), 0);
        }
    }
}

TEST_F (MidiInterface, TheCaptionsSitAtMinusThreeAndFortySeven)
{
    build (true, true);
    midi->setSize (200, midi->getPreferredHeight());

    // Output at y 20 minus 23 gives -3, and input at y 70 minus 23 gives 47, at any width.
    EXPECT_EQ (findLabelOf (*midi, findSelector (*midi, "Output Selector"))->getY(), -3);
    EXPECT_EQ (findLabelOf (*midi, findSelector (*midi, "Input Selector"))->getY(), 47);
}

TEST_F (MidiInterface, SendsNothingWithoutAnOpenDevice)
{
    folder.writeOutputs ("D1\nD2\n");
    build();
    const auto message = makeSysex (537);

    EXPECT_EQ (send (message), InterfaceBaseClass::deviceNotConnected);                  // before anything was selected

    deliverPendingMessages();
    EXPECT_EQ (send (message), InterfaceBaseClass::deviceNotConnected);

    midi->selectOutputById (1);
    // With two devices, id 3 is "(Disconnected)".
    midi->selectOutputById (3);                     // and closed again
    deliverPendingMessages();
    EXPECT_EQ (send (message), InterfaceBaseClass::deviceNotConnected);

    // None of the three refused sends reached either simulated device.
    EXPECT_FALSE (folder.hasSent (1));
    EXPECT_FALSE (folder.hasSent (2));
}

TEST_F (MidiInterface, SendsTheMessageWholeToTheOpenDevice)
{
    folder.writeOutputs ("D1\nD2\n");
    buildAndSettle();
    midi->selectOutputById (2);
    deliverPendingMessages();

    const auto message = makeSysex (537);
    // A successful send returns 0.
    EXPECT_EQ (send (message), 0);

    EXPECT_EQ (folder.readSent (2), message);
    ASSERT_EQ (folder.readLog (2).size(), 1);
    // The simulated device logs one record per message, ending with its byte count, so 537 bytes
    // sent whole give one line ending " 537".
    EXPECT_TRUE (folder.readLog (2)[0].endsWith (" 537"));
    EXPECT_FALSE (folder.hasSent (1));
}

// The upload reads the result: 0 while the open device takes the messages,
// negative once it has gone. No bytes ask only whether it is still there.
TEST_F (MidiInterface, TellsWhetherTheMessageReachedADeviceThatIsStillThere)
{
    folder.writeOutputs ("D1\nD2\n");
    buildAndSettle();
    midi->selectOutputById (2);
    deliverPendingMessages();

    const auto message = makeSysex (40);
    const auto* bytes = static_cast<const juce::uint8*> (message.getData());

    // A zero-length send carries no bytes and only reports whether the device is present.
    EXPECT_EQ (midi->sendData (bytes, 0), InterfaceBaseClass::messageSent);
    EXPECT_EQ (send (message), InterfaceBaseClass::messageSent);

    // Rewriting outputs.txt without D2 makes the simulation treat it as unplugged, and the next
    // send reports this.
    folder.writeOutputs ("D1\n");                  // D2 unplugged

    EXPECT_EQ (midi->sendData (bytes, 0), InterfaceBaseClass::deviceNotConnected);
    EXPECT_EQ (send (message), InterfaceBaseClass::deviceNotConnected);
    EXPECT_TRUE (midi->isDeviceReady());            // still open as far as the selector knows
    // Neither refused send added anything, so the device still holds only the first message.
    EXPECT_EQ (folder.readSent (2), message);
    EXPECT_EQ (folder.readLog (2).size(), 1);
    EXPECT_FALSE (folder.hasSent (1));
}

// An interface that stops taking data is told apart from one that has gone:
// the user is told something else, and the device is still there.
TEST_F (MidiInterface, TellsAnInterfaceThatStoppedTakingDataFromOneThatWentAway)
{
    // The text after the tab is a per-device option for the simulation. Here the first send gets
    // through and the second is reported as stalled.
    folder.writeOutputs ("D1\tstall 50\n");
    buildAndSettle();
    midi->selectOutputById (1);
    deliverPendingMessages();

    const auto message = makeSysex (40);
    const auto* bytes = static_cast<const juce::uint8*> (message.getData());

    EXPECT_EQ (send (message), InterfaceBaseClass::messageSent);
    EXPECT_EQ (send (message), InterfaceBaseClass::deviceStalled);
    // A zero-length probe still succeeds, which separates a stalled device from one that has gone.
    EXPECT_EQ (midi->sendData (bytes, 0), InterfaceBaseClass::messageSent);
    EXPECT_EQ (midi->getOutputName(), "D1");
}

TEST_F (MidiInterface, ADeviceThatFailsToOpenLeavesTheInterfaceNotReady)
{
    // A leading "!" makes opening D2 fail, while the name is still listed without it.
    folder.writeOutputs ("D1\n!D2\nD3\n");
    buildAndSettle();

    EXPECT_EQ (entriesOf (*outputSelector), juce::StringArray ({ "(Disconnected) #4", "---", "D1 #1", "D2 #2", "D3 #3" }));

    midi->selectOutputById (2);
    deliverPendingMessages();

    EXPECT_EQ (outputSelector->getText(), "D2");
    EXPECT_FALSE (midi->isDeviceReady());
    EXPECT_GE (changes->count, 1);
    EXPECT_FALSE (changes->readyAtLastChange);
    // The open fails twice: once at the direct selection and once at the selector's notification.
    EXPECT_EQ (folder.readEvents(), juce::StringArray ({ "open output 2 failed", "open output 2 failed" }));

    EXPECT_EQ (send (makeSysex (16)), InterfaceBaseClass::deviceNotConnected);
    EXPECT_FALSE (folder.hasSent (2));
}

// The interface keeps the devices it listed at construction. Id 2 therefore stays tied to D2, not
// to whatever later sits second in the system's list.
TEST_F (MidiInterface, ADeviceRemovedAfterConstructionIsNeverReplacedByAnother)
{
    struct Case
    {
        const char* remaining;          // outputs.txt once a device has been unplugged
        bool opens;
        const char* events;
    };

    const Case cases[] =
    {
        // D2 itself gone: the id that showed it opens nothing, not D3 in its place.
        { "D1\nD3\n", false, "open output 2 failed,open output 2 failed" },
        // D1 gone: D2 has moved up the system's list but is still the one opened.
        { "D2\nD3\n", true,  "open output 2,close output 2,open output 2" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.remaining).replace ("\n", " "));
        // Each case gets a fresh folder, so events and sent data do not carry over between cases.
        SimulatedMidiFolder unplugged;
        unplugged.writeOutputs ("D1\nD2\nD3\n");
        auto shown = makeInterface (unplugged, true, false);
        // The first notification is settled before the device is unplugged.
        deliverPendingMessages();

        unplugged.writeOutputs (c.remaining);
        shown->selectOutputById (2);
        deliverPendingMessages();

        EXPECT_EQ (findSelector (*shown, "Output Selector")->getText(), "D2");
        EXPECT_EQ (shown->isDeviceReady(), c.opens);
        EXPECT_EQ (unplugged.readEvents(), juce::StringArray::fromTokens (c.events, ",", {}));

        const auto message = makeSysex (32);
        // The result is ignored; what matters is which simulated device, if any, received the
        // bytes.
        shown->sendData (static_cast<const juce::uint8*> (message.getData()), (int) message.getSize());

        EXPECT_FALSE (unplugged.hasSent (1));
        EXPECT_FALSE (unplugged.hasSent (3));
        EXPECT_EQ (unplugged.hasSent (2), c.opens);
    }
}

// A support record names the path the open output is written through, as the
// output itself says it; with none open there is nothing to name.
TEST (MidiInterfacePath, IsTheOpenOutputsOwnWord)
{
    // This layer always lists one output, "USB Port", and no inputs. Every output it opens reports
    // a fixed path and accepts every message, and openInput returns null.
    struct NamedPathLayer  : public MidiDeviceLayer
    {
        struct Output  : public MidiDeviceLayer::Output
        {
            bool sendMessageNow (const juce::MidiMessage&) override     { return true; }
            bool isConnected() override                                 { return true; }
            juce::String describePath() const override                  { return "raw MIDI device hw:2,0,0"; }
        };

        juce::Array<juce::MidiDeviceInfo> getOutputDevices() override   { return { juce::MidiDeviceInfo ("USB Port", "24-0") }; }
        juce::Array<juce::MidiDeviceInfo> getInputDevices() override    { return {}; }
        std::unique_ptr<MidiDeviceLayer::Output> openOutput (const juce::String&) override   { return std::make_unique<Output>(); }
        std::unique_ptr<Input> openInput (const juce::String&, juce::MidiInputCallback&) override   { return {}; }
    };

    MidiInterfaceClass midi (true, false, std::make_unique<NamedPathLayer>());
    // No output is open before any selection, so the path is empty.
    EXPECT_EQ (midi.getOutputPath(), juce::String());

    midi.selectOutputById (1);
    deliverPendingMessages();
    EXPECT_EQ (midi.getOutputPath(), "raw MIDI device hw:2,0,0");

    // With one output, id 2 is "(Disconnected)", which closes the output and empties the path.
    midi.selectOutputById (2);   // "(Disconnected)"
    deliverPendingMessages();
    EXPECT_EQ (midi.getOutputPath(), juce::String());
}
