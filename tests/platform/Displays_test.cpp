#include "platform/Displays.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/Time.h"
#include "tests/Strict.h"

namespace {

mac::DisplayModeInfo Mode(SInt32 number, SInt32 w, SInt32 h, SInt32 bits, float hz)
{
    return mac::DisplayModeInfo{number, w, h, bits, mac::kDisplayModeValidFlag | mac::kDisplayModeSafeFlag, hz};
}

class FakeDisplays : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::FakeDisplay main;
        main.bounds = {0, 0, 1024, 768};
        main.current = Mode(2, 1024, 768, 32, 60);
        main.modes = {Mode(1, 1024, 768, 16, 60), Mode(2, 1024, 768, 32, 60)};
        mac::FakeDisplay side;
        side.bounds = {1024, -100.5, 800, 600.75};
        side.current = Mode(7, 800, 600, 32, 0);
        side.gammaEntries = 128;
        mac::SetFakeDisplaysForTesting({main, side});
    }
    void TearDown() override
    {
        mac::ClearFakeDisplaysForTesting();
        mac::SetClock(nullptr);
    }
};

TEST_F(FakeDisplays, ListBoundsAndMainDevice)
{
    mac::CGDirectDisplayID ids[4] = {};
    UInt32 count = 0;
    ASSERT_EQ(mac::GetActiveDisplayList(4, ids, &count), mac::kCGErrorSuccess);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(ids[0], 1u);
    EXPECT_EQ(ids[1], 2u);
    // A short buffer gets only what fits.
    ASSERT_EQ(mac::GetActiveDisplayList(1, ids, &count), mac::kCGErrorSuccess);
    EXPECT_EQ(count, 1u);

    Rect side = mac::DisplayBoundsRect(2);
    EXPECT_EQ(side, (Rect{-100, 1024, 500, 1824}));  // truncated: -100.5 -> -100, 500.25 -> 500
    EXPECT_EQ((*mac::GetMainDevice())->gdRect, (Rect{0, 0, 768, 1024}));
    EXPECT_EQ(mac::GetScreenDevice(0), mac::GetMainDevice());
    EXPECT_EQ(mac::GetScreenDevice(1), nullptr);
}

TEST_F(FakeDisplays, ModesAndSwitchingOnlyToTheCurrentMode)
{
    std::vector<mac::DisplayModeInfo> modes;
    EXPECT_EQ(mac::DisplayAvailableModes(1, &modes), mac::kCGErrorSuccess);
    EXPECT_EQ(modes.size(), 2u);
    EXPECT_EQ(mac::DisplayAvailableModes(2, &modes), mac::kCGErrorNoneAvailable);
    EXPECT_EQ(mac::DisplayAvailableModes(3, &modes), mac::kCGErrorIllegalArgument);
    EXPECT_EQ(mac::DisplayAvailableModes(0, &modes), mac::kCGErrorIllegalArgument);

    EXPECT_EQ(mac::DisplaySwitchToMode(1, Mode(2, 1024, 768, 32, 60)), mac::kCGErrorSuccess);
    EXPECT_NE(mac::DisplaySwitchToMode(1, Mode(1, 1024, 768, 16, 60)), mac::kCGErrorSuccess);

    EXPECT_FALSE(mac::DisplayIsCaptured(1));
    mac::DisplayCapture(1);
    EXPECT_TRUE(mac::DisplayIsCaptured(1));
    EXPECT_FALSE(mac::DisplayIsCaptured(2));
    mac::DisplayRelease(1);
    EXPECT_FALSE(mac::DisplayIsCaptured(1));
}

TEST_F(FakeDisplays, TransferTableStartsAsIdentityAndIsLinear)
{
    float r[256], g[256], b[256];
    UInt32 count = 0;
    ASSERT_EQ(mac::GetDisplayTransferByTable(1, 256, r, g, b, &count), mac::kCGErrorSuccess);
    EXPECT_EQ(count, 256u);
    EXPECT_FLOAT_EQ(r[0], 0.0f);
    EXPECT_FLOAT_EQ(g[255], 1.0f);
    EXPECT_TRUE(mac::SoftwareTransferIsIdentity());

    // Half brightness on red, a lift on blue.
    for (int i = 0; i < 256; ++i) {
        r[i] = 0.5f * float(i) / 255.0f;
        g[i] = float(i) / 255.0f;
        b[i] = 0.25f + 0.75f * float(i) / 255.0f;
    }
    ASSERT_EQ(mac::SetDisplayTransferByTable(1, 256, r, g, b), mac::kCGErrorSuccess);
    EXPECT_FALSE(mac::SoftwareTransferIsIdentity());
    float scale[3], offset[3];
    mac::SoftwareTransferLinear(scale, offset);
    EXPECT_FLOAT_EQ(scale[0], 0.5f);
    EXPECT_FLOAT_EQ(offset[0], 0.0f);
    EXPECT_FLOAT_EQ(scale[1], 1.0f);
    EXPECT_FLOAT_EQ(scale[2], 0.75f);
    EXPECT_FLOAT_EQ(offset[2], 0.25f);

    // Bad sizes are refused; the table stays.
    EXPECT_EQ(mac::SetDisplayTransferByTable(1, 1, r, g, b), mac::kCGErrorRangeCheck);
    EXPECT_EQ(mac::SetDisplayTransferByTable(1, 256, r, nullptr, b), mac::kCGErrorRangeCheck);
    EXPECT_FALSE(mac::SoftwareTransferIsIdentity());

    // The second display reports its own size, copied only as far as asked.
    float small[64];
    ASSERT_EQ(mac::GetDisplayTransferByTable(2, 64, small, small, small, &count), mac::kCGErrorSuccess);
    EXPECT_EQ(count, 128u);
    EXPECT_FLOAT_EQ(small[0], 0.0f);
}

TEST_F(FakeDisplays, BeamPositionFollowsTheClock)
{
    mac::ManualClock clock(0);
    mac::SetClock(&clock);
    // 60 Hz, 768 lines and 38 lines of blank: line 0 at the frame's start.
    EXPECT_EQ(mac::DisplayBeamPosition(1), 0u);
    const UInt64 frame = 1000000000ull / 60;
    clock.Advance(frame / 2);
    UInt32 middle = mac::DisplayBeamPosition(1);
    EXPECT_GE(middle, 400u);
    EXPECT_LE(middle, 404u);
    clock.Advance(frame / 2 - 1000);
    UInt32 late = mac::DisplayBeamPosition(1);
    EXPECT_GT(late, 768u);  // in the vertical blank
    EXPECT_LT(late, 768u + 38u);
    // The display without a rate counts as 60 Hz too.
    EXPECT_LT(mac::DisplayBeamPosition(2), 630u);
}

TEST(SDLDisplays, OffscreenDriverGivesModesAtBothDepths)
{
    mac::ClearFakeDisplaysForTesting();
    UInt32 count = 0;
    if (mac::GetActiveDisplayList(16, nullptr, &count) != mac::kCGErrorSuccess) GH3_MISSING() << "no SDL video";
    ASSERT_GE(count, 1u);
    std::vector<mac::DisplayModeInfo> modes;
    ASSERT_EQ(mac::DisplayAvailableModes(1, &modes), mac::kCGErrorSuccess);
    std::set<std::tuple<SInt32, SInt32, float, SInt32>> seen;
    for (const auto& m : modes) seen.insert({m.width, m.height, m.refreshRate, m.bitsPerPixel});
    for (const auto& m : modes) {
        EXPECT_TRUE(seen.count({m.width, m.height, m.refreshRate, 16}));
        EXPECT_TRUE(seen.count({m.width, m.height, m.refreshRate, 32}));
    }
    mac::DisplayModeInfo current{};
    ASSERT_EQ(mac::DisplayCurrentMode(1, &current), mac::kCGErrorSuccess);
    EXPECT_EQ(mac::DisplaySwitchToMode(1, current), mac::kCGErrorSuccess);
    Rect bounds = mac::DisplayBoundsRect(1);
    EXPECT_EQ((*mac::GetMainDevice())->gdRect, bounds);
}

}  // namespace
