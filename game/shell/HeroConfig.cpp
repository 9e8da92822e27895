// The hero configuration screen's rule core.
#include "game/shell/HeroConfig.h"

#include <cstring>

#include "engine/Files.h"
#include "engine/Keys.h"
#include "engine/ProgramUtils.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/KeyNames.h"
#include "platform/Events.h"
#include "platform/Pictures.h"
#include "platform/Resources.h"

ConfigBox configBOX;

Rect configKeyRECT[kNumConfigKeys] = {
    {148, 112, 180, 144}, {148, 176, 180, 208}, {116, 144, 148, 176}, {148, 144, 180, 176}, {96, 92, 128, 124},
    {96, 196, 128, 228},  {200, 196, 232, 292}, {148, 288, 180, 352}, {200, 60, 232, 124},
};
Rect heroColorRECT[kNumHeroColors] = {{32, 296, 48, 312}, {32, 320, 48, 336}, {32, 344, 48, 360}, {32, 272, 48, 288}};
UInt8 keyRectsMapped = 0;
SndCommand2* configLastSound = nullptr;
SndCommand2 configPencilSND[4];
SndCommand2 configEraserSND;

namespace {

constexpr UInt8 kDeleteCode = 0x33;
constexpr UInt8 kReturnCode = 0x24;
constexpr UInt8 kEnterCode = 0x4C;
constexpr UInt8 kEscapeCode = 0x35;
constexpr SInt16 kCapsLockNumber = 62;
constexpr SInt16 kUncapturedNumber = 120;

void Offset(Rect& r, SInt16 dh, SInt16 dv)
{
    r.left = SInt16(r.left + dh);
    r.right = SInt16(r.right + dh);
    r.top = SInt16(r.top + dv);
    r.bottom = SInt16(r.bottom + dv);
}

// Every sound of the screen: full volume, middle note, placed at the
// centre of the rectangle.
void ConfigPlay(SndCommand2* snd, Rect where)
{
    configLastSound = snd;
    PlaySound_Stereo(snd, NextChan(), &where, 255, 60, 0, 0);
}

}  // namespace

void MapConfigRects(SInt16 panelLeft, SInt16 panelTop)
{
    if (keyRectsMapped) return;
    for (Rect& r : configKeyRECT) Offset(r, panelLeft, panelTop);
    for (Rect& r : heroColorRECT) Offset(r, panelLeft, panelTop);
    keyRectsMapped = 1;
}

void LoadConfigSounds()
{
    // Paths inside the sounds folder (soundsFoldURL).
    static const char* const kPencils[4] = {"Interface/Pencil 0.aiff", "Interface/Pencil 1.aiff",
                                            "Interface/Pencil 2.aiff", "Interface/Pencil 3.aiff"};
    for (int i = 0; i < 4; ++i) LoadSoundFile(&configPencilSND[i], kPencils[i], 1);
    LoadSoundFile(&configEraserSND, "Interface/Eraser.aiff", 1);
}

void DisposeConfigSounds()
{
    for (SndCommand2& s : configPencilSND) DisposeSound(&s);
    DisposeSound(&configEraserSND);
}

const char* HeroColorWord(SInt16 slot)
{
    static const char* const kWords[kNumHeroColors] = {"shirt", "pants", "boots", "hair"};
    return slot >= 0 && slot < kNumHeroColors ? kWords[slot] : "";
}

bool ConfigTypeKey(ConfigSession& session, HeroFile& hero, UInt8 ch, UInt8 keyCode, UInt16 modifiers)
{
    if (!session.editing) return false;
    if ((modifiers & ~UInt16(mac::shiftKey) & (mac::cmdKey | mac::optionKey | mac::controlKey | mac::alphaLock)) != 0)
        return false;
    if (keyCode == kReturnCode || keyCode == kEnterCode || keyCode == kEscapeCode) return false;
    unsigned char* name = hero.spec.name;
    if (name[0] > kMaxHeroNameLength) name[0] = kMaxHeroNameLength;
    if (keyCode == kDeleteCode) {
        if (name[0] > 0) {
            --name[0];
            ConfigPlay(&configEraserSND, configBOX.nameRect);
        }
        return true;
    }
    // A name must stay usable as a file name: no ':' or NUL, no leading '.'.
    if (name[0] >= kMaxHeroNameLength || ch == ':' || ch == 0 || (ch == '.' && name[0] == 0)) {
        Beep();
        return true;
    }
    name[++name[0]] = ch;
    ConfigPlay(&configPencilSND[SubRandom() & 3], configBOX.nameRect);
    return true;
}

bool ConfigCommitName(ConfigSession& session, HeroFile& hero)
{
    if (!session.editing) {
        session.pendingClick = 1;
        session.keyboardExit = 1;
        return false;
    }
    const unsigned char* name = hero.spec.name;
    bool taken = false;
    if (ValidFileName(name)) {
        GetNewFolder(&heroFOLD, "GH3 Heroes"_p);
        taken = FileNameExists(name, heroFOLD.spec.vRefNum, heroFOLD.dirID);
    }
    if (!ValidFileName(name) || taken) {
        ConfigPlay(&barrierSND[0], configBOX.nameRect);
        session.nameState = kNameRed;
        session.result = kConfigNone;
        return false;
    }
    ConfigPlay(&barrierSND[1], configBOX.nameRect);
    session.editing = 0;
    session.nameState = kNameBlack;
    return true;
}

UInt16 ConfigKeyConflicts(const HeroFile& hero, SInt16 slot, SInt16 keyNumber)
{
    UInt16 mask = 0;
    for (SInt16 i = 0; i < kNumConfigKeys && UInt32(i) < hero.keyNum.Size(); ++i)
        if (i != slot && SInt16(hero.keyNum[UInt32(i)]) == keyNumber) mask = UInt16(mask | (1u << i));
    return mask;
}

bool ConfigCapturableKey(SInt16 keyNumber)
{
    return keyNumber >= 0 && keyNumber < 128 && keyNumber != kCapsLockNumber && keyNumber != kUncapturedNumber;
}

bool ConfigAssignKey(HeroFile& hero, SInt16 slot, SInt16 keyNumber, UInt16* conflicts)
{
    if (conflicts) *conflicts = 0;
    if (slot < 0 || slot >= kNumConfigKeys || UInt32(slot) >= hero.keyNum.Size() ||
        UInt32(slot) >= hero.keyChar.Size() || !ConfigCapturableKey(keyNumber))
        return false;
    const UInt16 mask = ConfigKeyConflicts(hero, slot, keyNumber);
    if (mask) {
        if (conflicts) *conflicts = mask;
        ConfigPlay(&barrierSND[0], configKeyRECT[slot]);
        return false;
    }
    hero.keyNum[UInt32(slot)] = char(keyNumber);
    hero.keyChar[UInt32(slot)] = SpecialKey(char(keyNumber)) ? '_' : GetCharCode(char(keyNumber));
    ConfigPlay(&checkboxSND, configKeyRECT[slot]);
    return true;
}

SInt16 ConfigHeldKey(const mac::KeyMap keys)
{
    const UInt8* bytes = reinterpret_cast<const UInt8*>(keys);
    for (SInt16 n = 0; n < 128; ++n)
        if (((bytes[n >> 3] >> (7 - (n & 7))) & 1) && ConfigCapturableKey(n)) return n;
    return -1;
}

UInt16 PackPickedColor(const mac::RGBColor& color)
{
    return UInt16(((color.red >> 11) << 10) | ((color.green >> 11) << 5) | (color.blue >> 11));
}

bool CaretShown(SInt8& counter)
{
    const bool shown = counter < 4;
    counter = counter >= 8 ? 0 : SInt8(counter + 1);
    return shown;
}

void ConfigDefaults(HeroFile& hero)
{
    hero.DefaultKeys();
    hero.DefaultColors();
    hero.CalculateColors();
}

OSErr ConfigPanelFrame(Rect* panel)
{
    *panel = Rect{0, 0, 0, 0};
    PushFile();
    SwitchFile(&grafxFILE);
    mac::Handle res = mac::Get1NamedResource(mac::FourCC("PICT"), "Hero Config"_p);
    OSErr err = res ? OSErr(mac::noErr) : OSErr(mac::resNotFound);
    if (res) {
        Rect bounds{};
        mac::QDGetPictureBounds(reinterpret_cast<mac::PicHandle>(res), &bounds);
        const SInt16 width = SInt16(bounds.right - bounds.left);
        const SInt16 height = SInt16(bounds.bottom - bounds.top);
        panel->left = SInt16(320 - width / 2);
        panel->top = SInt16(200 - height / 2);
        panel->right = SInt16(panel->left + width);
        panel->bottom = SInt16(panel->top + height);
        mac::ReleaseResource(res);
    }
    PopFile();
    return err;
}

void ConfigLayoutBoxes(const Rect& panel)
{
    configBOX.nameRect = Rect{SInt16(panel.top + 10), SInt16(panel.left + 10), SInt16(panel.top + 36),
                              SInt16(panel.right - 122)};
    configBOX.skillRect = Rect{configBOX.nameRect.bottom, SInt16(panel.left + 42),
                               SInt16(configBOX.nameRect.bottom + 16), SInt16(panel.left + 170)};
}
