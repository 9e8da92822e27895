// Actions run one at a time, by an event-loop timer, while a shown dialog's
// own loop runs: the way the tests click and type into real windows.
#pragma once

#include <deque>
#include <functional>

#include "platform/Controls.h"

namespace actionscript {

inline std::deque<std::function<void()>> script;

// The timer's procedure: the next action, if any.
inline void RunNextAction(mac::EventLoopTimerRef, void*)
{
    if (script.empty()) return;
    auto action = script.front();
    script.pop_front();
    action();
}

// An action that holds the script until `ready` is true: the events queued
// before it may take several turns of the loop to be handled. After
// `maxTurns` turns it gives up and the script goes on, so the check that
// follows it fails instead of hanging.
inline void WaitFor(std::function<bool()> ready, int maxTurns = 100)
{
    script.push_back([ready, maxTurns] {
        if (ready() || maxTurns <= 1) return;
        auto again = std::move(script);
        script.clear();
        WaitFor(ready, maxTurns - 1);
        for (auto& a : again) script.push_back(std::move(a));
    });
}

}  // namespace actionscript
