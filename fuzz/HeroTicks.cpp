// Runs the hero through 300 ticks in a small room built from the input: its
// size, the shapes and classes of eight mask tiles, the cells of the layers
// the hero's probes read (with haystacks and conveyor belts among them), where
// he starts, and the controls held on each tick. Every tick must end and
// leave him with a sane rect; anything else, or a sanitizer report, is a
// fault.
#include <cstdint>
#include <cstdlib>

#include "game/creatures/Creatures.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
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

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

constexpr int kTicks = 300;
constexpr int kTiles = 8;
// The layers the hero's probes and his own reads look at.
constexpr SInt16 kLayers[] = {1, 2, 3, 4, 6, 7, 8};
// Pieces with meanings of their own: haystacks (layers 3 and 4) and the
// conveyor belts' parts (layer 6).
constexpr UInt16 kHay[] = {3469, 3474, 3725, 3730};
constexpr UInt16 kBelts[] = {2424, 2430, 2682, 2691};

// Tile t: class `cls` in one of four shapes.
void PaintTile(RoomFixture& room, SInt16 tile, UInt8 cls, UInt8 shape)
{
    room.PaintMask(tile, [cls, shape](int x, int y) -> UInt8 {
        switch (shape % 4) {
        case 0: return cls;                     // the whole cell
        case 1: return y >= 16 ? cls : 0;       // its lower half
        case 2: return y < 4 ? cls : 0;         // a thin floor at its top
        default: return y >= 31 - x ? cls : 0;  // a slope
        }
    });
}

void ResetHeroForRun(SInt16 x, SInt16 y)
{
    HERO.Reset();
    HERO.SetFrame(standFRAME);
    HERO.action = standFRAME_ID;
    HERO.on = HERO.alive = 1;
    HERO.health = 100;
    HERO.facing = 1;
    HERO.ropeIndex = UInt8(-1);
    HERO.lookup = HERO.altLookup = nullptr;
    HERO.rect = Rect{SInt16(y - 40), x, y, SInt16(x + 20)};
    HERO.oldRect = HERO.rect;
    HERO.fallTop = y;
    levelEXTRA.heroCarried = 0;
    warpRectLEFT = warpRectRIGHT = Rect{0, 0, 0, 0};
    CHOP = ChopInfo{};
    heroINPUT = InputData{};
    helpSYST.active = 0;
    inputsLOCK = 1;  // the keyboard stays out of it: the controls come from the input
    SetHeroReal();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096) return 0;
    static const bool ready = [] {
        mac::ReporterSetEcho(false);
        SizeEveryFrame(20, 40);
        heroFILE.DefaultKeys();
        return true;
    }();
    (void)ready;

    Bytes in(data, size);
    const SInt16 columns = SInt16(4 + in.Next() % 9), rows = SInt16(3 + in.Next() % 6);
    RoomFixture room(columns, rows);
    for (SInt16 t = 1; t <= kTiles; ++t) {
        const UInt8 cls = in.Next();
        PaintTile(room, t, cls, in.Next());
    }
    for (SInt16 layer : kLayers)
        for (SInt16 r = 0; r < rows; ++r)
            for (SInt16 c = 0; c < columns; ++c) {
                const UInt8 b = in.Next();
                const SInt16 kind = SInt16(b % 16);
                const SInt32 cell = SInt32(r) * columns + c;
                if (kind < kTiles) {
                    if (kind > 0) room.Put(layer, c, r, kind);
                } else if (kind < kTiles + 4) {
                    const UInt16 piece = (layer == 6 ? kBelts : kHay)[kind - kTiles];
                    mainLEVEL.maskTable[piece] = SInt16(1 + b / 16 % kTiles);
                    mainLEVEL.SetPiece(char(layer), cell, piece);
                }
            }
    const SInt16 width = SInt16(columns * RoomFixture::kCell), height = SInt16(rows * RoomFixture::kCell);
    ResetHeroForRun(SInt16(in.Next() % (width - 20)), SInt16(40 + in.Next() % (height - 39)));

    for (int tick = 0; tick < kTicks; ++tick) {
        const UInt8 keys = in.Next();
        InputData& input = heroINPUT;
        input.left = keys & 1;
        input.right = keys >> 1 & 1;
        input.up = keys >> 2 & 1;
        input.down = keys >> 3 & 1;
        input.jump = keys >> 4 & 1;
        input.duck = keys >> 5 & 1;
        input.action = keys >> 6 & 1;
        input.shoot = keys >> 7 & 1;

        HeroActions();
        MoveHero();
        SetHeroReal();
        HeroCheckHits();
        SetSpriteOldRects();
        AnimateHero();

        const Rect& r = HERO.rect;
        Check(r.left <= r.right && r.top <= r.bottom);
    }

    HERO.Reset();
    inputsLOCK = 0;
    return 0;
}
