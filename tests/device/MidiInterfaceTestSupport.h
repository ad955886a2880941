/*
 * Shared helpers for the MidiInterfaceClass tests. They build an interface over a simulated
 * folder, run the message loop until posted work is done, find selectors and their captions,
 * render a selector's entries as text, and count change broadcasts. ChangeCounter registers in its
 * constructor and unregisters in its destructor, so it must be destroyed before the interface it
 * watches.
 */
#pragma once

#include "TestSysex.h"
#include "device/MidiInterfaceClass.h"
#include "device/simulated/SimulatedMidiDeviceLayer.h"
#include "support/ComponentFinder.h"
#include "support/JucePrinters.h"
#include "support/MessageLoop.h"
#include "support/SimulatedMidiFolder.h"

#include <gtest/gtest.h>

namespace MidiInterfaceTestSupport
{
    inline std::unique_ptr<MidiInterfaceClass> makeInterface (const SimulatedMidiFolder& folder, bool useOutput, bool useInput)
    {
        /* 0.0 is passed as the simulated layer's second argument. When building the interface by
           hand, compare the environment test, which sets a rate through BREVANE_MIDI_SIM_RATE. */
        return std::make_unique<MidiInterfaceClass> (useOutput, useInput,
                                                     std::make_unique<SimulatedMidiDeviceLayer> (folder.getDirectory(), 0.0));
    }

    /** Runs the loop until everything posted so far, and whatever that posted
        in turn, has been delivered. */
    inline void deliverPendingMessages()
    {
        /* Each round posts a marker and runs the loop until it arrives, so earlier queued messages
           run first. Three rounds cover messages posted by those callbacks up to three levels
           deep. */
        for (int round = 0; round < 3; ++round)
        {
            /* The flag is shared so that it outlives this function if runUntil gives up before the
               marker is delivered. */
            auto delivered = std::make_shared<bool> (false);
            juce::MessageManager::callAsync ([delivered] { *delivered = true; });
            /* On failure, ASSERT_TRUE returns only from this helper, not from the calling test. */
            ASSERT_TRUE (MessageLoop::runUntil ([delivered] { return *delivered; }));
        }
    }

    inline juce::ComboBox* findSelector (juce::Component& parent, const juce::String& name)
    {
        /* Returns the first ComboBox whose component name matches, or null when none exists. */
        return ComponentFinder::findChild<juce::ComboBox> (parent, [&] (juce::ComboBox& c) { return c.getName() == name; });
    }

    inline juce::Label* findLabelOf (juce::Component& parent, juce::Component* selector)
    {
        /* A caption is found through the component it is attached to, not by its name. */
        return ComponentFinder::findChild<juce::Label> (parent, [&] (juce::Label& l) { return l.getAttachedComponent() == selector; });
    }

    /** The entries as the user sees them: "text #id", separators as "---". */
    inline juce::StringArray entriesOf (juce::ComboBox& selector)
    {
        juce::StringArray entries;

        for (juce::PopupMenu::MenuItemIterator it (*selector.getRootMenu()); it.next();)
        {
            const auto& item = it.getItem();
            /* A separator carries no text or id, so it is shown as "---". */
            entries.add (item.isSeparator ? juce::String ("---") : item.text + " #" + juce::String (item.itemID));
        }

        return entries;
    }

    /** Counts the interface's change messages and what isDeviceReady() said
        when the last one arrived. */
    class ChangeCounter  : public juce::ChangeListener
    {
    public:
        explicit ChangeCounter (MidiInterfaceClass& interfaceToWatch)
            : watched (interfaceToWatch)
        {
            watched.addChangeListener (this);
        }

        ~ChangeCounter() override
        {
            watched.removeChangeListener (this);
        }

        void changeListenerCallback (juce::ChangeBroadcaster* source) override
        {
            EXPECT_EQ (source, &watched);
            ++count;
            /* Readiness is read at the moment of the broadcast, so tests can check the state that
               the last change reported. */
            readyAtLastChange = watched.isDeviceReady();
        }

        void reset()    { count = 0; readyAtLastChange = false; }

        int count = 0;
        bool readyAtLastChange = false;

    private:
        MidiInterfaceClass& watched;
    };
}
