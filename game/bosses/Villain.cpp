// The villain on his throne: his sounds and music, his placement, his
// drawing, his health bar and his defeat.
#include "game/bosses/Villain.h"

#include <algorithm>

#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/core/Geometry.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/Bosses.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/render/SpriteDraw.h"
#include "game/render/StatusBar.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

UInt8 mvLoaded = 0;
UInt8 mvhealthBlink = 0;

namespace {

constexpr UInt8 kTopSkill = 3;
constexpr SInt8 kFullHealth = 100;
// The throne top sits on the throne cell's right edge, 46 px above its
// middle row.
constexpr SInt16 kThroneTopRise = 46;
// The throne stands on the floor under its top: the floor is the throne
// cell's foot, half a cell under its middle row.
constexpr SInt16 kHalfCell = 16;
// The seated villain sits 16 + 2 px right of his marker cell.
constexpr SInt16 kSeatShift = 16, kSeatNudge = 2;
// Head and fingers start on a point 4 px right of his left edge and 4 px
// above his middle row; the head turns every 3 s, the fingers drum every 1 s.
constexpr SInt16 kPartInset = 4;
constexpr UInt16 kHeadDelay = 45, kFingersDelay = 15;
// The armour pieces of the top-skill defeat.
constexpr SInt16 kArmorPieces = 12;
constexpr float kBurstSpeedFactor = 0.25f;
constexpr Rect kBurstBounds{256, 64, 320, 576};
// The health bar: the box's corner on the view, the border's and the fill's
// insets, the room left for the face at its left, the corners' rounding.
constexpr SInt16 kBarLeft = 22, kBarTop = 8, kBorderInset = 3, kFillInset = 5, kFaceRoom = 20, kCorner = 4;
// mainCLUT entries: the fill, the border, the empty bar's blinking border.
constexpr SInt16 kFillColour = 3, kBorderColour = 9, kBlinkColour = 10;
// The empty bar's border blinks for the first 3 of every 7 blink ticks.
constexpr UInt8 kBlinkOnTicks = 2;

SInt16 MidH(const Rect& r)
{
    return SInt16(r.left + (r.right - r.left) / 2);
}
SInt16 MidV(const Rect& r)
{
    return SInt16(r.top + (r.bottom - r.top) / 2);
}

// Frame 0 of the part's frame array, at no delay, its own flag cleared,
// centred on (h, v).
void StartPart(SpritePart& part, SInt16 action, SInt16 h, SInt16 v)
{
    StartPartAction(part, action, 0);
    CenterRectToFrame(&part.rect, h, v, part.CurrentFrame());
}

// The highest free slot of _BOSSPOW, reset and showing frame 0 of `action`;
// null when the pool is full.
SpriteGH* TakeBossPower(SInt16 action)
{
    if (!FindFreeSlot(_BOSSPOW, bossPowNum)) return nullptr;
    SpriteGH& s = _BOSSPOW[UInt32(bossPowNum)];
    s.Reset();
    StartAction(s, action);
    return &s;
}

const mac::RGBColor* ClutColour(SInt16 n)
{
    if (!mainCLUT || !*mainCLUT || n < 0 || n > (*mainCLUT)->ctSize) return nullptr;
    return &(*mainCLUT)->ctTable[n].rgb;
}

void ForeColour(SInt16 n)
{
    if (const mac::RGBColor* c = ClutColour(n)) mac::RGBForeColor(c);
}

}  // namespace

void LoadMorvask()
{
    LoadGHSound(&morvaskSND[5], "Morvask/MV Throw");
    LoadGHSound(&morvaskSND[6], "Morvask/Mug Bounce");
    LoadGHSound(&mvfootstepSND[0], "Morvask/MV Footstep A");
    LoadGHSound(&mvfootstepSND[1], "Morvask/MV Footstep B");
    LoadGHSound(&mvexplodeSND, "Morvask/MV Explode");
    LoadGHSound(&mvarmorSND, heroFILE.SkillLevel() == kTopSkill ? "Morvask/MV Armor" : "Morvask/MV Wins");
    LoadMusicFile(&mainMUSIC, IsLevel("Morvask's Throne Room"_p) ? "Morvask.ogg" : "Armor Chase.ogg");
    LoadMusicFile(&altMUSIC, "The End.ogg");
    altMUSIC.loop = 0;  // the ending's music plays once
    mvLoaded = 1;
}

void DisposeMorvask()
{
    if (!mvLoaded) return;
    for (SndCommand2* s : {&morvaskSND[0], &morvaskSND[5], &morvaskSND[6], &mvfootstepSND[0], &mvfootstepSND[1],
                           &mvexplodeSND, &mvarmorSND})
        DisposeSound(s);
    mvLoaded = 0;
}

void LoadMVThrone()
{
    LoadGHSound(&morvaskSND[0], "Morvask/Throne Topple");
}

void DisposeMVThrone()
{
    DisposeSound(&morvaskSND[0]);
}

void LoadMVThroneSheet()
{
    const Rect* frame = FrameRectAt(mvthroneFRAME, 0);
    if (!frame) return;
    if (!mvthronePMAP) {
        const Rect r{0, 0, frame->bottom, frame->right};
        if (CreatePixMap2(16, &mvthronePMAP, &r, 1, 0, 1) != 0) mvthronePMAP = nullptr;
    }
    if (!mvthronePMAP || !grafxFILE.open) return;
    PushFile();
    SwitchFile(&grafxFILE);
    PlacePicture_Point(mac::FourCC("PICT"), "Morvask's Throne"_p, mvthronePMAP, 0, 0, nullptr, nullptr);
    PopFile();
}

void PlaceMorvask(SInt32 cell)
{
    const Rect r = mainLEVEL.GetPieceRect(cell);

    // The throne's top, a lift drawn with the seated villain; a full lift
    // pool leaves the throne without it.
    if (FindFreeSlot(_LIFT, liftNum)) {
        SpriteGH& top = _LIFT[UInt32(liftNum)];
        top.Reset();
        StartAction(top, mvthroneTopFRAME_ID);
        CenterRectToFrame(&top.rect, r.right, SInt16(MidV(r) - kThroneTopRise), top.CurrentFrame());
        top.pixMap = morvaskPMAP;
        top.Activate();
    }

    SpriteGH& mv = MORVASK;
    mv.Reset();
    StartAction(mv, mvsitFRAME_ID);
    mv.rect = r;
    OffsetSprite_GH(mv, kSeatShift, 0);
    OffsetSprite_GH(mv, kSeatNudge, 0);
    FitRectToFrame(&mv.rect, mv.CurrentFrame(), 0, -1);
    mv.Activate();
    mv.mode = 0;  // mug phase: reaching and drinking
    mv.alive = 1;
    mv.health = kFullHealth;
    mv.cell = cell;

    const SInt16 h = SInt16(mv.rect.left + kPartInset);
    const SInt16 v = SInt16(MidV(mv.rect) - kPartInset);
    SpritePart& head = mv.parts[0];
    StartPart(head, mvheadFRAME_ID, h, v);
    AlignPart(&head, 0, &mv, 0);
    head.on = 1;
    head.stepCount = kHeadDelay;
    // The fingers' frames are the whole seated figure, as the head's are:
    // aligned on him like the head, or the figure would show twice, the
    // second 20 px to the left.
    SpritePart& fingers = mv.parts[1];
    StartPart(fingers, mvfingersFRAME_ID, h, v);
    AlignPart(&fingers, 0, &mv, 0);
    fingers.on = 1;
    fingers.stepCount = kFingersDelay;

    SetSpriteReal(&mv, 0);
    batDelay = 0;
    // The opening story unlocks the input; a room reset after it has begun
    // leaves the input alone.
    if (!mvStartStory) inputsLOCK = 1;
}

void DrawMorvask_Sitting()
{
    for (SInt32 i = SInt32(_LIFT.Size()) - 1; i >= 0; --i) {
        const SpriteGH& top = _LIFT[UInt32(i)];
        if (!top.on || top.action != mvthroneTopFRAME_ID) continue;
        DrawSprite(top.pixMap, buildPMAP, nullptr, SpriteFrameRect(top), &top.drawRect, &top.drawClipRect, 1, -1,
                   nullptr, nullptr, 0, 0, 0);
        // The throne under the top, in front of its cloth of state, its foot
        // on the floor.
        const Rect* throne = FrameRectAt(mvthroneFRAME, 0);
        if (!mvthronePMAP || !throne) continue;
        const SInt16 w = SInt16(throne->right - throne->left), h = SInt16(throne->bottom - throne->top);
        const SInt16 floor = SInt16(MidV(top.drawRect) + kThroneTopRise + kHalfCell);
        Rect at;
        SetRect2(&at, SInt16(MidH(top.drawRect) - w / 2), SInt16(floor - h), w, h);
        DrawSprite(mvthronePMAP, buildPMAP, nullptr, throne, &at, &viewRECT, 1, -1, nullptr, nullptr, 0, 0, 0);
    }
    const SpriteGH& mv = MORVASK;
    if (!mv.on || mv.marked) return;
    const UInt8 flip = UInt8(mv.flipH);
    DrawSprite(morvaskPMAP, buildPMAP, nullptr, SpriteFrameRect(mv), &mv.drawRect, &viewRECT, 1, -1, nullptr, nullptr,
               flip, 0, 0);
    for (UInt32 p = 0; p < 2; ++p) {
        const SpritePart& part = mv.parts[p];
        if (!part.on) continue;
        DrawSprite(morvaskPMAP, buildPMAP, nullptr, SpriteFrameRect(part), &part.drawRect, &viewRECT, 1, -1, nullptr,
                   nullptr, flip, 0, 0);
    }
}

namespace {

// The fighting villain, drawn before the hero (front flag clear) or after
// him (set).
void DrawFightingMorvask(UInt8 front)
{
    const SpriteGH& mv = MORVASK;
    if (!mv.marked || !mv.on || (mv.frontFlag != 0) != (front != 0)) return;
    DrawSprite(morvaskPMAP, buildPMAP, nullptr, SpriteFrameRect(mv), &mv.drawRect, &viewRECT, 1, -1, mv.lookup,
               &mv.spriteColor, UInt8(mv.flipH), 0, 0);
}

}  // namespace

void DrawMorvask_Back()
{
    DrawFightingMorvask(0);
}

void DrawMorvask()
{
    DrawFightingMorvask(1);
}

void DrawMugs()
{
    for (SInt32 i = SInt32(_MUG.Size()) - 1; i >= 0; --i) {
        const SpriteGH& mug = _MUG[UInt32(i)];
        if (!mug.on) continue;
        DrawSprite(morvaskPMAP, buildPMAP, nullptr, SpriteFrameRect(mug), &mug.drawRect, &mug.drawClipRect, 1, -1,
                   nullptr, nullptr, UInt8(mug.flipH), 0, SInt8(mug.quarterTurns));
    }
}

void DrawMVHealth()
{
    if (!buildPMAP) return;
    const Rect& heroBar = statusBAR.healthRect;
    Rect box;
    SetRect2(&box, kBarLeft, kBarTop, SInt16(heroBar.right - heroBar.left), SInt16(heroBar.bottom - heroBar.top));
    Rect fill = box;
    mac::InsetRect(&fill, kFillInset, kFillInset);
    fill.left = SInt16(fill.left + kFaceRoom);
    fill.right = SInt16(fill.left + (fill.right - fill.left) * MORVASK.health / kFullHealth);
    mac::InsetRect(&box, kBorderInset, kBorderInset);
    box.left = SInt16(box.left + kFaceRoom);

    // The box is black: the fore colour this drawing always leaves behind,
    // set here too so that no other drawing's colour can stand in for it.
    const mac::RGBColor black{0, 0, 0};
    PushPort();
    SetPort_PixMap(buildPMAP, nullptr);
    mac::RGBForeColor(&black);
    mac::PaintRoundRect(&box, kCorner, kCorner);
    ForeColour(kFillColour);
    mac::PaintRect(&fill);
    const bool blink = mvhealthBlink <= kBlinkOnTicks && MORVASK.health == 0;
    ForeColour(blink ? kBlinkColour : kBorderColour);
    mac::FrameRoundRect(&box, kCorner, kCorner);
    mac::RGBForeColor(&black);
    PopPort();
}

void MV_Health(SInt8 delta, SInt8 flag)
{
    // Summed wide, so no change can wrap round; the callers' blows of at most
    // 11 give what an 8-bit sum gives.
    MORVASK.health = SInt8(std::clamp(MORVASK.health + delta, 0, int(kFullHealth)));
    // A fireball (flag 1) leaves him at 0 standing; the sword brings him down.
    if (MORVASK.health == 0 && flag != 1) MV_Defeat();
}

void MV_Defeat()
{
    heroFILE.gotSword = 1;
    heroFILE.villainDefeated = 1;
    CheckScore(0);
    SaveHeroReported(heroFILE);

    if (heroFILE.SkillLevel() == kTopSkill)
        ActivateAldous();
    else
        MV_Laugh();

    // The explosion at the freed prince, or the glow over the laughing
    // villain; the projectile pass shrinks it away.
    const bool freed = ALDOUS.on != 0;
    if (SpriteGH* s = TakeBossPower(freed ? mvexplodeFRAME_ID : mvglowFRAME_ID)) {
        if (freed) {
            AlignSpriteToCoord(s, 0, MidH(ALDOUS.rect), MidV(ALDOUS.rect));
            PlayLevelSound_GH3(&mvarmorSND, loopCHAN[1], &MORVASK.rect, 255, 60, 0, 0);
            mainMUSIC.FadeOut(0.5f);
        } else {
            AlignSprite(s, 0, &MORVASK, 3);
        }
        s->Activate();
        s->pixMap = aldousPMAP;
        s->alphaPixMap = aldousPMAP ? GetPixMapAlpha(aldousPMAP) : nullptr;
        s->scale = 65536;
    }

    DisableGargoyle();
    whiteFade = 32;
    // The status bar as it stands, kept for the end of the game.
    if (buildPMAP && savePMAP)
        mac::CopyBits(*buildPMAP, *savePMAP, &statusBAR.barRect, &statusBAR.barRect, mac::srcCopy, nullptr);
    inputsLOCK = 1;
    HERO.conditionFlags[kCondConveyorPush] = 1;
    PlayLevelSound_GH3(&mvexplodeSND, NextChan(), &MORVASK.rect, 255, 60, 0, 0);
}

void ActivateAldous()
{
    mainMUSIC.FadeOut(0.25f);
    ALDOUS.Reset();
    aldousINPUT.Reset();

    // The prince stands where the villain stood, dizzy.
    StartAction(ALDOUS, standFRAME_ID);
    ALDOUS.rect = MORVASK.rect;
    FitRectToFrame(&ALDOUS.rect, ALDOUS.CurrentFrame(), 0, -1);
    ALDOUS.Activate();
    ALDOUS.frontFlag = 1;
    ALDOUS.health = kFullHealth;
    HeroDizzy(ALDOUS);
    // The hero is brought to the prince's floor.
    OffsetSprite(HERO, 0, SInt16(ALDOUS.rect.bottom - HERO.rect.bottom));

    // The cursed armour bursts from the villain's middle toward random
    // points of the room, and gathers into a band over the floor.
    armorBounds = kBurstBounds;
    const SInt16 h = MidH(MORVASK.realRect), v = MidV(MORVASK.realRect);
    for (SInt16 i = 0; i < kArmorPieces; ++i) {
        SpriteGH* piece = TakeArmorPiece(i, h, v);
        if (!piece) continue;
        piece->anchorH = SInt32(UInt32(SubRandom()) % 640);
        piece->anchorV = SInt32(UInt32(SubRandom()) % 480);
        piece->floatFactor = kBurstSpeedFactor;
        ShowArmorPiece(*piece);
    }

    MORVASK.on = 0;
    morvaskDEFEAT = 1;
    armorChase = 0;
    ClearStoryText();
}
