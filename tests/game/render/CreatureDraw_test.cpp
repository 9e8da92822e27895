// The creatures' drawers: the guard's arm and bolt, the snake in its wall
// hole, the eye's pupil, the gargoyle's claw, the banshee and her arm, the
// skull jaw's clip, and who casts a shadow.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/gfx/Frames.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/Sprites.h"
#include "game/render/Drawers.h"
#include "game/render/GameView.h"
#include "game/render/SpriteDraw.h"
#include "game/rooms/Activators.h"
#include "game/rooms/ShadowTable.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "tests/game/render/RenderPixMaps.h"
#include "tests/game/render/TiledRoomFixture.h"

namespace {

using tiledroom::kGround;
using tiledroom::kKey;
using tiledroom::MakePixMap;
using tiledroom::Pixel;

constexpr UInt16 kRed = 0x7C00, kGreen = 0x03E0, kBlue = 0x001F, kYellow = 0x7FE0, kCyan = 0x03FF;

// A frame array of one frame at `rect` on its sheet.
struct OneCreatureFrame {
    explicit OneCreatureFrame(Rect rect)
    {
        frame[0].frameRect = rect;
        frame[0].SetArraySize(1);
        frame[0].SetFrameCount(1);
    }
    Frame frame[1];
};

Rect At(SInt16 left, SInt16 top, SInt16 width, SInt16 height)
{
    return Rect{top, left, SInt16(top + height), SInt16(left + width)};
}

// Creatures drawn over the tiled room (shown 1:1 at the destination's
// top-left; shadows fall on columns 0 and 1 only) from one sheet of coloured
// pictures on white. Every pool the drawers walk starts empty.
class CreatureDrawTest : public tiledroom::TiledRoomTest {
protected:
    void SetUp() override
    {
        TiledRoomTest::SetUp();
        SetupFrames();
        if (!scaleTABLE) InitScaleTable();
        saved = {buildPMAP, enemyPMAP, otherPMAP, savePMAP};
        savedView = viewRECT;
        for (int i = 0; i < 5; ++i) savedArm[i] = guardarmPICT[i];
        sheet = MakePixMap(16, 128, 64);
        tiledroom::Fill(sheet, kKey);
        save = MakePixMap(16, 128, 96);
        buildPMAP = dest;
        enemyPMAP = otherPMAP = sheet;
        savePMAP = save;
        viewRECT = Rect{0, 0, 96, 128};
        ClearPools();
    }
    void TearDown() override
    {
        ClearPools();
        for (auto it = frameRects.rbegin(); it != frameRects.rend(); ++it) *it->first = it->second;
        for (int i = 0; i < 5; ++i) guardarmPICT[i] = savedArm[i];
        viewRECT = savedView;
        buildPMAP = saved[0];
        enemyPMAP = saved[1];
        otherPMAP = saved[2];
        savePMAP = saved[3];
        shadowMode = 0;
        DestroyPixMap(&sheet);
        DestroyPixMap(&save);
        TiledRoomTest::TearDown();
    }

    // Shows the room with its top-left at destination pixel (16, 8), so
    // that room pixels lie 16 right and 8 down in the destination.
    void ShiftView()
    {
        const Rect shifted{8, 16, 96, 128};
        room.SetDestRect(&shifted);
        room.SetXY(0, 0);
    }

    static void ClearPools()
    {
        for (auto* pool : {&_MUTANT, &_GUARD, &_ARROW, &_GDOOR, &_PEST, &_BROOM, &_EYE, &_CROW, &_ENEMY})
            for (UInt32 i = 0; i < pool->Size(); ++i) (*pool)[i].Reset();
        for (UInt32 i = 0; i < _HENCH.Size(); ++i) _HENCH[i].Reset();
        for (UInt32 i = 0; i < _BOSS.Size(); ++i) _BOSS[i].Reset();
    }

    // A picture of one colour on the sheet; its rect.
    Rect Picture(SInt16 left, SInt16 top, SInt16 width, SInt16 height, UInt16 colour)
    {
        const Rect r = At(left, top, width, height);
        rendertest::Fill(sheet, r, colour);
        return r;
    }
    // Frame `f` of a registered array shows `rect` for this test.
    void SetFrame(Frame& f, const Rect& rect)
    {
        frameRects.emplace_back(&f.frameRect, f.frameRect);
        f.frameRect = rect;
    }
    // A sprite on, showing `frames`, at `drawRect`.
    static void Show(SpriteGH& s, Frame* frames, const Rect& drawRect)
    {
        s.on = 1;
        s.frame = frames;
        s.frameIndex = 0;
        s.drawRect = drawRect;
        s.drawClipRect = viewRECT;
    }
    // The colours of a row of the build pixmap, one letter each: g ground,
    // r, G, b, y, c, anything else '?'.
    std::string RowOf(SInt32 y, SInt32 from, SInt32 to) const
    {
        std::string out;
        for (SInt32 x = from; x < to; ++x) {
            const UInt16 p = Pixel(dest, x, y);
            out += p == kGround   ? 'g'
                   : p == kRed    ? 'r'
                   : p == kGreen  ? 'G'
                   : p == kBlue   ? 'b'
                   : p == kYellow ? 'y'
                   : p == kCyan   ? 'c'
                                  : '?';
        }
        return out;
    }

    std::vector<mac::PixMapHandle> saved;
    Rect savedView{}, savedArm[5]{};
    std::vector<std::pair<Rect*, Rect>> frameRects;
    mac::PixMapHandle sheet = nullptr, save = nullptr;
};

// A walking guard facing left draws his arm, his body over it, then the
// piece of the arm that lies over the body; facing right the arm over the
// body; facing neither, nothing, while his bolt still flies.
TEST_F(CreatureDrawTest, GuardDrawsByFacingAndHisBoltAlways)
{
    SetFrame(guardwalkFRAME[0], Picture(0, 0, 20, 20, kRed));
    guardarmPICT[1] = Picture(20, 0, 20, 20, kCyan);
    guardarmPICT[2] = Picture(40, 0, 20, 20, kGreen);
    guardarmPICT[0] = Rect{0, 60, 20, 80};  // white but for its top-left corner
    rendertest::Fill(sheet, At(60, 0, 5, 5), kYellow);
    OneCreatureFrame bolt(Picture(80, 0, 10, 4, kBlue));

    // The body at (20, 20) and the arm at (31, 31), both 20 x 20. Columns
    // 20..55 of row 32 (the arm's corner over the body) and of row 45 (the
    // arm alone).
    const std::string r(11, 'r'), G(11, 'G'), g(5, 'g'), none(36, 'g');
    const struct Case {
        SInt8 facing;
        std::string row32, row45;
    } cases[] = {
        {-1, r + "yyyyy" + "rrrr" + G + g, std::string(11, 'g') + std::string(20, 'G') + g},
        {1, r + std::string(20, 'G') + g, std::string(11, 'g') + std::string(20, 'G') + g},
        {0, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.facing));
        tiledroom::Fill(dest, kGround);
        ClearPools();
        SpriteGH& guard = _GUARD[3];
        guard.action = guardwalkFRAME_ID;
        Show(guard, guardwalkFRAME, At(20, 20, 20, 20));
        guard.facing = c.facing;
        guard.subFrame = 2;  // the arm half raised
        guard.parts[0].on = 1;
        guard.parts[0].drawRect = At(31, 31, 20, 20);
        Show(_ARROW[3], bolt.frame, At(100, 60, 10, 4));
        DrawGuards();
        EXPECT_EQ(guardNum, -1);
        rendertest::SavePicture(dest, Rect{0, 0, 96, 128}, "creature_guard_facing_" + std::to_string(c.facing));
        EXPECT_EQ(RowOf(32, 20, 56), c.row32);
        EXPECT_EQ(RowOf(45, 20, 56), c.row45);
        EXPECT_EQ(RowOf(25, 20, 30), c.facing ? "rrrrrrrrrr" : "gggggggggg");
        EXPECT_EQ(RowOf(61, 98, 112), "ggbbbbbbbbbbgg");
    }
}

// The snake in its wall hole shows only outside the hole: the background
// inside the cover rect (room pixels) is as it was.
TEST_F(CreatureDrawTest, SnakeInItsCoverLeavesTheCoveredBackground)
{
    OneCreatureFrame body(Picture(0, 0, 40, 20, kRed));
    const struct Case {
        UInt8 covered;
        bool shifted;
    } cases[] = {{0, false}, {1, false}, {1, true}};
    for (const Case& c : cases) {
        const UInt8 covered = c.covered;
        SCOPED_TRACE(std::to_string(covered) + (c.shifted ? " shifted" : ""));
        if (c.shifted) ShiftView();
        for (SInt32 y = 0; y < 96; ++y)
            for (SInt32 x = 0; x < 128; ++x) Pixel(dest, x, y) = UInt16((x * 7 + y * 131) & 0x7BDE);
        std::vector<UInt16> before;
        for (SInt32 y = 0; y < 96; ++y)
            for (SInt32 x = 0; x < 128; ++x) before.push_back(Pixel(dest, x, y));
        ClearPools();
        SpriteGH& snake = _PEST[20];
        Show(snake, body.frame, At(20, 40, 40, 20));
        snake.action = 1;
        snake.kind = 4;
        snake.crawlFlag = covered;
        // The right half of the snake is in the hole at (40, 30) on the screen.
        snake.extraRect = c.shifted ? At(24, 22, 40, 40) : At(40, 30, 40, 40);
        DrawEnemies();
        rendertest::SavePicture(dest, Rect{0, 0, 96, 128},
                                "creature_snake_" + std::to_string(covered) + (c.shifted ? "_shifted" : ""));
        EXPECT_EQ(pestNum, -1);
        for (SInt32 y = 0; y < 96; ++y)
            for (SInt32 x = 0; x < 128; ++x) {
                const bool inSnake = x >= 20 && x < 60 && y >= 40 && y < 60;
                const bool inHole = covered && x >= 40 && x < 80 && y >= 30 && y < 70;
                const UInt16 expected = inSnake && !inHole ? kRed : before[std::size_t(y * 128 + x)];
                ASSERT_EQ(Pixel(dest, x, y), expected) << x << ", " << y;
            }
    }
}

// The pupil sits 10 pixels below the socket's centre, or above it for the
// eye hanging upside down (whose socket alone is flipped), nudged by where
// it looks.
TEST_F(CreatureDrawTest, PupilSitsByHangingAndGaze)
{
    const Rect socket = Picture(0, 0, 30, 30, kBlue);
    rendertest::Fill(sheet, At(0, 15, 30, 15), kCyan);
    const Rect pupil = Picture(40, 0, 6, 6, kGreen);
    rendertest::Fill(sheet, At(40, 0, 6, 1), kYellow);  // the pupil's top row
    for (Frame* f : {&burneyeFRAME[0], &eyelookFRAME[3], &eyelookFRAME[2], &eyeblinkFRAME[1], &eyeopenFRAME[0]})
        SetFrame(*f, f == &burneyeFRAME[0] ? socket : pupil);

    // The socket at (40, 30), 30 x 30: its centre (55, 45).
    const struct Case {
        const char* name;
        UInt8 kind, state, column, row;
        SInt8 facing;
        SInt16 left, top;
    } cases[] = {
        {"looking ahead", 0, 0, 0, 1, 1, 52, 52},      {"hanging", 1, 0, 0, 1, 1, 52, 32},
        {"up and fully left", 0, 0, 2, 0, -1, 49, 50}, {"blinking half right", 0, 1, 1, 0, 1, 53, 53},
        {"staring right", 0, 2, 0, 0, 1, 51, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tiledroom::Fill(dest, kGround);
        ClearPools();
        SpriteGH& eye = _EYE[1];
        eye.action = burneyeFRAME_ID;
        Show(eye, burneyeFRAME, At(40, 30, 30, 30));
        eye.kind = c.kind;
        eye.pupilState = c.state;
        eye.gazeColumn = c.column;
        eye.gazeRow = c.row;
        eye.facing = c.facing;
        DrawEyes();
        EXPECT_EQ(eyeNum, -1);
        rendertest::SavePicture(dest, Rect{0, 0, 96, 128}, "creature_eye_" + std::to_string(&c - cases));
        EXPECT_EQ(eye.auxRect, At(c.left, c.top, 6, 6));
        EXPECT_EQ(rectW, 6);
        EXPECT_EQ(Pixel(dest, c.left + 2, c.top), kYellow);  // never upside down
        EXPECT_EQ(Pixel(dest, c.left + 2, c.top + 1), kGreen);
        EXPECT_EQ(Pixel(dest, 41, 31), c.kind == 1 ? kCyan : kBlue);
    }
}

// The open claw sticks out 4 pixels past the body on the side it faces; the
// closed one keeps the open one's inner edge and spans its own width.
TEST_F(CreatureDrawTest, ClawHangsBesideTheBody)
{
    SetFrame(gargflapFRAME[0], Picture(0, 0, 30, 20, kRed));
    SetFrame(gargclawFRAME[0], Picture(40, 0, 10, 8, kGreen));
    SetFrame(gargclawFRAME[1], Picture(60, 0, 14, 8, kYellow));
    // The body at (40, 30), 30 x 20.
    const std::string body(30, 'r');
    auto run = [](int n, char c) { return std::string(std::size_t(n), c); };
    const struct Case {
        UInt16 flip;
        UInt8 closed;
        Rect claw;
        std::string row45;  // columns 30..79
    } cases[] = {
        {0, 0, At(64, 42, 10, 8), run(10, 'g') + body + run(4, 'G') + run(6, 'g')},
        {0, 1, At(64, 42, 14, 8), run(10, 'g') + body + run(8, 'y') + run(2, 'g')},
        {1, 0, At(36, 42, 10, 8), run(6, 'g') + run(4, 'G') + body + run(10, 'g')},
        {1, 1, At(32, 42, 14, 8), run(2, 'g') + run(8, 'y') + body + run(10, 'g')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flip) + " " + std::to_string(c.closed));
        tiledroom::Fill(dest, kGround);
        ClearPools();
        Boss& gargoyle = _BOSS[2];
        gargoyle.action = gargflapFRAME_ID;
        Show(gargoyle, gargflapFRAME, At(40, 30, 30, 20));
        gargoyle.flipH = c.flip;
        gargoyle.held = c.closed;
        DrawGargoyle();
        EXPECT_EQ(bossNum, -1);
        rendertest::SavePicture(dest, Rect{0, 0, 96, 128},
                                "creature_claw_" + std::to_string(c.flip) + std::to_string(c.closed));
        EXPECT_EQ(gargoyle.auxRect, c.claw);
        EXPECT_EQ(RowOf(45, 30, 80), c.row45);
    }
}

// The banshee once she has shown herself: her body at her draw rect (its
// picture mirrored when she flies left), then her arm over it at its own
// draw rect, reaching open or, carrying the hero, gripping. While she waits
// beside the view (state -1) nothing of her is drawn.
TEST_F(CreatureDrawTest, BansheeShowsHerBodyAndArmOnceShown)
{
    // Her body's picture: red on the left, blue on the right.
    const Rect body = Picture(0, 0, 30, 20, kRed);
    rendertest::Fill(sheet, At(15, 0, 15, 20), kBlue);
    SetFrame(bansheeFRAME[0], body);
    SetFrame(bansharmFRAME[0], Picture(40, 0, 10, 8, kGreen));
    SetFrame(bansharmFRAME[1], Picture(60, 0, 10, 8, kYellow));
    auto run = [](int n, char c) { return std::string(std::size_t(n), c); };
    const struct Case {
        const char* what;
        SInt16 state;
        UInt16 flip;
        SInt8 hand;
        std::string row45;  // columns 30..79, her body at 40..69, her arm at 56..65
    } cases[] = {
        {"waiting", -1, 0, 0, run(50, 'g')},
        {"flying right", 0, 0, 0, run(10, 'g') + run(15, 'r') + run(1, 'b') + run(10, 'G') + run(4, 'b') + run(10, 'g')},
        {"carrying", 0, 0, 1, run(10, 'g') + run(15, 'r') + run(1, 'b') + run(10, 'y') + run(4, 'b') + run(10, 'g')},
        {"flying left", 0, 1, 0, run(10, 'g') + run(15, 'b') + run(1, 'r') + run(10, 'G') + run(4, 'r') + run(10, 'g')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tiledroom::Fill(dest, kGround);
        ClearPools();
        Boss& banshee = _BOSS[1];
        banshee.action = bansheeFRAME_ID;
        banshee.queuedStep = c.state;
        Show(banshee, bansheeFRAME, At(40, 30, 30, 20));
        banshee.flipH = c.flip;
        SpritePart& arm = banshee.parts[0];
        arm.on = 1;
        arm.frame = bansharmFRAME;
        arm.frameIndex = c.hand;
        arm.drawRect = At(56, 40, 10, 8);
        arm.flipH = c.flip;
        DrawGargoyle();
        EXPECT_EQ(bossNum, -1);
        rendertest::SavePicture(dest, Rect{0, 0, 96, 128}, std::string("creature_banshee_") + c.what);
        EXPECT_EQ(RowOf(45, 30, 80), c.row45);
    }
}

// The skull jaw shades the room below it only inside the rect it was placed
// in, wherever it has sunk to.
TEST_F(CreatureDrawTest, SkullJawShadesOnlyWhereItWasPlaced)
{
    std::vector<UInt16> table(32768);
    for (UInt32 i = 0; i < table.size(); ++i) table[i] = UInt16(i);
    table[kRed] = 0x8000 | 16;  // the jaw's colour halves what lies below
    const Ptr savedShade = shadTABLE;
    shadTABLE = reinterpret_cast<Ptr>(table.data());
    SetFrame(skulljawFRAME[0], Picture(0, 0, 40, 30, kRed));
    ShiftView();
    Boss& jaw = _BOSS[1];
    jaw.action = skulljawFRAME_ID;
    jaw.pixMap = sheet;
    jaw.auxRect = At(24, 12, 40, 30);              // as placed, in room pixels: (40, 20) on the screen
    Show(jaw, skulljawFRAME, At(40, 40, 40, 30));  // sunk 20 pixels
    DrawSkullJaw();
    shadTABLE = savedShade;
    rendertest::SavePicture(dest, Rect{0, 0, 96, 128}, "creature_skull_jaw");
    EXPECT_EQ(bossNum, -1);
    const UInt16 shaded = Pixel(dest, 50, 45);
    EXPECT_NE(shaded, kGround);
    for (SInt32 y = 35; y < 75; ++y)
        for (SInt32 x = 35; x < 85; ++x) {
            const bool shade = x >= 40 && x < 80 && y >= 40 && y < 50;
            ASSERT_EQ(Pixel(dest, x, y), shade ? shaded : kGround) << x << ", " << y;
        }
}

// In the shadow pass the hovering mutant and a book still on its shelf cast
// no shadow; in the normal pass every one of them is drawn.
TEST_F(CreatureDrawTest, HoveringMutantAndWaitingBookCastNoShadow)
{
    OneCreatureFrame body(Picture(0, 0, 16, 16, kRed));
    const struct Case {
        const char* name;
        bool mutant;
        SInt16 queuedStep;
        UInt8 released;
        bool shadow;
    } cases[] = {
        {"walking mutant", true, 0, 0, true},
        {"hovering mutant", true, 10, 0, false},
        {"waiting book", false, 0, 0, false},
        {"falling book", false, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (UInt8 pass : {1, 0}) {
            tiledroom::Fill(dest, kGround);
            ClearPools();
            SpriteGH& s = c.mutant ? _MUTANT[7] : _PEST[35];
            Show(s, body.frame, At(10, 10, 16, 16));
            s.action = 1;
            s.kind = c.mutant ? 0 : 7;
            s.queuedStep = c.queuedStep;
            s.marked = c.released;
            shadowMode = pass;
            DrawEnemies();
            shadowMode = 0;
            if (pass) {
                EXPECT_EQ(Pixel(dest, 30, 30) != kGround, c.shadow);  // 6 right and down, on the tiles
                EXPECT_EQ(Pixel(dest, 12, 12), kGround);
            } else {
                EXPECT_EQ(Pixel(dest, 12, 12), kRed);
            }
        }
    }
}

// A dropping spider hangs from a thread that ends 8 pixels above its
// centre, unless it is stone; a pest in action -1 (a waiting vulture) is
// not drawn at all.
TEST_F(CreatureDrawTest, SpiderThreadAndWaitingPest)
{
    // A 16 x 40 picture, red in its bottom 16 rows only.
    OneCreatureFrame body(At(0, 0, 16, 40));
    Picture(0, 24, 16, 16, kRed);
    std::vector<UInt16> stone(32768);  // a lookup that changes nothing
    for (UInt32 i = 0; i < stone.size(); ++i) stone[i] = UInt16(i);
    const Ptr savedStone = stoneTABLE;
    stoneTABLE = reinterpret_cast<Ptr>(stone.data());
    const struct Case {
        const char* name;
        UInt8 kind;
        SInt16 action;
        bool stone;
        bool thread, drawn;
    } cases[] = {
        {"dropping spider", 10, spiderdropFRAME_ID, false, true, true},
        {"stone spider", 10, spiderdropFRAME_ID, true, false, true},
        {"waiting vulture", 5, -1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tiledroom::Fill(dest, kGround);
        ClearPools();
        SpriteGH& pest = _PEST[0];
        Show(pest, body.frame, At(56, 40, 16, 40));  // its centre (64, 60)
        pest.kind = c.kind;
        pest.action = c.action;
        pest.lookup = c.stone ? stoneTABLE : nullptr;
        pest.anchorH = 0x10000 + 64;  // only the low 16 bits count
        pest.anchorV = 4;
        DrawEnemies();
        EXPECT_EQ(Pixel(dest, 64, 30) != kGround, c.thread);
        EXPECT_EQ(Pixel(dest, 64, 52) != kGround, c.thread);  // it ends 8 above the centre
        EXPECT_EQ(Pixel(dest, 64, 53), kGround);
        EXPECT_EQ(Pixel(dest, 64, 4) != kGround, c.thread);  // it starts at the anchor
        EXPECT_EQ(Pixel(dest, 64, 3), kGround);
        EXPECT_EQ(Pixel(dest, 60, 72), c.drawn ? kRed : kGround);
    }
    stoneTABLE = savedStone;
}

// A struck broom standing still flashes green on odd ticks; a burning
// mutant keeps its own recipe even in the blast's action.
TEST_F(CreatureDrawTest, StruckBroomFlashesOnOddTicks)
{
    SetFrame(broomFRAME[5], Picture(0, 0, 16, 16, 0x4210));  // frame 1 of the middle size
    for (UInt16 timer : {3, 4}) {
        SCOPED_TRACE(timer);
        tiledroom::Fill(dest, kGround);
        ClearPools();
        SpriteGH& broom = _BROOM[11];
        Show(broom, broomFRAME, At(10, 10, 16, 16));
        broom.action = broomFRAME_ID;
        broom.frameIndex = 1;
        broom.frameRow = 1;
        broom.mode = 1;
        broom.timer = timer;
        DrawBrooms();
        EXPECT_EQ(broomNum, -1);
        const UInt16 p = Pixel(dest, 15, 15);
        if (timer % 2) {
            EXPECT_GT((p >> 5) & 31, (p >> 10) & 31);  // greener than red
        } else {
            EXPECT_EQ(p, 0x4210);
        }
    }
}

// While he chants (from frame 1 on) or casts, the wizard's magic toggles and
// its two counters run 0..3 once per drawn frame; not while the hero is
// being sent away.
TEST_F(CreatureDrawTest, WizardMagicAdvancesOncePerDrawnFrame)
{
    const SInt16 heroAction = HERO.action;
    const struct Case {
        const char* name;
        SInt16 action;
        SInt8 frame, animDir;
        SInt16 hero;
        bool runs;
    } cases[] = {
        {"chanting", wizchantFRAME_ID, 1, 1, 0, true},
        {"starting to chant", wizchantFRAME_ID, 0, 1, 0, false},
        {"chant ending", wizchantFRAME_ID, 3, -1, 0, false},
        {"casting", wizcastFRAME_ID, 0, -1, 0, true},
        {"reading", wizreadFRAME_ID, 1, 1, 0, false},
        {"hero leaving", wizcastFRAME_ID, 0, 1, teleportFRAME_ID, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPools();
        Boss& wizard = _BOSS[0];
        wizard.on = 1;
        wizard.action = c.action;
        wizard.frameIndex = c.frame;
        wizard.animDir = c.animDir;
        wizard.extraFlags[0] = 0;
        wizard.extraFlags[1] = 2;
        HERO.action = c.hero;
        std::string seen;
        for (int frame = 0; frame < 3; ++frame) {
            DrawWizard();
            seen += std::to_string(wizard.timer2) + std::to_string(wizard.extraFlags[0]) +
                    std::to_string(wizard.extraFlags[1]) + " ";
        }
        EXPECT_EQ(seen, c.runs ? "113 020 131 " : "002 002 002 ");
        EXPECT_EQ(bossNum, -1);
    }
    HERO.action = heroAction;
}

// A mosquito switched on in the band below the view is drawn once the view
// scrolls onto it: its clip is the room, not the view it was switched on in.
TEST_F(CreatureDrawTest, PestSwitchedOnBelowTheViewIsDrawnOnceTheViewReachesIt)
{
    const Rect wing = Picture(0, 0, 16, 16, kRed);
    SetFrame(mosquitoFRAME[0], wing);
    SetFrame(mosquitoFRAME[1], wing);
    // The view shows the room's top half in the destination's top half.
    const Rect half{0, 0, 48, 128};
    room.SetDestRect(&half);
    room.SetXY(0, 0);
    viewRECT = half;
    ActivateMosquito(At(48, 64, 32, 32), 2 * tiledroom::kColumns + 1, 0);  // room centre (64, 80)
    ASSERT_GE(pestNum, 0);
    SpriteGH& mosquito = _PEST[UInt32(pestNum)];
    ASSERT_TRUE(mosquito.on);

    room.SetXY(0, 48);  // the room's bottom half in view
    mosquito.SetDrawRect();
    DrawEnemies();
    EXPECT_EQ(Pixel(dest, 64, 32), kRed);
    EXPECT_EQ(Pixel(dest, 64, 44), kGround);
}

}  // namespace
