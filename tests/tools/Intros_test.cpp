// The built pictures of the engine's logo screen, as the screen draws them:
// the maker's name in letters on the logo and the title, and the logo's
// reflection on the water.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixMaps.h"
#include "platform/Reporter.h"
#include "tests/platform/FileTestSupport.h"

namespace logoscreentest {

using filetest::P;

constexpr UInt16 kKey = 0x7FFF;

struct Picture {
    int width = 0, height = 0;
    std::vector<UInt16> pixels;
    UInt16 At(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? kKey : pixels[std::size_t(y) * width + x];
    }
};

int Red(UInt16 p) { return (p >> 10) & 31; }
int Blue(UInt16 p) { return p & 31; }
// The gold (and the leaf's orange) the names and emblems are drawn in.
bool Golden(UInt16 p) { return p != kKey && Red(p) >= 16 && Red(p) > Blue(p) + 6; }

// The application's own file of the built data, which holds the engine's pictures.
class BuiltLogoScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        const SInt32 dataDir = filetest::DirIDOf(GH3_DATA_FOLDER);
        ASSERT_EQ(FindFile(&app, P("Gloamhold 3.rsrc"), kAnyType, kAnyType, 0, dataDir, 1), mac::noErr);
        ASSERT_EQ(OpenFile(&app, 0, 0, 0), mac::noErr);
        mac::ReporterReset();
    }
    void TearDown() override { CloseFile(&app); }

    // The picture placed at the size the screen gives it.
    Picture Load(const char* name, int width, int height)
    {
        Picture pic;
        const Rect bounds{0, 0, SInt16(height), SInt16(width)};
        mac::PixMapHandle pm = nullptr;
        EXPECT_EQ(CreatePixMap(16, &pm, &bounds, 1, 0, 1), mac::noErr);
        if (!pm) return pic;
        SwitchFile(&app);
        Rect drawn{};
        PlacePicture_Point(mac::FourCC("PICT"), P(name), pm, 0, 0, nullptr, &drawn);
        EXPECT_EQ(drawn.right - drawn.left, width) << name;
        EXPECT_EQ(drawn.bottom - drawn.top, height) << name;
        pic.width = width;
        pic.height = height;
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const UInt16*>(mac::GetPixBaseAddr(pm) + y * mac::GetPixRowBytes(pm));
            pic.pixels.insert(pic.pixels.end(), row, row + width);
        }
        DestroyPixMap(&pm);
        return pic;
    }

    FileClass app;
};

// The golden shapes of a picture that look like letters on one line: each
// a separate patch (4-connected) of a letter's size that is no filled block
// (a letter covers well under its box), all standing on the same baseline
// (within 2 pixels). The count of the largest such group.
int LettersOnALine(const Picture& pic, int minHeight, int maxHeight, int maxWidth)
{
    std::vector<int> seen(pic.pixels.size(), 0);
    std::map<int, int> bottoms;  // bottom row -> letters standing on it
    for (int y0 = 0; y0 < pic.height; ++y0)
        for (int x0 = 0; x0 < pic.width; ++x0) {
            if (seen[std::size_t(y0) * pic.width + x0] || !Golden(pic.At(x0, y0))) continue;
            std::vector<std::pair<int, int>> todo{{x0, y0}};
            seen[std::size_t(y0) * pic.width + x0] = 1;
            int count = 0, left = x0, right = x0, top = y0, bottom = y0;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                ++count;
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (!Golden(pic.At(nx, ny)) || seen[std::size_t(ny) * pic.width + nx]) continue;
                    seen[std::size_t(ny) * pic.width + nx] = 1;
                    todo.push_back({nx, ny});
                }
            }
            const int w = right - left + 1, h = bottom - top + 1;
            if (h >= minHeight && h <= maxHeight && w >= 3 && w <= maxWidth && count < 0.8 * w * h) ++bottoms[bottom];
        }
    int best = 0;
    for (const auto& [row, n] : bottoms) {
        int group = 0;
        for (int r = row; r <= row + 2; ++r) group += bottoms.count(r) ? bottoms[r] : 0;
        best = std::max(best, group);
    }
    return best;
}

// The logo carries the maker's name ("HV") and the title the rest of it
// ("ENTERTAINMENT") in letters: separate letter-sized golden shapes on one
// baseline, not bars, blocks or a lone emblem.
TEST_F(BuiltLogoScreen, TheLogoAndTheTitleSpellTheMakersNameInLetters)
{
    const Picture logo = Load("HV Logo", 288, 80), title = Load("HV Entertainment", 304, 32);
    ASSERT_FALSE(logo.pixels.empty());
    ASSERT_FALSE(title.pixels.empty());
    EXPECT_GE(LettersOnALine(logo, 24, 70, 72), 2) << "the name's letters on the logo";
    EXPECT_GE(LettersOnALine(title, 10, 30, 40), 10) << "the title's letters";
    // The logo ends above its waterline (its last 14 rows lie under the
    // reflection's first ones on the screen): nothing drawn there.
    for (int y = 80 - 14; y < 80; ++y)
        for (int x = 0; x < 288; ++x) ASSERT_EQ(logo.At(x, y), kKey) << x << ", " << y;
}

// The reflection is the logo seen on water: row by row a row of the logo
// (its columns 2 to the right of the reflection's, as the screen places
// them), taken from further up the logo the deeper the row lies; darker
// than the logo and the darker the deeper; and its rows pushed sideways by
// the waves by differing amounts. White pixels (the light on the water,
// which the screen's ripple moves) are left out of the comparison.
TEST_F(BuiltLogoScreen, TheReflectionIsTheLogoUpsideDownDarkerAndRippledAsOnWater)
{
    const Picture logo = Load("HV Logo", 288, 80), water = Load("HV Reflection", 280, 36);
    ASSERT_FALSE(logo.pixels.empty());
    ASSERT_FALSE(water.pixels.empty());
    // The warmth of a pixel: how much redder than blue (the gold against the water).
    auto warmth = [](UInt16 p) { return p == kKey ? 0.0 : std::max(0, Red(p) - Blue(p)); };
    struct Match {
        int row, source, shift;
        double brightness;  // the reflection's red against the logo's
    };
    std::vector<Match> matches;
    for (int r = 0; r < water.height; ++r) {
        int lit = 0;
        for (int x = 0; x < water.width; ++x) lit += warmth(water.At(x, r)) > 2 ? 1 : 0;
        if (lit < 12) continue;
        double best = 0.5;
        Match m{r, -1, 0, 0};
        for (int y = 0; y < logo.height; ++y)
            for (int s = -3; s <= 3; ++s) {
                double dot = 0, a = 0, b = 0;
                for (int x = 0; x < water.width; ++x) {
                    if (water.At(x, r) == kKey) continue;
                    const double u = warmth(water.At(x, r)), v = warmth(logo.At(x + 2 + s, y));
                    dot += u * v, a += u * u, b += v * v;
                }
                const double corr = a > 0 && b > 0 ? dot / std::sqrt(a * b) : 0;
                if (corr > best + 1e-9) {
                    best = corr;
                    m.source = y, m.shift = s;
                }
            }
        if (m.source < 0) continue;
        double reflected = 0, original = 0;
        for (int x = 0; x < water.width; ++x) {
            const UInt16 p = water.At(x, r), q = logo.At(x + 2 + m.shift, m.source);
            if (p == kKey || !Golden(q)) continue;
            reflected += Red(p);
            original += Red(q);
        }
        m.brightness = original > 0 ? reflected / original : 1;
        matches.push_back(m);
    }
    ASSERT_GE(matches.size(), 12u) << "rows of the reflection that are rows of the logo";

    // Upside down: the deeper the row, the higher up the logo its source.
    int upward = 0, downward = 0;
    for (std::size_t i = 1; i < matches.size(); ++i) {
        upward += matches[i].source < matches[i - 1].source;
        downward += matches[i].source > matches[i - 1].source;
    }
    EXPECT_GT(upward, 4 * downward) << "the rows are mirrored";
    // Darker, and darker with depth.
    const std::size_t half = matches.size() / 2;
    double upper = 0, lower = 0;
    for (std::size_t i = 0; i < matches.size(); ++i) (i < half ? upper : lower) += matches[i].brightness;
    upper /= double(half);
    lower /= double(matches.size() - half);
    EXPECT_LT(upper, 0.75) << "the reflection is darker than the logo";
    EXPECT_GT(lower, 0.05) << "and still shows it";
    EXPECT_LT(lower, upper * 0.85) << "it darkens with depth";
    // The waves: the rows lie at more than one sideways offset.
    std::map<int, int> shifts;
    for (const Match& m : matches) ++shifts[m.shift];
    EXPECT_GE(shifts.size(), 2u) << "the rows are pushed sideways by the waves";
}

}  // namespace logoscreentest
