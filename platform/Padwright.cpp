#include "platform/Padwright.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/Time.h"

namespace mac {

namespace {

// What a need is bound to.
enum class Bind : UInt8 {
    kNone,
    kButton,        // one controller button
    kButtonOrStick, // a d-pad button, or the left stick past half way
    kTrigger,       // a trigger past half way
    kStick,         // the right stick as a two-axis state
};

struct Binding {
    const char* name;
    Bind how;
    SDL_GameControllerButton button;
    SDL_GameControllerAxis axis;  // stick axis or trigger
    SInt8 sign;                   // stick direction: -1 or +1
};

constexpr Binding kBindings[] = {
    {"Up", Bind::kButtonOrStick, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_AXIS_LEFTY, -1},
    {"Down", Bind::kButtonOrStick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_AXIS_LEFTY, 1},
    {"Left", Bind::kButtonOrStick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_AXIS_LEFTX, -1},
    {"Right", Bind::kButtonOrStick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_AXIS_LEFTX, 1},
    {"Jump", Bind::kButton, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_AXIS_INVALID, 0},
    {"Shoot", Bind::kButton, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_AXIS_INVALID, 0},
    {"Action", Bind::kButton, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_AXIS_INVALID, 0},
    {"Duck", Bind::kButton, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_AXIS_INVALID, 0},
    {"Aim Up", Bind::kButton, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_AXIS_INVALID, 0},
    {"Aim Down", Bind::kTrigger, SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1},
    {"Aiming", Bind::kStick, SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_RIGHTX, 0},
    {"Teleport", Bind::kTrigger, SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1},
    {"Weapon", Bind::kButton, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_AXIS_INVALID, 0},
    {"Pause", Bind::kButton, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_AXIS_INVALID, 0},
    {"Escape", Bind::kButton, SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_AXIS_INVALID, 0},
};

// Half way along a stick or trigger.
constexpr SInt16 kHalfWay = 16384;

struct Need {
    const Binding* binding = nullptr;
    OSType kind = 0;
    UInt8 down = 0;  // the state last seen
};

struct Helper {
    bool started = false;
    bool subsystem = false;  // the game-controller subsystem is ours to stop
    std::vector<SDL_GameController*> pads;
    std::vector<Need> needs;
    std::deque<PadWEvent> queue;
};

Helper& State()
{
    static Helper helper;
    return helper;
}

bool StartSubsystem()
{
    Helper& h = State();
    if (h.subsystem) return true;
    // Controllers keep working while another program has the focus, as a
    // device driver's input does.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    h.subsystem = true;
    return true;
}

// Opens controllers that appeared and closes those that went away.
void RefreshPads()
{
    Helper& h = State();
    SDL_GameControllerUpdate();
    for (auto it = h.pads.begin(); it != h.pads.end();) {
        if (!SDL_GameControllerGetAttached(*it)) {
            SDL_GameControllerClose(*it);
            it = h.pads.erase(it);
        } else {
            ++it;
        }
    }
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        bool open = false;
        for (SDL_GameController* pad : h.pads)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) open = true;
        if (open) continue;
        if (SDL_GameController* pad = SDL_GameControllerOpen(i)) h.pads.push_back(pad);
    }
}

bool PadHolds(SDL_GameController* pad, const Binding& b)
{
    switch (b.how) {
    case Bind::kButton:
        return SDL_GameControllerGetButton(pad, b.button) != 0;
    case Bind::kButtonOrStick: {
        if (SDL_GameControllerGetButton(pad, b.button)) return true;
        const int v = SDL_GameControllerGetAxis(pad, b.axis);
        return b.sign < 0 ? v <= -kHalfWay : v >= kHalfWay;
    }
    case Bind::kTrigger:
        return SDL_GameControllerGetAxis(pad, b.axis) >= kHalfWay;
    default:
        return false;
    }
}

UInt8 NeedHeld(const Need& need)
{
    if (!need.binding || need.kind != kPadWButton) return 0;
    for (SDL_GameController* pad : State().pads)
        if (PadHolds(pad, *need.binding)) return 1;
    return 0;
}

// Compares every need with its state last seen; changes are queued in need
// order, or only taken as seen.
void Poll(bool queueChanges)
{
    Helper& h = State();
    RefreshPads();
    const UInt64 now = CurrentClock().Nanoseconds();
    for (std::size_t i = 0; i < h.needs.size(); ++i) {
        Need& need = h.needs[i];
        const UInt8 held = NeedHeld(need);
        if (held == need.down) continue;
        need.down = held;
        if (!queueChanges) continue;
        PadWEvent e{};
        e.timeStamp[0] = UInt32(now);
        e.timeStamp[1] = UInt32(now >> 32);
        e.element = UInt32(i + 1);
        e.refCon = UInt32(i);
        e.data = held;
        h.queue.push_back(e);
    }
}

// An SDL axis (-32768..32767) spread over the full 32-bit range: -32768 gives
// 0, 32767 gives 0xFFFFFFFF and the rest position 0x80008000.
UInt32 SpreadAxis(int v) { return UInt32(v + 32768) * 65537u; }

}  // namespace

SInt32 PadWStartup(PadWBundleRef bundle)
{
    if (!bundle || !StartSubsystem()) return kPadWNotStartedErr;
    State().started = true;
    RefreshPads();
    return 0;
}

SInt32 PadWConfigure(SInt32) { return State().started ? 0 : kPadWNotStartedErr; }

UInt32 PadWInit(SInt32 count, const PadWNeed* needs, PadWElementRef* elements, OSType, SInt32, SInt32, SInt32, SInt32)
{
    Helper& h = State();
    if (!h.started) return UInt32(kPadWNotStartedErr);
    if (count < 1 || count > kPadWMaxNeeds || !needs || !elements) return UInt32(kPadWParamErr);
    h.needs.assign(std::size_t(count), Need{});
    h.queue.clear();
    for (SInt32 i = 0; i < count; ++i) {
        const PadWNeed& in = needs[i];
        const std::size_t length = in.name[0] > 63 ? 63 : in.name[0];
        Need& need = h.needs[std::size_t(i)];
        need.kind = in.kind;
        for (const Binding& b : kBindings) {
            if (std::strlen(b.name) == length && std::memcmp(b.name, in.name + 1, length) == 0) {
                const bool axis = b.how == Bind::kStick;
                if (axis == (in.kind == kPadWAxis)) need.binding = &b;
                break;
            }
        }
        elements[i] = PadWElementRef(i + 1);
    }
    Poll(false);  // what is held now is no press
    return 0;
}

SInt32 PadWElementList_Flush(PadWElementListRef)
{
    Helper& h = State();
    if (!h.started) return kPadWNotStartedErr;
    h.queue.clear();
    Poll(false);
    return 0;
}

SInt32 PadWElement_GetComplexState(PadWElementRef element, UInt32 size, void* state)
{
    Helper& h = State();
    if (!h.started) return kPadWNotStartedErr;
    if (!state || size < 8 || element < 1 || element > h.needs.size()) return kPadWParamErr;
    const Need& need = h.needs[element - 1];
    if (need.kind != kPadWAxis) return kPadWParamErr;
    RefreshPads();
    // The controller pushed furthest from the centre on each axis wins.
    int x = 0;
    int y = 0;
    if (need.binding) {
        for (SDL_GameController* pad : h.pads) {
            const int px = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
            const int py = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY);
            if (std::abs(px) > std::abs(x)) x = px;
            if (std::abs(py) > std::abs(y)) y = py;
        }
    }
    const PadWAxisState out{SpreadAxis(x), SpreadAxis(y), 0};
    std::memcpy(state, &out, size < sizeof out ? size : sizeof out);
    return 0;
}

SInt32 PadWElementList_GetNextEvent(PadWElementListRef, UInt32 size, PadWEvent* event, Boolean* wasEvent)
{
    Helper& h = State();
    if (wasEvent) *wasEvent = 0;
    if (!h.started) return kPadWNotStartedErr;
    if (!event || !wasEvent || size < sizeof(PadWEvent)) return kPadWParamErr;
    if (h.queue.empty()) Poll(true);
    if (h.queue.empty()) return 0;
    *event = h.queue.front();
    h.queue.pop_front();
    *wasEvent = 1;
    return 0;
}

PadWBundleRef PadWCreateBundle() { return StartSubsystem() ? &State() : nullptr; }

void* PadWFunctionByName(PadWBundleRef bundle, const char* name)
{
    if (!bundle || !name) return nullptr;
    struct Entry {
        const char* name;
        void* function;
    };
    const Entry entries[] = {
        {"PadWStartup", reinterpret_cast<void*>(&PadWStartup)},
        {"PadWConfigure", reinterpret_cast<void*>(&PadWConfigure)},
        {"PadWInit", reinterpret_cast<void*>(&PadWInit)},
        {"PadWElementList_Flush", reinterpret_cast<void*>(&PadWElementList_Flush)},
        {"PadWElement_GetComplexState", reinterpret_cast<void*>(&PadWElement_GetComplexState)},
        {"PadWElementList_GetNextEvent", reinterpret_cast<void*>(&PadWElementList_GetNextEvent)},
    };
    for (const Entry& e : entries)
        if (std::strcmp(e.name, name) == 0) return e.function;
    return nullptr;
}

void PadWShutdown()
{
    Helper& h = State();
    for (SDL_GameController* pad : h.pads) SDL_GameControllerClose(pad);
    h.pads.clear();
    h.needs.clear();
    h.queue.clear();
    h.started = false;
    if (h.subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    h.subsystem = false;
}

}  // namespace mac
