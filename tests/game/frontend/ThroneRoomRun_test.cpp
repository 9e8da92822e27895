// The villain's room as a Beginner meets it in the built game: the game
// started from the built data, a hero of skill "Beginner" (wearing the body
// armour found on the way) taking the door at the top of "Grand Stairway"
// into "Morvask's Throne Room". From the door on, the run is the keys a
// player presses, chosen each frame from what the game shows. A key ends the
// opening story; he pulls the two chains in the doorway, the chandelier
// falls and the villain jumps down to fight; the chandelier hangs over the
// step by the door, so the sword that flies out of its wreck strikes the
// parapet and falls back at the hero's feet. He takes it, jumps onto the
// step, the parapet and the plinth left of the villain's alcove, where the
// villain, pacing between the two plinths, comes within the sword's reach
// again and again, and strikes him down from there, back from the edge,
// where his lunge would reach. He laughs, the closing story follows, and the
// hero's key sends the room's gargoyle, which carries him off to the room's
// fall destination, "Dungeon": there he stands on his feet at its start and
// a key moves him. A fresh process of this program plays the same again and
// must see the same state hash after every frame.
// Beside the run, in the same room: his knives and mugs against the parapet
// by the door, and the hero's climb onto it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/TextUtils.h"
#include "game/bosses/Bosses.h"
#include "game/bosses/MorvaskMoves.h"
#include "game/bosses/Villain.h"
#include "game/creatures/HitEnemies.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/HeroList.h"
#include "game/frontend/Training.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "platform/Events.h"
#include "tests/Strict.h"
#include "tests/game/ReplayHarness.h"
#include "tests/game/StateHash.h"
#include "tests/game/rooms/BuiltGame.h"
#include "tests/platform/FileTestSupport.h"

namespace {

#if defined(GH3_DATA_FOLDER)
namespace thronerun {

constexpr const char* kFolderVar = "GH3_THRONE_RUN_FOLDER";
constexpr const char* kChild = "ThroneRoomRunTest.DISABLED_PlaysTheRunAgainWhenAsked";
constexpr const char* kHashes = "throne-run-hashes.txt";
constexpr const char* kAdvancedChild = "ThroneRoomRunTest.DISABLED_PlaysTheAdvancedRunAgainWhenAsked";
constexpr const char* kAdvancedHashes = "throne-advanced-hashes.txt";
constexpr const char* kOutput = "throne-run-output.txt";
constexpr UInt32 kSeed = 0x2545F491u;
constexpr SInt8 kBeginner = 1, kAdvanced = 3;
// A waiting gargoyle screeches this many times before it shows itself.
constexpr SInt16 kScreeches = 4;
constexpr int kMaxFrames = 4000;

constexpr int kLeft = mac::scan::A, kRight = mac::scan::D, kUp = mac::scan::W, kDown = mac::scan::S,
              kAction = mac::scan::Q, kJump = mac::scan::Space, kWeapon = mac::scan::Tab;

// "Grand Stairway"'s door to the throne room, on its gallery: the
// doorway's centre and the gallery's floor.
constexpr SInt16 kHallDoorX = 17 * 32 + 32, kHallFloor = 9 * 32;
// The throne room's two chains hang in columns 1 and 2 of its doorway.
constexpr SInt16 kBetweenChains = 2 * 32;
// The way to the fight: the floor; beside the door; the step (columns 3
// and 4), its back half; the parapet (column 5) and where on it the hero
// jumps from; on the plinth (columns 6 and 7) left of the villain's alcove,
// where the hero stands to strike (back from its edge) and how far from his
// body the sword reaches, and its far end.
constexpr SInt16 kFloor = 13 * 32, kDoorSide = 48, kStepLeft = 3 * 32, kStepBack = 3 * 32 + 16,
                 kParapetLeft = 5 * 32, kParapetJump = 5 * 32 + 6, kPlinthStand = 7 * 32 + 22, kReach = 22,
                 kPlinthBack = 6 * 32 + 12;
// The gargoyle met from the plinth's far end: the arm's aim (0 up .. 15
// down, a step each 30 px of the mouse) that sends a fireball up over the
// villain's head at its flight, and how near it comes before the throw.
constexpr SInt16 kAimAtGargoyle = 4, kAimStep = 30, kFireballRange = 240;

bool InRoom(const char* name)
{
    const size_t n = std::strlen(name);
    return levelNAME[0] == n && std::memcmp(levelNAME + 1, name, n) == 0;
}

// The room's gargoyle once it screeches or flies (none while it waits
// silent or burns).
const Boss* Gargoyle()
{
    for (UInt32 i = 0; i < _BOSS.Size(); ++i) {
        const Boss& b = _BOSS[i];
        if (!b.on) continue;
        if ((b.action == -1 && SInt16(b.timer) < kScreeches && SInt16(b.timer2) >= 0) || b.action == gargflapFRAME_ID)
            return &b;
    }
    return nullptr;
}

const Weapon* LooseSword()
{
    for (UInt32 i = 0; i < _WEAP.Size(); ++i)
        if (_WEAP[i].on && _WEAP[i].action == swordFRAME_ID && !_WEAP[i].MasterSprite()) return &_WEAP[i];
    return nullptr;
}

bool Idle()
{
    return HERO.action == standFRAME_ID || HERO.action == runFRAME_ID;
}

// What the run came to.
struct Seen {
    int throneAt = -1;      // the throne room entered through its door
    int storyEndedAt = -1;  // the opening story ended
    int pulls = 0;          // chain pulls begun
    int jumpAt = -1;        // the villain jumped down
    bool swordTaken = false;
    int defeatAt = -1;        // the profile's "MV Defeated" set
    int laughAt = -1;         // he laughed
    int closingAt = -1;       // the closing story began
    int sentAt = -1;          // the gargoyle showed itself
    bool carried = false;     // it carried the hero
    int dungeonAt = -1;       // the fall destination entered
    SInt16 dungeonX = 0;      // his centre when he stood there
    SInt16 movedTo = 0;       // his centre after the key held there
    bool lockedAfter = true;  // the input still locked in the Dungeon
    int burnt = 0;            // gargoyles set burning (at the top skill)
    bool seaWall = false;     // the ending's "The End 2"
    bool lastRoom = false;    // and "The End"
    int endAskedAt = -1;      // the game asked for the end screen
    int stage = 0;            // where the run stopped
};

class ThroneRoomRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = GH3_DATA_FOLDER;
        if (!std::filesystem::exists(data + "/GH3 Levels")) GH3_MISSING() << "no built data at " << data;
    }
    void TearDown() override
    {
        storyMODE = letterboxOn = 0;
        mvStartStory = mvEndStory = 0;
        inputsLOCK = 0;
        morvaskDEFEAT = 0;
        game.Shutdown();
    }

    // The game started; a hero "Knight" of the skill (Beginner unless told)
    // made and chosen, the lesson's gates open, and the game screen opened in
    // "Grand Stairway".
    void Start(const char* room = "Grand Stairway", SInt8 skill = kBeginner)
    {
        ASSERT_TRUE(game.Boot(data));
        HeroFile knight;
        knight.New(skill);
        NewHeroFile(&knight, "Knight"_p, 0, nullptr);
        if (knight.open) CloseFile(&knight);
        BuildHeroList();
        SelectHero(heroLIST.SelectEntryString("Knight"_p, 0));
        ASSERT_EQ(heroFILE.SkillLevel(), skill);
        // Equipped as the way to the throne room leaves him: the body
        // armour, which the villain's knives glance off.
        heroFILE.armor[1] = 1;
        // An Advanced hero has also met the wizard: his rocks are fireballs.
        if (skill == kAdvanced) heroFILE.powers[1] = 1;
        helpSYST.EndTraining();
        mainSEED = kSeed;
        CToPStr(room, gotoLevelNAME);
        onlyUpdate = 1;
        gameSCREEN.Initialize();
        gameSCREEN.Open();
    }

    struct Input {
        int key = 0;  // the key held, 0 none
        int aim = -1;  // the arm's aim (0 up .. 15 down) the mouse is moved to, -1 none
        bool click = false;
    };

    // The keys for this frame, chosen from what the game shows.
    Input Choose(int frame, Seen& s)
    {
        Input in;
        const SInt16 cx = CentreX(HERO.rect);
        auto walkTo = [&](SInt16 x) {
            if (cx < x - 4) in.key = kRight;
            if (cx > x + 4) in.key = kLeft;
            return cx >= x - 4 && cx <= x + 4;
        };
        switch (s.stage) {
        case 0:  // in the stairway's doorway, up taps him through the door
            if (InRoom("Morvask's Throne Room")) {
                s.throneAt = frame;
                s.stage = 1;
                break;
            }
            if (!BuiltGame::HeroStandsStill()) break;
            if (CentreX(HERO.rect) != kHallDoorX) {
                OffsetSprite(HERO, SInt16(kHallDoorX - CentreX(HERO.rect)), SInt16(kHallFloor - HERO.rect.bottom));
                break;
            }
            in.key = kUp;
            break;
        case 1:  // a key ends the opening story
            if (frame - s.throneAt >= 6 && storyMODE && mvStartStory) in.key = kDown;
            if (mvStartStory && !storyMODE && frame - s.throneAt > 6) {
                s.storyEndedAt = frame;
                s.stage = 2;
            }
            break;
        case 2:  // the chain ahead on his left, then the one on his right
        case 3: {
            if (HERO.action == pullchainFRAME_ID && pulled != s.stage) {
                pulled = s.stage;
                ++s.pulls;
            }
            if (!Idle() || SWITCH.on) break;
            if (pulled == s.stage) {
                ++s.stage;
                break;
            }
            if (!walkTo(kBetweenChains)) break;
            const SInt8 facing = s.stage == 2 ? -1 : 1;
            if (HERO.facing != facing)
                in.key = facing < 0 ? kLeft : kRight;
            else if (HERO.action == standFRAME_ID)
                in.key = kAction;
            break;
        }
        case 4: {  // the sword out of the wreck, once it lies still
            if (HERO.HasWeapon(0)) {
                s.swordTaken = true;
                s.stage = 5;
                break;
            }
            const Weapon* sword = LooseSword();
            if (!sword || !sword->onFloor || !Idle()) break;
            EXPECT_LT(sword->rect.right, Parapet().first + 8) << "the sword did not fall back on the door's side";
            if (walkTo(CentreX(sword->rect)) && HERO.action == standFRAME_ID) in.key = kAction;
            break;
        }
        case 5: {  // the fight, from the plinth left of his alcove
            if (heroFILE.villainDefeated) {
                s.defeatAt = frame;
                s.stage = 6;
                break;
            }
            if (!Idle()) break;
            const SInt16 bottom = HERO.rect.bottom;
            const bool still = BuiltGame::HeroStandsStill();
            auto faceRight = [&] {
                if (HERO.facing == 1) return true;
                if (still) in.key = kRight;  // a press of a frame turns him
                return false;
            };
            // A hero with fireballs who hears the gargoyle screech steps
            // back to the plinth's far end, puts the sword away, faces the
            // side the screeches come from (away from him: the room's far
            // side), and throws a fireball up over the villain's head at it
            // as it comes in. Once it burns the sword comes out again.
            if (const Boss* garg = heroFILE.powers[1] && bottom == kFloor - 32 && cx >= kParapetLeft + 32 ? Gargoyle()
                                                                                                       : nullptr) {
                if (cx > kPlinthBack + 3) {
                    if (still) in.key = kLeft;
                    break;
                }
                if (HERO.HasWeapon(0)) {
                    if (still) in.key = kWeapon;
                    break;
                }
                if (!faceRight()) break;
                in.aim = kAimAtGargoyle;
                if (garg->action == gargflapFRAME_ID && CentreX(garg->rect) - cx < kFireballRange)
                    in.click = !mouseDown;
                break;
            }
            if (bottom == kFloor && cx < kStepLeft) {
                // Beside the door: a standing jump lands on the step.
                if (!walkTo(kDoorSide) || !faceRight()) break;
                if (still) in.key = kJump;
            } else if (bottom == kFloor - 32 && cx < kParapetLeft) {
                // On the step: from its back half a second jump lands on
                // the parapet.
                if (cx > kStepBack) {
                    in.key = kLeft;
                    break;
                }
                if (faceRight() && still) in.key = kJump;
            } else if (bottom == kFloor - 64) {
                // On the parapet: a standing jump from its back lands on the
                // plinth, back from its edge (walked off the parapet, he
                // would catch its edge and hang there, the sword let go).
                // He jumps once the villain has lunged and walks again: for
                // a while then he neither shakes nor lunges, and the hero
                // lands near the plinth's edge.
                const bool lunged = MORVASK.action == mvwalkFRAME_ID && MORVASK.prevAction == mvlungeFRAME_ID;
                if (walkTo(kParapetJump) && faceRight() && still && lunged) in.key = kJump;
            } else if (bottom == kFloor - 32) {
                if (!HERO.HasWeapon(0)) {
                    if (still) in.key = kWeapon;
                    break;
                }
                // On the plinth, back from its edge (at the edge his lunge
                // reaches him), facing the alcove; a swing whenever he comes
                // within the sword's reach. While he shakes and lunges the
                // hero does not step up to the edge.
                const SpriteGH& mv = MORVASK;
                const bool lunging = mv.action == mvshakeFRAME_ID || mv.action == mvlungeFRAME_ID;
                const SInt16 gap = SInt16(mv.realRect.left - HERO.realRect.right);
                if (cx < kPlinthStand - 3 && !lunging) {
                    in.key = kRight;
                    break;
                }
                if (cx > kPlinthStand + 3) {
                    in.key = kLeft;
                    break;
                }
                if (!faceRight()) break;
                if (mv.on && mv.marked && gap <= kReach) in.click = !mouseDown;
            }
            break;
        }
        case 6:  // the closing story: a key sends the gargoyle
            if (morvaskDEFEAT) {
                // At the top skill the ending plays by itself, through the
                // two end rooms, until the game is over.
                s.seaWall |= InRoom("The End 2");
                s.lastRoom |= InRoom("The End");
                // The game over with the villain beaten: the game screen
                // then asks for the end screen in its place.
                if (gameOVER) {
                    s.endAskedAt = frame;
                    s.stage = 9;
                }
                break;
            }
            if (InRoom("Dungeon")) {
                s.dungeonAt = frame;
                s.stage = 7;
                break;
            }
            if (mvEndStory && storyMODE && frame % 8 < 2) in.key = kDown;
            break;
        case 7:  // in the Dungeon: standing, then walking right
            if (!BuiltGame::HeroStandsStill()) break;
            s.dungeonX = cx;
            s.lockedAfter = inputsLOCK != 0;
            s.stage = 8;
            break;
        case 8:
            in.key = kRight;
            if (++walked >= 20) {
                s.movedTo = cx;
                s.stage = 9;
            }
            break;
        default: break;
        }
        return in;
    }

    // The run: the state hash after every frame, with the room's name.
    std::vector<UInt64> Play(Seen& s)
    {
        std::vector<UInt64> hashes;
        // GH3_THRONE_RUN_TRACE set: where things stand every frame.
        const bool trace = std::getenv("GH3_THRONE_RUN_TRACE") != nullptr;
        bool wasLaughing = false, wasStory = false, wasCarried = false, wasBurning = false;
        for (int frame = 0; frame < kMaxFrames && s.stage < 9; ++frame) {
            const Input in = Choose(frame, s);
            if (in.key)
                game.HoldKeys({in.key});
            else
                game.HoldKeys({});
            if (in.aim >= 0 && theMOUSE.v / kAimStep != in.aim) {
                // The mouse moved by what brings the arm to the aim.
                mouseV = SInt16(mouseV + in.aim * kAimStep + kAimStep / 2 - theMOUSE.v);
                mac::InjectMouseMotion(320, mouseV);
                mac::PumpEvents();
            }
            if (in.click != mouseDown) {
                mac::InjectMouseButton(1, in.click, 320, 240);
                mac::PumpEvents();
            }
            mouseDown = in.click;
            game.Frame(&gameSCREEN);
            replay::StateHash h;
            h.Add(replay::TickHash());
            for (int i = 0; i <= levelNAME[0]; ++i) h.Add(levelNAME[i]);
            h.All(heroFILE.villainDefeated, levelEXTRA.heroCarried, inputsLOCK);
            hashes.push_back(h.Value());
            const SpriteGH& mv = MORVASK;
            if (s.jumpAt < 0 && mv.on && mv.action == mvjumpFRAME_ID) s.jumpAt = frame;
            const bool laughing = mv.on && mv.action == mvlaughFRAME_ID;
            if (laughing && !wasLaughing && s.laughAt < 0) s.laughAt = frame;
            wasLaughing = laughing;
            if (mvEndStory && storyMODE && !wasStory && s.closingAt < 0) s.closingAt = frame;
            wasStory = mvEndStory && storyMODE;
            for (UInt32 i = 0; i < _BOSS.Size(); ++i)
                if (_BOSS[i].on && _BOSS[i].action == gargflapFRAME_ID && s.sentAt < 0) s.sentAt = frame;
            bool burning = false;
            for (UInt32 i = 0; i < _BOSS.Size(); ++i) burning |= _BOSS[i].on && _BOSS[i].action == gargflameFRAME_ID;
            s.burnt += burning && !wasBurning ? 1 : 0;
            wasBurning = burning;
            s.carried |= levelEXTRA.heroCarried && !wasCarried;
            wasCarried = levelEXTRA.heroCarried;
            if (trace)
                std::fprintf(
                    stderr,
                    "frame %d stage %d room %.*s hero %d,%d (body %d-%d) action %d health %d alive %d story %d "
                    "lock %d mv %d/%d (body %d-%d) h%d\n",
                    frame, s.stage, levelNAME[0], reinterpret_cast<const char*>(levelNAME + 1), CentreX(HERO.rect),
                    HERO.rect.bottom, HERO.realRect.left, HERO.realRect.right, HERO.action, HERO.health, HERO.alive,
                    storyMODE, inputsLOCK, mv.on ? mv.action : -1, mv.on ? CentreX(mv.realRect) : -1, mv.realRect.left,
                    mv.realRect.right, mv.on ? mv.health : -1);
            if (trace && Gargoyle())
                std::fprintf(stderr, "  gargoyle %d at %d,%d (timer %d) aim %d rocks %d\n", Gargoyle()->action,
                             CentreX(Gargoyle()->rect), CentreY(Gargoyle()->rect), Gargoyle()->timer, theMOUSE.v / kAimStep,
                             heroFILE.info.rocks);
        }
        if (mouseDown) mac::InjectMouseButton(1, false, 320, 240);
        game.HoldKeys({});
        return hashes;
    }

    // The parapet right of the door: its first and last solid columns
    // plus one, on a row above the step before it.
    static std::pair<SInt16, SInt16> Parapet()
    {
        const SInt16 row = 13 * 32 - 48;
        auto solid = [row](SInt16 x) { return WallPixel(mainLEVEL, x, row) >= kSolidClass; };
        SInt16 left = kBetweenChains;
        while (left < 320 && !solid(left)) ++left;
        SInt16 face = left;
        while (face < 320 && solid(face)) ++face;
        return {left, face};
    }

    // A fresh process of this program plays the run again (the child test
    // named) and must see the same state hash after every frame.
    void ExpectTheSameInAFreshProcess(const char* childTest, const char* hashFile, const std::vector<UInt64>& hashes,
                                      UInt32 finalSeed)
    {
        filetest::TempFolder folder;
        const replay::ChildRun child = replay::RunChild(folder.path(), childTest, kFolderVar, kOutput);
        ASSERT_FALSE(child.timedOut) << child.output;
        EXPECT_EQ(child.status, 0) << child.output;
        EXPECT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
        const replay::ReplayedRun again = replay::ReadReplayedRun(folder.path() + "/" + hashFile);
        ASSERT_TRUE(again.seedSeen) << child.output;
        EXPECT_EQ(again.hashes.size(), hashes.size());
        const int diff = replay::FirstDifference(hashes, again.hashes);
        EXPECT_EQ(diff, -1) << "the second run leaves the first at frame " << diff;
        EXPECT_EQ(again.seed, finalSeed);
    }

    // The second run, in a process of its own: the run at the skill, its
    // state hashes written where the first run's test reads them.
    void PlayAgain(SInt8 skill, const char* hashFile)
    {
        const char* folder = std::getenv(kFolderVar);
        ASSERT_TRUE(folder && folder[0]) << "run by the recorded run's test";
        Start("Grand Stairway", skill);
        ASSERT_FALSE(HasFatalFailure());
        Seen seen;
        const std::vector<UInt64> hashes = Play(seen);
        ASSERT_TRUE(replay::WriteReplayedRun(std::string(folder) + "/" + hashFile, hashes, mainSEED));
    }

    std::string data;
    BuiltGame game;
    int pulled = 0, walked = 0;
    bool mouseDown = false;  // the mouse button held
    SInt16 mouseV = 240;     // where the mouse was moved to
};

TEST_F(ThroneRoomRunTest, RecordedBeginnersDefeatAndGargoyleReplayTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    Start();
    ASSERT_FALSE(HasFatalFailure());
    Seen seen;
    const std::vector<UInt64> hashes = Play(seen);
    const UInt32 finalSeed = mainSEED;

    EXPECT_EQ(seen.stage, 9) << "the run stopped at stage " << seen.stage;
    EXPECT_GE(seen.throneAt, 0) << "the stairway's door did not lead into the throne room";
    EXPECT_GT(seen.storyEndedAt, seen.throneAt);
    EXPECT_EQ(seen.pulls, 2);
    EXPECT_GT(seen.jumpAt, seen.storyEndedAt) << "the chandelier's fall did not bring him down";
    EXPECT_TRUE(seen.swordTaken);
    EXPECT_GT(seen.defeatAt, seen.jumpAt);
    EXPECT_GE(seen.laughAt, 0) << "below the top skill he laughs";
    EXPECT_GT(seen.closingAt, seen.laughAt);
    EXPECT_GT(seen.sentAt, seen.closingAt) << "the key in the closing story sends the room's gargoyle";
    EXPECT_TRUE(seen.carried);
    EXPECT_GT(seen.dungeonAt, seen.sentAt) << "the gargoyle did not take him to the fall destination";
    EXPECT_FALSE(seen.lockedAfter) << "the input is still locked in the Dungeon";
    EXPECT_GT(seen.movedTo, seen.dungeonX + 20) << "a key does not move him in the Dungeon";

    ExpectTheSameInAFreshProcess(kChild, kHashes, hashes, finalSeed);
}

// The same road at the top skill, by a hero who has also met the wizard:
// the gargoyle comes sooner, and he meets it with a fireball, which sets it
// burning and sends it back to its wait, before he strikes the villain down
// from the plinth as before. His armour bursts apart and the prince stands
// in his place; the ending plays by itself through "The End 2" and "The
// End" until the game asks for the end screen, which then opens and rolls
// its credits.
TEST_F(ThroneRoomRunTest, RecordedAdvancedDefeatAndEndingReplayTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    Start("Grand Stairway", kAdvanced);
    ASSERT_FALSE(HasFatalFailure());
    Seen seen;
    const std::vector<UInt64> hashes = Play(seen);
    const UInt32 finalSeed = mainSEED;

    EXPECT_EQ(seen.stage, 9) << "the run stopped at stage " << seen.stage;
    EXPECT_EQ(seen.pulls, 2);
    EXPECT_TRUE(seen.swordTaken);
    EXPECT_GE(seen.burnt, 1) << "no fireball set the gargoyle burning";
    EXPECT_FALSE(seen.carried) << "the gargoyle carried him off";
    EXPECT_GT(seen.defeatAt, seen.jumpAt);
    EXPECT_LT(seen.laughAt, 0) << "at the top skill he does not laugh";
    EXPECT_TRUE(seen.seaWall && seen.lastRoom) << "the ending did not pass through both end rooms";
    EXPECT_GT(seen.endAskedAt, seen.defeatAt) << "the game did not ask for the end screen";

    // The end screen in the game screen's place, rolling its credits.
    gameSCREEN.Close();
    endSCREEN.Open();
    bool credits = false;
    for (int frame = 0; frame < GameSecs(60) && !credits; ++frame) {
        game.Frame(&endSCREEN);
        credits = endSCREEN.CreditsBegun();
    }
    endSCREEN.Close();
    EXPECT_TRUE(credits) << "the end screen's credits did not begin";

    ExpectTheSameInAFreshProcess(kAdvancedChild, kAdvancedHashes, hashes, finalSeed);
}

// A knife leaves the villain's throwing hand, inside his own figure, on his
// side of any wall his face is against. Thrown from his alcove at the hero
// in the doorway, it sticks in the face of the plinth before him or, over
// it, in the parapet's, and the hero behind the parapet, without the body
// armour that would turn a knife, is not touched; thrown the other way, it
// starts within him too.
TEST_F(ThroneRoomRunTest, HisKnifeLeavesHisHandOnHisSideOfTheParapetAndSticksInIt)
{
    Start("Morvask's Throne Room");
    ASSERT_FALSE(HasFatalFailure());
    heroFILE.armor[1] = 0;
    ASSERT_TRUE(game.PlayUntil({}, 60, [] { return storyMODE && mvStartStory; }));
    ASSERT_TRUE(game.PlayUntil({kDown}, 30, [] { return !storyMODE; })) << "a key ends the opening story";
    game.HoldKeys({});
    // The hero in the doorway behind the parapet; the villain down from his
    // throne, as the chandelier's fall brings him.
    ASSERT_TRUE(PutHeroAt(game, kBetweenChains, 13 * 32));
    MV_Jump();
    SpriteGH& mv = MORVASK;
    ASSERT_TRUE(game.PlayUntil({}, 90, [&] { return mv.action == mvwalkFRAME_ID; }));

    const SInt16 face = Parapet().second;
    ASSERT_LT(face, 320) << "no parapet right of the door";
    // The left wall of his alcove: the face of the plinth before it.
    SInt16 alcove = face;
    while (alcove < 320 && WallPixel(mainLEVEL, alcove, 13 * 32 - 16) >= kSolidClass) ++alcove;

    struct Throw {
        const char* name;
        SInt8 facing;
        SInt16 left;  // his rect's left edge
    };
    // Against the plinth before the parapet first; the throw the other way,
    // into the room, last (that knife is not followed).
    for (const Throw& c : {Throw{"against the plinth", -1, alcove}, Throw{"into the room", 1, 300}}) {
        SCOPED_TRACE(c.name);
        if (c.facing > 0) {
            ASSERT_TRUE(PutHeroAt(game, 560, 13 * 32));
        }
        OffsetSprite(mv, SInt16(c.left - mv.rect.left), 0);
        mv.facing = c.facing;
        mv.flipH = c.facing < 0 ? 1 : 0;
        MV_Defend();
        mv.timer2 = 0;  // the knife at once
        SetSpriteReal(&mv, 0);
        const SInt8 health = HERO.health;
        const SpriteGH* knife = nullptr;
        ASSERT_TRUE(game.PlayUntil({}, 30, [&] {
            for (UInt32 i = 0; i < _BOSSPOW.Size() && !knife; ++i)
                if (_BOSSPOW[i].on && IsAction(_BOSSPOW[i].action, {mvknifeFRAME_ID, knifestickFRAME_ID}))
                    knife = &_BOSSPOW[i];
            return knife != nullptr;
        })) << "no knife thrown";
        if (c.facing > 0) {
            // Its middle, a tick of flight back, lies within his figure.
            ASSERT_EQ(knife->action, mvknifeFRAME_ID);
            const SInt16 middle = SInt16(CentreX(knife->rect) - knife->velH);
            EXPECT_GE(middle, mv.realRect.left);
            EXPECT_LE(middle, mv.realRect.right);
            break;
        }
        // It sticks in the plinth's face, or, thrown over it, in the
        // parapet's (a knife stuck leftward keeps its point at the wall),
        // and never reaches the hero.
        ASSERT_TRUE(game.PlayUntil({}, 30, [&] { return knife->action != mvknifeFRAME_ID || !knife->on; }));
        EXPECT_TRUE(knife->on && knife->action == knifestickFRAME_ID) << "the knife flew on";
        EXPECT_TRUE(knife->rect.left == alcove || knife->rect.left == face) << knife->rect.left;
        game.PlayUntil({}, 15, [] { return false; });
        // (The health countdown takes a point now and then.)
        EXPECT_TRUE(HERO.alive && HERO.health >= health - 2) << "the knife reached the hero behind the parapet";
        for (UInt32 i = 0; i < _BOSSPOW.Size(); ++i) _BOSSPOW[i].on = 0;
    }
}

// From the doorway the hero climbs onto the parapet: a standing jump from
// beside the door lands him on the step, and from its back half a second
// one lands him on the parapet.
TEST_F(ThroneRoomRunTest, TwoJumpsFromTheDoorwayClimbTheStepAndTheParapet)
{
    Start("Morvask's Throne Room");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(game.PlayUntil({}, 60, [] { return storyMODE && mvStartStory; }));
    ASSERT_TRUE(game.PlayUntil({kDown}, 30, [] { return !storyMODE; }));
    // By the wall beside the door, facing the room.
    ASSERT_TRUE(PutHeroAt(game, 48, 13 * 32));
    if (HERO.facing < 0) {
        game.PlayUntil({kRight}, 1, [] { return false; });
        game.HoldKeys({});
        ASSERT_TRUE(game.PlayUntil({}, 30, BuiltGame::HeroStandsStill));
    }
    ASSERT_EQ(HERO.facing, 1);
    const SInt16 floor = HERO.rect.bottom;
    TapKey(game, kJump);
    ASSERT_TRUE(game.PlayUntil({}, 40, BuiltGame::HeroStandsStill));
    EXPECT_EQ(HERO.rect.bottom, floor - 32) << "the first jump does not land on the step";
    // Stepped back to the step's back half (a run of a few frames), turned
    // to the room again, and the second jump.
    game.PlayUntil({kLeft}, 10, [&] { return CentreX(HERO.rect) <= 3 * 32 + 16; });
    game.HoldKeys({});
    ASSERT_TRUE(game.PlayUntil({}, 30, BuiltGame::HeroStandsStill));
    if (HERO.facing < 0) {
        // Turned about by a press of a frame (held longer, he would walk).
        game.PlayUntil({kRight}, 1, [] { return false; });
        game.HoldKeys({});
        ASSERT_TRUE(game.PlayUntil({}, 30, BuiltGame::HeroStandsStill));
    }
    ASSERT_EQ(HERO.rect.bottom, floor - 32);
    ASSERT_EQ(HERO.facing, 1);
    TapKey(game, kJump);
    ASSERT_TRUE(game.PlayUntil({}, 40, BuiltGame::HeroStandsStill));
    EXPECT_EQ(HERO.rect.bottom, floor - 64) << "the second jump does not land on the parapet";
    EXPECT_TRUE(HERO.alive);
}

// His mugs hit where they show: standing on the parapet while he sits and
// throws them at him, the hero sees them fly under his feet and break on
// the parapet's face.
TEST_F(ThroneRoomRunTest, HisMugsFlyUnderTheFeetOfTheHeroOnTheParapet)
{
    Start("Morvask's Throne Room");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(game.PlayUntil({}, 60, [] { return storyMODE && mvStartStory; }));
    ASSERT_TRUE(game.PlayUntil({kDown}, 30, [] { return !storyMODE; }));
    game.HoldKeys({});
    const auto [left, face] = Parapet();
    ASSERT_LT(face, 320) << "no parapet right of the door";
    ASSERT_TRUE(PutHeroAt(game, SInt16((left + face) / 2), 11 * 32));
    const SInt8 health = HERO.health;
    int bounced = 0;
    bool knocked = false;
    for (int frame = 0; frame < GameSecs(12) && bounced < 2; ++frame) {
        game.Frame(&gameSCREEN);
        knocked |= !HERO.alive || HERO.rect.bottom != 11 * 32;
        for (UInt32 i = 0; i < _MUG.Size(); ++i)
            if (_MUG[i].on && _MUG[i].bounced && _MUG[i].timer == 10 && _MUG[i].velH > 0) ++bounced;
    }
    EXPECT_EQ(bounced, 2) << "two mugs thrown at him do not break on the parapet";
    EXPECT_FALSE(knocked) << "a mug knocked him off the parapet";
    EXPECT_GE(HERO.health, health - 2);
}

// The second runs, each in a process of its own started by the recorded
// run's test.
TEST_F(ThroneRoomRunTest, DISABLED_PlaysTheRunAgainWhenAsked)
{
    PlayAgain(kBeginner, kHashes);
}

TEST_F(ThroneRoomRunTest, DISABLED_PlaysTheAdvancedRunAgainWhenAsked)
{
    PlayAgain(kAdvanced, kAdvancedHashes);
}

}  // namespace thronerun
#endif

}  // namespace
