// The orbs of the quest: the lift of an orb from its pedestal (also of a
// trophy or an armour piece, which share its first frames), the placing of
// the carried orb on an empty pedestal, the records the hero file keeps of
// where each orb came from and where it stands, the glow at the top of the
// lift and the test for the ten orbs of "Ante Room ll".
#include <initializer_list>

#include "engine/app/Demo.h"
#include "engine/core/Appl.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomLinks.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/Startup.h"

using namespace heroitems;

namespace {

constexpr SInt32 kQuarterScale = 16384;  // 0.25 in 16.16
constexpr SInt16 kQuestRoom = 129;       // the room of the ten quest pedestals

bool In(UInt16 piece, std::initializer_list<UInt16> pieces)
{
    for (UInt16 p : pieces)
        if (piece == p) return true;
    return false;
}

bool IsTrophy()
{
    return HERO.actionCode == trophyFRAME_ID;
}
bool IsArmour()
{
    return HERO.actionCode == armorFRAME_ID;
}
// Anything but a trophy or an armour piece is the orb.
bool HoldsOrb()
{
    return !IsTrophy() && !IsArmour();
}

// The low edge of one half-open span lies within the other.
bool SpansMeet(SInt16 a0, SInt16 a1, SInt16 b0, SInt16 b1)
{
    return (a0 >= b0 && a0 < b1) || (b0 >= a0 && b0 < a1);
}

// The rect resized about its centre to w x h, the halves as the sizing of a
// set action takes them.
void SizeAboutCentre(Rect& r, SInt16 w, SInt16 h)
{
    r.left = SInt16(r.left + (r.right - r.left) / 2 - w / 2);
    r.right = SInt16(r.left + w);
    r.top = SInt16(r.top + (r.bottom - r.top) / 2 - h / 2);
    r.bottom = SInt16(r.top + h);
}

// The object's rect centred on its carry point at the size of its frame,
// its parts that are on moved with it; then drawn at its scale, if any.
void Recentre(SpriteGH& s)
{
    const Frame* f = s.CurrentFrame();
    if (!f) return;
    Rect at = s.rect;
    CenterRectToFrame(&at, SInt16(s.carryH), SInt16(s.carryV), f);
    s.shiftH = SInt16(at.left - s.rect.left);
    s.shiftV = SInt16(at.top - s.rect.top);
    OffsetSprite(s, s.shiftH, s.shiftV);
    if (!s.drawScale) return;
    const SInt32 w = f->frameRect.right - f->frameRect.left, h = f->frameRect.bottom - f->frameRect.top;
    SizeAboutCentre(s.rect, SInt16(s.drawScale * w / 65536), SInt16(s.drawScale * h / 65536));
}

// One frame of the hero's lift on or back, the centre and the bottom kept.
void StepHero(SInt8 step)
{
    HERO.frameIndex = SInt8(HERO.frameIndex + step);
    FitRectToFrame(&HERO.rect, HERO.CurrentFrame(), 0, -1);
}

void MoveHero(SInt16 dx)
{
    if (dx) OffsetSprite(HERO, dx, 0);
}

// A layer-8 switch-action stamp on the pedestal cell or on the cell above
// it works the switch.
bool IsSwitchStamp(UInt16 stamp)
{
    return stamp >= 1802 && stamp <= 1809;
}
bool SwitchAt(SInt32 c)
{
    const SInt32 above = c - mainLEVEL.sizeX;
    if (IsSwitchStamp(PieceIn(8, c))) {
        DoSwitchPiece(UInt16(c), 0);
        return true;
    }
    if (IsSwitchStamp(PieceIn(8, above))) {
        DoSwitchPiece(UInt16(above), 0);
        return true;
    }
    return false;
}
void PedestalSwitch()
{
    const SInt32 c = HERO.cell;
    if (SwitchAt(c)) return;
    if (In(PieceIn(4, c + 1), {8354, 8357})) SwitchAt(c + 1);
}

// The trophy is won: the custom levels are over.
void WinTrophy()
{
    heroFILE.Restore();
    if (!testRunMODE) {
        const SInt8 skill = SInt8(heroFILE.SkillLevel()), slot = heroFILE.info.customLevelsSlot;
        if (skill >= 0 && skill < kNumSkills && slot >= 0 && slot < 4) heroFILE.trophies[skill][slot] = 1;
        SaveHeroPrefsReported(heroFILE);
    }
    if (mainDEMO.GetState() == Demo::kRecording) APPL.SaveDemo();
    if (heroFILE.noSave) {
        gameQUIT = 1;
        return;
    }
    GoToLevel(kLaboratoryRoom, 0, 0);
    HERO.heldSprite = nullptr;
}

// The trophy's own moments of the lift; true when the step stops there.
bool TrophyStep(SpriteGH& trophy)
{
    switch (HERO.frameIndex) {
    case 0:
        heroUseSOUND = &goldSND;
        PlayLevelSound_GH3(&goldSND, NextChan(), &HERO.rect, 256, 48, -1, -1);
        trophy.frameIndex = 1;
        FitRectToFrame(&trophy.rect, trophy.CurrentFrame(), 0, 0);
        return false;
    case 5:
        heroUseSOUND = &bonusSND;
        PlaySound(&bonusSND, NextChan(), 60);
        trophy.frontFlag = 1;
        return false;
    case 8:
        if (trophy.timer) {
            --trophy.timer;
            return true;
        }
        WinTrophy();
        return true;
    default: return false;
    }
}

void LiftStep()
{
    const SInt16 f = HERO.facing;
    PedestalSwitch();
    SpriteGH* held = HERO.heldSprite;
    if (held && HoldsOrb() && held->pulseCount) return;
    if (HERO.frameIndex > 13) {
        // Into the pocket: the weapon step puts it away.
        SetHeroAction(putawayFRAME_ID, 0, 0, -1);
        OffsetSprite(HERO, SInt16(-2 * f), 0);
        HERO.animDir = 1;
        if (held) {
            held->carryH = CentreX(HERO.rect) - 10 * f;
            held->carryV = CentreY(HERO.rect) + 3;
            Recentre(*held);
        }
        return;
    }
    if (IsTrophy() && held && TrophyStep(*held)) return;
    if (IsArmour() && HERO.frameIndex == 5) {
        heroUseSOUND = &armorSND[0];
        PlaySound(&armorSND[0], NextChan(), 60);
    }

    StepHero(1);
    SInt32 dx = 0, dy = 0;
    switch (HERO.frameIndex) {
    case 1:
    case 2: dy = -8; break;
    case 3: dy = -12; break;
    case 4:
        MoveHero(SInt16(2 * f));
        dx = 4 * f;
        break;
    case 5:
        MoveHero(SInt16(-f));
        dx = -3 * f;
        break;
    case 6:
        MoveHero(SInt16(-2 * f));
        dx = -4 * f;
        break;
    case 7:
        MoveHero(f);
        dx = 3 * f;
        if (held) held->frontFlag = 1;
        break;
    case 8:
        if (held && !IsTrophy()) {
            held->pulseCount = 3;
            held->animDir = 1;
        }
        if (IsArmour()) HERO.stepCount = GameSecs(1.5f);
        break;
    case 9:
        if (held) held->drawScale = 52429;
        dy = 2;
        break;
    case 10:
        if (held) held->drawScale = 39322;
        dy = 1;
        break;
    case 11:
        if (held) held->drawScale = 26214;
        dy = 1;
        break;
    case 12:
        if (held) held->drawScale = kQuarterScale;
        dy = 1;
        dx = -f;
        break;
    case 13:
        MoveHero(f);
        dx = -10 * f;
        dy = 5;
        break;
    case 14: MoveHero(SInt16(-f)); break;
    default: break;
    }
    if (held) {
        held->carryH += dx;
        held->carryV += dy;
        Recentre(*held);
    }
    if (HERO.frameIndex == 8 && held == &ORB) DoOrbGlow();
    HERO.timer = 1;
}

// The pedestal shows its orb again: the one-cell one, or else the two-cell
// one.
void RefillPedestal(SInt32 c)
{
    const SInt32 above = c - mainLEVEL.sizeX;
    if (PieceIn(4, c) == 8352) {
        SetUpdatePiece(4, above, 7840);
        SetUpdatePiece(4, c, 8096);
        return;
    }
    SetUpdatePiece(4, above, 7841);
    SetUpdatePiece(4, above + 1, 7842);
    SetUpdatePiece(4, c, 8097);
    SetUpdatePiece(4, c + 1, 8098);
}

// The last orb: every shine of the room becomes a glow, the hero will stay
// facing the viewer, and the skull jaws wake.
void AllOrbsPlaced()
{
    for (specNum = SInt8(_SPEC.Size() - 1); specNum >= 0; --specNum) {
        SpriteGH& s = _SPEC[UInt32(specNum)];
        if (!s.on || s.action != orbshineFRAME_ID) continue;
        StartAction(s, glowFRAME_ID);
        FitRectToFrame(&s.rect, s.CurrentFrame(), 0, 0);
        OffsetSprite(s, 5, -3);
        s.fadeLevel = 0;
        s.animDir = 1;
        s.stepCount = 0;
        s.floating = 1;
    }
    HERO.nextAction = turnforwFRAME_ID;
    HERO.actionCode = kCodeLastOrb;
    for (SInt32 i = std::min<SInt32>(2, SInt32(_BOSS.Size()) - 1); i >= 0; --i) {
        Boss& b = _BOSS[UInt32(i)];
        if (b.on && b.action == skulljawFRAME_ID) b.timer = 10;
    }
}

void PlaceStep()
{
    const SInt16 f = HERO.facing;
    SpriteGH* held = HERO.heldSprite;
    if (held && held->pulseCount) return;
    if (HERO.frameIndex >= 1) {
        StepHero(-1);
        SInt32 dx = 0, dy = 0;
        switch (HERO.frameIndex) {
        case 0: dy = 8; break;
        case 1: dy = 8; break;
        case 2: dy = 12; break;
        case 3:
            MoveHero(SInt16(-2 * f));
            dx = -4 * f;
            break;
        case 4:
            MoveHero(f);
            dx = 3 * f;
            break;
        case 5:
            MoveHero(SInt16(2 * f));
            dx = 4 * f;
            break;
        case 6:
            MoveHero(SInt16(-f));
            dx = -3 * f;
            if (held) held->frontFlag = 0;
            break;
        case 8:
            if (held) {
                held->drawScale = 0;
                held->pulseCount = 3;
                held->animDir = 1;
            }
            dy = -2;
            break;
        case 9:
            if (held) held->drawScale = 52429;
            dy = -1;
            break;
        case 10:
            if (held) held->drawScale = 39322;
            dy = -1;
            break;
        case 11:
            if (held) held->drawScale = 26214;
            dy = -1;
            dx = f;
            break;
        case 12:
            MoveHero(SInt16(-f));
            dx = 10 * f;
            dy = -5;
            break;
        case 13: MoveHero(f); break;
        default: break;
        }
        if (held) {
            held->carryH += dx;
            held->carryV += dy;
            Recentre(*held);
        }
        if (HERO.frameIndex == 0) {
            // Set down.
            if (held) {
                heroUseSOUND = &orbSND[1];
                PlaySound_GH3(&orbSND[1], heroCHAN, &held->drawRect, 255, 60, -1, -1);
            }
            PlaceOrb();
        }
        if (HERO.frameIndex == 8) DoOrbGlow();
        HERO.timer = 1;
        return;
    }

    // The orb is down: he turns back out of the screen.
    SetHeroAction(turnbackFRAME_ID, 1, 0, -1);
    HERO.nextAction = standFRAME_ID;
    HERO.animDir = -1;
    HERO.alive = 1;
    RefillPedestal(HERO.cell);
    orbShineNow = 1;
    ActivateViewSprites(1);
    if (held) held->on = 0;
    HERO.heldSprite = nullptr;
    if (heroFILE.QuestOrbCount(heroFILE.SkillLevel()) == 5) {
        // The great gate opens, heard from the left.
        Rect left = mainRECT;
        mac::OffsetRect(&left, -640, 0);
        heroUseSOUND = &bigGateSND;
        PlaySound_GH3(&bigGateSND, NextChan(), &left, 255, 60, -1, -1);
    }
    if (CheckAllOrbs()) AllOrbsPlaced();
}

}  // namespace

void HeroSteps_Orb()
{
    if (HERO.timer) {
        --HERO.timer;
        return;
    }
    if (HERO.animDir > 0)
        LiftStep();
    else
        PlaceStep();
}

void PlaceOrb()
{
    // The numbered pedestals in the order of their cells; the last one the
    // hero stands over gives the number.
    SInt8 number = 0, n = 0;
    for (SInt32 c = 0; c < mainLEVEL.NumPieces(); ++c) {
        if (!In(mainLEVEL.GetPiece(4, c), {8096, 8097, 8352, 8353})) continue;
        const Rect r = mainLEVEL.GetPieceRect(c);
        if (SpansMeet(r.left, r.right, HERO.rect.left, HERO.rect.right) &&
            SpansMeet(r.top, r.bottom, HERO.rect.top, HERO.rect.bottom))
            number = n;
        n = SInt8(n + 1);
    }
    Str255 file{}, room{};
    heroFILE.GetInventoryOrbLocation(file, room);
    if (IsLevel(kQuestRoom))
        heroFILE.SetQuestOrbLocation(file, room, char(number));
    else
        heroFILE.SetExtraOrbLocation(file, room, char(number));
    heroFILE.SetInventoryOrbLocation(""_p, ""_p);
    gameSAVE = 1;
    CheckScore(0);
}

void StoreOrb()
{
    heroFILE.SetInventoryOrbLocation(mainLEVEL.builtIn ? "GH3 Levels"_p : levelsFILE.spec.name, levelNAME);
}

void DoOrbGlow()
{
    if (!FindFreeSlot(_SPEC, specNum)) return;
    SpriteGH& g = _SPEC[UInt32(specNum)];
    g.Reset();
    StartAction(g, glowFRAME_ID);
    FitRectToFrame(&g.rect, g.CurrentFrame(), 0, 0);
    Rect at = g.rect;
    CenterRectToFrame(&at, CentreX(ORB.rect), CentreY(ORB.rect), g.CurrentFrame());
    OffsetSprite(g, SInt16(at.left - g.rect.left), SInt16(at.top - g.rect.top));
    g.Activate();
    g.velH = g.velV = 0;
    g.counter = 3;  // three peaks, then it goes
}

Boolean CheckAllOrbs()
{
    if (!IsLevel("Ante Room ll"_p)) return 0;
    SInt32 orbs = 0;
    for (SInt32 c = 0; c < mainLEVEL.NumPieces(); ++c)
        if (In(mainLEVEL.GetPiece(4, c), {8096, 8097})) ++orbs;
    return orbs == 10;
}

Boolean CheckForOrb()
{
    for (SInt32 c = 0; c < mainLEVEL.NumPieces(); ++c)
        if (In(mainLEVEL.GetPiece(4, c), {7840, 7841})) return 1;
    return 0;
}
