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

}  // namespace actionscript
