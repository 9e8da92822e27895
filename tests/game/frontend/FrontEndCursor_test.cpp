// The front end's colour cursor: SetCCursor2 and the current cursor it keeps.
#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "game/frontend/FrontEnd.h"
#include "platform/Events.h"
#include "platform/Memory.h"

namespace {

mac::CCrsrHandle BlankCursor()
{
    return reinterpret_cast<mac::CCrsrHandle>(mac::NewHandleClear(mac::Size(sizeof(mac::CCrsr))));
}

class ColourCursor : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = currentCURS;
        currentCURS = nullptr;
        mac::InitCursor();
    }
    void TearDown() override
    {
        currentCURS = saved;
        mac::InitCursor();
        mac::DisposeCCursor(a);
        mac::DisposeCCursor(b);
    }
    mac::CCrsrHandle saved = nullptr;
    mac::CCrsrHandle a = BlankCursor(), b = BlankCursor();
};

TEST_F(ColourCursor, BecomesCurrentAndIsShownWhenForcedAgain)
{
    SetCCursor2(nullptr, 1);
    EXPECT_EQ(currentCURS, nullptr);

    // A new cursor becomes current, forced or not, and leaves the hide level.
    mac::HideCursor();
    SetCCursor2(a, 1);
    EXPECT_EQ(currentCURS, a);
    EXPECT_FALSE(mac::CursorIsVisible());
    SetCCursor2(b, 0);
    EXPECT_EQ(currentCURS, b);
    SetCCursor2(b, 0);  // the current one again, not forced: set once more
    EXPECT_EQ(currentCURS, b);
    EXPECT_FALSE(mac::CursorIsVisible());

    // Forced again: shown, however deep it was hidden, and shown it stays.
    mac::HideCursor();
    mac::HideCursor();
    SetCCursor2(b, 1);
    EXPECT_TRUE(mac::CursorIsVisible());
    SetCCursor2(b, 1);
    EXPECT_TRUE(mac::CursorIsVisible());
    mac::HideCursor();
    EXPECT_FALSE(mac::CursorIsVisible());
    EXPECT_EQ(currentCURS, b);
}

}  // namespace
