// The villain's animation tick and the throne room's two stories.
#include <cmath>
#include <string>

#include "tests/game/RandomDraws.h"
#include "tests/game/bosses/MorvaskRoom.h"

namespace throne {
namespace {

using MorvaskAnimation = MorvaskRoom;

std::string Shown(const SpriteGH& s)
{
    return std::to_string(s.action) + "." + std::to_string(s.frameIndex);
}

// What he shows after each of `ticks` animation ticks, runs of the same
// picture written once with their length: "15.1x2 15.2x2 ...".
std::string Animate(int ticks)
{
    std::string out, last;
    int count = 0;
    auto flush = [&] {
        if (count == 0) return;
        out += (out.empty() ? "" : " ") + last + (count > 1 ? "x" + std::to_string(count) : "");
    };
    for (int t = 0; t < ticks; ++t) {
        AnimateMorvask();
        const std::string now = Shown(MORVASK);
        if (now != last) {
            flush();
            last = now;
            count = 0;
        }
        ++count;
    }
    flush();
    return out;
}

// The hero placed 150 px from the seated villain's middle in direction
// `degrees` (0 right, 90 below).
void HeroInDirection(int degrees)
{
    const SpriteGH& mv = MORVASK;
    const double a = degrees * 3.14159265358979 / 180.0;
    const SInt16 h = SInt16(CentreX(mv.realRect) + std::lround(150 * std::cos(a)));
    const SInt16 v = SInt16(CentreY(mv.realRect) + std::lround(150 * std::sin(a)));
    HeroAt(h, SInt16(v + 24));
}

TEST_F(MorvaskAnimation, EachAimSectorHasItsWindUpAndThrow)
{
    const struct {
        int sector;
        SInt16 windUp;
        SInt8 windUpFrame;
        SInt16 hitCount;  // -1: not set
        SInt16 thrown;
    } cases[] = {
        {0, mvreachFRAME_ID, 1, -1, mvthrowrightFRAME_ID}, {1, mvreachFRAME_ID, 1, -1, mvthrowrightFRAME_ID},
        {2, mvreachFRAME_ID, 1, -1, mvthrowrightFRAME_ID}, {3, mvreachrightFRAME_ID, 0, -1, mvreachFRAME_ID},
        {4, mvreachrightFRAME_ID, 0, -1, mvreachFRAME_ID}, {5, mvreachdownFRAME_ID, 0, 1, mvthrowupleftFRAME_ID},
        {6, mvreachdownFRAME_ID, 0, 0, mvthrowupFRAME_ID}, {7, mvreachdownleftFRAME_ID, 0, -1, mvthrowuprightFRAME_ID},
    };
    for (const auto& c : cases) {
        SpriteGH& mv = Seat();
        mvStartStory = 1;
        mv.timer3 = 7;
        HeroInDirection(45 * c.sector);
        // At the end of his drink.
        AlignNextAction(&mv, mvdrinkFRAME_ID, 0, 3, -1);
        mv.animDir = -1;
        sounds.Hush();
        AnimateMorvask();
        EXPECT_EQ(mv.counter, c.sector) << c.sector;
        EXPECT_TRUE(sounds.Playing(morvaskSND[5])) << c.sector;
        EXPECT_EQ(Shown(mv), std::to_string(c.windUp) + "." + std::to_string(c.windUpFrame)) << c.sector;
        EXPECT_EQ(mv.mode, 1) << c.sector;
        EXPECT_EQ(mv.animDir, 1) << c.sector;
        EXPECT_EQ(SInt16(mv.timer3), c.hitCount == -1 ? 7 : c.hitCount) << c.sector;
        const std::string windUp = Shown(mv);
        EXPECT_EQ(Animate(2), windUp + " " + std::to_string(c.thrown) + ".0") << "the wind-up lasts two ticks";
        // The throw holds for the delay the throw leaves, then he sits.
        for (int t = 0; t < 5 && mv.action == c.thrown; ++t) AnimateMorvask();
        EXPECT_EQ(mv.action, mvsitFRAME_ID) << c.sector;
        EXPECT_EQ(mv.stepCount, 30) << c.sector;
        EXPECT_EQ(mv.mode, 0) << c.sector;
    }
}

// Sitting two seconds, reaching, drinking there and back, the wind-up and
// the throw; a frame of the cycle lasts two ticks.
TEST_F(MorvaskAnimation, TheSeatedCycleReachesDrinksAndThrows)
{
    SpriteGH& mv = Seat();
    mvStartStory = 1;
    HeroInDirection(0);
    MV_Sit();
    EXPECT_EQ(Animate(48), "2.0x30 6.0x2 6.1x2 7.0x2 7.1x2 7.2x2 7.1x2 7.0x2 6.1x2 5.0x2");
    for (int t = 0; t < 5 && mv.action == mvthrowrightFRAME_ID; ++t) AnimateMorvask();
    EXPECT_EQ(Shown(mv), "2.0");
    EXPECT_EQ(mv.stepCount, 30);
}

TEST_F(MorvaskAnimation, TheOpeningStoryRunsUntilTheFirstInput)
{
    SpriteGH& mv = Seat();
    EXPECT_EQ(inputsLOCK, 1) << "placed before the story, he locks the input";
    morvaskDEFEAT = 1;
    storyTextNUM = 4;
    morvaskEndSTAGE = perrinEndSTAGE = 3;
    HeroInDirection(180);
    const UInt32 seed = 5;
    mainSEED = seed;

    AnimateMorvask();
    EXPECT_EQ(storyMODE, 1);
    EXPECT_EQ(mvStartStory, 1);
    EXPECT_EQ(storyTextNUM, 0);
    EXPECT_EQ(morvaskEndSTAGE, 0);
    EXPECT_EQ(perrinEndSTAGE, 0);
    EXPECT_EQ(morvaskDEFEAT, 0);
    EXPECT_EQ(inputsLOCK, 0);
    EXPECT_EQ(mv.counter, 4) << "he keeps an eye on the hero";

    // No input: he sits on; his head turns after 3 s, his fingers drum every
    // tick from 1 s on, and at their last frame wait 1 or 2 s (one draw).
    for (int t = 2; t <= 60; ++t) {
        AnimateMorvask();
        ASSERT_EQ(Shown(mv), "2.0") << t;
        const SpritePart& fingers = mv.parts[1];
        if (t == 20) {
            EXPECT_EQ(fingers.frameIndex, 5);
        }
        if (t == 20) {
            EXPECT_EQ(mainSEED, seed);
        }
        if (t == 21) {
            EXPECT_EQ(fingers.frameIndex, 0);
            EXPECT_EQ(mainSEED, drawtest::After(seed, 1));
            EXPECT_EQ(fingers.stepCount, 15 * (1 + (drawtest::Draws(seed, 1)[0] & 1)));
        }
    }
    EXPECT_EQ(mv.parts[0].frameIndex, 2);
    EXPECT_EQ(storyMODE, 1);

    heroINPUT.jump = 1;
    AnimateMorvask();
    EXPECT_EQ(storyMODE, 0);
    EXPECT_EQ(inputsLOCK, 0);
    EXPECT_EQ(Shown(mv), "2.0");
    heroINPUT.jump = 0;
    AnimateMorvask();
    EXPECT_EQ(Shown(mv), "6.0") << "the mug cycle starts";
}

UInt8 demoSaves = 0;

TEST_F(MorvaskAnimation, TheClosingStoryStartsThirtyTicksAfterTheLaughAndSavesARecording)
{
    const struct {
        const char* name;
        SInt16 demo;
        UInt8 saves;
    } cases[] = {{"recording", Demo::kRecording, 1}, {"playing", Demo::kPlaying, 0}, {"no demo", Demo::kIdle, 0}};
    const UInt32 savedPosition = mainDEMO.position, savedLength = mainDEMO.length;
    // A real save stops the recorder.
    APPL.saveDemo = [] {
        ++demoSaves;
        mainDEMO.state = Demo::kStopped;
        return UInt8(1);
    };
    for (const auto& c : cases) {
        SpriteGH& mv = Fight(mvwalkFRAME_ID, 320);
        mv.lookup = stoneTABLE;
        mvEndStory = 0;
        storyMODE = 0;
        inputsLOCK = 1;
        morvaskDEFEAT = 1;
        loopVoice.Stop();
        MV_Laugh();
        EXPECT_EQ(Shown(mv), "29.0") << c.name;
        EXPECT_EQ(mv.stepCount, 1) << c.name;
        EXPECT_EQ(mv.timer, 30) << c.name;
        EXPECT_EQ(mv.lookup, nullptr) << c.name;
        EXPECT_EQ(loopVoice.CurrentSound(), &mvarmorSND) << c.name;

        demoSaves = 0;
        mainDEMO.state = c.demo;
        mainDEMO.position = mainDEMO.length = 0;
        std::string laugh = "29.0";
        for (int pair = 0; pair < 14; ++pair) laugh += pair % 2 == 0 ? " 29.1x2" : " 29.0x2";
        EXPECT_EQ(Animate(29), laugh) << c.name;
        EXPECT_EQ(mvEndStory, 0) << c.name;
        EXPECT_EQ(storyMODE, 0) << c.name;
        AnimateMorvask();
        EXPECT_EQ(mvEndStory, 1) << c.name;
        EXPECT_EQ(storyMODE, 1) << c.name;
        EXPECT_EQ(storyTextNUM, 1) << c.name;
        EXPECT_EQ(inputsLOCK, 0) << c.name;
        EXPECT_EQ(morvaskDEFEAT, 0) << c.name;
        EXPECT_EQ(demoSaves, c.saves) << c.name;
        mainDEMO.state = Demo::kIdle;

        // The first input locks the input again (the gargoyle is sent).
        heroINPUT.jump = 1;
        Animate(2);
        EXPECT_EQ(inputsLOCK, 1) << c.name;
        heroINPUT.jump = 0;
    }
    mainDEMO.position = savedPosition;
    mainDEMO.length = savedLength;
}

// The knife: frames 0..7 one a tick, the whoosh on 6, the release on 7 (the
// shine goes with the knife), four ticks' pause, then the defence again.
TEST_F(MorvaskAnimation, TheKnifeLeavesHisHandOnTheLastFrame)
{
    for (SInt8 facing : {1, -1}) {
        SpriteGH& mv = Fight(mvthrowknifeFRAME_ID, 320, facing);
        HeroAt(facing == 1 ? 500 : 100, kFeet);
        SpriteGH& shine = _SPEC[31];
        shine.Reset();
        StartAction(shine, orbshineFRAME_ID);
        shine.Activate();
        mv.heldSprite = &shine;
        sounds.Hush();
        EXPECT_EQ(Animate(6), "17.1 17.2 17.3 17.4 17.5 17.6") << int(facing);
        EXPECT_TRUE(sounds.Playing(arrowSND));
        EXPECT_FALSE(_BOSSPOW[99].on);
        AnimateMorvask();
        EXPECT_EQ(Shown(mv), "17.7");
        EXPECT_EQ(mv.stepCount, 4);
        const SpriteGH& knife = _BOSSPOW[99];
        ASSERT_TRUE(knife.on) << int(facing);
        EXPECT_EQ(knife.action, mvknifeFRAME_ID);
        EXPECT_EQ(knife.facing, facing);
        EXPECT_EQ(knife.flipH, mv.flipH);
        EXPECT_EQ(knife.velH, 20 * facing);
        EXPECT_EQ(knife.timer, 2);
        EXPECT_EQ(knife.rect.left, facing == 1 ? mv.rect.left + 44 : mv.rect.right - 44) << "from his hand";
        EXPECT_EQ(knife.rect.top, mv.rect.top + 24 + 8);
        EXPECT_EQ(knife.heldSprite, &shine);
        EXPECT_EQ(mv.heldSprite, nullptr);
        EXPECT_EQ(Animate(5), "17.7x4 16.2") << int(facing);
        EXPECT_EQ(mv.animDir, 1);
        EXPECT_EQ(SInt16(mv.timer2), -1) << "the next knife's wait is drawn by the logic tick";
        _BOSSPOW[99].on = 0;
    }
    // No room for a knife: none, and the shine stays with him.
    SpriteGH& mv = Fight(mvthrowknifeFRAME_ID, 320);
    mv.frameIndex = 6;
    SpriteGH& shine = _SPEC[31];
    mv.heldSprite = &shine;
    for (UInt32 i = 0; i < _BOSSPOW.Size(); ++i) _BOSSPOW[i].on = 1;
    AnimateMorvask();
    EXPECT_EQ(Shown(mv), "17.7");
    EXPECT_EQ(mv.heldSprite, &shine);
}

// The fighting actions' frames, one table: each starts from its action at
// frame 0 (the defence at 2, as it starts) with no delay.
TEST_F(MorvaskAnimation, TheFightingActionsStepTheirFrames)
{
    const struct {
        const char* name;
        SInt16 action;
        SInt8 frame;
        bool heroStunned;
        int ticks;
        const char* shown;
    } cases[] = {
        {"walk", mvwalkFRAME_ID, 0, false, 18, "15.1x2 15.2x2 15.3x2 15.4x2 15.5x2 15.6x2 15.7x2 15.0x2 15.1x2"},
        {"defence", mvdefendFRAME_ID, 2, false, 32, "16.3x4 16.4x4 16.3x4 16.2x4 16.1x4 16.0x4 16.1x4 16.2x4"},
        {"fireball hit", mvhitFRAME_ID, 0, false, 1, "16.3"},
        {"shake, lunge, walk", mvshakeFRAME_ID, 0, false, 29,
         "23.1 23.0 23.1 23.0 23.1 23.0 23.1 22.0 22.1 22.2x16 22.1 22.0 15.0 15.1"},
        {"shake, lunge, defend a stunned hero", mvshakeFRAME_ID, 0, true, 29,
         "23.1 23.0 23.1 23.0 23.1 23.0 23.1 22.0 22.1 22.2x16 22.1 22.0 16.2 16.3"},
        {"laugh", mvlaughFRAME_ID, 0, false, 6, "29.1x2 29.0x2 29.1x2"},
    };
    for (const auto& c : cases) {
        SpriteGH& mv = Fight(c.action, 320);
        mv.frameIndex = c.frame;
        if (c.action == mvshakeFRAME_ID) mv.timer = 7;
        if (c.action == mvlaughFRAME_ID) mv.timer = 100;
        HeroAt(500, kFeet);
        Act(kActStunned) = c.heroStunned ? 1 : 0;
        EXPECT_EQ(Animate(c.ticks), c.shown) << c.name;
    }
}

TEST_F(MorvaskAnimation, FootstepsFallOnTheFirstAndFifthWalkingFrames)
{
    SpriteGH& mv = Fight(mvwalkFRAME_ID, 320);
    std::string steps;
    for (int t = 0; t < 16; ++t) {
        sounds.Hush();
        AnimateMorvask();
        if (sounds.Playing(mvfootstepSND[0])) steps += "A" + std::to_string(mv.frameIndex);
        if (sounds.Playing(mvfootstepSND[1])) steps += "B" + std::to_string(mv.frameIndex);
    }
    EXPECT_EQ(steps, "B4A0");
}

TEST_F(MorvaskAnimation, InDefenceHeKeepsFacingTheHero)
{
    SpriteGH& mv = Fight(mvdefendFRAME_ID, 320, 1);
    mv.stepCount = 3;
    HeroAt(100, kFeet);
    AnimateMorvask();
    EXPECT_EQ(mv.facing, -1);
    EXPECT_EQ(mv.flipH, 1);
    HeroAt(500, kFeet);
    AnimateMorvask();
    EXPECT_EQ(mv.facing, 1);
}

}  // namespace
}  // namespace throne
