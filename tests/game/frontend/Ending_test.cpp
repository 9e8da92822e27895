// The prince's own routines: his animation through the hero's shared steps
// (the dizziness he is freed in, his shake-off, the turn toward the hero and
// his standing), his walks by his scripted input, and his picture from his
// own sheet by his action.
#include "game/frontend/Ending.h"

#include <gtest/gtest.h>

#include "engine/core/Appl.h"
#include "engine/gfx/PixMaps.h"
#include "game/bosses/Bosses.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/SpriteDraw.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/render/RenderPixMaps.h"

namespace {

using namespace rendertest;

constexpr SInt16 kPrinceFloor = 416;
constexpr UInt16 kPrinceGround = Rgb15(4, 8, 12), kPrinceKey = Rgb15(31, 31, 31);
// His sheet: the standing frame, the stance and the run, each 16 x 48 in a
// colour of its own.
constexpr UInt16 kStandColour = Rgb15(31, 0, 0), kStanceColour = Rgb15(0, 31, 0), kRunColour = Rgb15(0, 0, 31);
constexpr SInt16 kPrinceW = 16, kPrinceH = 48;

class EndingPrinceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(20, 40);
        aldousstandFRAME[0].setFrame(0, 0, kPrinceW, kPrinceH);
        for (Frame& f : aldousstanceFRAME) f.setFrame(kPrinceW, 0, 2 * kPrinceW, kPrinceH);
        for (Frame& f : aldousrunFRAME) f.setFrame(2 * kPrinceW, 0, 3 * kPrinceW, kPrinceH);
        savedLevel = APPL.level;
        APPL.level = &mainLEVEL;
        savedDest = mainLEVEL.destRect;
        mainLEVEL.destRect = Rect{0, 0, 480, 640};
        mainLEVEL.viewRect = mainLEVEL.actionRect = mainLEVEL.bounds;
        savedView = viewRECT;
        viewRECT = Rect{0, 0, 480, 640};
        savedPlay = gamePLAY;
        gamePLAY = 1;
        savedHelp = helpSYST;
        helpSYST = HelpSystem{};
        HERO.Reset();
        HERO.on = 1;
        HERO.rect = Rect{kPrinceFloor - 40, 300, kPrinceFloor, 320};
        ALDOUS.Reset();
        aldousINPUT = InputData{};
        morvaskDEFEAT = 0;
    }
    void TearDown() override
    {
        ALDOUS.Reset();
        ALDOUS.on = 0;
        aldousINPUT = InputData{};
        HERO.Reset();
        HERO.on = 0;
        shadowMode = 0;
        helpSYST = savedHelp;
        gamePLAY = savedPlay;
        viewRECT = savedView;
        mainLEVEL.destRect = savedDest;
        APPL.level = savedLevel;
    }

    // The prince standing at `centre` on the floor, facing the hero.
    static void Stand(SInt16 centre) { PlaceAldous(centre, CentreY(HERO.rect)); }

    // One tick of his: his animation, then his logic.
    static void PrinceTick()
    {
        AnimateAldous();
        MoveAldous();
    }

    SavedFrames savedFrames;
    RoomFixture room{20, 15};
    Level* savedLevel = nullptr;
    Rect savedDest{}, savedView{};
    UInt8 savedPlay = 0;
    HelpSystem savedHelp{};
};

// Freed dizzy on either side of the hero, he reels through his three dizzy
// rounds with his stars turning (pictures 0, 1, 2, flipped at each wrap),
// shakes it off, turns toward the hero and stands on his own standing
// frame, his feet where they were, the stars gone.
TEST_F(EndingPrinceTest, FreedDizzyHeReelsShakesTurnsTowardTheHeroAndStands)
{
    for (const SInt16 centre : {SInt16(200), SInt16(420)}) {
        SCOPED_TRACE(centre);
        Stand(centre);
        ALDOUS.facing = centre < 310 ? -1 : 1;  // facing away from the hero
        HeroDizzy(ALDOUS);
        ASSERT_EQ(ALDOUS.action, dizzyFRAME_ID);
        bool shook = false, turned = false, starsWrapped = false;
        UInt8 flip = Cond(ALDOUS, kCondStarsFlip);
        int ticks = 0;
        for (; ticks < 400 && ALDOUS.action != standFRAME_ID; ++ticks) {
            const UInt8 star = Cond(ALDOUS, kCondStarsFrame);
            const bool stars = Cond(ALDOUS, kCondDizzyStars) != 0;
            PrinceTick();
            shook |= ALDOUS.action == shakeFRAME_ID;
            turned |= ALDOUS.action == turnforwFRAME_ID;
            if (stars && Cond(ALDOUS, kCondDizzyStars)) {
                EXPECT_EQ(Cond(ALDOUS, kCondStarsFrame), star >= 2 ? 0 : star + 1);
                if (star >= 2) {
                    EXPECT_NE(Cond(ALDOUS, kCondStarsFlip), flip);
                    starsWrapped = true;
                }
                flip = Cond(ALDOUS, kCondStarsFlip);
            }
        }
        EXPECT_LT(ticks, 400) << "he never stood";
        EXPECT_TRUE(shook);
        EXPECT_TRUE(turned);
        EXPECT_TRUE(starsWrapped);
        EXPECT_EQ(Cond(ALDOUS, kCondDizzyStars), 0);
        EXPECT_EQ(ALDOUS.facing, centre < 310 ? 1 : -1) << "he turned toward the hero";
        EXPECT_EQ(ALDOUS.flipH, centre < 310 ? 0 : 1);
        EXPECT_EQ(ALDOUS.rect.bottom, kPrinceFloor);
        EXPECT_EQ(ALDOUS.rect.right - ALDOUS.rect.left, kPrinceW) << "not on his own standing frame";
    }
}

// His input walks him: held left or right he runs that way, faster after
// the first tick; let go he stops (from full speed after one more half-speed
// tick) and stands. The hero's own input plays no part.
TEST_F(EndingPrinceTest, HisInputRunsHimAndLettingGoStandsHim)
{
    for (const SInt8 way : {SInt8(-1), SInt8(1)}) {
        SCOPED_TRACE(int(way));
        Stand(310);
        const SInt16 start = CentreX(ALDOUS.rect);
        (way < 0 ? aldousINPUT.left : aldousINPUT.right) = 1;
        PrinceTick();
        EXPECT_EQ(ALDOUS.action, runFRAME_ID);
        EXPECT_EQ(ALDOUS.facing, way);
        for (int i = 0; i < 10; ++i) PrinceTick();
        const SInt16 ran = SInt16((CentreX(ALDOUS.rect) - start) * way);
        EXPECT_GT(ran, 60);
        EXPECT_EQ(ALDOUS.velH, 9 * way);
        aldousINPUT = InputData{};
        PrinceTick();
        EXPECT_EQ(ALDOUS.action, runFRAME_ID) << "a stop from full speed runs on one tick";
        PrinceTick();
        EXPECT_EQ(ALDOUS.action, standFRAME_ID);
        EXPECT_EQ(ALDOUS.velH, 0);
        const Rect still = ALDOUS.rect;
        for (int i = 0; i < 5; ++i) PrinceTick();
        EXPECT_EQ(ALDOUS.rect, still);
        EXPECT_EQ(ALDOUS.rect.bottom, kPrinceFloor);
    }
    EXPECT_EQ(HERO.rect, (Rect{kPrinceFloor - 40, 300, kPrinceFloor, 320}));
}

// Drawn from his sheet: the array of his action (standing; the stance while
// he stares; running), his feet on his rect's bottom centre, mirrored when
// he faces left. Off, without his sheet, or in an action he has no
// pictures for, nothing; in the shadow pass only a shadow, never his
// colours.
TEST_F(EndingPrinceTest, HisPictureIsHisActionsFrameOnHisFeet)
{
    SwappedPixMaps pixmaps;
    pixmaps.Make(&buildPMAP, Rect{0, 0, 480, 640}, kPrinceGround);
    pixmaps.MakeWithAlpha(&aldousPMAP, Rect{0, 0, 64, 64}, kPrinceKey);
    FillAlpha(aldousPMAP, 32);
    Fill(aldousPMAP, Rect{0, 0, kPrinceH, kPrinceW}, kStandColour);
    Fill(aldousPMAP, Rect{0, kPrinceW, kPrinceH, 2 * kPrinceW}, kStanceColour);
    Fill(aldousPMAP, Rect{0, 2 * kPrinceW, kPrinceH, 3 * kPrinceW}, kRunColour);
    // A dot on the left of the standing frame shows the mirroring.
    Fill(aldousPMAP, Rect{20, 0, 24, 4}, kPrinceGround);

    auto draw = [&] {
        Fill(buildPMAP, kPrinceGround);
        ALDOUS.SetDrawRect();
        DrawAldous();
    };
    auto count = [](UInt16 colour) {
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) n += PixelAt(buildPMAP, x, y) == colour;
        return n;
    };
    const int whole = kPrinceW * kPrinceH;

    Stand(200);  // left of the hero: facing right
    draw();
    EXPECT_EQ(count(kStandColour), whole - 16);
    const SInt16 left = SInt16(CentreX(ALDOUS.rect) - kPrinceW / 2);
    EXPECT_EQ(PixelAt(buildPMAP, left + 1, kPrinceFloor - kPrinceH + 1), kStandColour);
    EXPECT_EQ(PixelAt(buildPMAP, left + 1, kPrinceFloor - kPrinceH + 21), kPrinceGround) << "not on his feet";
    EXPECT_EQ(PixelAt(buildPMAP, left + 1, kPrinceFloor), kPrinceGround);

    Stand(420);  // right of the hero: facing left, mirrored
    draw();
    const SInt16 right = SInt16(CentreX(ALDOUS.rect) + kPrinceW / 2 - 2);
    EXPECT_EQ(PixelAt(buildPMAP, right, kPrinceFloor - kPrinceH + 21), kPrinceGround) << "not mirrored";

    const struct {
        const char* what;
        SInt16 action;
        UInt16 code;
        UInt16 colour;
    } looks[] = {
        {"staring", standFRAME_ID, kCodeStare, kStanceColour},
        {"running", runFRAME_ID, 0, kRunColour},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.what);
        Stand(200);
        ALDOUS.action = look.action;
        ALDOUS.actionCode = look.code;
        ALDOUS.frameIndex = 1;
        draw();
        EXPECT_EQ(count(look.colour), whole);
        EXPECT_EQ(count(kStandColour), 0);
    }

    Stand(200);
    shadowMode = 1;
    draw();
    shadowMode = 0;
    EXPECT_EQ(count(kStandColour), 0) << "his colours in the shadow pass";

    ALDOUS.action = pickupFRAME_ID;  // none of his
    draw();
    EXPECT_EQ(count(kPrinceGround), 480 * 640);
    Stand(200);
    ALDOUS.on = 0;
    draw();
    EXPECT_EQ(count(kPrinceGround), 480 * 640);
    ALDOUS.on = 1;
    const mac::PixMapHandle sheet = aldousPMAP;
    aldousPMAP = nullptr;
    draw();
    aldousPMAP = sheet;
    EXPECT_EQ(count(kPrinceGround), 480 * 640);
}

}  // namespace
