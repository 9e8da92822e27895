// The villain's fight replays exactly, from the opening story to his defeat,
// on both roads. In a code-built "Morvask's Throne Room" (the creature
// fights' walled room, tests/game/creatures/CreatureFightRoom.h, with the
// villain's marker on the ground, a raised floor on the hero's side, where
// the chandelier hangs and its two chains, a gargoyle and a fall
// destination), the room's placement seats the villain and locks the input;
// the hero's first key ends the opening story; he walks to the chains and
// pulls both: the chandelier shakes, falls and crashes into a burning wreck,
// a sword flies out of it and the villain jumps down to fight. The hero
// takes the sword and strikes him from the raised floor's edge, out of his
// reach, until a blow at 0 defeats him.
// - Below the top skill he laughs, the closing story follows, and the
//   hero's first key sends the gargoyle, which carries him out of the room
//   to the fall destination, a built-in room "Dungeon".
// - At the top skill his armour bursts into 12 pieces, the prince stands
//   dizzy in his place and the defeat flag is set.
// The hero's keys are chosen each tick from what the game shows (walk to the
// chain, pull, walk to the sword, take it, stand at the edge and swing); the
// recorder records them, and a fresh process of this test program plays the
// demo with no input: every tick's state hash (with the prince, the profile's
// flags and the room's name) and the final random seed must be the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/TextUtils.h"
#include "game/bosses/Bosses.h"
#include "game/bosses/MorvaskMoves.h"
#include "game/creatures/Swings.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/rooms/Lifts.h"
#include "game/rooms/LiftBounce.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/PullSwitches.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "tests/game/bosses/MorvaskRoom.h"
#include "tests/game/creatures/CreatureFightRoom.h"
#include "tests/game/hero/RoomsToEnter.h"

namespace {

using namespace creaturefight;

const ReplayPlan kLaughPlan{"GH3_THRONE_LAUGH_REPLAY_FOLDER",
                            "ThroneFightReplayTest.DISABLED_ReplaysTheRecordedLaughingRoadWhenAsked",
                            "throne-laugh-hashes.txt",
                            "throne-laugh-replay-output.txt",
                            "Throne fight"_p,
                            "Scripted fight"_p,
                            0x1F83D9ABu,
                            0x5BE0CD19u};

const ReplayPlan kPrincePlan{"GH3_THRONE_PRINCE_REPLAY_FOLDER",
                             "ThroneFightReplayTest.DISABLED_ReplaysTheRecordedPrinceRoadWhenAsked",
                             "throne-prince-hashes.txt",
                             "throne-prince-replay-output.txt",
                             "Throne fight"_p,
                             "Scripted fight"_p,
                             0x6A09E667u,
                             0xBB67AE85u};

// The room: the villain's floor (the ground, y 320) from the left wall to
// column 14; from column 15 on a raised floor (rows 8 and 9, y 256), whose
// face stops his walks and his mugs and keeps the hero out of his vertical
// range (64 px up): there he neither shakes at the hero nor defends, but
// patrols, and the hero strikes down at him from its edge. On the raised
// floor hang the chandelier and its two chains.
constexpr SInt16 kStepColumn = 15, kRaised = 256;
// The room's pieces: the villain's marker (layer 6) on the ground, the
// chandelier's stamp under the ceiling, the gargoyle's and the fall
// destination's stamps, the two chains (layer 4: top piece over the hanging
// one, at the hero's pulling height) and their switch actions (layer 8: one
// over each chain, the other in a cell that meets the chandelier's upper
// half).
constexpr UInt16 kVillainMarker = 12080, kChandelierStamp = 13358, kGargoyleStamp = 1291, kDungeonStamp = 2573;
constexpr UInt16 kChainTop = 538, kChain = 794;
constexpr UInt16 kFirstAction = 1802;
constexpr SInt16 kThroneColumn = 9, kChandelierColumn = 17, kMarkRow = 9;
constexpr SInt16 kChainColumns[2] = {22, 25};
constexpr SInt16 kChainRow = 6;
// The villain: 48 x 96 (tests/game/bosses/MorvaskRoom.h's frames, taller);
// his mugs are 16 x 16 (thrown from his middle, they meet the raised
// floor's face). The chandelier: 96 x 64 hanging from its top centre
// (half size in the room), its wreck 64 x 32.
constexpr SInt16 kVillainH = 96;
// The long sword the hero swings: 160 px held at its back end.
constexpr SInt16 kSwordLength = 160;
// Where the hero stands to strike (his centre, at the raised floor's edge),
// and how far (between centres) the villain may be for a swing.
constexpr SInt16 kStrikeSpot = kStepColumn * 32 + 16, kStrike = 180;

// The aim to the left, level, and its click (the window's
// coordinates are half the game's, about its centre).
constexpr Mouse kThroneLevelLeft{-300, -10, false}, kSwingLeft{-300, -10, true};

// The tick of the hero's first key (the opening story holds until then), and
// the longest a fight may take.
constexpr int kFirstKey = 6, kMaxTicks = 3000;

// What a fight came to.
struct FightSeen {
    int storyEndedAt = -1;  // the opening story ended
    bool lockedAtStart = false;
    int pulls = 0;  // chain pulls started
    int jumps = 0;  // the villain began his jump
    int pullsAtJump = -1;
    bool wreck = false;      // the chandelier's wreck (152) in the lift pool
    bool swordFlew = false;  // the sword flying out of it at (8, -8)
    bool swordTaken = false;
    int blows = 0;    // his health went down
    int defeats = 0;  // the defeat began (the profile's flags set)
    int defeatTick = -1;
    bool profileFlags = false;         // "Got Sword" and "MV Defeated" set at the defeat
    int laughAt = -1, closingAt = -1;  // the laugh began; the closing story began
    int saves = 0;                     // demo saves asked for
    int closingKeyAt = -1;             // the hero's first key in the closing story
    int sentAt = -1;                   // the gargoyle showed itself
    bool carried = false;
    bool inDungeon = false;
    int armour = 0;  // armour pieces at once
    bool princeDizzy = false;
    bool heroKilled = false;
};

// The profile as it stands, put back afterwards: carried off in the closing
// story, the hero enters the next room with a new profile a skill up (and
// the fixtures put back the keys, the counters, the armour and the weapon).
class SavedProfile {
public:
    SavedProfile()
        : version(heroFILE.version), lives(heroFILE.lives), colours{heroFILE.shirtColor, heroFILE.pantsColor,
                                                                    heroFILE.bootsColor, heroFILE.hairColor},
          flags{heroFILE.gotSword,        heroFILE.gotCrossbow,  heroFILE.witchCaveOpen,  heroFILE.shieldRoomOpen,
                heroFILE.villainDefeated, heroFILE.demoComplete, heroFILE.showExitMarker, heroFILE.noSave},
          videoMode(heroFILE.videoMode), time(heroFILE.time), day(heroFILE.day), customLevels(heroFILE.customLevelsName)
    {
        std::memcpy(trophies, heroFILE.trophies, sizeof trophies);
        std::memcpy(powers, heroFILE.powers, sizeof powers);
    }
    ~SavedProfile()
    {
        heroFILE.version = version;
        heroFILE.lives = lives;
        heroFILE.shirtColor = colours[0];
        heroFILE.pantsColor = colours[1];
        heroFILE.bootsColor = colours[2];
        heroFILE.hairColor = colours[3];
        UInt8* fields[] = {&heroFILE.gotSword,       &heroFILE.gotCrossbow,     &heroFILE.witchCaveOpen,
                           &heroFILE.shieldRoomOpen, &heroFILE.villainDefeated, &heroFILE.demoComplete,
                           &heroFILE.showExitMarker, &heroFILE.noSave};
        for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = flags[i];
        heroFILE.videoMode = videoMode;
        heroFILE.time = time;
        heroFILE.day = day;
        heroFILE.customLevelsName = customLevels;
        std::memcpy(heroFILE.trophies, trophies, sizeof trophies);
        std::memcpy(heroFILE.powers, powers, sizeof powers);
    }
    SavedProfile(const SavedProfile&) = delete;
    SavedProfile& operator=(const SavedProfile&) = delete;

private:
    SInt8 version, lives;
    UInt16 colours[4];
    UInt8 flags[8];
    SInt8 videoMode;
    Time time;
    SInt32 day;
    Array<Str255> customLevels;
    UInt8 trophies[kNumSkills][4]{};
    UInt8 powers[4]{};
};

// The demo saves the closing story asks for while recording.
int demoSaves = 0;
UInt8 CountDemoSave()
{
    ++demoSaves;
    return 1;
}

class ThroneFightReplayTest : public CreatureFightFixture {
protected:
    void SetUp() override
    {
        CreatureFightFixture::SetUp();
        heroFILE.noSave = 1;
        heroFILE.gotSword = heroFILE.villainDefeated = 0;
        std::memcpy(saved.fallRoom, levelEXTRA.fallRoom, sizeof saved.fallRoom);
        saved.builtIn = mainLEVEL.builtIn;
        saved.dest = mainLEVEL.destRect;
        saved.saveDemo = APPL.saveDemo;
        APPL.saveDemo = CountDemoSave;
        saved.switchReady = levelEXTRA.switchReady;
    }

    void TearDown() override
    {
        ResetStory();
        FreshPool(_BOSS);
        FreshPool(_BOSSPOW);
        ALDOUS.Reset();
        ALDOUS.on = 0;
        CHAND.Reset();
        std::memcpy(levelEXTRA.fallRoom, saved.fallRoom, sizeof saved.fallRoom);
        levelEXTRA.switchReady = saved.switchReady;
        APPL.saveDemo = saved.saveDemo;
        CreatureFightFixture::TearDown();
        mainLEVEL.builtIn = saved.builtIn;
        mainLEVEL.destRect = saved.dest;
    }

    // The story and ending globals as a fresh process has them.
    static void ResetStory()
    {
        whiteFade = 0;
        storyMODE = 0;
        mvStartStory = mvEndStory = 0;
        storyTextNUM = 0;
        morvaskEndSTAGE = perrinEndSTAGE = 0;
        morvaskDEFEAT = 0;
        inputsLOCK = 0;
        batDelay = 0;
        mvhealthBlink = 0;
    }

    // The throne room's furniture; the ledge of the fights' room is taken
    // down (the chandelier hangs where it was).
    void Furnish() override
    {
        for (SInt16 c = kLedgeFirst; c <= kLedgeLast; ++c) room.Put(3, c, 5, -1);
        for (SInt16 c = kStepColumn; c < kColumns - 1; ++c)
            for (SInt16 r : {8, 9}) room.Put(3, c, r, kWallMask);
        mainLEVEL.SetPiece(6, Cell(kThroneColumn, kMarkRow), kVillainMarker);
        mainLEVEL.SetPiece(kStampLayer, Cell(kChandelierColumn, 2), kChandelierStamp);
        mainLEVEL.SetPiece(kStampLayer, Cell(2, 2), kDungeonStamp);
        mainLEVEL.maskTable[kChainTop] = kEmptyMask;
        mainLEVEL.maskTable[kChain] = kEmptyMask;
        for (int i = 0; i < 2; ++i) {
            const SInt16 c = kChainColumns[i];
            mainLEVEL.SetPiece(4, Cell(c, kChainRow - 1), kChainTop);
            mainLEVEL.SetPiece(4, Cell(c, kChainRow), kChain);
            mainLEVEL.SetPiece(kStampLayer, Cell(c, kChainRow - 1), UInt16(kFirstAction + i));
            mainLEVEL.SetPiece(kStampLayer, Cell(SInt16(kChandelierColumn - 1 + i), 1), UInt16(kFirstAction + i));
        }
    }

    // The frames the fight needs beyond the fixture's 20 x 40: the
    // villain's, his mugs', the chandelier's and its wreck's, and the long
    // sword in the hero's hand.
    static void FightFrames()
    {
        // The hero's long sword (align points on every frame), then the
        // villain's own frames.
        HoldLongSword(kSwordLength);
        throne::ShapeVillainFrames(kVillainH);
        for (Frame& f : mugFRAME) {
            f.setFrame(0, 0, 16, 16);
            f.setHotRect(0, 0, 0, 16, 16);
        }
        chandelierFRAME[0].setFrame(0, 0, 96, 64);
        chandelierFRAME[0].SetAlignPoint(0, 48, 0);
        chandcrashFRAME[0].setFrame(0, 0, 64, 32);
        chandcrashFRAME[0].setHotRect(0, 0, 0, 64, 32);
    }

    // The room as its entry leaves it, at `skill`: every switch action
    // ready, the room's objects placed (the villain seated, the input
    // locked, the chandelier hanging, the gargoyle waiting and the fall
    // destination named) with a gargoyle only below the top skill.
    void BeginFight(SInt8 skill)
    {
        FreshPools();
        FreshPool(_BOSS);
        FreshPool(_BOSSPOW);
        ALDOUS.Reset();
        ALDOUS.on = 0;
        CHAND.Reset();
        ResetStory();
        heroFILE.skill = skill;
        heroFILE.powers[2] = 0;
        heroFILE.info.rocks = 0;
        for (UInt32 i = 0; i < levelEXTRA.switchReady.Size(); ++i) levelEXTRA.switchReady[i] = 1;
        levelEXTRA.fallRoom[0] = 0;
        std::memcpy(levelNAME, "\x15Morvask's Throne Room", 22);
        mainLEVEL.builtIn = 1;
        // The room's picture on the screen, whatever an earlier test left:
        // the fall destination keeps it (no picture is built here) and
        // places its view by it.
        mainLEVEL.destRect = Rect{0, 0, 440, 640};
        mainLEVEL.SetPiece(kStampLayer, Cell(4, 2), skill < 3 ? kGargoyleStamp : 0);
        FightFrames();
        demoSaves = 0;
        PlaceObjects();
    }

    // The hero's keys for this tick, chosen from the game's state.
    struct Keys {
        UInt8 keys = 0;
        Mouse mouse = kThroneLevelLeft;
    };
    Keys Choose(int tick)
    {
        Keys k;
        const SInt16 cx = CentreX(HERO.rect);
        // Standing or walking: he takes a key.
        const bool idle = HERO.action == standFRAME_ID || HERO.action == runFRAME_ID;
        auto walkTo = [&](SInt16 x) {
            if (cx < x - 4) k.keys = kRight;
            if (cx > x + 4) k.keys = kLeft;
            return cx >= x - 4 && cx <= x + 4;
        };
        switch (stage) {
        case 0:  // a key ends the opening story
            if (tick >= kFirstKey && storyMODE) k.keys = kDown;
            if (!storyMODE && tick > kFirstKey) stage = 1;
            break;
        case 1:  // the near chain, then the far one, each beside it
        case 2: {
            if (HERO.action == pullchainFRAME_ID) pulled = stage;
            if (SWITCH.on || !idle) break;
            if (pulled == stage) {
                ++stage;
                break;
            }
            const SInt16 chainX = SInt16(kChainColumns[stage - 1] * 32 + 16 + (stage == 1 ? 12 : -12));
            if (walkTo(chainX) && HERO.action == standFRAME_ID) k.keys = kAction;
            break;
        }
        case 3: {  // the sword, once it lies still
            if (HERO.HasWeapon(0)) {
                stage = 4;
                break;
            }
            const Weapon* sword = LooseSword();
            if (!sword || !sword->onFloor || !idle) break;
            if (walkTo(CentreX(sword->rect)) && HERO.action == standFRAME_ID) k.keys = kAction;
            break;
        }
        case 4: {  // the fight: from the edge, facing him, swinging
            const SpriteGH& mv = MORVASK;
            if (!mv.on || !mv.alive || heroFILE.villainDefeated) {
                stage = 5;
                break;
            }
            if (!idle) break;
            if (!walkTo(kStrikeSpot)) break;
            k.keys = 0;
            if (HERO.facing != -1) {
                k.keys = kLeft;
                break;
            }
            const SInt16 dist = SInt16(cx - CentreX(mv.realRect));
            if (mv.marked && dist <= kStrike && tick % 12 < 2) k.mouse = kSwingLeft;
            break;
        }
        case 5:  // once the closing story has begun, a key sends the gargoyle
            if (mvEndStory && storyMODE && tick % 8 < 2) k.keys = kDown;
            break;
        }
        return k;
    }

    static const Weapon* LooseSword()
    {
        for (UInt32 i = 0; i < _WEAP.Size(); ++i)
            if (_WEAP[i].on && _WEAP[i].action == swordFRAME_ID && !_WEAP[i].MasterSprite()) return &_WEAP[i];
        return nullptr;
    }

    // The tick hash with what it leaves out: the prince, the profile's
    // flags, the room entered.
    static UInt64 FightHash()
    {
        replay::StateHash s;
        s.Add(replay::TickHash());
        s.All(heroFILE.gotSword, heroFILE.villainDefeated, ALDOUS.on, levelEXTRA.heroCarried);
        for (int i = 0; i <= levelNAME[0]; ++i) s.Add(levelNAME[i]);
        if (ALDOUS.on) s.All(ALDOUS.rect, ALDOUS.action, ALDOUS.frameIndex, ALDOUS.conditionFlags);
        return s.Value();
    }

    static bool InDungeon() { return levelNAME[0] == 7 && std::memcmp(levelNAME + 1, "Dungeon", 7) == 0; }

    // The fight at `skill`, live (keys chosen and pressed) or replayed; the
    // state hash after each tick. It ends a little after the hero reaches
    // the fall destination (below the top skill) or the prince is freed.
    std::vector<UInt64> Play(SInt8 skill, bool live, FightSeen* seen)
    {
        std::vector<UInt64> hashes;
        // The room entry leaves the levels file current; the demo is saved
        // into the file current now.
        PushFile();
        PlaceHero(SInt16(kChainColumns[0] * 32 + 40), kRaised, -1);
        BeginFight(skill);
        if (seen) seen->lockedAtStart = inputsLOCK == 1;
        stage = pulled = 0;
        int endAt = -1;
        SInt8 health = 100;
        bool wasJumping = false, wasLaughing = false, wasStory = false, wasCarried = false, defeated = false;
        for (int tick = 0; tick < kMaxTicks && (endAt < 0 || tick < endAt); ++tick) {
            if (live) {
                const Keys k = Choose(tick);
                pad.Hold(k.keys);
                pad.Aim(k.mouse);
                if (seen && k.keys && mvEndStory && storyMODE && seen->closingKeyAt < 0) seen->closingKeyAt = tick;
            }
            const bool storyBefore = storyMODE != 0;
            const SInt16 heroBefore = HERO.action;
            ThroneTick([&] {
                if (!seen || seen->swordFlew) return;
                if (const Weapon* w = LooseSword())
                    seen->swordFlew = w->falling && w->velH == 8 && w->velV == -8 && w->facing == 1;
            });
            hashes.push_back(FightHash());
            if (endAt < 0 && ((skill < 3 && InDungeon()) || (skill == 3 && morvaskDEFEAT))) endAt = tick + 30;
            if (!seen) continue;
            FightSeen& s = *seen;
            const SpriteGH& mv = MORVASK;
            if (storyBefore && !storyMODE && s.storyEndedAt < 0) s.storyEndedAt = tick;
            if (HERO.action == pullchainFRAME_ID && heroBefore != pullchainFRAME_ID) ++s.pulls;
            const bool jumping = mv.on && mv.action == mvjumpFRAME_ID;
            if (jumping && !wasJumping && ++s.jumps == 1) s.pullsAtJump = s.pulls;
            wasJumping = jumping;
            for (UInt32 i = 0; i < _LIFT.Size(); ++i) s.wreck |= _LIFT[i].on && _LIFT[i].action == chandcrashFRAME_ID;
            s.swordTaken |= HERO.HasWeapon(0) && HERO.HasWeapon(0)->action == swordFRAME_ID;
            // The last blow at the top skill takes the villain off in its tick.
            const SInt8 now = mv.on ? mv.health : morvaskDEFEAT ? SInt8(0) : health;
            if (now < health) ++s.blows;
            health = now;
            if (heroFILE.villainDefeated && !defeated) {
                s.defeatTick = tick;
                s.profileFlags = heroFILE.gotSword == 1;
                ++s.defeats;
            }
            defeated = heroFILE.villainDefeated != 0;
            const bool laughing = mv.on && mv.action == mvlaughFRAME_ID;
            if (laughing && !wasLaughing && s.laughAt < 0) s.laughAt = tick;
            wasLaughing = laughing;
            if (mvEndStory && storyMODE && !wasStory && s.closingAt < 0) s.closingAt = tick;
            wasStory = mvEndStory && storyMODE;
            for (UInt32 i = 0; i < _BOSS.Size(); ++i)
                if (_BOSS[i].on && _BOSS[i].action == gargflapFRAME_ID && s.sentAt < 0) s.sentAt = tick;
            s.carried |= levelEXTRA.heroCarried && !wasCarried;
            wasCarried = levelEXTRA.heroCarried;
            s.inDungeon |= InDungeon();
            int pieces = 0;
            for (UInt32 i = 0; i < _BOSSPOW.Size(); ++i)
                pieces += _BOSSPOW[i].on && _BOSSPOW[i].action == mvarmorFRAME_ID ? 1 : 0;
            s.armour = std::max(s.armour, pieces);
            s.princeDizzy |= ALDOUS.on && ALDOUS.action == dizzyFRAME_ID;
            s.heroKilled |= HERO.alive == 0 && !levelEXTRA.heroCarried && !heroFILE.villainDefeated;
        }
        if (live) pad.ReleaseAll();
        if (seen) seen->saves = demoSaves;
        PopFile();
        return hashes;
    }

    int stage = 0, pulled = 0;
    // The fall destination's room in a built-in levels file (with the room
    // entry's globals, the room's name and number among them, and its
    // alerts kept quiet), and the profile, put back after the fixture's own.
    RoomsToEnter rooms{{{300, "Dungeon"}}};
    SavedProfile profile;
    struct {
        Str255 fallRoom{};
        UInt8 builtIn = 0;
        Rect dest{};
        ApplInfo::SaveDemoProc saveDemo = nullptr;
        Array<UInt8> switchReady;
    } saved;
};

// What both roads share: the story, the chains, the chandelier, the sword,
// the blows and the one defeat.
void ExpectTheFightsRoad(const FightSeen& seen, int blows)
{
    EXPECT_TRUE(seen.lockedAtStart) << "the placement locks the input";
    EXPECT_EQ(seen.storyEndedAt, kFirstKey) << "the hero's first key ends the opening story";
    EXPECT_EQ(seen.pulls, 2);
    EXPECT_EQ(seen.pullsAtJump, 2) << "the first pull only shakes the chandelier";
    EXPECT_EQ(seen.jumps, 1) << "the chandelier's fall makes the villain jump once";
    EXPECT_TRUE(seen.wreck) << "no wreck 152 in the lift pool";
    EXPECT_TRUE(seen.swordFlew) << "no sword flew out of the wreck at (8, -8)";
    EXPECT_TRUE(seen.swordTaken);
    EXPECT_EQ(seen.blows, blows);
    EXPECT_EQ(seen.defeats, 1);
    EXPECT_TRUE(seen.profileFlags) << "the defeat sets the profile's \"Got Sword\" and \"MV Defeated\"";
    EXPECT_FALSE(seen.heroKilled);
}

TEST_F(ThroneFightReplayTest, RecordedLaughingRoadReplaysTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    FightSeen seen;
    RecordAndReplayInChild(
        kLaughPlan, [&] { return Play(0, true, &seen); },
        [&] {
            // 100 health at 11 a blow.
            ExpectTheFightsRoad(seen, 10);
            EXPECT_EQ(seen.laughAt, seen.defeatTick);
            EXPECT_EQ(seen.closingAt - seen.laughAt, 30) << "the closing story 30 animation ticks after the laugh";
            EXPECT_EQ(seen.saves, 1) << "the recording demo is saved as the closing story starts";
            EXPECT_GT(seen.closingKeyAt, seen.closingAt);
            EXPECT_EQ(seen.sentAt, seen.closingKeyAt) << "the first key in the closing story sends the gargoyle";
            EXPECT_TRUE(seen.carried);
            EXPECT_TRUE(seen.inDungeon) << "not carried to the fall destination";
            EXPECT_EQ(morvaskDEFEAT, 0);
            // Carried off in the closing story, he starts again a skill up.
            EXPECT_EQ(heroFILE.skill, 1);
        });
}

// The replaying half, run in a process of its own by the test above.
TEST_F(ThroneFightReplayTest, DISABLED_ReplaysTheRecordedLaughingRoadWhenAsked)
{
    const char* folder = ReplayFolder(kLaughPlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedLaughingRoadReplaysTickForTickInAFreshProcess";
    ReplayRecorded(kLaughPlan, folder, [&] { return Play(0, false, nullptr); });
}

TEST_F(ThroneFightReplayTest, RecordedPrinceRoadReplaysTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    FightSeen seen;
    RecordAndReplayInChild(
        kPrincePlan, [&] { return Play(3, true, &seen); },
        [&] {
            // 100 health at 5 a blow.
            ExpectTheFightsRoad(seen, 20);
            EXPECT_EQ(seen.armour, 12);
            EXPECT_TRUE(seen.princeDizzy);
            EXPECT_EQ(morvaskDEFEAT, 1);
            EXPECT_EQ(heroFILE.villainDefeated, 1);
            EXPECT_FALSE(MORVASK.on);
            EXPECT_EQ(seen.laughAt, -1);
        });
}

// The replaying half, run in a process of its own by the test above.
TEST_F(ThroneFightReplayTest, DISABLED_ReplaysTheRecordedPrinceRoadWhenAsked)
{
    const char* folder = ReplayFolder(kPrincePlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedPrinceRoadReplaysTickForTickInAFreshProcess";
    ReplayRecorded(kPrincePlan, folder, [&] { return Play(3, false, nullptr); });
}

}  // namespace
