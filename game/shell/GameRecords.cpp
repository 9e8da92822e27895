#include "game/shell/GameRecords.h"

#include <cstring>

#include "engine/core/Appl.h"
#include "engine/rooms/Levels.h"
#include "game/shell/GameGlobals.h"
#include "platform/QuickDraw.h"

void InputData::Reset()
{
    jump = shoot = action = duck = aimUp = aimDown = teleport = weapon = pause = escape = 0;
}

void FreeSprite::Reset()
{
    std::memset(state, 0, sizeof state);
    std::memset(motion, 0, sizeof motion);
    std::memset(physFlags, 0, sizeof physFlags);
    active = shown = 0;
    std::memset(moreFlags, 0, sizeof moreFlags);
    clip = nullptr;
    angularSpeed = 0.0f;
    moveDeltaV = moveDeltaH = 0;
    angle = prevAngle = 0.0f;
}

void FreeSprite::Activate()
{
    active = shown = 1;
    moveDeltaV = moveDeltaH = 0;
}

void FreeSprite::SetClip(const Rect* r)
{
    if (r) clipRect = *r;
    clip = &drawClip;
}

void FreeSprite::ResetClip()
{
    clipRect = mainLEVEL.viewRect;
    clip = &drawClip;
}

void FreeSprite::SetDrawRect()
{
    if (!active) return;
    drawShape = shape;
    drawClip = clipRect;
    // Without a current room there is no destination to move into.
    if (!APPL.level) return;
    SInt16 x = 0, y = 0;
    Rect dest;
    APPL.level->GetXY(&x, &y);
    APPL.level->GetDestRect(&dest);
    const SInt16 dh = SInt16(dest.left - x);
    const SInt16 dv = SInt16(dest.top - y);
    OffsetFreeRect(drawShape, dh, dv);
    mac::OffsetRect(&drawClip, dh, dv);
    mac::SectRect(&drawClip, &dest, &drawClip);
}

void OffsetFreeSprite(FreeSprite* f, SInt16 dh, SInt16 dv)
{
    OffsetFreeRect(f->shape, dh, dv);
    f->moveDeltaH = SInt16(f->moveDeltaH + dh);
    f->moveDeltaV = SInt16(f->moveDeltaV + dv);
}

void Generator::Reset()
{
    pointH = pointV = spawnType = 0;
    count = maxCount = facing = ropes = 0;
    countdown = chance = 0;
    rate = 0;
    enabled = stream = onFloor = 0;
    doorTable = nullptr;
    stampCell = -1;
    stamp = 0;
}

void ChopInfo::Reset()
{
    liftOff = propView = engineOn = stalled = spare = broken = fuelTicks = 0;
    drift = driftTarget = 0;
    sputters = checkpoints = 0;
}

void Fireplace::Init()
{
    on = stage = 0;
    ripple.Init();
}

LevelExtra::LevelExtra()
    : sideExit(0, "sideExit"_p),
      sideExit2(0, "sideExit2"_p),
      doorExit(0, "doorExit"_p),
      comboMatch(0, "comboMatch"_p),
      comboSwitch(0, "comboSwitch"_p),
      switchReady(0, "switchReady"_p),
      startSwitch(0, "startSwitch"_p),
      bombWall(0, "(unnamed)"_p)
{
    sideExit.ManualInit(4);
    sideExit2.ManualInit(4);
    doorExit.ManualInit(8);
    comboMatch.ManualInit(3);
    comboSwitch.ManualInit(3);
    switchReady.ManualInit(9);
    startSwitch.ManualInit(8);
}

LevelExtra::~LevelExtra() = default;

void LevelExtra::Init()
{
    fallRoom[0] = 0;
    inLaboratory = 0;
    lightningCount = lockCount = 0;
    rightLock = 0;
    ambientOn = bigEcho = smallEcho = bigBirdPlaced = 0;
    creatureTimer = bigBirdTimer = bigBirdPeriod = snakeTimer = 0;
    stairPiece[0] = stairPiece[1] = 0;
    trapKeySide = heroCarried = bucketPouring = 0;
    for (UInt32 i = 0; i < 3; ++i) comboMatch[i] = comboSwitch[i] = 0;
    switchProgress = 0;
    fireHeat = 0;
    fireCool = 0;
}
