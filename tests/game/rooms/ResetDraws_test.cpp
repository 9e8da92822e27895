// A room reset draws its random numbers in a fixed count and order, which a
// recorded demo relies on: the switch combination first, then the placement
// scan's bosses and vultures from the last cell down, then the trapped key
// hook.
#include <gtest/gtest.h>

#include "engine/core/ProgramUtils.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "tests/game/rooms/PlacementRoom.h"

namespace {

using namespace placementtest;

class ResetDraws : public PlacementRoom {
protected:
    void SetUp() override
    {
        PlacementRoom::SetUp();
        MakeBossPixmaps();
        HERO.Reset();
        heroSTART.Reset();
        heroSTART.rect = Rect{144, 400, 192, 424};  // standing on the floor row, out of the markers' way
        heroSTART.on = 1;
    }
    void TearDown() override
    {
        HERO.Reset();
        heroSTART.Reset();
        herotest::AllOff(_BOSS);
        herotest::AllOff(_PEST);
        herotest::AllOff(_STAR);
        SUNMOON[0].on = SUNMOON[1].on = 0;
        timeINFO.starsShown = 0;
        gameTIME.Set(0, 0, 0);
        PlacementRoom::TearDown();
    }
};

// With a tentacle, a gargoyle and two vultures at the easiest skill, a reset
// at room entry draws two numbers for the combination, two for the
// tentacle, one for the gargoyle, two for each vulture (nearest the room's
// end first), then the view's set-up two for each star it switches on when
// the reset falls at night, and last one for the key hook.
TEST_F(ResetDraws, ARoomResetDrawsInTheOrderOfItsSteps)
{
    const struct {
        SInt8 hour;
        int starDraws;
    } cases[] = {{12, 0}, {22, 2 * int(_STAR.Size())}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.hour));
        heroFILE.skill = 0;
        herotest::AllOff(_BOSS);
        herotest::AllOff(_PEST);
        herotest::AllOff(_STAR);
        vultCount = 0;
        // The sun and the moon already up: their clouds draw nothing.
        gameTIME.Set(c.hour, 0, 0);
        SUNMOON[0].on = SUNMOON[1].on = 1;
        timeINFO.starsShown = 0;
        mainLEVEL.SetPiece(8, placementtest::Cell(5, 4), 1295);   // tentacle
        mainLEVEL.SetPiece(8, placementtest::Cell(20, 2), 1291);  // gargoyle
        mainLEVEL.SetPiece(8, placementtest::Cell(8, 2), 264);    // vultures
        mainLEVEL.SetPiece(8, placementtest::Cell(4, 2), 263);
        mainSEED = 424242;
        const int count = 10 + c.starDraws;
        const std::vector<UInt32> d = placementtest::NextDraws(count);

        ResetLevel(0, 0);

        UInt32 after = 424242;
        for (int i = 0; i < count; ++i) SubRandom_Seed(&after);
        EXPECT_EQ(mainSEED, after) << "another count of draws";
        EXPECT_EQ(levelEXTRA.comboMatch[0], char(d[0] % 3));
        ASSERT_TRUE(_BOSS[2].on);  // the tentacle: d[2], d[3]
        EXPECT_EQ(_BOSS[1].period, UInt16(GameSecs(float(32 + d[4] % 5))));
        const auto attack = [&](UInt32 first, UInt32 second) { return first % 3 == 0 && second % 100 >= 75 ? 1 : 0; };
        EXPECT_EQ(_PEST[35].diveState, attack(d[5], d[6]));
        EXPECT_EQ(_PEST[34].diveState, attack(d[7], d[8]));
        if (c.starDraws) {
            EXPECT_EQ(_STAR[_STAR.Size() - 1].frameIndex, SInt8(d[9] % 3));
        }
        EXPECT_EQ(levelEXTRA.trapKeySide, d[UInt32(count - 1)] & 1);
        EXPECT_EQ(vultCount, 2);
    }
}

}  // namespace
