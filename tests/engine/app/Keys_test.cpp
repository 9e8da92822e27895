#include "engine/app/Keys.h"

#include <gtest/gtest.h>

#include "engine/core/Appl.h"
#include "engine/app/Displays.h"
#include "platform/Events.h"
#include "platform/Regions.h"

namespace {

class KeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ResetEventsForTesting();
        FlushTaskKeys();
    }
    void TearDown() override
    {
        mac::ResetEventsForTesting();
        FlushTaskKeys();
    }
    void Press(int scancode, bool down)
    {
        mac::InjectKey(scancode, down);
        mac::PumpEvents();
    }
};

TEST_F(KeysTest, KeyNumbersOfPhysicalKeys)
{
    struct Case {
        int scancode;
        SInt16 number;
    };
    const Case cases[] = {{mac::scan::A, 7},      {mac::scan::D, 5},     {mac::scan::W, 10},
                          {mac::scan::Space, 54}, {mac::scan::Return, 35}, {mac::scan::Tab, 55},
                          {mac::scan::LAlt, 61},  {mac::scan::LCtrl, 48},  {mac::scan::Escape, 50}};
    for (const Case& c : cases) {
        EXPECT_FALSE(AnyKey());
        Press(c.scancode, true);
        EXPECT_TRUE(AnyKey());
        for (SInt16 n = 0; n < kKeyCount; n++) EXPECT_EQ(KeyDown(n), n == c.number) << c.scancode << " " << n;
        Press(c.scancode, false);
        EXPECT_FALSE(KeyDown(c.number));
    }
    EXPECT_FALSE(KeyDown(-1));
    EXPECT_FALSE(KeyDown(128));
    EXPECT_EQ(KeyNumberFromCode(58), 61);
    EXPECT_EQ(KeyNumberFromCode(KeyNumberFromCode(49)), 49);
}

TEST_F(KeysTest, WithoutTheTaskTaskKeyIsTheLiveKey)
{
    ASSERT_EQ(taskInstalled, 0);
    Press(mac::scan::Space, true);
    Press(mac::scan::A, true);
    for (SInt16 n = 0; n < kKeyCount; n++) EXPECT_EQ(TaskKey(n), KeyDown(n)) << n;
    Press(mac::scan::Space, false);
    EXPECT_FALSE(TaskKey(54));
    EXPECT_TRUE(TaskKey(7));
}

TEST_F(KeysTest, MouseInRectExcludesRightAndBottomEdges)
{
    const Rect r{10, 20, 30, 40};  // top, left, bottom, right
    struct Case {
        SInt16 h, v;
        bool in;
    };
    const Case cases[] = {{20, 10, true}, {39, 29, true}, {40, 15, false}, {25, 30, false}, {19, 15, false},
                          {25, 9, false}};
    for (const Case& c : cases) {
        mac::InjectMouseMotion(c.h, c.v);
        mac::PumpEvents();
        EXPECT_EQ(MouseInRect(&r), c.in) << c.h << "," << c.v;
    }
    EXPECT_FALSE(MouseInRect(nullptr));

    mac::RgnHandle rgn = mac::NewRgn();
    mac::RectRgn(rgn, &r);
    EXPECT_TRUE(CoordInRgn(20, 10, rgn));
    EXPECT_FALSE(CoordInRgn(40, 10, rgn));
    mac::InjectMouseMotion(21, 11);
    mac::PumpEvents();
    EXPECT_TRUE(MouseInRgn(rgn));
    mac::DisposeRgn(rgn);
}

TEST_F(KeysTest, BeepSoundsTheAlert)
{
    SInt32 before = mac::SysBeepCount();
    Beep();
    EXPECT_EQ(mac::SysBeepCount(), before + 1);
}

// With the task installed the counters answer; the task's own thread is kept
// idle (the key-task flag is clear) and the samples are taken here, one
// KeyTasks pass standing for one display refresh.
class TaskKeysTest : public KeysTest {
protected:
    void SetUp() override
    {
        KeysTest::SetUp();
        savedKeyTask = APPL.keyTask;
        APPL.keyTask = 0;
        InitDisplays(mainDISPLAY);
        ASSERT_GE(mainDISPLAY.Size(), 1u);
        InstallTaskKeys();
        ASSERT_EQ(taskInstalled, 1);
    }
    void TearDown() override
    {
        RemoveTaskKeys();
        EXPECT_EQ(taskInstalled, 0);
        APPL.keyTask = savedKeyTask;
        KeysTest::TearDown();
    }
    UInt8 savedKeyTask = 0;
};

TEST_F(TaskKeysTest, ATapWithinOneFrameIsDownOnceThenUp)
{
    const SInt16 space = 54;
    Press(mac::scan::Space, true);
    KeyTasks();
    Press(mac::scan::Space, false);
    KeyTasks();
    EXPECT_FALSE(KeyDown(space)) << "the live key is already up";
    EXPECT_TRUE(TaskKey(space));
    EXPECT_FALSE(TaskKey(space));
    EXPECT_FALSE(TaskKey(space));
    EXPECT_EQ(keydownsPTR[space], 0);
    EXPECT_EQ(keyupsPTR[space], 0);

    // Two taps before the next frame: seen as two.
    for (int i = 0; i < 2; i++) {
        Press(mac::scan::Space, true);
        KeyTasks();
        Press(mac::scan::Space, false);
        KeyTasks();
    }
    EXPECT_TRUE(TaskKey(space));
    EXPECT_FALSE(TaskKey(space));
    EXPECT_TRUE(TaskKey(space));
    EXPECT_FALSE(TaskKey(space));
}

TEST_F(TaskKeysTest, AHeldKeyStaysDownAndCountsOnce)
{
    const SInt16 a = 7;
    Press(mac::scan::A, true);
    for (int i = 0; i < 150; i++) {
        KeyTasks();
        EXPECT_TRUE(TaskKey(a));
    }
    EXPECT_EQ(keydownsPTR[a], 1);
    Press(mac::scan::A, false);
    KeyTasks();
    // The held answers already reported this press: the release consumes it.
    EXPECT_FALSE(TaskKey(a));
    EXPECT_EQ(keydownsPTR[a], 0);
    EXPECT_FALSE(TaskKey(a));
}

TEST_F(TaskKeysTest, CountersStopAtOneHundred)
{
    const SInt16 w = 10;
    for (int i = 0; i < 150; i++) {
        Press(mac::scan::W, true);
        KeyTasks();
        Press(mac::scan::W, false);
        KeyTasks();
    }
    EXPECT_EQ(keydownsPTR[w], 100);
    EXPECT_EQ(keyupsPTR[w], 100);
    Press(mac::scan::W, true);
    KeyTasks();
    EXPECT_EQ(keydownsPTR[w], 100);
    EXPECT_LE(keyupsPTR[w], keydownsPTR[w]);
    FlushTaskKeys();
    EXPECT_EQ(keydownsPTR[w], 0);
    EXPECT_EQ(keyupsPTR[w], 0);
    EXPECT_EQ(keytrigsPTR[w], 0);
}

TEST_F(TaskKeysTest, InstallingTwiceKeepsOneTask)
{
    InstallTaskKeys();
    EXPECT_EQ(taskInstalled, 1);
    EXPECT_EQ(mainDISPLAY[0].vblInstalled, 1);
}

}  // namespace
