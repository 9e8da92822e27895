// The game's input hooks.
#include "game/shell/InputHooks.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Appl.h"
#include "engine/app/Demo.h"
#include "engine/app/InputDevices.h"
#include "game/hero/HeroControl.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"

Point theMOUSE = {0, 0};
Point oldMOUSE = {0, 0};
mac::PadWElementRef theElement[kNumInputNeeds] = {};

namespace {

using mac::FourCC;

struct NeedInfo {
    const char* name;
    OSType kind;
    OSType label;
    UInt8 InputData::*field;  // null for the aim
};

// In registration order: the index is the need's event number. "Jump" is
// labelled 'fire' and "Shoot" 'jump', as the helper's binding expects.
const NeedInfo kNeeds[kNumInputNeeds] = {
    {"Up", FourCC("butn"), FourCC("move"), &InputData::up},
    {"Down", FourCC("butn"), FourCC("move"), &InputData::down},
    {"Left", FourCC("butn"), FourCC("move"), &InputData::left},
    {"Right", FourCC("butn"), FourCC("move"), &InputData::right},
    {"Jump", FourCC("butn"), FourCC("fire"), &InputData::jump},
    {"Shoot", FourCC("butn"), FourCC("jump"), &InputData::shoot},
    {"Action", FourCC("butn"), FourCC("none"), &InputData::action},
    {"Duck", FourCC("butn"), FourCC("none"), &InputData::duck},
    {"Aim Up", FourCC("butn"), FourCC("none"), &InputData::aimUp},
    {"Aim Down", FourCC("butn"), FourCC("none"), &InputData::aimDown},
    {"Aiming", FourCC("axis"), FourCC("none"), nullptr},
    {"Teleport", FourCC("butn"), FourCC("optn"), &InputData::teleport},
    {"Weapon", FourCC("butn"), FourCC("none"), &InputData::weapon},
    {"Pause", FourCC("butn"), FourCC("paus"), &InputData::pause},
    {"Escape", FourCC("butn"), FourCC("strt"), &InputData::escape},
};

}  // namespace

SInt16 AimFromAxis(UInt32 raw)
{
    SInt32 v = SInt32(raw >> 25) - 64;
    if (v > 0) v = v * 64 / 63;
    return SInt16(v);
}

UInt32 InitInputNeeds()
{
    if (!ispREADY || !PadWInit) return 0;
    APPL.numInputNeeds = kNumInputNeeds;
    // A rebuild without the engine's dispose first must not leak the old array.
    delete[] APPL.inputNeeds;
    APPL.inputNeeds = new SInt32[kNumInputNeeds]();
    mac::PadWNeed needs[kNumInputNeeds];
    std::memset(needs, 0, sizeof needs);
    for (SInt16 i = 0; i < kNumInputNeeds; ++i) {
        size_t len = std::min<size_t>(std::strlen(kNeeds[i].name), 63);
        needs[i].name[0] = UInt8(len);
        std::memcpy(needs[i].name + 1, kNeeds[i].name, len);
        needs[i].kind = kNeeds[i].kind;
        needs[i].label = kNeeds[i].label;
    }
    std::memset(theElement, 0, sizeof theElement);
    UInt32 result = PadWInit(kNumInputNeeds, needs, theElement, APPL.creator, 1, 0, 128, 0);
    for (SInt16 i = 0; i < kNumInputNeeds; ++i) APPL.inputNeeds[i] = SInt32(theElement[i]);
    return result;
}

void ProcessInputs()
{
    if (inputsLOCK) return;
    SInt16 demoState = mainDEMO.GetState();
    if (demoState != Demo::kRecording && demoState != Demo::kPlaying && PadWElement_GetComplexState) {
        mac::PadWAxisState state{0x80000000u, 0x80000000u, 0};
        if (PadWElement_GetComplexState(theElement[kAimingNeed], sizeof state, &state) == 0) {
            heroINPUT.aimH = AimFromAxis(state.horizontal);
            heroINPUT.aimV = AimFromAxis(state.vertical);
            heroINPUT.aimStep = heroINPUT.aimV;
        }
    }
    heroINPUT.pause = 0;
    if (!PadWElementList_GetNextEvent) return;
    mac::PadWEvent event{};
    Boolean wasEvent = 0;
    while (PadWElementList_GetNextEvent(elementList, sizeof event, &event, &wasEvent) == 0 && wasEvent) {
        if (event.refCon >= UInt32(kNumInputNeeds) || event.refCon == UInt32(kAimingNeed)) continue;
        if (event.data != 0 && event.data != 1) continue;
        heroINPUT.*(kNeeds[event.refCon].field) = UInt8(event.data);
        wasEvent = 0;
    }
}

void ResetInputs() { heroINPUT.Reset(); }

UInt8 AnyHIDInput(SInt32)
{
    const InputData& in = heroINPUT;
    return (in.up || in.down || in.left || in.right || in.jump || in.shoot || in.action || in.duck || in.aimUp ||
            in.aimDown || in.teleport || in.pause || in.escape)
               ? 1
               : 0;
}

void DoInterruptInput(SInt16*, SInt16*, UInt8*, UInt8*, UInt8*) {}

UInt8 AnyInput()
{
    for (UInt32 slot = 0; slot < UInt32(kNumHeroKeys) && slot < heroFILE.keyNum.Size(); ++slot)
        if (PlayerKey(SInt8(heroFILE.keyNum[slot]))) return 1;
    if (Button2() || AnyHIDInput(0)) return 1;
    return 0;
}

void UseAnalog(SInt8 value, UInt8* minus, UInt8* plus, UInt8* active, SInt8* accumulator)
{
    if (value >= -1 && value <= 1) {
        if (*active) *active = *minus = *plus = 0;
        return;
    }
    *minus = *plus = 0;
    if (!*active) {
        *active = 1;
        *accumulator = value < 0 ? -6 : 6;
    }
    if (*accumulator <= -6) {
        *minus = 1;
        *accumulator = SInt8(*accumulator + 6);
    } else if (*accumulator >= 6) {
        *plus = 1;
        *accumulator = SInt8(*accumulator - 6);
    }
    *accumulator = SInt8(*accumulator + std::clamp<SInt8>(value, -6, 6));
}

void InstallInputHooks()
{
    APPL.initInputNeeds = [] { InitInputNeeds(); };
    APPL.processInputs = ProcessInputs;
    APPL.resetInputs = ResetInputs;
    APPL.anyISInput = AnyHIDInput;
    APPL.doInterruptInput = DoInterruptInput;
}
