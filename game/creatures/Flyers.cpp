// Mosquitoes and birds: the spawner of the flocks and the hover of a placed
// mosquito.
#include "game/creatures/Flyers.h"

#include "engine/core/Geometry.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Pests.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

// Where a hovering mosquito's goal may lie: the room without 32 px at the
// sides, 64 at the top and 96 at the bottom.
Rect HoverArea()
{
    const Rect& room = RoomBounds(mainLEVEL);
    return Rect{SInt16(room.top + 64), SInt16(room.left + 32), SInt16(room.bottom - 96), SInt16(room.right - 32)};
}

// A jump of 48..127 px either way, for each axis: both distances, then both
// signs.
void JumpGoal(SpriteGH& m)
{
    SInt16 d[2] = {SInt16(RandomRange(48, 128)), SInt16(RandomRange(48, 128))};
    PlaySound_GH3(&mosquitoSND, NextChan(), &m.drawRect, 255, 60, -1, -1);
    for (SInt16& distance : d)
        if ((SubRandom() & 1) == 0) distance = SInt16(-distance);
    m.momentumTarget.h = SInt16(m.momentumTarget.h + d[0]);
    m.momentumTarget.v = SInt16(m.momentumTarget.v + d[1]);
}

// Right when its centre is at or left of the hero's, else left.
void FaceHero(SpriteGH& flyer)
{
    flyer.facing = CentreX(flyer.rect) <= CentreX(HERO.rect) ? SInt8(1) : SInt8(-1);
    flyer.flipH = flyer.facing == -1 ? 1 : 0;
}

}  // namespace

void MoveMosquito()
{
    if (pestNum < 0 || UInt32(pestNum) >= _PEST.Size()) return;
    SpriteGH& m = _PEST[UInt32(pestNum)];
    Point& goal = m.momentumTarget;
    if (m.momentum.Aligned(&goal)) {
        if (SubRandom() % 100 != 0) {
            goal.h = SInt16(goal.h + 2 - SubRandom() % 5);
            goal.v = SInt16(goal.v + 2 - SubRandom() % 5);
        } else {
            JumpGoal(m);
        }
    } else {
        m.momentum.Update(&goal);
    }
    const Rect area = HoverArea();
    ContainPoint(&goal, &area);
    if (const Frame* f = m.CurrentFrame()) CenterRectToFrame(&m.rect, m.momentum.h, m.momentum.v, f);
    FaceHero(m);
    CalculateMoveDelta(m);
}

UInt8 NewMosquitoBird(UInt8 kind, SInt16 h, SInt16 v)
{
    if (!FindFreeSlot(_PEST, pestNum)) return 0;
    SpriteGH& flyer = _PEST[UInt32(pestNum)];
    flyer.Reset();
    const bool white = kind != kPestMosquito && levelEXTRA.flyerKind[2];
    StartAction(flyer, kind == kPestMosquito ? mosquitoFRAME_ID : white ? whitebirdFRAME_ID : killbirdFRAME_ID);
    flyer.frameIndex = SInt8(SubRandom() & 1);
    // Birds start their wing beat out of step.
    if (kind != kPestMosquito) flyer.stepCount = SInt16(SubRandom() & 1);
    if (const Frame* f = flyer.CurrentFrame()) CenterRectToFrame(&flyer.rect, h, v, f);
    flyer.Activate();
    FaceHero(flyer);
    flyer.alive = 1;
    flyer.velH = (white ? 4 : 8) * flyer.facing;
    flyer.velV = 0;
    flyer.goalDh = flyer.goalDv = 0;
    flyer.kind = kind;
    flyer.marked = 0;
    flyer.wasHit = 0;
    return 1;
}
