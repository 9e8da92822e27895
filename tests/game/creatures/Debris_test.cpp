// Shatter debris over the effect room: exactly which random numbers a piece
// takes and what they set, a full pool, landings and bounces, walls, water,
// the fade at rest, and pushes that could never end.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "game/creatures/Debris.h"
#include "game/hero/HeroShared.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/DebrisMade.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/creatures/EffectRoom.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

// Every debris frame is 16 x 16 (a small stone piece 8 x 8 after its inset),
// the action rect the whole room.
class Debris : public EffectRoom, public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(16, 16);
        APPL.level = &mainLEVEL;
        mainLEVEL.SetXY(0, 0);
        mainLEVEL.actionRect = mainLEVEL.bounds;
        savedStone = stoneTABLE;
        stoneTABLE = &standIn;
        savedSeed = mainSEED;
        mainSEED = 12345;
        herotest::AllOff(_SPEC);
        herotest::AllOff(_EXTRA);
    }
    void TearDown() override
    {
        herotest::AllOff(_SPEC);
        herotest::AllOff(_EXTRA);
        stoneTABLE = savedStone;
        mainSEED = savedSeed;
    }
    // A debris piece of `frames` in slot 0 with its top-left at (left, top),
    // 16 x 16 (or 8 x 8 when small), moving at (dh, dv).
    static SpriteGH& Piece(SInt16 frames, SInt16 left, SInt16 top, SInt32 dh, SInt32 dv, bool small = false)
    {
        SpriteGH& p = _SPEC[0];
        p.Reset();
        StartAction(p, frames);
        const SInt16 size = small ? 8 : 16;
        p.rect = Rect{top, left, SInt16(top + size), SInt16(left + size)};
        p.variant = small ? 1 : 0;
        p.Activate();
        p.velH = dh;
        p.velV = dv;
        return p;
    }

    Ptr savedStone = nullptr;
    char standIn = 0;
    UInt32 savedSeed = 0;
    herotest::SavedApplRoom savedAppl;
};

// The draws of one call, taken in order from a copy of the seed.
struct DebrisDraws {
    UInt32 seed;
    UInt32 Next() { return UInt32(SubRandom_Seed(&seed)); }
};

// Each piece takes its draws in a fixed order: size (stone only, unless all
// small), frame, offsets (when the rect's size differs from the piece's),
// speeds (always two), flips.
TEST_F(Debris, EachPieceTakesItsDrawsInOrder)
{
    const Rect source{100, 200, 140, 260};  // 60 x 40, its centre at 230
    struct Case {
        const char* what;
        SInt16 frames;
        UInt8 allSmall, dark, burst;
    } cases[] = {
        {"stone, burst", stoneFRAME_ID, 0, 0, 1},
        {"stone, all small, dark", stoneFRAME_ID, 1, 1, 0},
        {"brick flies without a burst", brickFRAME_ID, 0, 0, 0},
        {"glass ignores all small", glassFRAME_ID, 1, 0, 1},
        {"wood without a burst drops", woodFRAME_ID, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        herotest::AllOff(_SPEC);
        DebrisDraws d{mainSEED};
        DoShatter(&source, c.frames, 3, c.allSmall, c.dark, c.burst);
        const auto pieces = debristest::Pieces();
        ASSERT_EQ(pieces.size(), 3u);
        EXPECT_EQ(specNum, 29);
        for (const SpriteGH* p : pieces) {
            const bool stone = c.frames == stoneFRAME_ID;
            const bool small = stone && (c.allSmall || (d.Next() & 1));
            EXPECT_EQ(p->action, c.frames);
            EXPECT_EQ(p->frameIndex, SInt8(d.Next() & 3));
            const SInt16 size = small ? 8 : 16;
            const SInt16 left = SInt16(200 + d.Next() % UInt32(60 - size));
            const SInt16 top = SInt16(100 + d.Next() % UInt32(40 - size));
            // Centred on the frame (16 x 16), then a small one inset by 4.
            const SInt16 cx = SInt16(left + size / 2), cy = SInt16(top + size / 2);
            const SInt16 half = small ? 4 : 8;
            EXPECT_EQ(p->rect, (Rect{SInt16(cy - half), SInt16(cx - half), SInt16(cy + half), SInt16(cx + half)}));
            SInt32 dh = 0, dv = 0;
            const UInt32 r1 = d.Next(), r2 = d.Next();
            if (small) {
                dh = SInt32(r1 & 1) + 1, dv = -SInt32(r2 & 3);
            } else if (c.frames == brickFRAME_ID) {
                dh = SInt32(r1 & 7), dv = -SInt32(r2 % 12);
            } else if (c.burst) {
                dh = SInt32(r1 & 3), dv = -SInt32(r2 & 7);
            }
            if (cx < 230) dh = -dh;
            EXPECT_EQ(p->velH, dh);
            EXPECT_EQ(p->velV, dv);
            EXPECT_EQ(p->flipH, d.Next() & 1);
            EXPECT_EQ(p->flipV, d.Next() & 1);
            EXPECT_EQ(p->variant, small ? 1 : 0);
            EXPECT_EQ(p->lookup, stone ? stoneTABLE : nullptr);
            EXPECT_EQ(p->spriteColor.red, c.dark ? 16 : stone ? 36 : 32);
            EXPECT_EQ(p->spriteColor.alpha, 32);
        }
        EXPECT_EQ(mainSEED, d.seed) << "no draw more";
    }
}

// A rect narrower than the piece puts it on the rect's left edge after one
// draw; a rect as wide as the piece takes none. No pieces, no draws.
TEST_F(Debris, OffsetsDrawOnlyWhereTheSizesDiffer)
{
    struct Case {
        Rect source;
        int draws;
    } cases[] = {
        {{100, 200, 116, 210}, 6},  // narrower: a draw, left at 200; as tall: none
        {{100, 200, 116, 216}, 5},  // exactly the piece
    };
    for (const Case& c : cases) {
        herotest::AllOff(_SPEC);
        DebrisDraws d{mainSEED};
        DoShatter(&c.source, glassFRAME_ID, 1, 0, 0, 0);
        for (int n = 0; n < c.draws; ++n) d.Next();
        EXPECT_EQ(mainSEED, d.seed) << c.draws;
        EXPECT_EQ(_SPEC[31].rect, (Rect{100, 200, 116, 216}));
    }

    const UInt32 seed = mainSEED;
    const Rect r{0, 0, 40, 40};
    herotest::AllOff(_SPEC);
    for (SInt16 count : {0, -3}) DoShatter(&r, stoneFRAME_ID, count, 0, 0, 1);
    EXPECT_EQ(mainSEED, seed);
    EXPECT_TRUE(debristest::Pieces().empty());
}

// With 30 slots taken, eight pieces make two (slots 1 and 0); the last
// search found none.
TEST_F(Debris, AnAlmostFullPoolTakesTwoPieces)
{
    for (UInt32 i = 2; i < _SPEC.Size(); ++i) _SPEC[i].on = 1;
    const Rect r{100, 100, 140, 140};
    DoShatter(&r, stoneFRAME_ID, 8, 0, 0, 1);
    EXPECT_TRUE(_SPEC[1].on);
    EXPECT_TRUE(_SPEC[0].on);
    EXPECT_EQ(_SPEC[0].action, stoneFRAME_ID);
    EXPECT_EQ(specNum, -1);
}

// Landing on the floor (top 320): wood bounces from 5 at half its speed,
// the rest from 7 at a quarter; slower, it stops. Lifted onto the floor.
TEST_F(Debris, ALandingBouncesOrStopsByMaterialAndSpeed)
{
    struct Case {
        SInt16 frames;
        SInt32 speed, after;
    } cases[] = {
        {woodFRAME_ID, 5, -2},  {woodFRAME_ID, 4, 0},   {stoneFRAME_ID, 6, 0},
        {stoneFRAME_ID, 7, -1}, {glassFRAME_ID, 9, -2}, {brickFRAME_ID, 16, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " at " << c.speed);
        // Its bottom 1 px above the floor's top: one step puts it in.
        SpriteGH& p = Piece(c.frames, 600, SInt16(kFloorTop - 1 - 16), 0, c.speed);
        p.rect.top = SInt16(p.rect.top - c.speed + 2);
        p.rect.bottom = SInt16(p.rect.bottom - c.speed + 2);
        MoveBricks();
        EXPECT_EQ(p.rect.bottom, kFloorTop);
        EXPECT_EQ(p.velV, c.after);
        EXPECT_TRUE(p.on);
        EXPECT_EQ(specNum, -1);
    }
}

// At rest, friction stops it; with both speeds 0 it fades by 2 a tick and
// is gone 17 ticks after it came to rest.
TEST_F(Debris, ARestingPieceSlowsThenFadesAway)
{
    SpriteGH& p = Piece(stoneFRAME_ID, 600, SInt16(kFloorTop - 16), -2, 0);
    MoveBricks();
    EXPECT_EQ(p.velH, -1);
    MoveBricks();
    EXPECT_EQ(p.velH, 0);
    EXPECT_EQ(p.spriteColor.alpha, 30);
    int ticks = 1;
    while (p.on && ticks < 40) {
        MoveBricks();
        ++ticks;
    }
    EXPECT_EQ(ticks, 17);
}

// In the air it falls faster by 2 up to 16 or 17 and tumbles (three draws);
// a piece leaving the outer action rect goes.
TEST_F(Debris, InTheAirItFallsFasterAndTumbles)
{
    SpriteGH& p = Piece(glassFRAME_ID, 40, 20, 0, 15);
    DebrisDraws d{mainSEED};
    MoveBricks();
    EXPECT_EQ(p.velV, 17);
    EXPECT_EQ(p.frameIndex, SInt8(d.Next() & 3));
    EXPECT_EQ(p.flipH, d.Next() & 1);
    EXPECT_EQ(p.flipV, d.Next() & 1);
    EXPECT_EQ(mainSEED, d.seed);
    EXPECT_EQ(p.rect.top, 20 + 15);

    SpriteGH& gone = Piece(glassFRAME_ID, -60, 20, -4, 0);
    MoveBricks();
    EXPECT_FALSE(gone.on);
}

// A wall turns a piece back at half its speed, pushed out of it first; a
// ceiling sends it down at its full speed.
TEST_F(Debris, WallsAndCeilingsTurnItBack)
{
    // Moving left into the solid column's right side (x 512).
    SpriteGH& p = Piece(woodFRAME_ID, 516, 100, -6, 0);
    MoveBricks();
    EXPECT_EQ(p.rect.left, 512) << "pushed until its left and left + 8 are clear";
    EXPECT_EQ(p.velH, 3);

    // Moving right into its left side (x 480).
    SpriteGH& q = Piece(woodFRAME_ID, 460, 100, 6, 0);
    MoveBricks();
    EXPECT_EQ(q.rect.right, 480) << "pushed until its right - 1 and right - 9 are clear";
    EXPECT_EQ(q.velH, -3);

    // Rising into the floor from below it (its bottom row 351, open below).
    SpriteGH& c = Piece(woodFRAME_ID, 600, 352, 0, -6);
    MoveBricks();
    EXPECT_EQ(c.rect.top, 352);
    EXPECT_EQ(c.velV, 6 + 2);
}

// Into the pool: raised to the surface, off, and a quarter-size splash
// stands there.
TEST_F(Debris, APieceFallingIntoWaterSplashes)
{
    SpriteGH& p = Piece(stoneFRAME_ID, 100, SInt16(kWaterTop - 20), 0, 8);
    MoveBricks();
    EXPECT_FALSE(p.on);
    ASSERT_TRUE(_EXTRA[31].on);
    EXPECT_EQ(_EXTRA[31].action, splashFRAME_ID);
    EXPECT_EQ(_EXTRA[31].scale, 16384);
    EXPECT_EQ(CentreX(_EXTRA[31].rect), 108);
}

// A narrow piece whose probe 8 px in front lies in ground reaching the
// room's edge would be pushed for ever: the push ends with the room's walk
// and the piece goes. Pieces started inside the solid column end too.
TEST_F(Debris, PushesThatFindNoEndStopAndThePieceGoes)
{
    struct Case {
        const char* what;
        SInt16 left, top;
        SInt32 dh, dv;
        bool small, gone;
    } cases[] = {
        {"in the pool's floor row, the floor to its right", 153, 330, -1, 0, true, true},
        {"in the pool's floor row, the floor to its left", 63, 330, 1, 0, true, true},
        {"inside the column, moving left", 488, 100, -3, 0, false, false},
        {"inside the column, moving right", 488, 100, 3, 0, false, false},
        {"inside the column, rising", 488, 100, 0, -8, false, false},
        {"inside the column, falling", 488, 100, 0, 8, false, false},
        {"across the column's right edge", 505, 100, -1, 0, false, false},
        {"above the room over the column", 488, -40, 0, -4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        herotest::AllOff(_EXTRA);
        SpriteGH& p = Piece(stoneFRAME_ID, c.left, c.top, c.dh, c.dv, c.small);
        MoveBricks();
        EXPECT_EQ(!p.on, c.gone);
        int ticks = 1;
        while (p.on && ticks < 100) {
            MoveBricks();
            ++ticks;
        }
        EXPECT_FALSE(p.on) << "gone within " << ticks << " ticks";
    }
}

}  // namespace
