#include "platform/Padwright.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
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

// The scripted controller of GH3_VIRTUAL_PAD: one SDL virtual game
// controller, its buttons and axes numbered as SDL's standard layout, set
// from the lines of a file read without blocking.
struct ScriptedPad {
    static constexpr int kButtons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    static constexpr int kAxes = SDL_CONTROLLER_AXIS_MAX;
    static constexpr std::size_t kLongestLine = 200;

    int fd = -1;
    int device = -1;
    SDL_Joystick* stick = nullptr;
    std::string partial;    // the start of a line whose end has not come yet
    bool overlong = false;  // the line being read is dropped up to its end
    bool waiting = false;   // a line changed the controller: no more until a look finds no event
    bool warned = false;    // a line was ignored and said so
    UInt8 buttons[kButtons] = {};
    SInt16 axes[kAxes] = {};
};

struct Helper {
    bool started = false;
    bool subsystem = false;  // the game-controller subsystem is ours to stop
    std::vector<SDL_GameController*> pads;
    std::vector<Need> needs;
    std::deque<PadWEvent> queue;
    ScriptedPad script;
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

// ---- The scripted controller ------------------------------------------------

constexpr SInt16 kTriggerRest = -32768;  // a trigger's raw axis when let go

bool IsTrigger(int axis)
{
    return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

// Attaches the controller and opens the file GH3_VIRTUAL_PAD names, when it
// names one; a file that cannot be opened leaves no controller.
void AttachScriptedPad()
{
    ScriptedPad& p = State().script;
    const char* path = std::getenv("GH3_VIRTUAL_PAD");
    if (!path || !*path || p.fd >= 0) return;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "GH3_VIRTUAL_PAD: cannot open \"%s\" (%s); no virtual controller\n", path,
                     std::strerror(errno));
        return;
    }
    const int device =
        SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, ScriptedPad::kAxes, ScriptedPad::kButtons, 0);
    SDL_Joystick* stick = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    if (!stick) {
        std::fprintf(stderr, "GH3_VIRTUAL_PAD: no virtual controller (%s)\n", SDL_GetError());
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        close(fd);
        return;
    }
    p = ScriptedPad{};
    p.fd = fd;
    p.device = device;
    p.stick = stick;
    for (int axis = 0; axis < ScriptedPad::kAxes; ++axis) {
        p.axes[axis] = IsTrigger(axis) ? kTriggerRest : 0;
        SDL_JoystickSetVirtualAxis(stick, axis, p.axes[axis]);
    }
}

void DetachScriptedPad()
{
    ScriptedPad& p = State().script;
    if (p.stick) SDL_JoystickClose(p.stick);
    if (p.device >= 0) SDL_JoystickDetachVirtual(p.device);
    if (p.fd >= 0) close(p.fd);
    p = ScriptedPad{};
}

// One line, "button NAME 0|1" or "axis NAME VALUE" (a stick from -32768 to
// 32767, a trigger from 0 to 32767), names as SDL's game controller names
// them. -1 when it does not parse, else whether it changed the controller.
int ApplyScriptLine(ScriptedPad& p, std::string_view line)
{
    std::string_view word[3];
    int words = 0;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        const std::size_t end = line.find_first_of(" \t\r", i);
        const std::size_t stop = end == std::string_view::npos ? line.size() : end;
        if (words == 3) return -1;
        word[words++] = line.substr(i, stop - i);
        i = stop;
    }
    if (words != 3) return -1;
    int value = 0;
    const char* first = word[2].data();
    const char* last = first + word[2].size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc{} || ptr != last) return -1;
    const std::string name(word[1]);
    if (word[0] == "button") {
        const int b = SDL_GameControllerGetButtonFromString(name.c_str());
        if (b < 0 || b >= ScriptedPad::kButtons || (value != 0 && value != 1)) return -1;
        if (p.buttons[b] == value) return 0;
        p.buttons[b] = UInt8(value);
        SDL_JoystickSetVirtualButton(p.stick, b, UInt8(value));
        return 1;
    }
    if (word[0] == "axis") {
        const int a = SDL_GameControllerGetAxisFromString(name.c_str());
        if (a < 0 || a >= ScriptedPad::kAxes) return -1;
        if (IsTrigger(a) ? (value < 0 || value > 32767) : (value < -32768 || value > 32767)) return -1;
        // A trigger's 0..32767 is its raw axis over the full range.
        const SInt16 raw = IsTrigger(a) ? SInt16(value * 2 + kTriggerRest) : SInt16(value);
        if (p.axes[a] == raw) return 0;
        p.axes[a] = raw;
        SDL_JoystickSetVirtualAxis(p.stick, a, raw);
        return 1;
    }
    return -1;
}

// Applies the file's whole lines up to the first that changes the
// controller; then no more is read until the event queue has been asked and
// had nothing, so that a caller that asks until no event comes meets each
// change on a look of its own.
void ReadScript()
{
    ScriptedPad& p = State().script;
    if (p.fd < 0 || p.waiting) return;
    for (;;) {
        const std::size_t end = p.partial.find('\n');
        if (end == std::string::npos) {
            char bytes[256];
            const ssize_t n = read(p.fd, bytes, sizeof bytes);
            if (n <= 0) return;  // nothing more now (or the writer is gone)
            for (ssize_t i = 0; i < n; ++i) {
                if (p.overlong) {
                    p.overlong = bytes[i] != '\n';
                    continue;
                }
                p.partial += bytes[i];
                if (bytes[i] == '\n') continue;
                const std::size_t start = p.partial.rfind('\n') + 1;  // the line being read
                if (p.partial.size() - start > ScriptedPad::kLongestLine) {
                    // A line this long is no command: dropped up to its end.
                    if (!p.warned) std::fprintf(stderr, "GH3_VIRTUAL_PAD: ignored an overlong line\n");
                    p.warned = true;
                    p.partial.erase(start);
                    p.overlong = true;
                }
            }
            continue;
        }
        const std::string line = p.partial.substr(0, end);
        p.partial.erase(0, end + 1);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const int changed = ApplyScriptLine(p, line);
        if (changed < 0 && !p.warned) {
            std::fprintf(stderr,
                         "GH3_VIRTUAL_PAD: ignored \"%s\" (lines are \"button NAME 0|1\" or \"axis NAME VALUE\"); "
                         "no further such line is reported\n",
                         line.c_str());
            p.warned = true;
        }
        if (changed > 0) {
            p.waiting = true;
            return;
        }
    }
}

// ---- The controllers ----------------------------------------------------------

// Opens controllers that appeared and closes those that went away; the
// scripted controller's lines are read first (not at the start nor by a
// flush, which take what they find as seen).
void RefreshPads(bool readScript = true)
{
    Helper& h = State();
    if (readScript) ReadScript();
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
void Poll(bool queueChanges, bool readScript = true)
{
    Helper& h = State();
    RefreshPads(readScript);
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
    AttachScriptedPad();
    RefreshPads(false);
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
    Poll(false, false);  // what is held now is no press
    return 0;
}

SInt32 PadWElementList_Flush(PadWElementListRef)
{
    Helper& h = State();
    if (!h.started) return kPadWNotStartedErr;
    h.queue.clear();
    Poll(false, false);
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
    if (h.queue.empty()) {
        h.script.waiting = false;  // a look has ended: the script's next line may come
        return 0;
    }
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
    DetachScriptedPad();
    h.needs.clear();
    h.queue.clear();
    h.started = false;
    if (h.subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    h.subsystem = false;
}

}  // namespace mac
