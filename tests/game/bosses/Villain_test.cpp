// The villain on his throne.
#include "tests/game/bosses/ThroneRoom.h"

#include "game/rooms/RoomProbes.h"

namespace throne {

using Villain = ThroneRoom;

TEST_F(Villain, TheRoomIsTheThroneRoomWithWallsAndAFloor)
{
    EXPECT_TRUE(IsLevel("Morvask's Throne Room"_p));
    EXPECT_EQ(WallPixel(mainLEVEL, 10, 100), 255);
    EXPECT_EQ(WallPixel(mainLEVEL, 320, kFloorTop), 200);
}

}  // namespace throne
