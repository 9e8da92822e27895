// A fight with the mutants, henchmen and guards replays exactly. In the
// walled room with a ledge and a low block, three scenes are played from
// scripted keys and clicks while the input recorder records:
// - the brawl: two parachute zones under the ceiling run the room's mutant
//   wave (its quota as the "Airborne" room's reset sets it at Novice), a
//   walking mutant stands on the ledge, a whip henchman works the slaves on
//   the ground, a rock henchman and a guard stand on the ledge and a guard
//   door waits in the right wall, while the hero swings his mace and throws
//   rocks left and right;
// - the guard: the hero waits on the ledge until its guard, aware of him,
//   shoots;
// - the carriers: the hero stands on the low block while the wave's bomb
//   carriers land on the ground beside it and throw up at him.
// The demo is saved, and a fresh process of this test program plays it with
// no input: every tick's state hash (every creature pool, the generators and
// the slaves among it) and the final random seed must be the same in both.
#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/Sprites.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/Activators.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "tests/game/creatures/CreatureFightRoom.h"

namespace {

using namespace creaturefight;

const ReplayPlan kFighterPlan{"GH3_FIGHTER_FIGHT_REPLAY_FOLDER",
                              "FighterFightReplayTest.DISABLED_ReplaysTheRecordedFightWhenAsked",
                              "fighter-fight-hashes.txt",
                              "fighter-fight-replay-output.txt",
                              "Fighter fight"_p,
                              "Scripted fight"_p,
                              0x61C8864Fu,
                              0x1B873593u};

constexpr int kBrawlTicks = 1200, kGuardTicks = 400, kCarrierTicks = 400;
// The low block the carriers throw at: columns 3 to 6 of row 8, 64 px over
// the ground.
constexpr SInt16 kBlockFirst = 3, kBlockLast = 6, kBlockRow = 8, kBlockTop = kBlockRow * 32;
enum SceneKind { kBrawl, kGuardDuel, kCarriers };
// The wave's quota at Novice, as the room reset gives "Airborne".
constexpr UInt8 kNoviceWave = 15;
// Marker stamps: the parachute zone, a mutant, a guard.
constexpr UInt16 kParachuteStamp = 1034, kMutantStamp = 267, kGuardStamp = 268;
constexpr UInt16 kWhipHenchStamp = 1031, kRockHenchStamp = 1543;
constexpr UInt8 kFullHealth = 100;

// A lookup table the wave's carriers are told by (no picture is drawn in a
// test process, so its contents are never read).
UInt16 carrierTable[4];

std::vector<Scene> Fight()
{
    const std::vector<Hold> cycle = {
        {kRight, 12},       {0, 2, kAimRight}, {0, 2, kFireRight},  {0, 14, kAimRight}, {kJump, 3},
        {0, 10},            {kLeft, 12},       {0, 2, kAimLeft},    {0, 2, kFireLeft},  {0, 14, kAimLeft},
        {kWeapon, 2},       {0, 20},           {0, 2, kAimRight},   {0, 10, kFireRight}, {0, 14, kAimRight},
        {kWeapon, 2},       {0, 20},
    };
    std::vector<Scene> scenes = CyclePlan(cycle, 8 * 32, kBrawlTicks);
    scenes.push_back({SInt16(2 * 32), creaturefight::kGround, 1, {{0, kGuardTicks}}, kGuardTicks, kGuardDuel});
    scenes.push_back({SInt16(kBlockFirst * 32 + 20), kBlockTop, 1, {{0, kCarrierTicks}}, kCarrierTicks, kCarriers});
    return scenes;
}

class FighterFightReplayTest : public CreatureFightFixture {
protected:
    // A henchman of `kind` standing in the cell's column on the floor under
    // it, as the henchmen's activators place one (his sheet left out: no
    // picture is loaded in a test process), with his whip for kind 0.
    static void PlaceHenchman(SInt16 column, SInt16 row, UInt8 kind, UInt16 stamp)
    {
        ASSERT_TRUE(FindFreeSlot(_HENCH, henchNum));
        Henchman& h = _HENCH[UInt32(henchNum)];
        const SInt32 cell = creaturefight::Cell(column, row);
        const Rect r = mainLEVEL.GetPieceRect(cell);
        h.Reset();
        StartAction(h, henchstandFRAME_ID);
        CentreSprite(h, SInt16(CentreX(r) + (kind == 0 ? 2 : 0)), SInt16(CentreY(r) - (kind == 0 ? 12 : 11)));
        h.extraRect = kind == 0 ? h.rect : r;
        AdjustSpriteToFloor(h, 0, kFloorClass, 0);
        h.anchorH = CentreX(h.rect);
        h.Activate();
        SetSpriteReal(&h, 0);
        h.flipH = 0;
        h.marked = 1;
        if (kind == 0) {
            h.timer3 = 2;
            h.stepCount = 2;
        } else {
            h.timer = 2;
        }
        h.facing = 1;
        h.animDir = 1;
        h.kind = kind;
        h.alive = 1;
        h.homeIndex = cell;
        h.health = SInt8(kFullHealth);
        mainLEVEL.SetPiece(kStampLayer, cell, stamp);
        TakeStamp(h, cell, stamp);
        if (kind != 0 || !FindFreeSlot(_WEAP, weapNum)) return;
        Weapon& whip = _WEAP[UInt32(weapNum)];
        whip.Reset();
        StartAction(whip, whipFRAME_ID);
        whip.flipH = 1;
        AlignSprite(&whip, 0, &h, 4);
        whip.Activate();
        h.LinkWeapon(&whip);
        whip.drawPass = 1;
    }

    void Furnish() override
    {
        for (SInt16 c = kBlockFirst; c <= kBlockLast; ++c) room.Put(3, c, kBlockRow, creaturefight::kFloorMask);
    }

    // A scene's set-up once the hero stands.
    static void BeginScene(SceneKind kind)
    {
        FreshGenerators();
        FreshPools();
        for (UInt32 i = 0; i < _WEAP.Size(); ++i) _WEAP[i].on = 0;
        bombMutantTABLE = reinterpret_cast<Ptr>(carrierTable);
        if (kind == kGuardDuel) {
            Mark(25, 9, kGuardStamp, [](Rect r, SInt32 cell, UInt16 stamp) { ActivateGuard(r, cell, stamp, 0); });
            return;
        }
        levelEXTRA.noMarkers = 1;
        levelEXTRA.parachuteCount = kNoviceWave;
        if (kind == kCarriers) {
            Mark(9, 1, kParachuteStamp, ActivateMutantParachute);
            Mark(12, 1, kParachuteStamp, ActivateMutantParachute);
            return;
        }
        Mark(6, 1, kParachuteStamp, ActivateMutantParachute);
        Mark(22, 1, kParachuteStamp, ActivateMutantParachute);
        Mark(25, 4, kMutantStamp, ActivateMutant);
        Mark(19, 4, kGuardStamp, [](Rect r, SInt32 cell, UInt16 stamp) { ActivateGuard(r, cell, stamp, 0); });
        // At the room's side the guard comes out of a door.
        Mark(creaturefight::kColumns - 1, 9, kGuardStamp,
             [](Rect r, SInt32 cell, UInt16 stamp) { ActivateGuard(r, cell, stamp, 0); });
        ActivateSlaves(mainLEVEL.GetPieceRect(creaturefight::Cell(12, 9)), creaturefight::Cell(12, 9), 0);
        PlaceHenchman(14, 9, 0, kWhipHenchStamp);
        PlaceHenchman(21, 4, 1, kRockHenchStamp);
        ArmHero(kWeaponMace);
    }

    std::vector<UInt64> Play(bool live, std::vector<Family>* families)
    {
        std::vector<Rect> last[6];
        UInt8 lowestQuota = 255;
        auto observe = [&] {
            if (!families) return;
            std::vector<Family>& f = *families;
            Watch(f[0], _MUTANT, last[0], [](const SpriteGH&) { return true; });
            Watch(f[1], _GUARD, last[1], [](const SpriteGH&) { return true; });
            Watch(f[2], _GDOOR, last[2], [](const SpriteGH&) { return true; });
            Watch(f[3], _ARROW, last[3], [](const SpriteGH&) { return true; });
            Watch(f[4], _HENCH, last[4], [](const Henchman&) { return true; });
            Watch(f[5], _FIRE, last[5], [](const SpriteGH& s) { return s.fireLink != nullptr || s.action == rockFRAME_ID; });
            lowestQuota = std::min(lowestQuota, levelEXTRA.parachuteCount);
            if (lowestQuota < kNoviceWave) f[6].made = f[6].moved = true;
            if (HERO.action == weapswingFRAME_ID) f[7].made = f[7].moved = true;
        };
        int scene = 0;
        const std::vector<Scene> scenes = Fight();
        return Run(scenes, live, [&] { BeginScene(SceneKind(scenes[std::size_t(scene++)].tag)); }, observe);
    }
};

TEST_F(FighterFightReplayTest, RecordedFightReplaysTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    // What each family did; the flags say what holds on this branch.
    std::vector<Family> families = {
        {"mutant", false, false, true, true},
        {"guard", false, false, true, true},
        {"guard door", false, false, true, true},
        {"guard bolt", false, false, true, true},
        {"henchman", false, false, true, true},
        {"mutant's rock", false, false, true, true},
        {"wave firing", false, false, true, true},
        {"mace swing", false, false, true, true},
    };
    RecordAndReplayInChild(
        kFighterPlan, [&] { return Play(true, &families); }, [&] { ExpectFamilies(families); });
}

// The replaying half, run in a process of its own by the test above.
TEST_F(FighterFightReplayTest, DISABLED_ReplaysTheRecordedFightWhenAsked)
{
    const char* folder = ReplayFolder(kFighterPlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedFightReplaysTickForTickInAFreshProcess";
    ReplayRecorded(kFighterPlan, folder, [&] { return Play(false, nullptr); });
}

}  // namespace
