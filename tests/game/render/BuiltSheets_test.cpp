// The drawers against the built data: the built layouts loaded as the game
// loads them and the built sheets placed into the pixmaps the drawers read,
// each drawing shows its own frame or picture. The hero's steps of his
// second sheet, the rocks of both pools, the dizzy stars, the pause banner,
// the gate's arch, the arrays of the two stuff sheets, the villain's throne
// top, the pounder and the prince's ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/Sprites.h"
#include "game/bosses/Villain.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/Drawers.h"
#include "game/render/GameView.h"
#include "game/render/HeroDraw.h"
#include "game/render/ScreenEffects.h"
#include "game/render/SheetPictures.h"
#include "game/render/SpriteDraw.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "platform/Files.h"
#include "platform/Reporter.h"
#include "tests/Strict.h"
#include "tests/game/BuiltData.h"
#include "tests/game/render/RenderPixMaps.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using namespace rendertest;

constexpr UInt16 kSheetKey = 0x7FFF;
constexpr UInt16 kSheetGround = Rgb15(2, 6, 3);
constexpr SInt16 kLeft = 200, kTop = 150;  // where the sprites are drawn

class BuiltSheetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string data = GH3_DATA_FOLDER;
        if (!std::filesystem::exists(data + "/GH3 Graphics")) GH3_MISSING() << "no built data at " << data;
        savedAppl = APPL;
        savedLayouts = layoutsFOLD;
        savedView = viewRECT;
        savedMain = mainRECT;
        viewRECT = Rect{0, 0, 440, 640};
        mainRECT = Rect{0, 0, 480, 640};
        SetupFrames();
        APPL.frameList = frameLIST;
        APPL.frameCount = &curFrame;

        pixmaps.Make(&buildPMAP, Rect{0, 0, 480, 640}, kSheetGround);
        pixmaps.Make(&heroPMAP, Rect{0, 0, 480, 640}, kSheetKey);
        pixmaps.Make(&heroPMAP2, Rect{0, 0, 240, 320}, kSheetKey);
        pixmaps.Make(&overlayPMAP, Rect{0, 0, 240, 320}, kSheetKey);
        pixmaps.MakeWithAlpha(&otherPMAP, Rect{0, 0, 600, 680}, kSheetKey);
        pixmaps.MakeWithAlpha(&specPMAP, Rect{0, 0, 480, 640}, kSheetKey);
        pixmaps.MakeWithAlpha(&morvaskPMAP, Rect{0, 0, 480, 640}, kSheetKey);
        // The prince's sheet, in the fore pixmap as in the end rooms (the
        // game's size: the giant tree's layout cuts from it too).
        pixmaps.MakeWithAlpha(&forePMAP, Rect{0, 0, 480, 640}, kSheetKey);
        ASSERT_TRUE(OpenBuiltFile(graphics, data + "/GH3 Graphics"));
        PushFile();
        SwitchFile(&graphics);
        Place("Hero Animations", heroPMAP);
        Place("Hero Animations 2", heroPMAP2);
        Place("Hero Animations 2 (overlay)", overlayPMAP);
        Place("Other Stuff", otherPMAP);
        Place("Other Stuff (alpha)", GetPixMapAlpha(otherPMAP));
        Place("Special Stuff", specPMAP);
        Place("Special Stuff (alpha)", GetPixMapAlpha(specPMAP));
        Place("Morvask", morvaskPMAP);
        Place("Morvask (alpha)", GetPixMapAlpha(morvaskPMAP));
        const Rect prince{0, 0, 240, 640};
        Place("Aldous", forePMAP, &prince);
        Place("Aldous (alpha)", GetPixMapAlpha(forePMAP), &prince);
        PopFile();

        layoutsFOLD.Init();
        layoutsFOLD.spec = filetest::SpecIn(data, "Layouts");
        layoutsFOLD.GetInfo();
        mac::ReporterReset();
        LoadLayouts();
        ASSERT_EQ(mac::ReporterCount(), 0);
    }
    void TearDown() override
    {
        // The frames keep no pixmap of this test.
        for (SInt16 id = 0; id < curFrame; ++id)
            for (SInt16 k = 0; k < frameLIST[id]->FrameCount(); ++k) {
                frameLIST[id][k].pixMap = nullptr;
                frameLIST[id][k].alphaPixMap = nullptr;
            }
        if (graphics.open) CloseFile(&graphics);
        layoutsFOLD = savedLayouts;
        viewRECT = savedView;
        mainRECT = savedMain;
        APPL = savedAppl;
    }

    // The picture fills the pixmap, or the part of it given.
    static void Place(const char* picture, mac::PixMapHandle pm, const Rect* part = nullptr)
    {
        Rect drawn{};
        PlacePicture_Point(mac::FourCC("PICT"), filetest::P(picture), pm, 0, 0, nullptr, &drawn);
        EXPECT_EQ(drawn, part ? *part : (*pm)->bounds) << picture;
    }

    // A placeholder frame is outlined along its rect's edges, a drawn
    // person fills a part of it; the key colour lies just outside: the
    // frame rect on the sheet is that frame's own picture, not a part of
    // another's.
    static ::testing::AssertionResult OwnFrameAt(mac::PixMapHandle sheet, const Rect& r)
    {
        const Rect& b = (*sheet)->bounds;
        if (r.left < b.left || r.top < b.top || r.right > b.right || r.bottom > b.bottom)
            return ::testing::AssertionFailure() << "outside the sheet";
        const int left = r.left, top = r.top, right = r.right - 1, bottom = r.bottom - 1;
        int corners = 0, drawn = 0;
        for (const auto& [x, y] :
             {std::pair{left, top}, std::pair{right, top}, std::pair{left, bottom}, std::pair{right, bottom}})
            corners += PixelAt(sheet, x, y) != kSheetKey;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) drawn += PixelAt(sheet, x, y) != kSheetKey;
        if (corners != 4 && drawn < 24) return ::testing::AssertionFailure() << "nothing drawn in it";
        if (r.right < b.right && PixelAt(sheet, r.right, r.top) != kSheetKey)
            return ::testing::AssertionFailure() << "a picture goes on right of it";
        if (r.bottom < b.bottom && PixelAt(sheet, r.left, r.bottom) != kSheetKey)
            return ::testing::AssertionFailure() << "a picture goes on below it";
        return ::testing::AssertionSuccess();
    }

    // Every pixel the source rect draws (not the key colour) shows in the
    // destination rect of buildPMAP, unflipped, except where `cover` (the
    // overlay drawn over it) is drawn; at least `least` of them.
    static void ExpectCopied(mac::PixMapHandle sheet, const Rect& src, const Rect& dst, int least,
                             mac::PixMapHandle cover = nullptr)
    {
        int shown = 0;
        for (int y = 0; y < src.bottom - src.top; ++y)
            for (int x = 0; x < src.right - src.left; ++x) {
                const UInt16 s = PixelAt(sheet, src.left + x, src.top + y);
                if (s == kSheetKey || (cover && PixelAt(cover, src.left + x, src.top + y) != kSheetKey)) continue;
                ++shown;
                ASSERT_EQ(PixelAt(buildPMAP, dst.left + x, dst.top + y), s) << x << ", " << y;
            }
        EXPECT_GE(shown, least);
    }

    // How many pixels of the rect of buildPMAP show the paint of the array
    // `id`: a frame cut from a sheet that holds another array's frame there
    // shows that array's paint, or none.
    // Whether r shows frame 0 of array `id` as the sheet `sheet` holds it:
    // most of the frame's drawn (not key-coloured) pixels, in place.
    static bool ShowsItsFrame(mac::PixMapHandle sheet, SInt16 id, const Rect& r)
    {
        const Frame& f = frameLIST[id][0];
        if (!sheet) return false;
        int drawn = 0, shown = 0;
        for (int y = 0; y < r.bottom - r.top; ++y)
            for (int x = 0; x < r.right - r.left; ++x) {
                const UInt16 v = PixelAt(sheet, f.frameRect.left + x, f.frameRect.top + y);
                if (v == kSheetKey) continue;
                ++drawn;
                shown += PixelAt(buildPMAP, r.left + x, r.top + y) == v ? 1 : 0;
            }
        return drawn > 20 && shown * 10 >= drawn * 6;
    }

    static Rect At(const Rect& frame, SInt16 left, SInt16 top)
    {
        return Rect{top, left, SInt16(top + frame.bottom - frame.top), SInt16(left + frame.right - frame.left)};
    }

    SwappedPixMaps pixmaps;
    FileClass graphics;
    ApplInfo savedAppl;
    FileClass savedLayouts;
    Rect savedView{}, savedMain{};
};

// Every step of the hero from 214 to 233 shows its own frame: those his
// drawing cuts from the second sheet with the overlay of worn items over
// them, those it cuts from his own sheet (which a step of his main sheet has
// left as the main sheet) from there, and the legs hanging from the bar.
TEST_F(BuiltSheetsTest, TheHerosStepsShowTheirOwnFrames)
{
    struct Saved {
        SInt16 action;
        SInt8 frameIndex, facing;
        UInt8 on, flipH;
        Rect drawRect, drawClipRect;
        mac::PixMapHandle pixMap;
    } const saved{HERO.action,       HERO.frameIndex, HERO.facing,       HERO.on,
                  UInt8(HERO.flipH), HERO.drawRect,   HERO.drawClipRect, HERO.pixMap};
    HERO.on = 1;
    HERO.flipH = 0;
    HERO.facing = 1;
    HERO.fadeAlpha = 0;
    HERO.lookup = nullptr;
    HERO.spriteColor.red = HERO.spriteColor.green = HERO.spriteColor.blue = HERO.spriteColor.alpha = 32;
    for (UInt32 i = 0; i < HERO.parts.Size(); ++i) HERO.parts[i].on = 0;
    shadowMode = 0;
    for (SInt16 step = shieldstandFRAME_ID; step <= runenterFRAME_ID; ++step) {
        if (step == legshangFRAME_ID || step == legsdangleFRAME_ID) continue;  // parts, below
        SCOPED_TRACE(testing::Message() << "step " << step);
        Fill(buildPMAP, kSheetGround);
        HERO.action = step;
        HERO.SetFrame(frameLIST[step]);
        HERO.pixMap = heroPMAP;  // as a step of his main sheet leaves it
        HERO.frameIndex = 0;
        // The stance's picture is its frame index + 5 x facing.
        const SInt8 shown = step == stanceFRAME_ID ? 5 : 0;
        const Rect& frame = frameLIST[step][shown].frameRect;
        HERO.drawRect = At(frame, kLeft, kTop);
        HERO.drawClipRect = viewRECT;
        DrawHero();
        const bool main = FrameSheetOf(step) != nullptr;
        mac::PixMapHandle sheet = main ? heroPMAP : heroPMAP2;
        EXPECT_TRUE(OwnFrameAt(sheet, frame));
        ExpectCopied(sheet, frame, HERO.drawRect, 100, main ? nullptr : overlayPMAP);
        if (step == shieldstandFRAME_ID)
            SavePicture(buildPMAP, Rect{SInt16(kTop - 4), SInt16(kLeft - 4), SInt16(kTop + 40), SInt16(kLeft + 30)},
                        "built-hero-shield");
    }
    SavePicture(heroPMAP2, (*heroPMAP2)->bounds, "built-hero-sheet-2");
    SavePicture(heroPMAP, Rect{360, 0, 480, 640}, "built-hero-sheet-bottom");
    // The legs under the hero hanging from a bar.
    for (const SInt16 legs : {legshangFRAME_ID, legsdangleFRAME_ID}) {
        SCOPED_TRACE(testing::Message() << "legs " << legs);
        Fill(buildPMAP, kSheetGround);
        HERO.action = hangbarFRAME_ID;
        HERO.SetFrame(frameLIST[hangbarFRAME_ID]);
        HERO.frameIndex = 0;
        HERO.drawRect = At(hangbarFRAME[0].frameRect, kLeft, kTop);
        ASSERT_GT(HERO.parts.Size(), 3u);
        SpritePart& part = HERO.parts[3];
        part.on = 1;
        part.action = legs;
        part.SetFrame(frameLIST[legs]);
        part.frameIndex = 0;
        const Rect& frame = frameLIST[legs][0].frameRect;
        part.drawRect = At(frame, kLeft, SInt16(kTop + 60));
        DrawHero();
        EXPECT_TRUE(OwnFrameAt(heroPMAP2, frame));
        ExpectCopied(heroPMAP2, frame, part.drawRect, 80);  // the legs alone
        part.on = 0;
    }
    HERO.action = saved.action;
    HERO.frameIndex = saved.frameIndex;
    HERO.facing = saved.facing;
    HERO.on = saved.on;
    HERO.flipH = saved.flipH;
    HERO.drawRect = saved.drawRect;
    HERO.drawClipRect = saved.drawClipRect;
    HERO.pixMap = saved.pixMap;
}

// A rock of the rock pool and one of the fire pool each show the rock's
// frame of the hero's sheet.
TEST_F(BuiltSheetsTest, ARockInEachPoolShowsItsOwnFrame)
{
    const UInt8 savedHalloween = halloweenMODE;
    halloweenMODE = 0;
    const Rect& frame = rockFRAME[0].frameRect;
    EXPECT_TRUE(OwnFrameAt(heroPMAP, frame));
    struct Pool {
        const char* name;
        SpriteGH& rock;
        void (*draw)();
    } const pools[] = {{"rocks", _ROCK[0], DrawRocks}, {"fires", _FIRE[0], DrawExtras}};
    for (const Pool& pool : pools) {
        SCOPED_TRACE(pool.name);
        Fill(buildPMAP, kSheetGround);
        SpriteGH& rock = pool.rock;
        const SpriteGH saved = rock;
        rock.on = 1;
        rock.held = 0;
        rock.action = rockFRAME_ID;
        rock.SetFrame(frameLIST[rockFRAME_ID]);
        rock.frameIndex = 0;
        rock.spriteColor.red = rock.spriteColor.green = rock.spriteColor.blue = rock.spriteColor.alpha = 32;
        rock.drawRect = At(frame, kLeft, kTop);
        pool.draw();
        ExpectCopied(heroPMAP, frame, rock.drawRect, 50);
        rock = saved;
    }
    halloweenMODE = savedHalloween;
}

// A dizzy hero wears the stars of his sheet, each of the three turns.
TEST_F(BuiltSheetsTest, ADizzyHeroShowsHisStars)
{
    const Rect savedDraw = HERO.drawRect;
    const UInt8 savedFrame = HERO.conditionFlags[kCondStarsFrame], savedFlip = HERO.conditionFlags[kCondStarsFlip];
    const SInt8 savedIndex = HERO.frameIndex;
    HERO.frameIndex = 0;
    HERO.conditionFlags[kCondStarsFlip] = 0;
    HERO.drawRect = Rect{kTop, kLeft, SInt16(kTop + 40), SInt16(kLeft + 32)};
    for (int n = 0; n < kStarsPicts; ++n) {
        SCOPED_TRACE(n);
        Fill(buildPMAP, kSheetGround);
        HERO.conditionFlags[kCondStarsFrame] = UInt8(n);
        DrawDizzyStars(HERO);
        const Rect stars{SInt16(kTop - 14), SInt16(kLeft + 16 - 8), SInt16(kTop - 2), SInt16(kLeft + 16 + 8)};
        ExpectCopied(heroPMAP, starsPICT[n], stars, 12);
        if (n == 0)
            SavePicture(buildPMAP, Rect{SInt16(kTop - 20), SInt16(kLeft - 4), SInt16(kTop + 4), SInt16(kLeft + 36)},
                        "built-dizzy-stars");
    }
    HERO.drawRect = savedDraw;
    HERO.conditionFlags[kCondStarsFrame] = savedFrame;
    HERO.conditionFlags[kCondStarsFlip] = savedFlip;
    HERO.frameIndex = savedIndex;
}

// A paused frame shows the banner of the other-stuff sheet, through its
// alpha map, 4 pixels right of and below the centre.
TEST_F(BuiltSheetsTest, APausedFrameShowsTheBanner)
{
    DrawGamePaused();
    const SInt16 w = SInt16(pausedPICT.right - pausedPICT.left), h = SInt16(pausedPICT.bottom - pausedPICT.top);
    const Rect banner{SInt16(240 - h / 2 + 4), SInt16(320 - w / 2 + 4), SInt16(240 - h / 2 + 4 + h),
                      SInt16(320 - w / 2 + 4 + w)};
    ExpectCopied(otherPMAP, pausedPICT, banner, 2000);
    SavePicture(
        buildPMAP,
        Rect{SInt16(banner.top - 8), SInt16(banner.left - 8), SInt16(banner.bottom + 8), SInt16(banner.right + 8)},
        "built-paused");
    SavePicture(otherPMAP, Rect{516, 300, 600, 680}, "built-other-stuff-pictures");
}

// The gate shows in its opening with the arch in front of it; raised by
// its height it has slid into the wall above the opening, and the arch
// stays where the shut gate's top is.
TEST_F(BuiltSheetsTest, TheGateSlidesIntoItsWallBehindTheArch)
{
    const SpriteGH saved = DOOR;
    const Frame& frame = gateFRAME[0];
    EXPECT_TRUE(OwnFrameAt(otherPMAP, frame.frameRect));
    const SInt16 height = SInt16(frame.frameRect.bottom - frame.frameRect.top);
    ASSERT_EQ(height, doormaskPICT.bottom - doormaskPICT.top);
    shadowMode = 0;
    for (const SInt16 raised : {SInt16(0), height}) {
        SCOPED_TRACE(testing::Message() << "raised " << raised);
        Fill(buildPMAP, kSheetGround);
        DOOR.Reset();
        DOOR.on = 1;
        DOOR.action = gateFRAME_ID;
        DOOR.SetFrame(frameLIST[gateFRAME_ID]);
        DOOR.frameIndex = 0;
        DOOR.doorValues[0] = 100;  // shut with its top at 100
        DOOR.rect.top = SInt16(100 - raised);
        DOOR.drawRect = At(frame.frameRect, kLeft, SInt16(kTop - raised));
        DrawDoor();
        int gate = 0, arch = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < frame.frameRect.right - frame.frameRect.left; ++x) {
                const bool open = PixelAt(otherPMAP, doormaskPICT.left + x, doormaskPICT.top + y) == kSheetKey;
                const UInt16 a = PixelAt(otherPMAP, doormaskUpPICT.left + x, doormaskUpPICT.top + y);
                const UInt16 g = PixelAt(otherPMAP, frame.frameRect.left + x, frame.frameRect.top + y);
                const UInt16 expected = !open                           ? kSheetGround
                                        : a != kSheetKey                ? a
                                        : raised == 0 && g != kSheetKey ? g
                                                                        : kSheetGround;
                ASSERT_EQ(PixelAt(buildPMAP, kLeft + x, kTop + y), expected) << x << ", " << y;
                gate += expected == g && g != kSheetKey;
                arch += expected == a && a != kSheetKey;
                // Above the opening, the raised gate is out of sight.
                if (raised) {
                    ASSERT_EQ(PixelAt(buildPMAP, kLeft + x, kTop - height + y), kSheetGround) << x << ", " << y;
                }
            }
        EXPECT_GT(arch, 20);
        if (raised == 0)
            EXPECT_GT(gate, 100);
        else
            EXPECT_EQ(gate, 0);
        SavePicture(buildPMAP, Rect{SInt16(kTop - 40), SInt16(kLeft - 8), SInt16(kTop + 40), SInt16(kLeft + 40)},
                    raised ? "built-gate-raised" : "built-gate-shut");
    }
    DOOR = saved;
}

// The lifts, traps, doors, switches and extras of the two stuff sheets and
// the villain's throne top, each drawn through its drawer from the pixmap
// that drawer reads, show their own frame: the other-stuff pixmap's drawers
// cut the chains, lifts, traps and switches, the special-stuff pixmap's the
// boat, the gears, the doors of the moon and the cogwheel; the throne top,
// whose layout lies on the throne's sheet, is cut from the villain's pixmap
// that his placement gives it (drawn, it shows its own picture from there;
// the placeholders show their array's paint).
TEST_F(BuiltSheetsTest, EachArrayIsCutFromThePixmapItsDrawerReads)
{
    struct Case {
        SInt16 id;
        SpriteGH& sprite;
        void (*draw)();
        mac::PixMapHandle* sheet;             // the pixmap its frames lie on
        mac::PixMapHandle* pixMap = nullptr;  // the sprite's own, when its drawer reads it
    } const cases[] = {
        {chainliftFRAME_ID, _LIFT[0], DrawLifts, &otherPMAP},
        {boatFRAME_ID, _LIFT[0], DrawLifts, &specPMAP},
        {weightFRAME_ID, _TRAP[0], [] { DrawTraps(1); }, &otherPMAP},
        {spikesFRAME_ID, _TRAP[0], [] { DrawTraps(1); }, &otherPMAP},
        {gearsFRAME_ID, _TRAP[0], [] { DrawTraps(0); }, &specPMAP},
        {squaredoorFRAME_ID, DOOR, DrawDoor, &specPMAP},
        {moongateFRAME_ID, DOOR, DrawDoor, &specPMAP},
        {secretdoorFRAME_ID, DOOR, DrawDoor, &specPMAP},
        {chainFRAME_ID, SWITCH, DrawSwitch, &otherPMAP},
        {cogwheelFRAME_ID, _EXTRA[0], DrawExtras, &specPMAP},
        {mvthroneTopFRAME_ID, _LIFT[0], DrawMorvask_Sitting, &morvaskPMAP, &morvaskPMAP},
        // The pounder from the special-stuff pixmap its placement gives it,
        // and the prince's ship rocking beyond the last room's wall from the
        // prince's sheet.
        {pounderFRAME_ID, _TRAP[0], [] { DrawTraps(1); }, &specPMAP, &specPMAP},
        {shipsideFRAME_ID, _BOSSPOW[0], DrawExtras, &forePMAP, &forePMAP},
    };
    shadowMode = 0;
    Fill(buildPMAP, kSheetGround);
    SInt16 left = 20;  // side by side, for a person to look at
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame id " << c.id);
        SpriteGH& s = c.sprite;
        const SpriteGH saved = s;
        s.Reset();
        s.on = 1;
        s.action = c.id;
        s.SetFrame(frameLIST[c.id]);
        s.frameIndex = 0;
        if (c.pixMap) s.pixMap = *c.pixMap;
        s.frontFlag = 1;  // the cogwheel in front
        s.spriteColor.red = s.spriteColor.green = s.spriteColor.blue = s.spriteColor.alpha = 32;
        const Rect& frame = frameLIST[c.id][0].frameRect;
        s.drawRect = At(frame, left, kTop);
        left = SInt16(left + frame.right - frame.left + 8);
        s.drawClipRect = viewRECT;
        s.homeRect = Rect{-2000, -2000, 2000, 2000};  // the chain lift's chain clip
        c.draw();
        EXPECT_TRUE(ShowsItsFrame(*c.sheet, c.id, s.drawRect));
        s = saved;
    }
    SavePicture(buildPMAP, Rect{SInt16(kTop - 8), 12, SInt16(kTop + 72), SInt16(left + 4)}, "built-stuff-arrays");
}

// The pounder as the special-stuff pixmap holds it where its frame lies,
// which the game draws it from: a rod down the middle of its upper part and
// the ram across the whole frame at its bottom, not a part of another
// array's frames.
TEST_F(BuiltSheetsTest, ThePounderOnTheSheetItIsDrawnFromIsARamOnARod)
{
    const Rect& r = frameLIST[pounderFRAME_ID][0].frameRect;
    const int w = r.right - r.left, h = r.bottom - r.top;
    ASSERT_GE(h, 2 * w / 3);
    auto drawnIn = [&](int row, int* first, int* last) {
        int n = 0;
        *first = w;
        *last = -1;
        for (int x = 0; x < w; ++x)
            if (PixelAt(specPMAP, r.left + x, r.top + row) != kSheetKey) {
                ++n;
                *first = std::min(*first, x);
                *last = std::max(*last, x);
            }
        return n;
    };
    int first = 0, last = 0;
    for (int row = 2; row < h / 3; ++row) {
        SCOPED_TRACE(testing::Message() << "rod row " << row);
        const int n = drawnIn(row, &first, &last);
        EXPECT_GE(n, 4);
        EXPECT_LE(last - first + 1, w / 3);
        EXPECT_LE(std::abs((first + last) / 2 - w / 2), 2);
    }
    for (int row = h - 12; row < h - 2; ++row) {
        SCOPED_TRACE(testing::Message() << "ram row " << row);
        EXPECT_GE(drawnIn(row, &first, &last), w - 6);
    }
}

// A boss's sheet is placed at play into a boss pixmap of 320 x 240
// (`BossPixmap`, the size the game makes them): every frame of its arrays
// lies on that pixmap and shows its own picture there.
TEST_F(BuiltSheetsTest, EveryBossFrameLiesOnTheBossPixmapItsSheetIsPlacedInto)
{
    mac::PixMapHandle boss = pixmaps.Make(&bossPMAP[0], Rect{0, 0, 240, 320}, kSheetKey);
    const struct {
        const char* sheet;
        SInt16 first, last;
    } sheets[] = {
        {"Dragon", dragonFRAME_ID, dragsleepFRAME_ID},     {"Tentacle", tentacleFRAME_ID, tentacleFRAME_ID},
        {"Skull Jaw", skulljawFRAME_ID, skulljawFRAME_ID}, {"Witch", witchstirFRAME_ID, witchspoonFRAME_ID},
        {"Wizard", wizchantFRAME_ID, wizmagicFRAME_ID},
    };
    for (const auto& s : sheets) {
        Fill(boss, kSheetKey);
        PushFile();
        SwitchFile(&graphics);
        PlacePicture_Point(mac::FourCC("PICT"), filetest::P(s.sheet), boss, 0, 0, nullptr, nullptr);
        PopFile();
        for (SInt16 id = s.first; id <= s.last; ++id)
            for (SInt16 k = 0; k < frameLIST[id]->FrameCount(); ++k)
                EXPECT_TRUE(OwnFrameAt(boss, frameLIST[id][k].frameRect))
                    << s.sheet << ", frame id " << id << ", frame " << k;
    }
}

}  // namespace
