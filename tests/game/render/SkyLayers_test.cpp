// Scrolling layers: the wrapping strip's parts, the forest foreground, the
// hedge maze's back strip and its cached scaling, and the sky cover.
#include "game/render/SkyLayers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/rooms/Levels.h"
#include "game/render/GameView.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"

namespace {

constexpr UInt16 kSkyKey = 0x7FFF;
constexpr UInt16 kUntouched = 0x0421;

ScrollLayer Layer640()
{
    ScrollLayer l{};
    l.pict = Rect{0, 0, 64, 640};
    l.dest = Rect{376, 0, 440, 640};
    l.Init(0);
    return l;
}

TEST(ScrollLayerTest, PositionsWrapIntoThePicture)
{
    const struct {
        SInt16 start;
        SInt16 offset;
        UInt8 absolute;
        SInt16 position;
    } cases[] = {
        {0, 700, 1, 60}, {5, 10, 0, 635}, {0, 1919, 1, 639}, {100, -600, 0, 60}, {0, 640, 1, 0}, {0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        ScrollLayer l = Layer640();
        l.Init(c.start);
        l.Scroll(c.offset, c.absolute);
        EXPECT_EQ(l.position, c.position) << c.start << " " << c.offset << " " << int(c.absolute);
    }
    ScrollLayer l = Layer640();
    l.ScrollTo(640);
    EXPECT_EQ(l.position, 0);
    l.ScrollTo(100000);
    EXPECT_EQ(l.position, 100000 % 640);
}

TEST(ScrollLayerTest, TwoPartsCoverTheDestinationSeamlessly)
{
    ScrollLayer l = Layer640();
    EXPECT_EQ(l.src1, (Rect{0, 0, 64, 640}));
    EXPECT_EQ(l.dst1, (Rect{376, 0, 440, 640}));
    EXPECT_LE(l.src2.right, l.src2.left);
    l.ScrollTo(100);
    EXPECT_EQ(l.src1, (Rect{0, 100, 64, 640}));
    EXPECT_EQ(l.dst1, (Rect{376, 0, 440, 540}));
    EXPECT_EQ(l.src2, (Rect{0, 0, 64, 100}));
    EXPECT_EQ(l.dst2, (Rect{376, 540, 440, 640}));
    // Every position: destination column x shows picture column
    // (position + x) mod 640, from exactly one part.
    for (SInt32 p = 0; p < 1280; p += 7) {
        l.ScrollTo(p);
        const SInt32 w1 = std::max(0, l.src1.right - l.src1.left), w2 = std::max(0, l.src2.right - l.src2.left);
        ASSERT_EQ(w1 + w2, 640) << p;
        for (SInt32 x = 0; x < 640; x += 13) {
            const SInt32 column = x < w1 ? l.src1.left + x : l.src2.left + (x - (l.dst2.left - l.dest.left));
            ASSERT_EQ(column, (p % 640 + x) % 640) << p << " " << x;
        }
        EXPECT_EQ(l.dst1.right - l.dst1.left, w1);
        EXPECT_EQ(l.dst2.right - l.dst2.left, w2);
    }
}

// Pixmaps made for a test and the globals they stand in for, put back after.
struct Pixmaps {
    ~Pixmaps()
    {
        for (auto& [global, saved, made] : held) {
            DestroyPixMap(&made);
            *global = saved;
        }
    }
    mac::PixMapHandle Make(mac::PixMapHandle* global, SInt16 w, SInt16 h, UInt16 fill)
    {
        const Rect r{0, 0, h, w};
        mac::PixMapHandle p = nullptr;
        EXPECT_EQ(CreatePixMap(16, &p, &r, 1, 0, 0), 0);
        for (SInt16 y = 0; y < h; ++y)
            for (SInt16 x = 0; x < w; ++x) Px(p, x, y) = fill;
        held.push_back({global, *global, p});
        *global = p;
        return p;
    }
    static UInt16& Px(mac::PixMapHandle p, SInt32 x, SInt32 y)
    {
        return reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(p) + y * mac::GetPixRowBytes(p))[x];
    }
    struct Held {
        mac::PixMapHandle* global;
        mac::PixMapHandle saved, made;
    };
    std::vector<Held> held;
};

TEST(ForestForegroundTest, ScrollsAtFourThirdsOfTheViewAndSkipsTheKeyColour)
{
    Pixmaps pm;
    mac::PixMapHandle fore = pm.Make(&scrollPMAP, 640, 64, 0);
    for (SInt16 y = 0; y < 64; ++y)
        for (SInt16 x = 0; x < 640; ++x) Pixmaps::Px(fore, x, y) = y < 32 ? kSkyKey : UInt16(x + 1);
    mac::PixMapHandle build = pm.Make(&buildPMAP, 640, 480, kUntouched);
    const SInt16 savedX = mainLEVEL.levelX;
    const UInt8 savedFlag = levelEXTRA.scrollForeground;
    const Rect savedMain = mainRECT;
    mainRECT = Rect{0, 0, 480, 640};

    levelEXTRA.scrollForeground = 1;
    const struct {
        SInt16 viewH;
        SInt16 position;
    } cases[] = {{3, 4}, {480, 0}, {0, 0}, {600, 160}};
    for (const auto& c : cases) {
        mainLEVEL.levelX = c.viewH;
        DrawScrollingForeground();
        EXPECT_EQ(foreSCROLL.position, c.position) << c.viewH;
        for (SInt16 x : {0, 1, 300, 639})
            EXPECT_EQ(Pixmaps::Px(build, x, 439), (c.position + x) % 640 + 1) << c.viewH << " " << x;
        EXPECT_EQ(Pixmaps::Px(build, 10, 400), kUntouched) << "the key colour is skipped";
        EXPECT_EQ(Pixmaps::Px(build, 10, 375), kUntouched) << "nothing above the strip";
    }
    levelEXTRA.scrollForeground = 0;
    Pixmaps::Px(build, 5, 439) = kUntouched;
    DrawScrollingForeground();
    EXPECT_EQ(Pixmaps::Px(build, 5, 439), kUntouched);

    mainLEVEL.levelX = savedX;
    levelEXTRA.scrollForeground = savedFlag;
    mainRECT = savedMain;
}

TEST(MazeStripTest, ScaledIntoItsOwnPixmapOnlyWhenTheCameraHeightChanges)
{
    InitScaleTable();
    Pixmaps pm;
    mac::PixMapHandle strip = pm.Make(&backStripPMAP, 640, 320, 0);
    for (SInt16 y = 0; y < 84; ++y)
        for (SInt16 x = 0; x < 640; ++x) Pixmaps::Px(strip, x, y) = UInt16(y * 32 + (x & 31));
    mac::PixMapHandle scaled = pm.Make(&mazeStripPMAP, 640, 480, kUntouched);
    mac::PixMapHandle save = pm.Make(&savePMAP, 640, 480, kUntouched);
    pm.Make(&buildPMAP, 640, 480, kUntouched);
    const SInt16 savedOffset = mountainsOffset;
    const UInt8 savedSmooth = PREFS.smoothScaling;
    const ScrollLayer savedLayer = backSCROLL;
    backSCROLL.pict = Rect{0, 0, 84, 640};
    backSCROLL.dest = Rect{280, 0, 364, 640};
    backSCROLL.Init(0);

    for (UInt8 smooth : {0, 1}) {
        PREFS.smoothScaling = smooth;
        oldMazePict = Rect{0, 0, 0, 0};
        mountainsOffset = 0;
        DrawBackStripFade();
        EXPECT_EQ(oldMazePict, (Rect{0, 0, 168, 640})) << int(smooth);
        // Twice as tall: the strip's row 20 shows at rows 40 and 41.
        EXPECT_EQ(Pixmaps::Px(scaled, 3, 40), 20 * 32 + 3) << int(smooth);
        EXPECT_EQ(Pixmaps::Px(scaled, 3, 41), 20 * 32 + 3) << int(smooth);

        // The same height eight rows at a time: the cached copy stays.
        Pixmaps::Px(strip, 3, 20) = 1;
        mountainsOffset = -7;
        DrawBackStripFade();
        EXPECT_EQ(Pixmaps::Px(scaled, 3, 40), 20 * 32 + 3) << int(smooth);
        mountainsOffset = -8;
        DrawBackStripFade();
        EXPECT_EQ(oldMazePict.bottom, 169) << int(smooth);
        EXPECT_EQ(Pixmaps::Px(scaled, 3, 41), 1) << int(smooth);
        Pixmaps::Px(strip, 3, 20) = 20 * 32 + 3;
        // A camera far above the strip's room grows it only to its pixmap.
        mountainsOffset = -30000;
        DrawBackStripFade();
        EXPECT_EQ(oldMazePict.bottom, 480) << int(smooth);
    }
    for (SInt16 y = 0; y < 480; y += 3)
        for (SInt16 x = 0; x < 640; x += 5) ASSERT_EQ(Pixmaps::Px(save, x, y), kUntouched) << "savePMAP is not used";

    backSCROLL = savedLayer;
    mountainsOffset = savedOffset;
    PREFS.smoothScaling = savedSmooth;
    DisposeScaleTable();
}

}  // namespace
