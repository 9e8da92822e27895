// The hero's weapons, throws, doors, locks and the flying machine replay
// exactly: a room with a door, a locked door, a shield stand and a parked
// flying machine is played scene by scene with keys, mouse moves and clicks
// from a scripted plan while the input recorder records; the door and the
// locked door really open (bolt, door and pieces). The demo is saved as a
// resource, and a fresh process of this test program loads it and plays it
// with no input at all: every tick's hash of the hero, the door and the bolt,
// and the final random seed must be the same in both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "game/creatures/Creatures.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/ReplayHarness.h"
#include "tests/game/creatures/HitTargets.h"
#include "tests/game/hero/HeroReplayFixture.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using namespace heroreplay;

// The demo, its files, and the test that replays it in a process of its own
// (run only when the folder variable names the demo's folder).
const ReplayPlan kGearPlan{"GH3_HERO_GEAR_REPLAY_FOLDER",
                           "HeroGearReplayTest.DISABLED_ReplaysTheRecordedRunWhenAsked",
                           "hero-gear-hashes.txt",
                           "hero-gear-replay-output.txt",
                           "Hero gear"_p,
                           "Scripted gear"_p,
                           0x1357BDF1u,
                           0x0BADCAFEu};

// ---- The room: 40 x 12 cells (1280 x 384), floor along rows 10 and 11.

constexpr SInt16 kGearColumns = 40, kGearRows = 12;
constexpr SInt16 kGearGround = 320;
// A door handle (3399, layer 3) in column 15 of row 8, where the action
// key's probe 40 px above the feet finds it; its window is the cell's
// centre, x 496.
constexpr SInt16 kGearDoorColumn = 15;
// A locked door: the handle with the lock (2954, layer 4) over it in column
// 20 of row 8; the lock is probed 12 px behind the hero's centre.
constexpr SInt16 kLockColumn = 20;
// A shield stand holding the shield (8360, layer 4) in column 25 of row 9,
// probed 24 px behind the hero; he stands 16 px right of its centre.
constexpr SInt16 kStandColumn = 25;
// A parked flying machine: its pad (2960, layer 4) in column 30 of row 9.
constexpr SInt16 kPadColumn = 30;

// A wall (two solid cells over the floor) in column 11, where the rock
// thrown from x 200 meets it.
constexpr SInt16 kWallColumn = 11;

constexpr SInt16 kGearFloorMask = 200, kGearEmptyMask = 21, kGearWallMask = 22;

// The door's open pieces (layer 3, one column left of its handle), the
// pieces of the door opened with a key (layer 4, two columns left of the
// lock, two rows up) and the open lock (layer 4, in the lock's cell and the
// one right of it, over two rows).
constexpr UInt16 kDoorOpen[] = {3144, 3400, 3656};
constexpr UInt16 kKeyedNear[] = {2950, 3206, 3462, 3718};
constexpr UInt16 kKeyedFar[] = {2949, 3205, 3461};
constexpr UInt16 kOpenedPieces[] = {3144, 3400, 3656, 2950, 3206, 3462, 3718, 2949, 3205, 3461, 2441, 2442, 2697, 2698};

// The left edge that puts the hero's centre at x.
constexpr SInt16 CentredAt(SInt16 x)
{
    return SInt16(x - kHeroW / 2);
}

// ---- The plan

constexpr Mouse kAim{400, 250, false}, kFire{400, 250, true};

// What a scene gives the hero before it starts (the scene's tag).
enum Gear : int { kNoGear, kMace, kRocks, kKey, kGas };

std::vector<Scene> Scenes()
{
    std::vector<Scene> scenes = {
        // A swing of the mace.
        {100, kGearGround, 1, {{0, 2, kAim}, {0, 2, kFire}, {0, 30, kAim}}, 0, kMace},
        // The mace stored with the weapon key, then taken out again.
        {100, kGearGround, 1, {{0, 2}, {kWeapon, 2}, {0, 30}, {kWeapon, 2}, {0, 30}}, 0, kMace},
        // A rock aimed and thrown; it glances off the wall.
        {200, kGearGround, 1, {{0, 2, kAim}, {0, 12, kFire}, {0, 30, kAim}}, 0, kRocks},
        // The door opened.
        {CentredAt(kGearDoorColumn * 32 + 16), kGearGround, 1, {{0, 2}, {kAction, 3}, {0, 45}}, 0, kNoGear},
        // The locked door opened with a key from the pocket.
        {CentredAt(kLockColumn * 32 + 16 + 12), kGearGround, 1, {{0, 2}, {kAction, 3}, {0, 80}}, 0, kKey},
        // The shield taken from its stand.
        {CentredAt(kStandColumn * 32 + 16 + 16), kGearGround, 1, {{0, 2}, {kAction, 3}, {0, 40}}, 0, kNoGear},
        // Into the flying machine, up and a short flight to the left.
        {CentredAt(kPadColumn * 32 + 16),
         kGearGround,
         1,
         {{0, 2}, {kAction, 3}, {0, 90}, {kUp, 25}, {kLeft, 20}, {0, 20}},
         0,
         kGas},
    };
    for (Scene& s : scenes)
        for (const Hold& h : s.plan) s.ticks += h.ticks;
    return scenes;
}

// ---- What the recording saw.

struct GearCoverage {
    bool swung = false;       // a swing struck (the stone rat ahead)
    bool stored = false;      // the weapon went into the pocket
    bool tookOut = false;     // and came out again
    bool threw = false;       // a rock left his hand
    bool glanced = false;     // and glanced off the wall
    bool openedDoor = false;  // the door swung open
    bool usedKey = false;     // the key turned in the lock
    bool openedLock = false;  // and the locked door swung open
    bool tookShield = false;  // the shield came off its stand
    bool boarded = false;     // he sat in the flying machine
    bool flew = false;        // and it left the ground
};

// ---- The fixture

class HeroGearReplayTest : public HeroReplayFixture {
protected:
    HeroGearReplayTest() : HeroReplayFixture(kGearColumns, kGearRows) {}

    void SetUp() override
    {
        HeroReplayFixture::SetUp();
        targets = std::make_unique<hittest::Targets>();
    }

    void TearDown() override
    {
        for (UInt32 i = 0; i < _WEAP.Size(); ++i) _WEAP[i].on = 0;
        for (UInt32 i = 0; i < _ROCK.Size(); ++i) _ROCK[i].on = 0;
        targets.reset();
        HeroReplayFixture::TearDown();
    }

    static void Piece(SInt16 layer, SInt16 column, SInt16 row, UInt16 piece)
    {
        mainLEVEL.maskTable[piece] = kGearEmptyMask;
        mainLEVEL.SetPiece(char(layer), SInt32(row) * mainLEVEL.sizeX + column, piece);
    }

    void BuildRoom() override
    {
        room.FillMask(kGearFloorMask, UInt8(kGearFloorMask));
        room.FillMask(kGearEmptyMask, 0);
        room.FillMask(kGearWallMask, 255);
        for (SInt16 c = 0; c < kGearColumns; ++c) {
            room.Put(3, c, 10, kGearFloorMask);
            room.Put(3, c, 11, kGearFloorMask);
        }
        room.Put(3, kWallColumn, 8, kGearWallMask);
        room.Put(3, kWallColumn, 9, kGearWallMask);
        Piece(3, kGearDoorColumn, 8, 3399);
        Piece(3, kLockColumn, 8, 3399);
        Piece(4, kLockColumn, 8, 2954);
        // What the door and the lock write as they open lets the hero pass,
        // whatever masks earlier tests of this process gave those pieces.
        for (const UInt16 p : kOpenedPieces) mainLEVEL.maskTable[p] = kGearEmptyMask;
        Piece(4, kStandColumn, 9, 8360);
        Piece(4, kPadColumn, 9, 2960);
        // Thrown rocks fly anywhere in the room.
        mainLEVEL.actionRect = mainLEVEL.bounds;
    }

    // Each scene starts with nothing in hand or flying, and its own gear.
    static void BeginScene(const Scene& scene)
    {
        for (UInt32 i = 0; i < _WEAP.Size(); ++i) _WEAP[i].on = 0;
        for (UInt32 i = 0; i < _ROCK.Size(); ++i) _ROCK[i].on = 0;
        hittest::Targets::Clear();
        HeroInfo& info = heroFILE.info;
        info.rocks = info.keys = info.gas = 0;
        info.throwing = info.throwCharge = info.weaponState = info.weaponTakeOut = 0;
        heroFILE.weapon = 0;
        CHOP = ChopInfo{};
        switch (scene.tag) {
        case kMace:
            // Into slot 0 whatever pool search ran last (the action key's
            // leaves the index at -1).
            weapNum = 0;
            HeroHoldWeapon(kWeaponMace);
            // A stone rat over the whole room breaks when the swing lands
            // (stone, it neither moves nor touches him).
            hittest::Targets::StoneRat(mainLEVEL.bounds);
            break;
        case kRocks: info.rocks = 3; break;
        case kKey: info.keys = 1; break;
        case kGas: info.gas = 20; break;
        default: break;
        }
    }

    std::unique_ptr<hittest::Targets> targets;

    std::vector<UInt64> Run(bool live, GearCoverage* seen)
    {
        if (!seen) return RunScenes(Scenes(), live, BeginScene);
        return RunScenes(Scenes(), live, BeginScene, [seen](SInt16 before, SInt8) { Observe(*seen, before); });
    }

    static UInt16 PieceAt(SInt16 layer, SInt16 column, SInt16 row)
    {
        return mainLEVEL.GetPiece(char(layer), SInt32(row) * mainLEVEL.sizeX + column);
    }
    // The door stands open: its open pieces one column left of the handle.
    static bool DoorOpen()
    {
        for (SInt16 i = 0; i < 3; ++i)
            if (PieceAt(3, kGearDoorColumn - 1, SInt16(7 + i)) != kDoorOpen[i]) return false;
        return !DOOR.on;
    }
    // The locked door stands open with its lock open beside it, the bolt
    // gone.
    static bool LockOpen()
    {
        for (SInt16 i = 0; i < 4; ++i)
            if (PieceAt(4, kLockColumn - 1, SInt16(6 + i)) != kKeyedNear[i]) return false;
        for (SInt16 i = 0; i < 3; ++i)
            if (PieceAt(4, kLockColumn - 2, SInt16(6 + i)) != kKeyedFar[i]) return false;
        return PieceAt(4, kLockColumn, 8) == 2441 && !BOLT.on && !DOOR.on;
    }

    static void Observe(GearCoverage& c, SInt16 before)
    {
        const Hero& h = HERO;
        if (!_PEST[0].on && _PEST[0].action == ratwalkFRAME_ID) c.swung = true;  // the stone rat broke
        if (h.action == storeweapFRAME_ID && heroFILE.weapon != 0 && !h.HasWeapon(0)) c.stored = true;
        if (c.stored && h.HasWeapon(0)) c.tookOut = true;
        for (UInt32 i = 0; i < _ROCK.Size(); ++i) {
            const SpriteGH& r = _ROCK[i];
            if (r.on && !r.held && r.action == rockFRAME_ID) c.threw = true;
            if (c.threw && r.on && r.dropping) c.glanced = true;
        }
        if (DoorOpen()) c.openedDoor = true;
        if (before == usekeyFRAME_ID || h.action == usekeyFRAME_ID) c.usedKey = true;
        if (LockOpen()) c.openedLock = true;
        if (h.action == shieldgetFRAME_ID) c.tookShield = true;
        if (h.conditionFlags[kCondFlyingMachine]) c.boarded = true;
        if (c.boarded && CHOP.liftOff && h.action == chopflyFRAME_ID) c.flew = true;
    }
};

TEST_F(HeroGearReplayTest, RecordedRunReplaysTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    GearCoverage seen;
    RecordAndReplayInChild(
        kGearPlan, [&] { return Run(true, &seen); },
        [&] {
            // Each use of the gear was met while recording.
            EXPECT_TRUE(seen.swung) << "the swing never struck";
            EXPECT_TRUE(seen.stored) << "the weapon was never stored";
            EXPECT_TRUE(seen.tookOut) << "the weapon never came out again";
            EXPECT_TRUE(seen.threw) << "no rock was thrown";
            EXPECT_TRUE(seen.glanced) << "the rock never met the wall";
            EXPECT_TRUE(seen.openedDoor) << "the door never opened";
            EXPECT_TRUE(seen.usedKey) << "the key was never used";
            EXPECT_TRUE(seen.openedLock) << "the lock never opened";
            EXPECT_TRUE(seen.tookShield) << "the shield never left its stand";
            EXPECT_TRUE(seen.boarded) << "never sat in the flying machine";
            EXPECT_TRUE(seen.flew) << "the flying machine never flew";
        });
}

// The replaying half, run in a process of its own by the test above: the
// same room and scenes, the saved demo, no input and another seed in
// mainSEED.
TEST_F(HeroGearReplayTest, DISABLED_ReplaysTheRecordedRunWhenAsked)
{
    const char* folder = ReplayFolder(kGearPlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedRunReplaysTickForTickInAFreshProcess";
    ReplayRecorded(kGearPlan, folder, [&] { return Run(false, nullptr); });
}

}  // namespace
