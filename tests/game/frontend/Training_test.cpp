// The training lesson: the gates that starting, enabling and ending set, the
// lesson table's agreement with the code that counts its stages, the delay
// before an instruction shows (held while paused), the stages that end at
// the marker or with the box, the rock lesson's four hits, and a room reset
// that brings the stage back without losing it.
#include "game/frontend/Training.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroConfig.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/Reporter.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"

namespace {

std::string TrainingText(const unsigned char* p)
{
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

class TrainingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(30, 60);
        std::memcpy(savedName, levelNAME, sizeof savedName);
        savedBuiltIn = mainLEVEL.builtIn;
        savedInfo = heroFILE.info;
        helpSYST = HelpSystem{};
        trainMARK.Reset();
        trainMARK.on = 0;
        gamePAUSE = 0;
        heroFILE.info = HeroInfo{};
        HERO.Reset();
        HERO.on = 1;
        HERO.rect = Rect{0, 0, 60, 30};
        mac::ReporterReset();
        EnterRoom("Perrin's House"_p);
    }
    void TearDown() override
    {
        helpSYST = HelpSystem{};
        trainMARK.Reset();
        trainMARK.on = 0;
        gamePAUSE = 0;
        HERO.Reset();
        heroFILE.info = savedInfo;
        std::memcpy(levelNAME, savedName, sizeof savedName);
        mainLEVEL.builtIn = savedBuiltIn;
        mac::ReporterReset();
    }
    static void EnterRoom(const unsigned char* name)
    {
        mainLEVEL.builtIn = 1;
        std::memcpy(levelNAME, name, std::size_t(name[0]) + 1);
    }
    // The lesson at `stage`, its instruction not yet shown.
    static void StartAt(UInt8 stage)
    {
        helpSYST.StartTraining();
        helpSYST.stage = stage;
    }
    // The text of the last box shown, or "" when none was.
    static std::string LastBox()
    {
        const mac::ReportRecord* r = mac::ReporterRecent(0);
        return r ? TrainingText(r->message) : std::string();
    }
    static std::string StageText(int stage) { return TrainingText(TrainingStageAt(stage)->text); }

    SavedFrames savedFrames;  // the frames as they were, put back after the sizing
    Str255 savedName{};
    UInt8 savedBuiltIn = 0;
    HeroInfo savedInfo{};
};

TEST_F(TrainingTest, StartingClosesEveryGateWhileEnablingAndEndingOpenThemAll)
{
    helpSYST.stage = 9;
    helpSYST.subCount = 2;
    helpSYST.StartTraining();
    EXPECT_EQ(helpSYST.active, 1);
    EXPECT_EQ(helpSYST.stage, 0);
    EXPECT_EQ(helpSYST.subCount, 0);
    EXPECT_EQ(OpenTrainingGates(helpSYST), 0);

    helpSYST.EnableAll();
    EXPECT_EQ(OpenTrainingGates(helpSYST), kTrainingGates);
    EXPECT_EQ(helpSYST.active, 1) << "enabling leaves the lesson running";

    helpSYST.StartTraining();
    trainMARK.on = 1;
    helpSYST.EndTraining();
    EXPECT_EQ(helpSYST.active, 0);
    EXPECT_EQ(trainMARK.on, 0);
    EXPECT_EQ(OpenTrainingGates(helpSYST), kTrainingGates);
    // The mask bits name the seventeen gates, each once.
    helpSYST.StartTraining();
    for (int bit = 0; bit < kTrainingGates; ++bit) {
        ASSERT_NE(TrainingGate(bit), nullptr) << bit;
        helpSYST.*TrainingGate(bit) = 1;
        EXPECT_EQ(OpenTrainingGates(helpSYST), bit + 1) << bit;
    }
    EXPECT_EQ(TrainingGate(kTrainingGates), nullptr);
}

// The stages the hero, room and creature code advance must wait for that
// code: the script ends none of them itself. The rock lesson must come while
// vultures are still placed, the henchman lesson where shovel henchmen are,
// and the last stage is left by the teleport, which needs a warp. Every gate
// is opened by some stage, every text fits a box, and every key a text names
// ("the X key", "the X and Y keys") is one the hero settings list.
TEST_F(TrainingTest, TheLessonTableAgreesWithTheCodeThatCountsItsStages)
{
    std::set<std::string> settingsKeys;
    for (SInt16 slot = 0; slot < kNumConfigKeys; ++slot) settingsKeys.insert(HeroKeyWord(slot));
    for (int stage = 0; stage < kTrainingStages; ++stage) {
        const unsigned char* text = TrainingStageAt(stage)->text;
        std::vector<std::string> words;
        std::string word;
        for (int i = 1; i <= text[0]; ++i) {
            const char c = char(text[i]);
            if (std::isalpha(static_cast<unsigned char>(c))) {
                word += c;
            } else if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        }
        if (!word.empty()) words.push_back(word);
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (words[i] != "key" && words[i] != "keys") continue;
            EXPECT_EQ(settingsKeys.count(words[i - 1]), 1u) << "stage " << stage << " names the " << words[i - 1] << " key";
            if (words[i] == "keys" && i >= 3 && words[i - 2] == "and") {
                EXPECT_EQ(settingsKeys.count(words[i - 3]), 1u) << "stage " << stage << " names the " << words[i - 3] << " key";
            }
        }
    }

    const std::set<int> counted{2, 5, 7, 9, 11, 16, 18, 19, 20, 21, 22, 23, 24, 25, kRockLessonStage, kTeleportStage};
    EXPECT_LE(kRockLessonStage, 17);
    UInt32 opened = 0;
    for (int stage = 0; stage < kTrainingStages; ++stage) {
        const TrainingStage* row = TrainingStageAt(stage);
        ASSERT_NE(row, nullptr) << stage;
        EXPECT_EQ(row->end == TrainingEnd::kCounted, counted.count(stage) == 1) << stage;
        EXPECT_GT(row->text[0], 0) << stage;
        EXPECT_TRUE(row->end != TrainingEnd::kAtMarker || row->markH != 0) << stage << " ends at no marker";
        opened |= row->gates;
    }
    EXPECT_EQ(opened, (1u << kTrainingGates) - 1);
    // The house keeps the hero until its lessons are done: no stage of the
    // house opens the doors gate (up at a door), the first stage beyond it
    // does, to lead him out through door 0.
    int stage = 0;
    for (; TrainingText(TrainingStageAt(stage)->room) == "Perrin's House"; ++stage)
        EXPECT_EQ(TrainingStageAt(stage)->gates & kGateDoors, 0u) << "stage " << stage << " in the house";
    EXPECT_NE(TrainingStageAt(stage)->gates & kGateDoors, 0u) << "stage " << stage << ", the first beyond the house";
    EXPECT_EQ(TrainingStageAt(kTrainingStages), nullptr);
    EXPECT_EQ(TrainingStageAt(-1), nullptr);
    EXPECT_GE(TrainingStageAt(kTeleportStage)->warps, 1);
    EXPECT_TRUE(TrainingStageAt(kTeleportStage)->gates & kGateTeleport);
    EXPECT_GE(TrainingStageAt(kRockLessonStage)->rocks, 1);
}

// The stage rises at once; its instruction, gates and marker come once the
// delay has run out, and a paused game holds the delay.
TEST_F(TrainingTest, TheNextStagesInstructionShowsAfterItsDelayAndNotWhilePaused)
{
    StartAt(5);
    helpSYST.shown = 1;
    helpSYST.subCount = 2;
    helpSYST.NextStage(15);
    EXPECT_EQ(helpSYST.stage, 6);
    EXPECT_EQ(helpSYST.subCount, 0);
    for (int tick = 1; tick < 15; ++tick) {
        TrainingProcess();
        if (tick == 7) {
            gamePAUSE = 1;
            for (int paused = 0; paused < 40; ++paused) TrainingProcess();
            gamePAUSE = 0;
        }
    }
    EXPECT_EQ(mac::ReporterCount(), 0) << "14 ticks in";
    EXPECT_EQ(helpSYST.canCrawl, 0);
    EXPECT_EQ(trainMARK.on, 0);

    TrainingProcess();
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(LastBox(), StageText(6));
    EXPECT_EQ(helpSYST.canCrawl, 1);
    EXPECT_EQ(OpenTrainingGates(helpSYST), 1) << "only the stage's own gate";
    EXPECT_EQ(trainMARK.on, 1);
    EXPECT_EQ(trainMARK.spriteColor.alpha, 32);
    EXPECT_EQ(trainMARK.action, markerFRAME_ID);
    const TrainingStage& row = *TrainingStageAt(6);
    EXPECT_EQ(CentreX(trainMARK.rect), row.markH);
    EXPECT_EQ(CentreY(trainMARK.rect), row.markV);

    for (int tick = 0; tick < 30; ++tick) TrainingProcess();
    EXPECT_EQ(mac::ReporterCount(), 1) << "shown once";
    EXPECT_EQ(helpSYST.stage, 6) << "the hero has not reached the marker";
}

// A marker stage ends when the hero reaches the marker, a box stage when the
// box is dismissed, a counted stage never by itself; the marker stays hidden
// outside its room.
TEST_F(TrainingTest, StagesEndAtTheMarkerOrWithTheBoxButCountedOnesWait)
{
    StartAt(0);
    TrainingProcess();
    ASSERT_EQ(trainMARK.on, 1);
    TrainingProcess();
    EXPECT_EQ(helpSYST.stage, 0);
    HERO.rect = trainMARK.rect;
    TrainingProcess();
    EXPECT_EQ(helpSYST.stage, 1);
    EXPECT_EQ(helpSYST.delay, GameSecs(1.0f));
    EXPECT_LT(trainMARK.spriteColor.alpha, 32) << "the success signal fades the marker";

    StartAt(4);
    TrainingProcess();
    EXPECT_EQ(LastBox(), StageText(4));
    EXPECT_EQ(helpSYST.stage, 5) << "dismissed";
    EXPECT_EQ(helpSYST.canLadders, 1);

    StartAt(7);
    HERO.rect = Rect{376, 384, 436, 414};  // on the marker's spot
    for (int tick = 0; tick < 10; ++tick) TrainingProcess();
    EXPECT_EQ(helpSYST.stage, 7) << "a pick-up ends it, not the marker";
    EXPECT_EQ(trainMARK.on, 1);

    EnterRoom("Guard Room"_p);
    StartAt(3);  // its marker is in the house
    TrainingProcess();
    EXPECT_EQ(LastBox(), StageText(3));
    EXPECT_EQ(trainMARK.on, 0);

    // The castle's first room ends a lesson still running there (one left
    // for the main screen, then a game started) before it shows anything.
    mac::ReporterReset();
    EnterRoom("Ante Room ll"_p);
    StartAt(12);
    trainMARK.on = 1;
    TrainingProcess();
    EXPECT_EQ(helpSYST.active, 0);
    EXPECT_EQ(trainMARK.on, 0);
    EXPECT_EQ(OpenTrainingGates(helpSYST), kTrainingGates);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// While a lesson runs, the house's doors other than door 0 (the lesson's way
// out) lead nowhere; other rooms' doors, and the house outside a lesson,
// keep theirs.
TEST_F(TrainingTest, OnlyTheLessonsDoorLeadsOutOfTheHouse)
{
    const Array<SInt16> saved = levelEXTRA.doorExit;
    const auto doors = [](SInt16 zero, SInt16 one) {
        levelEXTRA.doorExit.Resize(8, 0);
        levelEXTRA.doorExit[0] = zero;
        levelEXTRA.doorExit[1] = one;
    };
    doors(131, 138);
    TrainingProcess();
    EXPECT_EQ(levelEXTRA.doorExit[1], 138) << "no lesson runs";
    StartAt(3);
    TrainingProcess();
    EXPECT_EQ(levelEXTRA.doorExit[0], 131);
    EXPECT_EQ(levelEXTRA.doorExit[1], 0);
    doors(131, 138);
    helpSYST.delay = 20;  // the doors stay shut while the next stage waits
    TrainingProcess();
    EXPECT_EQ(levelEXTRA.doorExit[1], 0);
    EnterRoom("Stone Stair"_p);
    doors(200, 130);
    TrainingProcess();
    EXPECT_EQ(levelEXTRA.doorExit[0], 200);
    EXPECT_EQ(levelEXTRA.doorExit[1], 130);
    levelEXTRA.doorExit = saved;
}

TEST_F(TrainingTest, FourTargetHitsEndTheRockLessonOnceAndAFifthChangesNothing)
{
    CheckTraining_Rocks();
    EXPECT_EQ(helpSYST.subCount, 0) << "no lesson runs";

    StartAt(kRockLessonStage - 1);
    CheckTraining_Rocks();
    EXPECT_EQ(helpSYST.subCount, 0) << "not the rock lesson";

    StartAt(kRockLessonStage);
    trainMARK.on = 1;
    trainMARK.spriteColor.alpha = 32;
    for (int hit = 1; hit <= 3; ++hit) {
        CheckTraining_Rocks();
        EXPECT_EQ(helpSYST.stage, kRockLessonStage) << hit;
        EXPECT_EQ(helpSYST.subCount, hit);
    }
    CheckTraining_Rocks();
    EXPECT_EQ(helpSYST.stage, kRockLessonStage + 1);
    EXPECT_EQ(helpSYST.delay, GameSecs(1.0f));
    EXPECT_EQ(trainMARK.spriteColor.alpha, 31);
    CheckTraining_Rocks();
    EXPECT_EQ(helpSYST.stage, kRockLessonStage + 1);
    EXPECT_EQ(helpSYST.subCount, 0);
}

// A death or a drowning mid-lesson: the stage is kept, its instruction and
// marker come back, and what it needs is given back.
TEST_F(TrainingTest, ARoomResetMidLessonShowsTheStageAgainAndGivesBackWhatItNeeds)
{
    EnterRoom("Guard Room"_p);
    StartAt(kRockLessonStage);
    TrainingProcess();
    ASSERT_EQ(heroFILE.info.rocks, TrainingStageAt(kRockLessonStage)->rocks);
    CheckTraining_Rocks();
    heroFILE.info.rocks = 0;

    struct Reset {
        const char* what;
        void (*happen)();
        int ticks;
    } const resets[] = {
        {"room reset", [] { helpSYST.RoomReset(); }, 1},
        {"drowned put-back", [] { helpSYST.delay = GameSecs(30.0f); }, GameSecs(30.0f)},
    };
    for (const Reset& r : resets) {
        SCOPED_TRACE(r.what);
        mac::ReporterReset();
        heroFILE.info.rocks = 0;
        r.happen();
        for (int tick = 1; tick < r.ticks; ++tick) TrainingProcess();
        EXPECT_EQ(mac::ReporterCount(), 0);
        TrainingProcess();
        EXPECT_EQ(LastBox(), StageText(kRockLessonStage));
        EXPECT_EQ(helpSYST.stage, kRockLessonStage);
        EXPECT_EQ(helpSYST.subCount, 1) << "hits made before count";
        EXPECT_EQ(heroFILE.info.rocks, TrainingStageAt(kRockLessonStage)->rocks);
    }

    // A stage's stamp goes down once a visit and comes to life at once (the
    // view's scan never brings to life one put down inside the view): again
    // after a room reset (which clears the sprites and puts back the stored
    // grid, without it), not after a drowning, and not over a stamp of the
    // room.
    {
        RoomFixture grid(24, 14);
        EnterRoom("Perrin's House"_p);
        const TrainingStage& row = *TrainingStageAt(7);
        ASSERT_NE(row.stamp, 0);
        const SInt32 cell = SInt32(row.stampRow) * 24 + row.stampCol;
        const auto items = [cell] {
            int n = 0;
            for (UInt32 i = 0; i < _ITEM.Size(); ++i) n += _ITEM[i].on && _ITEM[i].markerCell == cell ? 1 : 0;
            return n;
        };
        const auto clearItems = [] {
            for (UInt32 i = 0; i < _ITEM.Size(); ++i) _ITEM[i].on = 0;
        };
        clearItems();
        StartAt(7);
        TrainingProcess();
        EXPECT_EQ(items(), 1) << "the item is there at once";
        EXPECT_EQ(mainLEVEL.GetPiece(8, cell), 0) << "its stamp taken by the item";
        helpSYST.delay = GameSecs(30.0f);
        for (int tick = 0; tick < GameSecs(30.0f); ++tick) TrainingProcess();
        EXPECT_EQ(LastBox(), StageText(7));
        EXPECT_EQ(items(), 1) << "the item still lies in the room, alone";
        clearItems();
        helpSYST.RoomReset();
        TrainingProcess();
        EXPECT_EQ(items(), 1);
        clearItems();
        mainLEVEL.SetPiece(8, cell, 1);
        helpSYST.RoomReset();
        TrainingProcess();
        EXPECT_EQ(mainLEVEL.GetPiece(8, cell), 1);
        EXPECT_EQ(items(), 0);
        EnterRoom("Guard Room"_p);
        mainLEVEL.SetPiece(8, cell, 0);
        helpSYST.RoomReset();
        TrainingProcess();
        EXPECT_EQ(mainLEVEL.GetPiece(8, cell), 0) << "not in the stage's room";
        EXPECT_EQ(items(), 0);
        clearItems();
    }

    // A room entered mid-lesson shows its first frame without the marker of
    // the room left (the instruction's box comes up over that frame); the
    // marker comes back only in its own room.
    EnterRoom("Perrin's House"_p);
    StartAt(3);
    TrainingProcess();
    ASSERT_EQ(trainMARK.on, 1);
    EnterRoom("Stone Stair"_p);
    helpSYST.RoomReset();
    EXPECT_EQ(trainMARK.on, 0) << "the house's marker over the stair room";
    TrainingProcess();
    EXPECT_EQ(LastBox(), StageText(3));
    EXPECT_EQ(trainMARK.on, 0);

    // A marker stage puts its marker back.
    EnterRoom("Perrin's House"_p);
    StartAt(0);
    TrainingProcess();
    trainMARK.on = 0;
    helpSYST.RoomReset();
    TrainingProcess();
    EXPECT_EQ(helpSYST.stage, 0);
    EXPECT_EQ(trainMARK.on, 1);
    EXPECT_EQ(trainMARK.spriteColor.alpha, 32);
}

}  // namespace
