#pragma once

#include "EventLog.h"
#include "protocol/SleepInhibitor.h"

#include <atomic>

/** Keeps nothing awake: notes "keep awake" and "let sleep" in the log, and
    can refuse as a system without an inhibitor would. */
class FakeSleepInhibitor  : public SleepInhibitor
{
public:
    /* Atomics, because the upload thread writes them while the test thread reads. */
    struct State
    {
        std::atomic<bool> held { false };
        std::atomic<int> holds { 0 }, releases { 0 };
    };

    FakeSleepInhibitor (State& stateToKeep, EventLog* logToUse = nullptr, juce::String refusalToGive = {})
        : state (stateToKeep), log (logToUse), refusal (refusalToGive)
    {
    }

    /* The refusal is checked first, so refusing leaves the state and the log untouched. */
    bool hold (juce::String& problem) override
    {
        if (refusal.isNotEmpty())
        {
            problem = refusal;
            return false;
        }

        jassert (! state.held.load());
        state.held = true;
        ++state.holds;

        if (log != nullptr)
            log->add ("keep awake");

        return true;
    }

    void release() override
    {
        /* exchange makes a release without a hold do nothing, so releases can never exceed holds. */
        if (! state.held.exchange (false))
            return;

        ++state.releases;

        if (log != nullptr)
            log->add ("let sleep");
    }

    juce::String describe() const override     { return "a test's inhibitor"; }

private:
    State& state;
    EventLog* const log;
    const juce::String refusal;
};
