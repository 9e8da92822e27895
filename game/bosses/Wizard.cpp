// The wizard and the witch: their chants and their animation.
//
// The wizard reads at his lectern; a hero walking up is held by his chant,
// gets a fireball dropped onto him (the fireball power) and is then zapped
// away to the Ante Room. The witch stirs her cauldron; a hero walking up is
// held, sees a spell rise out of it, is hit by the stone ball she spoons out
// (the stone-ball power) and fades away under her second cast.
//
//   boss field   role
//   heldSprite   the spell sprite the boss holds (always SPELL), or null
//   nextAction   witch: what her stirring leads to (0, 350 cast, 351 spoon)
//   counter      witch: stir cycles still to wait
//   mode         witch: 1 once the stone ball was thrown (the next cast fades
//                the hero)
//   extraFlags   wizard: his two sparkle counters (0 and 1), run by the drawing
//   timer2       wizard: his sparkle toggle, run by the drawing
//   auxRect      wizard: his near zone
//
// Both refuse to conjure while SPELL is on (a power ring still running): the
// wizard's chant holds at frame 2 and the witch stirs on until it is off.
#include "game/bosses/Wizard.h"

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Eyes.h"
#include "game/creatures/Sparks.h"
#include "game/creatures/Splashes.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr UInt8 kOwnPitch = 60;
constexpr SInt16 kLoud = 255, kQuiet = 64;
// The splashes of the witch's cauldron: half size.
constexpr SInt32 kHalfSplash = 0x8000;
// The chant frame whose step conjures the fireball, the one he holds at
// while the spell sprite is busy, and his last.
constexpr SInt8 kConjureFrame = 3, kChantHoldFrame = 2, kChantLastFrame = 8;
// The cast frames: he lifts the fireball from 1 to 4, drops it from 4 back
// to 0.
constexpr SInt8 kCastTop = 4;
// The fireball's and the zap's place beside the wizard's centre.
constexpr SInt16 kFireballDh = 32, kFireballDv = 12, kZapDh = -32, kZapDv = 24;
constexpr UInt16 kFireballLight = 0x76A1, kCauldronLight = 0x3205;
constexpr UInt8 kFireballFlicker = 4;

Boss& Current()
{
    return _BOSS[UInt32(bossNum)];
}

// Previous action = action, the action's frames, frame and delay, parts off;
// the rect stays.
void SetDirectly(SpriteClass& s, SInt16 action, SInt8 frame, SInt16 delay)
{
    StartAction(s, action);
    s.frameIndex = frame;
    s.stepCount = delay;
}

void LevelSound(SndCommand2* sound, const Boss& b, SInt16 volume)
{
    PlayLevelSound_GH3(sound, NextChan(), &b.rect, volume, kOwnPitch, 0, 0);
}

// The hero, sized to his frame, centred on column h at his own height; his
// parts that are on go with him.
void CentreHeroOn(SInt16 h)
{
    Rect r = HERO.rect;
    CenterRectToFrame(&r, h, CentreY(HERO.rect), HERO.CurrentFrame());
    OffsetSprite(HERO, SInt16(r.left - HERO.rect.left), 0);
    HERO.rect = r;
}

// The hero stands, turned to face `facing`, then turns to the viewer and is
// held there (out of play) for as long as the spell lasts; the wall eyes
// close. `keepEdge` is the edge the turn keeps: 1 his left, -1 his right.
void HoldHero(SInt8 facing, SInt8 keepEdge)
{
    HERO.facing = facing;
    HERO.flipH = facing < 0 ? 1 : 0;
    SetHeroAction(turnforwFRAME_ID, 0, keepEdge, -1);
    HERO.actionCode = kCodeStare;
    HERO.animDir = 1;
    HERO.subFrame = UInt8(-1);
    HERO.velH = HERO.velV = 0;
    HERO.alive = 0;
    Cond(kCondScriptedScene) = 1;
    DisableEyes();
}

// ---- The wizard

// The fireball over the wizard's book, fading in, sent left to hover over
// the hero (the spell mover keeps it there).
void ConjureFireball(Boss& w)
{
    SPELL.Reset();
    SetDirectly(SPELL, fireballFRAME_ID, 0, 0);
    CenterRectToFrame(&SPELL.rect, SInt16(CentreX(w.rect) + kFireballDh), SInt16(CentreY(w.rect) + kFireballDv),
                      SPELL.CurrentFrame());
    SPELL.Activate();
    SPELL.velH = -4;
    SPELL.velV = 0;
    SPELL.kind = 1;
    SPELL.wasHit = kFireballFlicker;
    SPELL.spriteColor.alpha = 0;
    SPELL.glowColor = kFireballLight;
    w.heldSprite = &SPELL;
}

// The lightning that takes the hero away: the zap shines beside the wizard
// (nearer the hero when he stands in the zone), the hero glows white and
// his death countdown starts afresh; it ends in the Ante Room, not in a
// lost life.
void Zap(const Boss& w)
{
    SPELL.Reset();
    SetDirectly(SPELL, wizzapFRAME_ID, 0, 0);
    CenterRectToFrame(&SPELL.rect, SInt16(CentreX(w.rect) + kZapDh), SInt16(CentreY(w.rect) + kZapDv),
                      SPELL.CurrentFrame());
    SPELL.pixMap = w.pixMap;
    if (RectsOverlap(HERO.rect, w.zoneRect)) OffsetSprite_GH(SPELL, 8, 8);
    SPELL.Activate();
    SPELL.SetDrawRect();
    PlaySound_GH3(&lightningSND, NextChan(), &SPELL.drawRect, kLoud, kOwnPitch, 0, 0);
    OffsetSprite_GH(SPELL, -12, 4);
    SPELL.flipH = 0;
    HERO.actionCode = kCodeVanish;
    Cond(kCondDeathTimer) = UInt8(GameSecs(3.0f));
    HERO.spriteColor.red = HERO.spriteColor.green = HERO.spriteColor.blue = 63;
    RGBAColor spark;
    spark.red = 24;
    spark.green = spark.blue = 31;
    spark.alpha = 32;
    DoSparks(32, 15, 16, &spark, CentreX(HERO.rect), CentreY(HERO.rect), 1, -1, -1, 1);
}

// The wizard's fireball, when it is one: the cast lifts, stops and drops
// only the fireball, never a power ring that has taken its place.
SpriteGH* HeldFireball(const Boss& w)
{
    SpriteGH* s = w.heldSprite;
    return s && s->on && s->action == fireballFRAME_ID ? s : nullptr;
}

// Reading: the book's frames run 1, 2, 1, 0, 1 ..., one every three ticks;
// at frame 1 he turns a page one time in 15.
void Read(Boss& w)
{
    if (w.frameIndex == 1 && SubRandom() % 15 == 0) {
        SetDirectly(w, wizpageFRAME_ID, 0, 0);
        w.animDir = 1;
        return;
    }
    if (w.animDir == -1) {
        w.frameIndex = 0;
        w.animDir = 1;
    } else if (w.frameIndex < 2) {
        ++w.frameIndex;
    } else {
        w.frameIndex = 1;
        w.animDir = -1;
    }
    w.stepCount = 2;
}

// Turning a page, a frame a tick; after the last frame one time in four
// another page turns, else he reads on.
void TurnPage(Boss& w)
{
    if (w.animDir == -1) {
        SetDirectly(w, wizreadFRAME_ID, 1, 0);
        w.animDir = 1;
        w.stepCount = 2;
        return;
    }
    if (w.frameIndex == 4) LevelSound(&pageSND, w, kQuiet);
    if (w.frameIndex < 7) {
        ++w.frameIndex;
        return;
    }
    w.frameIndex = 0;
    if (SubRandom() & 3) w.animDir = -1;
}

// The chant: forward it conjures the fireball and goes into the cast;
// backward (the hero was gone) it winds down into a page turn.
void Chant(Boss& w)
{
    if (w.animDir == -1) {
        if (w.frameIndex <= 0)
            AlignNextAction(&w, wizpageFRAME_ID, 0, 0, -1);
        else
            AlignNextStep(&w, 0, w.frameIndex == 6 ? 0 : -1);
        return;
    }
    if (w.frameIndex == kChantLastFrame) {
        AlignNextAction(&w, wizcastFRAME_ID, 1, 0, -1);
        if (w.heldSprite) w.stepCount = 20;
        w.animDir = 1;
        return;
    }
    // The spell sprite is busy (a power ring): he waits to conjure.
    if (w.frameIndex == kChantHoldFrame && SPELL.on) return;
    AlignNextStep(&w, 0, -1);
    if (w.frameIndex > 2) w.stepCount = 3;
    if (w.frameIndex == kConjureFrame) ConjureFireball(w);
    if (w.frameIndex == 4) PlaySound_GH3(&wizspellSND, heroCHAN, &w.rect, kLoud, kOwnPitch, 0, 0);
}

// The cast cycles 1 -> 4 -> 0 -> 4 while the hero is in play: each cycle
// lifts and drops a fireball that is still on, and zaps the hero whenever
// the spell sprite has gone out.
void Cast(Boss& w)
{
    if (w.animDir == 1) {
        if (w.frameIndex == 1) {
            if (!HERO.on) {
                AlignNextAction(&w, wizchantFRAME_ID, kChantLastFrame, 0, -1);
                w.animDir = -1;
                return;
            }
            if (SpriteGH* fireball = HeldFireball(w)) fireball->velV = -4;
            HERO.subFrame = 0;  // he looks up
        }
        if (w.frameIndex < kCastTop) {
            AlignNextStep(&w, 0, -1);
            w.stepCount = 3;
            // He has caught it: the ring runs its course first.
            if (w.frameIndex == 1 && w.heldSprite && w.heldSprite->action == fbringFRAME_ID)
                w.stepCount = GameSecs(1.0f);
        }
        if (w.frameIndex == kCastTop) {
            if (SpriteGH* fireball = HeldFireball(w)) fireball->velV = 0;
            w.animDir = -1;
        }
        return;
    }
    if (w.frameIndex == kCastTop)
        if (SpriteGH* fireball = HeldFireball(w)) fireball->velV = 10;
    if (w.frameIndex > 0) AlignNextStep(&w, 0, -1);
    if (w.frameIndex == 0) {
        if ((!w.heldSprite || !w.heldSprite->on) && HERO.on) Zap(w);
        w.animDir = 1;
        w.stepCount = HERO.actionCode == kCodeVanish || HERO.action == shockFRAME_ID ? 4 : 10;
    }
}

// ---- The witch

// The spell rising out of the cauldron: held by her, shown only above the
// cauldron's rim.
void ConjureCauldronSpell(Boss& w)
{
    SPELL.Reset();
    SetDirectly(SPELL, snakefallFRAME_ID, 0, 0);
    SPELL.Activate();
    SPELL.glowColor = kCauldronLight;
    SPELL.lookup = shieldTABLE;
    SPELL.flipV = 1;
    w.heldSprite = &SPELL;
    AlignSprite(&SPELL, 0, &w, 4);
    SPELL.clipRect = SPELL.rect;
    SPELL.clipRect.left = SInt16(SPELL.clipRect.left - 8);
    SPELL.clipRect.right = SInt16(SPELL.clipRect.right + 8);
    SPELL.clipRect.top = SInt16(SPELL.clipRect.top - 32);
    SPELL.clipRect.bottom = SInt16(SPELL.clipRect.bottom - 18);
    if (DoSplash(splashFRAME_ID, CentreX(SPELL.clipRect), SPELL.clipRect.bottom, 0, 5, 1, kHalfSplash))
        _EXTRA[UInt32(extraNum)].lookup = shieldTABLE;
}

// A splash of the cauldron's colour standing on (h, v).
void CauldronSplash(SInt16 h, SInt16 v)
{
    if (DoSplash(splashFRAME_ID, h, v, 0, 0, 1, kHalfSplash)) _EXTRA[UInt32(extraNum)].lookup = shieldTABLE;
}

// Stirring: frames 0 to 4 and back, a frame every second tick, with pauses
// now and then; a chant or the end of a cast leads on to the next cast or
// to the spoon.
void Stir(Boss& w)
{
    AlignNextStep(&w, 0, -1);
    if (w.frameIndex == 1 && w.animDir == 1) LevelSound(&stirSND, w, kQuiet);
    if (w.frameIndex == 4 && w.animDir == 1)
        w.animDir = -1;
    else if (w.frameIndex == 0 && w.animDir == -1)
        w.animDir = 1;
    w.stepCount = 1;
    if (w.frameIndex == 0) {
        if (w.counter) --w.counter;
        if ((SubRandom() & 1) == 0 && w.counter == 0 && w.nextAction == 0) {
            w.stepCount = GameSecs(float(1 + (SubRandom() & 1)));
            w.counter = 2;
        }
        if (w.counter == 0 && w.nextAction == witchspoonFRAME_ID) {
            LevelSound(&witchSND[0], w, kLoud);
            AlignNextAction(&w, witchspoonFRAME_ID, 0, 0, -1);
            w.animDir = 1;
        }
    }
    if (w.frameIndex == 2 && w.nextAction == witchcastFRAME_ID && w.animDir == 1) {
        if (w.counter) {
            --w.counter;
            return;
        }
        const bool fading = w.mode == 1;
        // The spell sprite is busy (a power ring): she stirs on.
        if (!fading && SPELL.on) return;
        AlignNextAction(&w, witchcastFRAME_ID, 0, 0, -1);
        w.animDir = 1;
        w.stepCount = 1;
        if (!fading) ConjureCauldronSpell(w);
    }
}

// Casting: the cauldron spell rises, holds a second and sinks back with a
// splash; the fading cast (after the stone ball) holds four seconds while
// the boss mover fades the hero away.
void CastCauldron(Boss& w)
{
    if (w.frameIndex == 0 && w.animDir == -1) {
        AlignNextAction(&w, witchstirFRAME_ID, 3, 0, -1);
        w.stepCount = 1;
        w.animDir = 1;
        w.counter = 1;
        w.nextAction = w.mode == 1 ? 0 : witchspoonFRAME_ID;
        if (w.heldSprite) w.heldSprite->on = 0;
        return;
    }
    AlignNextStep(&w, 0, -1);
    w.stepCount = 1;
    if (SpriteGH* spell = w.heldSprite) {
        if (w.frameIndex == 2 && w.animDir == -1) CauldronSplash(CentreX(spell->rect), SInt16(spell->rect.bottom - 4));
        AlignSprite(spell, 0, &w, 4);
    }
    if (w.frameIndex == 3 && w.animDir == 1) {
        w.animDir = -1;
        if (w.mode == 1) {
            LevelSound(&witchTeleSND, w, kLoud);
            w.stepCount = GameSecs(4.0f);
        } else {
            w.stepCount = GameSecs(1.0f);
        }
    }
}

// Spooning: the spell she holds becomes the stone ball on her spoon at
// frame 2 and is flung at the hero at frame 4.
void Spoon(Boss& w)
{
    if (w.frameIndex == 0 && w.animDir == -1) {
        AlignNextAction(&w, witchstirFRAME_ID, 0, 0, -1);
        w.mode = 1;
        w.animDir = 1;
        w.nextAction = witchcastFRAME_ID;
        return;
    }
    AlignNextStep(&w, 0, -1);
    SpriteGH* ball = w.heldSprite;
    if (ball && w.frameIndex == 2) {
        SetDirectly(*ball, stoneballFRAME_ID, 0, 0);
        ball->on = 1;
        ball->ResetClip();
        AlignSprite(ball, 0, &w, 1);
        CauldronSplash(CentreX(ball->rect), ball->rect.bottom);
    }
    if (ball && ball->on) AlignSprite(ball, 0, &w, 1);
    if (w.frameIndex == 4 && w.animDir == 1) {
        w.animDir = -1;
        w.stepCount = GameSecs(2.0f);
        if (ball) {
            ball->velH = 4;
            ball->velV = -4;
        }
        w.heldSprite = nullptr;
    }
}

static_assert(wizchantFRAME_ID == 352 && wizreadFRAME_ID == 353 && wizpageFRAME_ID == 354 && wizcastFRAME_ID == 355);
static_assert(witchstirFRAME_ID == 349 && witchcastFRAME_ID == 350 && witchspoonFRAME_ID == 351);
static_assert(fireballFRAME_ID == 307 && stoneballFRAME_ID == 308 && wizzapFRAME_ID == 356 && fbringFRAME_ID == 133);
static_assert(snakefallFRAME_ID == 95 && turnforwFRAME_ID == 189 && shockFRAME_ID == 252);
static_assert(kCodeVanish == wizzapFRAME_ID);

}  // namespace

void WizardChant()
{
    Boss& w = Current();
    AlignNextAction(&w, wizchantFRAME_ID, 0, 0, -1);
    w.animDir = 1;
    w.extraFlags[0] = 0;
    w.extraFlags[1] = 2;
    w.timer2 = 0;
    w.stepCount = 1;
    HeroStand();
    // Caught in the near zone he is held where he stands.
    if (!RectsOverlap(HERO.rect, w.auxRect)) CentreHeroOn(CentreX(w.zoneRect));
    HoldHero(1, 1);
}

void WitchChant()
{
    Boss& w = Current();
    LevelSound(&witchSND[1], w, kLoud);
    w.nextAction = witchcastFRAME_ID;
    w.stepCount = 0;
    w.counter = 2;
    HeroStand();
    CentreHeroOn(CentreX(w.zoneRect));
    HoldHero(-1, -1);
}

void AnimateWizard()
{
    Boss& w = Current();
    switch (w.action) {
    case wizreadFRAME_ID: Read(w); break;
    case wizpageFRAME_ID: TurnPage(w); break;
    case wizchantFRAME_ID: Chant(w); break;
    case wizcastFRAME_ID: Cast(w); break;
    default: break;
    }
}

void AnimateWitch()
{
    Boss& w = Current();
    switch (w.action) {
    case witchstirFRAME_ID: Stir(w); break;
    case witchcastFRAME_ID: CastCauldron(w); break;
    case witchspoonFRAME_ID: Spoon(w); break;
    default: break;
    }
}
