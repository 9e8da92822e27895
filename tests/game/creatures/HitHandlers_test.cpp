// The creatures' answers to the hero's attacks: one table of every creature
// kind under every hit kind (result, state, colour table, alive, on, timer),
// then the cases the table cannot show: the guard's time down by skill, the
// villain's guard sending a bolt back and rebounding a swing, the crossbow a
// shattered guard drops, the last vulture of a space level, the boss eye's
// health, the eye's time shut, the big bird's item in space, the bomb
// carrier's blast and shield, where a mutant dies, and the debris of each
// shatter.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/HitHandlers.h"
#include "game/creatures/Traps.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/SwitchActions.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/hero/HeroShared.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/TestVoices.h"
#include "tests/game/hero/HeroTestSupport.h"
#include "tests/game/DebrisMade.h"

namespace {

constexpr SInt16 kHandlerSize = 32;            // every frame
constexpr Rect kHandlerAt{96, 128, 128, 160};  // where the creature stands
constexpr SInt16 kShieldBottom = 96 + 16;  // a bomb carrier's hot rect 1: its upper half

enum class Pool { guard, pest, boss, gargoyle, broom, mutant, crow, eye };
enum class Tab { none, stone, fire, splat, villain, bomb, medusa };

// Distinct stand-ins for the colour tables: only their identity matters.
char handlerTableBytes[7];
Ptr TableOf(Tab t)
{
    switch (t) {
    case Tab::none: return nullptr;
    case Tab::stone: return &handlerTableBytes[0];
    case Tab::fire: return &handlerTableBytes[1];
    case Tab::splat: return &handlerTableBytes[2];
    case Tab::villain: return &handlerTableBytes[3];
    case Tab::bomb: return &handlerTableBytes[4];
    case Tab::medusa: return &handlerTableBytes[5];
    }
    return nullptr;
}
const char* TabName(Ptr p)
{
    for (Tab t : {Tab::none, Tab::stone, Tab::fire, Tab::splat, Tab::villain, Tab::bomb, Tab::medusa})
        if (TableOf(t) == p) {
            static const char* const names[] = {"none", "stone", "fire", "splat", "villain", "bomb", "medusa"};
            return names[int(t)];
        }
    return "other";
}

const std::vector<SndCommand2*> kHandlerSounds = {
    &guardhitSND,  &blastSND,     &crumbleSND, &secretSND,  &batSND[1],   &ratSND[1],   &splatSND,
    &birdSND[2],   &spiderSND[1], &dragonSND,  &bigbirdSND, &broomSND[0], &broomSND[1], &mutantSND[0],
    &mutantSND[1], &ripSND,       &crowSND[1], &hiteyeSND,  &freezeSND};

class HitHandlers : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(kHandlerSize, kHandlerSize);
        // Bomb carriers' frames hold their bomb in their lower half.
        for (Frame& f : mutwalkFRAME) {
            f.InitHotRects(2);
            f.setHotRect(0, 0, 0, kHandlerSize, kHandlerSize);
            f.setHotRect(1, 0, 0, kHandlerSize, kHandlerSize / 2);
        }
        room = std::make_unique<RoomFixture>(20, 14);
        room->FillMask(1, 255);
        APPL.level = &mainLEVEL;
        mainLEVEL.viewRect = mainLEVEL.bounds;

        saved = {stoneTABLE, fireTABLE, splatTABLE, mvguardTABLE, bombMutantTABLE, medusaTABLE, purpleTABLE};
        stoneTABLE = TableOf(Tab::stone);
        fireTABLE = TableOf(Tab::fire);
        splatTABLE = TableOf(Tab::splat);
        mvguardTABLE = TableOf(Tab::villain);
        bombMutantTABLE = TableOf(Tab::bomb);
        medusaTABLE = TableOf(Tab::medusa);
        purpleTABLE = &handlerTableBytes[6];

        savedSkill = heroFILE.skill;
        savedCrossbow = heroFILE.gotCrossbow;
        savedSpace = spaceLevel;
        heroFILE.skill = 0;
        heroFILE.gotCrossbow = 1;
        spaceLevel = 0;

        sounds = std::make_unique<TestVoices>(kHandlerSounds);
        Fresh();
    }
    void TearDown() override
    {
        Fresh();
        sounds.reset();
        heroFILE.skill = savedSkill;
        heroFILE.gotCrossbow = savedCrossbow;
        spaceLevel = savedSpace;
        stoneTABLE = saved[0];
        fireTABLE = saved[1];
        splatTABLE = saved[2];
        mvguardTABLE = saved[3];
        bombMutantTABLE = saved[4];
        medusaTABLE = saved[5];
        purpleTABLE = saved[6];
        HERO.Reset();
        room.reset();
    }

    // Every pool empty, every voice quiet, every record of calls cleared.
    void Fresh()
    {
        herotest::AllOff(_GUARD);
        herotest::AllOff(_PEST);
        herotest::AllOff(_BOSS);
        herotest::AllOff(_BROOM);
        herotest::AllOff(_MUTANT);
        herotest::AllOff(_CROW);
        herotest::AllOff(_EYE);
        herotest::AllOff(_WEAP);
        herotest::AllOff(_ROCK);
        herotest::AllOff(_ITEM);
        herotest::AllOff(_SPEC);
        sounds->Hush();
        BARRIER.Reset();
        guardNum = pestNum = bossNum = broomNum = mutantNum = crowNum = eyeNum = rockNum = 0;
    }

    // Slot `slot` of the pool, reset, on and alive in `action` at kHandlerAt.
    static SpriteGH& Make(Pool pool, SInt16 action, UInt8 slot = 0)
    {
        SpriteGH& s = Slot(pool, slot);
        s.Reset();
        StartAction(s, action);
        s.rect = kHandlerAt;
        s.on = s.alive = 1;
        s.facing = 1;
        return s;
    }
    static SpriteGH& Slot(Pool pool, UInt8 slot = 0)
    {
        switch (pool) {
        case Pool::guard: return _GUARD[slot];
        case Pool::pest: return _PEST[slot];
        case Pool::boss:
        case Pool::gargoyle: return _BOSS[slot];
        case Pool::broom: return _BROOM[slot];
        case Pool::mutant: return _MUTANT[slot];
        case Pool::crow: return _CROW[slot];
        case Pool::eye: return _EYE[slot];
        }
        return _PEST[slot];
    }
    // The current projectile of the rock pool, its top at `top`.
    static void Projectile(SInt16 top)
    {
        SpriteGH& rock = _ROCK[0];
        rock.Reset();
        rock.on = 1;
        rock.realRect = Rect{top, 140, SInt16(top + 8), 148};
        rockNum = 0;
    }
    // The pool's handler on slot `slot`; HitBoss answers nothing (0).
    UInt8 Hit(Pool pool, SInt8 hitKind, UInt8 slot = 0)
    {
        Rect struck = kHandlerAt;
        switch (pool) {
        case Pool::guard: guardNum = SInt8(slot); return HitGuard(&attacker, hitKind, &struck);
        case Pool::pest: pestNum = SInt8(slot); return HitPest(hitKind);
        case Pool::boss: bossNum = SInt8(slot); return HitBigBird(hitKind);
        case Pool::gargoyle: bossNum = SInt8(slot); HitBoss(hitKind); return 0;
        case Pool::broom: broomNum = SInt8(slot); return HitBroom(hitKind);
        case Pool::mutant: mutantNum = SInt8(slot); return HitMutant(hitKind);
        case Pool::crow: crowNum = SInt8(slot); return HitCrow(hitKind);
        case Pool::eye: eyeNum = SInt8(slot); return HitEye(hitKind);
        }
        return 0;
    }
    bool Played(const SndCommand2& sound) const { return sounds->Playing(sound); }

    std::unique_ptr<RoomFixture> room;
    std::unique_ptr<TestVoices> sounds;
    SpriteGH attacker;
    std::array<Ptr, 7> saved{};
    SInt8 savedSkill{};
    UInt8 savedCrossbow{}, savedSpace{};
};

// What a hit leaves: the handler's answer, the action, the colour table,
// the alive and on flags, and the timer (-1: not looked at).
struct Outcome {
    int result;
    SInt16 action;
    Tab table;
    UInt8 alive;
    UInt8 on;
    int timer = -1;
};

struct Row {
    const char* name;
    Pool pool;
    SInt16 action;
    void (*setup)(SpriteGH&);
    std::array<Outcome, 8> hits;  // hit kinds 0 rock ... 7 sword
};

void Plain(SpriteGH&) {}

TEST_F(HitHandlers, EachCreatureAnswersEachHitKind)
{
    // Guards (skill 0: down for 150 ticks; 30 burning; 65535 for good).
    constexpr SInt16 kWalk = guardwalkFRAME_ID, kFall = guardfallFRAME_ID;
    const Outcome fell{1, kFall, Tab::none, 1, 1, 150}, burning{1, kFall, Tab::fire, 1, 1, 30},
        forGood{1, kFall, Tab::none, 1, 1, 65535}, guardStone{1, kWalk, Tab::stone, 0, 1};
    const Outcome unhurt{1, kWalk, Tab::villain, 1, 1, 0};
    // Any stone body: passes rocks, fireballs, stone balls and bolts through,
    // shatters under a blast or a blow.
    auto stoneRow = [](SInt16 action) {
        const Outcome pass{0, action, Tab::stone, 0, 1}, gone{1, action, Tab::stone, 0, 0};
        return std::array<Outcome, 8>{pass, pass, pass, gone, gone, gone, pass, gone};
    };
    auto stone = [](SpriteGH& s) {
        s.lookup = stoneTABLE;
        s.alive = 0;
    };
    // One answer for every kind but fire (1 and 3, `fire`) and the stone ball.
    auto rowOf = [](Outcome plain, Outcome fire, Outcome stoneBall) {
        return std::array<Outcome, 8>{plain, fire, stoneBall, fire, plain, plain, plain, plain};
    };
    // Pests burn only under a fireball: a blast leaves them unburnt.
    auto pestRow = [](Outcome plain, Outcome fire, Outcome stoneBall) {
        return std::array<Outcome, 8>{plain, fire, stoneBall, plain, plain, plain, plain, plain};
    };
    auto all = [](Outcome o) { return std::array<Outcome, 8>{o, o, o, o, o, o, o, o}; };

    const SInt16 bat = batflapFRAME_ID, rat = ratwalkFRAME_ID, vulture = vultflapFRAME_ID;
    const SInt16 mutant = mutwalkFRAME_ID, die = mutdieFRAME_ID, crow = crowflyFRAME_ID;
    const Outcome broomHit{1, broomFRAME_ID, Tab::none, 1, 1, 4}, smallBroomHit{1, broomFRAME_ID, Tab::none, 1, 1, 16};
    const Outcome carried{0, mutant, Tab::bomb, 1, 1}, carrierDies{1, die, Tab::bomb, 0, 1},
        carrierBurns{1, die, Tab::fire, 0, 1}, notLooked{-1, 0, Tab::none, 0, 0};
    const Outcome ripped{0, mutchuteripFRAME_ID, Tab::none, 0, 1};
    const Outcome shut{1, burneyeFRAME_ID, Tab::none, 0, 1};

    const Row rows[] = {
        {"guard", Pool::guard, kWalk, Plain, {fell, burning, guardStone, burning, forGood, forGood, fell, forGood}},
        {"villain's guard", Pool::guard, kWalk, [](SpriteGH& g) { g.lookup = g.altLookup = mvguardTABLE; },
         {unhurt, unhurt, {1, kWalk, Tab::stone, 0, 1}, unhurt, unhurt, unhurt, unhurt,
          {1, kFall, Tab::villain, 1, 1, 65535}}},
        {"stone guard", Pool::guard, kWalk, stone, stoneRow(kWalk)},
        {"bat", Pool::pest, bat, [](SpriteGH& p) { p.kind = 1; },
         pestRow({1, bathangFRAME_ID, Tab::none, 0, 1}, {1, bathangFRAME_ID, Tab::fire, 0, 1},
               {1, bat, Tab::stone, 0, 1})},
        {"rat", Pool::pest, rat, [](SpriteGH& p) { p.kind = 2; },
         {Outcome{1, rat, Tab::none, 0, 0}, {1, rat, Tab::none, 0, 0}, {1, rat, Tab::stone, 0, 1},
          {1, rat, Tab::none, 0, 0}, {1, rat, Tab::none, 0, 0}, {1, splatFRAME_ID, Tab::none, 0, 1},
          {1, rat, Tab::none, 0, 0}, {1, rat, Tab::none, 0, 0}}},
        {"mosquito", Pool::pest, mosquitoFRAME_ID, [](SpriteGH& p) { p.kind = 3; },
         pestRow({1, splatFRAME_ID, Tab::splat, 0, 1}, {1, splatFRAME_ID, Tab::fire, 0, 1},
               {1, mosquitoFRAME_ID, Tab::stone, 0, 1})},
        {"snake", Pool::pest, snakeFRAME_ID, [](SpriteGH& p) { p.kind = 4; },
         pestRow({1, splatFRAME_ID, Tab::none, 0, 1}, {1, splatFRAME_ID, Tab::fire, 0, 1},
               {1, snakeFRAME_ID, Tab::stone, 0, 1})},
        {"medusa snake", Pool::pest, snakeFRAME_ID, [](SpriteGH& p) { p.kind = 4, p.lookup = medusaTABLE; },
         pestRow({1, splatFRAME_ID, Tab::medusa, 0, 1}, {1, splatFRAME_ID, Tab::fire, 0, 1},
               {1, splatFRAME_ID, Tab::medusa, 0, 1})},
        {"vulture", Pool::pest, vulture, [](SpriteGH& p) { p.kind = 5; },
         pestRow({1, vultfallFRAME_ID, Tab::none, 0, 1}, {1, vultfallFRAME_ID, Tab::fire, 0, 1},
               {1, vulture, Tab::stone, 0, 1})},
        {"spider", Pool::pest, spiderFRAME_ID, [](SpriteGH& p) { p.kind = 10; },
         pestRow({1, spiderfallFRAME_ID, Tab::none, 0, 1}, {1, spiderfallFRAME_ID, Tab::fire, 0, 1},
               {1, spiderFRAME_ID, Tab::stone, 0, 1})},
        {"book", Pool::pest, bookFRAME_ID, [](SpriteGH& p) { p.kind = 7; },
         pestRow({1, bookFRAME_ID, Tab::none, 0, 1}, {1, bookFRAME_ID, Tab::none, 0, 1},
               {1, bookFRAME_ID, Tab::stone, 0, 1})},
        {"white bird", Pool::pest, whitebirdFRAME_ID, [](SpriteGH& p) { p.kind = 6; },
         all({0, whitebirdFRAME_ID, Tab::none, 1, 1})},
        {"bottle", Pool::pest, bottleFRAME_ID, [](SpriteGH& p) { p.kind = 9; },
         all({0, bottleFRAME_ID, Tab::none, 1, 1})},
        {"stone bat", Pool::pest, bat, [](SpriteGH& p) { p.kind = 1, p.lookup = stoneTABLE, p.alive = 0; },
         stoneRow(bat)},
        {"flying gargoyle", Pool::gargoyle, gargflapFRAME_ID, Plain,
         {Outcome{0, gargflapFRAME_ID, Tab::none, 1, 1}, {0, gargflameFRAME_ID, Tab::fire, 1, 1},
          {0, gargflapFRAME_ID, Tab::none, 1, 1}, {0, gargflapFRAME_ID, Tab::none, 1, 1},
          {0, gargflapFRAME_ID, Tab::none, 1, 1}, {0, gargflapFRAME_ID, Tab::none, 1, 1},
          {0, gargflapFRAME_ID, Tab::none, 1, 1}, {0, gargflapFRAME_ID, Tab::none, 1, 1}}},
        {"big bird", Pool::boss, bigbirdFRAME_ID, Plain,
         rowOf({1, bbirddeadFRAME_ID, Tab::none, 1, 1}, {1, bbirddeadFRAME_ID, Tab::fire, 1, 1},
               {1, bigbirdFRAME_ID, Tab::stone, 0, 1})},
        {"large broom", Pool::broom, broomFRAME_ID, Plain,
         rowOf(broomHit, broomHit, {1, broomFRAME_ID, Tab::stone, 0, 1})},
        {"small broom", Pool::broom, broomFRAME_ID, [](SpriteGH& b) { b.frameRow = 2; },
         rowOf(smallBroomHit, smallBroomHit, {1, broomFRAME_ID, Tab::stone, 0, 1})},
        {"stone broom", Pool::broom, broomFRAME_ID, stone, stoneRow(broomFRAME_ID)},
        {"mutant", Pool::mutant, mutant, Plain,
         rowOf({1, die, Tab::none, 0, 1}, {1, die, Tab::fire, 0, 1}, {1, mutant, Tab::stone, 0, 1})},
        {"bomb carrier struck below its shield", Pool::mutant, mutant,
         [](SpriteGH& m) { m.lookup = bombMutantTABLE, Projectile(kShieldBottom + 1); },
         {carried, carried, carried, notLooked, carrierDies, carrierDies, carried, carrierDies}},
        {"bomb carrier struck on its shield", Pool::mutant, mutant,
         [](SpriteGH& m) { m.lookup = bombMutantTABLE, Projectile(kShieldBottom); },
         {carrierDies, carrierBurns, carrierDies, notLooked, carrierDies, carrierDies, carrierDies, carrierDies}},
        {"parachuting mutant", Pool::mutant, mutchuteFRAME_ID, Plain, all(ripped)},
        {"stone mutant", Pool::mutant, mutant, stone, stoneRow(mutant)},
        {"crow", Pool::crow, crow, Plain,
         rowOf({1, crowfallFRAME_ID, Tab::none, 0, 1}, {1, crowfallFRAME_ID, Tab::fire, 0, 1},
               {1, crow, Tab::stone, 0, 1})},
        {"stone crow", Pool::crow, crow, stone, stoneRow(crow)},
        {"eye", Pool::eye, burneyeFRAME_ID, Plain, rowOf(shut, shut, {1, burneyeFRAME_ID, Tab::stone, 0, 1})},
        {"medusa eye", Pool::eye, medusaFRAME_ID, [](SpriteGH& e) { e.kind = 3; },
         all({1, medusaFRAME_ID, Tab::none, 0, 1})},
    };
    for (const Row& row : rows) {
        for (SInt8 kind = 0; kind < 8; ++kind) {
            const Outcome& want = row.hits[std::size_t(kind)];
            if (want.result < 0) continue;
            Fresh();
            SpriteGH& s = Make(row.pool, row.action);
            row.setup(s);
            const int result = Hit(row.pool, kind);
            const std::string where = std::string(row.name) + " under hit kind " + std::to_string(kind);
            EXPECT_EQ(result, want.result) << where;
            EXPECT_EQ(s.action, want.action) << where;
            EXPECT_STREQ(TabName(s.lookup), TabName(TableOf(want.table))) << where;
            EXPECT_EQ(s.alive, want.alive) << where;
            EXPECT_EQ(s.on, want.on) << where;
            if (want.timer >= 0) {
                EXPECT_EQ(s.timer, want.timer) << where;
            }
        }
    }
}

TEST_F(HitHandlers, AFelledGuardLiesByTheSkillAndFallsWithHisFallSoundPending)
{
    const UInt16 ticks[4] = {150, 120, 90, 75};
    for (SInt8 skill = 0; skill < 4; ++skill) {
        Fresh();
        heroFILE.skill = skill;
        SpriteGH& guard = Make(Pool::guard, guardwalkFRAME_ID);
        guard.frameIndex = 3;
        ASSERT_EQ(Hit(Pool::guard, 0), 1);
        EXPECT_EQ(guard.timer, ticks[skill]) << "skill " << int(skill);
        EXPECT_EQ(guard.frameIndex, 0) << "a walking guard falls from frame 0";
        EXPECT_EQ(guard.fallSound, 1);
        EXPECT_EQ(guard.animDir, 1);
        EXPECT_EQ(guard.rect.bottom, kHandlerAt.bottom);
        ASSERT_NE(guard.channel, nullptr);
        EXPECT_EQ(guard.channel->CurrentSound(), &guardhitSND) << "the hit plays on the guard's own voice";
    }
}

TEST_F(HitHandlers, TheVillainsGuardSendsABoltBackAndReboundsASwing)
{
    SpriteGH& guard = Make(Pool::guard, guardwalkFRAME_ID);
    guard.lookup = guard.altLookup = mvguardTABLE;
    attacker.velH = 20;
    attacker.facing = 1;
    attacker.flipH = 0;
    EXPECT_EQ(Hit(Pool::guard, 6), 1);
    EXPECT_EQ(attacker.velH, -20);
    EXPECT_EQ(attacker.facing, -1);
    EXPECT_EQ(attacker.flipH, 1);
    EXPECT_EQ(attacker.mode, 1) << "turned back";
    EXPECT_TRUE(Played(guardhitSND));

    HERO.Reset();
    Weapon& sword = _WEAP[0];
    sword.Reset();
    sword.action = kWeaponMorningStar + 1;
    HERO.weapon = &sword;
    HERO.animDir = 1;
    EXPECT_EQ(Hit(Pool::guard, 5), 1);
    EXPECT_EQ(HERO.animDir, -1) << "the swing rebounds";
    EXPECT_EQ(guard.action, guardwalkFRAME_ID);
    HERO.weapon = nullptr;

    // A stone ball turns him to stone, darkened.
    EXPECT_EQ(Hit(Pool::guard, 2), 1);
    EXPECT_EQ(guard.lookup, stoneTABLE);
    EXPECT_EQ(guard.spriteColor.red, 16);
}

TEST_F(HitHandlers, TheFirstShatteredGuardDropsTheCrossbowWithTheSecretOnce)
{
    heroFILE.gotCrossbow = 0;
    for (int round = 0; round < 2; ++round) {
        Fresh();
        SpriteGH& guard = Make(Pool::guard, guardwalkFRAME_ID);
        guard.lookup = stoneTABLE;
        guard.alive = 0;
        ASSERT_EQ(Hit(Pool::guard, 7), 1);
        EXPECT_EQ(guard.on, 0);
        const Weapon& crossbow = _WEAP[_WEAP.Size() - 1];
        EXPECT_TRUE(crossbow.on) << "round " << round;
        EXPECT_EQ(crossbow.action, crossbowFRAME_ID);
        EXPECT_EQ(crossbow.rect, kHandlerAt) << "centred on the guard";
        EXPECT_EQ(Played(secretSND), round == 0) << "round " << round;
        EXPECT_EQ(heroFILE.gotCrossbow, 1);
        EXPECT_EQ(debristest::Pieces(stoneFRAME_ID).size(), 20u);
    }

    // With every weapon slot taken the guard still shatters, and drops none.
    Fresh();
    for (UInt32 i = 0; i < _WEAP.Size(); ++i) {
        _WEAP[i].Reset();
        _WEAP[i].on = 1;
    }
    SpriteGH& guard = Make(Pool::guard, guardwalkFRAME_ID);
    guard.lookup = stoneTABLE;
    EXPECT_EQ(Hit(Pool::guard, 3), 1);
    EXPECT_EQ(guard.on, 0);
    for (UInt32 i = 0; i < _WEAP.Size(); ++i) EXPECT_NE(_WEAP[i].action, crossbowFRAME_ID);
}

TEST_F(HitHandlers, EachShatterThrowsItsOwnDebris)
{
    struct Case {
        const char* name;
        Pool pool;
        SInt16 action;
        UInt8 size;
        SInt16 count;
        UInt8 allSmall;
    } cases[] = {
        {"pest", Pool::pest, batflapFRAME_ID, 0, 3, 1},
        {"mutant", Pool::mutant, mutwalkFRAME_ID, 0, 8, 0},
        {"crow", Pool::crow, crowflyFRAME_ID, 0, 8, 1},
        {"large broom", Pool::broom, broomFRAME_ID, 0, 9, 0},
        {"middle broom", Pool::broom, broomFRAME_ID, 1, 6, 0},
        {"small broom", Pool::broom, broomFRAME_ID, 2, 3, 0},
    };
    for (const Case& c : cases) {
        Fresh();
        SpriteGH& s = Make(c.pool, c.action);
        s.lookup = stoneTABLE;
        s.alive = 0;
        s.frameRow = c.size;
        ASSERT_EQ(Hit(c.pool, 5), 1) << c.name;
        const auto pieces = debristest::Pieces();
        ASSERT_EQ(pieces.size(), size_t(c.count)) << c.name;
        int small = 0;
        for (const SpriteGH* p : pieces) {
            EXPECT_EQ(p->action, stoneFRAME_ID) << c.name;
            small += p->variant;
        }
        if (c.allSmall) {
            EXPECT_EQ(small, c.count) << c.name;
        }
        EXPECT_TRUE(Played(crumbleSND)) << c.name;
    }
}

TEST_F(HitHandlers, TheLastVultureOfASpaceLevelPlaysTheSecretAndRunsSwitchActionZero)
{
    spaceLevel = 1;
    // An intact barrier marked for switch action 0: it breaks when the action runs.
    mainLEVEL.SetPiece(4, mainLEVEL.sizeX + 1, 285);
    mainLEVEL.SetPiece(8, mainLEVEL.sizeX + 1, kSwitchMarkerFirst);
    for (UInt8 slot = 0; slot < 2; ++slot) Make(Pool::pest, vultflapFRAME_ID, slot).kind = 5;
    ASSERT_EQ(Hit(Pool::pest, 0, 1), 1);
    EXPECT_EQ(_PEST[1].alive, 0);
    EXPECT_FALSE(Played(secretSND)) << "one vulture is left";
    EXPECT_FALSE(BARRIER.on);

    ASSERT_EQ(Hit(Pool::pest, 0, 0), 1);
    EXPECT_TRUE(Played(secretSND));
    EXPECT_TRUE(BARRIER.on) << "switch action 0 broke its barrier";
}

TEST_F(HitHandlers, ABossEyeClosesOnTheHitThatSpendsItsHealth)
{
    SpriteGH& eye = Make(Pool::eye, burneyeFRAME_ID);
    eye.kind = 2;
    eye.health = 3;
    eye.velV = 2;
    for (int hit = 1; hit <= 3; ++hit) {
        EXPECT_EQ(Hit(Pool::eye, 0), 1);
        EXPECT_EQ(eye.alive, hit < 3) << "hit " << hit;
        EXPECT_EQ(eye.pupilState, hit < 3 ? 0 : 1) << "hit " << hit;
    }
    EXPECT_EQ(eye.velV, 0);
    // Spent, it stays shut: its health never wraps round.
    EXPECT_EQ(Hit(Pool::eye, 0), 1);
    EXPECT_EQ(eye.health, 0);
    EXPECT_EQ(eye.alive, 0);
}

TEST_F(HitHandlers, AnEyeShutByAHitLooksAheadAndStaysShutBySkill)
{
    struct Case {
        SInt8 skill;
        UInt16 before, after;
    } cases[] = {{1, 0, 90}, {0, 0, 150}, {2, 65535, 65535}, {0, 65535, 150}};
    for (const Case& c : cases) {
        Fresh();
        heroFILE.skill = c.skill;
        SpriteGH& eye = Make(Pool::eye, burneyeFRAME_ID);
        eye.timer2 = c.before;
        eye.velH = eye.velV = 2;
        eye.targetColumn = UInt8(SInt8(-2));
        eye.targetRow = 0;
        eye.lookH = 2;
        eye.gazeColumn = 2;
        eye.gazeRow = 2;
        eye.facing = -1;
        eye.flipH = 1;
        ASSERT_EQ(Hit(Pool::eye, 6), 1);
        EXPECT_EQ(eye.timer2, c.after) << "skill " << int(c.skill) << ", timer " << c.before;
        EXPECT_EQ(eye.velH, 0);
        EXPECT_EQ(eye.velV, 0);
        EXPECT_EQ(eye.targetColumn, 0);
        EXPECT_EQ(eye.targetRow, 1);
        EXPECT_EQ(eye.lookH, 0);
        EXPECT_EQ(eye.gazeColumn, 0);
        EXPECT_EQ(eye.gazeRow, 1);
        EXPECT_EQ(eye.facing, 1);
        EXPECT_EQ(eye.flipH, 0);
        EXPECT_EQ(eye.pupilState, 1);
        EXPECT_TRUE(Played(hiteyeSND));
    }
}

TEST_F(HitHandlers, TheBigBirdStruckDownInSpaceLeavesRocks)
{
    for (UInt8 space = 0; space < 2; ++space) {
        Fresh();
        spaceLevel = space;
        Make(Pool::boss, bigbirdFRAME_ID);
        ASSERT_EQ(Hit(Pool::boss, 0), 1);
        EXPECT_TRUE(Played(bigbirdSND));
        int items = 0;
        for (UInt32 i = 0; i < _ITEM.Size(); ++i) {
            const ItemGH& item = _ITEM[i];
            if (!item.on) continue;
            ++items;
            EXPECT_EQ(item.kind, 1);
            EXPECT_EQ(CentreX(item.rect), 144);
            EXPECT_EQ(CentreY(item.rect), 112);
        }
        EXPECT_EQ(items, space) << "space " << int(space);
    }
}

TEST_F(HitHandlers, ABombCarrierCaughtInABlastExplodesAndTellsItsGenerator)
{
    Generator& zone = _GENER[3];
    zone.Reset();
    zone.enabled = 1;
    zone.count = 1;
    SpriteGH& m = Make(Pool::mutant, mutwalkFRAME_ID);
    m.lookup = bombMutantTABLE;
    m.generator = 3;
    EXPECT_EQ(Hit(Pool::mutant, 3), 1);
    EXPECT_EQ(m.action, bombexplFRAME_ID);
    EXPECT_EQ(zone.count, 0);
    EXPECT_EQ(zone.rate, 8);
    EXPECT_EQ(m.generator, -1);
    EXPECT_NE(m.channel, nullptr);
    zone.Reset();
    zone.enabled = 0;
}

TEST_F(HitHandlers, WithNoCarrierTableLoadedAPlainMutantIsNoCarrier)
{
    bombMutantTABLE = nullptr;
    SpriteGH& m = Make(Pool::mutant, mutwalkFRAME_ID);
    EXPECT_EQ(Hit(Pool::mutant, 3), 1);
    EXPECT_NE(m.action, bombexplFRAME_ID);
}

TEST_F(HitHandlers, ABombCarriersShieldTauntsAndNarrowsItsCollisionRect)
{
    SpriteGH& m = Make(Pool::mutant, mutwalkFRAME_ID);
    m.lookup = bombMutantTABLE;
    Projectile(kShieldBottom + 1);
    EXPECT_EQ(Hit(Pool::mutant, 0), 0);
    EXPECT_EQ(m.realRect,
              (Rect{kHandlerAt.top, SInt16(kHandlerAt.left + 4), kHandlerAt.bottom, SInt16(kHandlerAt.right - 4)}));
    EXPECT_TRUE(Played(mutantSND[0]));

    // A frame with no hot rect 1 shields nothing: the rock kills.
    Fresh();
    SpriteGH& bare = Make(Pool::mutant, mutclimbFRAME_ID);
    bare.lookup = bombMutantTABLE;
    Projectile(kShieldBottom + 1);
    EXPECT_EQ(Hit(Pool::mutant, 0), 1);
    EXPECT_EQ(bare.alive, 0);
}

TEST_F(HitHandlers, AMutantDiesOnTheSpotOrFallsDead)
{
    // kHandlerAt's bottom row is 127: a floor 16 px lower lies in cell row 4.
    struct Case {
        const char* name;
        SInt16 action;
        bool floorBelow;
        SInt16 wantAction;
        SInt8 wantFrame;
        SInt16 dh, dv;
    } cases[] = {
        {"walking, nothing below", mutwalkFRAME_ID, false, mutdieFRAME_ID, 0, 0, 0},
        {"walking over a floor", mutwalkFRAME_ID, true, mutfallFRAME_ID, 2, 4, 8},
        {"sliding", mutslideFRAME_ID, false, mutfallFRAME_ID, 2, 4, 8},
        {"climbing", mutclimbFRAME_ID, false, mutfallFRAME_ID, 2, 0, 0},
    };
    for (const Case& c : cases) {
        Fresh();
        room->Put(2, 4, 4, c.floorBelow ? 1 : -1);
        SpriteGH& m = Make(Pool::mutant, c.action);
        ASSERT_EQ(Hit(Pool::mutant, 5), 1) << c.name;
        EXPECT_EQ(m.action, c.wantAction) << c.name;
        EXPECT_EQ(m.frameIndex, c.wantFrame) << c.name;
        EXPECT_EQ(m.rect.left, kHandlerAt.left + c.dh) << c.name;
        EXPECT_EQ(m.rect.bottom, kHandlerAt.bottom + c.dv) << c.name;
        EXPECT_EQ(m.alive, 0) << c.name;
        EXPECT_TRUE(Played(mutantSND[1])) << c.name;
    }
}

TEST_F(HitHandlers, AStruckBroomStandsAndTheLargerOnesAreToDivide)
{
    for (UInt8 size = 0; size < 3; ++size) {
        Fresh();
        SpriteGH& b = Make(Pool::broom, broomFRAME_ID);
        b.frameRow = size;
        b.frameIndex = 3;
        ASSERT_EQ(Hit(Pool::broom, 0), 1);
        EXPECT_EQ(b.frameIndex, 0);
        EXPECT_EQ(b.mode, 1) << "size " << int(size);
        EXPECT_EQ(b.marked, size < 2) << "size " << int(size);
        EXPECT_EQ(b.timer, size < 2 ? 4 : 16) << "size " << int(size);
        EXPECT_TRUE(Played(broomSND[size < 2 ? 1 : 0])) << "size " << int(size);
    }
}

TEST_F(HitHandlers, AFallingCrowTakesItsSpeedLimit)
{
    SpriteGH& crow = Make(Pool::crow, crowflyFRAME_ID);
    crow.goalDh = 9;
    crow.goalDv = -3;
    crow.velH = crow.velV = 5;
    crow.timer = 10;
    crow.burning = 1;
    ASSERT_EQ(Hit(Pool::crow, 0), 1);
    EXPECT_EQ(crow.goalDh, 0);
    EXPECT_EQ(crow.goalDv, 16);
    EXPECT_EQ(crow.velH, 0);
    EXPECT_EQ(crow.velV, 0);
    EXPECT_EQ(crow.timer, 0);
    EXPECT_EQ(crow.burning, 0);
    EXPECT_EQ(crow.rect.bottom, kHandlerAt.bottom);
}

}  // namespace
