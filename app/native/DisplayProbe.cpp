/*
 * Finds out whether an X display can really be opened, by forking a child that loads libX11 at run
 * time and calls XOpenDisplay, so that a hang stays in the child. The parent polls the child until
 * it exits or the time runs out, kills it on a timeout, and turns the child's exit code into a
 * result: 0 opened, 2 library or symbols missing, anything else cannot open. Without X11, probe
 * always reports a display.
 */
#include "DisplayProbe.h"

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>
 #include <signal.h>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

namespace DisplayProbe
{
   #if JUCE_LINUX || JUCE_BSD
    namespace
    {
        // Runs in a child process: a server that never answers can hang
        // XOpenDisplay for minutes, and only a child can be left behind safely.
        [[noreturn]] void tryToOpen (const char* name)
        {
            using OpenDisplay  = void* (*) (const char*);
            using CloseDisplay = int (*) (void*);

            auto* library = ::dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

            if (library == nullptr)
                ::_exit (2);

            auto open  = reinterpret_cast<OpenDisplay>  (::dlsym (library, "XOpenDisplay"));
            auto close = reinterpret_cast<CloseDisplay> (::dlsym (library, "XCloseDisplay"));

            if (open == nullptr || close == nullptr)
                ::_exit (2);

            if (auto* display = open (name))
            {
                close (display);
                ::_exit (0);
            }

            ::_exit (1);
        }
    }

    Result probe (int timeoutMs)
    {
        // An empty default means an unset DISPLAY and one set to nothing are treated alike.
        const auto name = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});

        if (name.isEmpty())
            return { false, "DISPLAY is not set" };

        // Pending standard output is written before the fork, so the child does not start with a
        // copy of it.
        std::fflush (stdout);
        std::fflush (stderr);

        const auto child = ::fork();

        if (child < 0)
            return { false, "cannot start a process to open display " + name };

        if (child == 0)
            tryToOpen (name.toRawUTF8());

        // Polled every 10 ms, a timeout of 2000 ms gives the child about 200 looks before it is
        // killed.
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        int status = 0;

        for (;;)
        {
            const auto done = ::waitpid (child, &status, WNOHANG);

            if (done == child)
                break;

            // A waitpid error counts as a timeout too; the killed child is then reaped so no
            // zombie is left, and 2000 ms is reported as "2 s".
            if (done < 0 || juce::Time::getMillisecondCounter() >= deadline)
            {
                ::kill (child, SIGKILL);
                ::waitpid (child, &status, 0);
                return { false, "display " + name + " did not answer within "
                                  + juce::String (timeoutMs / 1000.0, 0) + " s" };
            }

            juce::Thread::sleep (10);
        }

        // A child ended by a signal, a crash inside XOpenDisplay say, is not WIFEXITED and falls
        // through to "cannot open display".
        if (WIFEXITED (status) && WEXITSTATUS (status) == 0)
            return { true, {} };

        if (WIFEXITED (status) && WEXITSTATUS (status) == 2)
            return { false, "the X11 library (libX11.so.6) is not installed" };

        return { false, "cannot open display " + name };
    }
   #else
    Result probe (int)
    {
        return { true, {} };
    }
   #endif
}
