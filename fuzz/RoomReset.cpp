// Restarts a room built from the input and runs the view scan over it while
// the camera moves: the room's size and layers, cells of its layers (marker
// stamps, moon gates, water, candles ... among them), mask tiles, the room
// flags and clock, a camera path and, last, the room's extra text. The text
// goes through the extra-text reader and the piece-tag readers, then the
// room is reset (ResetLevel(0, 0), or with its objects built again:
// ResetLevel(0, 1)), its level sprites and a reset's scan
// run, and 100 ticks follow, each after a camera move: the scan with the
// far pests put back, then the generators, the creatures' logic and
// animation ticks (mutants, henchmen, guards with their doors and bolts,
// eyes, vultures, spiders, crows, mosquitoes, brooms, buckets and bottles
// among them), explosions the input sets off over them, and the hero's hit
// tests over what the markers made (every frame 16 x 16, the grub's four of
// four widths). Every call must end; a sanitizer report or a broken check is
// a fault. After every tick no creature's rect is turned inside out (a
// 16-bit wrap), no bottle is left on below the room, and no projectile slot
// stays reserved for a mutant that is not throwing into it.
//
// Input: columns (1-80), rows (1-60), the shape byte (layers 9-12, skill,
// bit 4 a large room, bit 5 a rebuilding reset, bit 6 a generator without a
// stamp at the first cell, bit 7 making grubs in place of rats), flags
// (water, tangled roots, Christmas in the "Great Hall", the three flyer
// kinds, sword, crossbow), hour, minute; for a large room two 16-bit numbers in place of
// the columns (1-1023) and rows (1-1023, at most 65,535 cells in all); a
// count of cell writes, each a layer byte
// (low 4 bits the layer; with bit 7 the piece is one of kPieces picked by
// the piece's low byte, else with bit 6 one of kCreaturePieces), a 16-bit
// cell and a 16-bit piece; a count of mask paints, each a tile and its
// class; a count (0-8) of camera moves, each two signed 16-bit steps, taken
// in turn (with bit 7 of the count a list of blasts follows the moves: a
// count (0-15), each a tick byte and a 16-bit h and v, the blast's centre);
// the extra text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "engine/core/PLISTs.h"
#include "engine/rooms/Levels.h"
#include "game/rooms/Activators.h"
#include "game/rooms/LevelExtraData.h"
#include "game/rooms/PieceTags.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/ViewActivation.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Generators.h"
#include "game/creatures/HeroHits.h"
#include "game/creatures/HitEnemies.h"
#include "game/creatures/Pests.h"
#include "game/creatures/Traps.h"
#include "game/render/GameView.h"
#include "game/shell/Camera.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

// The input, read front to back; past its end every byte is 0.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data(data), size(size) {}
    uint8_t Next() { return at < size ? data[at++] : 0; }
    UInt16 Next16()
    {
        const UInt16 high = Next();
        return UInt16(high << 8 | Next());
    }
    const uint8_t* Rest() const { return data + (at < size ? at : size); }
    size_t RestSize() const { return at < size ? size - at : 0; }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

constexpr int kScans = 100;
// Pieces the scan, the placement and the reset act on.
constexpr UInt16 kPieces[] = {1,    8,     11,   14,   16,   256,  512,  768,  265,  267,  268,  1025,
                              1027, 1030,  1031, 1032, 1033, 1034, 1038, 1287, 1294, 1296, 1543, 1545,
                              1546, 1547,  1548, 1549, 3586, 3595, 3597, 8608, 8609, 8610, 9795, 5852,
                              5856, 15940, 1052, 8830, 7840, 4040, 2566, 2567, 13360,
                              // what the room build reads: walls, the crow,
                              // exits, locks, stoppers, ladders, the lock
                              // frame, stairs, the guard, edge stamps, the
                              // skill stamps and the marked stone
                              18,   274,   275,  530,  1042, 1043, 2048, 2049, 2052, 2056, 2058, 2062,
                              2312, 2313,  2568, 2569, 2816, 2817, 2818, 2819, 2886, 3072, 3073, 3074,
                              3075, 3076,  3078, 3343, 15480, 16256, 16504, 17228, 17229, 17231, 3142, 276,
                              124,  635};

// The markers of the fighters and the small creatures: the crow, the
// mosquito, the spider, the grub, the vultures (placed by a rebuilding
// reset), the mutant, the guard, the broom, the bucket, the eyes, the
// villain's guard, the parachute zone, the whip, shovel and rock henchmen,
// the boss eye, the bottle shelf and the crow face.
constexpr UInt16 kCreaturePieces[] = {259,  260,  261,  262,  263,  264,  267,  268,  269,  270,  1027, 1028,
                                      1029, 1030, 1031, 1034, 1287, 1288, 1294, 1296, 1543, 1544, 1547};

// An explosion's hit rect: 32 px square about its centre.
constexpr SInt16 kBlastHalf = 16;

// A piece that means nothing to the scan, put in layer 8 of the first cell
// with the stampless generator: nothing may write over it.
constexpr UInt16 kInertStamp = 9999;

// Every sprite but the hero off (what one input made must not live on into
// the next), every generator off.
void Forget()
{
    for (SpriteClass* s = firstSPRITE; s; s = s->links.next)
        if (s != &HERO) s->on = 0;
    for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 0;
    cameraPIN.on = 0;
}

// Every frame 16 x 16, but the grub's crawl, which changes width from frame
// to frame.
void SizeFrames()
{
    SizeEveryFrame(16, 16);
    for (SInt16 f = 0; f < 4; ++f) {
        const SInt16 width = SInt16(10 + 4 * f);
        grubFRAME[f].setFrame(0, 0, width, 8);
        grubFRAME[f].setHotRect(0, 0, 0, width, 8);
    }
}

// A rat (or grub) generator with no stamp at the middle of the first cell,
// set up as the activators set up a creature hole.
void StamplessGenerator(bool grubs)
{
    if (!FindFreeSlot(_GENER, generNum)) return;
    Generator& g = _GENER[UInt32(generNum)];
    g.Reset();
    g.cellRect = mainLEVEL.GetPieceRect(0);
    g.pointH = 16;
    g.pointV = 16;
    g.spawnType = grubs ? grubFRAME_ID : ratwalkFRAME_ID;
    g.maxCount = 2;
    g.stream = 1;
    g.ropes = 2;
    g.minDelay = 1;
    g.maxDelay = 4;
    g.enabled = 1;
}

// What each tick leaves of the creatures: no rect turned inside out, no
// bottle on below the room's bottom, and every projectile slot that is
// reserved but not yet thrown reserved by a mutant throwing into it.
void CheckCreatures()
{
    const auto rectsWhole = [](const auto& pool) {
        for (UInt32 i = 0; i < pool.Size(); ++i) {
            const Rect& r = pool[i].rect;
            if (pool[i].on) Check(r.top <= r.bottom && r.left <= r.right);
        }
    };
    rectsWhole(_PEST);
    rectsWhole(_MUTANT);
    rectsWhole(_HENCH);
    rectsWhole(_GUARD);
    rectsWhole(_ARROW);
    rectsWhole(_GDOOR);
    rectsWhole(_EYE);
    rectsWhole(_BROOM);
    rectsWhole(_CROW);
    rectsWhole(_ENEMY);
    for (UInt32 i = 0; i < _PEST.Size(); ++i) {
        const SpriteGH& p = _PEST[i];
        if (p.on && p.kind == kPestBottle) Check(p.rect.top <= mainLEVEL.bounds.bottom);
    }
    for (UInt32 i = 0; i < _FIRE.Size(); ++i) {
        const SpriteGH& f = _FIRE[i];
        if (f.on || !f.fireLink) continue;
        bool owner = false;
        for (UInt32 m = 0; m < _MUTANT.Size(); ++m)
            if (f.fireLink == &_MUTANT[m])
                owner = _MUTANT[m].on && _MUTANT[m].action == mutthrowFRAME_ID && _MUTANT[m].fireLink == &f;
        Check(owner);
    }
}

// Every piece-tag reader on one cell.
void ReadTags(SInt32 cell)
{
    SInt16 d1 = 0, d2 = 0, d3 = 0;
    UInt8 option = 0, a = 0, b = 0, c = 0, e = 0;
    SInt8 count = 0;
    CheckTimingTags(cell, &d1);
    CheckTiming3Tags(cell, &d1, &d2, &d3, &option);
    CheckBasicTimingTag(cell, &d1);
    CheckGeneratorTags(cell, &count, &option);
    CheckMultiGeneratorTags(cell, &count, &d1, &d2, &a, &b, &option);
    CheckPlatformTags(cell, &a, &b, &c, &e);
    CheckOptionTags(cell, "Stopper", "Enabled", &a);
    CheckBasicOptionTags(cell, "Henchman", "Lob Boulders", &a);
    CheckBasicOptionTags(cell, "Flies", "Use Light", &a);
    Str255 note;
    GetNoteText(cell, note);
    laserTIMER = LaserTimer{};
    laserTIMER.count = 6;
    CheckLaserTimerTags(cell);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    static const bool quiet = [] {
        mac::ReporterSetEcho(false);
        SizeFrames();
        return true;
    }();
    (void)quiet;
    Bytes in(data, size);
    SInt16 columns = SInt16(in.Next() % 80 + 1), rows = SInt16(in.Next() % 60 + 1);
    const uint8_t shape = in.Next();
    const SInt16 layers = SInt16(9 + (shape & 3));
    const uint8_t flags = in.Next();
    const SInt8 hour = SInt8(in.Next() % 24), minute = SInt8(in.Next() % 60);
    if (shape & 0x10) {
        columns = SInt16(in.Next16() % 1023 + 1);
        rows = SInt16(std::min<SInt32>(in.Next16() % 1023 + 1, kMaxRoomCells / columns));
    }

    Forget();
    RoomFixture room(columns, rows, layers);
    const SInt32 cells = mainLEVEL.NumPieces();
    Check(cells == SInt32(columns) * rows);

    for (int n = in.Next(); n > 0; --n) {
        const uint8_t layer = in.Next();
        const SInt32 cell = in.Next16();
        UInt16 piece = in.Next16();
        if (layer & 0x80)
            piece = kPieces[(piece & 0xFF) % std::size(kPieces)];
        else if (layer & 0x40)
            piece = kCreaturePieces[(piece & 0xFF) % std::size(kCreaturePieces)];
        // Each piece has a mask tile of its own number (the picture holds 300).
        if (piece) mainLEVEL.maskTable[piece] = SInt16(piece % 300);
        mainLEVEL.SetPiece(char((layer & 0x0F) % layers), cell, piece);
    }
    for (int n = in.Next(); n > 0; --n) {
        const SInt16 tile = in.Next();
        room.FillMask(tile, in.Next());
    }
    SInt16 moves[8][2] = {};
    const uint8_t moveByte = in.Next();
    const int moveCount = (moveByte & 0x7F) % 9;
    for (int i = 0; i < moveCount; ++i) {
        moves[i][0] = SInt16(in.Next16());
        moves[i][1] = SInt16(in.Next16());
    }
    struct Blast {
        int tick;
        SInt16 h, v;
    } blasts[15] = {};
    const int blastCount = moveByte & 0x80 ? in.Next() % 16 : 0;
    for (int i = 0; i < blastCount; ++i) {
        blasts[i].tick = in.Next() % kScans;
        blasts[i].h = SInt16(in.Next16());
        blasts[i].v = SInt16(in.Next16());
    }

    // The extra text and the piece tags it holds.
    mainLEVEL.extraData = mac::NewHandleClear(SInt32(in.RestSize()));
    if (in.RestSize()) std::memcpy(*mainLEVEL.extraData, in.Rest(), in.RestSize());
    GH3_LoadLevelExtra(&mainLEVEL, &levelEXTRA);
    heroFILE.skill = SInt8((shape >> 2) & 3);
    // The tagged cells the text names (the first 64), and a few it may not.
    if (PlistTag* pieces = levelEXTRA.piecesTag)
        for (UInt16 i = 0; i < pieces->NumChildren() && i < 64; ++i) {
            Str255 name;
            pieces->GetChild(i)->GetName(name);
            name[name[0] + 1 < 256 ? name[0] + 1 : 255] = 0;
            ReadTags(SInt32(std::strtol(reinterpret_cast<char*>(name + 1), nullptr, 10)));
        }
    for (SInt32 cell : {-1, 0, cells - 1, cells, 40000}) ReadTags(cell);

    // The room's state as entry leaves it.
    LevelExtra& extra = levelEXTRA;
    extra.hasWater = flags & 1;
    extra.hasTangledRoots = (flags >> 1) & 1;
    christmasMODE = (flags >> 2) & 1;
    const UInt8 builtIn = mainLEVEL.builtIn;
    if (christmasMODE) {
        mainLEVEL.builtIn = 1;
        std::memcpy(levelNAME, "Great Hall"_p, 11);
    }
    for (int k = 0; k < 3; ++k) extra.flyerKind[k] = (flags >> (3 + k)) & 1;
    extra.flyerZone = mainLEVEL.bounds;
    heroFILE.gotSword = (flags >> 6) & 1;
    heroFILE.gotCrossbow = flags >> 7;
    gameTIME.Set(hour, minute, 0);
    mainLEVEL.destRect = Rect{0, 0, 480, 640};
    mainLEVEL.SetActionHV(64, 64);
    mainLEVEL.SetXY(0, 0);
    HERO.rect = HERO.realRect = Rect{100, 300, 148, 324};
    HERO.on = HERO.alive = 1;
    HERO.health = 100;

    levelEXTRA.bombWall.ManualInit(UInt32(cells));
    ResetLevel(0, (shape >> 5) & 1);
    // The build keeps the room's size and leaves its stoppers inside it.
    Check(mainLEVEL.NumPieces() == cells);
    for (bool more = stopLIST.StartLoop(); more; more = stopLIST.NextLoop()) {
        const Stopper* s = stopLIST.CurItem();
        Check(s->leftStop.right - s->leftStop.left <= 16 && s->rightStop.right - s->rightStop.left <= 16);
    }
    ActivateLevelSprites();
    ActivateViewSprites(1);
    const bool stampless = shape & 0x40;
    if (stampless) {
        mainLEVEL.SetPiece(8, 0, kInertStamp);
        StamplessGenerator(shape & 0x80);
    }
    SInt32 x = 0, y = 0;
    for (int scan = 0; scan < kScans; ++scan) {
        if (moveCount) {
            const SInt16* move = moves[scan % moveCount];
            SInt16 oldX, oldY;
            mainLEVEL.GetXY(&oldX, &oldY);
            x = std::clamp<SInt32>(x + move[0], -32768, 32767);
            y = std::clamp<SInt32>(y + move[1], -32768, 32767);
            mainLEVEL.SetXY(SInt16(x), SInt16(y));
            SInt16 newX, newY;
            mainLEVEL.GetXY(&newX, &newY);
            scrollDIR = Point{SInt16((newY > oldY) - (newY < oldY)), SInt16((newX > oldX) - (newX < oldX))};
        }
        ActivateViewSprites(0);
        for (UInt32 i = 0; i < _PEST.Size(); ++i) CheckSpriteBounds(&_PEST[i]);
        CheckGenerators();
        MoveEnemies();
        AnimateEnemies();
        for (int i = 0; i < blastCount; ++i) {
            if (blasts[i].tick != scan) continue;
            // Its centre kept far enough from the 16-bit ends that the rect
            // does not wrap.
            const SInt16 h = std::clamp<SInt16>(blasts[i].h, -32768 + kBlastHalf, 32767 - kBlastHalf);
            const SInt16 v = std::clamp<SInt16>(blasts[i].v, -32768 + kBlastHalf, 32767 - kBlastHalf);
            Rect hit{SInt16(v - kBlastHalf), SInt16(h - kBlastHalf), SInt16(v + kBlastHalf), SInt16(h + kBlastHalf)};
            HitEnemies(&HERO, &hit, 3, 1);
        }
        HeroCheckHits();
        CheckCreatures();
        // Whatever the scan took from layer 8 or put back stays in the room.
        Check(mainLEVEL.NumPieces() == cells);
        // No generator lets its count go below nothing.
        for (UInt32 i = 0; i < _GENER.Size(); ++i) Check(_GENER[i].count >= 0);
    }
    // A generator without a stamp, switched off or not, writes nothing into
    // the room.
    if (stampless) Check(mainLEVEL.GetPiece(8, 0) == kInertStamp);
    for (UInt32 i = 0; i < _GENER.Size(); ++i) {
        const Generator& g = _GENER[i];
        if (g.enabled && g.stamp == 13360) Check(g.stampCell >= 0 && g.stampCell < cells);
    }

    mainLEVEL.builtIn = builtIn;
    levelNAME[0] = 0;
    christmasMODE = 0;
    Forget();
    return 0;
}
