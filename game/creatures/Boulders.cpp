// Boulders, barrels, logs, drums and steel balls that roll: the pool
// _BOULD, taken from its top slot down. Their motion and their meeting
// with walls are still to come: MoveBoulders and BoulderHitWall do nothing
// yet.
//
// Field roles (docs/names.md): the bounce factor is `floatFactor`, the
// pass-floors flag `mode`, the landing height `fallTop`.
#include "game/creatures/Boulders.h"

#include "engine/gfx/Frames.h"
#include "game/hero/HeroShared.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"

UInt8 FreeBoulder()
{
    return FindFreeSlot(_BOULD, bouldNum) ? 1 : 0;
}

SpriteGH* NewBoulder(SInt16 h, SInt16 v)
{
    if (!FindFreeSlot(_BOULD, bouldNum)) return nullptr;
    SpriteGH& b = _BOULD[UInt32(bouldNum)];
    b.Reset();
    StartAction(b, boulderFRAME_ID);
    CenterRectToFrame(&b.rect, h, v, b.CurrentFrame());
    b.posH = SInt32(CentreX(b.rect)) * 256;
    b.posV = SInt32(CentreY(b.rect)) * 256;
    b.velH = b.velV = 0;
    b.fallTop = 0;
    b.Activate();
    return &b;
}

void MoveBoulders() {}
void BoulderHitWall(SInt16, UInt8) {}

SInt8 beltRollANSWER = 0;
UInt32 beltRollCALLS = 0;

SInt8 CheckBeltRoll(SpriteBaseGH&, UInt8)
{
    ++beltRollCALLS;
    return beltRollANSWER;
}

void CheckWaterClipping(SpriteGH*) {}
