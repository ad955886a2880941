#include "ProcessEntry.h"

#if JUCE_WINDOWS
 #include "app/native/WindowsConsole.h"
#else
 #include <cerrno>
 #include <fcntl.h>
 #include <unistd.h>
#endif

namespace ProcessEntry
{
   #if JUCE_WINDOWS
    void prepareConsole()
    {
        WindowsConsole::attachToParent();
    }

    // A handle that Windows hands out never takes the place of a standard stream.
    void openClosedStandardStreams() {}

    // argv is in the ANSI code page, which cannot hold every path; JUCE reads
    // the UTF-16 command line instead and builds its window-program entry.
    juce::StringArray getArguments (int, char*[])
    {
        return juce::JUCEApplicationBase::getCommandLineParameterArray();
    }

    int runApplication (int, char*[])
    {
        return juce::JUCEApplicationBase::main();
    }
   #else
    void prepareConsole() {}

    void openClosedStandardStreams()
    {
        for (int fd = 0; fd <= 2; ++fd)
        {
            if (::fcntl (fd, F_GETFD) != -1 || errno != EBADF)
                continue;

            // The lowest free number: the one just found closed.
            const auto opened = ::open ("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);

            if (opened >= 0 && opened != fd)
                ::close (opened);
        }
    }

    juce::StringArray getArguments (int argc, char* argv[])
    {
        juce::StringArray arguments;

        for (int i = 1; i < argc; ++i)
            arguments.add (juce::String::fromUTF8 (argv[i]));

        return arguments;
    }

    int runApplication (int argc, char* argv[])
    {
        return juce::JUCEApplicationBase::main (argc, (const char**) argv);
    }
   #endif
}
