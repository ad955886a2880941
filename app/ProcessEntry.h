#pragma once

#include <juce_events/juce_events.h>

// What differs between the platforms at the very start of the process: where
// the arguments come from, the console and how the application is started.
namespace ProcessEntry
{
    // Called first thing in main(): on Windows the program is a window program,
    // so it joins the console it was started from itself.
    void prepareConsole();

    // Called before anything opens a file or a socket: a standard stream the
    // caller closed is opened on the null device, so that whatever opens next
    // (the lock file, JUCE's message sockets) never takes its number and
    // receives lines meant for a script.
    void openClosedStandardStreams();

    // The arguments without the program's own path, every character kept.
    juce::StringArray getArguments (int argc, char* argv[]);

    // Runs the application that JUCEApplicationBase::createInstance makes.
    int runApplication (int argc, char* argv[]);
}
