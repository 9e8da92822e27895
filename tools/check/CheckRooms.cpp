// The rooms part of the data check: every room of "GH3 Levels" loads as the
// game loads it (Level::Load_Resource with its piece sets, the built-in key
// and the assembly set "Basic Assembly"), every piece a room holds is covered
// by one of its loaded sets, every exit leads to a room of the file, the
// piece-mask picture has a tile for every mask number the sets use, and the
// skies and fireplace pictures of "GH3 Graphics" draw. Every door stands on
// its floor: the row under the door as drawn is floor, wall or stair for the
// hero in both of its columns (the collision classes of the piece masks, read
// as the game reads them). No alert may appear.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"
#include "engine/gfx/PixMaps.h"
#include "engine/core/ResourceData.h"
#include "engine/rooms/SkyMap.h"
#include "engine/core/TextUtils.h"
#include "game/frontend/EndScreen.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/Pictures.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"
#include "tools/castle/Castle.h"
#include "tools/check/Check.h"

namespace {

constexpr SInt16 kTile = 32;
constexpr SInt16 kAnteRoomID = 129;
const unsigned char kPieceMasksName[] = "\x0D\xA5 Piece Masks";
// The opened skull's mouth in "Ante Room ll": the two landing pieces the
// jaw writes from this cell on (game/bosses/SkullJaw.cpp).
constexpr SInt32 kSkullMouthColumn = 9, kSkullMouthRow = 10;
constexpr UInt16 kSkullMouthPiece = 17893;

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

class Checker {
public:
    int faults = 0;

    void Fault(const std::string& what)
    {
        std::printf("rooms: %s\n", what.c_str());
        ++faults;
    }

    bool Open(const std::string& folder)
    {
        FSRef ref;
        Boolean isFolder = 0;
        mac::FSCatalogInfo info;
        if (mac::FSPathMakeRef(reinterpret_cast<const UInt8*>(folder.c_str()), &ref, &isFolder) != mac::noErr ||
            !isFolder ||
            mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoVolume | mac::kFSCatInfoNodeID, &info, nullptr, nullptr,
                                  nullptr) != mac::noErr) {
            Fault("no data folder at " + folder);
            return false;
        }
        auto open = [&](FileClass* f, const char* name) {
            if (FindFile(f, PStr(name), kAnyType, mac::FourCC("DATA"), info.volume, SInt32(info.nodeID), 1) != 0 ||
                OpenFile(f, 0, 0, 0) != 0) {
                Fault(std::string("cannot open \"") + name + "\"");
                return false;
            }
            return true;
        };
        return open(&levels, "GH3 Levels") && open(&graphics, "GH3 Graphics");
    }

    SInt16 LevelsRefNum() const { return levels.refNum; }

    void Close()
    {
        if (masks) DestroyPixMap(&masks);
        if (graphics.open) CloseFile(&graphics);
        if (levels.open) CloseFile(&levels);
    }

    std::map<SInt16, std::string> RoomList() { return castle::RoomList(levels); }

    // Loads every room into one room object, as the game does, and checks it.
    void CheckRooms(const std::map<SInt16, std::string>& rooms)
    {
        if (!rooms.count(kAnteRoomID) || rooms.at(kAnteRoomID) != "Ante Room ll")
            Fault("there is no room 129 named \"Ante Room ll\"");
        bool training = false;
        for (const auto& [id, name] : rooms) training = training || name == "Perrin's House";
        if (!training) Fault("there is no room named \"Perrin's House\"");

        Level* room = new Level;
        std::vector<mac::PixMapHandle> pool;
        for (UInt32 i = 0; i < kMaxPieceSets; ++i) {
            mac::PixMapHandle pm = nullptr;
            Rect r{0, 0, kMaskPictureHeight, kMaskPictureWidth};
            if (CreatePixMap2(16, &pm, &r, 1, 0, 1) == 0) {
                pool.push_back(pm);
                room->pixmapList.AddItem(pm);
            }
        }
        room->firstLayer = 4;
        room->AddAssemblyPieceSet(PStr("Basic Assembly"));
        for (const auto& [id, name] : rooms) {
            SwitchFile(&levels);
            const std::string where = "room " + std::to_string(id) + " \"" + name + "\"";
            // The grid first, so that pieces the sets' loading would clear are
            // seen; then the sets, as the game's load goes on.
            if (room->Load_Resource(id, 0, 1, nullptr) != 0) {
                Fault(where + " does not load");
                continue;
            }
            if (!room->builtIn) Fault(where + " is not taken as a room of the built-in levels file");
            std::set<UInt16> pieces;
            for (SInt16 layer = 0; layer < room->numLayers; ++layer)
                for (SInt32 cell = 0; cell < room->numPieces; ++cell)
                    if (const UInt16 piece = room->GetPiece(char(layer), cell)) pieces.insert(piece);
            if (room->LoadPieceSets() != 0) {
                Fault(where + ": its piece sets do not load");
                room->Dispose();
                continue;
            }
            CheckPieces(*room, where, pieces);
            CheckExits(*room, where, rooms);
            if (masks) {
                room->SetInfoPmap(0, masks);
                // The skull's mouth over the fireplace is a landing only once
                // the tenth orb has opened the jaw, which writes its pieces;
                // the door at the back of the mouth stands on them.
                if (name == "Ante Room ll")
                    for (SInt32 i = 0; i < 2; ++i)
                        room->SetPiece(3, kSkullMouthRow * room->sizeX + kSkullMouthColumn + i,
                                       UInt16(kSkullMouthPiece + i));
                CheckDoorsStandOnTheirFloor(*room, where);
                room->SetInfoPmap(0, nullptr);
            }
            if (room->sky.name[0]) {
                SkyMap sky;
                if (sky.Load(room->sky.name) != 0 || !sky.pict[0])
                    Fault(where + ": its sky map \"" + Text(room->sky.name) + "\" does not load");
                sky.Dispose();
            }
            // The room's own sky pictures are the loader's to free.
            room->sky.Dispose();
        }
        room->Dispose();
        for (mac::PixMapHandle& pm : pool) {
            room->pixmapList.RemoveItem(pm);
            DestroyPixMap(&pm);
        }
        delete room;
    }

    // Every piece of every layer belongs to a loaded set; the sets' mask
    // numbers are noted for the mask picture's check.
    void CheckPieces(Level& room, const std::string& where, const std::set<UInt16>& pieces)
    {
        bool assembly = false;
        for (SInt16 s = 0; s < room.numPsets; ++s) {
            PieceSet* set = room.pset[UInt32(s)];
            if (!set) {
                Fault(where + ": piece set slot " + std::to_string(s) + " is empty");
                continue;
            }
            assembly = assembly || Text(set->name) == "Basic Assembly";
            for (SInt16 i = 0; i < set->numPieces; ++i) usedMasks[set->maskTable[UInt32(i)]] = Text(set->name);
        }
        if (!assembly) Fault(where + " does not load \"Basic Assembly\"");
        for (UInt16 piece : pieces) {
            bool covered = false;
            for (SInt16 s = 0; s < room.numPsets && !covered; ++s)
                covered = room.pset[UInt32(s)] && room.pset[UInt32(s)]->Covers(piece);
            if (!covered) Fault(where + ": no loaded piece set covers piece " + std::to_string(piece));
        }
    }

    // Each exit of the room's extra text names a room of the file.
    void CheckExits(Level& room, const std::string& where, const std::map<SInt16, std::string>& rooms)
    {
        for (const auto& [key, to] : castle::ExitsOf(room))
            if (to && !rooms.count(to))
                Fault(where + ": its exit \"" + key + "\" leads to room " + std::to_string(to) +
                      ", which is not in the file");
    }

    // The door stamps 1792..1799 of layer 8: each door stands on its floor.
    // A door is two columns wide, its stamp in the bottom-left cell of its
    // opening; the opening runs up and down from the stamp's cell while the
    // exit classes go on in that column. The door as drawn is the pieces of
    // layers 1 and 3 that are drawn (property not 0) in its two columns over
    // the opening's rows; its bottom row is the lowest of them (the
    // opening's, for an open doorway with none). The hero walks in and out
    // on the row under it: in both columns some point of that row's top 12
    // pixels (a floor's surface lies at the top of its cell, a landing's 4
    // pixels into it) must be floor or wall (class 140 and up) or stair
    // (class 1 or 2 on the stair layers 3, 4, 6, 7). A door drawn a row
    // higher hangs over the floor it opens from.
    void CheckDoorsStandOnTheirFloor(Level& room, const std::string& where)
    {
        const SInt32 w = room.pieceW, h = room.pieceH;
        if (room.numLayers <= 8 || room.sizeX <= 0) return;
        for (SInt32 cell = 0; cell < room.numPieces; ++cell) {
            const UInt16 stamp = room.GetPiece(8, cell);
            if (stamp < kFirstDoorStamp || stamp > kFirstDoorStamp + 7) continue;
            const SInt32 column = cell % room.sizeX, row = cell / room.sizeX;
            const auto opening = [&](SInt32 r) {
                return r >= 0 && r < room.sizeY &&
                       ExitPixel_(room, SInt16(column * w + w / 2), SInt16(r * h + h / 2)) != 0;
            };
            SInt32 top = row, bottom = row;
            while (opening(top - 1) && opening(top)) --top;
            while (opening(bottom + 1) && opening(bottom)) ++bottom;
            SInt32 drawnBottom = -1;
            for (SInt32 r = top; r <= bottom; ++r)
                for (SInt32 x = column; x < column + 2 && x < room.sizeX; ++x)
                    for (char layer : {char(1), char(3)})
                        if (const UInt16 piece = room.GetPiece(layer, r * room.sizeX + x);
                            piece && room.PieceProperty(piece) != 0)
                            drawnBottom = r;
            if (drawnBottom >= 0) bottom = drawnBottom;
            const std::string door = where + ": door " + std::to_string(stamp - kFirstDoorStamp) + " (stamp in (" +
                                     std::to_string(column) + ", " + std::to_string(row) + "))";
            if (bottom + 1 >= room.sizeY) {
                Fault(door + " has no floor under it");
                continue;
            }
            for (SInt32 x = column; x < column + 2 && x < room.sizeX; ++x)
                if (!StandsOn(room, x, bottom + 1))
                    Fault(door + " stands above its floor: its bottom row is " + std::to_string(bottom) +
                          " and cell (" + std::to_string(x) + ", " + std::to_string(bottom + 1) +
                          ") under it is no floor");
        }
    }

    // Whether the top 12 pixel rows of the cell hold a floor, a wall or a
    // stair for the hero.
    static bool StandsOn(Level& room, SInt32 column, SInt32 row)
    {
        const SInt32 w = room.pieceW, h = room.pieceH;
        for (SInt32 y = row * h; y < row * h + 12; ++y)
            for (SInt32 x = column * w; x < column * w + w; ++x) {
                if (WallPixel(room, SInt16(x), SInt16(y)) >= kFloorClass) return true;
                for (SInt16 layer : {3, 4, 6, 7}) {
                    const UInt8 c = room.GetMaskPixel8(SInt16(x), SInt16(y), layer, 0);
                    if (c == kStairClass || c == kStairTopClass) return true;
                }
            }
        return false;
    }

    // The piece masks picture drawn into an 8-bit pixmap of its size, kept
    // in `masks` for the checks; left null (with the fault named) when it is
    // missing or does not draw.
    void LoadMasks()
    {
        masks = nullptr;
        SwitchFile(&levels);
        mac::PixMapHandle pm = nullptr;
        Rect r{0, 0, kMaskPictureHeight, kMaskPictureWidth};
        if (CreatePixMap(8, &pm, &r, 1, 0, 1) != 0) {
            Fault("no memory for the piece masks");
            return;
        }
        Handle h = mac::GetNamedResource(kPictureType, kPieceMasksName);
        if (!h) {
            Fault("there is no 'PICT' \"\xE2\x80\xA2 Piece Masks\" in \"GH3 Levels\"");
            DestroyPixMap(&pm);
            return;
        }
        Rect frame;
        mac::QDGetPictureBounds(reinterpret_cast<mac::PicHandle>(h), &frame);
        if (frame.right - frame.left != kMaskPictureWidth || frame.bottom - frame.top != kMaskPictureHeight)
            Fault("the piece masks are not 640 x 480");
        dataPARAMS.allFiles = 0;
        const Rect drawn = PlacePicture_Point(kPictureType, kPieceMasksName, pm, 0, 0, nullptr, nullptr);
        if (mac::EmptyRect(&drawn)) {
            Fault("the piece masks do not draw");
            DestroyPixMap(&pm);
            return;
        }
        masks = pm;
    }

    // The piece masks: 8-bit, 640 x 480, with a tile for every mask number in use.
    void CheckMasks()
    {
        if (!masks) return;
        const UInt8* base = reinterpret_cast<const UInt8*>(mac::GetPixBaseAddr(masks));
        const SInt32 rowBytes = mac::GetPixRowBytes(masks);
        for (const auto& [mask, setName] : usedMasks) {
            if (mask <= 0) continue;
            const int ox = (mask % (kMaskPictureWidth / kTile)) * kTile;
            const int oy = (mask / (kMaskPictureWidth / kTile)) * kTile;
            bool marked = false;
            for (int y = 0; y < kTile && !marked && oy + y < kMaskPictureHeight; ++y)
                for (int x = 0; x < kTile && !marked; ++x) marked = base[(oy + y) * rowBytes + ox + x] != 0;
            if (!marked)
                Fault("mask number " + std::to_string(mask) + " of \"" + setName +
                      "\" has an empty tile in the piece masks");
        }
    }

    // A picture of the graphics file draws at its size.
    void CheckPicture(const char* name, SInt16 depth, SInt16 w, SInt16 h)
    {
        SwitchFile(&graphics);
        mac::PixMapHandle pm = nullptr;
        Rect r{0, 0, kMaskPictureHeight, kMaskPictureWidth};
        if (CreatePixMap(depth, &pm, &r, 1, 0, 1) != 0) {
            Fault("no memory for a picture");
            return;
        }
        dataPARAMS.allFiles = 0;
        dataPARAMS.reportErrors = 0;
        Rect drawn = PlacePicture_Point(kPictureType, PStr(name), pm, 0, 0, nullptr, nullptr);
        if (drawn.right - drawn.left != w || drawn.bottom - drawn.top != h)
            Fault(std::string("the picture \"") + name + "\" of \"GH3 Graphics\" does not draw at " +
                  std::to_string(w) + " x " + std::to_string(h));
        if (depth == 8 && !AlphaWithinWeights(pm))
            Fault(std::string("the alpha picture \"") + name + "\" has bytes above 32, the opaque weight");
        DestroyPixMap(&pm);
    }

private:
    FileClass levels;
    FileClass graphics;
    mac::PixMapHandle masks = nullptr;
    std::map<SInt16, std::string> usedMasks;  // mask number -> a set using it
};

}  // namespace

int CheckRooms(const std::string& dataFolder)
{
    Checker check;
    const int reportsBefore = mac::ReporterCount();
    PushFile();
    if (check.Open(dataFolder)) {
        const SInt16 savedRefNum = builtInRefNUM;
        Str31 savedKey;
        CopyString(builtInCryptKEY, savedKey);
        builtInRefNUM = check.LevelsRefNum();
        MakeBuiltInCryptKey(builtInCryptKEY);

        check.LoadMasks();
        check.CheckRooms(check.RoomList());
        check.CheckMasks();
        for (const char* sky : {"Day Sky", "Sunset Sky", "Night Sky", "Sunrise Sky"})
            check.CheckPicture(sky, 16, kMaskPictureWidth, kMaskPictureHeight);
        check.CheckPicture("Horizon (alpha)", 8, kMaskPictureWidth, kMaskPictureHeight - 96);
        check.CheckPicture("Fireplace", 16, 320, 208);
        check.CheckPicture("Fireplace (alpha)", 8, 320, 208);
        check.CheckPicture(kOceanPict, 16, 640, kOceanBottom - kOceanTop);
        check.CheckPicture(kOceanEdgesPict, 16, 2 * oceanRipplePad, kOceanBottom - kOceanTop);

        builtInRefNUM = savedRefNum;
        CopyString(savedKey, builtInCryptKEY);
    }
    check.Close();
    PopFile();
    const int reports = mac::ReporterCount() - reportsBefore;
    for (int i = 0; i < reports && i < 16; ++i)
        if (const mac::ReportRecord* r = mac::ReporterRecent(i))
            check.Fault("an alert appeared: \"" + Text(r->message) + "\" (" + Text(r->detail) + ")");
    return check.faults;
}
