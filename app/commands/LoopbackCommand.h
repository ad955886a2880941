#pragma once

#include "device/MidiDeviceLayer.h"

#include <juce_core/juce_core.h>

/** --loopback-test: tries the interface with a cable from its MIDI Out to its
    MIDI In before an update is trusted to it. The test messages have the
    lengths of the image the line names (the built-in one, or --file's) and go
    out at the upload's pace, --pause included; the firmware itself is never
    sent.

    Exit status (ExitStatus's loopback rows) 0: every test message came back
    intact and nothing else came back. 1: some did not, or more came back
    than was sent, each one told. 2: the test could not run (no output or
    input named, a name or number that names no device, a device that does
    not open, an image that cannot be read, a word on the line that is no
    option), said on standard error. 4: the output was lost part way; what
    the messages sent until then showed is told.
*/
namespace LoopbackCommand
{
    /** On the system's devices (or the simulated ones), to standard output and error. */
    int run (const juce::String& commandLine);

    int run (const juce::String& commandLine, MidiDeviceLayer& devices,
             juce::OutputStream& out, juce::OutputStream& err);
}
