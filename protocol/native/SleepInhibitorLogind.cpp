#include "protocol/SleepInhibitor.h"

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
            release();

            // The system bus, or the one DBUS_SYSTEM_BUS_ADDRESS names.
            sd_bus* bus = nullptr;

            if (const auto r = sd_bus_open_system (&bus); r < 0)
            {
                problem = "the system bus cannot be reached (" + juce::String (std::strerror (-r)) + ")";
                return false;
            }

            Call call;
            sd_bus_message* message = nullptr;
            auto r = sd_bus_message_new_method_call (bus, &message, "org.freedesktop.login1", "/org/freedesktop/login1",
                                                     "org.freedesktop.login1.Manager", "Inhibit");

            if (r >= 0)
                r = sd_bus_message_append (message, "ssss", what, "Brevane", why, mode);

            if (r >= 0)
                r = sd_bus_call_async (bus, nullptr, message, &Call::onReply, &call, (uint64_t) holdTimeoutMs * 1000);

            sd_bus_message_unref (message);

            // Our own deadline over everything, the bus's handshake included: a
            // blocking call would wait for a bus that never answers for 90 s.
            const auto deadline = juce::Time::getMillisecondCounterHiRes() + holdTimeoutMs;

            while (r >= 0 && ! call.answered)
            {
                const auto left = deadline - juce::Time::getMillisecondCounterHiRes();

                if (left <= 0)
                {
                    call.problem = "the system bus did not answer within " + juce::String (holdTimeoutMs) + " ms";
                    break;
                }

                r = sd_bus_process (bus, nullptr);

                if (r == 0)
                    r = sd_bus_wait (bus, (uint64_t) (left * 1000.0));
            }

            if (r < 0 && ! call.answered)
                call.problem = "the system bus failed (" + juce::String (std::strerror (-r)) + ")";

            // Closed without a flush, which would wait on a silent bus as well.
            sd_bus_close_unref (bus);

            descriptor = call.descriptor;
            problem = call.problem;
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
        struct Call
        {
            static int onReply (sd_bus_message* reply, void* userData, sd_bus_error*)
            {
                auto& call = *static_cast<Call*> (userData);
                call.answered = true;

                if (const auto* error = sd_bus_message_get_error (reply); error != nullptr)
                {
                    call.problem = "logind refused an inhibitor ("
                                 + juce::String::fromUTF8 (error->message != nullptr ? error->message : error->name) + ")";
                    return 0;
                }

                int received = -1;

                // The reply owns its descriptor: keep a copy of our own.
                if (sd_bus_message_read (reply, "h", &received) >= 0 && received >= 0)
                    call.descriptor = ::fcntl (received, F_DUPFD_CLOEXEC, 3);

                if (call.descriptor < 0)
                    call.problem = "logind's answer held no inhibitor";

                return 0;
            }

            bool answered = false;
            int descriptor = -1;
            juce::String problem;
        };

        static constexpr const char* what = "sleep:idle";
        static constexpr const char* mode = "block";
        static constexpr const char* why  = "Updating the Arvella's firmware: the device must not lose power or data";

        int descriptor = -1;
    };
}

std::unique_ptr<SleepInhibitor> SleepInhibitor::createForThisSystem()
{
    return std::make_unique<LogindSleepInhibitor>();
}
