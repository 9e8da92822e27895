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
        ClearMechanicsCalls();
    }
    void TearDown() override
    {
        HERO.Reset();
        heroSTART.Reset();
        herotest::AllOff(_BOSS);
        herotest::AllOff(_PEST);
        ClearMechanicsCalls();
        PlacementRoom::TearDown();
    }
};

// With a tentacle, a gargoyle and two vultures at the easiest skill, a reset
// at room entry draws exactly ten numbers: two for the combination, two for
// the tentacle, one for the gargoyle, two for each vulture (nearest the
// room's end first) and one for the key hook.
TEST_F(ResetDraws, ARoomResetDrawsInTheOrderOfItsSteps)
{
    heroFILE.skill = 0;
    mainLEVEL.SetPiece(8, Cell(5, 4), 1295);   // tentacle
    mainLEVEL.SetPiece(8, Cell(20, 2), 1291);  // gargoyle
    mainLEVEL.SetPiece(8, Cell(8, 2), 264);    // vultures
    mainLEVEL.SetPiece(8, Cell(4, 2), 263);
    mainSEED = 424242;
    const std::vector<UInt32> d = NextDraws(10);

    ResetLevel(0, 0);

    UInt32 after = 424242;
    for (int i = 0; i < 10; ++i) SubRandom_Seed(&after);
    EXPECT_EQ(mainSEED, after) << "another count of draws";
    EXPECT_EQ(levelEXTRA.comboMatch[0], char(d[0] % 3));
    ASSERT_TRUE(_BOSS[2].on);  // the tentacle: d[2], d[3]
    EXPECT_EQ(_BOSS[1].timer3, UInt16(GameSecs(float(32 + d[4] % 5))));
    const auto attack = [&](UInt32 first, UInt32 second) { return first % 3 == 0 && second % 100 >= 75 ? 1 : 0; };
    EXPECT_EQ(_PEST[35].diveState, attack(d[5], d[6]));
    EXPECT_EQ(_PEST[34].diveState, attack(d[7], d[8]));
    EXPECT_EQ(levelEXTRA.trapKeySide, d[9] & 1);
    EXPECT_EQ(vultCount, 2);
}

}  // namespace
