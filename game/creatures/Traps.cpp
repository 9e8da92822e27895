// Traps and hazards: the trap pool's two ticks with the trap doors, the
// bucket, the spikes, flags and gears and the carried orb's pulses (the
// weights, pounders, lasers and slaves have units of their own); the hero's
// throw.
#include "game/creatures/Traps.h"

#include <algorithm>

#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/SpecialFX.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/StatusBar.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"


namespace {

// The trap kinds, by the action each shows.
constexpr SInt16 kTrapDoor = trapdoorFRAME_ID, kWeight = weightFRAME_ID, kPounder = pounderFRAME_ID,
                 kBucket = bucketFRAME_ID, kSpikes = spikesFRAME_ID, kFlag = flagFRAME_ID, kGears = gearsFRAME_ID;
static_assert(kTrapDoor == 259 && kWeight == 261 && kPounder == 345 && kBucket == 54 && kSpikes == 248 &&
              kFlag == 312 && kGears == 313);

// Trap door: the brightness it shows at full light, the shade at which its
// cells close, and the pieces they close with.
constexpr SInt8 kDoorFullShade = 24, kDoorClosedShade = 16;
constexpr UInt16 kDoorClosedLeft = 1576, kDoorClosedRight = 1577;
// Bucket: its last (fully tipped) frame, the frame that starts the water,
// and the pieces of the upright bucket it leaves in layer 7.
constexpr SInt16 kBucketTipped = 6, kBucketPours = 2;
constexpr UInt16 kBucketLeft = 2956, kBucketRight = 2957;
// Spikes: fully out.
constexpr SInt16 kSpikesOut = 7;
// The orb's glow: its peak and its step.
constexpr SInt8 kOrbGlowPeak = 32, kOrbGlowStep = 4;

SpriteGH& CurrentTrap()
{
    return _TRAP[UInt32(trapNum)];
}

// `step` for every trap that is on, from slot 31 down, with trapNum on its
// slot; trapNum ends at -1.
template <typename F>
void EachTrap(F&& step)
{
    const SInt32 top = std::min<SInt32>(SInt32(_TRAP.Size()), 32) - 1;
    for (trapNum = SInt8(top); trapNum >= 0; --trapNum)
        if (CurrentTrap().on) step(CurrentTrap());
    trapNum = -1;
}

// The top 8 px of the hero meet a pounder on its way down (its sides inset
// by 4 px).
bool PounderSquashes(const SpriteGH& pounder)
{
    Rect head = HERO.realRect;
    head.bottom = SInt16(head.top + 8);
    Rect shaft = pounder.rect;
    shaft.left = SInt16(shaft.left + 4);
    shaft.right = SInt16(shaft.right - 4);
    return pounder.velV > 0 && RectsOverlap(head, shaft);
}

void PlayAtTrap(SndCommand2* sound, const SpriteGH& trap)
{
    PlaySound_GH3(sound, NextChan(), &trap.drawRect, 255, 60, -1, -1);
}

// The bucket's water starts pouring from its lip, half translucent, drawn
// from the bucket's sheet.
void StartWater(const SpriteGH& bucket)
{
    WATER.Reset();
    StartAction(WATER, bulkwaterFRAME_ID);
    CenterRectToFrame(&WATER.rect, CentreX(bucket.rect), SInt16(bucket.rect.top + 11), WATER.CurrentFrame());
    WATER.Activate();
    WATER.spriteColor.alpha = 16;
    WATER.pixMap = bucket.pixMap;
}

// A step of the bucket at trapNum: it tips to its last frame (the water
// starting on the way), waits there while the water pours, then rights
// itself and hands its cells back to the upright bucket.
void TipBucket()
{
    SpriteGH& bucket = CurrentTrap();
    if (bucket.timer > 0) {
        --bucket.timer;
        return;
    }
    if (bucket.animDir == 1) {
        if (bucket.frameIndex >= kBucketTipped) return;
        if (bucket.frameIndex == 0) PlayAtTrap(&bucketSND[0], bucket);
        ++bucket.frameIndex;
        FitRectToFrame(&bucket.rect, bucket.CurrentFrame(), 0, 0);
        if (bucket.frameIndex == kBucketTipped) {
            bucket.timer = 0;
            bucket.animDir = -1;
        }
        if (bucket.frameIndex == kBucketPours && !WATER.on) StartWater(bucket);
    } else if (bucket.animDir == -1) {
        if (bucket.frameIndex <= 0 || WATER.on) return;
        if (bucket.frameIndex == kBucketTipped) PlayAtTrap(&bucketSND[1], bucket);
        --bucket.frameIndex;
        FitRectToFrame(&bucket.rect, bucket.CurrentFrame(), 0, 0);
        if (bucket.frameIndex == 0) {
            bucket.on = 0;
            SetUpdatePiece(7, bucket.homeIndex, kBucketLeft);
            SetUpdatePiece(7, bucket.homeIndex + 1, kBucketRight);
            levelEXTRA.bucketPouring = 0;
        }
    }
}

// The carried orb's pulses: each brightens its glow from 0 to 32 and back
// in 16 ticks, sounding as it starts; the count says how many are left.
void PulseOrb()
{
    if (!ORB.on || ORB.pulseCount == 0) return;
    SInt8 glow = SInt8(ORB.fadeLevel);
    if (glow == 0) {
        PlaySound_GH3(&orbSND[0], heroCHAN, &ORB.drawRect, 255, 60, -1, -1);
        glow = kOrbGlowStep;
        ORB.animDir = 1;
    } else if (ORB.animDir == 1) {
        if (glow < kOrbGlowPeak) glow = SInt8(glow + kOrbGlowStep);
        if (glow > kOrbGlowPeak - 1) {
            glow = kOrbGlowPeak;
            ORB.animDir = -1;
        }
    } else if (ORB.animDir == -1) {
        if (glow > 0) glow = SInt8(glow - kOrbGlowStep);
        if (glow < 1) {
            glow = 0;
            --ORB.pulseCount;
        }
    }
    ORB.fadeLevel = UInt8(glow);
}

// The spikes' rect takes their frame: centred on the same column, standing
// on the same bottom.
void FitSpikes(SpriteGH& spikes)
{
    FitRectToFrame(&spikes.rect, spikes.CurrentFrame(), 0, -1);
}

// A frame loop of `frames` frames, one frame a tick.
void NextFrame(SpriteGH& s, SInt16 frames)
{
    s.frameIndex = SInt16(s.frameIndex + 1 < frames ? s.frameIndex + 1 : 0);
}

}  // namespace

void MoveTraps()
{
    bool pounded = false;
    EachTrap([&](SpriteGH& trap) {
        switch (trap.action) {
        case kTrapDoor: STEP(MoveTrapDoor()); break;
        case kWeight: STEP(MoveWeight()); break;
        case kPounder:
            TraceStep("MovePounder(1)", [&] { pounded = MovePounder(1) || pounded; });
            if (HERO.alive && PounderSquashes(trap)) HeroSquash();
            break;
        case kBucket: STEP(TipBucket()); break;
        default: break;
        }
    });
    // One pounder sound a tick, the pair's two sounds in turn.
    if (pounded) {
        PlaySound(&pounderSND[whichPounderSound], NextChan(), 60);
        whichPounderSound = UInt8(whichPounderSound ^ 1);
    }
    STEP(MoveLasers());
    STEP(AnimateSpecials());
    STEP(PulseOrb());
    STEP(MoveSlaves());
}

void AnimateTraps()
{
    EachTrap([](SpriteGH& trap) {
        switch (trap.action) {
        case kFlag: NextFrame(trap, 10); break;
        case kGears: NextFrame(trap, 4); break;
        case kSpikes: STEP(AnimateSpikes()); break;
        default: break;
        }
    });
}

void MoveTrapDoor()
{
    SpriteGH& door = CurrentTrap();
    if (door.timer > 0) {
        --door.timer;
        return;
    }
    if (door.glow == kDoorFullShade) PlayLevelSound_GH3(&slideSND[0], NextChan(), &door.rect, 255, 60, -1, -1);
    if (door.glow >= 13) {
        door.glow = SInt8(door.glow - 4);
    } else {
        door.on = 0;
        return;
    }
    if (door.glow == kDoorClosedShade) {
        SetUpdatePiece(3, door.homeIndex, kDoorClosedLeft);
        SetUpdatePiece(3, door.homeIndex + 1, kDoorClosedRight);
    }
}

void AnimateSpikes()
{
    SpriteGH& spikes = CurrentTrap();
    if (spikes.stepCount > 0) {
        --spikes.stepCount;
        return;
    }
    if (spikes.animDir == -1) {
        if (spikes.frameIndex <= 0) return;
        spikes.frameIndex = SInt16(std::max(0, spikes.frameIndex - 2));
        FitSpikes(spikes);
        if (spikes.frameIndex == 0) {
            spikes.stepCount = SInt16(spikes.period);  // the time sunk
            spikes.animDir = 1;
        }
    } else if (spikes.animDir == 1) {
        if (spikes.frameIndex >= kSpikesOut) return;
        spikes.frameIndex = SInt16(std::min<SInt32>(kSpikesOut, spikes.frameIndex + 2));
        FitSpikes(spikes);
        if (spikes.frameIndex == kSpikesOut) {
            spikes.stepCount = SInt16(spikes.timer);  // the time out
            spikes.animDir = -1;
        }
    }
}

UInt8 ResetTraps()
{
    EachTrap([](SpriteGH& trap) {
        if (trap.action == kSpikes) return;
        if (trap.kind == 0) {
            SetUpdatePiece(3, trap.homeIndex, 248);
            SetUpdatePiece(3, trap.homeIndex + 1, 249);
            trap.on = 0;
        } else if (trap.kind == 1) {
            const SInt32 cell = mainLEVEL.GetPieceNumber(trap.rect.left, trap.rect.top);
            for (SInt32 c = cell; c < cell + 3 && c < mainLEVEL.NumPieces(); ++c) UpdatePiece(UInt16(c), 0);
            trap.on = 0;
        }
    });
    // The layer-4 pieces the traps changed go back.
    const SInt32 cells = mainLEVEL.NumPieces();
    for (SInt32 c = cells - 1; c >= 0; --c) {
        const UInt16 piece = mainLEVEL.GetPiece(4, c);
        if (piece == 85 || piece == 86) {
            SetUpdatePiece(4, c, UInt16(piece + 20));
        } else if (piece == 111) {
            SetUpdatePiece(4, c, 131);
            // The last cell has no next one.
            if (c + 1 < cells) SetUpdatePiece(4, c + 1, UInt16(mainLEVEL.GetPiece(4, c + 1) + 20));
        }
    }
    return 0;
}

void ThrowRock()
{
    SpriteGH* rock = HERO.heldSprite;
    HeroInfo& info = heroFILE.info;
    if (!rock || info.rocks < 1) return;
    AlignSpriteToPart(rock, 0, &HERO, 0, 0);
    SInt32 angle = HERO.aimAngle - 90;
    if (HERO.flipH) angle = 180 - angle;
    if (angle < 0)
        angle += 360;
    else if (angle > 359)
        angle -= 360;
    rock->angle = angle;
    rock->speed = 8;
    rock->posH = SInt32(CentreX(rock->rect)) * 256;
    rock->posV = SInt32(CentreY(rock->rect)) * 256;
    rock->on = 1;
    rock->velH = HERO.velH;
    rock->velV = HERO.velV - 2;
    HERO.heldSprite = nullptr;
    rock->held = 0;
    --info.rocks;
    DisplayRocks();
    if (rock->action != stoneballFRAME_ID) return;
    if (info.elixirs > 0) {
        --info.elixirs;
        DisplayElixirs();
        return;
    }
    HeroHealth(-30);
    if (HERO.health > 0)
        PlayLevelSound_GH3(&owSND, NextChan(), &HERO.rect, 255, 60, -1, -1);
    else
        HeroKill(SInt8(-HERO.facing));
}
