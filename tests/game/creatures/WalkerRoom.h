// What the tests of the walking pests (rats, grubs, snakes) share: the
// movers' room (20 x 12 cells of 32 px, the action rect over all of it) with
// more mask tiles: a thin ledge (floor class in its top 8 rows only, as the
// castle's floors are), a rope (class 41 in columns 12..19 of the tile), the
// rope's top (the same from row 16 down, so that it hangs below a floor) and
// a rope stopper (class 139 in the rope's columns); the walkers'
// sounds given samples so that a voice takes them; a stand-in medusa table;
// and helpers that place a pest in slot 0, run its logic ticks and count the
// random numbers a tick draws.
#pragma once

#include "engine/core/ProgramUtils.h"
#include "game/creatures/Grubs.h"
#include "game/creatures/Rats.h"
#include "game/creatures/Snakes.h"
#include "tests/game/creatures/MoverRoom.h"

namespace walkertest {

using blasttest::Set;

constexpr SInt16 kLedge = 5, kRope = 6, kRopeTop = 7, kStopper = 8;
// The rope tile's columns: a rope in cell column c covers x from 32c + 12 to
// 32c + 19.
constexpr SInt16 kRopeFrom = 12, kRopeTo = 20;

inline SInt16 RopeLeft(SInt16 column)
{
    return SInt16(column * 32 + kRopeFrom);
}

class WalkerRoom : public movertest::MoverRoom {
protected:
    void SetUp() override
    {
        MoverRoom::SetUp();
        EmptyRoom();
        for (SndCommand2* s : {&ratSND[0], &snakeSND}) s->sampleHandle = mac::NewHandleClear(64);
        savedMedusa = medusaTABLE;
        medusaTABLE = reinterpret_cast<Ptr>(&medusaStandIn);
    }
    void TearDown() override
    {
        medusaTABLE = savedMedusa;
        for (SndCommand2* s : {&ratSND[0], &snakeSND}) {
            mac::DisposeHandle(s->sampleHandle);
            s->sampleHandle = nullptr;
            s->param2 = 0;
        }
        MoverRoom::TearDown();
    }

    // A new empty room of 20 x 12 cells with the tiles painted and the action
    // rect over all of it.
    void EmptyRoom()
    {
        Fresh(20, 12);
        mainLEVEL.actionRect = mainLEVEL.bounds;
        room->PaintMask(kLedge, [](int, int y) { return y < 8 ? 140 : 0; });
        room->PaintMask(kRope, [](int x, int) { return x >= kRopeFrom && x < kRopeTo ? 41 : 0; });
        room->PaintMask(kRopeTop, [](int x, int y) { return x >= kRopeFrom && x < kRopeTo && y >= 16 ? 41 : 0; });
        room->PaintMask(kStopper, [](int x, int) { return x >= kRopeFrom && x < kRopeTo ? 139 : 0; });
    }
    // A ledge floor along `row` from column `from` to `to`: its top is row
    // * 32.
    void Ledge(SInt16 row, SInt16 from, SInt16 to) { Row(row, from, to, kLedge); }
    // A rope in layer 4 down `column` from 16 px below the top of row
    // `from` to the bottom of row `to`.
    void Rope(SInt16 column, SInt16 from, SInt16 to)
    {
        for (SInt16 r = from; r <= to; ++r) room->Put(4, column, r, r == from ? kRopeTop : kRope);
    }

    // Slot 0 of the pest pool (pestNum on it), reset and on: `kind` in
    // `action` at `frame`, sized to that frame with its bottom at `bottom`
    // and its centre at x, facing `facing`, with the horizontal speed
    // speed x facing, still this tick.
    static SpriteGH& Pest(UInt8 kind, SInt16 action, SInt8 frame, SInt16 x, SInt16 bottom, SInt8 facing,
                          SInt32 speed = 0)
    {
        SpriteGH& p = Place(_PEST, 0, 0);
        StartAction(p, action);
        p.frameIndex = frame;
        CenterRectToFrame(&p.rect, x, bottom, p.CurrentFrame());
        mac::OffsetRect(&p.rect, 0, SInt16(bottom - p.rect.bottom));
        p.oldRect = p.realRect = p.rect;
        p.kind = kind;
        p.facing = facing;
        p.flipH = facing < 0 ? 1 : 0;
        p.velH = speed * facing;
        pestNum = 0;
        return p;
    }
    // `n` logic ticks of the pest in slot 0: its old rect = its rect (as the
    // animation tick leaves it), then the mover.
    static void Tick(void (*mover)(), int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            _PEST[0].oldRect = _PEST[0].rect;
            pestNum = 0;
            mover();
        }
    }
    // The first seed from `from` on whose next draw satisfies `wanted`.
    template <typename Wanted>
    static UInt32 SeedWhere(Wanted wanted, UInt32 from = 1)
    {
        for (UInt32 seed = from;; ++seed) {
            UInt32 s = seed;
            if (wanted(UInt32(SubRandom_Seed(&s)))) return seed;
        }
    }
    // How many numbers were drawn since the generator stood at `seed`; -1
    // for more than 1000.
    static int DrawsSince(UInt32 seed)
    {
        for (int n = 0; n <= 1000; ++n) {
            if (seed == mainSEED) return n;
            SubRandom_Seed(&seed);
        }
        return -1;
    }
    Ptr savedMedusa = nullptr;
    UInt16 medusaStandIn = 0;
};

}  // namespace walkertest
