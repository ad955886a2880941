#pragma once

#include <juce_core/juce_core.h>

#include "device/wire/MidiWireTime.h"

#include <optional>

/** The commands that answer on standard output and exit without opening a
    window: --help (or -h), --version, --list-devices and --check. They work while
    another instance of the program runs.
*/
namespace InformationCommands
{
    /** Handles the line if it holds an information option before --file's
        path (the first one runs) and returns the exit status; returns nothing
        for any other command line.
        Answers go to out, errors to err. */
    std::optional<int> run (const juce::StringArray& arguments, juce::OutputStream& out, juce::OutputStream& err);

    juce::String usage();
    juce::String version();

    /** Reads an image with the upload's own reader and scan and says what the
        upload would do: all of it, or nothing and why. An empty path means the
        built-in image. The findings go to out, why the image would not be
        sent to err; the exit status is ExitStatus's check row. The time is
        estimated at the given pace. */
    int check (const juce::String& path, juce::OutputStream& out, juce::OutputStream& err, MidiWireTime pace = {});

    int listDevices (juce::OutputStream& out);
}
