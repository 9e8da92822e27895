// The hero's moves replay exactly: 1,500 ticks of the hero's part of the
// game's frame are played in a room with floors at two heights, a ledge, a
// wall, a low ceiling that hurts, the top edge of stairs and a haystack,
// with keys from a scripted plan and a seeded random part while the input
// recorder records. The demo is saved as a resource, and a fresh process of
// this test program loads it and plays it with no keys at all: every tick's
// hash of the hero and the final random seed must be the same in both.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/app/Keys.h"
#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/creatures/Creatures.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/Events.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/ReplayHarness.h"
#include "tests/game/RoomFixture.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using replay::RunChild;
using replay::StateHash;

constexpr int kTicks = 1500;
// The replaying process runs only when this names the folder of the demo.
constexpr const char* kReplayFolderVar = "GH3_HERO_REPLAY_FOLDER";
constexpr const char* kChildTest = "HeroReplayTest.ReplaysTheRecordedMovesWhenAsked";
constexpr const char* kHashFile = "hero-hashes.txt";
constexpr const char* kChildOutput = "hero-replay-output.txt";
const unsigned char* const kFileName = "Hero moves"_p;
const unsigned char* const kDemoName = "Scripted hero"_p;
constexpr UInt32 kCreator = mac::FourCC("GH3a");
constexpr UInt32 kFileType = mac::FourCC("GH3d");
constexpr UInt32 kRecordSeed = 0x13579BDFu;
constexpr UInt32 kOtherSeed = 0x0BADF00Du;

// ---- The room: 32 x 10 cells (1024 x 320), every frame of the hero 20 x 40.

constexpr SInt16 kHeroW = 20, kHeroH = 40;
constexpr SInt16 kGround = 256;    // row 8 and 9: floor all along
constexpr SInt16 kLedgeTop = 224;  // row 7, columns 4 to 7: a step 32 up
constexpr SInt16 kLedgeLeft = 128, kLedgeRight = 256;
// Column 3 of row 7, left of the ledge: the top edge of stairs going down
// to the left (the stair-top class from 4 pixels under the ledge's top).
constexpr SInt16 kStairColumn = 3;
// Row 5 (y 160 to 191), columns 13 to 15: a ceiling of the class that
// knocks a jumping head.
constexpr SInt16 kCeilingRow = 5, kCeilingFirst = 13, kCeilingLast = 15;
// Column 22, rows 4 to 7: a wall standing on the ground.
constexpr SInt16 kWallColumn = 22;
// Column 28 of row 7, layer 4: a haystack (one that opens to the right).
constexpr SInt16 kHayColumn = 28;
constexpr UInt16 kHaystack = 3469;

constexpr SInt16 kFloorMask = 200, kWallMask = 255, kCeilingMask = 4, kStairMask = 20, kEmptyMask = 21;

// ---- Keys: the profile's default keys, pressed through SDL scancodes.

enum : UInt8 { kLeft = 1, kRight = 2, kUp = 4, kDown = 8, kAction = 16, kDuck = 32, kJump = 64 };
constexpr int kScanE = 8;  // SDL's scancode of E, the duck key
constexpr int kScancodes[] = {mac::scan::A, mac::scan::D, mac::scan::W,    mac::scan::S,
                              mac::scan::Q, kScanE,       mac::scan::Space};

// The keys held, changed by pressing and releasing only the ones that differ.
class KeyPad {
public:
    void Hold(UInt8 keys)
    {
        for (size_t k = 0; k < std::size(kScancodes); ++k) {
            const bool want = (keys >> k) & 1;
            if (want != bool((held >> k) & 1)) mac::InjectKey(kScancodes[k], want);
        }
        held = keys;
        mac::PumpEvents();
    }
    void ReleaseAll() { Hold(0); }

private:
    UInt8 held = 0;
};

// ---- The plan: scenes, each starting with the hero placed and standing
// (in both processes): a dizzy spell ends with him turned to the viewer for
// good while the turn's step (HeroSteps_Turn) does nothing, and the hay
// holds him a long while.

struct Hold {
    UInt8 keys;
    int ticks;
};
struct Scene {
    SInt16 left, bottom;
    SInt8 facing;
    std::vector<Hold> plan;  // empty: random keys
    int ticks;               // the scene's length
};

std::vector<Scene> ScriptedScenes()
{
    return {
        // On the ledge: left to the stairs' edge, right off the ledge's end
        // onto the ground, a duck and a crawl, a turn, and a standing jump
        // back up onto the ledge.
        {180,
         kLedgeTop,
         -1,
         {{0, 2},
          {kLeft, 10},
          {0, 4},
          {kRight, 18},
          {0, 30},
          {kDuck, 8},
          {kDuck | kRight, 8},
          {0, 8},
          {kLeft, 1},
          {0, 4},
          {kJump, 3},
          {0, 20}},
         0},
        // Under the low ceiling: a standing jump knocks his head.
        {420, kGround, 1, {{0, 2}, {kJump, 3}, {0, 40}}, 0},
        // A run into the wall.
        {600, kGround, 1, {{0, 2}, {kRight, 20}, {0, 30}}, 0},
        // A running jump into the wall.
        {580, kGround, 1, {{0, 2}, {kRight, 4}, {kRight | kJump, 2}, {0, 30}}, 0},
        // A standing jump into the haystack.
        {820, kGround, 1, {{0, 2}, {kJump, 3}, {0, 30}}, 0},
    };
}

// Where the random scenes start: on the ledge, on the ground beside it,
// under the ceiling, before the wall and before the haystack.
constexpr struct {
    SInt16 left, bottom;
    SInt8 facing;
} kRandomStarts[] = {
    {160, kLedgeTop, -1}, {300, kGround, -1}, {440, kGround, 1}, {640, kGround, 1}, {830, kGround, 1},
};
constexpr int kRandomSceneTicks = 90;

// xorshift32: the random part's own generator (the game's seed must stay
// the game's).
class Dice {
public:
    explicit Dice(UInt32 seed) : state(seed) {}
    UInt32 Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    UInt32 Below(UInt32 n) { return Next() % n; }

private:
    UInt32 state;
};

std::vector<Scene> AllScenes()
{
    std::vector<Scene> scenes = ScriptedScenes();
    int total = 0;
    for (Scene& s : scenes) {
        for (const Hold& h : s.plan) s.ticks += h.ticks;
        total += s.ticks;
    }
    // The rest in random scenes: holds of 1 to 12 ticks of mostly the
    // direction, jump and duck keys.
    Dice dice(0xC0DE5EEDu);
    constexpr UInt8 kChoices[] = {0,     kLeft,         kRight,         kLeft,         kRight,         kJump,
                                  kDuck, kLeft | kJump, kRight | kJump, kDuck | kLeft, kDuck | kRight, kDown,
                                  kUp,   kAction,       kRight,         kLeft | kDown, kDuck | kJump};
    for (size_t n = 0; total < kTicks; ++n) {
        const auto& start = kRandomStarts[n % std::size(kRandomStarts)];
        Scene s{start.left, start.bottom, start.facing, {}, std::min(kRandomSceneTicks, kTicks - total)};
        for (int t = 0; t < s.ticks;) {
            const int len = std::min(int(1 + dice.Below(12)), s.ticks - t);
            s.plan.push_back({kChoices[dice.Below(std::size(kChoices))], len});
            t += len;
        }
        total += s.ticks;
        scenes.push_back(std::move(s));
    }
    return scenes;
}

// ---- What the recording saw of each move.

struct Coverage {
    std::set<SInt16> actions;       // every action shown after a tick
    std::set<SInt16> standBottoms;  // the floor lines he stood on
    bool heldAtStairs = false;      // running left, held with his probe (left + 6) on the ledge's first column
    bool fellOffLedge = false;      // teetered on the ledge, fell, and stood on the ground
    bool jumpedOntoLedge = false;   // from the ground up onto the ledge in a jump
    bool headKnocked = false;       // knocked by the low ceiling, 15 health lost
    bool inHay = false;             // dropped into the haystack
    bool landedFromJump = false;    // a jump came down onto a floor

    // Per scene.
    bool teetered = false, fellSince = false, jumpedSince = false;
    SInt16 lastStand = -1;
};

// ---- The fixture

class HeroReplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved.demoBufferSize = APPL.demoBufferSize;
        APPL.demoBufferSize = 8 * 1024;
        mainDEMO.Reset();
        mac::ResetEventsForTesting();
        FlushTaskKeys();

        // Every other sprite off (lifts, henchmen, traps, bosses...), so that
        // what earlier tests left behind is not in this process's room.
        for (SpriteClass* s = firstSPRITE; s; s = s->links.next) {
            saved.sprites.push_back({s, s->on, s->oldRect});
            if (s != &HERO) s->on = 0;
        }
        saved.curSprite = curSPRITE;

        // Every frame the same size, with one hot rect, one hot point and no
        // align points, whatever earlier tests gave them.
        ForEachFrame([this](Frame& f) { saved.frames.push_back(f); });
        SizeEveryFrame(kHeroW, kHeroH);
        ForEachFrame([](Frame& f) {
            f.InitHotRects(1);
            f.InitHotPoints(1);
            f.setHotRect(0, 0, 0, kHeroW, kHeroH);
            for (SInt8 i = 0; i < Frame::kAlignPoints; ++i) f.SetAlignPoint(i, 0, 0);
        });
        // The engine finds actions by id in the game's frame list, as the
        // game sets it up at start.
        saved.frameList = APPL.frameList;
        saved.frameCount = APPL.frameCount;
        APPL.frameList = frameLIST;
        APPL.frameCount = &curFrame;

        saved.maskTable = mainLEVEL.maskTable;
        BuildRoom();

        // The profile's default keys, not mirrored, no armour, no weapon.
        saved.keyChar = heroFILE.keyChar;
        saved.keyNum = heroFILE.keyNum;
        if (heroFILE.keyNum.Size() < kNumHeroKeys || heroFILE.keyChar.Size() < kNumHeroKeys) {
            heroFILE.keyChar.ManualInit(kNumHeroKeys);
            heroFILE.keyNum.ManualInit(kNumHeroKeys);
        }
        heroFILE.DefaultKeys();
        saved.info = heroFILE.info;
        heroFILE.info = HeroInfo{};
        std::copy(std::begin(heroFILE.armor), std::end(heroFILE.armor), std::begin(saved.armor));
        std::fill(std::begin(heroFILE.armor), std::end(heroFILE.armor), 0);
        saved.videoFlipH = heroFILE.videoFlipH;
        heroFILE.videoFlipH = 0;
        saved.weapon = heroFILE.weapon;
        heroFILE.weapon = 0;

        saved.help = helpSYST;
        helpSYST.EndTraining();
        saved.chop = CHOP;
        CHOP = ChopInfo{};
        saved.input = heroINPUT;
        heroINPUT = InputData{};
        saved.warpLeft = warpRectLEFT;
        saved.warpRight = warpRectRIGHT;
        warpRectLEFT = warpRectRIGHT = Rect{0, 0, 0, 0};
        saved.heroCarried = levelEXTRA.heroCarried;
        saved.noMarkers = levelEXTRA.noMarkers;
        levelEXTRA.heroCarried = levelEXTRA.noMarkers = 0;
        saved.flags = {inputsLOCK, storyMODE, gameQUIT, morvaskDEFEAT, gamePLAY};
        inputsLOCK = storyMODE = gameQUIT = morvaskDEFEAT = gamePLAY = 0;
        saved.stone = stoneTABLE;
        saved.water = waterTABLE;
        stoneTABLE = waterTABLE = nullptr;
        saved.seed = mainSEED;
    }

    void TearDown() override
    {
        pad.ReleaseAll();
        mainDEMO.Reset();
        mac::ResetEventsForTesting();
        FlushTaskKeys();
        APPL.demoBufferSize = saved.demoBufferSize;
        mainSEED = saved.seed;

        HERO.UnlinkWeapon();
        HERO.Reset();
        for (UInt32 i = 0; i < HERO.parts.Size(); ++i) HERO.parts[i].Reset();
        duckKey = downKey = upKey = teleportTrig = 0;

        for (const auto& s : saved.sprites) {
            s.sprite->on = s.on;
            s.sprite->oldRect = s.oldRect;
        }
        curSPRITE = saved.curSprite;
        size_t i = 0;
        ForEachFrame([&](Frame& f) { f = saved.frames[i++]; });
        APPL.frameList = saved.frameList;
        APPL.frameCount = saved.frameCount;
        mainLEVEL.maskTable = saved.maskTable;

        heroFILE.keyChar = saved.keyChar;
        heroFILE.keyNum = saved.keyNum;
        heroFILE.info = saved.info;
        std::copy(std::begin(saved.armor), std::end(saved.armor), std::begin(heroFILE.armor));
        heroFILE.videoFlipH = saved.videoFlipH;
        heroFILE.weapon = saved.weapon;
        helpSYST = saved.help;
        CHOP = saved.chop;
        heroINPUT = saved.input;
        warpRectLEFT = saved.warpLeft;
        warpRectRIGHT = saved.warpRight;
        levelEXTRA.heroCarried = saved.heroCarried;
        levelEXTRA.noMarkers = saved.noMarkers;
        inputsLOCK = saved.flags[0];
        storyMODE = saved.flags[1];
        gameQUIT = saved.flags[2];
        morvaskDEFEAT = saved.flags[3];
        gamePLAY = saved.flags[4];
        stoneTABLE = saved.stone;
        waterTABLE = saved.water;
    }

    template <typename F>
    static void ForEachFrame(F&& f)
    {
#define GH3_EACH_FRAME(name, count) \
    for (Frame & frame : name) f(frame);
        GH3_FRAME_ARRAYS(GH3_EACH_FRAME)
#undef GH3_EACH_FRAME
    }

    void BuildRoom()
    {
        room.FillMask(kFloorMask, UInt8(kFloorMask));
        room.FillMask(kWallMask, UInt8(kWallMask));
        room.FillMask(kCeilingMask, UInt8(kCeilingMask));
        room.PaintMask(kStairMask, [](int, int y) { return y >= 4 ? 2 : 0; });
        room.FillMask(kEmptyMask, 0);
        for (SInt16 c = 0; c < 32; ++c) {
            room.Put(3, c, 8, kFloorMask);
            room.Put(3, c, 9, kFloorMask);
        }
        for (SInt16 c = kLedgeLeft / 32; c < kLedgeRight / 32; ++c) room.Put(3, c, 7, kFloorMask);
        room.Put(3, kStairColumn, 7, kStairMask);
        for (SInt16 c = kCeilingFirst; c <= kCeilingLast; ++c) room.Put(3, c, kCeilingRow, kCeilingMask);
        for (SInt16 r = 4; r <= 7; ++r) room.Put(3, kWallColumn, r, kWallMask);
        mainLEVEL.maskTable[kHaystack] = kEmptyMask;
        mainLEVEL.SetPiece(4, 7 * 32 + kHayColumn, kHaystack);
    }

    // The hero standing with his left edge at `left` and his feet at
    // `bottom`, everything else as a fresh hero's (also the fields Reset keeps).
    static void PlaceHero(SInt16 left, SInt16 bottom, SInt8 facing)
    {
        HERO.UnlinkWeapon();
        HERO.Reset();
        for (UInt32 i = 0; i < HERO.parts.Size(); ++i) HERO.parts[i].Reset();
        std::fill(std::begin(HERO.conditionFlags), std::end(HERO.conditionFlags), 0);
        HERO.wallOffset = HERO.ropeHandover = 0;
        HERO.lastFacing = 0;
        HERO.SetFrame(standFRAME);
        HERO.action = standFRAME_ID;
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = facing;
        HERO.flipH = facing < 0 ? 1 : 0;
        HERO.ropeIndex = UInt8(-1);
        HERO.lookup = HERO.altLookup = nullptr;
        HERO.rect = Rect{SInt16(bottom - kHeroH), left, bottom, SInt16(left + kHeroW)};
        HERO.fallTop = bottom;
        HeroStand();
        HERO.oldRect = HERO.rect;
        SetHeroReal();
        duckKey = downKey = upKey = teleportTrig = 0;
    }

    // The hero's part of one frame of the game, in the game's order: the
    // animation loop's (old rects, the step), then the logic loop's (the
    // controls, the motion, the solid area, the hits).
    static void Tick()
    {
        SetSpriteOldRects();
        AnimateHero();
        HeroActions();
        MoveHero();
        SetHeroReal();
        HeroCheckHits();
    }

    // The hero after a tick, with the seed and the recorder's place in its
    // stream.
    static UInt64 HeroHash()
    {
        StateHash s;
        s.All(mainSEED, mainDEMO.position);
        const Hero& h = HERO;
        s.All(h.rect, h.realRect, h.oldRect, h.probeRect, h.action, h.prevAction, h.nextAction, h.queuedStep,
              h.stepCount, h.frameIndex, h.facing, h.flipH, h.animDir, h.on, h.alive, h.health, h.velH, h.velV, h.posH,
              h.posV, h.gravity, h.timer, h.timer2, h.counter, h.actionCode, h.fallTop, h.groundV, h.wallOffset,
              h.ropeHandover, h.hMoving, h.vMoving, h.vDirection, h.hitTimer, h.hitDelay, h.conditionFlags,
              h.actionFlags);
        s.All(UInt8(h.platform != nullptr), duckKey, downKey, upKey, heroFILE.info.longJump);
        for (UInt32 i = 0; i < h.parts.Size(); ++i) {
            const SpritePart& p = h.parts[i];
            s.All(p.on, p.action, p.frameIndex, p.rect);
        }
        return s.Value();
    }

    // Plays every scene: with `live` the plan's keys are pressed, otherwise
    // none (the recorder answers). The hash after each tick; what the ticks
    // showed goes into `seen` when given.
    std::vector<UInt64> RunScenes(bool live, Coverage* seen)
    {
        std::vector<UInt64> hashes;
        for (const Scene& scene : AllScenes()) {
            PlaceHero(scene.left, scene.bottom, scene.facing);
            if (seen) {
                seen->teetered = seen->fellSince = seen->jumpedSince = false;
                seen->lastStand = -1;
            }
            for (const Hold& hold : scene.plan) {
                for (int t = 0; t < hold.ticks; ++t) {
                    if (live) pad.Hold(hold.keys);
                    const SInt16 before = HERO.action;
                    const SInt8 healthBefore = HERO.health;
                    Tick();
                    hashes.push_back(HeroHash());
                    if (seen) Observe(*seen, before, healthBefore);
                }
            }
        }
        if (live) pad.ReleaseAll();
        return hashes;
    }

    static void Observe(Coverage& c, SInt16 before, SInt8 healthBefore)
    {
        const Hero& h = HERO;
        const SInt16 a = h.action;
        c.actions.insert(a);
        if (h.conditionFlags[kCondInHay]) c.inHay = true;
        if (a == hitheadFRAME_ID && before != hitheadFRAME_ID && healthBefore - h.health == 15) c.headKnocked = true;
        if (before == runFRAME_ID && a == standFRAME_ID && h.facing == -1 && h.rect.bottom == kLedgeTop &&
            h.rect.left + 6 == kLedgeLeft)
            c.heldAtStairs = true;
        if ((before == jumpFRAME_ID || before == runjumpFRAME_ID) && a == landFRAME_ID) c.landedFromJump = true;
        if (a == midairFRAME_ID && h.rect.bottom == kLedgeTop) c.teetered = true;
        if (a == fallFRAME_ID && c.teetered) c.fellSince = true;
        if (a == jumpFRAME_ID || a == runjumpFRAME_ID) c.jumpedSince = true;
        if (a == standFRAME_ID) {
            c.standBottoms.insert(h.rect.bottom);
            if (c.fellSince && h.rect.bottom == kGround) c.fellOffLedge = true;
            if (c.jumpedSince && c.lastStand == kGround && h.rect.bottom == kLedgeTop) c.jumpedOntoLedge = true;
            c.lastStand = h.rect.bottom;
            c.jumpedSince = false;
        }
    }

    struct SavedSprite {
        SpriteClass* sprite;
        UInt8 on;
        Rect oldRect;
    };
    struct {
        SInt32 demoBufferSize = 0;
        std::vector<SavedSprite> sprites;
        SpriteClass* curSprite = nullptr;
        std::vector<Frame> frames;
        Frame** frameList = nullptr;
        SInt16* frameCount = nullptr;
        Array<SInt16> maskTable;
        Array<char> keyChar, keyNum;
        HeroInfo info{};
        UInt8 armor[std::size(heroFILE.armor)]{};
        UInt8 videoFlipH = 0;
        SInt16 weapon = 0;
        HelpSystem help;
        ChopInfo chop{};
        InputData input{};
        Rect warpLeft{}, warpRight{};
        UInt8 heroCarried = 0, noMarkers = 0;
        std::array<UInt8, 5> flags{};
        Ptr stone = nullptr, water = nullptr;
        UInt32 seed = 0;
    } saved;
    RoomFixture room{32, 10};
    KeyPad pad;
};

TEST_F(HeroReplayTest, RecordedMovesReplayTickForTickInAFreshProcess)
{
    filetest::TempFolder folder;
    FileClass file;
    const replay::FileCloser closer{file};
    ASSERT_EQ(CreateFile(&file, kFileName, kCreator, kFileType, 0, filetest::DirIDOf(folder.path()), 0), mac::noErr);
    ASSERT_EQ(OpenFile(&file, 0, 1, 0), mac::noErr);

    mainSEED = kRecordSeed;
    mainDEMO.Record();
    Coverage seen;
    const std::vector<UInt64> recorded = RunScenes(true, &seen);
    ASSERT_EQ(recorded.size(), size_t(kTicks));
    ASSERT_EQ(mainDEMO.GetState(), Demo::kRecording);
    const UInt32 finalSeed = mainSEED;

    // Each move was met while recording.
    for (const SInt16 action : {runFRAME_ID, duckFRAME_ID, crawlFRAME_ID, jumpFRAME_ID, runjumpFRAME_ID, landFRAME_ID,
                                midairFRAME_ID, fallFRAME_ID, bumpwallFRAME_ID, hitwallFRAME_ID})
        EXPECT_EQ(seen.actions.count(action), 1u) << "action " << action << " never shown";
    EXPECT_EQ(seen.standBottoms.count(kGround), 1u);
    EXPECT_EQ(seen.standBottoms.count(kLedgeTop), 1u);
    EXPECT_TRUE(seen.heldAtStairs) << "not held at the stairs' top edge";
    EXPECT_TRUE(seen.fellOffLedge) << "no fall from the ledge onto the ground";
    EXPECT_TRUE(seen.jumpedOntoLedge) << "no jump from the ground onto the ledge";
    EXPECT_TRUE(seen.landedFromJump);
    EXPECT_TRUE(seen.headKnocked) << "the low ceiling never knocked his head";
    EXPECT_TRUE(seen.inHay) << "never dropped into the haystack";
    // Not checked: walking on the stairs themselves (CheckStairsUp and CheckStairsDown still do nothing).

    ASSERT_EQ(mainDEMO.Save(kDemoName), mac::noErr);
    ASSERT_EQ(CloseFile(&file), mac::noErr);

    const replay::ChildRun child = RunChild(folder.path(), kChildTest, kReplayFolderVar, kChildOutput);
    ASSERT_FALSE(child.timedOut) << child.output;
    EXPECT_EQ(child.status, 0) << child.output;
    EXPECT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;

    const replay::ReplayedRun played = replay::ReadReplayedRun(folder / kHashFile);
    const std::vector<UInt64>& replayed = played.hashes;
    ASSERT_TRUE(played.seedSeen) << child.output;
    EXPECT_EQ(replayed.size(), recorded.size());
    const int diff = replay::FirstDifference(recorded, replayed);
    EXPECT_EQ(diff, -1) << "the replay leaves the recorded moves at tick " << diff;
    EXPECT_EQ(played.seed, finalSeed);
}

// The replaying half, run in a process of its own by the test above: the
// same room and scenes, the saved demo, no keys pressed and another seed in
// mainSEED.
TEST_F(HeroReplayTest, ReplaysTheRecordedMovesWhenAsked)
{
    const char* folder = std::getenv(kReplayFolderVar);
    if (!folder || !folder[0]) GTEST_SKIP() << "run by RecordedMovesReplayTickForTickInAFreshProcess";

    FileClass file;
    const replay::FileCloser closer{file};
    ASSERT_EQ(FindFile(&file, kFileName, kCreator, kFileType, 0, filetest::DirIDOf(folder), 1), mac::noErr);
    ASSERT_EQ(OpenFile(&file, 0, 0, 0), mac::noErr);
    ASSERT_EQ(mainDEMO.Load(kDemoName), mac::noErr);
    const UInt32 length = mainDEMO.length;

    mainSEED = kOtherSeed;
    mainDEMO.Play();
    EXPECT_EQ(mainSEED, kRecordSeed);
    const std::vector<UInt64> hashes = RunScenes(false, nullptr);
    // Every stored answer was asked for, and no more.
    EXPECT_EQ(mainDEMO.GetState(), Demo::kPlaying);
    EXPECT_EQ(mainDEMO.position, length);

    ASSERT_TRUE(replay::WriteReplayedRun(std::string(folder) + "/" + kHashFile, hashes, mainSEED));
}

}  // namespace
