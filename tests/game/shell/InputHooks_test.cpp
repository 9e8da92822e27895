// The game's input hooks: a virtual SDL game controller through the helper
// into heroINPUT, the event rules on a scripted queue, the aim scaling, the
// "any input" answers and the analogue pulses.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <deque>
#include <string>

#include "engine/core/Appl.h"
#include "engine/app/Demo.h"
#include "engine/app/InputDevices.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/InputHooks.h"
#include "tests/game/VirtualPad.h"

namespace {

using namespace mac;

class InputHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = APPL;
        ResetInputDevicesForTesting();
        heroINPUT = InputData();
        heroINPUT.left = heroINPUT.right = heroINPUT.up = heroINPUT.down = 0;
        heroINPUT.aimStep = heroINPUT.aimV = heroINPUT.aimH = 0;
        inputsLOCK = 0;
        mainDEMO.state = Demo::kIdle;
        InstallInputHooks();
    }
    void TearDown() override
    {
        DisposeNeeds();
        ResetInputDevicesForTesting();
        mainDEMO.state = Demo::kIdle;
        inputsLOCK = 0;
        APPL = saved;
    }

    ApplInfo saved;
};

// --- the real helper, driven by a virtual controller ------------------------

class InputHooksController : public InputHooksTest {
protected:
    void SetUp() override
    {
        InputHooksTest::SetUp();
        pad.Attach();
        if (HasFatalFailure()) return;
        stick = pad.stick;
        ISpReset();
        ASSERT_NE(APPL.inputNeeds, nullptr);
    }
    void TearDown() override
    {
        pad.Detach();
        InputHooksTest::TearDown();
    }
    void Press(int button, bool down = true) { pad.Press(button, down); }

    VirtualPad pad;
    SDL_Joystick* stick = nullptr;
};

TEST_F(InputHooksController, NeedsRegisteredAndRebuiltWithAFreshArray)
{
    EXPECT_EQ(APPL.numInputNeeds, kNumInputNeeds);
    for (int i = 0; i < kNumInputNeeds; ++i) EXPECT_EQ(APPL.inputNeeds[i], i + 1) << "need " << i;
    // The helper's binding matches needs by name and label: "Jump" is A.
    Press(0);
    HandleInputs();
    EXPECT_EQ(heroINPUT.jump, 1);
    EXPECT_EQ(heroINPUT.shoot, 0);
    ISpReset();  // rebuilt: all fifteen registered again
    for (int i = 0; i < kNumInputNeeds; ++i) EXPECT_EQ(theElement[i], UInt32(i + 1));
}

TEST_F(InputHooksController, ButtonsHoldUntilReleasedPauseIsAPulse)
{
    Press(0);  // A: Jump
    Press(6);  // Start: Pause
    Press(4);  // Back: Escape
    HandleInputs();
    EXPECT_EQ(heroINPUT.jump, 1);
    EXPECT_EQ(heroINPUT.pause, 1);
    EXPECT_EQ(heroINPUT.escape, 1);
    EXPECT_EQ(AnyHIDInput(0), 1);
    EXPECT_TRUE(AnySprocketInput(0));
    HandleInputs();  // still held
    EXPECT_EQ(heroINPUT.jump, 1);
    EXPECT_EQ(heroINPUT.pause, 0) << "one pass only";
    Press(0, false);
    HandleInputs();
    EXPECT_EQ(heroINPUT.jump, 0);
    EXPECT_EQ(heroINPUT.escape, 1);
    FlushInputs();  // ResetInputs clears the buttons
    EXPECT_EQ(heroINPUT.escape, 0);
}

TEST_F(InputHooksController, RightStickAimsAndLockFreezesEverything)
{
    SDL_JoystickSetVirtualAxis(stick, 2, 32767);   // right stick full right
    SDL_JoystickSetVirtualAxis(stick, 3, -32768);  // and full up
    HandleInputs();
    EXPECT_EQ(heroINPUT.aimH, 64);
    EXPECT_EQ(heroINPUT.aimV, -64);
    EXPECT_EQ(heroINPUT.aimStep, -64);

    inputsLOCK = 1;
    Press(6);
    SDL_JoystickSetVirtualAxis(stick, 2, 0);
    HandleInputs();
    EXPECT_EQ(heroINPUT.pause, 0);
    EXPECT_EQ(heroINPUT.aimH, 64);
    inputsLOCK = 0;

    mainDEMO.state = Demo::kRecording;  // the aim is not recorded: it keeps its value
    HandleInputs();
    EXPECT_EQ(heroINPUT.aimH, 64);
    EXPECT_EQ(heroINPUT.pause, 1) << "events still arrive";
    mainDEMO.state = Demo::kIdle;
    HandleInputs();
    EXPECT_EQ(heroINPUT.aimH, 0);
}

// --- the event rules, on a scripted queue -----------------------------------

std::deque<PadWEvent> scripted;
PadWAxisState scriptedAim{0x80000000u, 0x80000000u, 0};

SInt32 ScriptedNextEvent(PadWElementListRef, UInt32, PadWEvent* e, Boolean* was)
{
    *was = !scripted.empty();
    if (*was) {
        *e = scripted.front();
        scripted.pop_front();
    }
    return 0;
}
SInt32 ScriptedAim(PadWElementRef element, UInt32, void* state)
{
    if (element != theElement[kAimingNeed]) return kPadWParamErr;
    *static_cast<PadWAxisState*>(state) = scriptedAim;
    return 0;
}

TEST_F(InputHooksTest, EventRulesOnAScriptedQueue)
{
    ::PadWElementList_GetNextEvent = ScriptedNextEvent;
    ::PadWElement_GetComplexState = ScriptedAim;
    theElement[kAimingNeed] = 11;
    ispREADY = 1;
    auto ev = [](UInt32 ref, SInt32 data) { return PadWEvent{{0, 0}, ref + 1, ref, data}; };
    struct Case {
        std::string what;
        std::deque<PadWEvent> queue;
        int jump, shoot, weapon;
    } cases[] = {
        {"press", {ev(4, 1)}, 1, 0, 0},
        {"press and release in one pass", {ev(5, 1), ev(5, 0)}, 0, 0, 0},
        {"need 15 and above ignored", {ev(15, 1), ev(200, 1)}, 0, 0, 0},
        {"aiming events ignored", {ev(10, 1)}, 0, 0, 0},
        {"other data ignored", {ev(12, 2), ev(4, -1)}, 0, 0, 0},
        {"order kept", {ev(12, 0), ev(12, 1), ev(4, 1), ev(5, 1)}, 1, 1, 1},
    };
    for (auto& c : cases) {
        heroINPUT = InputData();
        scripted = c.queue;
        HandleInputs();
        EXPECT_TRUE(scripted.empty()) << c.what;
        EXPECT_EQ(heroINPUT.jump, c.jump) << c.what;
        EXPECT_EQ(heroINPUT.shoot, c.shoot) << c.what;
        EXPECT_EQ(heroINPUT.weapon, c.weapon) << c.what;
        EXPECT_EQ(heroINPUT.aimUp + heroINPUT.duck + heroINPUT.pause, 0) << c.what;
    }
    scriptedAim = {0, 0xFFFFFFFFu, 0};
    HandleInputs();
    EXPECT_EQ(heroINPUT.aimH, -64);
    EXPECT_EQ(heroINPUT.aimV, 64);
}

TEST(InputHooksValues, AimScaling)
{
    struct {
        UInt32 raw;
        SInt16 aim;
    } cases[] = {{0, -64}, {0x80000000u, 0}, {0xFFFFFFFFu, 64}, {0x7FFFFFFFu, -1}, {0xC0000000u, 32}};
    for (auto c : cases) EXPECT_EQ(AimFromAxis(c.raw), c.aim) << std::hex << c.raw;
}

TEST_F(InputHooksTest, AnyHIDInputIgnoresWeaponAndLatch)
{
    EXPECT_EQ(AnyHIDInput(0), 0);
    heroINPUT.weapon = heroINPUT.actionLatch = 1;
    EXPECT_EQ(AnyHIDInput(0), 0);
    UInt8 InputData::*counted[] = {&InputData::up,     &InputData::down,    &InputData::left,   &InputData::right,
                                   &InputData::jump,   &InputData::shoot,   &InputData::action, &InputData::duck,
                                   &InputData::aimUp,  &InputData::aimDown, &InputData::teleport,
                                   &InputData::pause,  &InputData::escape};
    for (auto f : counted) {
        heroINPUT.*f = 1;
        EXPECT_EQ(AnyHIDInput(0), 1);
        heroINPUT.*f = 0;
    }
}

TEST_F(InputHooksTest, NotReadyRegistersNothing)
{
    EXPECT_EQ(InitInputNeeds(), 0u);
    EXPECT_EQ(APPL.inputNeeds, nullptr);
    EXPECT_EQ(AnyInput(), 0) << "no key, no button, no controller";
}

TEST(InputHooksValues, AnalogPulses)
{
    // Pulses over twelve calls at a steady deflection.
    auto run = [](SInt8 v) {
        UInt8 minus = 0, plus = 0, active = 0;
        SInt8 acc = 0;
        std::string out;
        for (int i = 0; i < 12; ++i) {
            UseAnalog(v, &minus, &plus, &active, &acc);
            out += minus ? '-' : plus ? '+' : '.';
        }
        return out;
    };
    EXPECT_EQ(run(6), "++++++++++++");
    EXPECT_EQ(run(64), "++++++++++++");
    EXPECT_EQ(run(2), "+..+..+..+..");
    EXPECT_EQ(run(-3), "-.-.-.-.-.-.");
    EXPECT_EQ(run(1), "............");

    UInt8 minus = 0, plus = 0, active = 0;
    SInt8 acc = 0;
    UseAnalog(20, &minus, &plus, &active, &acc);
    ASSERT_EQ(plus, 1);
    UseAnalog(0, &minus, &plus, &active, &acc);  // back to the dead zone
    EXPECT_EQ(plus + minus + active, 0);
}

}  // namespace
