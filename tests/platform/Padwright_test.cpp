// The input-device helper over SDL's game controllers, driven by SDL's
// virtual joystick: the fifteen needs and their bindings, events in need
// order, the flush, the aiming stick's state, a controller going away, and
// the checks on what a caller passes.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

#include "platform/Padwright.h"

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

struct Seen {
    UInt32 refCon;
    SInt32 data;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) { return os << "(" << s.refCon << "," << s.data << ")"; }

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
    std::vector<Seen> Drain()
    {
        std::vector<Seen> out;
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
        EXPECT_EQ(Drain(), (std::vector<Seen>{{c.need, 1}})) << "need " << c.need;
        if (c.button >= 0) Press(c.button, false);
        else Axis(c.axis, Rest(c.axis));
        EXPECT_EQ(Drain(), (std::vector<Seen>{{c.need, 0}})) << "need " << c.need;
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
    EXPECT_EQ(Drain(), (std::vector<Seen>{{0, 1}, {4, 1}, {14, 1}}));
    EXPECT_TRUE(Drain().empty());
    Press(A, false);
    EXPECT_EQ(Drain(), (std::vector<Seen>{{4, 0}}));
}

TEST_F(Padwright, AFlushForgetsPressesButNotTheirRelease)
{
    Press(B);
    ASSERT_EQ(PadWElementList_Flush(nullptr), 0);
    EXPECT_TRUE(Drain().empty()) << "the press was flushed";
    Press(B, false);
    EXPECT_EQ(Drain(), (std::vector<Seen>{{6, 0}}));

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
    EXPECT_EQ(Drain(), (std::vector<Seen>{{4, 1}}));
    Detach();
    EXPECT_EQ(Drain(), (std::vector<Seen>{{4, 0}}));
    Attach();
    Press(X);
    EXPECT_EQ(Drain(), (std::vector<Seen>{{5, 1}})) << "a controller plugged in later counts";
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

}  // namespace
