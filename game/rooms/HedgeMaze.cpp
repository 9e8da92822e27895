// The hedge maze: entering it, moving between its rows, its giant tree.
#include "game/rooms/HedgeMaze.h"

#include <algorithm>
#include <cstring>

#include "engine/rooms/Levels.h"
#include "game/render/GameView.h"
#include "game/rooms/HedgeMazeSlice.h"
#include "game/rooms/LevelExtraData.h"
#include "game/rooms/MazeGenerator.h"
#include "game/rooms/MazeVars.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"

namespace {

// The piece sets of the maze room, in slot order.
const unsigned char* const kMazeSets[] = {"Basic Stamps"_p,   "Basic Stuff"_p,  "Hedge Maze"_p,
                                          "Basic Assembly"_p, "Forest Stuff"_p, "Giant Tree"_p};

// The maze room made anew: the slice's size, the sets, the tall default sky.
void MakeMazeRoom()
{
    Level& room = mainLEVEL;
    room.Init(maze.sliceWidth, maze.sliceHeight, 9, 0);
    std::memcpy(room.name, levelNAME, std::min<size_t>(size_t(levelNAME[0]) + 1, sizeof room.name));
    room.name[0] = std::min<unsigned char>(levelNAME[0], sizeof room.name - 1);
    room.resID = -1;  // 65535: not a stored room
    for (const unsigned char* set : kMazeSets) room.AddPieceSet(set);
    room.SetCryptKey(builtInCryptKEY);
    room.InitPsets();
    room.LoadPieceSets();
    SetupDefaultSkyMap(1);
    CalcSkyColors();
    UpdateSkyColors(1);
    GH3_ClearLevelExtra(&room, &levelEXTRA);
    GH3_CheckPieceSets(&room, &levelEXTRA);
}

// The giant tree's sizes, nearest first: frame k of its frame list, the
// parallax factor and the strength of the sky-coloured overlay.
struct TreeSize {
    float factor;
    UInt8 overlay;
};
constexpr TreeSize kTreeSizes[4] = {{0.87f, 9}, {0.78f, 6}, {0.62f, 3}, {0.35f, 0}};

}  // namespace

void GoToHedgeMaze(UInt8 fromFarSide)
{
    if (!inMAZE) {
        maze.SetSize(heroFILE.SkillLevel());
        MakeMazeRoom();
        maze.MakeArrays();
        pieceROW = mainLEVEL.sizeX;
        mazeSLICE = fromFarSide ? SInt16(maze.down - 1) : SInt16(0);
        BuildNewHedgeMaze(fromFarSide);
    }
    BuildHedgeMazeSlice(char(mazeSLICE), fromFarSide);
    inMAZE = 1;
}

void CalcMazeRoom(SInt8 rowChange)
{
    const Rect& r = HERO.rect;
    mazeROOM = SInt16((r.left + (r.right - r.left) / 2) / kMazeRoomPixels);
    mazeSLICE = SInt16(mazeSLICE - rowChange);
    if (mazeSLICE < 0 || mazeSLICE >= maze.down) inMAZE = 0;
    if (!inMAZE) mazeSliceCHANGE = 0;
}

void RestoreStamps()
{
    if (inMAZE) maze.RestoreStampData();
}

void ActivateGiantTree()
{
    TREE.Reset();
    TREE.posH = SInt32(maze.entryColumn) * kMazeRoomPixels;
    int k = 3;
    if (mazeSLICE > 0 && maze.down > 0) k = std::clamp(int(3.0f - 3.0f * float(mazeSLICE) / float(maze.down)), 0, 3);
    TREE.floatFactor = kTreeSizes[k].factor;
    TREE.tint.alpha = kTreeSizes[k].overlay;
    TREE.SetFrame(frameLIST[gianttreeFRAME_ID]);
    TREE.frameIndex = SInt8(k);
    if (const Frame* f = TREE.CurrentFrame()) {
        const Rect& old = TREE.rect;
        const SInt16 cx = SInt16(old.left + (old.right - old.left) / 2),
                     cy = SInt16(old.top + (old.bottom - old.top) / 2);
        const SInt16 w = SInt16(f->frameRect.right - f->frameRect.left),
                     h = SInt16(f->frameRect.bottom - f->frameRect.top);
        TREE.rect = Rect{SInt16(cy - h / 2), SInt16(cx - w / 2), SInt16(cy - h / 2 + h), SInt16(cx - w / 2 + w)};
    }
    TREE.DisableParts();
    TREE.Activate();
}

void ExitHedgeMaze()
{
    maze.data.Dispose();
    maze.access.Dispose();
    mazeROOM = 0;
    inMAZE = 0;
    mazeSliceCHANGE = 0;
}
