// The boss rooms as a player meets them: the dragon's lair with its bucket,
// the hall of slot machines, the rampart walk under the storm clouds, the
// big bird and the banshee, the wizard's study and the witch's cauldron room.
// Each is a test run of a copy of the built room under a virtual X server,
// the keys pressed with xdotool and the window shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/render/GameView.h"
#include "tests/Strict.h"
#include "tests/game/shell/BuiltRoomCopy.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// `quiet CROP REF LIMIT SECONDS NAME` looks at the part CROP ("WxH+X+Y" of
// the 640 x 480 picture) for SECONDS seconds of the clock: 0 when it never
// differed from the picture REF in more than LIMIT pixels, else 1, the
// picture that showed the change kept as NAME.
constexpr const char* kQuiet = "quiet() { \"$GH3_XHELPER\" quiet \"$id\" \"$1\" \"$2\" \"$3\" \"$5\" \"$4\"; }\n";

// `sees CROP NAME COLOUR...` looks at the window (0.1 s apart, for up to
// 300 s) until the part CROP of the 640 x 480 picture holds more than 60
// pixels within 8 % of one of the COLOURs ("#RRGGBB"): 0 and that picture
// kept as NAME, else 1.
constexpr const char* kSees =
    "sees() { crop=$1; name=$2; shift 2; \"$GH3_XHELPER\" sees \"$id\" \"$crop\" \"$name\" 3000 \"$@\"; }\n";

struct RoomPlay {
    ProgramRun run;
    std::vector<Screenshot> pictures;
};

// A test run of a copy of the built room `room` under Xvfb (a room with a
// start: it opens without an alert): `begin`, then the script's `steps` (the
// shots are the names' test-artifacts paths without ending, in $D). The run
// and the pictures of the shots, each 640 x 480 when it was taken.
RoomPlay PlayRoom(const TestRunHome& player, const char* room, std::initializer_list<const char*> names,
                  const std::string& steps)
{
    RoomPlay play;
    const std::vector<std::string> shots = ArtifactShots(names);
    if (shots.size() != names.size() || !CopyBuiltRoom(player, room)) return play;
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    const std::string script = std::string(kShoot) + kBegin + kPlay + kQuiet + kSees + "begin \"" + room + "\"\n" +
                               steps + "rm -f \"$D\"/*.cut.png\n" +
                               "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    // The limit fits the slowest of them on a busy machine: the rampart's
    // night, waiting for the big bird, has taken over seven minutes in the
    // sanitizer tree on two cores shared with two busy loops.
    play.run = RunUnderXvfb(script, {"D=" + folder}, 1200, player.home.path());
    play.pictures = ReadShots(shots, 0);
    return play;
}

// Every step printed its success, and every shot was taken.
void ExpectPlayed(const RoomPlay& play, std::initializer_list<const char*> steps)
{
    ASSERT_FALSE(play.run.timedOut) << play.run.output;
    for (const char* step : steps)
        EXPECT_NE(play.run.output.find(step), std::string::npos) << step << "\n" << play.run.output;
    for (const Screenshot& picture : play.pictures) ASSERT_EQ(picture.width, 640) << play.run.output;
}

// Pixels of a region with a channel of 160 or more: the placeholder
// pictures of the dragon and the torches are bright (the sleeping dragon's grey
// is 198), the rooms' dark back walls are not.
int Bright(const Screenshot& shot, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int v = top; v < bottom; ++v)
        for (int h = left; h < right; ++h) {
            const std::uint32_t p = shot.At(h, v);
            n += std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}) >= 160 ? 1 : 0;
        }
    return n;
}

// Pixels of a region within 24 of `colour` (0xRRGGBB) in each channel.
int Near(const Screenshot& shot, int left, int top, int right, int bottom, std::uint32_t colour)
{
    int n = 0;
    for (int v = top; v < bottom; ++v)
        for (int h = left; h < right; ++h) {
            const std::uint32_t p = shot.At(h, v);
            bool near = true;
            for (int shift : {0, 8, 16})
                near = near && std::abs(int((p >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) <= 24;
            n += near ? 1 : 0;
        }
    return n;
}

// The room's region below its windows (the bosses, torches and moths move
// by themselves), left out of the still shots; the ceiling and the status
// bar must hold still, so the opening iris is over.
constexpr const char* kBelowWindows = "'0,100 640,440'";

// The lair's dragon sits in the right wall (its home 480..584 x 336..408)
// and comes out over the floor in front (376..480), again and again, under
// the ledge where a test run's hero stands at the bucket; three torches burn
// on the back wall in row 5 (cells 2, 10 and 17) and moths flutter over the
// middle one (about 336, 136). Once the dragon rests, in or before its lair,
// the action key ("q") tips the bucket: its
// water falls through the ledge on the dragon, which drops asleep and lies
// still for its sleep (150 ticks, 10 s, on the hero's Novice skill; awake,
// it rests at most 36 ticks before it comes out again), until it stirs to
// wake. A tip that misses it (a dragon far out) is tried again. The dragon
// is taken for asleep when it stays quiet for 4 s after the tip: longer than
// it rests awake, and well inside its sleep even where a busy machine takes
// seconds over the shot before the quiet look begins.
// test-artifacts/lair-*.png.
TEST(ProgramPlay, TheBucketsWaterPutsTheDragonInItsLairToSleepUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const RoomPlay play = PlayRoom(
        player, "Dragon's Lair", {"lair-arrived", "lair-moving", "lair-moths", "lair-tipped", "lair-woke"},
        std::string("shoot \"$D/lair-arrived\" ") + kBelowWindows +
            "; echo \"arrived=$?\"\n"
            "cut \"$D/lair-arrived\" 208x72+376+336 \"$D/dragon.cut.png\"\n"
            "hold '' 208x72+376+336 \"$D/dragon.cut.png\" 800 \"$D/lair-moving\" 150; echo \"moving=$?\"\n"
            "cut \"$D/lair-arrived\" 64x56+304+96 \"$D/moths.cut.png\"\n"
            "hold '' 64x56+304+96 \"$D/moths.cut.png\" 20 \"$D/lair-moths\" 50; echo \"moths=$?\"\n"
            "asleep=1\n"
            "for i in 1 2 3 4; do\n"
            "  still 208x72+376+336 \"$D/settled.cut.png\"; rm -f \"$D/settled.cut.png\"\n"
            "  xdotool keydown q; sleep 0.3; xdotool keyup q; sleep 2\n"
            "  grab \"$D/lair-tipped\"; cut \"$D/lair-tipped\" 208x72+376+336 \"$D/asleep.cut.png\"\n"
            "  if quiet 208x72+376+336 \"$D/asleep.cut.png\" 800 4 \"$D/lair-woke\"; then asleep=0; break; fi\n"
            "done\n"
            "echo \"asleep=$asleep\"\n"
            "hold '' 208x72+376+336 \"$D/asleep.cut.png\" 800 \"$D/lair-woke\" 1500; echo \"woke=$?\"\n");
    ExpectPlayed(play, {"window=0", "arrived=0", "moving=0", "moths=0", "asleep=0", "woke=0"});
    ASSERT_EQ(play.pictures.size(), 5u);
    const Screenshot& lair = play.pictures[0];
    // The dragon is the only green thing in the lair (its stone grey and
    // brown, its doors wood).
    constexpr HueBand kDragon{80, 160, 0.3, 0.2};
    EXPECT_GT(FindBand(lair, 376, 336, 584, 408, kDragon).count, 800) << "no dragon in or before its lair";
    for (int torch : {2, 10, 17})
        EXPECT_GT(Bright(lair, torch * 32 - 16, 152, torch * 32 + 48, 200), 40) << "no torch in column " << torch;
    // After the tip it lies in or before its lair.
    EXPECT_GT(FindBand(play.pictures[3], 376, 336, 584, 408, kDragon).count, 800) << "no dragon after the tip";
}

// A test run's hero stands at machine 3 of the six slot machines; the action
// key ("q"), pressed until the reels above the slot change, pays five rocks
// and spins them; three seconds later the reels have stopped (the machine
// shows a win or its reels at rest). test-artifacts/slots-*.png.
TEST(ProgramPlay, ASlotMachineSpinsItsReelsForFiveRocksAndStopsUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    // Machine 3's slot is cell (10, 12), its reels the cells (9, 11) and
    // (10, 11): 288..352 x 352..384.
    const RoomPlay play = PlayRoom(player, "Lucky Hall", {"slots-arrived", "slots-spinning", "slots-stopped"},
                                   std::string("shoot \"$D/slots-arrived\" ") + kBelowWindows +
                                       "; echo \"arrived=$?\"\n"
                                       "cut \"$D/slots-arrived\" 64x32+288+352 \"$D/reels.cut.png\"\n"
                                       "press q 64x32+288+352 \"$D/reels.cut.png\" 200 \"$D/slots-spinning\"; "
                                       "echo \"spinning=$?\"\n"
                                       "sleep 3; still 64x32+288+352 \"$D/stopped.cut.png\"; echo \"stopped=$?\"\n"
                                       "grab \"$D/slots-stopped\"\n");
    ExpectPlayed(play, {"window=0", "arrived=0", "spinning=0", "stopped=0"});
    ASSERT_EQ(play.pictures.size(), 3u);
    // Five of the hero's 60 rocks paid: the count in the status bar changed.
    EXPECT_GT(Changed(play.pictures[0], play.pictures[1], 200, 456, 228, 476), 5) << "no rocks paid";
}

// The rampart walk at the game clock's midnight (a new hero's time) and at
// noon, a test run's hero standing in the middle of the walk. At night the
// storm clouds have sunk into the top of the view (two placeholders of their
// frame colour in the top 48 rows) and drift from side to side; a cloud over
// the roof of the walk's door (0..160, its top 288 px down) strikes it, its
// bolt hanging down the left of the view and a flash where it struck, while
// the walk lies out of the bolts' reach. The big bird, its countdown run (40 s on Novice)
// and its three calls made, sweeps in from the left over the moat at the hero
// (watched on the wall left of him, 190..290 x 260..350, away from the bolts,
// the stars and the moon). By day the clouds hang above the room, invisible,
// and the banshee screeches and flies in from the left at his head's height
// (watched in 0..300 x 280..384). test-artifacts/rampart-*.png.
TEST(ProgramPlay, StormCloudsAndTheBigBirdComeByNightTheBansheeByDayOverTheRampartUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    RoomPlay night, day;
    {
        TestRunHome player;
        ASSERT_TRUE(player.ok);
        night = PlayRoom(player, "Rampart Walk", {"rampart-night", "rampart-drift", "rampart-strike", "rampart-bird"},
                         "shoot \"$D/rampart-night\" '0,0 640,250'; echo \"arrived=$?\"\n"
                         "cut \"$D/rampart-night\" 640x48+0+0 \"$D/sky.cut.png\"\n"
                         "hold '' 640x48+0+0 \"$D/sky.cut.png\" 200 \"$D/rampart-drift\" 50; echo \"drift=$?\"\n"
                         "sees 200x252+0+48 \"$D/rampart-strike\" '#FFFFA5' '#FF9494'; echo \"strike=$?\"\n"
                         "cut \"$D/rampart-night\" 100x90+190+260 \"$D/wall.cut.png\"\n"
                         "hold '' 100x90+190+260 \"$D/wall.cut.png\" 300 \"$D/rampart-bird\" 1500; echo \"bird=$?\"\n");
    }
    {
        // The hero's clock is the game's when his file is saved.
        const Time midnight = gameTIME;
        gameTIME.hour = 12;
        gameTIME.minute = 0;
        TestRunHome player;
        gameTIME = midnight;
        ASSERT_TRUE(player.ok);
        day = PlayRoom(player, "Rampart Walk", {"rampart-day", "rampart-banshee"},
                       "shoot \"$D/rampart-day\" '0,0 640,400'; echo \"arrived=$?\"\n"
                       "cut \"$D/rampart-day\" 300x104+0+280 \"$D/walk.cut.png\"\n"
                       "hold '' 300x104+0+280 \"$D/walk.cut.png\" 300 \"$D/rampart-banshee\" 300; "
                       "echo \"banshee=$?\"\n");
    }
    ExpectPlayed(night, {"window=0", "arrived=0", "drift=0", "strike=0", "bird=0"});
    ExpectPlayed(day, {"window=0", "arrived=0", "banshee=0"});
    ASSERT_EQ(night.pictures.size(), 4u);
    ASSERT_EQ(day.pictures.size(), 2u);
    // The storm clouds are grey-blue, darker than the day's sky and paler
    // than the night's, and greyer than both; the stars are thin.
    const auto cloud = [](const Screenshot& shot) {
        int n = 0;
        for (int v = 0; v < 48; ++v)
            for (int h = 0; h < 640; ++h) {
                const std::uint32_t p = shot.At(h, v);
                const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
                const int high = std::max({r, g, b}), low = std::min({r, g, b});
                const double saturation = high ? double(high - low) / high : 0, value = high / 255.0;
                n += InBand(p, HueBand{200, 260, 0.08, 0.35}) && saturation <= 0.45 && value <= 0.85 ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(cloud(night.pictures[0]), 1200) << "no clouds at night";
    EXPECT_LT(cloud(day.pictures[0]), 100) << "clouds by day";
    // The strike's bolt shows for a few ticks, its flash on what it struck
    // for longer: the shot holds one of them, over the roof and not the walk.
    constexpr std::uint32_t kBolt = 0xFFFFA5, kFlash = 0xFF9494;  // their placeholders
    const auto strike = [](const Screenshot& shot, int left, int right) {
        return Near(shot, left, 48, right, 300, kBolt) + Near(shot, left, 48, right, 300, kFlash);
    };
    EXPECT_GT(strike(night.pictures[2], 0, 200), 100) << "no strike on the door's roof";
    EXPECT_LT(strike(night.pictures[2], 200, 640), 20) << "a strike over the walk";
}

// The wizard reads at his desk at the right of his study, the witch stirs
// her cauldron at the left of her room; the hero, walking up to each from a
// test run's start, comes to where they catch him and holds still, the
// walking key still down. The wizard chants, floats a fireball over him and
// drops it on him; the witch conjures a spell from her cauldron, then flings
// a stone ball at him: either way a power lights in the status bar (its
// right half, 400..640 x 442..478). Then the wizard's zap, or the witch's
// fading spell, sends him off to "Ante Room ll": the room's name in the
// status bar (4..110 x 442..478) changes. The wizard's marker is cell (16,
// 11): he stands over his desk (cells 15 to 17), 20 px left of the marker's
// middle, and his near zone lies 78 px left of the marker (434..466); the
// witch's marker is cell (3, 11), where she stands, and her zone lies 96 px
// right of it (192..224). Where the boss stands (the wizard's box above his
// desk and left of the glow by him) the arrival's shot differs from the
// bare back wall four bricks away, whatever the boss's picture looks like.
// test-artifacts/study-*.png and cauldron-*.png.
TEST(ProgramPlay, TheWizardAndTheWitchGiveTheHeroAPowerAndSendHimOffUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    const struct {
        const char *room, *shots;
        const char* key;               // the way he walks
        const char* zone;              // where he is caught, as a crop of the picture
        int left, top, right, bottom;  // where the boss stands
        int shift;                     // to bare wall, in whole bricks
    } cases[] = {
        {"Wizard's Study", "study", "d", "48x48+420+336", 484, 296, 526, 360, -128},
        {"Cauldron Room", "cauldron", "a", "48x48+184+336", 72, 320, 144, 384, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        TestRunHome player;
        ASSERT_TRUE(player.ok);
        const std::string name = std::string("\"$D/") + c.shots, key = c.key, zone = c.zone;
        const std::string arrived = name + "-arrived\"", caught = name + "-caught\"", power = name + "-power\"",
                          sent = name + "-sent\"";
        const std::string steps = "shoot " + arrived + " " + kBelowWindows + "; echo \"arrived=$?\"\n" + "cut " +
                                  arrived + " " + zone + " \"$D/zone.cut.png\"\n" + "hold " + key + " " + zone +
                                  " \"$D/zone.cut.png\" 300 " + caught + " 1000; echo \"caught=$?\"\n" + "cut " +
                                  arrived + " 240x36+400+442 \"$D/powers.cut.png\"\n" + "hold " + key +
                                  " 240x36+400+442 \"$D/powers.cut.png\" 30 " + power + " 1000; echo \"power=$?\"\n" +
                                  "cut " + arrived + " 106x36+4+442 \"$D/name.cut.png\"\n" +
                                  "hold '' 106x36+4+442 \"$D/name.cut.png\" 100 " + sent + " 1000; echo \"sent=$?\"\n";
        const std::string prefix = c.shots;
        const RoomPlay play = PlayRoom(player, c.room,
                                       {(prefix + "-arrived").c_str(), (prefix + "-caught").c_str(),
                                        (prefix + "-power").c_str(), (prefix + "-sent").c_str()},
                                       steps);
        ExpectPlayed(play, {"window=0", "arrived=0", "caught=0", "power=0", "sent=0"});
        ASSERT_EQ(play.pictures.size(), 4u);
        EXPECT_GT(StandsOut(play.pictures[0], c.left, c.top, c.right, c.bottom, c.shift), 250)
            << "no boss where he stands";
    }
}
#endif

}  // namespace
