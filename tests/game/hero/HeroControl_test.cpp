// The hero's controls: configured keys read through the recorder.
#include "game/hero/HeroControl.h"

#include <gtest/gtest.h>

#include "engine/app/Keys.h"
#include "game/shell/GameScreen.h"
#include "platform/Events.h"

namespace {

class PlayerKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ResetEventsForTesting();
        FlushTaskKeys();
        inputsLOCK = 0;
    }
    void TearDown() override
    {
        mac::ResetEventsForTesting();
        FlushTaskKeys();
        inputsLOCK = 0;
    }
    static void Press(int scancode, bool down)
    {
        mac::InjectKey(scancode, down);
        mac::PumpEvents();
    }
};

// Space is key 54: seen while held, never while input is locked, and a key
// number outside the keyboard's 0..127 is always up.
TEST_F(PlayerKeyTest, AHeldKeyIsSeenUnlessInputIsLocked)
{
    EXPECT_EQ(PlayerKey(54), 0);
    Press(mac::scan::Space, true);
    EXPECT_EQ(PlayerKey(54), 1);
    EXPECT_EQ(PlayerKey(7), 0);
    inputsLOCK = 1;
    EXPECT_EQ(PlayerKey(54), 0);
    inputsLOCK = 0;
    EXPECT_EQ(PlayerKey(54), 1);
    for (SInt8 n : {SInt8(-1), SInt8(-128)}) EXPECT_EQ(PlayerKey(n), 0) << int(n);
    Press(mac::scan::Space, false);
    EXPECT_EQ(PlayerKey(54), 0);
}

}  // namespace
