#pragma once

#include <juce_core/juce_core.h>

#include "device/wire/MidiWireTime.h"
#include "protocol/AutoUpdate.h"

/** The options found in one command-line string, read by walking the
    option table (OptionTable) once.

    Pure: reading needs nothing but the string, so the rules can be checked
    without a window. The panel applies the values.

    Everything after --file is its path, in every mode: an option inside a
    path never counts. A line that acts on its own (--autoupdate,
    --loopback-test) is read strictly: every word before the path must be an
    option of the table or its value, or the line is refused (strayProblem).
    An interactive start finds the options anywhere before the path, as
    whole words in any case.
*/
struct CommandLineOptions
{
    bool fileRequested = false;
    juce::String strFile;
    bool autoUpdate = false;
    int nInputid = 1;
    int nOutputid = 1;
    bool logRequested = false;

    /** --loopback-test: the interface is tried with test messages and the
        firmware is never sent. Device numbers are read as in auto-update mode. */
    bool loopbackTest = false;
    juce::String strLog;        // the file for the support record

    /** Why --log cannot be trusted to name a file (given twice, or its value
        glued to the key as in --log=FILE), or empty. Read in every mode. */
    juce::String logProblem;

    /** The first information option on the line (-h reads as --help), or "". */
    juce::String information;

    /** What follows --check, up to the next option that counts with it. */
    juce::String checkPath;

    /** In auto-update mode and the loopback test only: a word before the
        path that is no option of the table nor a value of one, or white
        space other than blanks in a value, or a key with "=" glued to it;
        the reason names the word and the nearest option. Empty when every
        word is accounted for. */
    juce::String strayProblem;

    /** In auto-update mode (and the loopback test) only: why a device key given on the line cannot be
        trusted to name a device (a value that is not a whole number from 1
        up, or a key given twice), or empty. A key that is absent still means
        device 1; an unreadable one never falls back to it. */
    juce::String deviceNumberProblem;

    /** In auto-update mode only: "--inputid " and "--outputid " stand on the line. */
    bool inputIdGiven = false, outputIdGiven = false;

    /** --outputname and --inputname: the device whose listed name this is,
        case ignored (DeviceChoice). Read in every mode. */
    bool outputNameGiven = false, inputNameGiven = false;
    juce::String outputName, inputName;

    /** Why a name key cannot be trusted to name a device (given twice, or
        with nothing after it), or empty. */
    juce::String outputNameProblem, inputNameProblem;

    /** --pause: the rest after each message; why the value cannot be used
        (not a whole number of milliseconds within the limits, or given
        twice), or empty. Read in every mode. */
    int pauseMs = MidiWireTime::defaultRestMs;
    juce::String pauseProblem;

    /** The pace the upload keeps with these options. */
    MidiWireTime getPace() const noexcept     { return MidiWireTime { pauseMs }; }

    static CommandLineOptions read (const juce::String& commandLine);

    /** The program's arguments as the one command line the options are read
        from: joined by single blanks, trimmed, nothing quoted. */
    static juce::String joinArguments (const juce::StringArray& arguments);
};

namespace CommandLineRules
{
    /** True if the key stands in the text with no letter or digit (iswalnum)
        touching it on either side; letters compare regardless of case. */
    bool containsWholeWordIgnoreCase (const juce::String& text, const juce::String& key);

    /** Where the key first stands as a whole word, case ignored, or -1. */
    int findWholeWordIgnoreCase (const juce::String& text, const juce::String& key);

    /** Everything after the first case-blind occurrence of key, or "" if none. */
    juce::String fromFirstOccurrenceIgnoreCase (const juce::String& text, const juce::String& key);

    /** The value of an option that is followed by others: what comes after
        the first whole-word, case-blind occurrence of key, up to the next
        option key (white space followed by "--") or the end of the text,
        trimmed. So a value may hold blanks but not start an option. "" if the
        key does not stand in the text. */
    juce::String valueUpToNextOption (const juce::String& text, const juce::String& key);

    /** Base-10 integer read as wcstol does (leading white space, one sign,
        digits up to the first other character), clamped to the 32-bit range. */
    int readInteger (const juce::String& text);
}
