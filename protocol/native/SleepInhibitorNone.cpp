#include "protocol/SleepInhibitor.h"

namespace
{
    // No way of ours to keep this system awake (macOS would take an IOKit
    // power assertion): the upload goes ahead and says the computer may sleep.
    class NoSleepInhibitor  : public SleepInhibitor
    {
    public:
        bool hold (juce::String& problem) override
        {
            problem = "this system offers the program no way to keep it awake";
            return false;
        }

        void release() override {}
        juce::String describe() const override     { return "nothing"; }
    };
}

std::unique_ptr<SleepInhibitor> SleepInhibitor::createForThisSystem()
{
    return std::make_unique<NoSleepInhibitor>();
}
