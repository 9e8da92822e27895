// Room reset: starting the current room afresh after an entry or a lost
// life, and the small room services around it: closing the doors, the
// self-acting switches, the switch combination, the animated pieces and the
// sky-scroll reset.
#include <algorithm>

#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/Bosses.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/PieceTags.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/ViewActivation.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/Startup.h"
#include "platform/Time.h"

UInt8 orbShineNow = 0;

namespace {

// The open door's top-left piece (layer 4), the closed door's six pieces
// (layer 3, two across and three down) and the door's lock stamp.
constexpr UInt16 kOpenDoorPiece = 2949;
constexpr UInt16 kClosedDoor[3][2] = {{3142, 3143}, {3398, 3399}, {3654, 3655}};
constexpr UInt16 kDoorLockStamp = 2886;
// Switch pieces that act by themselves (layer 4), and the switch stamps of
// actions 0 to 7 (layer 8).
constexpr UInt16 kAutoSwitchFirst = 8352, kAutoSwitchLast = 8357;
constexpr UInt16 kSwitchStampFirst = 1802, kSwitchStampLast = 1809;
// The parachuting mutants of "Airborne", by skill.
constexpr UInt8 kParachutes[4] = {15, 25, 35, 50};

// Writes a piece when the cell is one of the room's; any other is skipped.
void PutInRoom(char layer, SInt32 cell, UInt16 piece)
{
    if (cell >= 0 && cell < mainLEVEL.NumPieces()) mainLEVEL.SetPiece(layer, cell, piece);
}

bool IsSwitchStamp(UInt16 stamp)
{
    return stamp >= kSwitchStampFirst && stamp <= kSwitchStampLast;
}

}  // namespace

void ResetLevel(UInt8 restart, UInt8 rebuild)
{
    // 1. After a death the old picture goes and every sprite with it, all
    // but the weapon the hero dropped to keep.
    if (restart) {
        FadeOut_GH(1);
        mac::Delay(30, nullptr);
        ClearSprites(1);
    }
    // 2. The villain's music played on in a room without him: the room's own
    // music is chosen again.
    if (altMUSIC.Playing() && !mvLoaded) {
        mainMUSIC.name[0] = 0;
        SetLevelMusic();
    }
    // 3-7. The hero from his start copy, and the state each start re-arms.
    ResetHero();
    oldMazePict = Rect{0, 0, 0, 0};
    levelEXTRA.noMarkers = 0;
    if (IsLevel("Airborne"_p)) {
        levelEXTRA.noMarkers = 1;
        levelEXTRA.parachuteCount = kParachutes[std::clamp<SInt32>(heroFILE.SkillLevel(), 0, 3)];
    }
    jumpPuzzleREVEAL = 0;
    NewSwitchCombo();
    levelEXTRA.fireHeat = 0;
    for (UInt32 i = 0; i < levelEXTRA.switchReady.Size(); ++i) levelEXTRA.switchReady[i] = 1;
    laserTIMER.countdown = laserTIMER.cyclePause;
    laserTIMER.current = 0;
    // 8-10. The room's pieces: doors shut, the hedge maze's stamps back and,
    // after a death, the grid as stored (the generated rooms have no stored
    // grid to go back to).
    CloseDoors();
    if (inMAZE) {
        RestoreStamps();
        ActivateGiantTree();
    }
    PushFile();
    SwitchFile(mainLEVEL.builtIn ? &gh3LevelsFILE : &levelsFILE);
    if (restart && !inLABY && !inMAZE) mainLEVEL.Revert_Resource();
    PopFile();
    orbShineNow = 0;
    // 11-14. The room's objects, placed and brought to life.
    ResetObjects();
    ActivateLevelSprites();
    if (rebuild) BuildLevelObjects(mainLEVEL, levelEXTRA);
    UnbuildLevelObjects(mainLEVEL, levelEXTRA);
    PlaceObjects();
    ActivateViewSprites(1);
    // 15. The hero on his floor.
    if (HERO.action == standFRAME_ID) HeroAdjustFloors(6);
    HERO.moveDeltaV = HERO.moveDeltaH = 0;
    if (HERO.on) HeroCheckFloors(1, 6, 0, 0);
    // 16. The prince beside the hero in the two ending rooms.
    if (IsLevel("The End"_p)) {
        PlaceAldous(SInt16(CentreX(HERO.rect) - 32), CentreY(HERO.rect));
    } else if (IsLevel("The End 2"_p)) {
        PlaceAldous(SInt16(CentreX(HERO.rect) + 32), CentreY(HERO.rect));
        PlaceMorvaskArmor();
    }
    // 17-19. The first picture and the sounds it starts with.
    waterEdgesFIX = 1;
    SetupGameView();
    DrawGameView();
    if (vultCount != 0 && !inMAZE) PlaySound(&birdSND[0], NextChan(), 60);
    if (HERO.action == slideFRAME_ID) PlaySound_GH3(&whoaSND[1], heroCHAN, &HERO.drawRect, 255, 60, -1, -1);
    // 20. Which key hook is trapped this time.
    levelEXTRA.trapKeySide = UInt8(SubRandom() & 1);
    levelEXTRA.bucketPouring = 0;
    // 21. The room's loop sound; the fireplace's crackle gives way to another
    // first loop sound.
    if (fireplaceSND.sampleHandle && loopSND[0] != &fireplaceSND) StopLoopChannel(loopCHAN[0]);
    StartLoopSound(loopSND[0], loopCHAN[0], 320);
    CheckHeroStats();
}

void CloseDoors()
{
    const SInt32 row = mainLEVEL.sizeX;
    for (SInt32 c = mainLEVEL.NumPieces() - 1; c >= 0; --c) {
        if (mainLEVEL.GetPiece(4, c) != kOpenDoorPiece) continue;
        for (SInt32 down = 0; down < 3; ++down)
            for (SInt32 across = 0; across < 2; ++across)
                PutInRoom(3, c + (down + 1) * row + across + 1, kClosedDoor[down][across]);
        for (SInt32 cell : {c, c + 1, c + row, c + row + 1, c + 2 * row, c + 2 * row + 1, c + 3 * row + 1})
            PutInRoom(4, cell, 0);
        PutInRoom(8, c + row + 1, kDoorLockStamp);
    }
}

void AutoSwitchActions()
{
    const SInt32 row = mainLEVEL.sizeX;
    for (SInt32 c = 0; c < mainLEVEL.NumPieces(); ++c) {
        const UInt16 piece = mainLEVEL.GetPiece(4, c);
        if (piece < kAutoSwitchFirst || piece > kAutoSwitchLast) continue;
        // The switch's own stamp, else the one in the cell above it.
        if (IsSwitchStamp(mainLEVEL.GetPiece(8, c)))
            DoSwitchPiece(UInt16(c), 0);
        else if (c - row >= 0 && IsSwitchStamp(mainLEVEL.GetPiece(8, c - row)))
            DoSwitchPiece(UInt16(c - row), 0);
    }
    for (SInt8 n = 0; n < 8 && UInt32(n) < levelEXTRA.startSwitch.Size(); ++n)
        if (levelEXTRA.startSwitch[UInt32(n)]) DoSwitchAction(n, -1, 0);
}

void NewSwitchCombo()
{
    // Two draws, always in this order: demo playback replays them.
    const char first = char(SubRandom() % 3);
    levelEXTRA.switchProgress = 0;
    levelEXTRA.comboDone = 0;
    const bool ascending = (SubRandom() & 1) != 0;
    static constexpr char kOthers[3][2] = {{1, 2}, {0, 2}, {1, 0}};
    const char* others = kOthers[UInt32(first)];
    levelEXTRA.comboMatch[0] = first;
    levelEXTRA.comboMatch[1] = ascending ? others[0] : others[1];
    levelEXTRA.comboMatch[2] = ascending ? others[1] : others[0];
}

void AnimateLevelPieces()
{
    for (SInt16 slot = 0; slot < mainLEVEL.numPsets && UInt32(slot) < mainLEVEL.pset.Size(); ++slot) {
        PieceSet* set = mainLEVEL.pset[UInt32(slot)];
        if (!set) continue;
        const UInt32 count = std::min({set->animTable.Size(), set->animDelay.Size(), set->curAnimDelay.Size()});
        // The set's own index of a global piece, or count when it has none.
        auto local = [&](UInt16 global) { return set->Covers(global) ? UInt32(set->LocalPiece(global)) : count; };
        for (UInt32 p = 0; p < count; ++p) {
            if (set->animTable[p] == 0) continue;
            char& countdown = set->curAnimDelay[p];
            if (countdown != 0) {
                countdown = char(UInt8(countdown) - 1);
                continue;
            }
            // The next link of the chain this piece heads, each link with its
            // own delay. A chain that ends, or leads out of the set, stays on
            // the piece it shows.
            UInt16& shown = mainLEVEL.animTable[set->GlobalPiece(UInt16(p))];
            const UInt32 at = local(shown);
            if (at < count && set->animTable[at] != 0 && local(set->animTable[at]) < count) shown = set->animTable[at];
            const UInt32 now = local(shown);
            countdown = now < count ? set->animDelay[now] : char(0);
        }
    }
}

void ResetScrolling()
{
    mainLEVEL.sky.driftOffH = 0;
    mainLEVEL.sky.driftOffV = 0;
}
