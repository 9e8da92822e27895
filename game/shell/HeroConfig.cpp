// The hero configuration screen: its rules, its drawing and its modal loop.
#include "game/shell/HeroConfig.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Clocks.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/core/Files.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/app/InputDevices.h"
#include "engine/app/Keys.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/PixelTools.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Sprites.h"
#include "engine/gfx/SpriteDrivers.h"
#include "game/frontend/ColourChooser.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/WidgetPictures.h"
#include "game/render/GameView.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/KeyNames.h"
#include "game/shell/Startup.h"
#include "platform/ColorTables.h"
#include "platform/Events.h"
#include "platform/Fonts.h"
#include "platform/Pictures.h"
#include "platform/Regions.h"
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

const char* HeroKeyWord(SInt16 slot)
{
    static const char* const kWords[kNumConfigKeys] = {"left", "right", "up",   "down",    "action",
                                                       "duck", "jump",  "teleport", "weapon"};
    return slot >= 0 && slot < kNumConfigKeys ? kWords[slot] : "";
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
    // A selected name goes as a whole: the key acts on an empty one.
    const bool replace = session.nameSelected != 0;
    if (keyCode == kDeleteCode) {
        session.nameSelected = 0;
        if (name[0] > 0) {
            name[0] = replace ? 0 : UInt8(name[0] - 1);
            ConfigPlay(&configEraserSND, configBOX.nameRect);
        }
        return true;
    }
    // A name must stay usable as a file name (no ':' or NUL, no leading '.')
    // and fit its box (the width is the one before this character).
    const UInt8 length = replace ? 0 : name[0];
    if (length >= kMaxHeroNameLength || ch == ':' || ch == 0 || (ch == '.' && length == 0) ||
        (!replace && ConfigNameWidth(name) > kMaxNameWidth)) {
        Beep();
        return true;
    }
    session.nameSelected = 0;
    name[0] = length;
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

// ---------------------------------------------------------------------------
// Drawing

GH3Buttons configButtons;
GH3CheckList configCheckList;
void (*configTickTRACE)() = nullptr;

namespace {

constexpr mac::RGBColor kBlack{0, 0, 0};
constexpr mac::RGBColor kRed{0xFFFF, 0, 0};
constexpr mac::RGBColor kSelection{0xB400, 0xD400, 0xFE00};  // the highlight of selected text
constexpr SInt16 kEditingColor = 105;  // the entry of mainCLUT the name is typed in

void NameTextParams()
{
    mac::TextFont(chanceryFONT);
    mac::TextSize(24);
    mac::TextFace(mac::italic);
}

// The editing colour as the foreground colour; unchanged without a table.
void EditingForeColor()
{
    if (!mainCLUT || !*mainCLUT || (*mainCLUT)->ctSize < kEditingColor) return;
    mac::RGBForeColor(&(*mainCLUT)->ctTable[kEditingColor].rgb);
}

// Copies r from the back pixmap into the build pixmap (both the game's
// depth, screen coordinates).
void RestoreFromBack(const Rect& r)
{
    if (!backPMAP || !buildPMAP) return;
    CopySprite(backPMAP, buildPMAP, nullptr, &r, &r, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
}

// Drawing into the build pixmap, clipped to a rect: the port, the text
// settings and the clip are put back afterwards.
class BuildPort {
public:
    explicit BuildPort(const Rect* clip)
    {
        PushPort();
        SetPort_PixMap(buildPMAP, nullptr);
        PushTextParams();
        savedClip = mac::NewRgn();
        if (savedClip) mac::GetClip(savedClip);
        if (clip) mac::ClipRect(clip);
    }
    ~BuildPort()
    {
        if (savedClip) {
            mac::SetClip(savedClip);
            mac::DisposeRgn(savedClip);
        }
        mac::PenNormal();
        mac::RGBForeColor(&kBlack);
        PopTextParams();
        PopPort();
    }
    BuildPort(const BuildPort&) = delete;
    BuildPort& operator=(const BuildPort&) = delete;

private:
    mac::RgnHandle savedClip = nullptr;
};

UInt16* HeroColorSlot(HeroFile& hero, SInt16 slot)
{
    switch (slot) {
    case 0: return &hero.shirtColor;
    case 1: return &hero.pantsColor;
    case 2: return &hero.bootsColor;
    case 3: return &hero.hairColor;
    default: return nullptr;
    }
}

}  // namespace

SInt16 ConfigNameWidth(const unsigned char* name)
{
    PushTextParams();
    NameTextParams();
    const SInt16 width = mac::StringWidth(name);
    PopTextParams();
    return width;
}

void ConfigBox::DrawName(char state, bool selected)
{
    if (!hero || !buildPMAP) return;
    RestoreFromBack(nameRect);
    BuildPort port(&nameRect);
    NameTextParams();
    if (selected && hero->spec.name[0]) {
        Rect highlight{SInt16(nameRect.top + 1), SInt16(nameRect.left + 2), SInt16(nameRect.bottom - 1),
                       SInt16(nameRect.left + 6 + mac::StringWidth(hero->spec.name))};
        mac::RGBForeColor(&kSelection);
        mac::PaintRect(&highlight);
    }
    if (state == kNameEditing)
        EditingForeColor();
    else
        mac::RGBForeColor(state == kNameRed ? &kRed : &kBlack);
    mac::MoveTo(SInt16(nameRect.left + 4), SInt16((nameRect.top + nameRect.bottom) / 2 + 5));
    mac::DrawString(hero->spec.name);
}

void ConfigBox::GetCaret(Rect* r)
{
    if (!r) return;
    const SInt16 width = hero ? ConfigNameWidth(hero->spec.name) : 0;
    r->top = nameRect.top;
    r->left = SInt16(nameRect.left + width + 6);
    r->bottom = SInt16(r->top + 22);
    r->right = SInt16(r->left + 2);
}

void ConfigBox::DrawCaret(SInt8& counter)
{
    if (!CaretShown(counter) || !buildPMAP) return;
    Rect caret{};
    GetCaret(&caret);
    BuildPort port(&nameRect);
    EditingForeColor();
    mac::PaintRect(&caret);
}

void ConfigBox::DrawSkill()
{
    if (!hero || !buildPMAP) return;
    RestoreFromBack(skillRect);
    const char* name = SkillName(hero->skill);
    if (!name) return;
    Str31 text;
    text[0] = UInt8(std::strlen(name));
    std::memcpy(text + 1, name, text[0]);
    BuildPort port(&skillRect);
    mac::TextFont(genevaFONT);
    mac::TextSize(10);
    mac::TextFace(mac::bold);
    EditingForeColor();
    mac::MoveTo(SInt16(skillRect.left + 6), SInt16((skillRect.top + skillRect.bottom) / 2 + 2));
    mac::DrawString(text);
}

void ConfigBox::DrawColorBox(char slot)
{
    if (!hero || !buildPMAP || slot < 0 || slot >= kNumHeroColors) return;
    mac::RGBColor color{};
    IndexToRGB_16(*HeroColorSlot(*hero, slot), color);
    Rect r = heroColorRECT[int(slot)];
    mac::InsetRect(&r, 1, 1);
    BuildPort port(nullptr);
    mac::RGBForeColor(&color);
    mac::PaintRect(&r);
}

void HeroFile::DrawKey(char slot, char state, unsigned char flush)
{
    if (slot < 0 || slot >= kNumConfigKeys || !buildPMAP) return;
    const Rect r = configKeyRECT[int(slot)];
    RestoreFromBack(r);
    {
        BuildPort port(nullptr);
        if (state == 1 || state == 2) {
            mac::PenSize(3, 3);
            mac::RGBForeColor(state == 2 ? &kRed : &kBlack);
            mac::FrameRoundRect(&r, 4, 4);
            mac::PenNormal();
        }
        Str255 keySTR;
        const UInt8 named = GetKeyString(slot, keySTR, 0);
        mac::TextFont(named ? genevaFONT : castleFONT);
        mac::TextSize(named ? 9 : 12);
        mac::TextFace(0);
        mac::RGBForeColor(&kBlack);
        const SInt16 width = mac::StringWidth(keySTR);
        mac::MoveTo(SInt16(r.left + (r.right - r.left - width) / 2), SInt16(r.top + 18));
        mac::DrawString(keySTR);
    }
    if (flush) FlushToScreen_GH();
}

void UpdateConfigButtons()
{
    DrawListLooks(configButtons, [](SInt16 i) { configButtons.DrawButton(i, 32); });
    DrawListLooks(configCheckList, [](SInt16 i) { configCheckList.DrawCheckbox(i, 32); });
}

void RedrawHero()
{
    if (!buildPMAP || !HERO.on) return;
    const Rect area{HERO.drawRect.top, HERO.drawRect.left, viewRECT.bottom, HERO.drawRect.right};
    if (savePMAP && area.top < area.bottom && area.left < area.right)
        CopySprite(savePMAP, buildPMAP, nullptr, &area, &area, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    // The hero in his new colours, with his shadow.
    DrawHero2();
}

// ---------------------------------------------------------------------------
// The screen's loop

namespace {

constexpr UInt16 kMouseAndKeys = mac::mDownMask | mac::mUpMask | mac::keyDownMask | mac::keyUpMask | mac::autoKeyMask;
constexpr SInt16 kButtonWidth = 80, kButtonGap = 8;
// The buttons' faces in the other-stuff pixmap, "Save", "Cancel" and
// "Defaults" in button order, and the check box's in the special-stuff
// pixmap (game/frontend/WidgetPictures.h).
constexpr SInt16 kButtonHeight = kButtonPictHeight;
constexpr Rect kButtonPicts[3] = {kSaveButtonPict, kCancelButtonPict, kDefaultsButtonPict};

enum ConfigButton : SInt16 { kButtonSave = 0, kButtonCancel = 1, kButtonDefaults = 2 };

// The program is asked to quit (the quit event taken by a fetch here, or
// already seen): the screen ends at once, as Cancel.
bool QuitAsked()
{
    return applQUIT || quitEVENT;
}

// One tick of waiting: the test's feed, then the wait.
void ConfigTick()
{
    if (configTickTRACE) configTickTRACE();
    SystemIdle();
    StartTicks();
    WaitTicks(1);
}

void WaitMouseUp()
{
    while (Button2() && !QuitAsked()) ConfigTick();
}

bool KeyHeld(SInt16 keyNumber)
{
    mac::KeyMap keys{};
    mac::GetKeys(keys);
    const UInt8* bytes = reinterpret_cast<const UInt8*>(keys);
    return (bytes[keyNumber >> 3] >> (7 - (keyNumber & 7))) & 1;
}

void WaitKeyUp(SInt16 keyNumber)
{
    while (KeyHeld(keyNumber) && !QuitAsked()) ConfigTick();
}

SInt16 SlotAt(const Rect* rects, SInt16 count, Point p)
{
    for (SInt16 i = 0; i < count; ++i)
        if (mac::PtInRect(p, &rects[i])) return i;
    return -1;
}

void FlushAll()
{
    mac::FlushEvents(kMouseAndKeys, 0);
    FlushTaskKeys();
}

// Colour slot n: the player's choice from the colour chooser.
void ChooseColor(HeroFile& hero, SInt16 slot)
{
    UInt16* color = HeroColorSlot(hero, slot);
    if (!color) return;
    const char* word = HeroColorWord(slot);
    Str31 text;
    text[0] = UInt8(std::strlen(word));
    std::memcpy(text + 1, word, text[0]);
    ParamText_(text, nullptr, nullptr, nullptr);
    mac::RGBColor start{}, picked{};
    IndexToRGB_16(*color, start);
    // Mac Roman 0xC9 is the ellipsis.
    if (ChooseColour("Choose ^0 color\xC9"_p, start, &picked)) *color = PackPickedColor(picked);
    configBOX.DrawColorBox(char(slot));
    hero.CalculateColors();
    RedrawHero();
    FlushToScreen_GH();
}

// Key capture, entered by a click in slot s.
void CaptureKeys(HeroFile& hero, ConfigSession& session, SInt16 slot)
{
    SInt8 blink = 0;
    ConfigPlay(&plateSND[1], configKeyRECT[slot]);
    hero.DrawKey(session.selectedSlot, 0, 0);
    session.selectedSlot = SInt8(slot);
    hero.DrawKey(char(slot), 1, 1);
    WaitMouseUp();

    bool ended = false;
    while (!ended && !QuitAsked()) {
        StartTicks();
        if (configTickTRACE) configTickTRACE();
        GetEvent(mac::everyEvent, nullptr);
        const mac::EventRecord event = theEVENT;
        blink = blink >= 20 ? 0 : SInt8(blink + 1);
        hero.DrawKey(session.selectedSlot, blink <= 9 ? 1 : 0, 1);

        if (event.what == mac::mouseDown) {
            hero.DrawKey(session.selectedSlot, 0, 1);
            const SInt16 t = SlotAt(configKeyRECT, kNumConfigKeys, ButtonListMouse());
            if (t >= 0) {
                ConfigPlay(&plateSND[1], configKeyRECT[t]);
                session.selectedSlot = SInt8(t);
                hero.DrawKey(char(t), 1, 1);
                WaitMouseUp();
                blink = 0;
            } else {
                ended = true;
            }
        }

        mac::KeyMap keys{};
        mac::GetKeys(keys);
        const SInt16 held = ConfigHeldKey(keys);
        if (held >= 0 && !ended) {
            mac::EventRecord down{};
            mac::GetNextEvent(mac::keyDownMask, &down);
            UInt16 conflicts = 0;
            if (ConfigAssignKey(hero, session.selectedSlot, held, &conflicts)) {
                hero.DrawKey(session.selectedSlot, 1, 1);
                WaitKeyUp(held);
                hero.DrawKey(session.selectedSlot, 0, 1);
                ended = true;
            } else if (conflicts) {
                for (SInt16 i = 0; i < kNumConfigKeys; ++i)
                    if (conflicts & (1u << i)) hero.DrawKey(char(i), 2, 1);
                WaitKeyUp(held);
                for (SInt16 i = 0; i < kNumConfigKeys; ++i)
                    if (conflicts & (1u << i)) hero.DrawKey(char(i), 0, 1);
            }
        }
        if (!ended) WaitTicks(1);
    }
    FlushAll();
}

// The panel into the build pixmap over the screen, then made background:
// its shadow (black at half strength, 8 px right and down), then itself,
// both leaving out the picture's key colour.
void DrawPanel(const Rect& panel)
{
    if (!buildPMAP || !backPMAP) return;
    if (savePMAP)
        CopySprite(backPMAP, savePMAP, nullptr, &mainRECT, &mainRECT, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0,
                   nullptr);
    if (specPMAP) {
        const Rect src{0, 0, SInt16(panel.bottom - panel.top), SInt16(panel.right - panel.left)};
        Rect shadow = panel;
        mac::OffsetRect(&shadow, 8, 8);
        const Rect* clip = viewRECT.bottom > viewRECT.top ? &viewRECT : nullptr;
        CopySpriteRGB(specPMAP, buildPMAP, nullptr, &src, &shadow, clip, 1, 0, nullptr, TempRGBA(32, 32, 32, 16), 0,
                      0, 0, nullptr, nullptr, nullptr);
        CopySprite(specPMAP, buildPMAP, nullptr, &src, &panel, clip, 1, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    }
    CopySprite(buildPMAP, backPMAP, nullptr, &mainRECT, &mainRECT, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
}

void MakeWidgets(const Rect& panel, const HeroFile& hero)
{
    configButtons.Init(0, &buttonSND, &buttonSND, 0);
    configButtons.pictMap = otherPMAP;
    configButtons.QuickClick(0);
    configButtons.Sticky(1);
    configButtons.TurnOff(0);
    const SInt16 top = SInt16(panel.bottom - kButtonHeight / 2 - 24);
    const SInt16 bottom = SInt16(top + kButtonHeight);
    Rect save{top, SInt16(panel.right - kButtonWidth - kButtonGap), bottom, SInt16(panel.right - kButtonGap)};
    Rect cancel{top, SInt16(save.left - 4 - kButtonWidth), bottom, SInt16(save.left - 4)};
    Rect defaults{top, SInt16(panel.left + kButtonGap), bottom, SInt16(panel.left + kButtonGap + 88)};
    const unsigned char* names[3] = {"Save"_p, "Cancel"_p, "Defaults"_p};
    Rect* rects[3] = {&save, &cancel, &defaults};
    for (SInt16 i = 0; i < 3; ++i) {
        configButtons.Add(rects[i]);
        configButtons.SetPict(UInt8(i), &kButtonPicts[i]);
        configButtons.SetText(i, names[i]);
    }

    configCheckList.Init(0, &checkboxSND, &checkboxSND, 0);
    configCheckList.pictMap = specPMAP;
    configCheckList.TurnOff(0);
    Rect box{300, SInt16(panel.left + 16), 316, SInt16(panel.left + 32)};
    configCheckList.Add(&box);
    configCheckList.SetPict(0, &kCheckboxPict);
    configCheckList.SetText(0, "Show Exits Marker"_p);
    configCheckList.state[0] = hero.showExitMarker ? 1 : 0;

    configButtons.TurnOn(0);
    configCheckList.TurnOn(0);
    configCheckList.Deselect();
    configButtons.GoTo(kButtonSave, 0);
}

}  // namespace

void HeroFile::Configure(unsigned char newHero, unsigned char alignMouse)
{
    // Opening.
    Rect panel{};
    if (ConfigPanelFrame(&panel) != mac::noErr) {
        ParamText_("Hero Config"_p, nullptr, nullptr, nullptr);
        AlertDialog("The picture \"^0\" is missing from the graphics file."_p, nullptr, "OK"_p);
        return;
    }
    configBOX.hero = this;
    ConfigSession session;
    session.editing = newHero ? 1 : 0;
    session.nameSelected = newHero ? 1 : 0;  // the offered name goes at the first key
    session.nameState = newHero ? kNameEditing : kNameBlack;
    UInt8 padNavigation = alignMouse;
    bool focusOnRow = true;
    UInt8 padClickHeld = 1;  // a pad press held as the screen opens is no click here
    SInt8 caret = 0;
    LoadConfigSounds();

    if (specPMAP) {
        PushFile();
        SwitchFile(&grafxFILE);
        PlacePicture_Point(mac::FourCC("PICT"), "Hero Config"_p, specPMAP, 0, 0, nullptr, nullptr);
        PopFile();
    }
    MakeWidgets(panel, *this);
    MapConfigRects(panel.left, panel.top);
    ConfigLayoutBoxes(panel);
    if (alignMouse) configButtons.AlignMouse();

    DrawPanel(panel);
    configBOX.DrawName(session.nameState, session.nameSelected);
    configBOX.DrawSkill();
    for (char n = 0; n < kNumHeroColors; ++n) configBOX.DrawColorBox(n);
    for (char n = 0; n < kNumConfigKeys; ++n) DrawKey(n, 0, 0);
    UpdateConfigButtons();
    HERO.lookup = colorTable;
    RedrawHero();
    FlushToScreen_GH();
    // The screen is worked with the mouse: the cursor shows however many
    // times it was hidden (a hidden cursor leaves the mouse relative, and
    // clicks would land where it was parked), and goes back as deep on leaving.
    const SInt32 cursorLevels = mac::ShowCursorFully();
    FlushAll();

    // The passes.
    while (session.result == kConfigNone) {
        StartTicks();
        if (configTickTRACE) configTickTRACE();
        GetEvent(mac::everyEvent, nullptr);
        const mac::EventRecord event = theEVENT;
        HandleInputs();
        if (QuitAsked()) {
            // The program is asked to quit: nothing is saved, and the screens
            // under this one close at once.
            QuitApplication();
            session.result = kConfigCancel;
            break;
        }

        // Pad navigation between the row and the check box.
        UInt8 click = 0;
        SInt8 dir = 0;
        if (focusOnRow) {
            padNavigation = configButtons.CheckInputs(click, dir, 1);
            if (dir < 0) {
                configButtons.Deselect();
                configCheckList.GoTo(0, 1);
                configCheckList.AlignMouse();
                focusOnRow = false;
            }
        } else {
            configCheckList.CheckInputs(click, dir);
            if (dir > 0) {
                configCheckList.Deselect();
                configButtons.GoTo(kButtonDefaults, 1);
                configButtons.AlignMouse();
                focusOnRow = true;
            }
        }
        // The pad's shoot or action clicks the current button or the check
        // box, once a press.
        UInt8 padCheckClick = 0;
        if (click && !padClickHeld) {
            if (focusOnRow)
                session.pendingClick = 1;
            else
                padCheckClick = 1;
        }
        padClickHeld = click;

        const bool isKey = event.what == mac::keyDown || event.what == mac::autoKey;
        const UInt8 keyCode = UInt8((event.message >> 8) & 0xFF);
        if (isKey && session.editing) {
            const UInt8 before = spec.name[0];
            ConfigTypeKey(session, *this, UInt8(event.message & 0xFF), keyCode, event.modifiers);
            if (spec.name[0] != before && session.nameState == kNameRed) session.nameState = kNameEditing;
        }

        // The buttons.
        bool commit = false;
        switch (configButtons.CheckClick(session.pendingClick, nullptr)) {
        case kButtonSave:
            session.result = kConfigSave;
            commit = session.editing != 0;
            break;
        case kButtonCancel:
            session.result = kConfigCancel;
            break;
        case kButtonDefaults:
            ConfigDefaults(*this);
            for (char n = 0; n < kNumConfigKeys; ++n) DrawKey(n, 0, 1);
            for (char n = 0; n < kNumHeroColors; ++n) configBOX.DrawColorBox(n);
            RedrawHero();
            FlushToScreen_GH();
            break;
        default:
            break;
        }
        session.pendingClick = 0;

        if (configCheckList.CheckClick(padCheckClick, nullptr) == 0) {
            configCheckList.state[0] = configCheckList.state[0] ? 0 : 1;
            showExitMarker = UInt8(configCheckList.state[0]);
            configCheckList.Draw(0);
        }

        // Return or Enter, or "Save" while the name is typed. Return and
        // Enter press the default button, "Save": a name they fix is saved
        // at once.
        if (commit || (event.what == mac::keyDown && (keyCode == 0x24 || keyCode == 0x4C))) {
            const bool wasEditing = session.editing != 0;
            if (ConfigCommitName(session, *this)) {
                configBOX.DrawName(kNameBlack);
                FlushToScreen_GH();
                if (!commit) {
                    session.pendingClick = 1;
                    session.keyboardExit = 1;
                    configButtons.GoTo(kButtonSave, 1);
                }
            } else if (wasEditing) {
                configBOX.DrawName(kNameRed);
                FlushToScreen_GH();
                for (int i = 0; i < 10; ++i) ConfigTick();
            } else {
                configButtons.GoTo(kButtonSave, 1);
            }
        }
        // Escape, from the keyboard or a controller.
        if ((event.what == mac::keyDown && keyCode == 0x35) || heroINPUT.escape) {
            configButtons.GoTo(kButtonCancel, 1);
            session.pendingClick = 1;
            session.keyboardExit = 1;
        }

        UpdateConfigButtons();

        if (event.what == mac::mouseDown && session.result == kConfigNone) {
            mac::FlushEvents(mac::keyDownMask | mac::autoKeyMask, 0);
            FlushTaskKeys();
            const Point p = ButtonListMouse();
            const SInt16 color = SlotAt(heroColorRECT, kNumHeroColors, p);
            const SInt16 key = SlotAt(configKeyRECT, kNumConfigKeys, p);
            if (color >= 0)
                ChooseColor(*this, color);
            else if (key >= 0)
                CaptureKeys(*this, session, key);
        }

        if (session.editing) {
            configBOX.DrawName(kNameEditing, session.nameSelected);
            if (!session.nameSelected) configBOX.DrawCaret(caret);
            FlushToScreen_GH();
        }
        if (session.result == kConfigNone) WaitTicks(1);
    }

    // Leaving.
    DisposeConfigSounds();
    if (savePMAP && backPMAP)
        CopySprite(savePMAP, backPMAP, nullptr, &mainRECT, &mainRECT, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0,
                   nullptr);
    if (session.result == kConfigSave && newHero) {
        Str31 made{};
        NewHeroFile(this, spec.name, 0, made);
        if (made[0] && heroLIST.SelectEntryString(made, 0) >= 0) SelectHero(heroLIST.current);
    } else if (session.result == kConfigSave) {
        if (heroLIST.current >= 0 && heroLIST.current < heroLIST.Count()) {
            HeroListEntry& row = heroLIST.entries[size_t(heroLIST.current)];
            row.TakeColors(colorTable);
            row.skill = skill;
        }
        SavePrefs();
    } else if (!newHero) {
        Load(nullptr, -1, noSave);
        HERO.lookup = colorTable;
    } else {
        SelectHero(heroLIST.current);
    }
    // A new hero's profile is the caller's temporary one: the sprite goes
    // back to the current hero's table before that one is gone.
    if (newHero) HERO.lookup = heroFILE.colorTable;
    configButtons.Dispose();
    configCheckList.Dispose();
    configBOX.hero = nullptr;

    mac::HideCursorLevels(cursorLevels);
    FlushAll();
    FlushInputs();
    if (padNavigation && !session.keyboardExit && mainButtons) mainButtons->AlignMouse();
    if (gamePLAY && gamePAUSE) RefreshPauseScreen();
}
