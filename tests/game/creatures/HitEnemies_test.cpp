// The one hit walk of the hero's attacks: one table of walks over stacked
// targets (which target the walk reaches, where it stops, what it answers),
// then what the walk itself does to a fighting henchman, to the villain and
// to the tentacle.
#include "game/creatures/HitEnemies.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Appl.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroShared.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/TestVoices.h"
#include "tests/game/creatures/HitTargets.h"
#include "tests/game/hero/HeroTestSupport.h"
#include "tests/game/DebrisMade.h"

namespace {

using hittest::Targets;

constexpr SInt16 kSize = 32;            // every frame
constexpr Rect kAt{96, 128, 128, 160};  // where every target stands
constexpr SInt8 kEnemyRock = 0, kEnemyFireball = 1, kStoneBall = 2, kBlast = 3, kSwing = 5, kBolt = 6, kSword = 7;

class HitEnemiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(kSize, kSize);
        room = std::make_unique<RoomFixture>(20, 14);
        APPL.level = &mainLEVEL;
        mainLEVEL.viewRect = mainLEVEL.actionRect = mainLEVEL.bounds;
        savedSkill = heroFILE.skill;
        heroFILE.skill = 0;
        // The villain's guards' and the bomb carriers' colourings, each a
        // block of its own: no plain creature wears them.
        savedTables = {mvguardTABLE, bombMutantTABLE};
        mvguardTABLE = &tables[0];
        bombMutantTABLE = &tables[1];
        sounds = std::make_unique<TestVoices>(
            std::vector<SndCommand2*>{&guardhitSND, &boardsSND, &crumbleSND, &broomSND[0], &pummelSND, &warthogSND[1]});
        targets = std::make_unique<Targets>();
        Fresh();
    }
    void TearDown() override
    {
        Fresh();
        targets.reset();
        sounds.reset();
        heroFILE.skill = savedSkill;
        mvguardTABLE = savedTables[0];
        bombMutantTABLE = savedTables[1];
        room.reset();
    }

    static void Fresh()
    {
        using herotest::AllOff;
        AllOff(_ENEMY), AllOff(_HENCH), AllOff(_GUARD), AllOff(_BROOM), AllOff(_MUTANT), AllOff(_EYE);
        AllOff(_BOSS), AllOff(_MUG), AllOff(_BOSSPOW), AllOff(_WEAP), AllOff(_BOULD), AllOff(_ROCK), AllOff(_SPEC);
        Targets::Clear();
        MORVASK.Reset();
        HERO.UnlinkWeapon();
        HERO.Reset();
        HERO.rect = HERO.realRect = Rect{96, 300, 128, 332};  // right of every target
    }

    static SpriteGH& Place(SpriteGH& s, SInt16 action, const Rect& r = kAt)
    {
        s.Reset();
        StartAction(s, action);
        s.rect = s.realRect = r;
        s.on = s.alive = 1;
        s.facing = 1;
        return s;
    }
    static SpriteGH& Bucket(UInt8 slot = 0) { return Place(_ENEMY[slot], buckethopFRAME_ID); }
    static SpriteGH& StoneBucket(UInt8 slot = 0)
    {
        SpriteGH& b = Bucket(slot);
        b.lookup = stoneTABLE;
        b.alive = 0;
        return b;
    }
    static SpriteGH& Snake(UInt8 slot)
    {
        SpriteGH& s = Place(_PEST[slot], snakeFRAME_ID);
        s.kind = 4;
        return s;
    }
    // A fighter (kind 2 shovel, 3 the other weapon carrier) in his swing.
    static Henchman& Fighter(UInt8 slot, UInt8 kind = 2, SInt8 health = 100, UInt8 frame = 1)
    {
        Henchman& h = _HENCH[slot];
        h.Reset();
        Place(h, kind == 2 ? s_henchswingFRAME_ID : b_henchswingFRAME_ID);
        h.frameIndex = SInt8(frame);
        h.kind = kind;
        h.health = health;
        h.marked = 1;
        h.anchorH = CentreX(kAt) + 6;
        return h;
    }
    // The hero swings a weapon of `action` (the mace unless given).
    static Weapon& HeroHolds(SInt16 action = maceFRAME_ID)
    {
        Weapon& w = _WEAP[9];
        w.Reset();
        StartAction(w, action);
        w.on = 1;
        HERO.LinkWeapon(&w);
        HERO.animDir = 1;
        return w;
    }
    static bool SwingSentBack() { return HERO.animDir == -1 && HERO.stepCount == 2; }
    // The running hog in boss slot 0 over `r`; the stone one is no longer
    // alive.
    static SpriteGH& Hog(const Rect& r = kAt) { return Place(_BOSS[0], hogrunFRAME_ID, r); }
    static SpriteGH& StoneHog()
    {
        SpriteGH& h = Hog();
        h.lookup = stoneTABLE;
        h.alive = 0;
        return h;
    }
    // The current rock of `action` over `r`.
    static SpriteGH& Rock(SInt16 action, const Rect& r)
    {
        SpriteGH& rock = Place(_ROCK[0], action, r);
        rockNum = 0;
        return rock;
    }

    std::unique_ptr<RoomFixture> room;
    std::unique_ptr<TestVoices> sounds;
    std::unique_ptr<Targets> targets;
    SInt8 savedSkill{};
    char tables[2]{};
    std::array<Ptr, 2> savedTables{};
};

// ---- Which targets a walk reaches

struct Walk {
    const char* name;
    SInt8 kind;
    UInt8 all;
    std::function<void()> place;
    UInt8 result;
    std::function<void()> check;
};

TEST_F(HitEnemiesTest, EachWalkReachesItsTargetsInOrderAndStopsWhereItShould)
{
    const Walk walks[] = {
        {"a rock over a crow and a rat hits the crow only", kEnemyRock, 0,
         [] { Targets::Crow(kAt), Targets::Rat(kAt); }, 1,
         [] {
             EXPECT_TRUE(Targets::Struck(_CROW[0]));
             EXPECT_TRUE(Targets::Untouched(_PEST[0]));
         }},
        {"a blast over a stone bucket and three rats breaks the bucket and ends there", kBlast, 1,
         [] { StoneBucket(), Targets::Rat(kAt, 0), Targets::Rat(kAt, 1), Targets::Rat(kAt, 2); }, 1,
         [] {
             EXPECT_FALSE(_ENEMY[0].on);
             EXPECT_EQ(debristest::Pieces(stoneFRAME_ID).size(), 8u);
             for (UInt32 i = 0; i < 3; ++i) EXPECT_TRUE(Targets::Untouched(_PEST[i])) << i;
         }},
        {"a blast over three snakes splats them all", kBlast, 1, [] { Snake(0), Snake(1), Snake(2); }, 1,
         [] {
             for (UInt32 i = 0; i < 3; ++i) EXPECT_EQ(_PEST[i].action, splatFRAME_ID) << i;
         }},
        {"a bolt passes a bucket and goes on to the rat behind it", kBolt, 0, [] { Bucket(), Targets::Rat(kAt); }, 1,
         [] {
             EXPECT_TRUE(Targets::Untouched(_ENEMY[0]));
             EXPECT_EQ(_ENEMY[0].velH, 0);
             EXPECT_FALSE(_PEST[0].on);
         }},
        {"a swing over both henchmen strikes the higher slot only and is no hit", kSwing, 1,
         [] { HeroHolds(), Fighter(0), Fighter(1); }, 0,
         [] {
             EXPECT_EQ(_HENCH[1].health, 70);
             EXPECT_EQ(_HENCH[0].health, 100);
             EXPECT_TRUE(SwingSentBack());
         }},
        {"a swing over a henchman and a crow hits the crow", kSwing, 1,
         [] { HeroHolds(), Fighter(1), Targets::Crow(kAt); }, 1,
         [] {
             EXPECT_TRUE(Targets::Struck(_CROW[0]));
             EXPECT_EQ(_HENCH[1].health, 70);
         }},
        // With every target wanted, a hit would go on to the rat: the stoning
        // returns at once.
        {"a stone ball on a live bucket answers the stoning at once", kStoneBall, 1,
         [] { Bucket(), Targets::Rat(kAt); }, 1,
         [] {
             EXPECT_TRUE(Targets::Stone(_ENEMY[0]));
             EXPECT_TRUE(Targets::Untouched(_PEST[0]));
         }},
        {"a rock on a stone bucket ends the walk with nothing hit", kEnemyRock, 0,
         [] { StoneBucket(), Targets::Rat(kAt); }, 0,
         [] {
             EXPECT_TRUE(_ENEMY[0].on);
             EXPECT_TRUE(Targets::Untouched(_PEST[0]));
         }},
        {"a rock knocks a bucket away from the hero, flashing", kEnemyRock, 0,
         [] { Bucket(), Rock(rockFRAME_ID, kAt); }, 1,
         [] {
             const SpriteGH& b = _ENEMY[0];
             EXPECT_EQ(b.facing, -1);
             EXPECT_EQ(b.velH, -8);
             EXPECT_EQ(b.glow, 48);
             EXPECT_EQ(b.spriteColor.blue, 48);
             EXPECT_EQ(b.spriteColor.green, 40);
             EXPECT_EQ(_ROCK[0].dropping, 1);
         }},
        {"a sword smashes a bucket into boards", kSword, 1, [] { Bucket(); }, 1,
         [] {
             EXPECT_FALSE(_ENEMY[0].on);
             EXPECT_EQ(debristest::Pieces(woodFRAME_ID).size(), 8u);
         }},
        {"a bolt strikes the first henchman and ends there", kBolt, 0, [] { Fighter(0), Fighter(1); }, 1,
         [] { EXPECT_EQ(henchNum, 1); }},
        {"a rock passes a standing broom and hits a marching one, split flag and all", kEnemyRock, 0,
         [] {
             Place(_BROOM[1], broomFRAME_ID).mode = 1;
             Place(_BROOM[0], broomFRAME_ID).marked = 1;
         },
         1,
         [] {
             EXPECT_EQ(_BROOM[1].timer, 0);
             EXPECT_EQ(_BROOM[0].mode, 1);
             EXPECT_EQ(_BROOM[0].timer, 4);
         }},
        {"a blast reaches a mutant and an eye", kBlast, 1,
         [] { Place(_MUTANT[0], mutwalkFRAME_ID), Place(_EYE[0], burneyeFRAME_ID); }, 1,
         [] {
             EXPECT_EQ(_MUTANT[0].action, mutdieFRAME_ID);
             EXPECT_TRUE(Targets::Struck(_EYE[0]));
         }},
        {"a sword bursts a rolling barrel", kSword, 1, [] { Place(_BOULD[0], barrelFRAME_ID).velH = 4; }, 1,
         [] {
             EXPECT_EQ(_BOULD[0].action, barrsplatFRAME_ID);
             EXPECT_EQ(_BOULD[0].velH, 0);
         }},
        {"a barrel at rest is passed", kSword, 1, [] { Place(_BOULD[0], barrelFRAME_ID); }, 0,
         [] { EXPECT_EQ(_BOULD[0].action, barrelFRAME_ID); }},
        {"a rock on the villain's guard glances off him", kEnemyRock, 0,
         [] {
             Place(_GUARD[0], guardwalkFRAME_ID).lookup = mvguardTABLE;
             Rock(rockFRAME_ID, kAt);
         },
         1, [] { EXPECT_EQ(_ROCK[0].dropping, 1); }},
        {"a rock on any other guard fells him and is spent", kEnemyRock, 0,
         [] {
             Place(_GUARD[0], guardwalkFRAME_ID);
             Rock(rockFRAME_ID, kAt);
         },
         1,
         [] {
             EXPECT_EQ(_GUARD[0].action, guardfallFRAME_ID);
             EXPECT_EQ(_ROCK[0].dropping, 0);
         }},
        // The hog: its body is its rect 4 px in.
        {"a swing passes a live hog and goes on to the rat", kSwing, 1, [] { HeroHolds(), Hog(), Targets::Rat(kAt); },
         1,
         [this] {
             EXPECT_TRUE(Targets::Untouched(_BOSS[0]));
             EXPECT_TRUE(Targets::Splat(_PEST[0]));
             EXPECT_FALSE(sounds->Playing(warthogSND[1]));
         }},
        {"a rock bounces off a live hog with its grunt and spares the rat", kEnemyRock, 0,
         [] { Hog(), Targets::Rat(kAt), Rock(rockFRAME_ID, kAt); }, 1,
         [this] {
             EXPECT_TRUE(Targets::Untouched(_BOSS[0]));
             EXPECT_TRUE(Targets::Untouched(_PEST[0]));
             EXPECT_EQ(_ROCK[0].dropping, 1);
             EXPECT_TRUE(sounds->Playing(warthogSND[1]));
         }},
        {"a fireball bounces off a live hog with its grunt like a rock and spares the rat", kEnemyFireball, 0,
         [] { Hog(), Targets::Rat(kAt), Rock(fireballFRAME_ID, kAt); }, 1,
         [this] {
             EXPECT_TRUE(Targets::Untouched(_BOSS[0]));
             EXPECT_TRUE(Targets::Untouched(_PEST[0]));
             EXPECT_EQ(_ROCK[0].dropping, 1);
             EXPECT_TRUE(sounds->Playing(warthogSND[1]));
         }},
        {"a rock over the hog's edge only misses it and hits the rat", kEnemyRock, 0,
         [] {
             Rect edge = kAt;
             mac::OffsetRect(&edge, kSize - 2, 0);
             Hog(edge), Targets::Rat(kAt), Rock(rockFRAME_ID, kAt);
         },
         1,
         [this] {
             EXPECT_TRUE(Targets::Untouched(_BOSS[0]));
             EXPECT_FALSE(_PEST[0].on);
             EXPECT_FALSE(sounds->Playing(warthogSND[1]));
         }},
        {"a stone ball stones a live hog and ends there", kStoneBall, 0, [] { Hog(), Targets::Rat(kAt); }, 1,
         [] {
             EXPECT_TRUE(Targets::Stone(_BOSS[0]));
             EXPECT_TRUE(Targets::Untouched(_PEST[0]));
         }},
        {"a blast crumbles a stone hog into 24 pieces and ends the walk", kBlast, 1,
         [] { StoneHog(), Targets::Rat(kAt); }, 1,
         [] {
             EXPECT_FALSE(_BOSS[0].on);
             EXPECT_EQ(debristest::Pieces(stoneFRAME_ID).size(), 24u);
             EXPECT_TRUE(Targets::Untouched(_PEST[0]));
         }},
        {"a rock on a stone hog ends the walk with nothing hit", kEnemyRock, 0,
         [] { StoneHog(), Targets::Rat(kAt), Rock(rockFRAME_ID, kAt); }, 0,
         [] {
             EXPECT_TRUE(_BOSS[0].on);
             EXPECT_TRUE(Targets::Untouched(_PEST[0]));
             EXPECT_EQ(_ROCK[0].dropping, 0);
         }},
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.name);
        sounds->Hush();
        Fresh();
        w.place();
        Rect at = kAt;
        EXPECT_EQ(HitEnemies(&_ROCK[0], &at, w.kind, w.all), w.result);
        EXPECT_EQ(at, kAt) << "the hit rect is never changed";
        w.check();
    }
}

// Targets the rect only touches at an edge are not hit: the half-open test.
TEST_F(HitEnemiesTest, ARectThatOnlyTouchesATargetMissesIt)
{
    Targets::Rat(kAt);
    Rect left{kAt.top, SInt16(kAt.left - 8), kAt.bottom, kAt.left};
    Rect below{kAt.bottom, kAt.left, SInt16(kAt.bottom + 8), kAt.right};
    EXPECT_EQ(HitEnemies(nullptr, &left, kEnemyRock, 0), 0);
    EXPECT_EQ(HitEnemies(nullptr, &below, kEnemyRock, 0), 0);
    EXPECT_TRUE(Targets::Untouched(_PEST[0]));
    EXPECT_EQ(pestNum, -1) << "a full scan leaves the index below the pool";
    Rect corner{SInt16(kAt.bottom - 1), SInt16(kAt.right - 1), SInt16(kAt.bottom + 8), SInt16(kAt.right + 8)};
    EXPECT_EQ(HitEnemies(nullptr, &corner, kEnemyRock, 0), 1);
    EXPECT_EQ(pestNum, 0);
}

// An eye is struck on its open part: below its top 16 px, or for an eye of
// kind 1 above its bottom 16 px (each 2 px in from its rect).
TEST_F(HitEnemiesTest, AnEyeIsStruckOnItsOpenPartOnly)
{
    const Rect low{SInt16(kAt.bottom - 10), kAt.left, kAt.bottom, kAt.right};
    const Rect high{kAt.top, kAt.left, SInt16(kAt.top + 10), kAt.right};
    const struct {
        UInt8 kind;
        Rect at;
        UInt8 result;
    } cases[] = {{0, low, 1}, {0, high, 0}, {1, low, 0}, {1, high, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.at.top);
        Fresh();
        Place(_EYE[1], burneyeFRAME_ID).kind = c.kind;
        Rect at = c.at;
        EXPECT_EQ(HitEnemies(nullptr, &at, kEnemyRock, 0), c.result);
        EXPECT_EQ(Targets::Struck(_EYE[1]), c.result == 1);
    }
}

// ---- A swing on a fighting henchman

TEST_F(HitEnemiesTest, ASwingHurtsAFighterBySkillStaggersHimAndKnocksHimDownAtHisSkillsMark)
{
    const struct {
        const char* name;
        SInt8 skill;
        UInt8 kind;
        SInt8 health;
        UInt8 frame;
        SInt8 after;
        SInt8 regen;
        SInt16 action;
    } cases[] = {
        {"mid swing", 0, 2, 100, 1, 70, 10, s_henchswingFRAME_ID},
        {"at the swing's start he staggers", 0, 2, 100, 0, 70, 10, s_henchhitFRAME_ID},
        {"at 62 he goes down", 0, 2, 92, 1, 62, 12, s_henchhit2FRAME_ID},
        {"above 62 he stands", 0, 2, 93, 1, 63, 12, s_henchswingFRAME_ID},
        {"the other carrier goes down", 0, 3, 80, 1, 50, 16, b_henchhit2FRAME_ID},
        {"Advanced: 14 off, down at 26", 3, 2, 40, 1, 26, 20, s_henchhit2FRAME_ID},
        {"Advanced: 27 stands", 3, 2, 41, 1, 27, 20, s_henchswingFRAME_ID},
        {"a whip henchman only loses health", 0, 0, 100, 0, 70, 10, b_henchswingFRAME_ID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        heroFILE.skill = c.skill;
        HeroHolds();
        Henchman& h = Fighter(1, c.kind, c.health, c.frame);
        Weapon& his = _WEAP[0];
        his.Reset();
        StartAction(his, shovelFRAME_ID);
        his.on = 1;
        h.LinkWeapon(&his);
        Rect at = kAt;
        EXPECT_EQ(HitEnemies(nullptr, &at, kSwing, 1), 0);
        EXPECT_EQ(h.health, c.after);
        EXPECT_EQ(h.hitTimer, c.regen);
        EXPECT_EQ(h.action, c.action);
        EXPECT_TRUE(SwingSentBack());
        if (c.action == s_henchhit2FRAME_ID || c.action == b_henchhit2FRAME_ID) {
            EXPECT_EQ(h.marked, 0);
            EXPECT_EQ(his.frameIndex, 15);
            EXPECT_EQ(CentreX(h.rect), h.anchorH) << "he falls on his own column";
        }
        if (c.action != s_henchswingFRAME_ID && c.action != b_henchswingFRAME_ID) {
            EXPECT_EQ(h.stepCount, 1);
        }
    }
}

TEST_F(HitEnemiesTest, ASwingThatTakesAFightersLastHealthIsNotSentBack)
{
    HeroHolds();
    Henchman& h = Fighter(1, 2, 30);
    Rect at = kAt;
    EXPECT_EQ(HitEnemies(nullptr, &at, kSwing, 1), 0);
    EXPECT_EQ(h.health, 0);
    EXPECT_EQ(h.hitTimer, 20);
    EXPECT_FALSE(SwingSentBack());
}

// ---- The villain

class VillainTest : public HitEnemiesTest {
protected:
    void SetUp() override
    {
        HitEnemiesTest::SetUp();
        Place(MORVASK, mvwalkFRAME_ID);
        MORVASK.marked = 1;  // down from his throne, fighting
    }
    static Rect Head() { return Rect{kAt.top, kAt.left, SInt16(kAt.top + 16), kAt.right}; }
    static Rect Body() { return Rect{SInt16(kAt.top + 20), kAt.left, kAt.bottom, kAt.right}; }
};

TEST_F(VillainTest, AFireballInHisFaceBurnsItAndBurstsThere)
{
    SpriteGH& ball = Rock(fireballFRAME_ID, Rect{96, 120, 112, 136});
    Rect at = ball.rect;
    EXPECT_EQ(HitEnemies(&ball, &at, kEnemyFireball, 0), 1);
    EXPECT_EQ(MORVASK.action, mvhitFRAME_ID);
    EXPECT_EQ(MORVASK.stepCount, 2);
    EXPECT_EQ(MORVASK.timer3, 1);
    const SpriteGH& face = _SPEC[_SPEC.Size() - 1];
    EXPECT_EQ(MORVASK.heldSprite, &face);
    EXPECT_TRUE(face.on);
    EXPECT_EQ(face.action, firefaceFRAME_ID);
    EXPECT_EQ(ball.action, splatFRAME_ID);
    EXPECT_EQ(CentreX(ball.rect), CentreX(Head()) - 4) << "the splat sits on his face, a little behind";

    // With no effect slot free the blow lands all the same, without a face.
    Place(MORVASK, mvwalkFRAME_ID);
    MORVASK.marked = 1;
    for (UInt32 i = 0; i < _SPEC.Size(); ++i) _SPEC[i].on = 1;
    Rock(fireballFRAME_ID, Head());
    at = Head();
    EXPECT_EQ(HitEnemies(&_ROCK[0], &at, kEnemyFireball, 0), 1);
    EXPECT_EQ(MORVASK.action, mvhitFRAME_ID);
    EXPECT_EQ(MORVASK.heldSprite, nullptr);
}

TEST_F(VillainTest, MissilesOnHisHeadOrBodyAndBlowsOnHimAnswerByKind)
{
    const struct {
        const char* name;
        SInt8 kind;
        bool head, stone;
        UInt8 result;
        bool bounced, turnedToStone;
    } cases[] = {
        {"a fireball on his body glances off", kEnemyFireball, false, false, 1, true, false},
        {"a rock on his head glances off", kEnemyRock, true, false, 1, true, false},
        {"a stone ball on his head turns him to stone", kStoneBall, true, false, 1, false, true},
        {"a stone ball on his body glances off", kStoneBall, false, false, 1, false, false},
        {"stone, he ends the walk with nothing", kBlast, false, true, 0, false, false},
        {"a blast on him is nothing", kBlast, false, false, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Place(MORVASK, mvwalkFRAME_ID);
        MORVASK.marked = 1;
        MORVASK.velV = 5;
        if (c.stone) {
            MORVASK.lookup = stoneTABLE;
            Targets::Crow(kAt);  // behind him: never reached
        }
        SpriteGH& missile = Rock(c.kind == kStoneBall ? stoneballFRAME_ID : rockFRAME_ID, c.head ? Head() : Body());
        Rect at = missile.rect;
        EXPECT_EQ(HitEnemies(&missile, &at, c.kind, c.stone ? 1 : 0), c.result);
        if (c.kind != kStoneBall) {
            EXPECT_EQ(missile.dropping, c.bounced ? 1 : 0);
        }
        EXPECT_EQ(Targets::Stone(MORVASK), c.turnedToStone || c.stone);
        if (c.turnedToStone) {
            EXPECT_EQ(MORVASK.velV, 0);
            EXPECT_EQ(MORVASK.timer2, 90);
        }
        if (c.stone) {
            EXPECT_TRUE(Targets::Untouched(_CROW[0]));
        }
    }
}

// What he holds out past his body (his frame's second hot rect) takes a rock
// or a fireball as he does: it glances off with the guard's clang, a hit.
TEST_F(VillainTest, AMissileOnWhatHeHoldsOutGlancesOff)
{
    SavedFrames frames;
    mvwalkFRAME[0].InitHotRects(2);
    mvwalkFRAME[0].setHotRect(0, 0, 0, kSize, kSize);
    mvwalkFRAME[0].setHotRect(1, kSize, 0, kSize + 16, 16);  // right of him, at his head's height
    const Rect held{kAt.top, kAt.right, SInt16(kAt.top + 16), SInt16(kAt.right + 16)};
    for (const SInt8 kind : {kEnemyRock, kEnemyFireball}) {
        SCOPED_TRACE(kind == kEnemyRock ? "a rock" : "a fireball");
        Fresh();
        Place(MORVASK, mvwalkFRAME_ID);
        MORVASK.marked = 1;
        ASSERT_EQ(GetHotRect(&MORVASK, 1), held);
        SpriteGH& missile = Rock(kind == kEnemyFireball ? fireballFRAME_ID : rockFRAME_ID,
                                 Rect{held.top, SInt16(held.left + 2), held.bottom, SInt16(held.right - 2)});
        sounds->Hush();
        Rect at = missile.rect;
        EXPECT_EQ(HitEnemies(&missile, &at, kind, 0), 1);
        EXPECT_EQ(missile.dropping, 1);
        EXPECT_TRUE(sounds->Playing(guardhitSND));
        EXPECT_EQ(MORVASK.action, mvwalkFRAME_ID) << "his face is not where the missile struck";
    }
}

// A held weapon glances off him, the sword hurts; either way the swing is
// sent back, and a stone villain is no exception.
TEST_F(VillainTest, AHeldWeaponOnHimIsSentBack)
{
    for (const SInt16 weapon : {SInt16(maceFRAME_ID), SInt16(swordFRAME_ID)}) {
        SCOPED_TRACE(weapon);
        Fresh();
        Place(MORVASK, mvwalkFRAME_ID);
        MORVASK.marked = 1;
        MORVASK.health = 100;  // a blow at 0 would defeat him
        MORVASK.lookup = stoneTABLE;
        HeroHolds(weapon);
        sounds->Hush();
        Rect at = kAt;
        EXPECT_EQ(HitEnemies(nullptr, &at, weapon == swordFRAME_ID ? kSword : kSwing, 1), 0);
        EXPECT_EQ(MORVASK.health < 100, weapon == swordFRAME_ID);
        EXPECT_TRUE(SwingSentBack());
        EXPECT_EQ(sounds->Playing(guardhitSND), weapon != swordFRAME_ID);
    }
    // Not yet fighting, he is not there to hit.
    Fresh();
    Place(MORVASK, mvwalkFRAME_ID);
    HeroHolds();
    Rect at = kAt;
    HitEnemies(nullptr, &at, kSwing, 1);
    EXPECT_FALSE(SwingSentBack());
}

// ---- The tentacle

TEST_F(HitEnemiesTest, BlowsHurtTheTentacleWithoutAHitAndItsLastOneKillsIt)
{
    Boss& t = _BOSS[0];
    Place(t, tentacleFRAME_ID);
    t.health = 20;
    HeroHolds();
    Rect at = kAt;
    EXPECT_EQ(HitEnemies(nullptr, &at, kSwing, 1), 0);
    EXPECT_EQ(t.health, 9);
    EXPECT_EQ(t.glow, 40);
    EXPECT_EQ(t.spriteColor.green, 40);
    EXPECT_TRUE(SwingSentBack());
    EXPECT_TRUE(t.alive);

    HERO.animDir = 1;
    EXPECT_EQ(HitEnemies(nullptr, &at, kSword, 1), 0);
    EXPECT_EQ(t.health, 0);
    EXPECT_FALSE(t.alive);
    EXPECT_EQ(t.spriteColor.red, 40);
    EXPECT_TRUE(SwingSentBack());

    // Dead, it stops nothing.
    SpriteGH& rock = Rock(rockFRAME_ID, kAt);
    EXPECT_EQ(HitEnemies(&rock, &at, kEnemyRock, 0), 0);
    EXPECT_EQ(rock.dropping, 0);
}

TEST_F(HitEnemiesTest, ASwordBlowCostsTheTentacleLessOnHigherSkills)
{
    const SInt8 kCost[] = {11, 9, 7, 5};
    for (SInt8 skill = 0; skill < 4; ++skill) {
        SCOPED_TRACE(skill);
        heroFILE.skill = skill;
        Boss& t = _BOSS[0];
        Place(t, tentacleFRAME_ID);
        t.health = 100;
        HeroHolds();
        Rect at = kAt;
        HitEnemies(nullptr, &at, kSword, 1);
        EXPECT_EQ(t.health, 100 - kCost[skill]);
    }
}

}  // namespace
