// The skull jaw: woken by the last orb it rumbles, shakes 33 ticks, sinks
// about 74 px with grit falling, and at rest writes the opened mouth's
// pieces; the hero is drawn behind it while he climbs in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/SkullJaw.h"
#include "game/creatures/Sparks.h"
#include "tests/game/bosses/FlyerRoom.h"

namespace {

constexpr SInt16 kJawW = 96, kJawH = 48;
constexpr SInt16 kStartTop = 240;

class SkullJaw : public flyers::FlyerRoom {
protected:
    void SetUp() override
    {
        FlyerRoom::SetUp();
        Size(skulljawFRAME, kJawW, kJawH);
        savedAltLoop = altMUSIC.loop;
        for (UInt32 i = 0; i < _SPARK.Size(); ++i) _SPARK[i] = Spark{};
    }
    void TearDown() override
    {
        StopMusic(&altMUSIC);
        altMUSIC.loop = savedAltLoop;
        for (UInt32 i = 0; i < _SPARK.Size(); ++i) _SPARK[i] = Spark{};
        FlyerRoom::TearDown();
    }
    // The jaw in slot 2 as the room places it, its top at kStartTop.
    static Boss& Placed()
    {
        Boss& jaw = Put(_BOSS, 2, skulljawFRAME_ID, 0, 320, SInt16(kStartTop + kJawH / 2));
        jaw.auxRect = jaw.rect;
        jaw.vDirection = 1;
        return jaw;
    }
    static int Sparks()
    {
        int n = 0;
        for (UInt32 i = 0; i < _SPARK.Size(); ++i) n += _SPARK[i].on ? 1 : 0;
        return n;
    }
    UInt8 savedAltLoop = 1;
};

// Ten ticks after the last orb it rumbles to the other music (played once)
// and shakes 33 ticks between its place and 1 px lower; then it sinks, faster
// by 1 px every second tick to 4 px a tick down to 60 px, slower after, and
// stops once more than 72 px down: the opened mouth's two pieces are written
// under its top-left, and the hero stands on. Grit falls from both ends of
// it until it is 64 px down.
TEST_F(SkullJaw, TheLastOrbOpensItAfter33ShakingTicks)
{
    Boss& jaw = Placed();
    jaw.timer = 10;
    std::vector<SInt16> tops{kStartTop};  // tops[t]: after tick t
    for (int tick = 1; tick <= 200; ++tick) {
        // Grit: two bursts of 4 sparks in every tick it shakes or sinks
        // while its top is less than 64 px down, none after.
        const bool shakes = jaw.velV != 0 || jaw.timer == 1;
        const int sparksBefore = Sparks();
        voices.Hush();
        Tick(MoveSkullJaw);
        tops.push_back(jaw.rect.top);
        EXPECT_EQ(Sparks() - sparksBefore, shakes && tops[size_t(tick - 1)] < kStartTop + 64 ? 8 : 0)
            << "tick " << tick;
        EXPECT_EQ(Took(doorRumbleSND) != nullptr, tick == 10) << "tick " << tick;
    }
    EXPECT_EQ(altMUSIC.loop, 0) << "the other music plays once";
    for (int tick = 1; tick < 10; ++tick) EXPECT_EQ(tops[size_t(tick)], kStartTop);
    // The 33 shaking ticks from the trigger's on, and the shake back after
    // them: 1 px down and back, no sinking.
    for (int tick = 10; tick <= 10 + 33; ++tick)
        EXPECT_EQ(tops[size_t(tick)], (tick - 10) % 2 == 0 ? kStartTop + 1 : kStartTop) << "tick " << tick;
    // Sinking: the descent grows by 1 every second tick to 4 px a tick, with
    // the shake's 1 px on top at most.
    int fastest = 0;
    for (size_t t = 44; t < tops.size(); ++t) fastest = std::max(fastest, tops[t] - tops[t - 1]);
    EXPECT_EQ(fastest, 5);
    EXPECT_EQ(tops[44] - tops[43], 2) << "1 px of descent after the shaking";

    EXPECT_EQ(jaw.velV, 0);
    EXPECT_EQ(jaw.targetDV, 0);
    const SInt16 rest = jaw.rect.top;
    EXPECT_EQ(rest, kStartTop + 74);
    const SInt32 cell = mainLEVEL.GetPieceNumber(SInt16(jaw.rect.left + 16), SInt16(jaw.rect.top + 16));
    EXPECT_EQ(mainLEVEL.GetPiece(3, cell), 17893);
    EXPECT_EQ(mainLEVEL.GetPiece(3, cell + 1), 17894);
    EXPECT_EQ(HERO.nextAction, standFRAME_ID);
    EXPECT_EQ(HERO.stepCount, 20);
    EXPECT_EQ(HERO.animDir, -1);
    for (int i = 0; i < 20; ++i) Tick(MoveSkullJaw);
    EXPECT_EQ(jaw.rect.top, rest) << "at rest for good";
}

// A jaw that is not woken (or was placed open) never moves; one whose
// active flag is not set only makes its move.
TEST_F(SkullJaw, UnwokenItNeverMoves)
{
    Boss& jaw = Placed();
    for (int i = 0; i < 50; ++i) Tick(MoveSkullJaw);
    EXPECT_EQ(jaw.rect.top, kStartTop);
    EXPECT_EQ(Sparks(), 0);

    jaw.vDirection = 0;
    jaw.timer = 3;
    jaw.targetDV = 2;
    Tick(MoveSkullJaw);
    EXPECT_EQ(jaw.timer, 3);
    EXPECT_EQ(jaw.rect.top, kStartTop + 2);
}

// The hero is drawn behind the jaw while he goes in at a door, anywhere, or
// while he overlaps it with his bottom less than 20 px below its top.
TEST_F(SkullJaw, TheHeroIsDrawnBehindItWhileHeClimbsIn)
{
    const struct {
        const char* what;
        SInt16 action;
        SInt16 top;  // his top (40 px tall, over the jaw's middle)
        UInt8 behind;
    } cases[] = {
        {"at a door, far off", enterdoorFRAME_ID, 20, 1},
        {"over the jaw, bottom 19 px below its top", standFRAME_ID, kStartTop + 19 - 40, 1},
        {"over the jaw, bottom 20 px below its top", standFRAME_ID, kStartTop + 20 - 40, 0},
        {"above it", standFRAME_ID, kStartTop - 60, 0},
    };
    Boss& jaw = Placed();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HERO.action = c.action;
        HERO.rect = Rect{c.top, 312, SInt16(c.top + 40), 328};
        HERO.conditionFlags[kCondDrawBehind] = 1 - c.behind;
        Tick(MoveSkullJaw);
        EXPECT_EQ(HERO.conditionFlags[kCondDrawBehind], c.behind);
    }
    EXPECT_EQ(jaw.rect.top, kStartTop);
}

}  // namespace
