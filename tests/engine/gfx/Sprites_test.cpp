#include "engine/gfx/Sprites.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Appl.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/PixMaps.h"

namespace {

void ExpectRGBA(const RGBAColor& c, UInt16 r, UInt16 g, UInt16 b, UInt16 a)
{
    EXPECT_EQ(c.red, r);
    EXPECT_EQ(c.green, g);
    EXPECT_EQ(c.blue, b);
    EXPECT_EQ(c.alpha, a);
}

// ---------------------------------------------------------------------------
// Colour records

TEST(RGBAColor, StartsNeutralAndResetsToNeutral)
{
    RGBAColor c;
    ExpectRGBA(c, 32, 32, 32, 32);
    c.red = 1;
    c.alpha = 2;
    c.Reset();
    ExpectRGBA(c, 32, 32, 32, 32);
}

TEST(RGBAColor, SetBrightSetsTheThreeChannelsSignExtended)
{
    RGBAColor c;
    c.red = 40, c.green = 20, c.blue = 10, c.alpha = 8;
    c.SetBright(16);
    ExpectRGBA(c, 16, 16, 16, 8);
    c.SetBright(-1);
    ExpectRGBA(c, 0xFFFF, 0xFFFF, 0xFFFF, 8);
}

TEST(RGBAColor, TempRGBAIsOneSharedRecord)
{
    RGBAColor* a = TempRGBA(1, 2, 3, 4);
    ExpectRGBA(*a, 1, 2, 3, 4);
    RGBAColor* b = TempRGBA(64, 0, 32, 16);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, &tempRGBA);
    ExpectRGBA(*a, 64, 0, 32, 16);
}

TEST(RGBAColor, IndexToRGB16RepeatsTheFiveBits)
{
    struct Case {
        int pixel;
        UInt16 r, g, b;
    };
    const Case cases[] = {
        {0x7FFF, 65535, 65535, 65535}, {0x0421, 2114, 2114, 2114}, {0xFFFF, 65535, 65535, 65535}, {0x8000, 0, 0, 0},
        {0x4000, 33825, 0, 0},         {0x001F, 0, 0, 65535},
    };
    for (const Case& c : cases) {
        mac::RGBColor rgb{1, 1, 1};
        IndexToRGB_16(c.pixel, rgb);
        EXPECT_EQ(rgb.red, c.r) << c.pixel;
        EXPECT_EQ(rgb.green, c.g) << c.pixel;
        EXPECT_EQ(rgb.blue, c.b) << c.pixel;
    }
}

TEST(GradientRGB, StartsEmptyWithItsArrayNamed)
{
    GradientRGB g;
    EXPECT_EQ(g.count, 0);
    EXPECT_EQ(g.positions, nullptr);
    EXPECT_EQ(g.colors.Size(), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g.colors.Name() + 1), g.colors.Name()[0]), "(unnamed)");
}

// ---------------------------------------------------------------------------
// Sprites

TEST(SpriteClass, StartsOffWithFourPartsNamedPart)
{
    SpriteClass s;
    EXPECT_EQ(s.on, 0);
    EXPECT_EQ(s.copyOn, 0);
    ASSERT_EQ(s.parts.Size(), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.parts.Name() + 1), s.parts.Name()[0]), "part");
    for (UInt32 i = 0; i < 4; ++i) EXPECT_EQ(s.parts[i].on, 0);
    ExpectRGBA(s.spriteColor, 32, 32, 32, 32);
}

TEST(SpriteClass, ActivateMakesOldAndAreaRectsTheRect)
{
    SpriteClass s;
    s.rect = Rect{10, 20, 50, 60};
    s.oldRect = Rect{0, 0, 5, 5};
    s.area = Rect{0, 0, 100, 100};
    s.clipRect = Rect{0, 0, 200, 300};
    s.parts[1].SetOn(1);
    s.parts[1].rect = Rect{12, 22, 14, 24};
    s.parts[2].rect = Rect{1, 1, 2, 2};
    s.Activate();
    EXPECT_EQ(s.on, 1);
    EXPECT_EQ(s.copyOn, 1);
    EXPECT_EQ(s.oldRect, s.rect);
    EXPECT_EQ(s.area, s.rect);
    EXPECT_EQ(s.drawRect, s.rect);
    EXPECT_EQ(s.drawClipRect, s.clipRect);
    EXPECT_EQ(s.parts[1].drawRect, s.parts[1].rect);
    EXPECT_EQ(s.parts[2].drawRect, (Rect{0, 0, 0, 0}));  // a part that is off keeps its draw rect
}

TEST(SpriteClass, SetDrawRectIgnoresASpriteThatIsOff)
{
    SpriteClass s;
    s.rect = Rect{1, 2, 3, 4};
    s.SetDrawRect();
    EXPECT_EQ(s.drawRect, (Rect{0, 0, 0, 0}));
}

TEST(SpriteClass, CalcFlipHOnlyForFacingLeft)
{
    SpriteClass s;
    const std::pair<SInt8, SInt8> cases[] = {{-1, 1}, {0, 0}, {1, 0}, {-2, 0}};
    for (auto [facing, flip] : cases) {
        s.facing = facing;
        s.flipH = 7;
        EXPECT_EQ(s.CalcFlipH(), flip) << int(facing);
        EXPECT_EQ(s.flipH, flip);
    }
}

TEST(SpriteClass, CopyFlagAndArea)
{
    SpriteClass s;
    s.Activate();
    s.TurnOffCopy();
    EXPECT_EQ(s.CopyOn(), 1);  // still on: kept
    s.SetOn(0);
    s.TurnOffCopy();
    EXPECT_EQ(s.CopyOn(), 0);
    s.rect = Rect{10, 10, 20, 20};
    s.oldRect = Rect{5, 15, 12, 30};
    s.MakeArea();
    EXPECT_EQ(*s.GetArea(), (Rect{5, 10, 20, 30}));
    s.parts[0].SetOn(1);
    s.DisableParts();
    EXPECT_EQ(s.parts[0].on, 0);
}

TEST(OffsetSprite, MovesTheSpriteAndItsPartsThatAreOn)
{
    SpriteClass s;
    s.rect = Rect{10, 20, 30, 40};
    s.oldRect = Rect{1, 1, 2, 2};
    s.drawRect = Rect{3, 3, 4, 4};
    for (UInt32 i = 0; i < 4; ++i) s.parts[i].rect = Rect{SInt16(i), SInt16(i), SInt16(i + 5), SInt16(i + 5)};
    s.parts[0].SetOn(1);
    s.parts[2].SetOn(1);

    OffsetSprite(s, 3, -2);
    EXPECT_EQ(s.rect, (Rect{8, 23, 28, 43}));
    EXPECT_EQ(s.parts[0].rect, (Rect{-2, 3, 3, 8}));
    EXPECT_EQ(s.parts[1].rect, (Rect{1, 1, 6, 6}));  // off: not moved
    EXPECT_EQ(s.parts[2].rect, (Rect{0, 5, 5, 10}));
    EXPECT_EQ(s.oldRect, (Rect{1, 1, 2, 2}));
    EXPECT_EQ(s.drawRect, (Rect{3, 3, 4, 4}));

    OffsetSprite(s, -3, 2);
    EXPECT_EQ(s.rect, (Rect{10, 20, 30, 40}));
    for (UInt32 i = 0; i < 4; ++i)
        EXPECT_EQ(s.parts[i].rect, (Rect{SInt16(i), SInt16(i), SInt16(i + 5), SInt16(i + 5)}));
}

// ---------------------------------------------------------------------------
// The global sprite list

// Visits of each sprite in a walk from firstSPRITE (bounded, so that a loop
// shows up as too many visits rather than a hang).
int Visits(const SpriteClass* s)
{
    int n = 0, steps = 0;
    for (const SpriteClass* p = firstSPRITE; p && steps < 10000; p = p->links.next, ++steps)
        if (p == s) ++n;
    return n;
}

int Walked()
{
    int steps = 0;
    for (const SpriteClass* p = firstSPRITE; p && steps < 10000; p = p->links.next) ++steps;
    return steps;
}

TEST(SpriteList, SpritesJoinInConstructionOrderAndLeaveWhenDestroyed)
{
    SpriteClass* const before = lastSPRITE;
    const UInt16 n0 = numSPRITES;
    {
        SpriteClass a, b, c;
        EXPECT_EQ(a.links.previous, before);
        EXPECT_EQ(before ? before->links.next : firstSPRITE, &a);
        EXPECT_EQ(a.links.next, &b);
        EXPECT_EQ(b.links.previous, &a);
        EXPECT_EQ(b.links.next, &c);
        EXPECT_EQ(c.links.next, nullptr);
        EXPECT_EQ(lastSPRITE, &c);
        EXPECT_EQ(numSPRITES, n0 + 3);
        EXPECT_EQ(Walked(), numSPRITES);
        {
            SpriteClass d(b);  // a copy is a sprite of its own, listed last
            EXPECT_EQ(c.links.next, &d);
            EXPECT_EQ(lastSPRITE, &d);
        }
        EXPECT_EQ(lastSPRITE, &c);
        EXPECT_EQ(c.links.next, nullptr);
    }
    EXPECT_EQ(lastSPRITE, before);
    EXPECT_EQ(numSPRITES, n0);
    EXPECT_EQ(Walked(), numSPRITES);
}

TEST(SpriteList, CopyingASpriteNeverCopiesItsListLinks)
{
    SpriteClass* const before = lastSPRITE;
    SpriteClass a, b, c;
    b.rect = Rect{1, 2, 3, 4};
    b.action = 17;
    b.spriteColor.red = 5;
    b.anchorH = 99;
    b.type = 8;
    b.parts[2].SetOn(1);
    b.parts[2].rect = Rect{5, 6, 7, 8};
    b.SetOn(1);

    a = b;
    EXPECT_EQ(a.links.previous, before);
    EXPECT_EQ(a.links.next, &b);
    EXPECT_EQ(a.rect, b.rect);
    EXPECT_EQ(a.action, 17);
    EXPECT_EQ(a.spriteColor.red, 5);
    EXPECT_EQ(a.anchorH, 99);
    EXPECT_EQ(a.type, 8);
    ASSERT_EQ(a.parts.Size(), 4u);
    EXPECT_EQ(a.parts[2].on, 1);
    EXPECT_EQ(a.parts[2].rect, (Rect{5, 6, 7, 8}));
    EXPECT_NE(a.parts.Data(), b.parts.Data());

    c.SetTo(a);
    EXPECT_EQ(c.links.previous, &b);
    EXPECT_EQ(c.links.next, nullptr);
    EXPECT_EQ(c.rect, b.rect);
    b.SetTo(b);
    EXPECT_EQ(b.rect, (Rect{1, 2, 3, 4}));
    for (const SpriteClass* s : {&a, &b, &c}) EXPECT_EQ(Visits(s), 1);
    EXPECT_EQ(Walked(), numSPRITES);

    // The walks visit every sprite that is on, once.
    c.SetOn(0);
    a.rect = Rect{10, 10, 20, 20};
    c.rect = Rect{30, 30, 40, 40};
    SetSpriteOldRects();
    EXPECT_EQ(a.oldRect, a.rect);
    EXPECT_EQ(b.oldRect, b.rect);
    EXPECT_EQ(c.oldRect, (Rect{0, 0, 0, 0}));
    SetSpriteDrawRects();
    EXPECT_EQ(a.drawRect, a.rect);
    EXPECT_EQ(c.drawRect, (Rect{0, 0, 0, 0}));
}

TEST(SpriteClass, ResetGivesTheResetValuesAndKeepsTheRest)
{
    SpriteClass s;
    EXPECT_EQ(s.type, -1);
    EXPECT_EQ(s.animDir, 1);
    EXPECT_EQ(s.glow, 24);
    EXPECT_EQ(s.generator, -1);
    EXPECT_EQ(s.scale, 65536);
    EXPECT_EQ(s.prevAnchorH, 0);
    EXPECT_EQ(s.ClassSize(), sizeof(SpriteClass));

    s.SetType(7);
    s.clipRect = Rect{1, 1, 9, 9};
    s.glowColor = 3;
    s.animDir = -1;
    s.velH = 4;
    s.nextAction = 12;
    s.realRect = s.extraRect = Rect{1, 2, 3, 4};
    s.lookup = reinterpret_cast<Ptr>(&s);
    s.spriteColor.SetBright(3);
    s.parts[3].SetOn(1);
    s.parts[3].spare = 1;
    s.shiftH = 5;
    s.Reset();
    EXPECT_EQ(s.type, 7);
    EXPECT_EQ(s.clipRect, (Rect{1, 1, 9, 9}));
    EXPECT_EQ(s.glowColor, 3);
    EXPECT_EQ(s.animDir, 1);
    EXPECT_EQ(s.velH, 0);
    EXPECT_EQ(s.nextAction, 0);
    EXPECT_EQ(s.realRect, (Rect{0, 0, 0, 0}));
    EXPECT_EQ(s.extraRect, (Rect{0, 0, 0, 0}));
    EXPECT_EQ(s.lookup, nullptr);
    ExpectRGBA(s.spriteColor, 32, 32, 32, 32);
    EXPECT_EQ(s.parts[3].on, 0);
    EXPECT_EQ(s.parts[3].spare, 0);
    EXPECT_EQ(s.shiftH, 0);
}

// ---------------------------------------------------------------------------
// Frames, geometry and alignment

// Three frames of one animation on a sheet.
struct StepFrames {
    Frame f[3];
    StepFrames()
    {
        f[0].SetArrayName("stepFRAME"_p);
        f[0].SetArraySize(3);
        f[0].SetFrameCount(3);
        f[0].setFrame(0, 0, 10, 20);  // 10 x 20
        f[0].SetAlignPoint(0, 5, 10);
        f[0].SetAlignPoint(1, 3, 5);
        f[1].setFrame(20, 0, 32, 22);  // 12 x 22
        f[1].SetAlignPoint(0, 28, 12);
        f[2].setFrame(40, 0, 50, 20);
    }
};

TEST(SpriteClass, SetFrameAndGetFrame)
{
    StepFrames frames;
    SpriteClass s;
    int sheet = 0, alpha = 0, own = 0;
    s.pixMap = reinterpret_cast<mac::PixMapHandle>(&own);
    s.SetFrame(nullptr);
    EXPECT_EQ(s.frame, nullptr);
    EXPECT_EQ(s.GetFrame(0), nullptr);

    s.SetFrame(frames.f);  // frames without a sheet: the sprite keeps its own
    EXPECT_EQ(s.frame, frames.f);
    EXPECT_EQ(s.frames.count, 3);
    EXPECT_EQ(s.frames[2], &frames.f[2]);
    EXPECT_EQ(s.pixMap, reinterpret_cast<mac::PixMapHandle>(&own));
    EXPECT_EQ(s.GetFrame(2), &frames.f[2]);
    EXPECT_EQ(s.GetFrame(3), nullptr);
    EXPECT_EQ(s.GetFrame(-1), nullptr);
    Str31 name;
    s.ActionString(name);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "stepFRAME");

    frames.f[0].pixMap = reinterpret_cast<mac::PixMapHandle>(&sheet);
    frames.f[0].alphaPixMap = reinterpret_cast<mac::PixMapHandle>(&alpha);
    s.SetFrame(frames.f);
    EXPECT_EQ(s.pixMap, frames.f[0].pixMap);
    EXPECT_EQ(s.alphaPixMap, frames.f[0].alphaPixMap);
}

TEST(SpriteGeometry, HotRectsAndPointsAreMappedAndMirrored)
{
    Frame f;
    f.frameRect = Rect{0, 0, 40, 30};
    f.hotItems(1, 1);
    f.hotRect[0] = Rect{10, 5, 30, 15};
    f.setHotPoint(0, 4, 6);
    f.SetAlignPoint(2, 7, 8);
    f.SetArraySize(1);
    SpriteClass s;
    s.SetFrame(&f);
    s.rect = Rect{100, 200, 140, 230};

    EXPECT_EQ(GetHotRect(&s, 0), (Rect{110, 205, 130, 215}));
    EXPECT_EQ(GetHotRect(&s, 1), (Rect{0, 0, 0, 0}));
    Point p;
    GetHotPoint(&s, 0, &p);
    EXPECT_EQ(p, (Point{106, 204}));
    EXPECT_EQ(GetAlignPoint(&s, 2), (Point{108, 207}));
    EXPECT_EQ(IsValidAlignPoint(&s, 2), 1);
    EXPECT_EQ(IsValidAlignPoint(&s, 3), 0);

    s.flipH = 1;
    EXPECT_EQ(GetHotRect(&s, 0), (Rect{110, 215, 130, 225}));
    GetHotPoint(&s, 0, &p);
    EXPECT_EQ(p, (Point{106, 226}));
    EXPECT_EQ(GetAlignPoint(&s, 2), (Point{108, 223}));
    EXPECT_EQ(GetAlignPoint(&s, 3), (Point{0, 0}));  // undefined stays (0, 0) when flipped

    SetSpriteReal(&s, 1);
    EXPECT_EQ(s.realRect, (Rect{110, 215, 130, 225}));
    f.hotRect[0] = Rect{0, 0, 0, 0};
    SetSpriteReal(&s, 0);
    EXPECT_EQ(s.realRect, (Rect{100, 230, 100, 230}));  // the empty rect, mapped and mirrored
    SetSpriteReal(&s, 1);
    EXPECT_EQ(s.realRect, s.rect);
}

TEST(SpriteGeometry, SizingKeepsTheNamedEdgeOrCentre)
{
    Frame f;
    f.setFrame(0, 0, 10, 30);  // 10 x 30
    struct Case {
        SInt8 h, v;
        UInt16 turns;
        Rect expected;
    };
    const Case cases[] = {
        {0, 0, 0, Rect{95, 115, 125, 125}},   {-1, -1, 0, Rect{90, 130, 120, 140}},
        {1, 1, 0, Rect{100, 100, 130, 110}},  {0, 0, 1, Rect{105, 105, 115, 135}},
        {0, 0, 3, Rect{105, 105, 115, 135}},  {0, 0, 2, Rect{95, 115, 125, 125}},
    };
    for (const Case& c : cases) {
        SpriteClass s;
        s.rect = Rect{100, 100, 120, 140};  // 40 x 20
        s.quarterTurns = c.turns;
        SetRectToFrame2(&s, &f, c.h, c.v);
        EXPECT_EQ(s.rect, c.expected) << int(c.h) << "," << int(c.v) << " turns " << c.turns;
        EXPECT_EQ(rectW, c.expected.right - c.expected.left);
        EXPECT_EQ(rectH, c.expected.bottom - c.expected.top);
    }
    Rect r{100, 100, 120, 140};
    SetRectToFrame_Angle(&r, &f, 0, 0);
    EXPECT_EQ(r, (Rect{105, 105, 115, 135}));
}

TEST(SpriteAlignment, AlignSpritePutsOneAlignPointOnTheOther)
{
    StepFrames fa;
    Frame fb;
    fb.setFrame(50, 0, 90, 30);  // 40 x 30
    fb.SetAlignPoint(2, 60, 10);
    fb.SetArraySize(1);

    SpriteClass b;
    b.SetFrame(&fb);
    b.rect = Rect{100, 200, 130, 240};  // align point 2 at (210, 110)

    struct Case {
        UInt16 aFlipH, aFlipV, turns, bFlipH;
        Rect expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0, Rect{105, 207, 125, 217}},  // point 1 (3, 5) on (210, 110)
        {1, 0, 0, 0, Rect{105, 203, 125, 213}},  // mirrored: 7 from the right edge
        {0, 1, 0, 0, Rect{95, 207, 115, 217}},   // 15 from the bottom
        {0, 0, 0, 1, Rect{105, 227, 125, 237}},  // b mirrored: the target is (230, 110)
        {0, 0, 1, 0, Rect{107, 195, 117, 215}},  // a quarter turn: 20 wide, 10 high
        {0, 0, 1, 1, Rect{107, 195, 117, 215}},  // ... extending left of (230 - 15)
    };
    for (const Case& c : cases) {
        SpriteClass a;
        a.SetFrame(fa.f);
        a.rect = Rect{0, 0, 20, 10};
        a.flipH = c.aFlipH;
        a.flipV = c.aFlipV;
        a.quarterTurns = c.turns;
        b.flipH = c.bFlipH;
        AlignSprite(&a, 1, &b, 2);
        EXPECT_EQ(a.rect, c.expected) << c.aFlipH << c.aFlipV << c.turns << c.bFlipH;
    }
    b.flipH = 0;

    // Null sprites are ignored.
    AlignSprite(nullptr, 1, &b, 2);
    SpriteClass a;
    a.rect = Rect{1, 2, 3, 4};
    AlignSprite(&a, 1, &b, 2);  // a shows no frame
    EXPECT_EQ(a.rect, (Rect{1, 2, 3, 4}));

    // A part takes the parent's flips and turn before it is aligned.
    a.SetFrame(fa.f);
    b.flipH = 1;
    b.quarterTurns = 0;
    a.parts[0].rect = Rect{1, 2, 3, 4};
    AlignPart(&a.parts[0], 1, &b, 2);
    EXPECT_EQ(a.parts[0].flipH, 1);  // the part shows no frame: flips taken, nothing moved
    EXPECT_EQ(a.parts[0].rect, (Rect{1, 2, 3, 4}));
    a.parts[0].flipH = 0;
    a.parts[0].SetFrame(fa.f);
    AlignPart(&a.parts[0], 1, &b, 2);
    EXPECT_EQ(a.parts[0].flipH, 1);
    EXPECT_EQ(a.parts[0].rect, (Rect{105, 223, 125, 233}));  // 7 left of 230
    SpriteClass x;
    x.SetFrame(fa.f);
    AlignSpriteToPart(&x, 1, &a, 0, 1);
    EXPECT_EQ(GetAlignPoint(&x, 1), GetAlignPoint(&a.parts[0], 1));
    EXPECT_EQ(GetAlignPoint(&x, 1), (Point{110, 230}));
}

TEST(SpriteAlignment, AlignSpriteToCoord)
{
    StepFrames fa;
    SpriteClass a;
    a.SetFrame(fa.f);
    AlignSpriteToCoord(&a, 1, 50, 60);
    EXPECT_EQ(a.rect, (Rect{55, 47, 75, 57}));
    EXPECT_EQ(GetAlignPoint(&a, 1), (Point{60, 50}));
    a.quarterTurns = 1;
    AlignSpriteToCoord(&a, 1, 50, 60);
    EXPECT_EQ(a.rect, (Rect{57, 35, 67, 55}));
}

TEST(SpriteAlignment, AlignNextStepKeepsTheAlignPointInTheRoom)
{
    StepFrames fa;
    for (UInt16 flip : {UInt16(0), UInt16(1)}) {
        SpriteClass s;
        s.SetFrame(fa.f);
        s.frameIndex = 1;
        s.rect = Rect{100, 50, 122, 62};
        s.flipH = flip;
        s.animDir = -1;
        const Point before = GetAlignPoint(&s, 0);
        AlignNextStep(&s, 0, -1);
        EXPECT_EQ(s.frameIndex, 0);
        EXPECT_EQ(GetAlignPoint(&s, 0), before) << flip;
        EXPECT_EQ(s.rect.right - s.rect.left, 10);
        EXPECT_EQ(s.rect.bottom - s.rect.top, 20);
        AlignNextStep(&s, 0, 1);  // an explicit step
        EXPECT_EQ(s.frameIndex, 1);
        EXPECT_EQ(GetAlignPoint(&s, 0), before);
    }
}

TEST(SpriteAlignmentDeathTest, AlignNextStepWithoutADirectionIsFatal)
{
    StepFrames fa;
    SpriteClass s;
    s.SetFrame(fa.f);
    s.animDir = 0;
    EXPECT_EXIT(AlignNextStep(&s, 0, -1), ::testing::ExitedWithCode(1), "animation direction value of 0");
}

TEST(SpriteAlignment, AlignNextActionSwitchesArraysThroughTheFrameList)
{
    StepFrames step;
    Frame stand[1];
    Frame walk[2];
    walk[1].setFrame(0, 0, 14, 16);
    walk[1].SetAlignPoint(2, 7, 9);
    Frame* list[4] = {};
    SInt16 count = 0;
    RegisterFrameArray(list, &count, stand, "standFRAME"_p);
    RegisterFrameArray(list, &count, walk, "walkFRAME"_p);
    Frame** const savedList = APPL.frameList;
    SInt16* const savedCount = APPL.frameCount;
    APPL.frameList = list;
    APPL.frameCount = &count;

    SpriteClass s;
    s.SetFrame(step.f);
    s.action = 5;
    s.frameIndex = 1;
    s.stepCount = 9;
    s.rect = Rect{100, 50, 122, 62};
    s.parts[1].SetOn(1);
    const Point before = GetAlignPoint(&s, 0);
    AlignNextAction(&s, 1, 1, 0, 2);
    EXPECT_EQ(s.frame, walk);
    EXPECT_EQ(s.action, 1);
    EXPECT_EQ(s.prevAction, 5);
    EXPECT_EQ(s.frameIndex, 1);
    EXPECT_EQ(s.stepCount, 0);
    EXPECT_EQ(s.parts[1].on, 0);
    EXPECT_EQ(s.rect, (Rect{103, 51, 119, 65}));
    EXPECT_EQ(GetAlignPoint(&s, 2), before);

    // Arrays and frames that are not registered change nothing.
    const Rect kept = s.rect;
    AlignNextAction(&s, 2, 0, 0, -1);
    AlignNextAction(&s, 1, 2, 0, -1);
    EXPECT_EQ(s.rect, kept);
    EXPECT_EQ(s.action, 1);

    APPL.frameList = savedList;
    APPL.frameCount = savedCount;
}

// ---------------------------------------------------------------------------
// Rects and ports

TEST(QuickRect, BuildsRectsFromEdgesOrSizes)
{
    QuickRect a(10, 20, 30, 40);
    EXPECT_EQ(static_cast<Rect&>(a), (Rect{20, 10, 40, 30}));
    QuickRect2 b(10, 20, 30, 40);
    EXPECT_EQ(static_cast<Rect&>(b), (Rect{20, 10, 60, 40}));
    Rect* p = b;
    EXPECT_EQ(p, static_cast<Rect*>(&b));
    QuickRect2 wraps(32760, 0, 10, 1);  // 16-bit sums
    EXPECT_EQ(wraps.right, SInt16(-32766));
}

TEST(SetPort, MakesTheWindowsPortOrThePixmapsWorldCurrent)
{
    mac::CGrafPtr savedPort;
    mac::GDHandle savedDevice;
    mac::GetGWorld(&savedPort, &savedDevice);

    mac::OpaqueGrafPtr port{};
    mac::OpaqueWindowPtr window{&port};
    SetPort_(&window, mac::GetMainDevice());
    mac::CGrafPtr current;
    mac::GDHandle device;
    mac::GetGWorld(&current, &device);
    EXPECT_EQ(current, &port);
    EXPECT_EQ(device, mac::GetMainDevice());

    mac::GWorldPtr world;
    Rect r{0, 0, 2, 2};
    ASSERT_EQ(mac::NewGWorld(&world, 8, &r, nullptr, nullptr, 0), mac::noErr);
    EXPECT_EQ(GetPixMapGWorld(mac::GetGWorldPixMap(world)), world);
    SetPort_PixMap(mac::GetGWorldPixMap(world), nullptr);
    mac::GetGWorld(&current, &device);
    EXPECT_EQ(current, world);
    EXPECT_EQ(device, mac::GetGWorldDevice(world));

    mac::SetGWorld(savedPort, savedDevice);
    mac::DisposeGWorld(world);
}

}  // namespace
