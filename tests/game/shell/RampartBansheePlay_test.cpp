// The banshee on the rampart by day as a player meets her: the game runs a
// test run of the built "Rampart Walk" under a virtual X server at noon, the
// hero stands still, and the window is shot every few frames until the room
// has changed under him.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/render/GameView.h"
#include "tests/Strict.h"
#include "tests/game/shell/BuiltRoomCopy.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// What a shot of the walk shows of the banshee and the hero: the walk's band
// of the picture (below the battlements' gaps, above the moat), where only
// she is pale and bluish (her robe and hair; the sky shows above it, the
// moat below) and only his tunic is green.
constexpr int kWalkTop = 292, kWalkBottom = 436;

struct SeenPixels {
    int count = 0;
    double x = 0, y = 0;  // the mean of the pixels' columns and rows
    void Add(int h, int v)
    {
        x = (x * count + h) / (count + 1);
        y = (y * count + v) / (count + 1);
        ++count;
    }
};

// Her pixels: pale and bluish, where the walk as the hero arrived (`before`)
// did not show them (the telescope has a few pale pixels of its own).
SeenPixels BansheePixels(const Screenshot& shot, const Screenshot& before)
{
    SeenPixels seen;
    for (int v = kWalkTop; v < kWalkBottom; ++v)
        for (int h = 0; h < shot.width; ++h) {
            const std::uint32_t p = shot.At(h, v);
            const int high = int(std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}));
            const int low = int(std::min({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}));
            const bool pale = high - low <= 0.3 * high;
            if (pale && InBand(p, HueBand{170, 290, 0, 0.55}) && Differs(p, before.At(h, v))) seen.Add(h, v);
        }
    return seen;
}

// His pixels: the green of his tunic.
SeenPixels TunicPixels(const Screenshot& shot)
{
    SeenPixels seen;
    for (int v = kWalkTop; v < kWalkBottom; ++v)
        for (int h = 0; h < shot.width; ++h)
            if (InBand(shot.At(h, v), HueBand{60, 110, 0.3, 0.3})) seen.Add(h, v);
    return seen;
}

// A test run of "Rampart Walk" at noon: the hero stands at the telescope in
// the middle of the walk (right of the view's centre, so that she comes from
// the left) and is not touched. The window is grabbed again and again (each
// grab some 0.1 s, two or three frames) from his arrival until the room's
// name in the status bar (4..110 x 442..478) changes, the iris closing on
// the walk (looked for at every fourth grab, so that the grabs come quick);
// the last 80 grabs are kept in test-artifacts/banshee-day/, the
// walk as he arrived as banshee-arrived.png and the room he comes to as
// banshee-after.png. In them she is seen coming for him at his head's
// height, in every shot of her flight, then with him at her hand, his place
// moving with her, and last at the edge of the view she leaves by: the
// room changes only after she has carried him there in sight.
TEST(ProgramPlay, TheBansheeIsSeenComingForTheHeroAndCarryingHimOffTheRampartByDayUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    const Time saved = gameTIME;
    gameTIME.hour = 12;  // the hero's clock is the game's when his file is written
    gameTIME.minute = 0;
    TestRunHome player;
    gameTIME = saved;
    ASSERT_TRUE(player.ok);
    ASSERT_TRUE(CopyBuiltRoom(player, "Rampart Walk"));
    const std::vector<std::string> shots = ArtifactShots({"banshee-arrived", "banshee-after"});
    ASSERT_EQ(shots.size(), 2u);
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    const std::string flight = folder + "/banshee-day";
    std::filesystem::remove_all(flight);
    std::filesystem::create_directories(flight);
    const std::string script =
        std::string(kShoot) + kBegin + kPlay +
        "begin 'Rampart Walk'\n"
        "still 106x36+4+442 \"$D/name.png\"; echo \"name=$?\"\n"
        "grab \"$D/banshee-arrived\"\n"
        "n=0; changed=1\n"
        "while [ $n -lt 3000 ]; do\n"
        "  n=$((n + 1)); shot=\"$F/$(printf %04d $n)\"\n"
        "  grab \"$shot\" || break\n"
        "  old=\"$F/$(printf %04d $((n - 80)))\"; rm -f \"$old.png\" \"$old.ppm\"\n"
        "  [ $((n % 4)) -eq 0 ] || continue\n"
        "  cut \"$shot\" 106x36+4+442 \"$D/now.png\"\n"
        "  if [ \"$(\"$GH3_XHELPER\" count \"$D/name.png\" \"$D/now.png\")\" -gt 200 ]; then changed=0; break; fi\n"
        "  if [ -n \"$GH3_DEADLINE\" ] && [ \"$(date +%s)\" -ge \"${GH3_DEADLINE%.*}\" ]; then break; fi\n"
        "done\n"
        "echo \"changed=$changed after $n grabs\"\n"
        "shoot \"$D/banshee-after\" '200,240 440,440'; echo \"after=$?\"\n"
        "rm -f \"$D/name.png\" \"$D/now.png\"\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const ProgramRun run = RunUnderXvfb(script, {"D=" + folder, "F=" + flight}, 600, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "name=0", "changed=0", "after=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;

    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(flight))
        if (entry.path().extension() == ".ppm") kept.push_back(entry.path().string());
    std::sort(kept.begin(), kept.end());
    std::vector<Screenshot> pictures;
    for (const std::string& path : kept) {
        pictures.push_back(ReadPPM(path));
        std::filesystem::remove(path);
    }
    const std::vector<Screenshot> ends = ReadShots(shots, 0);
    ASSERT_EQ(ends.size(), 2u);
    const Screenshot& arrived = ends[0];
    ASSERT_EQ(arrived.width, 640) << run.output;
    ASSERT_GE(pictures.size(), 10u) << run.output;
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    // The grabs from the one in which the iris began to close over the
    // room's name on are left out.
    while (!pictures.empty() && Changed(pictures.back(), arrived, 4, 442, 110, 478) > 200) {
        pictures.pop_back();
        kept.pop_back();
    }

    // She is some 300 pixels of the band in full; 100 is most of her.
    constexpr int kInFull = 100;
    const SeenPixels standing = TunicPixels(arrived);
    ASSERT_GT(standing.count, 30) << "no hero at the telescope";
    std::vector<SeenPixels> her, him;
    for (const Screenshot& picture : pictures) {
        her.push_back(BansheePixels(picture, arrived));
        him.push_back(TunicPixels(picture));
    }
    std::size_t first = her.size(), last = 0;
    for (std::size_t i = 0; i < her.size(); ++i)
        if (her[i].count >= kInFull) {
            first = std::min(first, i);
            last = i;
        }
    ASSERT_LT(first, her.size()) << "no banshee in the " << pictures.size() << " shots before the room changed";
    // Drawn in every shot of her flight, from her coming into view to her
    // leaving it.
    for (std::size_t i = first; i <= last; ++i)
        EXPECT_GE(her[i].count, kInFull) << "shot " << kept[i] << " of her flight does not show her";

    bool coming = false, carrying = false;
    for (std::size_t i = first; i <= last; ++i) {
        const bool heroSeen = him[i].count > 20;
        if (heroSeen && std::abs(her[i].x - him[i].x) >= 120) {
            coming = true;
            // At his head's height: above his middle, not far above his top.
            EXPECT_LT(her[i].y, him[i].y) << kept[i];
            EXPECT_GT(her[i].y, him[i].y - 48) << kept[i];
        }
        if (heroSeen && std::abs(her[i].x - him[i].x) <= 48 && std::abs(him[i].x - standing.x) >= 40) carrying = true;
    }
    EXPECT_TRUE(coming) << "she is not seen coming for him";
    EXPECT_TRUE(carrying) << "he is not seen carried at her hand";
    // The last shot with her before the room changes has her at the edge
    // she leaves the view by (the right: she came from the left).
    EXPECT_GT(her[last].x, 560) << kept[last];
    // He comes to in another room: the walk is gone.
    EXPECT_GT(Changed(arrived, ends[1], 0, kWalkTop, 640, kWalkBottom), 20000);
}
#endif

}  // namespace
