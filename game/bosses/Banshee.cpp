// The banshee. The random draws are made in the order written here:
// recorded demos replay only when they are.
#include "game/bosses/Banshee.h"

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Sprites.h"
#include "game/bosses/Bosses.h"
#include "game/bosses/Swoopers.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomLinks.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/SpritesGH.h"

static_assert(bansheeFRAME_ID == 134 && bansharmFRAME_ID == 135);

namespace {

constexpr SInt16 kWaiting = -1, kFlying = 0;  // its state (queuedStep)
constexpr UInt16 kHeld = 0xFFFF;              // a second timer of -1
constexpr UInt16 kScreechGap = 20;            // ticks between screeches
constexpr SInt16 kStartBack = 25;             // ticks of flight it starts back from the view's centre
constexpr SInt16 kAboveHeroTop = 8;           // its centre row above the hero's top while it follows him

// It comes by day only: from 5:30 to 16:59 on the game clock.
bool Daytime()
{
    const SInt8 hour = gameTIME.hour, minute = gameTIME.minute;
    return (hour == 5 && minute >= 30) || (hour >= 6 && hour <= 16);
}

void StartArm(Boss& b)
{
    SpritePart& arm = b.parts[0];
    StartPartAction(arm, bansharmFRAME_ID, 0);
    arm.on = 1;
    AlignPart(&arm, 1, &b, 1);
}

// Held at night; by day a screech every 20 ticks, the fourth as it shows
// itself beside the view, level with the hero's head.
void Wait(Boss& b)
{
    if (!Daytime())
        b.timer2 = kHeld;
    else if (b.timer2 == kHeld)
        b.timer2 = 0;
    if (SInt16(b.timer2) > 0) --b.timer2;
    if (b.timer2 != 0) return;
    b.timer2 = kScreechGap;
    b.timer = UInt16(b.timer - 1);
    if (b.facing == 0) b.facing = SideAwayFromHero();
    ScreechOffScreen(&bansheeSND, b.facing, b.timer);
    if (SInt16(b.timer) > 0) return;

    ShowOverHero(b, bansheeFRAME_ID);
    b.animDir = 1;
    b.held = 0;
    b.platform = nullptr;
    b.queuedStep = kFlying;
    b.marked = 1;
    OffsetSprite(b, SInt16(-kStartBack * b.velH), 0);
    b.realRect = b.rect;
    b.spriteColor.Reset();
    StartArm(b);
}

void Grab(Boss& b)
{
    PlayLevelSound_GH3(&bansheeSND, NextChan(), &b.rect, 255, 60, -1, -1);
    HangHero(b, InFlyingMachine());
    b.parts[0].frameIndex = 1;
}

void Fly(Boss& b, SInt32 distance)
{
    AlignNextStep(&b, 2, b.frameIndex < 3 ? -1 : 0);
    if (!b.held && HERO.alive) CentreSpriteOn(b, CentreX(b.rect), SInt16(HERO.rect.top - kAboveHeroTop));
    while (distance != 0) {
        const SInt32 step = SwoopStep(distance);
        OffsetSprite_GH(b, SInt16(step), 0);
        distance -= step;
        if (b.marked && !b.held && ClawPassedHero(b)) {
            if (HERO.alive || HeroUsingShield())
                Grab(b);
            else
                b.marked = 0;  // no grab on this flight
        }
        if (!RectsOverlap(b.rect, mainLEVEL.viewRect) && levelEXTRA.heroCarried) {
            b.on = 0;
            if (b.held) {
                // Carried off for good: the game ends in the Ante Room.
                gameOVER = 1;
                GoToLevel(kStartRoom, 0, 0);
                return;
            }
        }
    }
    SpritePart& arm = b.parts[0];
    AlignPart(&arm, 1, &b, 1);
    if (b.held) AlignSprite(&HERO, 0, &arm, 4);
}

}  // namespace

void MoveBanshee()
{
    Boss* boss = FlierToMove();
    if (!boss) return;
    Boss& b = *boss;
    const SInt32 distance = b.velH;
    if (b.action != bansheeFRAME_ID) return;
    if (b.queuedStep == kWaiting)
        Wait(b);
    else if (b.queuedStep == kFlying)
        Fly(b, distance);
}
