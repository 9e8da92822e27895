// Scripted input for dialogs shown in real windows: each step is an action
// that an event-loop timer of the running dialog's loop performs (keys and
// clicks are queued as the display would queue them). Shared by the tests of
// the engine's and the game's dialogs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/app/NibDialogs.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Windows.h"
#include "tests/platform/ActionScript.h"

namespace dialogscript {

using actionscript::RunNextAction;
using actionscript::script;
using actionscript::WaitFor;

inline std::string S(const unsigned char* p)
{
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

inline int Scancode(char c)
{
    if (c >= 'a' && c <= 'z') return 4 + (c - 'a');
    if (c >= '1' && c <= '9') return 30 + (c - '1');
    if (c == '0') return 39;
    if (c == '-') return 45;
    if (c == '.') return 55;
    return 44;  // space
}

// A key pressed and let go (with Shift held when asked).
inline void Key(int scancode, bool shift = false)
{
    script.push_back([scancode, shift] {
        if (shift) mac::InjectKey(mac::scan::LShift, true);
        mac::InjectKey(scancode, true);
        mac::InjectKey(scancode, false);
        if (shift) mac::InjectKey(mac::scan::LShift, false);
    });
}

inline void Type(const std::string& text)
{
    for (char c : text) Key(Scancode(c));
}

inline void ClickControl(mac::ControlRef c)
{
    mac::WindowRef window = mac::GetControlOwner(c);
    Rect content{}, r{};
    mac::GetWindowBounds(window, mac::kWindowContentRgn, &content);
    mac::GetControlBounds(c, &r);
    SInt16 h = SInt16(content.left + (r.left + r.right) / 2), v = SInt16(content.top + (r.top + r.bottom) / 2);
    mac::InjectMouseButton(1, true, h, v);
    mac::InjectMouseButton(1, false, h, v);
}

// Clicks the control of the front window that carries `command`.
inline void Click(UInt32 command)
{
    script.push_back([command] {
        if (mac::ControlRef c = GetControlByCommand(mac::FrontWindow(), command)) ClickControl(c);
    });
}

// Every control of a window, depth first.
inline void CollectControls(mac::ControlRef parent, std::vector<mac::ControlRef>& out)
{
    for (UInt16 i = 1; i <= mac::CountSubControls(parent); ++i) {
        mac::ControlRef c = nullptr;
        if (mac::GetIndexedSubControl(parent, i, &c) != mac::noErr) continue;
        out.push_back(c);
        CollectControls(c, out);
    }
}

// Clicks the front window's control titled `title`.
inline void ClickTitled(std::string title)
{
    script.push_back([title] {
        std::vector<mac::ControlRef> all;
        CollectControls(mac::GetRootControl(mac::FrontWindow()), all);
        for (mac::ControlRef c : all) {
            Str255 t;
            mac::GetControlTitle(c, t);
            if (S(t) == title) {
                ClickControl(c);
                return;
            }
        }
    });
}

// The titles of a window's visible push and bevel buttons that are wider
// than their buttons (empty when every title fits).
inline std::vector<std::string> TitlesThatDoNotFit(mac::WindowRef window)
{
    std::vector<mac::ControlRef> all;
    CollectControls(mac::GetRootControl(window), all);
    std::vector<std::string> out;
    for (mac::ControlRef c : all) {
        mac::ControlKind kind{};
        mac::GetControlKind(c, &kind);
        if (kind.kind != mac::kControlKindPushButton && kind.kind != mac::kControlKindBevelButton) continue;
        if (!mac::IsControlVisible(c)) continue;
        Rect bounds{}, best{};
        mac::GetControlBounds(c, &bounds);
        mac::GetBestControlRect(c, &best, nullptr);
        Str255 title;
        mac::GetControlTitle(c, title);
        if (best.right - best.left > bounds.right - bounds.left) out.push_back(S(title));
    }
    return out;
}

inline void Do(std::function<void()> f)
{
    script.push_back(std::move(f));
}

// Steps in which nothing is done (the loop takes what was queued).
inline void Idle(int n)
{
    for (int i = 0; i < n; ++i) script.push_back([] {});
}

}  // namespace dialogscript
