// The hero leaving the room: the side, top and bottom exits he runs, crawls,
// jumps or flies into, the exit marker that points the way out, the crawl
// into a low door, the fall out of the bottom of the room; and the small
// state changers that start a stair walk, tumble him off the stairs and walk
// him into a door.
#include <initializer_list>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "game/bosses/Bosses.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomLinks.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"

namespace {

// The exit stamps of layer 8.
constexpr UInt16 kLeft2Exit = 2052;
constexpr UInt16 kRight2Exit = 2053;
constexpr UInt16 kTop2Exit = 2054;
constexpr UInt16 kBottom2Exit = 2055;
// The hedge maze's doors have no stamp.
constexpr UInt16 kMazeDoor = 65535;
// Where the hero appears in the next room.
constexpr SInt16 kArriveFromRightX = 620;  // having left by a left exit
constexpr SInt16 kArriveFromLeftX = 20;
constexpr SInt16 kArriveFromBelowY = 408;  // having left by a top exit
constexpr SInt16 kArriveFromAboveY = 32;
constexpr SInt16 kClimberShift = 11;
// The room whose right exit ends the game.
constexpr SInt16 kLastRoom = 128;
// The training stage whose task is to leave the room.
constexpr UInt8 kExitStage = 16;
// actionCode of a crawl into a stair door.
constexpr UInt16 kCrawlUpStairs = upstairFRAME_ID;
constexpr UInt16 kCrawlDownStairs = downstairFRAME_ID;
// The piece over a crawl hole that hides more of the crawler.
constexpr UInt16 kLowLintel = 2895;

// The layer-8 stamp of a cell; -1 outside the grid.
SInt32 StampAt(SInt32 cell)
{
    if (cell < 0 || cell >= mainLEVEL.NumPieces() || mainLEVEL.piece.Size() <= 8) return -1;
    return mainLEVEL.GetPiece(8, cell);
}

bool Inside(SInt16 h, SInt16 v, const Rect& r)
{
    return h >= r.left && h < r.right && v >= r.top && v < r.bottom;
}

// The hero moved (with his parts that are on) so that his centre is at h
// across or v down.
void CentreHeroX(SInt16 h)
{
    OffsetSprite(HERO, SInt16(h - CentreX(HERO.rect)), 0);
}
void CentreHeroY(SInt16 v)
{
    OffsetSprite(HERO, 0, SInt16(v - CentreY(HERO.rect)));
}

// The hero's rect centred on (h, v) at the size of his frame; his parts that
// are on move with it.
void CentreHeroOn(SInt16 h, SInt16 v)
{
    const Frame* f = HERO.CurrentFrame();
    if (!f) return;
    Rect r = HERO.rect;
    CenterRectToFrame(&r, h, v, f);
    const SInt16 dh = SInt16(r.left - HERO.rect.left), dv = SInt16(r.top - HERO.rect.top);
    OffsetSprite(HERO, dh, dv);
    HERO.rect = r;
}

// A secret exit gets no marker.
SInt32 UnlessSecret(SInt32 stamp)
{
    const bool secret = (stamp == kLeftExitStamp && leftEXIT.secret) || (stamp == kLeft2Exit && left2EXIT.secret) ||
                        (stamp == kRightExitStamp && rightEXIT.secret) || (stamp == kRight2Exit && right2EXIT.secret);
    return secret ? 0 : stamp;
}

// The marker over the exit cell: lifted a row when the cell's top is floor,
// then floated 8 pixels above the floor below it.
void PlaceMarker(SInt32 cell, SInt32 stamp)
{
    Rect r = mainLEVEL.GetPieceRect(cell);
    CheckOffsetStamp(cell, -1, &r);
    if (WallPixel(mainLEVEL, CentreX(r), SInt16(r.top + 4)) > kRopeStopperClass && r.top >= mainLEVEL.bounds.top)
        OffsetRect(&r, 0, -32);
    exitMARK.Reset();
    StartAction(exitMARK, exitmarkFRAME_ID);
    exitMARK.frameIndex = 0;
    if (const Frame* f = exitMARK.CurrentFrame()) CenterRectToFrame(&exitMARK.rect, CentreX(r), CentreY(r), f);
    exitMARK.Activate();

    const Rect home = exitMARK.rect;
    auto floorAt = [](SInt16 dy) {
        return WallPixel(mainLEVEL, CentreX(exitMARK.rect), SInt16(exitMARK.rect.bottom + dy)) >= kFloorClass;
    };
    const bool floated = WalkSpriteInRoom(mainLEVEL, exitMARK, 0, -1, [&] { return floorAt(0) || floorAt(8); }) &&
                         WalkSpriteInRoom(mainLEVEL, exitMARK, 0, 1, [&] { return !floorAt(8); });
    if (!floated) OffsetSprite(exitMARK, SInt16(home.left - exitMARK.rect.left), SInt16(home.top - exitMARK.rect.top));

    exitMARK.facing = stamp == kLeftExitStamp || stamp == kLeft2Exit ? -1 : 1;
    exitMARK.extraFlags[0] = UInt8(SInt8(-2 * exitMARK.facing));  // the bob's bound
    exitMARK.flipH = exitMARK.facing == -1 ? 1 : 0;
    exitMARK.animDir = 1;
    exitMARK.fadeLevel = 0;
    exitMARK.spriteColor.alpha = 0;
}

// The marker shows while an exit the hero looks toward is in the 7 x 3
// cells around his feet; otherwise it fades out.
void CheckExitMarker(SInt16 c)
{
    bool marked = false;
    for (SInt16 j = 0; j < 3; ++j)
        for (SInt16 k = 0; k < 7; ++k) {
            const SInt32 cell =
                mainLEVEL.GetPieceNumber(SInt16(c + 32 * k - 96), SInt16(HERO.rect.bottom + 32 * j - 56));
            const SInt32 t = UnlessSecret(StampAt(cell));
            const bool match = ((t == kLeftExitStamp || t == kLeft2Exit) && HERO.facing == -1) ||
                               ((t == kRightExitStamp || t == kRight2Exit) && HERO.facing == 1);
            if (!match) continue;
            if (!exitMARK.on) PlaceMarker(cell, t);
            marked = true;
        }
    const bool hidden = HERO.conditionFlags[kCondDizzyStars] || morvaskDEFEAT || (!HERO.alive && !HeroUsingShield());
    if (hidden || !marked) exitMARK.animDir = -1;
}

// The side exits the hero's rect reaches, each overwriting the destination
// of the one before.
void CheckExitRects()
{
    const Rect& h = HERO.rect;
    const SInt16 a = HERO.action;
    const bool backward = a == sidestepFRAME_ID || a == fallbackFRAME_ID;
    const bool looksLeft = HERO.facing == -1 || backward, looksRight = HERO.facing == 1 || backward;
    SInt16& to = heroFILE.info.exitToLevel;
    auto leftExit = [&](const ExitZone& e, SInt16 dest) {
        if (RectsOverlap(h, e.rect) && h.bottom <= e.rect.bottom + 2 && h.left <= e.rect.left + 4 && looksLeft && dest)
            to = dest;
    };
    auto rightExit = [&](const ExitZone& e, SInt16 dest) {
        return RectsOverlap(h, e.rect) && h.bottom <= e.rect.bottom + 2 && h.right >= e.rect.right - 4 && looksRight &&
               dest;
    };
    leftExit(leftEXIT, levelEXTRA.sideExit[0]);
    leftExit(left2EXIT, levelEXTRA.sideExit2[0]);
    if (rightExit(rightEXIT, levelEXTRA.sideExit[1])) {
        if (IsLevel(kLastRoom)) {
            // The way out of the last room ends the game.
            SetHeroAction(runFRAME_ID, 0, 0, -1);
            gameOVER = 1;
        } else {
            to = levelEXTRA.sideExit[1];
        }
    }
    if (rightExit(right2EXIT, levelEXTRA.sideExit2[1])) to = levelEXTRA.sideExit2[1];
    if (HERO.conditionFlags[kCondFlyingMachine]) {
        auto within = [&](const Rect& e) { return RectsOverlap(h, e) && h.top >= e.top && h.bottom <= e.bottom; };
        if (within(chopLeftEXIT.rect) && h.left <= chopLeftEXIT.rect.left + 4 && HERO.facing == -1 &&
            levelEXTRA.sideExit[0])
            to = levelEXTRA.sideExit[0];
        if (within(chopRightEXIT.rect) && h.right >= chopRightEXIT.rect.right - 4 && HERO.facing == 1 &&
            levelEXTRA.sideExit[1])
            to = levelEXTRA.sideExit[1];
    }
    if (to && !Act(kActDoorTransit)) {
        // He keeps crawling or running through the exit.
        if (a == duckFRAME_ID || a == crawlFRAME_ID)
            SetHeroAction(crawlFRAME_ID, 1, 0, -1);
        else if (a == runFRAME_ID)
            SetHeroAction(runFRAME_ID, 0, 0, -1);
        heroFILE.info.exitFromLevel = UInt16(levelNUM);
    }
}

// A ducked or crawling hero at a low door (an exit opening 16 to 31 pixels
// high, no door leaf) crawls into it.
void CheckCrawlHole(SInt16 c, SInt32 cell)
{
    SInt16 x = c;
    const SInt16 y = SInt16(HERO.rect.bottom - 10);
    auto isExit = [](SInt16 h, SInt16 v) { return ExitPixel(h, v) >= 7 && ExitPixel(h, v) <= 9; };
    for (SInt16 dy : {0, 16})
        for (SInt16 dx : {-8, 8})
            if (!isExit(SInt16(x + dx), SInt16(y - dy)) || DoorPixel(SInt16(x + dx), SInt16(y - dy))) return;
    if (isExit(SInt16(x - 8), SInt16(y - 32)) || isExit(SInt16(x + 8), SInt16(y - 32))) return;
    const SInt16 e1 = ExitPixel(SInt16(x - 8), y), e2 = ExitPixel(SInt16(x + 8), y);
    // To the hole's left edge; a hole that runs on past the room's edge is
    // not entered.
    if (!WalkInRoom(mainLEVEL, [&] {
            if (!ExitPixel(x, y)) return false;
            --x;
            return true;
        }))
        return;
    x = SInt16(x + 17);
    // The door scan moves the point it is given; x stays the hole's.
    SInt16 sx = x, sy = y;
    const UInt16 door = GetDoorExitPiece(sx, sy, mainLEVEL.GetPieceRect(cell), nullptr);
    if (!door) return;

    SetHeroAction(dturnbackFRAME_ID, 0, 0, -1);
    CentreHeroX(SInt16(x - 4 * HERO.facing));
    HERO.nextAction = crawlenterFRAME_ID;
    HERO.animDir = 1;
    HERO.velH = HERO.velV = 0;
    HERO.stepCount = 1;
    HERO.fadeLevel = 32;
    HERO.stepVolume = 255;
    Act(kActDoorTransit) = 1;
    HERO.counter = UInt16(levelEXTRA.doorExit[door - kFirstDoorStamp]);
    HERO.alive = 0;
    heroFILE.info.exitCode = door;
    if (e1 == 7 && e2 == 7) {
        HERO.actionCode = kCrawlUpStairs;
        HERO.startDV = -4;
    } else if (e1 == 9 && e2 == 9) {
        HERO.actionCode = kCrawlDownStairs;
        HERO.startDV = 4;
    }
    Rect clip = HERO.rect;
    clip.left = SInt16(clip.left - 16);
    clip.right = SInt16(clip.right + 16);
    clip.top = SInt16(clip.bottom - 32);
    if (mainLEVEL.GetPiece(3, cell - mainLEVEL.sizeX + 1) == kLowLintel) clip.top = SInt16(clip.top + 11);
    HERO.SetClip(&clip);
}

}  // namespace

void CheckSideExit()
{
    const SInt16 c = CentreX(HERO.rect);
    const SInt32 cell = mainLEVEL.GetPieceNumber(c, SInt16(HERO.rect.bottom - 24));
    const SInt32 stamp = StampAt(cell);
    if (heroFILE.info.exitCode == kRightExitStamp && HERO.rect.left < 1280 && IsLevel("The End 2"_p)) return;
    if (!helpSYST.canExit) return;

    if (heroFILE.showExitMarker && !heroFILE.noSave && !levelEXTRA.noMarkers) CheckExitMarker(c);

    if (IsAction(HERO.action,
                 {runFRAME_ID, weaprunFRAME_ID, duckFRAME_ID, crawlFRAME_ID, chopflyFRAME_ID, flyingFRAME_ID,
                  fallforwFRAME_ID, fallbackFRAME_ID, jumpFRAME_ID, runjumpFRAME_ID, sidestepFRAME_ID})) {
        heroFILE.info.exitCode = UInt16(stamp);
        HERO.cell = cell;
        CheckExitRects();
    }

    const bool ducked = HERO.action == duckFRAME_ID && HERO.frameIndex == 2 && HERO.animDir == 1;
    if ((ducked || HERO.action == crawlFRAME_ID) && helpSYST.canDoors && !HERO.HasWeapon(0) && !DOOR.on)
        CheckCrawlHole(c, cell);
}

void DoSideExit()
{
    HeroInfo& info = heroFILE.info;
    if (info.exitToLevel && !Act(kActDoorTransit)) {
        if (helpSYST.active && helpSYST.stage == kExitStage) {
            TrainingSignal();
            helpSYST.NextStage(GameSecs(1.0f));
        }
        if (HERO.action == runFRAME_ID) {
            HeroStand();
        } else if (HERO.action == crawlFRAME_ID) {
            SetHeroAction(duckFRAME_ID, 2, 0, -1);
            HERO.animDir = 1;
        }
        const bool climbing = HERO.action == climbFRAME_ID;
        switch (info.exitCode) {
        case kLeftExitStamp:
        case kLeft2Exit: CentreHeroX(kArriveFromRightX); break;
        case kRightExitStamp:
        case kRight2Exit: CentreHeroX(kArriveFromLeftX); break;
        case kTopExitStamp:
        case kTop2Exit:
            CentreHeroY(kArriveFromBelowY);
            if (climbing) OffsetSprite(HERO, 0, kClimberShift);
            break;
        case kBottomExitStamp:
        case kBottom2Exit:
            CentreHeroY(kArriveFromAboveY);
            if (climbing) OffsetSprite(HERO, 0, -kClimberShift);
            break;
        default: break;
        }
        HERO.velH = 0;
        HERO.hMoving = HERO.vMoving = 0;
        Act(kActClimbSoundTimer) = 0;
        GoToLevel(""_p, info.exitToLevel, mainLEVEL.builtIn ? 0 : 1);
        info.exitCode = 0;
        info.exitToLevel = 0;
    }

    if (HERO.rect.top > mainLEVEL.bounds.bottom && !HERO.conditionFlags[kCondDrowned]) {
        if (levelEXTRA.fallRoom[0] && HERO.action != bonesFRAME_ID) {
            HeroLoseLife();
            if (gameOVER) {
                GoToLevel(kStartRoom, 0, 0);
                gameOVER = 0;
            } else {
                // The fall room is looked for in the file this room came from.
                GoToLevel(levelEXTRA.fallRoom, 0, mainLEVEL.builtIn ? 0 : 1);
            }
        } else {
            HeroDeath();
        }
    }
}

UInt8 HeroCheckExitPiece()
{
    if (!helpSYST.canExit || levelEXTRA.noMarkers) return 0;
    auto wider = [](const ExitZone& e, SInt16 left, SInt16 right) {
        return Rect{e.rect.top, SInt16(e.rect.left - left), e.rect.bottom, SInt16(e.rect.right + right)};
    };
    const Rect zones[] = {wider(leftEXIT, 64, 0), wider(rightEXIT, 0, 64), wider(left2EXIT, 64, 0),
                          wider(right2EXIT, 0, 64)};
    const SInt16 dest[] = {levelEXTRA.sideExit[0], levelEXTRA.sideExit[1], levelEXTRA.sideExit2[0],
                           levelEXTRA.sideExit2[1]};
    const SInt16 c = CentreX(HERO.rect);
    for (SInt16 v : {SInt16(HERO.rect.bottom - 32), HERO.rect.bottom})
        for (int i = 0; i < 4; ++i)
            if (dest[i] && Inside(c, v, zones[i])) return 1;
    return 0;
}

namespace {

// A stair walk starts still, with its step sound, facing its way, centred
// `rise` above his feet and `back` behind the entry column (one pixel less
// facing right).
void StartStairWalk(UInt16 action, SInt8 facing, SInt16 x, SInt16 rise, SInt16 back)
{
    const SInt16 y = SInt16(HERO.rect.bottom - rise);
    SetHeroAction(action, 0, 0, -1);
    HERO.velH = HERO.velV = 0;
    Act(kActStepSound) = 1;
    HERO.facing = facing;
    HERO.flipH = facing == -1 ? 1 : 0;
    CentreHeroOn(SInt16(facing == -1 ? x + back : x - (back - 1)), y);
}

}  // namespace

void HeroUpStairs2(SInt8 facing, SInt16 x)
{
    StartStairWalk(upstairFRAME_ID, facing, x, 22, 8);
}

void HeroDownStairs2(SInt8 facing, SInt16 x)
{
    StartStairWalk(downstairFRAME_ID, facing, x, 24, 4);
}

void HeroRollStairs()
{
    if (HERO.action == downstairFRAME_ID) {
        SetHeroAction(fallforwFRAME_ID, 0, 0, 0);
        OffsetSprite_GH(HERO, SInt16(8 * HERO.facing), -6);
        HERO.nextAction = rollFRAME_ID;
    } else if (HERO.action == upstairFRAME_ID) {
        SetHeroAction(fallbackFRAME_ID, 0, 0, 0);
        OffsetSprite_GH(HERO, 0, -10);
        HERO.nextAction = rollFRAME_ID;
    }
}

void HeroEnterDoor(SInt16 x, SInt32 door)
{
    const bool stamped = door >= kFirstDoorStamp && door <= kLastDoorStamp;
    if (!stamped && !inMAZE) return;
    SetHeroAction(turnbackFRAME_ID, 0, HERO.facing, -1);
    CentreHeroX(SInt16(x + 2 * HERO.facing));
    HERO.nextAction = enterdoorFRAME_ID;
    HERO.animDir = 1;
    HERO.velH = HERO.velV = 0;
    HERO.timer = 1;
    HERO.fadeLevel = 32;
    HERO.stepVolume = 255;
    Act(kActDoorTransit) = 1;
    HERO.alive = 0;
    heroFILE.info.exitCode = door == -1 ? kMazeDoor : UInt16(door);
    if (stamped) heroFILE.info.exitToLevel = levelEXTRA.doorExit[door - kFirstDoorStamp];
}
