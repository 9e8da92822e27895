// The status bar and the health, lives and score bookkeeping behind it.
#include "game/render/StatusBar.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Alerts.h"
#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/app/Engine.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/Drawers.h"
#include "game/render/GameView.h"
#include "game/render/SheetPictures.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "platform/Fonts.h"
#include "platform/Resources.h"

StatusBar statusBAR;
mac::PixMapHandle statusPMAP = nullptr;

Rect itemPICT[kItemPicts] = {ItemPict(0), ItemPict(1), ItemPict(2), ItemPict(3), ItemPict(4),  ItemPict(5),
                             ItemPict(6), ItemPict(7), ItemPict(8), ItemPict(9), ItemPict(10), ItemPict(11)};
Rect scorePICT = kScorePict;
Rect facePICT = kFacePict;
Rect sunmoonPICT = kSunMoonPict;
Rect skillPICT[kSkillPicts] = {SkillPict(0), SkillPict(1), SkillPict(2), SkillPict(3)};

void StatusBar::Reset()
{
    blink[0] = blink[1] = 0;
    statsTimer = refillFlag = refillDelay = 0;
}

namespace {

constexpr SInt16 kBarTop = 440;
constexpr SInt16 kTextColor = kStatusTextColor;    // counts, score, day number, room name
constexpr SInt16 kLabelColor = kStatusLabelColor;  // "x", "%", "Day"
constexpr SInt16 kHighlightColor = kStatusHighlightColor;
// The room name's point size, and the smallest it shrinks to.
constexpr SInt16 kNameSize = 18, kSmallestNameSize = 9;

// The layout in the 40 x 640 strip's own coordinates.
struct Layout {
    Rect StatusBar::*rect;
    Rect design;
};
const Layout kLayout[] = {
    {&StatusBar::nameRect, kStatusNameBox},        {&StatusBar::skillRect, {4, 120, 20, 168}},
    {&StatusBar::rocksRect, {20, 188, 36, 224}},   {&StatusBar::healthRect, kStatusHealthBox},
    {&StatusBar::scoreRect, {20, 124, 36, 168}},   {&StatusBar::livesRect, {4, 180, 20, 212}},
    {&StatusBar::elixirsRect, {20, 228, 36, 264}}, {&StatusBar::keysRect, {20, 268, 36, 300}},
    {&StatusBar::warpsRect, {20, 304, 36, 336}},   {&StatusBar::gasRect, {4, 320, 20, 356}},
    {&StatusBar::bombsRect, {4, 360, 20, 396}},    {&StatusBar::dayRect, {20, 340, 36, 400}},
    {&StatusBar::weaponRect, kStatusWeaponSlot},
};

Rect IntoBar(Rect r)
{
    r.top = SInt16(r.top + kBarTop);
    r.bottom = SInt16(r.bottom + kBarTop);
    return r;
}

// Entry n of mainCLUT, or null when there is no such entry.
const mac::RGBColor* Colour(SInt16 n)
{
    if (!mainCLUT || !*mainCLUT || n < 0 || n > (*mainCLUT)->ctSize) return nullptr;
    return &(*mainCLUT)->ctTable[n].rgb;
}

// Drawing into a pixmap's port; the port and text settings are put back.
class PortOf {
public:
    explicit PortOf(mac::PixMapHandle pm)
    {
        PushPort();
        SetPort_PixMap(pm, nullptr);
        PushTextParams();
    }
    ~PortOf()
    {
        PopTextParams();
        PopPort();
    }
    PortOf(const PortOf&) = delete;
    PortOf& operator=(const PortOf&) = delete;
};

void Copy(mac::PixMapHandle from, mac::PixMapHandle to, const Rect& src, const Rect& dst, SInt16 mode)
{
    if (!from || !to) return;
    mac::CopyBits(*from, *to, &src, &dst, mode, nullptr);
}

// The rect's picture back from backPMAP, whose bar area holds the bar.
void Restore(const Rect& r)
{
    Copy(backPMAP, buildPMAP, r, r, mac::srcCopy);
}

void Text(const unsigned char* s, SInt16 font, SInt16 size, SInt16 colour)
{
    mac::TextFont(font);
    mac::TextSize(size);
    if (const mac::RGBColor* c = Colour(colour)) mac::RGBForeColor(c);
    mac::DrawString(s);
}

void Number(SInt32 n, Str255 out)
{
    out[0] = 0;
    AddNumToString(n, out);
}

void PaintIn(mac::PixMapHandle pm, const Rect& r, const mac::RGBColor& c)
{
    if (!pm) return;
    PortOf port(pm);
    mac::RGBForeColor(&c);
    mac::PaintRect(&r);
    const mac::RGBColor black{0, 0, 0};
    mac::RGBForeColor(&black);
}

// Centres a sprite's rect on a slot at its current frame's size.
void CentreOn(SpriteGH& s, const Rect& slot)
{
    const SInt16 h = SInt16(slot.left + (slot.right - slot.left) / 2);
    const SInt16 v = SInt16(slot.top + (slot.bottom - slot.top) / 2);
    CenterRectToFrame(&s.rect, h, v, s.CurrentFrame());
}

// A status-bar sprite reset to an action's frame at a slot and switched on.
void StartBarSprite(SpriteGH& s, SInt16 action, SInt8 frame, const Rect& slot, bool centred)
{
    s.Reset();
    StartAction(s, action);
    s.frameIndex = frame;
    if (centred)
        CentreOn(s, slot);
    else
        s.rect = slot;
    s.Activate();
}

void Fade(SpriteGH& s, bool in)
{
    s.spriteColor.alpha = in ? 0 : 32;
    s.animDir = in ? 1 : -1;
}

bool HasPicture(const unsigned char* name)
{
    return mac::Get1NamedResource(mac::FourCC("PICT"), name) != nullptr;
}

}  // namespace

void SetupStatusBar()
{
    StatusBar& b = statusBAR;
    b.barRect = Rect{kBarTop, 0, SInt16(kBarTop + kStatusBarHeight), kStatusBarWidth};
    for (const Layout& l : kLayout) b.*l.rect = IntoBar(l.design);
    for (int i = 0; i < 4; ++i) {
        b.armorRect[i] = IntoBar(kStatusArmorSlots[i]);
        b.powerRect[i] = IntoBar(kStatusPowerSlots[i]);
    }
    if (!statusPMAP) CreatePixMap(16, &statusPMAP, &b.barRect, 1, 1, 1);
}

void BuildStatusBar()
{
    StatusBar& b = statusBAR;
    if (!statusPMAP) return;
    PushFile();
    SwitchFile(&grafxFILE);
    if (HasPicture("Status Bar Back"_p))
        PlacePicture_Rect(mac::FourCC("PICT"), "Status Bar Back"_p, statusPMAP, &b.barRect, nullptr, nullptr);
    if (buildPMAP) {
        PortOf port(buildPMAP);
        mac::EraseRect(&b.barRect);
    }
    if (buildPMAP && HasPicture("Status Bar"_p)) {
        PlacePicture_Rect(mac::FourCC("PICT"), "Status Bar"_p, buildPMAP, &b.barRect, nullptr, nullptr);
        Copy(buildPMAP, statusPMAP, b.barRect, b.barRect, mac::transparent);
    }
    PopFile();

    struct {
        SInt32 icon;
        const Rect* at;
    } const icons[] = {{0, &b.rocksRect}, {1, &b.elixirsRect}, {4, &b.bombsRect}, {6, &b.gasRect},
                       {2, &b.warpsRect}, {8, &b.keysRect},    {5, &b.healthRect}};
    for (const auto& i : icons)
        if (!mac::EmptyRect(&itemPICT[i.icon]))
            Copy(otherPMAP, statusPMAP, itemPICT[i.icon], GetStatusIconRect(*i.at), mac::transparent);
    if (!mac::EmptyRect(&sunmoonPICT))
        Copy(otherPMAP, statusPMAP, sunmoonPICT, GetStatusIconRect(b.dayRect), mac::transparent);

    // The score icon 24 x 24 about the 16 x 16 icon place, the face at the
    // lives' icon place through the hero's colours.
    const Rect scoreIcon = GetStatusIconRect(b.scoreRect);
    b.scoreIconRect = Rect{SInt16(scoreIcon.top - 4), SInt16(scoreIcon.left - 4), SInt16(scoreIcon.bottom + 4),
                           SInt16(scoreIcon.right + 4)};
    // Without the "Other Stuff" sheet the bar goes without its pictures.
    if (otherPMAP && !mac::EmptyRect(&scorePICT))
        CopySpriteRGB(otherPMAP, statusPMAP, nullptr, &scorePICT, &b.scoreIconRect, &b.barRect, 0, -1, nullptr, nullptr,
                      0, 0, 0, nullptr, GetPixMapAlpha(otherPMAP), nullptr);
    b.livesIconRect = GetStatusIconRect(b.livesRect);
    if (!mac::EmptyRect(&facePICT))
        CopySprite(heroPMAP, statusPMAP, nullptr, &facePICT, &b.livesIconRect, &b.barRect, 1, -1, heroFILE.colorTable,
                   nullptr, 0, 0, 0, nullptr);
    // The frame's glow panels centre on these.
    livesIconRECT = b.livesIconRect;
    scoreIconRECT = b.scoreIconRect;
    b.dayCornerRect =
        Rect{SInt16(b.dayRect.bottom - 8), SInt16(b.dayRect.right - 12), b.dayRect.bottom, b.dayRect.right};
}

void PlaceStatusBarPicture()
{
    if (!statusPMAP || !backPMAP || !buildPMAP) return;
    Copy(statusPMAP, backPMAP, (*statusPMAP)->bounds, statusBAR.barRect, mac::srcCopy);
    Restore(statusBAR.barRect);
}

void DrawStatusBar()
{
    if (morvaskDEFEAT) return;
    DrawLevelName();
    DisplaySkill();
    DisplayRocks();
    DisplayScore();
    DisplayLives(0);
    DisplayElixirs();
    DisplayWarps();
    DisplayGas();
    DisplayKeys();
    DisplayBombs();
    DisplayTime();
    DisplayPowers();
    DisplayWeapon();
    HeroHealth(0);
}

void DrawStatusAmount(SInt8 count, const Rect& rect, UInt8 highlight)
{
    Restore(rect);
    if (!buildPMAP) return;
    PortOf port(buildPMAP);
    mac::MoveTo(SInt16(rect.left + 15), SInt16(rect.top + 13));
    Text("x"_p, newyorkFONT, 9, kLabelColor);
    mac::Move(3, 0);
    Str255 n;
    Number(count, n);
    Text(n, hoboFONT, 10, highlight ? kHighlightColor : kTextColor);
}

void DisplayRocks()
{
    DrawStatusAmount(heroFILE.info.rocks, statusBAR.rocksRect, 0);
}
void DisplayLives(UInt8 highlight)
{
    DrawStatusAmount(heroFILE.info.currentLives, statusBAR.livesRect, highlight);
}
void DisplayElixirs()
{
    DrawStatusAmount(heroFILE.info.elixirs, statusBAR.elixirsRect, 0);
}
void DisplayWarps()
{
    DrawStatusAmount(heroFILE.info.warps, statusBAR.warpsRect, 0);
}
void DisplayGas()
{
    DrawStatusAmount(heroFILE.info.gas, statusBAR.gasRect, 0);
}
void DisplayBombs()
{
    DrawStatusAmount(heroFILE.info.bombs, statusBAR.bombsRect, 0);
}
void DisplayKeys()
{
    DrawStatusAmount(heroFILE.info.keys, statusBAR.keysRect, 0);
}

void DisplayScore()
{
    const Rect& r = statusBAR.scoreRect;
    Restore(r);
    if (!buildPMAP) return;
    PortOf port(buildPMAP);
    const SInt8 score = SInt8(heroFILE.info.score);
    // Two digits move right so that they end where three do.
    mac::MoveTo(SInt16(r.left + 18 + (score <= 99 ? 3 : 0)), SInt16(r.top + 13));
    Str255 n;
    Number(score, n);
    Text(n, hoboFONT, 10, kTextColor);
    mac::Move(2, 0);
    Text("%"_p, monacoFONT, 9, kLabelColor);
}

void DisplayDays()
{
    const Rect& r = statusBAR.dayRect;
    Restore(r);
    if (!buildPMAP) return;
    PortOf port(buildPMAP);
    mac::MoveTo(SInt16(r.left + 18), SInt16(r.top + 13));
    Text("Day"_p, newyorkFONT, 9, kLabelColor);
    mac::MoveTo(SInt16(r.left + 40), SInt16(r.top + 13));
    Str255 n;
    Number(heroFILE.day, n);
    Text(n, hoboFONT, 10, kTextColor);
}

void DisplayTime()
{
    DisplayDays();
}

void DisplaySkill()
{
    const SInt32 skill = heroFILE.skill;
    if (skill < 0 || skill >= 4 || mac::EmptyRect(&skillPICT[skill])) return;
    Copy(otherPMAP, buildPMAP, skillPICT[skill], statusBAR.skillRect, mac::transparent);
}

void DisplayPowers()
{
    for (int i = 0; i < 4; ++i) {
        if (heroFILE.powers[i])
            if (const Frame* f = &powerFRAME[i]; !mac::EmptyRect(&f->frameRect))
                Copy(otherPMAP, buildPMAP, f->frameRect, statusBAR.powerRect[i], mac::transparent);
        if (heroFILE.armor[i]) {
            const Rect& slot = statusBAR.armorRect[i];
            Copy(statusPMAP, buildPMAP, slot, slot, mac::srcCopy);
            if (otherPMAP)
                CopySpriteRGB(otherPMAP, buildPMAP, nullptr, &armorFRAME[i].frameRect, &slot, &statusBAR.barRect, 0, -1,
                              nullptr, nullptr, 0, 0, 0, nullptr, GetPixMapAlpha(otherPMAP), nullptr);
        }
    }
}

void DisplayWeapon()
{
    const SInt8 step = GetStatusWeaponStep();
    if (step < 0) return;
    CopySprite(otherPMAP, buildPMAP, nullptr, &weaponFRAME[step].frameRect, &statusBAR.weaponRect, &mainRECT, 1, -1,
               nullptr, nullptr, 0, 0, 0, nullptr);
}

SInt8 GetStatusWeaponStep()
{
    switch (heroFILE.weapon) {
    case 262: return 0;
    case 320: return 1;
    case 325: return 2;
    case 321: return 3;
    case 328: return 4;
    case 334: return 5;
    default: return -1;
    }
}

Rect GetStatusIconRect(const Rect& rect)
{
    rectW = rectH = 16;
    return Rect{rect.top, rect.left, SInt16(rect.top + 16), SInt16(rect.left + 16)};
}

void BlendRGBColors(const mac::RGBColor& a, const mac::RGBColor& b, mac::RGBColor* result, SInt32 n, SInt32 d)
{
    if (!result) return;
    if (d == 0) {
        *result = a;
        return;
    }
    auto mix = [&](UInt16 x, UInt16 y) { return UInt16(SInt32(x) + n * (SInt32(y) - SInt32(x)) / d); };
    result->red = mix(a.red, b.red);
    result->green = mix(a.green, b.green);
    result->blue = mix(a.blue, b.blue);
}

TextSplit SplitText(const unsigned char* text, SInt16 limit)
{
    TextSplit s{};
    if (!text) return s;
    std::vector<std::string> words;
    std::string word;
    for (int i = 1; i <= text[0]; ++i) {
        if (text[i] == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += char(text[i]);
        }
    }
    if (!word.empty()) words.push_back(word);
    auto width = [](const std::string& t) {
        Str255 p;
        CToPStr(t.c_str(), p);
        return mac::StringWidth(p);
    };
    auto store = [](const std::string& t, Str255 out) {
        out[0] = UInt8(std::min<std::size_t>(t.size(), 255));
        std::memcpy(out + 1, t.data(), out[0]);
    };
    if (words.size() < 2 || mac::StringWidth(text) <= limit) {
        std::memcpy(s.line1, text, std::size_t(text[0]) + 1);
        return s;
    }
    std::string line1 = words[0] + " ";
    std::size_t next = 1;
    while (next < words.size() && width(line1) <= limit && width(line1 + words[next]) <= limit)
        line1 += words[next++] + " ";
    std::string line2;
    for (std::size_t k = next; k < words.size(); ++k) line2 += (line2.empty() ? "" : " ") + words[k];
    s.twoLines = true;
    store(line1, s.line1);
    store(line2, s.line2);
    return s;
}

void DrawTextBox(const unsigned char* text, const Rect& rect)
{
    const SInt16 w = SInt16(rect.right - rect.left), h = SInt16(rect.bottom - rect.top);
    const TextSplit s = SplitText(text, w);
    auto centred = [&](const unsigned char* line, SInt16 baseline) {
        mac::MoveTo(SInt16(rect.left + (w - mac::StringWidth(line)) / 2), baseline);
        mac::DrawString(line);
    };
    if (!s.twoLines) {
        centred(s.line1, SInt16(rect.top + h / 2 + 3));
    } else {
        centred(s.line1, SInt16(rect.top + h / 3 + 3));
        centred(s.line2, SInt16(rect.top + 2 * (h / 3) + 5));
    }
}

void DrawLevelName()
{
    const Rect& box = statusBAR.nameRect;
    if (!backPMAP || !buildPMAP || !statusPMAP) return;
    // The name is drawn at double size in a corner of backPMAP and brought
    // back at half size, which smooths it.
    const SInt16 w = SInt16(box.right - box.left), h = SInt16(box.bottom - box.top);
    const Rect scratch{0, 0, SInt16(2 * h), SInt16(2 * w)};
    Copy(statusPMAP, backPMAP, box, scratch, mac::srcCopy);
    {
        PortOf port(backPMAP);
        mac::TextFont(chanceryFONT);
        if (const mac::RGBColor* c = Colour(kTextColor)) mac::RGBForeColor(c);
        Str255 name;
        mainLEVEL.GetName(name);
        const SInt16 sh = SInt16(scratch.bottom - scratch.top), sw = SInt16(scratch.right - scratch.left);
        // 18 points, smaller for a name whose lines would not fit the box
        // (a long word, or a second line as long as the first): the whole
        // name shows, never a cut part of it.
        const SInt16 limit = SInt16(2 * (w - 8));
        TextSplit s{};
        for (SInt16 size = 2 * kNameSize; size >= 2 * kSmallestNameSize; size = SInt16(size - 2)) {
            mac::TextSize(size);
            s = SplitText(name, limit);
            if (mac::StringWidth(s.line1) <= limit && (!s.twoLines || mac::StringWidth(s.line2) <= limit)) break;
        }
        auto centred = [&](const unsigned char* line, SInt16 baseline) {
            mac::MoveTo(SInt16(scratch.left + (sw - mac::StringWidth(line)) / 2), baseline);
            mac::DrawString(line);
        };
        if (!s.twoLines) {
            centred(s.line1, SInt16(scratch.top + sh / 2 + 8));
        } else {
            centred(s.line1, SInt16(scratch.top + sh / 3 + 8));
            centred(s.line2, SInt16(scratch.top + 2 * (8 + sh / 3)));
        }
        const mac::RGBColor black{0, 0, 0};
        mac::RGBForeColor(&black);
    }
    Copy(backPMAP, buildPMAP, scratch, box, mac::ditherCopy);
}

void HeroHealth(SInt16 delta)
{
    // Nothing hurts or heals the hero once the villain is beaten.
    if (morvaskDEFEAT) return;
    static bool remembered = false;
    static mac::RGBColor low{}, high{};
    if (!remembered && Colour(kHealthLowColor) && Colour(kHealthHighColor)) {
        low = *Colour(kHealthLowColor);
        high = *Colour(kHealthHighColor);
        remembered = true;
    }
    const SInt32 health = std::clamp(SInt32(HERO.health) + delta, 0, 100);
    HERO.health = SInt8(health);

    const Rect& r = statusBAR.healthRect;
    Rect bar{SInt16(r.top + 5), SInt16(r.left + 5 + 20), SInt16(r.bottom - 5), SInt16(r.right - 5)};
    bar.right = SInt16(bar.left + (bar.right - bar.left) * health / 100);
    Restore(r);
    mac::RGBColor colour{};
    const bool poisoned = HERO.conditionFlags[kCondPoisonKind] == 2;
    if (poisoned && health > 20) {
        if (const mac::RGBColor* c = Colour(kHealthPoisonColor)) colour = *c;
    } else if (health >= 80) {
        colour = high;
    } else if (health > 20) {
        BlendRGBColors(low, high, &colour, health - 20, 60);
    } else if (const mac::RGBColor* c = Colour(kHealthDyingColor)) {
        colour = *c;
    }
    if (!mac::EmptyRect(&bar)) PaintIn(buildPMAP, bar, colour);
}

void CheckLives()
{
    const SInt8 before = heroFILE.lives;
    const SInt8 now = heroFILE.CalculateLives();
    if (now <= before) return;
    PlaySound_GH3(&lifeSND, NextChan(), &statusBAR.livesRect, 255, 60, 0, 0);
    heroFILE.info.currentLives = now;
    DisplayLives(0);
    statusBAR.blink[0] = 32;
    gameSAVE = 1;
}

void HeroLoseLife()
{
    if (HERO.alive || helpSYST.active) return;
    if (heroFILE.info.currentLives > 0) {
        heroFILE.info.currentLives = SInt8(heroFILE.info.currentLives - 1);
        DisplayLives(0);
    } else {
        GameOver();
    }
}

void CheckScore(UInt8 playSound)
{
    const SInt8 before = SInt8(heroFILE.info.score);
    const SInt8 now = heroFILE.CalculateScore(heroFILE.skill, 0);
    if (now <= before) return;
    if (playSound) PlaySound_GH3(&bonusSND, NextChan(), &statusBAR.scoreRect, 255, 60, 0, 0);
    DisplayScore();
    statusBAR.blink[1] = 32;
    gameSAVE = 1;
}

void StatusPower(SInt8 power, UInt8 on)
{
    if (power < 0 || power > 3 || statPOW.on || heroFILE.powers[power] == on) return;
    StartBarSprite(statPOW, powerFRAME_ID, power, statusBAR.powerRect[power], true);
    Fade(statPOW, on != 0);
    heroFILE.powers[power] = on;
    CheckScore(0);
}

void StatusWeapon(UInt8 store, SInt16 kind)
{
    if (statPOW.on) return;
    statPOW.Reset();
    if (store) {
        if (!HERO.weapon && kind == 0) {
            ErrorDialog("No weapon to store."_p, "StatusWeapon()"_p, 0, 1);
            return;
        }
        heroFILE.weapon = kind == 0 ? HERO.weapon->action : kind;
    }
    const SInt8 step = GetStatusWeaponStep();
    StartBarSprite(statPOW, weaponFRAME_ID, step, statusBAR.weaponRect, false);
    if (store) {
        Fade(statPOW, true);
    } else {
        heroFILE.weapon = 0;
        Fade(statPOW, false);
    }
}

void StatusArmor(SInt8 piece, UInt8 on, UInt8 sound)
{
    if (piece < 0 || piece > 3) return;
    if (!on && !heroFILE.armor[piece]) return;
    SpriteGH& s = statARMOR[piece];
    const bool wasOn = s.on != 0;
    const SInt8 glow = wasOn && sound && s.glow > 40 ? s.glow : 48;
    StartBarSprite(s, armorFRAME_ID, piece, statusBAR.armorRect[piece], true);
    s.spriteColor.alpha = 32;
    if (on) {
        heroFILE.armor[piece] = 1;
        if (sound && !wasOn) PlaySound_GH3(&armorSND[1], NextChan(), &s.rect, 255, 60, 0, 0);
        s.glow = glow;
        s.animDir = 1;
    } else {
        s.animDir = -1;
        heroFILE.armor[piece] = 0;
    }
    CheckScore(0);
}

namespace {

void StepFade(SpriteGH& s)
{
    const SInt32 alpha = SInt32(s.spriteColor.alpha) + (s.animDir > 0 ? 3 : -3);
    s.spriteColor.alpha = UInt16(std::clamp(alpha, 0, 32));
    if ((s.animDir > 0 && alpha > 31) || (s.animDir < 0 && alpha < 1)) s.on = 0;
}

}  // namespace

void AnimateStatusSprites()
{
    if (statPOW.on) StepFade(statPOW);
    for (SpriteGH& armour : statARMOR) {
        if (!armour.on) continue;
        if (armour.animDir > 0) {
            armour.glow = SInt8(armour.glow - 1);
            if (armour.glow < 33) armour.on = 0;
        } else {
            StepFade(armour);
        }
    }
}
