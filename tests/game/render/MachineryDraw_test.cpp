// The machinery's drawers: the laser beam's segments, flicker and push, the
// trap door's darkening, the sliding platform and the floating log's water
// strip, the held rock and the Halloween egg, the specials' two passes, the
// pouring water column, the lit bomb's fuse spark, the clips and heads kept
// in room pixels, and the writes that happen while nothing is painted.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/Drawers.h"
#include "game/render/GameView.h"
#include "game/render/HeroDraw.h"
#include "game/render/SpriteDraw.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/ShadowTable.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "tests/game/render/RenderPixMaps.h"
#include "tests/game/render/TiledRoomFixture.h"

namespace {

using rendertest::Rgb15;
using tiledroom::kGround;
using tiledroom::kKey;
using tiledroom::Pixel;

Rect MachineAt(SInt16 left, SInt16 top, SInt16 width, SInt16 height)
{
    return Rect{top, left, SInt16(top + height), SInt16(left + width)};
}

// The sheets the drawers choose between, each with its own colour in its
// base picture (8 x 8 at its top-left) and white elsewhere.
enum Sheet { kOther, kSpec, kSky, kEnemy, kHero, kMorvask, kOwn, kSheets };
constexpr UInt16 kSheetColour[kSheets] = {Rgb15(31, 0, 0),  Rgb15(0, 31, 0),  Rgb15(0, 0, 31), Rgb15(31, 31, 0),
                                          Rgb15(31, 0, 31), Rgb15(20, 10, 0), Rgb15(0, 31, 31)};
const Rect kBasePict = MachineAt(0, 0, 8, 8);

// A frame array of `rects.size()` frames.
struct Frames {
    explicit Frames(std::vector<Rect> rects) : frames(rects.size())
    {
        for (std::size_t k = 0; k < rects.size(); ++k) frames[k].frameRect = rects[k];
        frames[0].SetArraySize(SInt16(rects.size()));
        frames[0].SetFrameCount(SInt16(rects.size()));
    }
    Frame* First() { return frames.data(); }
    std::vector<Frame> frames;
};

// The machinery over the tiled room (shown 1:1 at the destination's
// top-left), drawn from one sheet per sheet global; every pool starts empty
// and every global a test changes is put back.
class MachineryDrawTest : public tiledroom::TiledRoomTest {
protected:
    void SetUp() override
    {
        TiledRoomTest::SetUp();
        SetupFrames();
        if (!scaleTABLE) InitScaleTable();
        savedBuild = buildPMAP;
        buildPMAP = dest;
        pixmaps.Make(&backPMAP, Rect{0, 0, 96, 128}, Rgb15(8, 8, 24));
        mac::PixMapHandle* globals[kSheets] = {&otherPMAP, &specPMAP,    &skyStuffPMAP, &enemyPMAP,
                                               &heroPMAP,  &morvaskPMAP, &ownSheet};
        for (int k = 0; k < kSheets; ++k) {
            sheets[k] = pixmaps.MakeWithAlpha(globals[k], Rect{0, 0, 64, 128}, kKey);
            rendertest::Fill(sheets[k], kBasePict, kSheetColour[k]);
            rendertest::FillAlpha(sheets[k], 32);
        }
        savedView = viewRECT;
        viewRECT = Rect{0, 0, 96, 128};
        savedShadow = shadowMode;
        savedPaint = drawPAINT;
        savedInterpolate = fpsInterpolate;
        savedSpace = spaceLevel;
        savedHalloween = halloweenMODE;
        savedEgg = eggPICT;
        savedShade = shadTABLE;
        savedSlaves = SLAVES;
        shadowMode = 0;
        drawPAINT = 1;
        fpsInterpolate = 0;
        spaceLevel = 0;
        halloweenMODE = 0;
        ClearPools();
    }
    void TearDown() override
    {
        ClearPools();
        for (auto it = frameRects.rbegin(); it != frameRects.rend(); ++it) *it->first = it->second;
        SLAVES = savedSlaves;
        shadTABLE = savedShade;
        eggPICT = savedEgg;
        halloweenMODE = savedHalloween;
        spaceLevel = savedSpace;
        fpsInterpolate = savedInterpolate;
        drawPAINT = savedPaint;
        shadowMode = savedShadow;
        viewRECT = savedView;
        buildPMAP = savedBuild;
        TiledRoomTest::TearDown();
    }

    static void ClearPools()
    {
        for (Array<SpriteGH>* pool : {&_LIFT, &_TRAP, &_SPEC, &_ROCK, &_BOMB, &_EXPL, &_BOULD, &_LASER})
            for (UInt32 i = 0; i < pool->Size(); ++i) (*pool)[i].Reset();
        for (SpriteGH* s : {&ORB, &SPELL}) {
            s->on = 0;
            s->frame = nullptr;
        }
        SLAVES = Slaves{};
    }

    // A picture of one colour on a sheet; its rect.
    Rect Picture(Sheet sheet, const Rect& r, UInt16 colour)
    {
        rendertest::Fill(sheets[sheet], r, colour);
        return r;
    }
    // Frame `f` of a registered array shows `rect` for this test.
    void SetFrame(Frame& f, const Rect& rect)
    {
        frameRects.emplace_back(&f.frameRect, f.frameRect);
        f.frameRect = rect;
    }
    // Shows the room with its view 32 pixels to the right: room pixel x
    // lies at destination x - 32.
    void ScrollView()
    {
        const Rect narrow{0, 0, 96, 96};
        room.SetDestRect(&narrow);
        room.SetXY(32, 0);
    }
    // The sprite on, in `action`, on frame 0 of `frames`, with its room rect
    // and draw rect at `r` (the view shows the room 1:1).
    static SpriteGH& Put(SpriteGH& s, SInt16 action, Frame* frames, const Rect& r)
    {
        s.Reset();
        s.action = action;
        s.frame = frames;
        s.frameIndex = 0;
        s.rect = s.drawRect = r;
        s.drawClipRect = viewRECT;
        s.on = 1;
        return s;
    }
    // The pixels of one colour in the build pixmap.
    int Count(UInt16 colour) const
    {
        int n = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 128; ++x) n += Pixel(dest, x, y) == colour;
        return n;
    }
    bool Untouched() const { return Count(kGround) == 96 * 128; }
    // What CopySpriteRGB makes of `src` over the ground with the factors
    // (f, f, f, 32), keying out white: the reference for a darkened blit.
    static UInt16 Darkened(mac::PixMapHandle sheet, const Rect& src, UInt16 f)
    {
        mac::PixMapHandle out = tiledroom::MakePixMap(16, 8, 8);
        tiledroom::Fill(out, kGround);
        const Rect to{0, 0, 8, 8};
        CopySpriteRGB(sheet, out, nullptr, &src, &to, nullptr, 1, -1, nullptr, TempRGBA(f, f, f, 32), 0, 0, 0, nullptr,
                      nullptr, nullptr);
        const UInt16 p = Pixel(out, 4, 4);
        DestroyPixMap(&out);
        return p;
    }

    rendertest::SwappedPixMaps pixmaps;
    mac::PixMapHandle sheets[kSheets]{};
    mac::PixMapHandle ownSheet = nullptr;
    Frames base{{kBasePict}};
    std::vector<std::pair<Rect*, Rect>> frameRects;
    mac::PixMapHandle savedBuild = nullptr;
    Rect savedView{}, savedEgg{};
    UInt8 savedShadow = 0, savedPaint = 1, savedInterpolate = 0, savedSpace = 0, savedHalloween = 0;
    Ptr savedShade = nullptr;
    Slaves savedSlaves{};
};

constexpr UInt16 kEnd = Rgb15(30, 2, 2), kBeam = Rgb15(2, 30, 2);

// The beam's end caps (8 wide) and its beam segments (8 wide) between
// them: (width - 32) / 8 of them, none below 40 pixels.
TEST_F(MachineryDrawTest, LaserDrawsOneBeamSegmentForEveryEightPixelsPast32)
{
    SetFrame(laserFRAME[0], Picture(kSky, MachineAt(8, 0, 8, 8), kEnd));
    SetFrame(laserFRAME[1], Picture(kSky, MachineAt(16, 0, 8, 8), kBeam));
    fpsInterpolate = 1;  // no push between ticks
    const struct Case {
        SInt16 width;
        SInt8 facing;
        int beams;
    } cases[] = {{40, 1, 1}, {32, 1, 0}, {20, 1, 0}, {40, -1, 1}, {64, 1, 4}, {64, -1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, facing " << int(c.facing));
        tiledroom::Fill(dest, kGround);
        SpriteGH& laser = Put(_LASER[2], laserFRAME_ID, laserFRAME, MachineAt(20, 40, c.width, 8));
        laser.facing = c.facing;
        laser.flipH = c.facing == -1;
        laser.glow = 32;
        DrawBoulders();
        EXPECT_EQ(Count(kBeam), 64 * c.beams);
        EXPECT_EQ(Count(kEnd), 2 * 64);
        // The end caps lie at the two ends of the beam.
        EXPECT_EQ(Pixel(dest, 20, 44), kEnd);
        EXPECT_EQ(Pixel(dest, 20 + c.width - 1, 44), kEnd);
        EXPECT_EQ(laserNum, 6);
    }
}

// Each drawing swaps the brightness 32 <-> 40 and, between logic ticks,
// pushes the moving end (the head while growing, the tail while
// shrinking) one step on; nothing in the shadow pass.
TEST_F(MachineryDrawTest, LaserFlickersAndPushesItsMovingEnd)
{
    SetFrame(laserFRAME[0], Picture(kSky, MachineAt(8, 0, 8, 8), kEnd));
    SetFrame(laserFRAME[1], Picture(kSky, MachineAt(16, 0, 8, 8), kBeam));
    const struct Case {
        const char* name;
        SInt8 facing;
        UInt8 shrinking;
        UInt8 interpolate, shadow;
        SInt16 dLeft, dRight;
        SInt8 glowAfter;
    } cases[] = {
        {"growing right: the head moves right", 1, 0, 0, 0, 0, 5, 40},
        {"shrinking right: the tail moves right", 1, 1, 0, 0, 5, 0, 40},
        {"growing left: the head moves left", -1, 0, 0, 0, -5, 0, 40},
        {"shrinking left: the tail moves left", -1, 1, 0, 0, 0, -5, 40},
        {"on a logic tick: no push", 1, 0, 1, 0, 0, 0, 40},
        {"shadow pass: nothing", 1, 0, 0, 1, 0, 0, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tiledroom::Fill(dest, kGround);
        SpriteGH& laser = Put(_LASER[0], laserFRAME_ID, laserFRAME, MachineAt(40, 40, 40, 8));
        laser.facing = c.facing;
        laser.mode = c.shrinking;
        laser.velH = 5;
        laser.glow = 32;
        fpsInterpolate = c.interpolate;
        shadowMode = c.shadow;
        DrawBoulders();
        EXPECT_EQ(laser.drawRect.left, 40 + c.dLeft);
        EXPECT_EQ(laser.drawRect.right, 80 + c.dRight);
        EXPECT_EQ(laser.glow, c.glowAfter);
        EXPECT_EQ(Count(kEnd) > 0, !c.shadow);
        shadowMode = 0;
        // The next frame swaps it back, and draws it in the brighter colour.
        if (!c.shadow) {
            laser.drawRect = MachineAt(40, 40, 40, 8);
            tiledroom::Fill(dest, kGround);
            DrawBoulders();
            EXPECT_EQ(laser.glow, 32);
            EXPECT_EQ(Count(kEnd), 0) << "drawn at 40, brighter than the picture";
            EXPECT_EQ(laser.spriteColor.red, 40);
        }
    }
}

// While its wait timer runs the closed trap door is part of the room; once
// open it is drawn darkened by its glow level: 24 full colour, 12 at half,
// and a level counted down below 0 leaves it black.
TEST_F(MachineryDrawTest, TrapDoorDarkensWithItsGlowLevel)
{
    const Rect door = Picture(kOther, MachineAt(8, 0, 8, 8), Rgb15(28, 20, 12));
    Frames frames{{door}};
    const UInt16 half = Darkened(otherPMAP, door, 16), black = Darkened(otherPMAP, door, 0);
    ASSERT_NE(half, Rgb15(28, 20, 12));
    ASSERT_NE(half, black);
    const struct Case {
        const char* name;
        UInt16 timer;
        UInt8 kind;
        SInt8 glow;
        UInt8 pass;
        UInt16 shown;
    } cases[] = {
        {"waiting: not drawn", 5, 0, 24, 1, kGround},
        {"another kind: not drawn", 0, 1, 24, 1, kGround},
        {"open, glow 24: full colour", 0, 0, 24, 1, Rgb15(28, 20, 12)},
        {"open, glow 12: factors 16", 0, 0, 12, 1, half},
        {"open, glow counted down past 0: black, not bright", 0, 0, -4, 1, black},
        {"in the back pass: not drawn", 0, 0, 24, 0, kGround},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tiledroom::Fill(dest, kGround);
        SpriteGH& s = Put(_TRAP[31], trapdoorFRAME_ID, frames.First(), MachineAt(40, 40, 8, 8));
        s.timer = c.timer;
        s.kind = c.kind;
        s.glow = c.glow;
        DrawTraps(c.pass);
        EXPECT_EQ(Pixel(dest, 44, 44), c.shown);
        EXPECT_EQ(trapNum, -1);
    }
}

// The sliding platform shades what lies behind it through shadTABLE, but
// not in a space room nor in the shadow pass.
TEST_F(MachineryDrawTest, SlidingPlatformIsNotDrawnInSpaceRooms)
{
    // Every entry shades what lies behind to black.
    constexpr UInt16 kShaded = 0;
    std::vector<UInt16> table(32768, 0x8000);
    shadTABLE = reinterpret_cast<Ptr>(table.data());
    const struct Case {
        const char* name;
        UInt8 space, shadow;
        UInt16 shown;
    } cases[] = {
        {"in the castle", 0, 0, kShaded},
        {"in space", 1, 0, kGround},
        {"in the shadow pass", 0, 1, kGround},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tiledroom::Fill(dest, kGround);
        Put(_LIFT[3], slideplatFRAME_ID, base.First(), MachineAt(40, 40, 8, 8));
        spaceLevel = c.space;
        shadowMode = c.shadow;
        DrawLifts();
        shadowMode = 0;
        EXPECT_EQ(Pixel(dest, 44, 44), c.shown);
        EXPECT_EQ(liftNum, -1);
    }
}

// The floating log's lowest 8 rows are darkened by a strip of water, cut
// back at its leading end to where the room has water (mask value 6 of
// layer 6) under the probe 16 pixels in from that end.
TEST_F(MachineryDrawTest, FloatingLogWaterStripFollowsTheWaterUnderIt)
{
    constexpr UInt16 kLog = Rgb15(20, 12, 4);
    Frames log{{Picture(kOther, MachineAt(0, 16, 32, 16), kLog)}};
    // Mask tile 1 becomes water.
    for (int y = 0; y < tiledroom::kCell; ++y)
        for (int x = tiledroom::kCell; x < 2 * tiledroom::kCell; ++x)
            (*masks)->baseAddr[y * ((*masks)->rowBytes & 0x7FFF) + x] = 6;
    const struct Case {
        const char* name;
        SInt8 facing;
        int firstWaterColumn;  // cells of row 1 from this column on hold water; 4 none
        int stripFrom, stripTo;
    } cases[] = {
        {"moving left over water all along", -1, 0, 8, 40},
        {"moving left, no water", -1, 4, 40, 40},
        {"moving left, water from x 32: cut at its left", -1, 1, 16, 40},
        {"moving right, water only ahead of its probe: none", 1, 1, 40, 40},
        {"not moving: untrimmed", 0, 4, 8, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int col = 0; col < tiledroom::kColumns; ++col)
            room.SetPiece(6, tiledroom::kColumns + col, col >= c.firstWaterColumn ? UInt16(kBase + 1) : 0);
        tiledroom::Fill(dest, kGround);
        SpriteGH& s = Put(_LIFT[0], logfloatFRAME_ID, log.First(), MachineAt(8, 40, 32, 16));
        s.facing = c.facing;
        s.drawClipRect.bottom = 56;  // the water line
        DrawLifts();
        rendertest::SavePicture(dest, Rect{32, 0, 64, 48}, "machinery_log_" + std::to_string(&c - cases));
        for (int x = 8; x < 40; ++x) {
            EXPECT_EQ(Pixel(dest, x, 47), kLog) << x;
            const bool strip = x >= c.stripFrom && x < c.stripTo;
            EXPECT_EQ(Pixel(dest, x, 52) != kLog, strip) << x;
        }
        // Not in the shadow pass.
        tiledroom::Fill(dest, kGround);
        shadowMode = 1;
        DrawLifts();
        shadowMode = 0;
        EXPECT_TRUE(Untouched());
    }
}

// A rock in the hero's hand is left to the hero's drawing; in Halloween
// week a thrown rock is an egg, turned by its quarter turns.
TEST_F(MachineryDrawTest, HeldRocksAreSkippedAndRocksAreEggsAtHalloween)
{
    constexpr UInt16 kRock = Rgb15(12, 12, 12), kTop = Rgb15(31, 31, 20), kBottom = Rgb15(31, 16, 16);
    SetFrame(rockFRAME[0], Picture(kHero, MachineAt(8, 0, 8, 8), kRock));
    Picture(kHero, MachineAt(16, 0, 8, 4), kTop);
    Picture(kHero, MachineAt(16, 4, 8, 4), kBottom);
    eggPICT = MachineAt(16, 0, 8, 8);

    SpriteGH& rock = Put(_ROCK[5], rockFRAME_ID, rockFRAME, MachineAt(40, 40, 8, 8));
    rock.held = 1;
    DrawRocks();
    EXPECT_TRUE(Untouched());
    EXPECT_EQ(rockNum, -1);
    DrawRock(rock);
    EXPECT_EQ(Pixel(dest, 44, 44), kRock);

    rock.held = 0;
    halloweenMODE = 1;
    const struct Case {
        UInt16 turns;
        UInt16 top, bottom, left, right;  // at the middle of each side
    } cases[] = {{0, kTop, kBottom, 0, 0}, {2, kBottom, kTop, 0, 0}, {1, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.turns << " quarter turns");
        tiledroom::Fill(dest, kGround);
        rock.quarterTurns = c.turns;
        DrawRocks();
        const UInt16 top = Pixel(dest, 44, 40), bottom = Pixel(dest, 44, 47);
        const UInt16 left = Pixel(dest, 40, 44), right = Pixel(dest, 47, 44);
        if (c.turns % 2 == 0) {
            EXPECT_EQ(top, c.top);
            EXPECT_EQ(bottom, c.bottom);
        } else {
            // Turned on its side: the halves lie left and right.
            EXPECT_EQ(top, bottom);
            EXPECT_NE(left, right);
            EXPECT_TRUE((left == kTop && right == kBottom) || (left == kBottom && right == kTop));
        }
    }
}

// The specials are split: the orb's glow and shine and the candles behind
// the hero, every other kind in front.
TEST_F(MachineryDrawTest, SpecialsDrawInTheirOwnPassOnly)
{
    std::vector<UInt16> mapAll(32768, Rgb15(10, 20, 30));
    SetFrame(orbFRAME[0], kBasePict);
    SetFrame(puffFRAME[0], kBasePict);
    // The water column's sections are 16 pixels high.
    const Rect tall = MachineAt(0, 0, 8, 16);
    Frames sections{{tall, tall, tall, tall}};
    ORB.fadeLevel = 32;
    const struct Case {
        const char* name;
        SInt16 action;
        UInt8 kind;
        bool back, front;
    } cases[] = {
        {"orb glow", glowFRAME_ID, 0, true, false},
        {"orb shine", orbshineFRAME_ID, 0, true, false},
        {"orb shine of another kind: drawn elsewhere", orbshineFRAME_ID, 2, false, false},
        {"candle", candleFRAME_ID, 0, true, false},
        {"pouring water", pourwaterFRAME_ID, 0, false, true},
        {"burning face", firefaceFRAME_ID, 0, false, true},
        {"dust puff", puffFRAME_ID, 0, false, true},
        {"flame", bombfireFRAME_ID, 0, false, true},
        {"water splash", splashFRAME_ID, 0, false, true},
        {"fire splash", splashFRAME_ID, 2, false, true},
        {"splash of kind 4: nothing", splashFRAME_ID, 4, false, false},
        {"smoke puff", smokepuffFRAME_ID, 0, false, true},
        {"brick", brickFRAME_ID, 0, false, true},
        {"hay", hayFRAME_ID, 0, false, true},
        {"anything else", noactionFRAME_ID, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (UInt8 pass : {0, 1}) {
            tiledroom::Fill(dest, kGround);
            const bool column = c.action == pourwaterFRAME_ID;
            SpriteGH& s = Put(_SPEC[31], c.action, column ? sections.First() : base.First(),
                              MachineAt(40, 40, 8, column ? 16 : 8));
            s.kind = c.kind;
            s.glow = 32;
            s.pixMap = ownSheet;
            s.alphaPixMap = GetPixMapAlpha(otherPMAP);
            s.lookup = Ptr(mapAll.data());
            s.marked = 1;  // the water column's splash at its foot
            DrawTraps(pass);
            EXPECT_EQ(!Untouched(), pass == 0 ? c.back : c.front) << "pass " << int(pass);
            EXPECT_EQ(specNum, -1);
        }
    }
}

// The orb is drawn behind the hero while he lifts it and in front while he
// carries it; its glow on the stand is as strong as the orb's glow, or as
// half its own once left there; the spell's glow is drawn in front.
TEST_F(MachineryDrawTest, OrbAndItsGlowsByPassAndStrength)
{
    constexpr UInt16 kHalo = Rgb15(30, 30, 10);
    Frames halo{{Picture(kSky, MachineAt(16, 16, 16, 16), kHalo)}};
    SetFrame(orbFRAME[0], kBasePict);
    const struct Case {
        const char* name;
        int what;  // 0 the orb, 1 a glow on the stand, 2 the spell
        UInt8 held, ownStrength;
        SInt8 ownGlow, orbGlow;
        bool back, front;
    } cases[] = {
        {"orb being lifted", 0, 0, 0, 0, 0, true, false},
        {"orb carried", 0, 1, 0, 0, 0, false, true},
        {"stand glow with the orb's glow", 1, 0, 0, 0, 32, true, false},
        {"stand glow with the orb dark", 1, 0, 0, 24, 0, false, false},
        {"stand glow of its own", 1, 0, 1, 24, 0, true, false},
        {"stand glow of its own, dark", 1, 0, 1, 0, 32, false, false},
        {"the spell's glow", 2, 0, 0, 0, 32, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (UInt8 pass : {0, 1}) {
            ClearPools();
            tiledroom::Fill(dest, kGround);
            ORB.fadeLevel = UInt8(c.orbGlow);
            if (c.what == 0) {
                Put(ORB, orbFRAME_ID, base.First(), MachineAt(40, 40, 8, 8)).frontFlag = c.held;
                ORB.fadeLevel = UInt8(c.orbGlow);
            } else {
                SpriteGH& g =
                    Put(c.what == 1 ? _SPEC[9] : SPELL, glowFRAME_ID, halo.First(), MachineAt(40, 40, 16, 16));
                g.floating = c.ownStrength;
                g.glow = c.ownGlow;
            }
            DrawTraps(pass);
            // The orb itself, or the corner of a glow (outside the orb
            // drawn over its middle).
            const UInt16 p = c.what == 0 ? Pixel(dest, 44, 44) : Pixel(dest, 41, 41);
            EXPECT_EQ(p != kGround, pass == 0 ? c.back : c.front) << "pass " << int(pass);
        }
    }
}

// The column is drawn upward from its foot in 16-pixel segments: the splash
// at the foot once it has landed (else the frame toggle flips), middle
// sections alternating, the top section where the count runs out (the draw
// rect's top moves there); stopped by its draw rect with one segment left
// it is full.
TEST_F(MachineryDrawTest, PouringWaterColumnIsBuiltFromTheBottomUp)
{
    const UInt16 colour[4] = {Rgb15(31, 31, 31) - 1, Rgb15(4, 4, 28), Rgb15(4, 28, 28), Rgb15(28, 28, 4)};
    Frames water{{Picture(kOwn, MachineAt(0, 16, 8, 16), colour[0]), Picture(kOwn, MachineAt(8, 16, 8, 16), colour[1]),
                  Picture(kOwn, MachineAt(16, 16, 8, 16), colour[2]),
                  Picture(kOwn, MachineAt(24, 16, 8, 16), colour[3])}};
    const struct Case {
        const char* name;
        UInt8 splash;
        UInt16 count;
        const char* segments;  // from the foot up: the frame drawn, '.' none
        UInt8 toggle, full, counter;
        SInt16 top;
    } cases[] = {
        {"falling, three segments to go", 0, 3, ".210", 1, 0, 0, 16},
        {"landed: the splash at the foot", 1, 3, "3120", 0, 0, 0, 16},
        {"longer than its rect: full", 0, 4, ".212", 1, 1, 1, 16},
        {"much longer: not full", 0, 6, ".212", 1, 0, 3, 16},
        {"short: the top section lower down", 0, 1, ".0..", 1, 0, 0, 48},
        {"no count: only the foot", 1, 0, "3...", 0, 0, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (UInt8 paint : {1, 0}) {
            tiledroom::Fill(dest, kGround);
            drawPAINT = paint;
            SpriteGH& s = Put(_SPEC[7], pourwaterFRAME_ID, water.First(), MachineAt(40, 16, 8, 64));
            s.pixMap = ownSheet;
            s.marked = c.splash;
            s.counter = c.count;
            s.frameRow = 0;
            DrawTraps(1);
            drawPAINT = 1;
            EXPECT_EQ(s.frameRow, c.toggle);
            EXPECT_EQ(s.held, c.full);
            EXPECT_EQ(s.variant, c.counter);
            EXPECT_EQ(s.drawRect.top, c.top);
            EXPECT_EQ(s.auxRect.bottom - s.auxRect.top, 16);
            for (int k = 0; k < 4; ++k) {
                const UInt16 p = Pixel(dest, 44, 80 - 16 * k - 8);
                const char want = paint ? c.segments[k] : '.';
                EXPECT_EQ(p, want == '.' ? kGround : colour[want - '0']) << "segment " << k << " paint " << int(paint);
            }
        }
    }
}

// With shadows on the column is drawn in the shadow pass and the main pass:
// its sections still alternate from frame to frame, as the toggle flips in
// the main pass only.
TEST_F(MachineryDrawTest, PouringWaterAlternatesFrameByFrameWithShadowsOn)
{
    Frames water{{kBasePict, kBasePict, kBasePict, kBasePict}};
    SpriteGH& s = Put(_SPEC[7], pourwaterFRAME_ID, water.First(), MachineAt(40, 16, 8, 64));
    s.pixMap = ownSheet;
    s.counter = 3;
    s.frameRow = 0;
    std::vector<int> rows;
    for (int frame = 0; frame < 4; ++frame) {
        shadowMode = 1;
        DrawTraps(1);
        shadowMode = 0;
        DrawTraps(1);
        rows.push_back(s.frameRow);
    }
    EXPECT_EQ(rows, (std::vector<int>{1, 0, 1, 0}));
}

// The lit bomb's spark sits on its frame's align point 0, counted from the
// frame's right side when the bomb is flipped, three quarters of the spark
// picture's size, at alpha 8 or 32 as it flickers; half a step back while
// interpolating.
TEST_F(MachineryDrawTest, FuseSparkSitsOnTheFusePointFromEitherSide)
{
    constexpr UInt16 kSpark = Rgb15(31, 24, 12);
    Frames bomb{{kBasePict}};
    bomb.frames[0].SetAlignPoint(0, 1, 1);  // one pixel in from the frame's left
    SetFrame(bombfireFRAME[0], Picture(kOther, MachineAt(16, 16, 8, 8), kSpark));
    const struct Case {
        const char* name;
        UInt16 flipped;
        UInt8 flicker, interpolate;
        SInt16 left, top;  // of the 6 x 6 spark
        bool full;
    } cases[] = {
        {"facing right", 0, 1, 0, 38, 36, true},
        {"flipped: from the right side", 1, 1, 0, 44, 36, true},
        {"dim", 0, 0, 0, 38, 36, false},
        {"interpolating: half a step back", 0, 1, 1, 36, 35, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tiledroom::Fill(dest, kGround);
        SpriteGH& s = Put(_BOMB[2], bombFRAME_ID, bomb.First(), MachineAt(40, 40, 8, 8));
        s.flipH = c.flipped;
        s.wasHit = c.flicker;
        s.velH = 4;
        s.velV = 2;
        fpsInterpolate = c.interpolate;
        DrawBoulders();
        EXPECT_EQ(Pixel(dest, 44, 44), kSheetColour[kOther]) << "the bomb";
        for (int y = 30; y < 40; ++y)
            for (int x = 30; x < 56; ++x) {
                const bool in = x >= c.left && x < c.left + 6 && y >= c.top && y < c.top + 6;
                const UInt16 p = Pixel(dest, x, y);
                if (!in)
                    ASSERT_EQ(p, kGround) << x << ", " << y;
                else if (c.full)
                    ASSERT_EQ(p, kSpark) << x << ", " << y;
                else
                    ASSERT_TRUE(p != kGround && p != kSpark) << x << ", " << y;
            }
        EXPECT_EQ(rectW, 6);
        EXPECT_EQ(bombNum, -1);
    }
}

// The chain lift's and the pounder's clips and the slaves' heads are kept
// in room pixels: drawn where the view shows them.
TEST_F(MachineryDrawTest, RoomRectsAreMovedIntoTheView)
{
    ScrollView();
    Frames wide{{Picture(kOwn, MachineAt(0, 16, 32, 8), Rgb15(9, 9, 30))}};
    Picture(kOther, MachineAt(0, 16, 32, 8), Rgb15(9, 9, 30));
    // Drawn over x 0 .. 32 of the destination, clipped to room x 40 .. 56.
    const Rect draw = MachineAt(0, 40, 32, 8), home = MachineAt(40, 0, 16, 96);
    SpriteGH& pounder = Put(_TRAP[4], pounderFRAME_ID, wide.First(), draw);
    pounder.pixMap = ownSheet;
    pounder.homeRect = home;
    DrawTraps(1);
    SpriteGH& chain = Put(_LIFT[4], chainliftFRAME_ID, wide.First(), MachineAt(0, 60, 32, 8));
    chain.homeRect = home;
    DrawLifts();
    for (int y : {44, 64})
        for (int x = 0; x < 32; ++x) EXPECT_EQ(Pixel(dest, x, y) != kGround, x >= 8 && x < 24) << x << ", " << y;

    SetFrame(slaveheadFRAME[2], Picture(kEnemy, MachineAt(8, 0, 8, 8), Rgb15(30, 20, 16)));
    SLAVES.present = 1;
    SLAVES.pose = 2;
    for (int i = 0; i < 3; ++i) SLAVES.heads[i] = MachineAt(SInt16(40 + 24 * i), 80, 8, 8);
    DrawTraps(0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Pixel(dest, 12 + 24 * i, 84), Rgb15(30, 20, 16)) << "head " << i;
        EXPECT_EQ(Pixel(dest, 44 + 24 * i, 84), kGround) << "head " << i;
    }
    // Leaving the slaves' room clears them: no head in the next room.
    ClearSprites(0);
    tiledroom::Fill(dest, kGround);
    DrawTraps(0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Pixel(dest, 12 + 24 * i, 84), kGround) << "head " << i;
}

// Which sheet each kind comes from, and which drawer and pass draws it.
TEST_F(MachineryDrawTest, EachKindIsDrawnFromItsSheetByItsDrawer)
{
    enum Drawer { kLifts, kTrapsBack, kTrapsFront, kRocks, kBoulders };
    const struct Case {
        const char* name;
        Array<SpriteGH>* pool;
        SInt16 action;
        Drawer drawer;
        UInt8 shadow;
        UInt16 shown;
    } cases[] = {
        {"lift", &_LIFT, liftFRAME_ID, kLifts, 0, kSheetColour[kOther]},
        {"boat", &_LIFT, boatFRAME_ID, kLifts, 0, kSheetColour[kSpec]},
        {"crashed chandelier: its own drawer's", &_LIFT, chandcrashFRAME_ID, kLifts, 0, kGround},
        {"throne top", &_LIFT, mvthroneTopFRAME_ID, kLifts, 0, kGround},
        {"weight in front", &_TRAP, weightFRAME_ID, kTrapsFront, 0, kSheetColour[kOther]},
        {"weight not behind", &_TRAP, weightFRAME_ID, kTrapsBack, 0, kGround},
        {"gears behind", &_TRAP, gearsFRAME_ID, kTrapsBack, 0, kSheetColour[kSpec]},
        {"gears not in front", &_TRAP, gearsFRAME_ID, kTrapsFront, 0, kGround},
        {"flag behind", &_TRAP, flagFRAME_ID, kTrapsBack, 0, kSheetColour[kSpec]},
        {"bucket from its own sheet", &_TRAP, bucketFRAME_ID, kTrapsFront, 0, kSheetColour[kOwn]},
        {"unknown trap: nothing", &_TRAP, noactionFRAME_ID, kTrapsFront, 0, kGround},
        {"arrow", &_ROCK, arrowFRAME_ID, kRocks, 0, kSheetColour[kEnemy]},
        {"unknown missile: nothing", &_ROCK, noactionFRAME_ID, kRocks, 0, kGround},
        {"exploding bomb", &_BOMB, bombexplFRAME_ID, kRocks, 0, kSheetColour[kOther]},
        {"exploding bomb: not a boulder", &_BOMB, bombexplFRAME_ID, kBoulders, 0, kGround},
        {"lit bomb: not a rock", &_BOMB, bombFRAME_ID, kRocks, 0, kGround},
        {"lit bomb", &_BOMB, bombFRAME_ID, kBoulders, 0, kSheetColour[kOther]},
        {"lit bomb in the shadow pass too", &_BOMB, bombFRAME_ID, kBoulders, 1, kSheetColour[kOther]},
        {"explosion", &_EXPL, noactionFRAME_ID, kRocks, 0, kSheetColour[kOther]},
        {"explosion: no shadow pass", &_EXPL, noactionFRAME_ID, kRocks, 1, kGround},
        {"boulder", &_BOULD, noactionFRAME_ID, kBoulders, 0, kSheetColour[kEnemy]},
        {"steel ball", &_BOULD, steelballFRAME_ID, kBoulders, 0, kSheetColour[kSpec]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPools();
        tiledroom::Fill(dest, kGround);
        SpriteGH& s = Put((*c.pool)[c.pool->Size() - 1], c.action, base.First(), MachineAt(40, 40, 8, 8));
        s.pixMap = ownSheet;
        s.alphaPixMap = GetPixMapAlpha(otherPMAP);
        shadowMode = c.shadow;
        switch (c.drawer) {
        case kLifts: DrawLifts(); break;
        case kTrapsBack: DrawTraps(0); break;
        case kTrapsFront: DrawTraps(1); break;
        case kRocks: DrawRocks(); break;
        case kBoulders: DrawBoulders(); break;
        }
        shadowMode = 0;
        EXPECT_EQ(Pixel(dest, 44, 44), c.shown);
    }
}

// While drawPAINT is clear nothing is painted, but the laser still
// flickers and pushes its end and the water column still does its sums.
TEST_F(MachineryDrawTest, NothingIsPaintedWhileDrawPaintIsClear)
{
    SetFrame(laserFRAME[0], Picture(kSky, MachineAt(8, 0, 8, 8), kEnd));
    SetFrame(laserFRAME[1], Picture(kSky, MachineAt(16, 0, 8, 8), kBeam));
    SetFrame(rockFRAME[0], kBasePict);
    SetFrame(orbFRAME[0], kBasePict);
    SetFrame(slaveheadFRAME[0], kBasePict);
    std::vector<UInt16> table(32768, Rgb15(3, 6, 9));
    shadTABLE = reinterpret_cast<Ptr>(table.data());
    const Rect tall = MachineAt(0, 0, 8, 16);
    Frames water{{tall, tall, tall, tall}};
    // A row of the scene per pool, a column per slot.
    auto put = [&](Array<SpriteGH>& pool, UInt32 slot, SInt16 action) -> SpriteGH& {
        const SInt16 row = &pool == &_LIFT ? 0 : &pool == &_TRAP ? 1 : &pool == &_SPEC ? 2 : 3;
        SpriteGH& s = Put(pool[slot], action, base.First(), MachineAt(SInt16(12 * slot), SInt16(8 + 12 * row), 8, 8));
        s.pixMap = ownSheet;
        s.alphaPixMap = GetPixMapAlpha(otherPMAP);
        s.glow = 24;
        return s;
    };
    put(_LIFT, 1, liftFRAME_ID);
    put(_LIFT, 2, slideplatFRAME_ID);
    put(_LIFT, 3, logfloatFRAME_ID).facing = 0;
    put(_TRAP, 1, trapdoorFRAME_ID);
    put(_TRAP, 2, bucketFRAME_ID);
    put(_TRAP, 3, flagFRAME_ID);
    put(_TRAP, 4, pounderFRAME_ID).homeRect = viewRECT;
    put(_SPEC, 1, glowFRAME_ID);
    put(_SPEC, 2, splashFRAME_ID).kind = 2;
    put(_SPEC, 3, noactionFRAME_ID);
    put(_ROCK, 1, rockFRAME_ID);
    put(_BOMB, 2, bombFRAME_ID);
    put(_BOMB, 3, bombexplFRAME_ID);
    put(_EXPL, 4, noactionFRAME_ID);
    put(_BOULD, 5, noactionFRAME_ID);
    SpriteGH& laser = Put(_LASER[0], laserFRAME_ID, laserFRAME, MachineAt(20, 64, 40, 8));
    laser.facing = 1;
    laser.velH = 4;
    laser.glow = 32;
    SpriteGH& column = Put(_SPEC[4], pourwaterFRAME_ID, water.First(), MachineAt(100, 16, 8, 64));
    column.pixMap = ownSheet;
    column.counter = 4;
    Put(ORB, orbFRAME_ID, orbFRAME, MachineAt(60, 80, 8, 8));
    SLAVES.present = 1;
    SLAVES.heads[0] = MachineAt(80, 80, 8, 8);

    drawPAINT = 0;
    DrawTraps(0);
    DrawLifts();
    DrawBoulders();
    DrawTraps(1);
    DrawRocks();
    DrawRock(_ROCK[1]);
    drawPAINT = 1;
    EXPECT_TRUE(Untouched());
    EXPECT_EQ(laser.glow, 40);
    EXPECT_EQ(laser.drawRect.right, 64);
    EXPECT_EQ(laser.spriteColor.red, 32);
    EXPECT_EQ(column.frameRow, 1);
    EXPECT_EQ(column.held, 1);
    EXPECT_EQ(column.variant, 1);
    EXPECT_EQ(column.auxRect.top, 16);
    EXPECT_EQ(laserNum, 6);

    // The same scene painted, for a person to look at.
    DrawTraps(0);
    DrawLifts();
    DrawBoulders();
    DrawTraps(1);
    DrawRocks();
    rendertest::SavePicture(dest, Rect{0, 0, 96, 128}, "machinery_scene");
    EXPECT_FALSE(Untouched());
}

}  // namespace
