// Small helpers the hero's units share.
#pragma once

#include <initializer_list>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// The centre of a rect on each axis: left + (right - left) / 2, the halving
// toward zero.
inline SInt16 CentreX(const Rect& r)
{
    return SInt16(r.left + SInt16(r.right - r.left) / 2);
}
inline SInt16 CentreY(const Rect& r)
{
    return SInt16(r.top + SInt16(r.bottom - r.top) / 2);
}

// Whether `action` is one of `actions`.
inline bool IsAction(SInt16 action, std::initializer_list<SInt16> actions)
{
    for (SInt16 a : actions)
        if (action == a) return true;
    return false;
}

// The values of the hero's actionCode: a pending multi-step action or a
// small code the steps read.
constexpr UInt16 kCodeKeyReach = 1;        // a key or key ring on a hook is being reached
constexpr UInt16 kCodeSquashed = 2;        // he was squashed
constexpr UInt16 kCodeLockOpened = 3;      // a lock was opened with a key
constexpr UInt16 kCodeKnockedOver = 4;     // tripped, knocked over or rolled
constexpr UInt16 kCodeStare = 5;           // he stares at the viewer; the control tick waits
constexpr UInt16 kCodeChainLift = 6;       // he holds a chain lift, not a rope
constexpr UInt16 kCodeLastOrb = 7;         // the last orb is placed: he stays facing the viewer
constexpr UInt16 kCodeKeyboard = 8;        // the coded pieces: the keyboard,
constexpr UInt16 kCodeTube = 9;            // (the custom-levels tube ride)
constexpr UInt16 kCodeHandbook = 11;       // the handbook stand,
constexpr UInt16 kCodeArmourPose = 12;     // (the armour pose)
constexpr UInt16 kCodeArcade = 13;         // the arcade machine,
constexpr UInt16 kCodeTelescope = 14;      // the telescope
constexpr UInt16 kCodeGiveUpGroan = 15;    // and the give-up groan
constexpr UInt16 kCodeUpStairs = 162;      // a door or hole leads up a stair (161: down)
constexpr UInt16 kCodeFastFall = 164;      // a fast fall
constexpr UInt16 kCodeDizzyGetUp = 166;    // he gets up dizzy
constexpr UInt16 kCodeDuckPickup = 174;    // the ducked action is a pick-up, not a bomb
constexpr UInt16 kCodeDustOff = 200;       // room entry with the dust-off pose
constexpr UInt16 kCodeGiveUp = 202;        // give up after the turn back
constexpr UInt16 kCodeSecretLadder = 228;  // a ledge descent through a secret passage
constexpr UInt16 kCodeTeleported = 255;    // arrival by teleport
constexpr UInt16 kCodeCatapult = 330;      // he rides the catapult
constexpr UInt16 kCodeCogwheel = 331;      // turn the catapult's cogwheel
constexpr UInt16 kCodeCoinSlot = 339;      // pay at the coin slot, then work its switch
constexpr UInt16 kCodeVanish = 356;        // he vanishes in smoke

// The stamps of the exits (layer 8): left, right, top, bottom.
constexpr UInt16 kLeftExitStamp = 2048;
constexpr UInt16 kRightExitStamp = 2049;
constexpr UInt16 kTopExitStamp = 2050;
constexpr UInt16 kBottomExitStamp = 2051;

// A condition byte or an action byte of the hero (HERO unless another Hero,
// the prince, is given): the kCond... and kAct... positions of SpritesGH.h.
inline UInt8& Cond(UInt8 i)
{
    return HERO.conditionFlags[i];
}
inline UInt8& Act(UInt8 i)
{
    return HERO.actionFlags[i];
}
inline UInt8& Cond(Hero& h, UInt8 i)
{
    return h.conditionFlags[i];
}
inline UInt8& Act(Hero& h, UInt8 i)
{
    return h.actionFlags[i];
}

// Part i of the hero (0 and 1 the arms, 2 the propeller, 3 the legs) starts
// action `action` at frame `frame`: the action it showed becomes its previous
// one, its step count and extra field are cleared. Null, with nothing done,
// for a part the hero lacks.
inline SpritePart* StartPartAction(Hero& hero, UInt32 i, SInt16 action, SInt8 frame)
{
    if (i >= hero.parts.Size()) return nullptr;
    SpritePart& p = hero.parts[i];
    StartPartAction(p, action, frame);
    return &p;
}

// The conveyor belts' pieces of layer 6: -1 for a part of a belt carrying
// left, 1 for one carrying right, 0 for any other piece.
inline SInt16 BeltDirection(UInt16 piece)
{
    if (piece >= 2424 && piece <= 2435) return -1;
    if (piece >= 2680 && piece <= 2691) return 1;
    return 0;
}

// The conveyor belt at a pixel of the current room, read from layer 6 (the
// point is clamped into the room): -1 for a belt moving left, +1 for one
// moving right, 0 for none.
inline SInt8 CheckBelts(SInt16 h, SInt16 v)
{
    return SInt8(BeltDirection(mainLEVEL.GetPiece(6, mainLEVEL.GetPieceNumber(h, v))));
}

// Moves the hero a pixel at a time by (dh, dv), with his parts, while `more`
// holds; when the walk would leave the room or finds no end he goes back to
// `home`. True when it ended on its condition.
template <typename More>
bool WalkHero(SInt16 dh, SInt16 dv, Rect home, More more)
{
    if (WalkSpriteInRoom(mainLEVEL, HERO, dh, dv, more)) return true;
    OffsetSprite(HERO, SInt16(home.left - HERO.rect.left), SInt16(home.top - HERO.rect.top));
    return false;
}

// The legs hanging from the bar (the hero's fourth part, which he must
// have): from their second frame they start dangling, otherwise they move to
// it; held at his hands either way.
void HangingLegsStep(Hero& hero);

// The training success signal: the orb being placed, an octave up, at the
// training marker, which starts fading out.
inline void TrainingSignal()
{
    PlayLevelSound_GH3(&orbSND[1], NextChan(), &trainMARK.rect, 255, 72, -1, -1);
    --trainMARK.spriteColor.alpha;
}

// One task of the lesson done, unless `done` says it was counted already:
// the signal, the task marked and counted, and after the third the next
// stage a second later.
inline void CountTrainingTask(UInt8& done)
{
    if (done) return;
    TrainingSignal();
    done = 1;
    if (++helpSYST.subCount == 3) helpSYST.NextStage(GameSecs(1.0f));
}

// The hero's rect centred on (x, y) at the size of the frame he shows; the
// parts that are on move by the same offset (only sideways unless
// `partsVertically`), which is kept in shiftH and shiftV.
inline void CentreHeroAt(Hero& hero, SInt16 x, SInt16 y, bool partsVertically = true)
{
    const Rect old = hero.rect;
    CenterRectToFrame(&hero.rect, x, y, hero.CurrentFrame());
    hero.shiftH = SInt16(hero.rect.left - old.left);
    hero.shiftV = SInt16(hero.rect.top - old.top);
    for (UInt32 i = 0; i < hero.parts.Size(); ++i)
        if (hero.parts[i].on)
            mac::OffsetRect(&hero.parts[i].rect, hero.shiftH, partsVertically ? hero.shiftV : SInt16(0));
}

// On his rope: centred 2 pixels behind the rope's line, his middle height
// kept, the parts following sideways.
inline void CentreHeroOnRope(Hero& hero)
{
    CentreHeroAt(hero, SInt16(hero.ropeSegment - 2 * hero.facing), CentreY(hero.rect), false);
}
