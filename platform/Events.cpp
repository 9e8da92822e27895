// Events over SDL: see Events.h.
#include "platform/Events.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <deque>
#include <map>
#include <string>

#include "platform/AppleEvents.h"
#include "platform/Controls.h"
#include "platform/Memory.h"
#include "platform/Resources.h"
#include "platform/Sound.h"
#include "platform/Time.h"
#include "platform/Windows.h"

namespace mac {

namespace {

constexpr size_t kQueueLimit = 256;
constexpr size_t kMoveLimit = 256;

// --- The fixed key table: SDL scancode -> Mac virtual key code (ANSI).

struct KeyPair {
    SDL_Scancode scancode;
    SInt16 code;
};

constexpr KeyPair kKeyPairs[] = {
    {SDL_SCANCODE_A, 0},
    {SDL_SCANCODE_S, 1},
    {SDL_SCANCODE_D, 2},
    {SDL_SCANCODE_F, 3},
    {SDL_SCANCODE_H, 4},
    {SDL_SCANCODE_G, 5},
    {SDL_SCANCODE_Z, 6},
    {SDL_SCANCODE_X, 7},
    {SDL_SCANCODE_C, 8},
    {SDL_SCANCODE_V, 9},
    {SDL_SCANCODE_B, 11},
    {SDL_SCANCODE_Q, 12},
    {SDL_SCANCODE_W, 13},
    {SDL_SCANCODE_E, 14},
    {SDL_SCANCODE_R, 15},
    {SDL_SCANCODE_Y, 16},
    {SDL_SCANCODE_T, 17},
    {SDL_SCANCODE_1, 18},
    {SDL_SCANCODE_2, 19},
    {SDL_SCANCODE_3, 20},
    {SDL_SCANCODE_4, 21},
    {SDL_SCANCODE_6, 22},
    {SDL_SCANCODE_5, 23},
    {SDL_SCANCODE_EQUALS, 24},
    {SDL_SCANCODE_9, 25},
    {SDL_SCANCODE_7, 26},
    {SDL_SCANCODE_MINUS, 27},
    {SDL_SCANCODE_8, 28},
    {SDL_SCANCODE_0, 29},
    {SDL_SCANCODE_RIGHTBRACKET, 30},
    {SDL_SCANCODE_O, 31},
    {SDL_SCANCODE_U, 32},
    {SDL_SCANCODE_LEFTBRACKET, 33},
    {SDL_SCANCODE_I, 34},
    {SDL_SCANCODE_P, 35},
    {SDL_SCANCODE_RETURN, 36},
    {SDL_SCANCODE_L, 37},
    {SDL_SCANCODE_J, 38},
    {SDL_SCANCODE_APOSTROPHE, 39},
    {SDL_SCANCODE_K, 40},
    {SDL_SCANCODE_SEMICOLON, 41},
    {SDL_SCANCODE_BACKSLASH, 42},
    {SDL_SCANCODE_COMMA, 43},
    {SDL_SCANCODE_SLASH, 44},
    {SDL_SCANCODE_N, 45},
    {SDL_SCANCODE_M, 46},
    {SDL_SCANCODE_PERIOD, 47},
    {SDL_SCANCODE_TAB, 48},
    {SDL_SCANCODE_SPACE, 49},
    {SDL_SCANCODE_GRAVE, 50},
    {SDL_SCANCODE_BACKSPACE, 51},
    {SDL_SCANCODE_ESCAPE, 53},
    {SDL_SCANCODE_LCTRL, 55},
    {SDL_SCANCODE_RCTRL, 55},
    {SDL_SCANCODE_LGUI, 55},
    {SDL_SCANCODE_RGUI, 55},
    {SDL_SCANCODE_LSHIFT, 56},
    {SDL_SCANCODE_CAPSLOCK, 57},
    {SDL_SCANCODE_LALT, 58},
    {SDL_SCANCODE_RSHIFT, 60},
    {SDL_SCANCODE_RALT, 61},
    {SDL_SCANCODE_F17, 64},
    {SDL_SCANCODE_KP_PERIOD, 65},
    {SDL_SCANCODE_KP_MULTIPLY, 67},
    {SDL_SCANCODE_KP_PLUS, 69},
    {SDL_SCANCODE_NUMLOCKCLEAR, 71},
    {SDL_SCANCODE_KP_DIVIDE, 75},
    {SDL_SCANCODE_KP_ENTER, 76},
    {SDL_SCANCODE_KP_MINUS, 78},
    {SDL_SCANCODE_KP_EQUALS, 81},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_1, 83},
    {SDL_SCANCODE_KP_2, 84},
    {SDL_SCANCODE_KP_3, 85},
    {SDL_SCANCODE_KP_4, 86},
    {SDL_SCANCODE_KP_5, 87},
    {SDL_SCANCODE_KP_6, 88},
    {SDL_SCANCODE_KP_7, 89},
    {SDL_SCANCODE_KP_8, 91},
    {SDL_SCANCODE_KP_9, 92},
    {SDL_SCANCODE_F5, 96},
    {SDL_SCANCODE_F6, 97},
    {SDL_SCANCODE_F7, 98},
    {SDL_SCANCODE_F3, 99},
    {SDL_SCANCODE_F8, 100},
    {SDL_SCANCODE_F9, 101},
    {SDL_SCANCODE_F11, 103},
    {SDL_SCANCODE_F13, 105},
    {SDL_SCANCODE_F14, 107},
    {SDL_SCANCODE_F10, 109},
    {SDL_SCANCODE_F12, 111},
    {SDL_SCANCODE_F15, 113},
    {SDL_SCANCODE_INSERT, 114},
    {SDL_SCANCODE_HOME, 115},
    {SDL_SCANCODE_PAGEUP, 116},
    {SDL_SCANCODE_DELETE, 117},
    {SDL_SCANCODE_F4, 118},
    {SDL_SCANCODE_END, 119},
    {SDL_SCANCODE_F2, 120},
    {SDL_SCANCODE_PAGEDOWN, 121},
    {SDL_SCANCODE_F1, 122},
    {SDL_SCANCODE_LEFT, 123},
    {SDL_SCANCODE_RIGHT, 124},
    {SDL_SCANCODE_DOWN, 125},
    {SDL_SCANCODE_UP, 126},
};

static_assert(scan::A == SDL_SCANCODE_A && scan::D == SDL_SCANCODE_D && scan::Q == SDL_SCANCODE_Q &&
              scan::S == SDL_SCANCODE_S && scan::W == SDL_SCANCODE_W && scan::Return == SDL_SCANCODE_RETURN &&
              scan::Escape == SDL_SCANCODE_ESCAPE && scan::Tab == SDL_SCANCODE_TAB &&
              scan::Space == SDL_SCANCODE_SPACE && scan::CapsLock == SDL_SCANCODE_CAPSLOCK &&
              scan::Left == SDL_SCANCODE_LEFT && scan::Up == SDL_SCANCODE_UP && scan::LCtrl == SDL_SCANCODE_LCTRL &&
              scan::LShift == SDL_SCANCODE_LSHIFT && scan::LAlt == SDL_SCANCODE_LALT &&
              scan::LGui == SDL_SCANCODE_LGUI && scan::RCtrl == SDL_SCANCODE_RCTRL &&
              scan::RShift == SDL_SCANCODE_RSHIFT && scan::RAlt == SDL_SCANCODE_RALT);

struct KeyTable {
    std::array<SInt16, SDL_NUM_SCANCODES> code{};
    KeyTable()
    {
        code.fill(-1);
        for (const KeyPair& p : kKeyPairs) code[p.scancode] = p.code;
    }
};
const KeyTable kKeyTable;

// Mac key codes of the modifier keys: they change the modifiers and the key
// map but post no key events.
constexpr SInt16 kCommandCode = 55, kShiftCode = 56, kOptionCode = 58, kControlCode = 59,
                 kRightShiftCode = 60, kRightOptionCode = 61, kRightControlCode = 62;

bool IsModifierCode(SInt16 k) { return k >= kCommandCode && k <= kRightControlCode; }

// A key-up this close before a loss of the keyboard is SDL letting go of a
// key still held; pressed again this soon after the keyboard is back (the
// key's own repeat starts within it), it is the same hold.
constexpr UInt32 kFocusResetMs = 5, kHeldAwayMs = 1000;

// The character a key gives on the US layout (0 when none).
UInt8 CharForKey(SDL_Scancode sc, bool shift, bool caps)
{
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        char c = char('a' + (sc - SDL_SCANCODE_A));
        return UInt8((shift || caps) ? c - 'a' + 'A' : c);
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {
        static const char plain[] = "1234567890";
        static const char shifted[] = "!@#$%^&*()";
        int i = sc - SDL_SCANCODE_1;
        return UInt8(shift ? shifted[i] : plain[i]);
    }
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_0) return UInt8("1234567890"[sc - SDL_SCANCODE_KP_1]);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 0x10;
    if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24) return 0x10;
    struct Pair {
        SDL_Scancode sc;
        char plain, shifted;
    };
    static const Pair pairs[] = {
        {SDL_SCANCODE_MINUS, '-', '_'},       {SDL_SCANCODE_EQUALS, '=', '+'},
        {SDL_SCANCODE_LEFTBRACKET, '[', '{'}, {SDL_SCANCODE_RIGHTBRACKET, ']', '}'},
        {SDL_SCANCODE_BACKSLASH, '\\', '|'},  {SDL_SCANCODE_SEMICOLON, ';', ':'},
        {SDL_SCANCODE_APOSTROPHE, '\'', '"'}, {SDL_SCANCODE_GRAVE, '`', '~'},
        {SDL_SCANCODE_COMMA, ',', '<'},       {SDL_SCANCODE_PERIOD, '.', '>'},
        {SDL_SCANCODE_SLASH, '/', '?'},       {SDL_SCANCODE_SPACE, ' ', ' '},
        {SDL_SCANCODE_RETURN, 13, 13},        {SDL_SCANCODE_TAB, 9, 9},
        {SDL_SCANCODE_BACKSPACE, 8, 8},       {SDL_SCANCODE_ESCAPE, 27, 27},
        {SDL_SCANCODE_DELETE, 127, 127},      {SDL_SCANCODE_HOME, 1, 1},
        {SDL_SCANCODE_END, 4, 4},             {SDL_SCANCODE_PAGEUP, 11, 11},
        {SDL_SCANCODE_PAGEDOWN, 12, 12},      {SDL_SCANCODE_INSERT, 5, 5},
        {SDL_SCANCODE_LEFT, 28, 28},          {SDL_SCANCODE_RIGHT, 29, 29},
        {SDL_SCANCODE_UP, 30, 30},            {SDL_SCANCODE_DOWN, 31, 31},
        {SDL_SCANCODE_KP_ENTER, 3, 3},        {SDL_SCANCODE_NUMLOCKCLEAR, 27, 27},
        {SDL_SCANCODE_KP_PERIOD, '.', '.'},   {SDL_SCANCODE_KP_MULTIPLY, '*', '*'},
        {SDL_SCANCODE_KP_PLUS, '+', '+'},     {SDL_SCANCODE_KP_MINUS, '-', '-'},
        {SDL_SCANCODE_KP_DIVIDE, '/', '/'},   {SDL_SCANCODE_KP_EQUALS, '=', '='},
    };
    for (const Pair& p : pairs)
        if (p.sc == sc) return UInt8(shift ? p.shifted : p.plain);
    return 0;
}

// --- State, main thread only except the key map, which the key-sampling
// task reads.

struct MouseMove {
    SInt16 dv, dh;
};

struct EventState {
    std::deque<EventRecord> queue;
    std::deque<MouseMove> moves;
    std::array<bool, SDL_NUM_SCANCODES> scanDown{};
    bool capsLock = false;
    UInt32 buttons = 0;  // bit b-1 = SDL button b
    Point mouse{0, 0};
    Point injectedMouse{0, 0};
    SInt32 lastDX = 0, lastDY = 0;
    SInt32 wheelX = 0, wheelY = 0;
    bool front = true;
    bool focus = true;
    bool relative = false;
    SInt32 hideLevel = 0;
    SInt32 beeps = 0;
    SInt32 themeCursor = kThemeArrowCursor;
    // When a window loses the keyboard (a switch to or from full screen does
    // it for a moment) SDL lets go of every key held, and reports the keys
    // still held pressed again once the keyboard is back. Such a key is held,
    // not pressed anew: a player holding Ctrl+\ through the switch would
    // otherwise switch back and forth.
    std::array<UInt32, SDL_NUM_SCANCODES> upTime{};   // each key's last key-up
    std::array<bool, SDL_NUM_SCANCODES> heldAway{};   // let go as the keyboard went
    UInt32 focusBackTime = 0;                         // when the keyboard came back
};

EventState& State()
{
    static EventState* s = new EventState;  // lives to the end: the pump may run from exit paths
    return *s;
}

std::array<std::atomic<UInt8>, 16> keyBytes{};
volatile std::sig_atomic_t terminationRequested = 0;
bool terminationSeen = false;  // a SIGTERM came (kept until the events are reset)

bool EventsRunning() { return SDL_WasInit(SDL_INIT_EVENTS) != 0; }
bool VideoRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool CodeDown(SInt16 k)
{
    return (keyBytes[size_t(k >> 3)].load(std::memory_order_relaxed) >> (k & 7)) & 1;
}

void RebuildKeyMap()
{
    EventState& s = State();
    UInt8 bytes[16] = {};
    for (int sc = 0; sc < SDL_NUM_SCANCODES; sc++) {
        if (!s.scanDown[size_t(sc)]) continue;
        SInt16 k = kKeyTable.code[size_t(sc)];
        if (k >= 0) bytes[k >> 3] |= UInt8(1u << (k & 7));
    }
    for (size_t i = 0; i < 16; i++) keyBytes[i].store(bytes[i], std::memory_order_relaxed);
}

UInt16 ModifiersNow()
{
    EventState& s = State();
    UInt16 m = 0;
    if (CodeDown(kCommandCode)) m |= cmdKey;
    if (CodeDown(kShiftCode) || CodeDown(kRightShiftCode)) m |= shiftKey;
    if (s.capsLock) m |= alphaLock;
    if (CodeDown(kOptionCode) || CodeDown(kRightOptionCode)) m |= optionKey;
    if (CodeDown(kControlCode) || CodeDown(kRightControlCode)) m |= controlKey;
    if (!(s.buttons & 1)) m |= btnState;
    return m;
}

void Enqueue(const EventRecord& e)
{
    EventState& s = State();
    if (s.queue.size() >= kQueueLimit) {
        auto victim = s.queue.begin();
        while (victim != s.queue.end() && victim->what == kHighLevelEvent) ++victim;
        if (victim == s.queue.end()) victim = s.queue.begin();
        s.queue.erase(victim);
    }
    s.queue.push_back(e);
}

EventRecord MakeRecord(UInt16 what, UInt32 message)
{
    EventRecord e{};
    e.what = what;
    e.message = message;
    e.when = TickCount();
    e.where = State().mouse;
    e.modifiers = ModifiersNow();
    return e;
}

// The global position of a point given in an SDL window's coordinates
// (window id 0: the point is already global).
Point GlobalPoint(UInt32 windowID, SInt32 x, SInt32 y)
{
    SInt32 gx = x, gy = y;
    if (windowID != 0) {
        if (SDL_Window* w = SDL_GetWindowFromID(windowID)) {
            int wx = 0, wy = 0;
            SDL_GetWindowPosition(w, &wx, &wy);
            gx += wx;
            gy += wy;
        }
    }
    auto clamp16 = [](SInt32 v) { return SInt16(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
    return Point{clamp16(gy), clamp16(gx)};
}

void RecordMove(SInt32 dx, SInt32 dy)
{
    EventState& s = State();
    s.lastDX += dx;
    s.lastDY += dy;
    auto clamp16 = [](SInt32 v) { return SInt16(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
    if (s.moves.size() >= kMoveLimit) {
        // Fold the oldest two into one rather than lose movement.
        MouseMove a = s.moves.front();
        s.moves.pop_front();
        s.moves.front().dv = clamp16(SInt32(s.moves.front().dv) + a.dv);
        s.moves.front().dh = clamp16(SInt32(s.moves.front().dh) + a.dh);
    }
    s.moves.push_back(MouseMove{clamp16(dy), clamp16(dx)});
}

void HandleKey(const SDL_KeyboardEvent& k, bool& mapDirty)
{
    EventState& s = State();
    SDL_Scancode sc = k.keysym.scancode;
    if (sc < 0 || sc >= SDL_NUM_SCANCODES) return;
    bool down = k.type == SDL_KEYDOWN;
    bool repeat = k.repeat != 0;
    if (down && s.heldAway[size_t(sc)]) {
        repeat = repeat || k.timestamp - s.focusBackTime <= kHeldAwayMs;
        s.heldAway[size_t(sc)] = false;
    } else if (!down) {
        s.upTime[size_t(sc)] = k.timestamp;
        s.heldAway[size_t(sc)] = false;
    }
    if (down && sc == SDL_SCANCODE_CAPSLOCK && !repeat) s.capsLock = !s.capsLock;
    if (s.scanDown[size_t(sc)] != down) {
        s.scanDown[size_t(sc)] = down;
        mapDirty = true;
    }
    SInt16 code = kKeyTable.code[size_t(sc)];
    if (code < 0) return;
    if (mapDirty) {
        // The record carries the modifiers as they are with this key.
        RebuildKeyMap();
        mapDirty = false;
    }
    if (IsModifierCode(code)) return;
    UInt16 mods = UInt16(ModifiersNow() & ~btnState);
    UInt8 ch = CharForKey(sc, (mods & shiftKey) != 0, (mods & alphaLock) != 0);
    UInt16 what = !down ? keyUp : (repeat ? autoKey : keyDown);
    EventRecord e = MakeRecord(what, (UInt32(code) << 8) | ch);
    e.modifiers = mods;
    Enqueue(e);
}

void HandleOne(const SDL_Event& ev, bool& mapDirty, bool& quitQueued, bool& focusSeen)
{
    EventState& s = State();
    switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(ev.key, mapDirty);
        break;
    case SDL_MOUSEMOTION:
        s.mouse = GlobalPoint(ev.motion.windowID, ev.motion.x, ev.motion.y);
        RecordMove(ev.motion.xrel, ev.motion.yrel);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = ev.type == SDL_MOUSEBUTTONDOWN;
        UInt32 bit = ev.button.button >= 1 && ev.button.button <= 32 ? 1u << (ev.button.button - 1) : 0;
        s.buttons = down ? (s.buttons | bit) : (s.buttons & ~bit);
        s.mouse = GlobalPoint(ev.button.windowID, ev.button.x, ev.button.y);
        // The Mac mouse has one button: the left one.
        if (ev.button.button == SDL_BUTTON_LEFT) Enqueue(MakeRecord(down ? mouseDown : mouseUp, 0));
        break;
    }
    case SDL_MOUSEWHEEL: {
        SInt32 dir = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        s.wheelX += ev.wheel.x * dir;
        s.wheelY += ev.wheel.y * dir;
        break;
    }
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
            if (!quitQueued) QueueQuitEvent();
            quitQueued = true;
        } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            s.focus = true;
            focusSeen = true;
            s.focusBackTime = ev.window.timestamp;
        } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            s.focus = false;
            focusSeen = true;
            // The keys SDL let go just before it told of the loss.
            for (size_t sc = 0; sc < s.upTime.size(); ++sc)
                if (s.upTime[sc] && ev.window.timestamp - s.upTime[sc] <= kFocusResetMs) s.heldAway[sc] = true;
        }
        break;
    case SDL_QUIT:
        if (!quitQueued) QueueQuitEvent();
        quitQueued = true;
        break;
    default:
        break;
    }
}

void TerminationHandler(int) { terminationRequested = 1; }

void PushSDLEvent(SDL_Event& ev)
{
    EnsureVideo();
    SDL_PushEvent(&ev);
}

SDL_Cursor* SystemCursor(SInt32 theme)
{
    static SDL_Cursor* arrow = nullptr;
    static SDL_Cursor* wait = nullptr;
    SDL_Cursor*& slot = theme == kThemeWatchCursor ? wait : arrow;
    if (!slot) slot = SDL_CreateSystemCursor(theme == kThemeWatchCursor ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW);
    return slot;
}

// Relative mode, where the pointer stays put and only motion is reported,
// holds only while the mouse is detached and the cursor hidden (play). A
// shown cursor moves with the mouse, so clicks land where it points.
bool RelativeActive()
{
    const EventState& s = State();
    return s.relative && s.hideLevel < 0;
}

void ApplyCursor()
{
    if (!VideoRunning()) return;
    EventState& s = State();
    const bool relative = RelativeActive();
    if (bool(SDL_GetRelativeMouseMode()) != relative) SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(s.hideLevel >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

// The mask bit of an event kind (high-level events have bit 10); 0 for a
// kind that cannot be queued.
UInt16 MaskOf(UInt16 what)
{
    if (what == kHighLevelEvent) return highLevelEventMask;
    return what < 16 ? UInt16(1u << what) : 0;
}

bool Matches(UInt16 mask, UInt16 what) { return (mask & MaskOf(what)) != 0; }

Boolean TakeMatching(UInt16 mask, EventRecord* e, bool remove)
{
    EventState& s = State();
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
        if (!Matches(mask, it->what)) continue;
        if (e) *e = *it;
        if (remove) s.queue.erase(it);
        return true;
    }
    if (e) *e = MakeRecord(nullEvent, 0);
    return false;
}

}  // namespace

// --- Queue

void PumpEvents()
{
    EventState& s = State();
    bool quitQueued = false;
    if (terminationRequested) {
        terminationRequested = 0;
        terminationSeen = true;
        QueueQuitEvent();
        quitQueued = true;
    }
    if (!EventsRunning()) return;
    SDL_PumpEvents();
    bool mapDirty = false;
    bool focusSeen = false;
    SDL_Event ev;
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        HandleOne(ev, mapDirty, quitQueued, focusSeen);
    if (mapDirty) RebuildKeyMap();
    if (VideoRunning()) PresentExposedWindows();
    // Focus moving from one of our windows to another is no switch: only the
    // state at the end of the pump counts.
    if (focusSeen && s.focus != s.front) {
        s.front = s.focus;
        Enqueue(MakeRecord(osEvt, (suspendResumeMessage << 24) | (s.front ? resumeFlag : 0)));
    }
}

// The event fetches fire the due event-loop timers first, so timers (the
// music feed among them) run in every loop that fetches events: the main
// loop, the modal loops, and the screens that fetch with GetNextEvent.
Boolean GetNextEvent(UInt16 mask, EventRecord* e)
{
    RunEventLoopTimers();
    PumpEvents();
    return TakeMatching(mask, e, true);
}

Boolean WaitNextEvent(UInt16 mask, EventRecord* e, UInt32 sleepTicks, void*)
{
    RunEventLoopTimers();
    UInt64 deadline = TicksToNanoseconds(NanosecondsToTicks(CurrentClock().Nanoseconds()) + sleepTicks);
    for (;;) {
        PumpEvents();
        if (TakeMatching(mask, e, true)) return true;
        UInt64 now = CurrentClock().Nanoseconds();
        if (now >= deadline) return false;
        UInt64 step = now + kNanosecondsPerTick / 4;
        SleepUntilNanoseconds(step < deadline ? step : deadline);
    }
}

Boolean EventAvail(UInt16 mask, EventRecord* e)
{
    PumpEvents();
    return TakeMatching(mask, e, false);
}

void FlushEvents(UInt16 mask, UInt16 stopMask)
{
    PumpEvents();
    EventState& s = State();
    for (auto it = s.queue.begin(); it != s.queue.end();) {
        if (Matches(stopMask, it->what)) break;
        if (Matches(mask, it->what))
            it = s.queue.erase(it);
        else
            ++it;
    }
}

OSErr PostEventRecord(const EventRecord& e)
{
    if (!MaskOf(e.what)) return evtNotEnb;
    Enqueue(e);
    return noErr;
}

Boolean ReceiveNextEvent(UInt32 numTypes, const EventTypeSpec* list, EventRecord* e)
{
    RunEventLoopTimers();
    UInt16 mask = highLevelEventMask;
    for (UInt32 i = 0; list && i < numTypes; i++) {
        if (list[i].eventClass == kEventClassKeyboard) {
            if (list[i].eventKind == kEventRawKeyDown) mask |= keyDownMask;
            if (list[i].eventKind == kEventRawKeyRepeat) mask |= autoKeyMask;
            if (list[i].eventKind == kEventRawKeyUp) mask |= keyUpMask;
        } else if (list[i].eventClass == kEventClassMouse) {
            if (list[i].eventKind == kEventMouseDown) mask |= mDownMask;
            if (list[i].eventKind == kEventMouseUp) mask |= mUpMask;
        }
    }
    if (!GetNextEvent(mask, e)) return false;
    // In this mode the system's own handler sees the keys first: Command-Q is
    // its application menu's Quit, which sends the quit event (as the close
    // box does) and goes no further.
    if (IsQuitKey(*e)) {
        QueueQuitEvent();
        e->what = nullEvent;
        return false;
    }
    return true;
}

bool IsQuitKey(const EventRecord& e)
{
    return (e.what == keyDown || e.what == autoKey) && std::toupper(int(e.message & 0xFF)) == 'Q' &&
           (e.modifiers & (cmdKey | shiftKey | optionKey | controlKey)) == cmdKey;
}

// --- Keyboard

void GetKeys(KeyMap keys)
{
    if (!keys) return;
    UInt8 bytes[16];
    for (size_t i = 0; i < 16; i++) bytes[i] = keyBytes[i].load(std::memory_order_relaxed);
    std::memcpy(keys, bytes, 16);
}

SInt16 MacKeyCodeFromScancode(int sdlScancode)
{
    if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return -1;
    return kKeyTable.code[size_t(sdlScancode)];
}

UInt16 CurrentModifiers() { return ModifiersNow(); }

UInt8 CharFromKeyCode(SInt16 code, UInt16 modifiers)
{
    if (code < 0 || code > 127) return 0;
    for (const KeyPair& p : kKeyPairs)
        if (p.code == code) return CharForKey(p.scancode, (modifiers & shiftKey) != 0, (modifiers & alphaLock) != 0);
    return 0;
}

UInt32 WindowMessage(WindowRef window) { return UInt32(reinterpret_cast<uintptr_t>(window)); }

WindowRef WindowFromMessage(UInt32 message)
{
    if (message == 0) return nullptr;
    for (WindowRef w = FrontWindow(); w; w = GetNextWindow(w))
        if (WindowMessage(w) == message) return w;
    return nullptr;
}

// --- Mouse and cursor

Boolean Button() { return (State().buttons & 1) != 0; }

void GetGlobalMouse(Point* p)
{
    if (p) *p = State().mouse;
}

void GetMouse(Point* p)
{
    if (!p) return;
    *p = State().mouse;
    GlobalToLocal(p);
}

Boolean TakeMouseMovedEvent(SInt16* dv, SInt16* dh)
{
    EventState& s = State();
    if (s.moves.empty()) return false;
    MouseMove m = s.moves.front();
    s.moves.pop_front();
    if (dv) *dv = m.dv;
    if (dh) *dh = m.dh;
    return true;
}

void GetLastMouseDelta(SInt32* dx, SInt32* dy)
{
    EventState& s = State();
    if (dx) *dx = s.lastDX;
    if (dy) *dy = s.lastDY;
    s.lastDX = s.lastDY = 0;
}

void GetMouseWheel(SInt32* dx, SInt32* dy)
{
    PumpEvents();
    EventState& s = State();
    if (dx) *dx = s.wheelX;
    if (dy) *dy = s.wheelY;
    s.wheelX = s.wheelY = 0;
}

SInt32 WarpMouseCursorPosition(float x, float y)
{
    EventState& s = State();
    auto clamp16 = [](float v) { return SInt16(v < -32768.f ? -32768 : v > 32767.f ? 32767 : SInt32(v)); };
    s.mouse = Point{clamp16(y), clamp16(x)};
    s.injectedMouse = s.mouse;
    if (VideoRunning()) SDL_WarpMouseGlobal(int(x), int(y));
    return 0;
}

SInt32 AssociateMouseAndMouseCursorPosition(Boolean connected)
{
    EventState& s = State();
    s.relative = !connected;
    ApplyCursor();
    return 0;
}

void ShowCursor()
{
    EventState& s = State();
    if (s.hideLevel < 0) s.hideLevel++;
    ApplyCursor();
}

void HideCursor()
{
    State().hideLevel--;
    ApplyCursor();
}

SInt32 ShowCursorFully()
{
    EventState& s = State();
    const SInt32 raised = s.hideLevel < 0 ? -s.hideLevel : 0;
    s.hideLevel = 0;
    ApplyCursor();
    return raised;
}

void HideCursorLevels(SInt32 levels)
{
    if (levels <= 0) return;
    State().hideLevel -= levels;
    ApplyCursor();
}

void InitCursor()
{
    State().hideLevel = 0;
    SetThemeCursor(kThemeArrowCursor);
    ApplyCursor();
}

Boolean CursorIsVisible() { return State().hideLevel >= 0; }

Boolean MouseIsRelative() { return RelativeActive(); }

void SetThemeCursor(SInt32 cursor)
{
    State().themeCursor = cursor;
    if (!VideoRunning()) return;
    if (SDL_Cursor* c = SystemCursor(cursor)) SDL_SetCursor(c);
}

CursHandle GetCursor(SInt16 id)
{
    Handle h = GetResource(FourCC("CURS"), id);
    if (!h || GetHandleSize(h) < Size(sizeof(Cursor))) return nullptr;
    return reinterpret_cast<CursHandle>(h);
}

void SetCursor(const Cursor* cursor)
{
    if (!cursor || !VideoRunning()) return;
    // Cursors made once stay for the run (a program shows only a few).
    static std::map<std::string, SDL_Cursor*> made;
    const std::string key(reinterpret_cast<const char*>(cursor), sizeof(Cursor));
    SDL_Cursor*& c = made[key];
    if (!c) {
        const int v = std::clamp(int(SInt16((cursor->hotSpot[0] << 8) | cursor->hotSpot[1])), 0, 15);
        const int h = std::clamp(int(SInt16((cursor->hotSpot[2] << 8) | cursor->hotSpot[3])), 0, 15);
        c = SDL_CreateCursor(cursor->data, cursor->mask, 16, 16, h, v);
    }
    if (c) SDL_SetCursor(c);
}

// --- Process

Boolean IsProcessFront() { return State().front; }

void SysBeep(SInt16)
{
    State().beeps++;
    PlayAlertSound();
}
SInt32 SysBeepCount() { return State().beeps; }

void InstallTerminationSignal()
{
    struct sigaction sa{};
    sa.sa_handler = TerminationHandler;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
}

bool TerminationSignalled()
{
    return terminationSeen || terminationRequested;
}

// --- Scripted events

void InjectKey(int sdlScancode, bool down, bool repeat)
{
    if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return;
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.repeat = repeat ? 1 : 0;
    ev.key.keysym.scancode = SDL_Scancode(sdlScancode);
    PushSDLEvent(ev);
}

void InjectMouseButton(int button, bool down, SInt16 h, SInt16 v)
{
    SDL_Event ev{};
    ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    ev.button.button = UInt8(button);
    ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = 1;
    ev.button.x = h;
    ev.button.y = v;
    PushSDLEvent(ev);
}

void InjectMouseMotion(SInt16 h, SInt16 v)
{
    EventState& s = State();
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.x = h;
    ev.motion.y = v;
    ev.motion.xrel = h - s.injectedMouse.h;
    ev.motion.yrel = v - s.injectedMouse.v;
    s.injectedMouse = Point{v, h};
    PushSDLEvent(ev);
}

void InjectMouseWheel(SInt32 dx, SInt32 dy)
{
    SDL_Event ev{};
    ev.type = SDL_MOUSEWHEEL;
    ev.wheel.x = dx;
    ev.wheel.y = dy;
    ev.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    PushSDLEvent(ev);
}

void InjectWindowClose(UInt32 sdlWindowID)
{
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = SDL_WINDOWEVENT_CLOSE;
    ev.window.windowID = sdlWindowID;
    PushSDLEvent(ev);
}

void InjectWindowFocus(bool gained)
{
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    PushSDLEvent(ev);
}

void InjectQuit()
{
    SDL_Event ev{};
    ev.type = SDL_QUIT;
    PushSDLEvent(ev);
}

void ResetEventsForTesting()
{
    if (EventsRunning()) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    terminationRequested = 0;
    terminationSeen = false;
    EventState& s = State();
    s.queue.clear();
    s.moves.clear();
    s.scanDown.fill(false);
    s.upTime.fill(0);
    s.heldAway.fill(false);
    s.focusBackTime = 0;
    s.capsLock = false;
    s.buttons = 0;
    s.lastDX = s.lastDY = 0;
    s.wheelX = s.wheelY = 0;
    s.front = s.focus = true;
    s.injectedMouse = s.mouse;
    RebuildKeyMap();
}

}  // namespace mac
