// The labyrinths: sizing and creating the room, carving its chambers, making
// every inner chamber reachable, and leaving.
#include "game/rooms/Labyrinth.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "engine/core/ProgramUtils.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/SkyMap.h"
#include "game/rooms/AutoPiece.h"
#include "game/rooms/LevelExtraData.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomLinks.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "platform/Pictures.h"

SInt8 labySizeH = 0, labySizeV = 0;
SInt16 labyWidth = 0, labyHeight = 0;
UInt8 roomRandH = 2;
SInt8 tunnelPerc = 0;
SInt16 doorRoom[2] = {0, 0};
SInt8 keysRoomV = 0, keysRoomH = 0;
Array<char> labyPestType(0, "labyPestType"_p);
Array<UInt8> labyAccess(0, "labyAccess"_p);

namespace {

// Rock before texturing, the plain interior background and the pieces of a
// crawl tunnel (upper and lower row).
constexpr UInt16 kRock = 15501, kInterior = 15757, kTunnelTop = 17558, kTunnelLow = 17814;
// Chambers are 21 x 14 cells; their interior is columns 3-17, rows 4-9.
constexpr SInt16 kChamberW = 21, kChamberH = 14;

UInt32 Draw() { return UInt32(SubRandom()); }

// Opens a cell: no rock, the plain interior behind it.
void Open(SInt16 x, SInt16 y)
{
    SetLabyPiece(kLabyRock, x, y, 0);
    SetAutoPiece(x, y, kInterior);
}

void OpenRect(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
    for (SInt16 y = top; y <= bottom; ++y)
        for (SInt16 x = left; x <= right; ++x) Open(x, y);
}

bool Marked(SInt16 h, SInt16 v) { return labyAccess[UInt32(h) * UInt32(labySizeV) + UInt32(v)] != 0; }

// The door room of chamber (h, v): its opening, frame and door, then what the
// top or the bottom one adds.
void BuildDoorRoom(SInt16 h, SInt16 v, bool top, bool west)
{
    const SInt16 x0 = SInt16(kChamberW * h + 8);
    const SInt16 y0 = SInt16(kChamberH * v + (top ? 3 : 9));
    for (SInt16 x = x0 - 1; x <= x0 + 5; ++x)
        for (SInt16 y = y0; y <= y0 + 2; ++y) {
            if (x == x0 - 1)
                SetAutoPiece(x, y, 15500);
            else if (x <= x0 + 4)
                Open(x, y);
            else
                SetAutoPiece(x, y, kInterior);
        }
    static constexpr UInt16 kFrame[3][2] = {{3142, 3143}, {3398, 3399}, {3654, 3655}};
    static constexpr UInt16 kDoor[3][2] = {{2878, 2879}, {3134, 3135}, {3134, 3135}};
    for (const auto& pieces : {kFrame, kDoor})
        for (SInt16 row = 0; row < 3; ++row)
            for (SInt16 col = 0; col < 2; ++col) SetAutoPiece(x0 + col, y0 + row, pieces[row][col]);
    if (top) {
        SetAutoPiece(x0, y0 + 1, 1792);
        SetAutoPiece(x0 + 1, y0 + 1, 2886);
        if (!west) {
            SetAutoPiece(x0, y0 - 1, 3089);
            SetAutoPiece(x0, y0, 3603);
        }
        OpenRect(x0, y0 - 2, x0 + 4, y0 - 1);
        SetLabyPiece(kLabyLedge, x0 - 1, y0 + 3, 15503);
        SetLabyPiece(kLabyLedge, x0 + 5, y0 + 3, 15503);
        for (SInt16 x = x0; x <= x0 + 4; ++x) SetLabyPiece(kLabyRock, x, y0 + 3, 15503);
        OpenRect(x0, y0 + 4, x0 + 4, y0 + 14);
    } else {
        SetLabyPiece(kLabyStamps, x0, y0 + 1, 1793);
        SetLabyPiece(kLabyStamps, x0 + 1, y0 + 1, 2886);
        if (west) {
            SetLabyPiece(kLabyStamps, x0, y0 - 1, 3089);
            SetLabyPiece(kLabyStamps, x0, y0, 3603);
        }
        OpenRect(x0, y0 - 22, x0 + 4, y0 - 1);
        for (SInt16 x = x0; x <= x0 + 5; ++x) SetLabyPiece(kLabyLedge, x, y0 - 4, 31);
    }
}

// A connecting cut through the wall on one side of chamber (h, v): a tunnel
// with chance tunnelPerc in 100, else a full passage.
void CutToward(SInt16 h, SInt16 v, bool right)
{
    const bool tunnel = SInt32(Draw() % 100) < tunnelPerc;
    if (right)
        tunnel ? CutTunnelRight(SInt8(h), SInt8(v)) : CutPassageH(SInt8(h), SInt8(v));
    else
        tunnel ? CutTunnelLeft(SInt8(h), SInt8(v)) : CutPassageH(SInt8(h - 1), SInt8(v));
    CheckRoomAccess(h, v);
}

// A tunnel's two rows over columns left .. right.
void LayTunnel(SInt16 left, SInt16 right, SInt16 v)
{
    for (SInt16 x = left; x <= right; ++x) {
        SetAutoPiece(x, SInt16(kChamberH * v + 7), kTunnelTop);
        SetAutoPiece(x, SInt16(kChamberH * v + 8), kTunnelLow);
    }
}

}  // namespace

UInt16 LabyPiece(char layer, SInt16 x, SInt16 y)
{
    if (x < 0 || y < 0 || x >= mainLEVEL.sizeX || y >= mainLEVEL.sizeY) return kLabyOutside;
    return mainLEVEL.GetPiece(layer, SInt32(y) * mainLEVEL.sizeX + x);
}

void SetLabyPiece(char layer, SInt16 x, SInt16 y, UInt16 piece)
{
    if (x < 0 || y < 0 || x >= mainLEVEL.sizeX || y >= mainLEVEL.sizeY) return;
    mainLEVEL.SetPiece(layer, SInt32(y) * mainLEVEL.sizeX + x, piece);
}

void CutPassageH(SInt8 h, SInt8 v)
{
    OpenRect(SInt16(kChamberW * h + 18), SInt16(kChamberH * v + 4), SInt16(kChamberW * h + 23),
             SInt16(kChamberH * v + 9));
}

void CutTunnelRight(SInt8 h, SInt8 v) { LayTunnel(SInt16(kChamberW * h + 18), SInt16(kChamberW * h + 23), v); }

void CutTunnelLeft(SInt8 h, SInt8 v) { LayTunnel(SInt16(kChamberW * h - 3), SInt16(kChamberW * h + 2), v); }

void CheckRoomAccess(SInt16 h, SInt16 v)
{
    if (h < 0 || v < 0 || h >= labySizeH || v >= labySizeV) return;
    const UInt32 at = UInt32(h) * UInt32(labySizeV) + UInt32(v);
    if (at >= labyAccess.Size() || labyAccess[at]) return;
    labyAccess[at] = 1;
    const SInt16 x = SInt16(kChamberW * h), y = SInt16(kChamberH * v);
    if (h > 0 && LabyPiece(kLabyRock, x, y + 8) != kRock) CheckRoomAccess(h - 1, v);
    if (h < labySizeH - 1 && LabyPiece(kLabyRock, x + 21, y + 8) != kRock) CheckRoomAccess(h + 1, v);
    if (v > 0 && LabyPiece(kLabyRock, x + 10, y) != kRock) CheckRoomAccess(h, v - 1);
    if (v < labySizeV - 1 && LabyPiece(kLabyRock, x + 10, y + 14) != kRock) CheckRoomAccess(h, v + 1);
}

void CheckLabyAccess(SInt16 h0, SInt16 v0)
{
    if (labyAccess.Size() < UInt32(labySizeH) * UInt32(labySizeV)) return;
    CheckRoomAccess(h0, v0);
    for (SInt16 v = 1; v < labySizeV - 1; ++v) {
        const SInt16 y = SInt16(kChamberH * v + 7);
        for (SInt16 h = 0; h < labySizeH; ++h) {
            if (Marked(h, v)) continue;
            const SInt16 x = SInt16(kChamberW * h);
            if (h < labySizeH - 1 && Marked(h + 1, v) && LabyPiece(kLabyRock, x + 21, y) == kRock)
                CutToward(h, v, true);
            else if (h >= 1 && Marked(h - 1, v) && LabyPiece(kLabyRock, x, y) == kRock)
                CutToward(h, v, false);
            else
                continue;
            h = -1;  // the row is scanned again from its first chamber
        }
    }
}

void CarveLabyrinth(UInt8 west)
{
    const SInt16 W = labyWidth, H = labyHeight, SH = labySizeH, SV = labySizeV;
    if (SH < 1 || SV < 3) return;
    // 1. The large echo and the music.
    SetLabyPiece(kLabyStamps, 0, 0, 1552);
    SetLabyPiece(kLabyStamps, 1, 0, 2318);

    // 2, 3. The route arrays and each column's pest.
    Array<char> labyPathDown(UInt32(SV - 1), "labyPathDown"_p);
    Array<char> altPathDown(UInt32(SV - 1), "altPathDown"_p);
    labyPestType.ManualInit(UInt32(SH));
    for (SInt16 h = 0; h < SH; ++h) labyPestType[UInt32(h)] = (Draw() & 1) ? 4 : 2;

    // 4. Rock everywhere but the interiors of the inner rows.
    for (SInt16 y = 0; y < H; ++y)
        for (SInt16 x = 0; x < W; ++x) {
            const SInt16 c = x % kChamberW, r = y % kChamberH;
            if (c >= 3 && c <= 17 && r >= 4 && r <= 9 && y >= kChamberH && y <= H - kChamberH)
                Open(x, y);
            else
                SetLabyPiece(kLabyRock, x, y, kRock);
        }

    // 5. The door rooms' columns and the key's row.
    doorRoom[0] = SInt16(Draw() % UInt32(SH));
    doorRoom[1] = SInt16(Draw() % UInt32(SH));
    keysRoomV = west ? 1 : SInt8(SV - 2);

    // 6, 7. Two routes down, differing in every row.
    for (SInt16 i = 0; i <= SV - 2; ++i)
        labyPathDown[UInt32(i)] = char(i == 0 ? doorRoom[0] : i == SV - 2 ? doorRoom[1] : Draw() % UInt32(SH));
    for (SInt16 i = 0; i <= SV - 2; ++i) {
        const bool back = Draw() & 1;
        SInt16 alt = SInt16(Draw() % UInt32(SH));
        while (SH > 1 && alt == labyPathDown[UInt32(i)]) {
            alt = SInt16(back ? alt - 1 : alt + 1);
            if (alt < 0) alt = SInt16(SH - 1);
            if (alt >= SH) alt = 0;
        }
        altPathDown[UInt32(i)] = char(alt);
    }

    // 8. Side passages and shafts of the inner rows; the two door rooms.
    for (SInt16 v = 0; v < SV; ++v)
        for (SInt16 h = 0; h < SH; ++h) {
            const bool inner = v > 0 && v < SV - 1;
            if (inner) {
                if (Draw() % roomRandH == 0 && h != SH - 1) CutPassageH(SInt8(h), SInt8(v));
                if (labyPathDown[UInt32(v)] == h || altPathDown[UInt32(v)] == h) {
                    const SInt16 x = SInt16(kChamberW * h);
                    OpenRect(x + 8, SInt16(kChamberH * v + 10), x + 12, SInt16(kChamberH * v + 17));
                    for (SInt16 y = SInt16(kChamberH * v + 1); y <= kChamberH * v + 3; ++y)
                        for (SInt16 c = x + 8; c <= x + 12; ++c) {
                            SetLabyPiece(kLabyRock, c, y, 0);
                            if (y == kChamberH * v + 1) SetAutoPiece(c, y, kInterior);
                        }
                }
            }
            if (v == 0 && h == doorRoom[0]) BuildDoorRoom(h, v, true, west);
            if (v == SV - 1 && h == doorRoom[1]) BuildDoorRoom(h, v, false, west);
        }
}

void MakeTunnelChambers()
{
    for (SInt16 v = 1; v < labySizeV - 1; ++v) {
        const SInt16 y = SInt16(kChamberH * v);
        for (SInt16 h = 0; h < labySizeH; ++h) {
            const SInt16 x = SInt16(kChamberW * h);
            if (LabyPiece(kLabyRock, x - 11, y + 7) == kTunnelTop || LabyPiece(kLabyRock, x + 31, y + 7) == kTunnelTop)
                continue;
            if (LabyPiece(kLabyRock, x, y + 7) != kTunnelTop || LabyPiece(kLabyRock, x + 20, y + 7) != kTunnelTop)
                continue;
            if (LabyPiece(kLabyRock, x + 10, y) != kRock || LabyPiece(kLabyRock, x + 10, y + 13) != kRock) continue;
            LayTunnel(x + 3, x + 17, v);
            for (SInt16 c = x + 3; c <= x + 17; ++c)
                for (SInt16 r : {4, 5, 6, 9}) SetLabyPiece(kLabyRock, c, y + r, kRock);
            SetLabyPiece(kLabyRock, x + 10, y + 8, 17815);
            SetLabyPiece(kLabyRock, x + 11, y + 8, 17816);
            SetLabyPiece(kLabyRock, x + 10, y + 9, 18071);
            SetLabyPiece(kLabyRock, x + 11, y + 9, 18072);
            SetLabyPiece(kLabyStamps, (Draw() & 1) ? x + 20 : x, y + 7, 258);
        }
        // A tunnel between two ordinary chambers mostly becomes a passage.
        for (SInt16 h = 0; h < labySizeH; ++h) {
            const SInt16 x = SInt16(kChamberW * h);
            if (LabyPiece(kLabyRock, x, y + 7) != kTunnelTop) continue;
            if (LabyPiece(kLabyRock, x - 4, y + 7) == kTunnelTop || LabyPiece(kLabyRock, x + 4, y + 7) == kTunnelTop)
                continue;
            if (Draw() % 100 < 75) CutPassageH(SInt8(h - 1), SInt8(v));
        }
    }
}

void BuildNewLabyrinth(UInt8 west)
{
    CarveLabyrinth(west);
    CheckLabyAccess(doorRoom[0], 0);
    MakeTunnelChambers();
    inLABY = 1;
    MakeLabyRopes();
    TextureLabyrinth();
    CycleLabyPieces();
}

void SizeLabyrinth(char skill)
{
    static constexpr SInt8 kSizeH[4] = {4, 5, 6, 7};
    static constexpr SInt8 kTunnels[4] = {0, 0, 75, 100};
    const int level = std::clamp(int(skill), 0, 3);
    labySizeH = kSizeH[level];
    labySizeV = SInt8(labySizeH + 2);
    roomRandH = 2;
    tunnelPerc = kTunnels[level];
    labyWidth = SInt16(labySizeH * kChamberW);
    labyHeight = SInt16(labySizeV * kChamberH);
}

void LoadLabyrinth(UInt8 west)
{
    SizeLabyrinth(heroFILE.SkillLevel());

    // 2-4. The room, empty, with its name and piece sets.
    mainLEVEL.Init(labyWidth, labyHeight, 9, 0);
    const UInt8 length = std::min<UInt8>(levelNAME[0], 31);
    mainLEVEL.name[0] = length;
    std::memcpy(mainLEVEL.name + 1, levelNAME + 1, length);
    mainLEVEL.resID = -1;  // 65535: made without a record
    for (const unsigned char* set : {"Basic Stamps"_p, "Basic Stuff"_p, "Labyrinths"_p, "Basic Assembly"_p,
                                     "Doors & Windows"_p, "Castle Basic"_p})
        mainLEVEL.AddPieceSet(set);
    mainLEVEL.SetCryptKey(builtInCryptKEY);
    mainLEVEL.InitPsets();
    mainLEVEL.LoadPieceSets();

    // 5, 6. The backdrop; room entry prepares it and its colours as for any
    // room with a sky map.
    // The previous room's sky pictures go once the labyrinth's map is read,
    // as when a room record names a sky map; without one its sky stays.
    mac::PicHandle previous[2 * SkyMap::kPictures];
    for (int i = 0; i < SkyMap::kPictures; ++i) {
        previous[i] = mainLEVEL.sky.pict[i];
        previous[SkyMap::kPictures + i] = mainLEVEL.sky.alphaPict[i];
    }
    if (mainLEVEL.sky.Load("Labyrinth"_p) == 0)
        for (mac::PicHandle p : previous)
            if (p) mac::KillPicture(p);
    mainLEVEL.sky.horizon = 440;
    GH3_ClearLevelExtra(&mainLEVEL, &levelEXTRA);
    GH3_CheckPieceSets(&mainLEVEL, &levelEXTRA);

    // 9-11. The reached flags, then the build.
    labyAccess.ManualInit(UInt32(labySizeH) * UInt32(labySizeV));
    pieceROW = mainLEVEL.sizeX;
    BeginAutoPieceBuild();
    BuildNewLabyrinth(west);

    // 12. Where the doors lead.
    if (levelEXTRA.doorExit.Size() < 2) levelEXTRA.doorExit.Resize(8, 0);
    for (UInt32 d = 0; d < 2; ++d) levelEXTRA.doorExit[d] = LabyrinthOf(west).door[d];
}

void ExitLabyrinth()
{
    labyAccess.Dispose();
    inLABY = 0;
}
