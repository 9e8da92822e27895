// The skull jaw. The random draws are made in the order written here:
// recorded demos replay only when they are.
#include "game/bosses/SkullJaw.h"

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/Swoopers.h"
#include "game/creatures/Sparks.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

static_assert(enterdoorFRAME_ID == 195 && standFRAME_ID == 154);

namespace {

constexpr UInt16 kShaking = 33;    // ticks it shakes in place before it sinks
constexpr SInt8 kMaxDescent = 4;   // px a tick
constexpr SInt16 kSlowFrom = 60;   // px below its start: it stops speeding up
constexpr SInt16 kStopPast = 72;   // px below its start: it may stop
constexpr SInt16 kGritUntil = 64;  // px below its start: no more grit falls
constexpr UInt16 kOpenPieces[2] = {17893, 17894};

// The last orb's trigger has run out: the jaw rumbles and starts to shake
// to the other music.
void Wake(Boss& jaw)
{
    altMUSIC.loop = 0;
    altMUSIC.MaxVolume();
    PlayMusic(&altMUSIC, 1);
    mainMUSIC.FadeOut(0.25f);
    PlaySound(&doorRumbleSND, NextChan(), 60);
    jaw.velV = -1;
    jaw.timer2 = kShaking;
}

// At rest, open: the pieces of the opened mouth are written under its top
// left, and the hero stands on.
void Open(Boss& jaw)
{
    jaw.velV = 0;
    const SInt32 cell = mainLEVEL.GetPieceNumber(SInt16(jaw.rect.left + 16), SInt16(jaw.rect.top + 16));
    SetPiece_Safe(3, cell, 0, 0, kOpenPieces[0], 1);
    SetPiece_Safe(3, cell, 1, 0, kOpenPieces[1], 1);
    HERO.animDir = -1;
    HERO.stepCount = 20;
    HERO.nextAction = standFRAME_ID;
}

// Every second tick once the shaking is over: it sinks faster down to 60 px
// below its start, then slower, and stops once past 72 px.
void Sink(Boss& jaw)
{
    const Rect& start = jaw.auxRect;
    SInt8& descent = jaw.targetDV;
    if (jaw.rect.top < start.top + kSlowFrom) {
        if (descent < kMaxDescent) ++descent;
        return;
    }
    if (descent == 0) return;
    if (jaw.rect.top > start.top + kStopPast || descent >= 2) --descent;
    if (descent == 0) Open(jaw);
}

// Grit falls from both ends of the opening mouth, from a random height of
// the gap under the jaw.
void Grit(const Boss& jaw)
{
    const Rect& start = jaw.auxRect;
    for (const SInt16 h : {SInt16(jaw.rect.left + 16), SInt16(jaw.rect.right - 16)}) {
        const SInt32 span = SInt32(start.bottom) - jaw.rect.top - 32;
        const SInt16 r = span == 0 ? 0 : SInt16(UInt32(SubRandom()) % UInt32(span));
        DoSparks(4, 1, 4, TempRGBA(10, 10, 10, 32), h, SInt16(start.bottom - r), 1, -1, -1, 1);
    }
}

}  // namespace

void MoveSkullJaw()
{
    Boss* boss = BossAtIndex();
    if (!boss) return;
    Boss& jaw = *boss;
    if (jaw.vDirection == 1) {
        if (jaw.timer != 0 && --jaw.timer == 0) Wake(jaw);
        if (jaw.velV != 0) {
            jaw.velV = -jaw.velV;
            if (SInt16(jaw.timer2) > 0)
                --jaw.timer2;
            else if (jaw.velV > 0)
                Sink(jaw);
            if (jaw.rect.top < jaw.auxRect.top + kGritUntil) Grit(jaw);
        }
        // The hero going in at a door, or climbing in over the jaw, is drawn
        // behind it.
        const bool behind = HERO.action == enterdoorFRAME_ID ||
                            (RectsOverlap(HERO.rect, jaw.rect) && HERO.rect.bottom < jaw.rect.top + 20);
        HERO.conditionFlags[kCondDrawBehind] = behind ? 1 : 0;
    }
    OffsetSprite_GH(jaw, SInt16(jaw.velH), SInt16(jaw.velV + jaw.targetDV));
}
