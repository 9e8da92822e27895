// The input-device helper over SDL's game controllers, driven by SDL's
// virtual joystick: the fifteen needs and their bindings, events in need
// order, the flush, the aiming stick's state, a controller going away, the
// checks on what a caller passes, and the scripted controller of
// GH3_VIRTUAL_PAD fed through a FIFO.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Padwright.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using namespace mac;

struct NeedSpec {
    const char* name;
    OSType kind;
    OSType label;
};

// The game's fifteen needs, in its order.
const NeedSpec kNeeds[15] = {
    {"Up", kPadWButton, FourCC("move")},     {"Down", kPadWButton, FourCC("move")},
    {"Left", kPadWButton, FourCC("move")},   {"Right", kPadWButton, FourCC("move")},
    {"Jump", kPadWButton, FourCC("fire")},   {"Shoot", kPadWButton, FourCC("jump")},
    {"Action", kPadWButton, FourCC("none")}, {"Duck", kPadWButton, FourCC("none")},
    {"Aim Up", kPadWButton, FourCC("none")}, {"Aim Down", kPadWButton, FourCC("none")},
    {"Aiming", kPadWAxis, FourCC("none")},   {"Teleport", kPadWButton, FourCC("optn")},
    {"Weapon", kPadWButton, FourCC("none")}, {"Pause", kPadWButton, FourCC("paus")},
    {"Escape", kPadWButton, FourCC("strt")},
};

PadWNeed MakeNeed(const NeedSpec& spec)
{
    PadWNeed need{};
    need.name[0] = UInt8(std::strlen(spec.name));
    std::memcpy(need.name + 1, spec.name, need.name[0]);
    need.kind = spec.kind;
    need.label = spec.label;
    return need;
}

struct SeenEvent {
    UInt32 refCon;
    SInt32 data;
    bool operator==(const SeenEvent&) const = default;
};

std::ostream& operator<<(std::ostream& os, const SeenEvent& s)
{
    return os << "(" << s.refCon << "," << s.data << ")";
}

// The virtual controller's buttons and axes, in the order of SDL's mapping
// for it.
enum VButton { A = 0, B = 1, X = 2, Y = 3, Back = 4, Start = 6, LShoulder = 9, RShoulder = 10, DUp = 11, DDown = 12,
               DLeft = 13, DRight = 14 };
enum VAxis { LeftX = 0, LeftY = 1, RightX = 2, RightY = 3, LTrigger = 4, RTrigger = 5 };

class Padwright : public ::testing::Test {
protected:
    void SetUp() override
    {
        bundle = PadWCreateBundle();
        ASSERT_NE(bundle, nullptr) << SDL_GetError();
        ASSERT_EQ(PadWStartup(bundle), 0);
        Attach();
        for (int i = 0; i < 15; ++i) needs[i] = MakeNeed(kNeeds[i]);
        ASSERT_EQ(PadWInit(15, needs, elements, FourCC("GH3x"), 1, 0, 128, 0), 0u);
    }
    void TearDown() override
    {
        Detach();
        PadWShutdown();
    }

    void Attach()
    {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(device);
        ASSERT_NE(stick, nullptr);
        Axis(LTrigger, Rest(LTrigger));
        Axis(RTrigger, Rest(RTrigger));
    }
    void Detach()
    {
        if (stick) SDL_JoystickClose(stick);
        stick = nullptr;
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        device = -1;
    }
    void Press(int button, bool down = true) { SDL_JoystickSetVirtualButton(stick, button, down ? 1 : 0); }
    void Axis(int axis, SInt16 value) { SDL_JoystickSetVirtualAxis(stick, axis, value); }
    // A trigger at rest is at the bottom of its raw range, a stick in the middle.
    static SInt16 Rest(int axis) { return axis == LTrigger || axis == RTrigger ? -32768 : 0; }

    // Every event the helper has now.
    std::vector<SeenEvent> Drain()
    {
        std::vector<SeenEvent> out;
        PadWEvent e{};
        Boolean was = 0;
        while (PadWElementList_GetNextEvent(nullptr, sizeof e, &e, &was) == 0 && was) {
            EXPECT_EQ(e.element, e.refCon + 1);
            out.push_back({e.refCon, e.data});
        }
        return out;
    }

    PadWAxisState Aim()
    {
        PadWAxisState s{1, 1, 1};
        EXPECT_EQ(PadWElement_GetComplexState(elements[10], sizeof s, &s), 0);
        return s;
    }

    PadWBundleRef bundle = nullptr;
    int device = -1;
    SDL_Joystick* stick = nullptr;
    PadWNeed needs[15];
    PadWElementRef elements[15] = {};
};

TEST_F(Padwright, EachNeedHasItsElement)
{
    for (UInt32 i = 0; i < 15; ++i) EXPECT_EQ(elements[i], i + 1);
    EXPECT_TRUE(Drain().empty()) << "nothing held yet";
}

TEST_F(Padwright, EveryButtonNeedFiresFromItsControl)
{
    struct Case {
        UInt32 need;
        int button;  // -1: an axis instead
        int axis;
        SInt16 value;
    };
    const Case cases[] = {
        {0, DUp, 0, 0},      {1, DDown, 0, 0},         {2, DLeft, 0, 0},           {3, DRight, 0, 0},
        {0, -1, LeftY, -32768}, {1, -1, LeftY, 32767}, {2, -1, LeftX, -20000},     {3, -1, LeftX, 20000},
        {4, A, 0, 0},        {5, X, 0, 0},             {6, B, 0, 0},               {7, LShoulder, 0, 0},
        {8, RShoulder, 0, 0}, {9, -1, RTrigger, 32767}, {11, -1, LTrigger, 20000}, {12, Y, 0, 0},
        {13, Start, 0, 0},   {14, Back, 0, 0},
    };
    for (const Case& c : cases) {
        if (c.button >= 0) Press(c.button);
        else Axis(c.axis, c.value);
        EXPECT_EQ(Drain(), (std::vector<SeenEvent>{{c.need, 1}})) << "need " << c.need;
        if (c.button >= 0) Press(c.button, false);
        else Axis(c.axis, Rest(c.axis));
        EXPECT_EQ(Drain(), (std::vector<SeenEvent>{{c.need, 0}})) << "need " << c.need;
    }
    // Less than half way is no press; the aiming stick makes no events.
    Axis(LeftX, 16000);
    Axis(RTrigger, -1000);  // a trigger's raw range starts at -32768
    Axis(RightX, 32767);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(Padwright, ChangesComeInNeedOrderAndAHeldControlRepeatsNothing)
{
    Press(Back);
    Press(A);
    Press(DUp);
    EXPECT_EQ(Drain(), (std::vector<SeenEvent>{{0, 1}, {4, 1}, {14, 1}}));
    EXPECT_TRUE(Drain().empty());
    Press(A, false);
    EXPECT_EQ(Drain(), (std::vector<SeenEvent>{{4, 0}}));
}

TEST_F(Padwright, AFlushForgetsPressesButNotTheirRelease)
{
    Press(B);
    ASSERT_EQ(PadWElementList_Flush(nullptr), 0);
    EXPECT_TRUE(Drain().empty()) << "the press was flushed";
    Press(B, false);
    EXPECT_EQ(Drain(), (std::vector<SeenEvent>{{6, 0}}));

    // Queued but not yet taken events go too.
    Press(Y);
    Press(Start);
    PadWEvent e{};
    Boolean was = 0;
    ASSERT_EQ(PadWElementList_GetNextEvent(nullptr, sizeof e, &e, &was), 0);
    ASSERT_TRUE(was);
    EXPECT_EQ(e.refCon, 12u);
    PadWElementList_Flush(nullptr);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(Padwright, TheAimingStickCoversTheFullRange)
{
    EXPECT_EQ(Aim().horizontal, 0x80008000u);
    EXPECT_EQ(Aim().vertical, 0x80008000u);
    Axis(RightX, -32768);
    Axis(RightY, 32767);
    PadWAxisState s = Aim();
    EXPECT_EQ(s.horizontal, 0u);
    EXPECT_EQ(s.vertical, 0xFFFFFFFFu);
    EXPECT_EQ(s.unused, 0u);
    EXPECT_EQ(s.horizontal >> 25, 0u);
    EXPECT_EQ(0x80008000u >> 25, 64u) << "the centre reads as the middle of 0..127";

    // Only the two words asked for are written.
    UInt32 two[3] = {7, 7, 7};
    EXPECT_EQ(PadWElement_GetComplexState(elements[10], 8, two), 0);
    EXPECT_EQ(two[2], 7u);
}

TEST_F(Padwright, AControllerThatGoesAwayReleasesWhatItHeld)
{
    Press(A);
    EXPECT_EQ(Drain(), (std::vector<SeenEvent>{{4, 1}}));
    Detach();
    EXPECT_EQ(Drain(), (std::vector<SeenEvent>{{4, 0}}));
    Attach();
    Press(X);
    EXPECT_EQ(Drain(), (std::vector<SeenEvent>{{5, 1}})) << "a controller plugged in later counts";
}

TEST_F(Padwright, BadArgumentsAreRefused)
{
    PadWEvent e{};
    Boolean was = 1;
    EXPECT_EQ(PadWElementList_GetNextEvent(nullptr, sizeof e - 1, &e, &was), kPadWParamErr);
    EXPECT_EQ(was, 0);
    EXPECT_EQ(PadWElementList_GetNextEvent(nullptr, sizeof e, nullptr, &was), kPadWParamErr);

    PadWAxisState s{};
    EXPECT_EQ(PadWElement_GetComplexState(elements[4], sizeof s, &s), kPadWParamErr) << "a button";
    EXPECT_EQ(PadWElement_GetComplexState(0, sizeof s, &s), kPadWParamErr);
    EXPECT_EQ(PadWElement_GetComplexState(16, sizeof s, &s), kPadWParamErr);
    EXPECT_EQ(PadWElement_GetComplexState(elements[10], 7, &s), kPadWParamErr);

    PadWElementRef more[kPadWMaxNeeds + 1];
    EXPECT_EQ(PadWInit(0, needs, more, 0, 0, 0, 0, 0), UInt32(kPadWParamErr));
    EXPECT_EQ(PadWInit(kPadWMaxNeeds + 1, needs, more, 0, 0, 0, 0, 0), UInt32(kPadWParamErr));
    EXPECT_EQ(PadWInit(15, nullptr, more, 0, 0, 0, 0, 0), UInt32(kPadWParamErr));

    // A name too long for its record, an unknown name and a kind that does
    // not fit the name register but never fire.
    PadWNeed odd[3] = {MakeNeed({"Jump", kPadWButton, 0}), MakeNeed({"Fly", kPadWButton, 0}),
                       MakeNeed({"Jump", kPadWAxis, 0})};
    odd[0].name[0] = 200;
    ASSERT_EQ(PadWInit(3, odd, more, 0, 0, 0, 0, 0), 0u);
    Press(A);
    EXPECT_TRUE(Drain().empty());
}

TEST(PadwrightBundle, TheSixFunctionsAreFoundByName)
{
    PadWBundleRef bundle = PadWCreateBundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(PadWFunctionByName(bundle, "PadWStartup"), reinterpret_cast<void*>(&PadWStartup));
    EXPECT_EQ(PadWFunctionByName(bundle, "PadWConfigure"), reinterpret_cast<void*>(&PadWConfigure));
    EXPECT_EQ(PadWFunctionByName(bundle, "PadWInit"), reinterpret_cast<void*>(&PadWInit));
    EXPECT_EQ(PadWFunctionByName(bundle, "PadWElementList_Flush"), reinterpret_cast<void*>(&PadWElementList_Flush));
    EXPECT_EQ(PadWFunctionByName(bundle, "PadWElement_GetComplexState"),
              reinterpret_cast<void*>(&PadWElement_GetComplexState));
    EXPECT_EQ(PadWFunctionByName(bundle, "PadWElementList_GetNextEvent"),
              reinterpret_cast<void*>(&PadWElementList_GetNextEvent));
    EXPECT_EQ(PadWFunctionByName(bundle, "PadWQuit"), nullptr);
    EXPECT_EQ(PadWFunctionByName(nullptr, "PadWInit"), nullptr);

    // Before the start every call answers that the helper is not running.
    PadWShutdown();
    PadWEvent e{};
    Boolean was = 1;
    EXPECT_EQ(PadWElementList_GetNextEvent(nullptr, sizeof e, &e, &was), kPadWNotStartedErr);
    EXPECT_EQ(was, 0);
    EXPECT_EQ(PadWConfigure(0), kPadWNotStartedErr);
    EXPECT_EQ(PadWStartup(nullptr), kPadWNotStartedErr);
}

// The scripted controller: GH3_VIRTUAL_PAD names a FIFO this test writes
// to, and the helper, started, drives its one virtual controller from it.
class ScriptedPad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        // Read and write, so that the open does not wait for a reader.
        writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(writer, 0);
    }
    void TearDown() override
    {
        PadWShutdown();
        if (writer >= 0) close(writer);
    }
    // Starts the helper with the game's fifteen needs.
    void Start()
    {
        ASSERT_EQ(PadWStartup(PadWCreateBundle()), 0);
        for (int i = 0; i < 15; ++i) needs[i] = MakeNeed(kNeeds[i]);
        ASSERT_EQ(PadWInit(15, needs, elements, FourCC("GH3x"), 1, 0, 128, 0), 0u);
    }
    void Write(const std::string& text)
    {
        ASSERT_EQ(write(writer, text.data(), text.size()), ssize_t(text.size()));
    }
    // One look of the game's: events until none comes.
    std::vector<SeenEvent> Look()
    {
        std::vector<SeenEvent> out;
        PadWEvent e{};
        Boolean was = 0;
        while (PadWElementList_GetNextEvent(nullptr, sizeof e, &e, &was) == 0 && was) out.push_back({e.refCon, e.data});
        return out;
    }

    filetest::TempFolder folder;
    std::string fifo = folder / "pad";
    filetest::ScopedEnv env{"GH3_VIRTUAL_PAD", fifo.c_str()};
    int writer = -1;
    PadWNeed needs[15];
    PadWElementRef elements[15] = {};
};

TEST_F(ScriptedPad, LinesWrittenAtOnceComeOneChangeToALook)
{
    Write("button x 1\nbutton x 0\nbutton x 1\naxis lefty -32768\naxis lefty 0\naxis righttrigger 32767\n"
          "button x 1\naxis rightx 32767\n");
    Start();
    EXPECT_EQ(SDL_NumJoysticks(), 1);
    const std::vector<std::vector<SeenEvent>> looks = {
        {{5, 1}}, {{5, 0}}, {{5, 1}}, {{0, 1}}, {{0, 0}}, {{9, 1}},
    };
    for (const std::vector<SeenEvent>& look : looks) EXPECT_EQ(Look(), look);
    // "button x 1" changes nothing and is passed over; the stick line is read
    // by the look at the aiming state.
    PadWAxisState aim{};
    ASSERT_EQ(PadWElement_GetComplexState(elements[10], sizeof aim, &aim), 0);
    EXPECT_EQ(aim.horizontal, 0xFFFFFFFFu);
    EXPECT_EQ(aim.vertical, 0x80008000u);
    EXPECT_TRUE(Look().empty());
    // A flush reads nothing: the press written before it still comes after.
    Write("button a 1\n");
    ASSERT_EQ(PadWElementList_Flush(nullptr), 0);
    EXPECT_EQ(Look(), (std::vector<SeenEvent>{{4, 1}}));
    // The trigger's own range: half way is where "Aim Down" lets go.
    Write("axis righttrigger 16383\n");
    EXPECT_EQ(Look(), (std::vector<SeenEvent>{{9, 0}}));
}

TEST_F(ScriptedPad, APartialLineWaitsForItsEnd)
{
    Start();
    Write("button b");
    EXPECT_TRUE(Look().empty());
    Write(" 1");
    EXPECT_TRUE(Look().empty());
    Write("\r\n");
    EXPECT_EQ(Look(), (std::vector<SeenEvent>{{6, 1}}));
}

TEST_F(ScriptedPad, BadLinesAreIgnoredAndSaidOnce)
{
    Start();
    ::testing::internal::CaptureStderr();
    for (const char* bad : {"button a 2", "button a -1", "button a 1x", "button a", "button a 1 1", "button fly 1",
                            "press a 1", "axis leftx 32768", "axis lefty -32769", "axis lefttrigger -1",
                            "axis lefttrigger 32768", "axis nothing 0", "axis leftx", "button 1 a"})
        Write(std::string(bad) + "\n");
    Write(std::string(300, 'y') + "\nbutton a 1\n");
    EXPECT_EQ(Look(), (std::vector<SeenEvent>{{4, 1}}));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("ignored \"button a 2\""), std::string::npos) << said;
    EXPECT_EQ(said.find("GH3_VIRTUAL_PAD", said.find("GH3_VIRTUAL_PAD") + 1), std::string::npos) << said;
}

TEST_F(ScriptedPad, NoFileOrNoVariableGivesNoController)
{
    for (const char* path : {"missing", "", static_cast<const char*>(nullptr)}) {
        const std::string full = path && *path ? folder / path : std::string(path ? path : "");
        filetest::ScopedEnv other{"GH3_VIRTUAL_PAD", path ? full.c_str() : nullptr};
        ::testing::internal::CaptureStderr();
        Start();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(SDL_NumJoysticks(), 0) << full;
        EXPECT_EQ(said.find("cannot open") != std::string::npos, path && *path) << said;
        PadWShutdown();
    }
}

}  // namespace
