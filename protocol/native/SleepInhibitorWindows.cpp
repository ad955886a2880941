#include "protocol/SleepInhibitor.h"

#include <windows.h>

namespace
{
    /** The execution state belongs to the thread that sets it: hold and
        release are called on the upload thread, and Windows forgets the state
        when that thread ends, however it ends. */
    class ExecutionStateSleepInhibitor  : public SleepInhibitor
    {
    public:
        ~ExecutionStateSleepInhibitor() override   { release(); }

        bool hold (juce::String& problem) override
        {
            held = ::SetThreadExecutionState (ES_CONTINUOUS | ES_SYSTEM_REQUIRED) != 0;

            if (! held)
                problem = "Windows refused to keep the system awake (error " + juce::String ((int) ::GetLastError()) + ")";

            return held;
        }

        void release() override
        {
            if (held)
                ::SetThreadExecutionState (ES_CONTINUOUS);

            held = false;
        }

        juce::String describe() const override
        {
            return "the thread's execution state (system required)";
        }

    private:
        bool held = false;
    };
}

std::unique_ptr<SleepInhibitor> SleepInhibitor::createForThisSystem()
{
    return std::make_unique<ExecutionStateSleepInhibitor>();
}
