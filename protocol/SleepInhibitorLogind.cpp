/*
 * Keeps a Linux system from idle sleep through logind. hold opens the system bus, calls the login
 * manager's Inhibit method with a bounded timeout, and keeps a duplicate of the file descriptor in
 * the reply. release closes that descriptor, which ends the inhibitor, and the destructor does the
 * same. createForThisSystem hands out this class.
 */
#include "SleepInhibitor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

namespace
{
    /** A logind inhibitor: the system keeps it while we keep the file descriptor
        logind hands us, and drops it the moment that is closed, also when the
        process dies. */
    class LogindSleepInhibitor  : public SleepInhibitor
    {
    public:
        ~LogindSleepInhibitor() override    { release(); }

        bool hold (juce::String& problem) override
        {
            // A second hold first drops the descriptor from the first, so at most one inhibitor is
            // held.
            release();

            // The system bus, or the one DBUS_SYSTEM_BUS_ADDRESS names.
            sd_bus* bus = nullptr;

            // sd-bus returns a negative errno, so -r is what strerror takes.
            if (const auto r = sd_bus_open_system (&bus); r < 0)
            {
                problem = "the system bus cannot be reached (" + juce::String (std::strerror (-r)) + ")";
                return false;
            }

            sd_bus_error error = SD_BUS_ERROR_NULL;
            sd_bus_message* reply = nullptr;
            const auto r = callInhibit (bus, &error, &reply);

            if (r < 0)
            {
                problem = "logind refused an inhibitor ("
                        + juce::String::fromUTF8 (error.message != nullptr ? error.message : std::strerror (-r)) + ")";
            }
            else
            {
                int received = -1;

                // "h" reads a Unix file descriptor. It is duplicated because the reply closes its
                // own copy when freed. The copy gets a number of 3 or more and is closed on exec,
                // so child processes do not keep the inhibitor alive.
                if (sd_bus_message_read (reply, "h", &received) >= 0 && received >= 0)
                    descriptor = ::fcntl (received, F_DUPFD_CLOEXEC, 3);   // the reply owns its own

                if (descriptor < 0)
                    problem = "logind's answer held no inhibitor";
            }

            // Once the bus is open, these three are freed on every path; on failure the reply
            // stays null.
            sd_bus_message_unref (reply);
            sd_bus_error_free (&error);
            sd_bus_flush_close_unref (bus);
            return descriptor >= 0;
        }

        void release() override
        {
            if (descriptor >= 0)
                ::close (descriptor);

            descriptor = -1;
        }

        juce::String describe() const override
        {
            return "a logind inhibitor (" + juce::String (what) + ", " + mode + ")";
        }

    private:
        static int callInhibit (sd_bus* bus, sd_bus_error* error, sd_bus_message** reply)
        {
            sd_bus_message* call = nullptr;
            auto r = sd_bus_message_new_method_call (bus, &call, "org.freedesktop.login1", "/org/freedesktop/login1",
                                                     "org.freedesktop.login1.Manager", "Inhibit");

            // Each step runs only if the one before succeeded, and r carries the first failure
            // out.
            if (r >= 0)
                r = sd_bus_message_append (call, "ssss", what, "Brevane", why, mode);

            // Bounded: a bus that takes the call and never answers must not hold the upload back.
            if (r >= 0)
                r = sd_bus_call (bus, call, (uint64_t) holdTimeoutMs * 1000, error, reply);

            sd_bus_message_unref (call);
            return r;
        }

        static constexpr const char* what = "sleep:idle";
        // "block" mode holds off idle sleep rather than only delaying it.
        static constexpr const char* mode = "block";
        static constexpr const char* why  = "Updating the Arvella's firmware: the device must not lose power or data";

        int descriptor = -1;
    };
}

std::unique_ptr<SleepInhibitor> SleepInhibitor::createForThisSystem()
{
    return std::make_unique<LogindSleepInhibitor>();
}
