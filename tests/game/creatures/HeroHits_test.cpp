// The hero against everything that hurts him by touch: one table of every
// hazard under the armour, its glow and the skill (what it costs him, how it
// lays him low, which way it throws him, how long the bites wait), then what
// the table cannot show: the gate, the bites and stings over the ticks, the
// boots' stomp, the dragon's flames counted, the blade's two outcomes, the
// blows the body armour's glow does or does not ward off, the spikes' foot
// test, the falling book knocked aside, the flying machine, and the big bird
// that strikes once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "game/creatures/HeroHits.h"
#include "game/hero/HeroStates.h"
#include "game/render/StatusBar.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/TestVoices.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

using herotest::AllOff;

constexpr Rect kHitHero{100, 200, 132, 232};      // where he stands, his realRect too
constexpr Rect kHazardRight{100, 210, 132, 242};  // a hazard over him, its centre right of his
constexpr Rect kHazardLeft{100, 190, 132, 222};   // the same, left of his
constexpr Rect kAway{0, 0, 10, 10};         // far from him (left)

constexpr int kHelmet = 0, kHitBodyArmour = 1, kBoots = 3;

// Stand-ins for the colour tables: only which one a sprite carries counts.
char hitTableBytes[5];

enum class Hz {
    spikeWall,
    villain,
    lunge,
    mug,
    knife,
    thrownKnife,
    cloud,
    stalactite,
    crow,
    crowLeft,
    guard,
    guardArm,
    bolt,
    boulder,
    bucket,
    broom,
    standingBroom,
    mutant,
    laser,
    storm,
    spikes,
    gears,
    dragon,
    hog,
    tentacle,
    bigBird,
    rat,
    hangingBat,
    bat,
    snake,
    medusa,
    grub,
    spider,
    mosquito,
    vulture,
    bird,
    book,
    bookFrame1,
    bottle,
    pod,
    whiteBird
};

// How the hero was laid low.
enum class Out { none, kill, stun, headHit, shock, burn, poisoned, stone };

const char* Name(Out o)
{
    static const char* const names[] = {"none", "kill", "stun", "headHit", "shock", "burn", "poisoned", "stone"};
    return names[int(o)];
}

const std::vector<SndCommand2*> kSounds = {&owSND,    &elixirSND, &pummelSND,   &yuckSND, &spikesSND,
                                           &splatSND, &headSND,   &armorSND[1], &tripSND, &deathSND[1],
                                           &yellSND,  &ratSND[1], &freezeSND};

class HeroHitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(32, 32);
        // The villain's lunge strikes with hot rect 1: here his whole frame.
        for (Frame& f : mvlungeFRAME) {
            f.InitHotRects(2);
            f.setHotRect(0, 0, 0, 32, 32);
            f.setHotRect(1, 0, 0, 32, 32);
        }
        // The big bird's two frames differ in size.
        bigbirdFRAME[0].setFrame(0, 0, 40, 20);
        bigbirdFRAME[1].setFrame(0, 0, 30, 24);
        room = std::make_unique<RoomFixture>(20, 14);
        APPL.level = &mainLEVEL;
        mainLEVEL.viewRect = mainLEVEL.actionRect = mainLEVEL.bounds;

        saved = {stoneTABLE, poisonTABLE, laserTABLE, medusaTABLE, splatTABLE};
        stoneTABLE = &hitTableBytes[0];
        poisonTABLE = &hitTableBytes[1];
        laserTABLE = &hitTableBytes[2];
        medusaTABLE = &hitTableBytes[3];
        splatTABLE = &hitTableBytes[4];
        savedFile = heroFILE;
        sounds = std::make_unique<TestVoices>(kSounds);
        Fresh(0);
    }
    void TearDown() override
    {
        Fresh(0);
        sounds.reset();
        heroFILE = savedFile;
        stoneTABLE = saved[0];
        poisonTABLE = saved[1];
        laserTABLE = saved[2];
        medusaTABLE = saved[3];
        splatTABLE = saved[4];
        room.reset();
    }

    // Every hazard gone, no armour, no glow, the given skill, and the hero
    // standing at kHitHero, whole and still.
    static void Fresh(SInt8 skill)
    {
        for (auto* pool : {&_PEST, &_MUG, &_BOSSPOW, &_STALAC, &_CROW, &_GUARD, &_ARROW, &_BOULD, &_ENEMY, &_BROOM,
                           &_MUTANT, &_EYE, &_FIRE, &_LASER, &_TRAP, &_CLOUD})
            AllOff(*pool);
        AllOff(_WEAP);
        AllOff(_HENCH);
        AllOff(_BOSS);
        BARRIER.on = MORVASK.on = 0;
        swingBLADE.active = 0;
        swingBLADE.physFlags[kBladeSpeed] = 0;
        for (SpriteGH& glow : statARMOR) glow.on = 0;
        for (UInt8& piece : heroFILE.armor) piece = 0;
        heroFILE.skill = skill;
        heroFILE.info.elixirs = 0;
        heroFILE.info.exitToLevel = 0;
        morvaskDEFEAT = 0;

        HERO.Reset();
        for (UInt8& c : HERO.conditionFlags) c = 0;  // Reset keeps two of them
        herotest::StandHeroAt(kHitHero);
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        HERO.realRect = HERO.rect;
        HERO.velH = HERO.velV = 0;
        HERO.lookup = nullptr;
    }

    // A hazard of the pool's slot: reset, in `action` (its frames), at `at`
    // (rect and realRect), on, alive, facing left.
    template <typename T>
    static T& Put(Array<T>& pool, SInt16 action, const Rect& at = kHazardRight, UInt32 slot = 0)
    {
        T& s = pool[slot];
        s.Reset();
        StartAction(s, action);
        s.rect = s.realRect = at;
        s.on = s.alive = 1;
        s.facing = -1;
        return s;
    }
    static SpriteGH& Pest(UInt8 kind, SInt16 action, const Rect& at = kHazardRight, UInt32 slot = 0)
    {
        SpriteGH& p = Put(_PEST, action, at, slot);
        p.kind = kind;
        return p;
    }

    static void Place(Hz hz)
    {
        switch (hz) {
        case Hz::spikeWall:
            BARRIER.Reset();
            StartAction(BARRIER, spikewallFRAME_ID);
            BARRIER.rect = BARRIER.realRect = kHazardRight;
            BARRIER.on = 1;
            break;
        case Hz::villain:
        case Hz::lunge:
            MORVASK.Reset();
            StartAction(MORVASK, hz == Hz::lunge ? mvlungeFRAME_ID : mvsitFRAME_ID);
            MORVASK.rect = kHazardRight;
            MORVASK.realRect = hz == Hz::lunge ? kAway : kHazardRight;
            MORVASK.on = MORVASK.alive = 1;
            MORVASK.facing = -1;
            MORVASK.velH = hz == Hz::lunge ? -8 : 0;
            break;
        case Hz::mug: Put(_MUG, mugFRAME_ID); break;
        case Hz::knife: Put(_BOSSPOW, mvknifeFRAME_ID); break;
        case Hz::thrownKnife: {
            Weapon& w = Put(_WEAP, knifeFRAME_ID);
            w.marked = 1;
            w.velH = -10;
            break;
        }
        case Hz::cloud: Put(_BOSSPOW, smokecloudFRAME_ID).spriteColor.alpha = 32; break;
        case Hz::stalactite: Put(_STALAC, stalacFRAME_ID); break;
        case Hz::crow: Put(_CROW, crowflyFRAME_ID); break;
        case Hz::crowLeft: Put(_CROW, crowflyFRAME_ID, kHazardLeft); break;
        case Hz::guard: Put(_GUARD, guardwalkFRAME_ID); break;
        case Hz::guardArm: {
            // Only his raised arm reaches the hero; he is thrown away from
            // the guard's body, which stands left of him.
            SpriteGH& g = Put(_GUARD, guardwalkFRAME_ID, kAway);
            g.parts[0].on = 1;
            g.parts[0].rect = kHazardRight;
            g.marked = 1;
            g.subFrame = 4;
            break;
        }
        case Hz::bolt: Put(_ARROW, arrowFRAME_ID); break;
        case Hz::boulder: Put(_BOULD, boulderFRAME_ID); break;
        case Hz::bucket: Put(_ENEMY, buckethopFRAME_ID); break;
        case Hz::broom: Put(_BROOM, broomFRAME_ID); break;
        case Hz::standingBroom: Put(_BROOM, broomFRAME_ID).mode = 1; break;
        case Hz::mutant: Put(_MUTANT, mutwalkFRAME_ID); break;
        case Hz::laser: Put(_LASER, laserFRAME_ID); break;
        case Hz::storm: Put(_CLOUD, lightCloudFRAME_ID).frameIndex = 1; break;
        case Hz::spikes: Put(_TRAP, spikesFRAME_ID).frameIndex = 2; break;
        case Hz::gears: Put(_TRAP, gearsFRAME_ID); break;
        case Hz::dragon: Put(_BOSS, dragonFRAME_ID); break;
        case Hz::hog: Put(_BOSS, hogrunFRAME_ID); break;
        case Hz::tentacle: Put(_BOSS, tentacleFRAME_ID); break;
        case Hz::bigBird: Put(_BOSS, bigbirdFRAME_ID); break;
        case Hz::rat: Pest(2, ratwalkFRAME_ID); break;
        case Hz::hangingBat: Pest(1, bathangFRAME_ID); break;
        case Hz::bat: Pest(1, batflapFRAME_ID).marked = 1; break;
        case Hz::snake: Pest(4, snakeFRAME_ID); break;
        case Hz::medusa: Pest(4, snakeFRAME_ID).lookup = medusaTABLE; break;
        case Hz::grub: Pest(11, grubFRAME_ID); break;
        case Hz::spider: Pest(10, spiderFRAME_ID); break;
        case Hz::mosquito: Pest(3, mosquitoFRAME_ID); break;
        case Hz::vulture: Pest(5, vultflapFRAME_ID); break;
        case Hz::bird: Pest(6, mosquitoFRAME_ID); break;
        case Hz::book: Pest(7, bookFRAME_ID).frameIndex = 2; break;
        case Hz::bookFrame1: Pest(7, bookFRAME_ID).frameIndex = 1; break;
        case Hz::bottle: Pest(9, bottleFRAME_ID); break;
        case Hz::pod: Pest(8, plantpodFRAME_ID); break;
        case Hz::whiteBird: Pest(6, whitebirdFRAME_ID); break;
        }
    }

    // The armour piece that softens the hazard (boots for the pests).
    static int PieceFor(Hz hz)
    {
        switch (hz) {
        case Hz::stalactite:
        case Hz::book:
        case Hz::bottle: return kHelmet;
        case Hz::spikes:
        case Hz::rat:
        case Hz::snake: return kBoots;
        default: return kHitBodyArmour;
        }
    }

    static Out Observed()
    {
        if (HERO.lookup && HERO.lookup == stoneTABLE) return Out::stone;
        if (HERO.action == shockFRAME_ID) return Out::shock;
        if (HERO.action == burnFRAME_ID) return Out::burn;
        if (HERO.action == hitheadFRAME_ID) return Out::headHit;
        if (HERO.action == fallbackFRAME_ID || HERO.action == fallforwFRAME_ID || HERO.action == fallFRAME_ID)
            return HERO.alive ? Out::stun : Out::kill;
        if (HERO.conditionFlags[kCondPoisonKind]) return Out::poisoned;
        return Out::none;
    }
    static SInt8 Way() { return HERO.velH < 0 ? -1 : HERO.velH > 0 ? 1 : 0; }

    // One logic tick of the hits, after the control tick's countdowns.
    static void Tick()
    {
        if (HERO.hitDelay > 0) --HERO.hitDelay;
        if (HERO.hitTimer > 0) --HERO.hitTimer;
        HeroCheckHits();
    }

    std::unique_ptr<RoomFixture> room;
    std::unique_ptr<TestVoices> sounds;
    std::vector<Ptr> saved;
    HeroFile savedFile;
};

TEST_F(HeroHitsTest, EveryHazardUnderArmourGlowAndSkill)
{
    const struct {
        Hz hz;
        bool armour, glow;
        SInt8 skill, elixirs;
        SInt8 health;
        Out out;
        SInt8 way, hitDelay;
    } rows[] = {
        {Hz::spikeWall, false, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::villain, true, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::lunge, false, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::lunge, true, false, 0, 0, 55, Out::stun, -1, 0},
        {Hz::lunge, true, true, 0, 0, 55, Out::stun, -1, 0},
        {Hz::mug, false, false, 0, 0, 0, Out::kill, -1, 11},
        {Hz::mug, true, false, 0, 0, 65, Out::stun, -1, 11},
        {Hz::mug, true, true, 0, 0, 65, Out::stun, -1, 11},
        {Hz::knife, false, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::knife, true, false, 0, 0, 55, Out::stun, -1, 0},
        {Hz::thrownKnife, false, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::thrownKnife, true, false, 0, 0, 70, Out::stun, -1, 0},
        {Hz::thrownKnife, true, true, 0, 0, 100, Out::none, 0, 0},
        {Hz::cloud, false, false, 0, 0, 80, Out::poisoned, 0, 0},
        {Hz::cloud, false, false, 1, 0, 70, Out::poisoned, 0, 0},
        {Hz::cloud, false, false, 3, 0, 70, Out::poisoned, 0, 0},
        {Hz::stalactite, false, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::stalactite, true, false, 0, 0, 55, Out::headHit, 0, 0},
        {Hz::stalactite, true, true, 0, 0, 100, Out::none, 0, 0},
        {Hz::crow, false, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::crowLeft, false, false, 0, 0, 0, Out::kill, 1, 0},
        {Hz::guard, false, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::guardArm, false, false, 0, 0, 0, Out::kill, 1, 0},
        {Hz::bolt, false, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::bolt, true, false, 0, 0, 70, Out::stun, -1, 0},
        {Hz::bolt, true, true, 0, 0, 70, Out::stun, -1, 0},
        {Hz::boulder, false, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::boulder, true, false, 0, 0, 55, Out::stun, -1, 0},
        {Hz::boulder, true, true, 0, 0, 100, Out::none, 0, 0},
        {Hz::bucket, false, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::broom, false, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::standingBroom, false, false, 0, 0, 100, Out::none, 0, 0},
        {Hz::mutant, false, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::laser, false, false, 0, 0, 0, Out::burn, 0, 0},
        {Hz::storm, false, false, 0, 0, 0, Out::shock, 0, 0},
        {Hz::spikes, false, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::spikes, true, false, 0, 0, 65, Out::none, 0, 0},
        {Hz::spikes, true, true, 0, 0, 100, Out::none, 0, 0},
        {Hz::gears, false, false, 0, 0, 0, Out::kill, 0, 0},
        {Hz::dragon, false, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::hog, false, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::tentacle, false, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::bigBird, false, false, 0, 0, 0, Out::kill, 0, 0},
        {Hz::rat, false, false, 0, 3, 100, Out::none, 0, 25},
        {Hz::rat, false, false, 2, 0, 80, Out::none, 0, 10},
        {Hz::rat, true, false, 0, 0, 80, Out::none, 0, 10},  // boots do not stomp from standing
        {Hz::hangingBat, false, false, 0, 0, 100, Out::none, 0, 0},
        {Hz::bat, false, false, 0, 0, 80, Out::none, 0, 10},
        {Hz::snake, false, false, 0, 0, 97, Out::none, 0, 11},
        {Hz::snake, false, false, 1, 0, 95, Out::none, 0, 11},
        {Hz::snake, true, false, 3, 0, 95, Out::none, 0, 11},
        {Hz::grub, false, false, 0, 0, 98, Out::none, 0, 11},
        {Hz::grub, false, false, 2, 0, 97, Out::none, 0, 11},
        {Hz::medusa, false, false, 0, 0, 0, Out::stone, 0, 0},
        {Hz::spider, false, false, 0, 0, 97, Out::poisoned, 0, 11},
        {Hz::spider, false, false, 3, 0, 95, Out::poisoned, 0, 11},
        {Hz::mosquito, false, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::vulture, false, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::bird, false, false, 0, 0, 0, Out::kill, -1, 0},
        {Hz::book, false, false, 0, 0, 85, Out::headHit, 0, 0},
        {Hz::book, true, true, 0, 0, 95, Out::headHit, 0, 0},  // the helmet's glow wards off no book
        {Hz::bookFrame1, false, false, 0, 0, 100, Out::none, 0, 0},
        {Hz::bottle, false, false, 0, 0, 70, Out::headHit, 0, 0},
        {Hz::bottle, true, false, 0, 0, 90, Out::headHit, 0, 0},
        {Hz::pod, false, false, 0, 0, 100, Out::none, 0, 0},
        {Hz::whiteBird, false, false, 0, 0, 100, Out::none, 0, 0},
    };
    for (const auto& r : rows) {
        Fresh(r.skill);
        const int piece = PieceFor(r.hz);
        heroFILE.armor[piece] = r.armour;
        if (r.glow) StatusArmor(SInt8(piece), 1, 0);
        heroFILE.info.elixirs = r.elixirs;
        Place(r.hz);
        HeroCheckHits();
        const std::string row = "row " + std::to_string(&r - rows);
        EXPECT_EQ(HERO.health, r.health) << row;
        EXPECT_STREQ(Name(Observed()), Name(r.out)) << row;
        EXPECT_EQ(Way(), r.way) << row;
        EXPECT_EQ(HERO.hitDelay, r.hitDelay) << row;
    }
}

TEST_F(HeroHitsTest, NothingHurtsAHeroOutOfReachNotEvenALaser)
{
    const struct {
        const char* what;
        void (*set)();
    } gates[] = {
        {"flying through the air", [] { HERO.action = flyingFRAME_ID; }},
        {"in a haystack", [] { HERO.conditionFlags[kCondInHay] = 1; }},
        {"an empty realRect", [] { HERO.realRect.bottom = SInt16(HERO.realRect.top - 10); }},
        {"off", [] { HERO.on = 0; }},
        {"dead", [] { HERO.alive = 0; }},
        {"the charged shield", [] { HERO.conditionFlags[kCondShieldStruck] = 1; }},
        {"leaving the room", [] { heroFILE.info.exitToLevel = 3; }},
    };
    for (const auto& g : gates) {
        Fresh(0);
        Place(Hz::laser);
        Place(Hz::spikes);
        g.set();
        HeroCheckHits();
        EXPECT_NE(HERO.action, burnFRAME_ID) << g.what;
        EXPECT_EQ(HERO.health, 100) << g.what;
    }
    // The same laser burns him once he is within reach; the walks leave
    // their index globals past their last slot.
    Fresh(0);
    Place(Hz::laser);
    HeroCheckHits();
    EXPECT_EQ(HERO.action, burnFRAME_ID);
    EXPECT_EQ(HERO.lookup, laserTABLE);
    EXPECT_EQ(laserNum, 6);
    EXPECT_EQ(pestNum, -1);
    EXPECT_EQ(bossPowNum, -1);
    EXPECT_EQ(guardNum, -1);
}

TEST_F(HeroHitsTest, ARatBitesAgainAfter25TicksWithAnElixirAnd10Without)
{
    const struct {
        SInt8 elixirs;
        int ticks;
        SInt8 elixirsLeft, health;
    } cases[] = {
        {3, 25, 2, 100},  // one bite: the elixir spent, no health lost
        {3, 26, 1, 100},  // the second bite on the 26th tick
        {0, 10, 0, 80},
        {0, 11, 0, 60},
    };
    for (const auto& c : cases) {
        Fresh(0);
        heroFILE.info.elixirs = c.elixirs;
        Place(Hz::rat);
        for (int t = 0; t < c.ticks; ++t) Tick();
        EXPECT_EQ(heroFILE.info.elixirs, c.elixirsLeft) << int(c.elixirs) << " " << c.ticks;
        EXPECT_EQ(HERO.health, c.health) << int(c.elixirs) << " " << c.ticks;
    }
    // A bite that takes the last health kills, thrown away from the rat.
    Fresh(0);
    HERO.health = 20;
    Place(Hz::rat);
    HeroCheckHits();
    EXPECT_EQ(HERO.alive, 0);
    EXPECT_EQ(Way(), -1);
}

TEST_F(HeroHitsTest, OfTwoMugsOnlyTheHigherSlotStrikesThenNoneFor11Ticks)
{
    heroFILE.armor[kHitBodyArmour] = 1;
    Put(_MUG, mugFRAME_ID, kHazardRight, 3);
    Put(_MUG, mugFRAME_ID, kHazardRight, 1);
    HeroCheckHits();
    EXPECT_EQ(HERO.health, 65);
    for (int t = 0; t < 10; ++t) Tick();
    EXPECT_EQ(HERO.health, 65);
    Tick();
    EXPECT_EQ(HERO.health, 30);
}

TEST_F(HeroHitsTest, ASnakeStingsEveryTickAndSaysOuchOncePer11)
{
    Place(Hz::snake);
    int ouches = 0;
    for (int t = 0; t < 23; ++t) {
        sounds->Hush();
        Tick();
        if (sounds->Playing(owSND)) ++ouches;
    }
    EXPECT_EQ(HERO.health, 100 - 23 * 3);
    EXPECT_EQ(ouches, 3);  // ticks 0, 11 and 22

    // The snake turns to face the hero it stings; one already facing him
    // keeps its way.
    Fresh(0);
    SpriteGH& snake = Pest(4, snakeFRAME_ID);
    snake.velH = 2;
    HeroCheckHits();
    EXPECT_EQ(snake.facing, -1);
    EXPECT_EQ(snake.flipH, 1);
    EXPECT_EQ(snake.velH, -2);
    HeroCheckHits();
    EXPECT_EQ(snake.velH, -2);
}

TEST_F(HeroHitsTest, TheBootsStompOnlyAPestTheHeroComesDownOn)
{
    const struct {
        SInt16 action;
        SInt8 frame, vDirection;
        bool boots;
        SInt16 pestBottom;
        bool stomped;
    } cases[] = {
        {jumpFRAME_ID, 4, 0, true, 132, true},    {jumpFRAME_ID, 3, 0, true, 132, false},
        {runjumpFRAME_ID, 4, 0, true, 132, true}, {runjumpFRAME_ID, 3, 0, true, 132, false},
        {landFRAME_ID, 0, 1, true, 132, true},    {landFRAME_ID, 0, -1, true, 132, false},
        {fallFRAME_ID, 0, 0, true, 132, true},    {fallFRAME_ID, 1, 0, true, 132, false},
        {standFRAME_ID, 0, 0, true, 132, false},  {jumpFRAME_ID, 4, 0, false, 132, false},
        {jumpFRAME_ID, 4, 0, true, 131, false},  // the rat's bottom 1 px above his
    };
    for (const auto& c : cases) {
        Fresh(0);
        heroFILE.armor[kBoots] = c.boots;
        HERO.action = c.action;
        HERO.frameIndex = c.frame;
        HERO.vDirection = c.vDirection;
        SpriteGH& rat = Pest(2, ratwalkFRAME_ID, Rect{SInt16(c.pestBottom - 32), 210, c.pestBottom, 242});
        HeroTouchPests();
        const std::string what = std::to_string(c.action) + " frame " + std::to_string(c.frame);
        EXPECT_EQ(rat.alive, c.stomped ? 0 : 1) << what;
        EXPECT_EQ(statARMOR[kBoots].on, c.stomped ? 1 : 0) << what;
        EXPECT_EQ(HERO.health, c.stomped ? 100 : 80) << what;  // or bitten
    }

    // A medusa snake stomped first turns nobody to stone.
    Fresh(0);
    heroFILE.armor[kBoots] = 1;
    HERO.action = jumpFRAME_ID;
    HERO.frameIndex = 4;
    Place(Hz::medusa);
    HeroTouchPests();
    EXPECT_EQ(_PEST[0].alive, 0);
    EXPECT_NE(HERO.lookup, stoneTABLE);
    EXPECT_EQ(HERO.health, 100);
}

TEST_F(HeroHitsTest, LandingIntoStandingStompsEveryLivePestUnderTheBoots)
{
    heroFILE.armor[kBoots] = 1;
    SpriteGH& near = Pest(2, ratwalkFRAME_ID, kHazardRight, 5);
    SpriteGH& far = Pest(2, ratwalkFRAME_ID, Rect{100, 400, 132, 432}, 3);
    HERO.action = jumpFRAME_ID;
    HeroStand();
    EXPECT_EQ(near.alive, 0);
    EXPECT_EQ(far.alive, 1);
    EXPECT_EQ(pestNum, -1);

    // Standing up from standing stomps nothing.
    Fresh(0);
    heroFILE.armor[kBoots] = 1;
    SpriteGH& rat = Pest(2, ratwalkFRAME_ID);
    HeroStand();
    EXPECT_EQ(rat.alive, 1);
}

TEST_F(HeroHitsTest, TenStrongDragonFlamesBurnTheHeroNineDoNot)
{
    const struct {
        int strong, weak;
        bool burnt;
    } cases[] = {{9, 0, false}, {10, 0, true}, {9, 3, false}};
    for (const auto& c : cases) {
        Fresh(0);
        for (int i = 0; i < c.strong + c.weak; ++i)
            Put(_BOSSPOW, dragfireFRAME_ID, kHazardRight, UInt32(i)).scale = i < c.strong ? 50 : 49;
        Put(_BOSSPOW, dragfireFRAME_ID, kAway, 90).scale = 100;  // not on him
        HeroCheckHits();
        EXPECT_EQ(HERO.action == burnFRAME_ID, c.burnt) << c.strong << " + " << c.weak;
    }
}

TEST_F(HeroHitsTest, TheSwingingBladeKillsAtTheHeadCatchesLowerAndEndsTheTests)
{
    const struct {
        SInt16 bottomBelowTop;
        SInt8 speed;
        bool killed, laserTested;
    } cases[] = {{7, 3, true, false}, {8, 3, false, false}, {7, 0, false, true}};
    for (const auto& c : cases) {
        Fresh(0);
        swingBLADE.active = 1;
        swingBLADE.physFlags[kBladeSpeed] = UInt8(c.speed);
        const SInt16 bottom = SInt16(kHitHero.top + c.bottomBelowTop);
        swingBLADE.hitRect = Rect{SInt16(bottom - 22), 210, bottom, 242};
        Place(Hz::laser);
        HeroCheckHits();
        EXPECT_EQ(HERO.action == fallbackFRAME_ID || HERO.action == fallforwFRAME_ID, c.killed) << c.bottomBelowTop;
        EXPECT_EQ(HERO.action == burnFRAME_ID, c.laserTested) << c.bottomBelowTop;
    }
}

TEST_F(HeroHitsTest, UnderTheBodyArmoursGlowABoltStillStunsAThrownKnifeDoesNothing)
{
    heroFILE.armor[kHitBodyArmour] = 1;
    StatusArmor(kHitBodyArmour, 1, 0);
    Place(Hz::bolt);
    HeroCheckHits();
    EXPECT_EQ(HERO.health, 70);
    EXPECT_EQ(HERO.actionFlags[kActStunned], 0);
    EXPECT_EQ(_ARROW[0].on, 0);
    EXPECT_FALSE(sounds->Playing(pummelSND));

    Fresh(0);
    heroFILE.armor[kHitBodyArmour] = 1;
    StatusArmor(kHitBodyArmour, 1, 0);
    Place(Hz::thrownKnife);
    HeroCheckHits();
    EXPECT_EQ(HERO.health, 100);
    EXPECT_EQ(_WEAP[0].on, 1);
    EXPECT_FALSE(sounds->Playing(pummelSND));

    // Without the glow both strike with a thud and light it.
    for (Hz hz : {Hz::bolt, Hz::thrownKnife}) {
        Fresh(0);
        sounds->Hush();
        heroFILE.armor[kHitBodyArmour] = 1;
        Place(hz);
        HeroCheckHits();
        EXPECT_EQ(HERO.health, 70);
        EXPECT_EQ(statARMOR[kHitBodyArmour].on, 1);
        EXPECT_TRUE(sounds->Playing(pummelSND));
    }
}

TEST_F(HeroHitsTest, SpikesHurtOnlyFeetComingDownOntoThem)
{
    const struct {
        const char* what;
        void (*set)(SpriteGH& spikes);
        bool hurt;
    } cases[] = {
        {"landing on them", [](SpriteGH&) {}, true},
        {"rising past them", [](SpriteGH&) { HERO.velV = -1; }, false},
        {"feet 1 px below their bottom", [](SpriteGH& s) { s.rect.bottom = SInt16(kHitHero.bottom - 1); }, true},
        {"feet 2 px below their bottom", [](SpriteGH& s) { s.rect.bottom = SInt16(kHitHero.bottom - 2); }, false},
        {"landing into a jump",
         [](SpriteGH&) {
             HERO.action = landFRAME_ID;
             HERO.nextAction = jumpFRAME_ID;
         },
         false},
        {"still down (frame 1)", [](SpriteGH& s) { s.frameIndex = 1; }, false},
    };
    for (const auto& c : cases) {
        Fresh(0);
        SpriteGH& spikes = Put(_TRAP, spikesFRAME_ID);
        spikes.frameIndex = 2;
        c.set(spikes);
        HeroCheckHits();
        EXPECT_EQ(HERO.alive == 0, c.hurt) << c.what;
    }
}

TEST_F(HeroHitsTest, AFallingBookThatStrikesIsKnockedAsideAndTheHelmetKeepsHimSteady)
{
    for (bool helmet : {false, true}) {
        Fresh(0);
        heroFILE.armor[kHelmet] = helmet;
        SpriteGH& book = Pest(7, bookFRAME_ID);
        book.frameIndex = 2;
        book.velV = 9;
        HeroCheckHits();
        EXPECT_EQ(book.alive, 0);
        EXPECT_EQ(book.rect.bottom, kHitHero.top);  // pushed up clear of him
        EXPECT_TRUE(book.velH == 2 || book.velH == -2);
        EXPECT_EQ(book.velV, -4);
        EXPECT_EQ(HERO.nextAction, helmet ? standFRAME_ID : dizzyFRAME_ID) << helmet;
        // A knocked-aside book cannot strike again.
        const SInt8 health = HERO.health;
        book.rect = kHazardRight;
        HeroCheckHits();
        EXPECT_EQ(HERO.health, health);
    }
    // Which way it flies is one draw.
    Fresh(0);
    Place(Hz::book);
    const UInt32 seed = mainSEED;
    HeroCheckHits();
    UInt32 expect = seed;
    EXPECT_EQ(_PEST[0].velH, (SubRandom_Seed(&expect) & 1) ? 2 : -2);
    EXPECT_EQ(mainSEED, expect);
}

TEST_F(HeroHitsTest, InTheFlyingMachineMosquitoesAndBirdsSplatFirst)
{
    const struct {
        Hz hz;
        bool splat;
        Ptr table;
    } cases[] = {{Hz::mosquito, true, &hitTableBytes[4]}, {Hz::bird, true, nullptr}, {Hz::vulture, false, nullptr}};
    for (const auto& c : cases) {
        Fresh(0);
        HERO.conditionFlags[kCondFlyingMachine] = 1;
        Place(c.hz);
        HeroCheckHits();
        const SpriteGH& pest = _PEST[0];
        EXPECT_EQ(pest.action == splatFRAME_ID, c.splat);
        EXPECT_EQ(pest.alive, c.splat ? 0 : 1);
        EXPECT_EQ(pest.lookup, c.table);
        EXPECT_EQ(HERO.alive, 0);  // the machine crashes either way
    }
}

// The big bird shows its second frame once it has struck, however long the
// contact lasts; its rect takes that frame's size about its centre.
TEST_F(HeroHitsTest, TheBigBirdStrikesOnceAndStaysWithinItsTwoFrames)
{
    HERO.action = shielduseFRAME_ID;
    Boss& bird = Put(_BOSS, bigbirdFRAME_ID, Rect{100, 206, 120, 246});
    bird.marked = 1;
    for (int t = 0; t < 3; ++t) {
        HeroCheckHits();
        EXPECT_EQ(bird.frameIndex, 1);
        EXPECT_EQ(bird.rect, (Rect{98, 211, 122, 241}));
        EXPECT_EQ(bird.marked, 0);
    }
    EXPECT_EQ(HERO.alive, 1);  // his shield held

    HERO.action = standFRAME_ID;
    HeroCheckHits();
    EXPECT_EQ(HERO.alive, 0);
    EXPECT_EQ(bird.frameIndex, 1);
}

TEST_F(HeroHitsTest, APoisonCloudWaitsForTheGasCooldownAndSparesAReelingHero)
{
    Place(Hz::cloud);
    HeroCheckHits();
    EXPECT_EQ(HERO.health, 80);
    EXPECT_EQ(HERO.hitTimer, 15);

    // Poisoned already and dizzy: not poisoned again, the cooldown set anew.
    HERO.hitTimer = 0;
    HERO.action = dizzyFRAME_ID;
    HeroCheckHits();
    EXPECT_EQ(HERO.health, 80);
    EXPECT_EQ(HERO.hitTimer, 15);

    // A faded cloud, or one past frame 5, is harmless.
    for (auto fade : {+[](SpriteGH& c) { c.spriteColor.alpha = 3; }, +[](SpriteGH& c) { c.frameIndex = 6; }}) {
        Fresh(0);
        SpriteGH& cloud = Put(_BOSSPOW, smokecloudFRAME_ID);
        cloud.spriteColor.alpha = 32;
        fade(cloud);
        HeroCheckHits();
        EXPECT_EQ(HERO.health, 100);
    }
}

}  // namespace
