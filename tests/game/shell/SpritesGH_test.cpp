#include "game/shell/SpritesGH.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/rooms/Levels.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"

namespace {

constexpr Rect kView{40, 30, 520, 670};
constexpr Rect kRoom{0, 0, 960, 1280};

// Puts a view rect and bounds into mainLEVEL for the clip resets and
// restores them: a game sprite's clip is the room, a free sprite's the view.
class MainLevelView : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = mainLEVEL.viewRect;
        savedBounds = mainLEVEL.bounds;
        mainLEVEL.viewRect = kView;
        mainLEVEL.bounds = kRoom;
    }
    void TearDown() override
    {
        mainLEVEL.viewRect = saved;
        mainLEVEL.bounds = savedBounds;
    }
    Rect saved{}, savedBounds{};
};

// One field check: its name, what the object holds, what it should hold.
struct FieldCheck {
    std::string field;
    std::function<SInt32()> actual;
    SInt32 expected;
};

void ExpectFields(const std::vector<FieldCheck>& checks)
{
    for (const FieldCheck& c : checks) EXPECT_EQ(c.actual(), c.expected) << c.field;
}

SInt32 Packed(const Rect& r) { return (SInt32(r.top) << 24) ^ (SInt32(r.left) << 16) ^ (r.bottom << 8) ^ r.right; }

// Every field of a game sprite set to something no reset gives.
void Dirty(SpriteGH& s)
{
    s.moveDeltaV = s.moveDeltaH = 7;
    s.auxRect = s.homeRect = s.resetRect = Rect{1, 2, 3, 4};
    s.wasHit = s.drawPass = s.diveState = s.blastFlag = s.mutantState = s.leaving = s.bounced = 7;
    s.subFrame = s.fightState = s.fadeLevel = s.killed = 7;
    s.fallTop = s.guardCounter = s.crawlCounter = 7;
    s.starFlags[0] = s.starFlags[1] = 7;
    s.momentum.h = 7;
    s.momentumTarget = Point{7, 7};
    s.momentumStateH = s.momentumStateV = 7;
    s.momentumLimitH = s.momentumLimitV = 7;
    s.bossFlag = s.ropeIndex = s.mutantState2 = s.broomState = s.solid = s.crawlFlag = 7;
    s.bombWallA = BombWall{7, 7};
    s.bombWallB = BombWall{7, 7};
    s.markerCell = 7;
    s.markerPiece = 7;
    s.henchCounter = 7;
    s.floatFactor = s.floatSpeed = 7.0f;
    s.extraFlags[0] = s.extraFlags[1] = s.extraFlags[2] = 7;
    s.extraFlag4 = 7;
    s.doorValues[0] = s.doorValues[1] = 7;
    s.tint.SetBright(7);
    s.heldSprite = &s;
    s.timer = 7;
    s.clipRect = Rect{1, 1, 1, 1};
}

std::vector<FieldCheck> SpriteGHResetValues(const SpriteGH& s)
{
    return {
        {"moveDeltaV", [&] { return s.moveDeltaV; }, 0},
        {"moveDeltaH", [&] { return s.moveDeltaH; }, 0},
        {"clipRect", [&] { return Packed(s.clipRect); }, Packed(kRoom)},
        {"auxRect", [&] { return Packed(s.auxRect); }, Packed(s.rect)},
        {"homeRect", [&] { return Packed(s.homeRect); }, Packed(s.rect)},
        {"resetRect", [&] { return Packed(s.resetRect); }, Packed(s.rect)},
        {"wasHit", [&] { return s.wasHit; }, 0},
        {"drawPass", [&] { return s.drawPass; }, 0},
        {"diveState", [&] { return s.diveState; }, 0},
        {"blastFlag", [&] { return s.blastFlag; }, 0},
        {"mutantState", [&] { return s.mutantState; }, 0},
        {"leaving", [&] { return s.leaving; }, 0},
        {"bounced", [&] { return s.bounced; }, 0},
        {"subFrame", [&] { return s.subFrame; }, 0},
        {"fightState", [&] { return s.fightState; }, 0},
        {"fadeLevel", [&] { return s.fadeLevel; }, 0},
        {"fallTop", [&] { return s.fallTop; }, 0},
        {"guardCounter", [&] { return s.guardCounter; }, 0},
        {"crawlCounter", [&] { return s.crawlCounter; }, 0},
        {"killed", [&] { return s.killed; }, 0},
        {"starFlags kept", [&] { return s.starFlags[0] + s.starFlags[1]; }, 14},
        {"momentum kept", [&] { return s.momentum.h; }, 7},
        {"momentumTarget kept", [&] { return s.momentumTarget.h + s.momentumTarget.v; }, 14},
        {"momentumStateH", [&] { return s.momentumStateH; }, 0},
        {"momentumStateV", [&] { return s.momentumStateV; }, 0},
        {"momentumLimitH", [&] { return s.momentumLimitH; }, 0},
        {"momentumLimitV", [&] { return s.momentumLimitV; }, 0},
        {"bossFlag", [&] { return s.bossFlag; }, 0},
        {"ropeIndex", [&] { return s.ropeIndex; }, 0},
        {"mutantState2", [&] { return s.mutantState2; }, 0},
        {"broomState", [&] { return s.broomState; }, 0},
        {"solid", [&] { return s.solid; }, 0},
        {"crawlFlag", [&] { return s.crawlFlag; }, 0},
        {"bombWallA kept", [&] { return s.bombWallA.cell + s.bombWallA.piece; }, 14},
        {"bombWallB kept", [&] { return s.bombWallB.cell + s.bombWallB.piece; }, 14},
        {"markerCell", [&] { return s.markerCell; }, -1},
        {"markerPiece", [&] { return s.markerPiece; }, 0xFFFF},
        {"henchCounter", [&] { return s.henchCounter; }, 0},
        {"floatFactor", [&] { return SInt32(s.floatFactor); }, 0},
        {"floatSpeed", [&] { return SInt32(s.floatSpeed); }, 0},
        {"extraFlags", [&] { return s.extraFlags[0] + s.extraFlags[1] + s.extraFlags[2]; }, 0},
        {"extraFlag4 kept", [&] { return s.extraFlag4; }, 7},
        {"doorValues", [&] { return s.doorValues[0] + s.doorValues[1]; }, 0},
        {"tint", [&] { return s.tint.red + s.tint.green + s.tint.blue + s.tint.alpha; }, 128},
        {"heldSprite", [&] { return s.heldSprite != nullptr; }, 0},
        {"weapon", [&] { return s.weapon != nullptr; }, 0},
        {"timer", [&] { return s.timer; }, 0},
        {"engine reset: glow", [&] { return s.glow; }, 24},
        {"engine reset: generator", [&] { return s.generator; }, -1},
        {"engine reset: scale", [&] { return s.scale; }, 65536},
    };
}

// ---------------------------------------------------------------------------
// Resets

TEST_F(MainLevelView, SpriteGHResetGivesTheTableValuesAndKeepsTheRest)
{
    SpriteGH s;
    Dirty(s);
    s.Reset();
    ExpectFields(SpriteGHResetValues(s));
}

TEST_F(MainLevelView, DerivedResetsRunTheGameSpriteResetAndClearTheirOwnFields)
{
    Hero hero;
    Dirty(hero);
    hero.aimFrame = hero.aimTimer = hero.aimAngle = hero.wallOffset = 7;
    hero.bombPending = 7;
    hero.lastFacing = 7;
    hero.probeRect = Rect{5, 5, 5, 5};
    std::memset(hero.conditionFlags, 7, sizeof hero.conditionFlags);
    hero.hitCheck = 7;
    hero.ropeSegment = hero.ropeHandover = 7;
    std::memset(hero.actionFlags, 7, sizeof hero.actionFlags);
    hero.runStopped = 7;
    FreeSprite rope;
    hero.holdSprite = &rope;
    hero.doorPiece = 7;
    hero.fadeAlpha = 7;
    hero.Reset();
    ExpectFields(SpriteGHResetValues(hero));
    SInt32 conditions = 0;
    for (UInt8 c : hero.conditionFlags) conditions += c;
    SInt32 actions = 0;
    for (UInt8 a : hero.actionFlags) actions += a;
    ExpectFields({
        {"aimFrame", [&] { return hero.aimFrame; }, 0},
        {"aimTimer", [&] { return hero.aimTimer; }, 0},
        {"aimAngle", [&] { return hero.aimAngle; }, 0},
        {"wallOffset kept", [&] { return hero.wallOffset; }, 7},
        {"bombPending", [&] { return hero.bombPending; }, 0},
        {"lastFacing kept", [&] { return hero.lastFacing; }, 7},
        {"probeRect", [&] { return Packed(hero.probeRect); }, Packed(hero.rect)},
        {"conditionFlags: only the fifth and ninth kept", [&] { return conditions; }, 14},
        {"fifth condition kept", [&] { return hero.conditionFlags[kCondKeptA]; }, 7},
        {"ninth condition kept", [&] { return hero.conditionFlags[kCondKeptB]; }, 7},
        {"hitCheck", [&] { return hero.hitCheck; }, 0},
        {"ropeSegment", [&] { return hero.ropeSegment; }, 0},
        {"ropeHandover kept", [&] { return hero.ropeHandover; }, 7},
        {"actionFlags", [&] { return actions; }, 0},
        {"runStopped", [&] { return hero.runStopped; }, 0},
        {"holdSprite", [&] { return hero.holdSprite != nullptr; }, 0},
        {"doorPiece", [&] { return hero.doorPiece; }, 0},
        {"fadeAlpha", [&] { return hero.fadeAlpha; }, 0},
    });

    Henchman hench;
    Dirty(hench);
    hench.lobBoulders = hench.passFloors = 7;
    hench.bodyRect = Rect{7, 7, 7, 7};
    hench.Reset();
    ExpectFields(SpriteGHResetValues(hench));
    ExpectFields({
        {"lobBoulders", [&] { return hench.lobBoulders; }, 0},
        {"passFloors", [&] { return hench.passFloors; }, 0},
        {"bodyRect", [&] { return Packed(hench.bodyRect); }, 0},
    });

    Boss boss;
    Dirty(boss);
    boss.zoneRect = Rect{7, 7, 7, 7};
    boss.zoneFlag = 7;
    boss.Reset();
    ExpectFields(SpriteGHResetValues(boss));
    ExpectFields({
        {"zoneRect", [&] { return Packed(boss.zoneRect); }, 0},
        {"zoneFlag", [&] { return boss.zoneFlag; }, 0},
    });

    SpriteGH carrier;
    Weapon w;
    carrier.LinkWeapon(&w);
    w.moveDeltaH = w.moveDeltaV = 7;
    w.falling = w.onFloor = w.harmless = w.carryOver = w.drawPass = 7;
    w.markerCell = 7;
    w.markerPiece = 7;
    w.striking = 7;
    w.hookPiece = 7;
    w.glow = 7;
    w.Reset();
    ExpectFields({
        {"moveDeltas", [&] { return w.moveDeltaH + w.moveDeltaV; }, 0},
        {"falling", [&] { return w.falling; }, 0},
        {"onFloor", [&] { return w.onFloor; }, 0},
        {"harmless", [&] { return w.harmless; }, 0},
        {"carryOver", [&] { return w.carryOver; }, 0},
        {"markerCell", [&] { return w.markerCell; }, 0},
        {"markerPiece", [&] { return w.markerPiece; }, 0},
        {"drawPass", [&] { return w.drawPass; }, 0},
        {"master", [&] { return w.master != nullptr; }, 0},
        {"striking", [&] { return w.striking; }, 0},
        {"hookPiece", [&] { return w.hookPiece; }, 0},
        {"engine reset: glow", [&] { return w.glow; }, 24},
    });
}

TEST(GameRecords, ResetsGiveTheirTableValues)
{
    InputData in;
    std::memset(static_cast<void*>(&in), 7, sizeof in);
    in.Reset();

    FreeSprite f;
    f.state[0] = 7;
    f.motion[3] = 7;
    f.physFlags[7] = 7;
    f.active = f.shown = 7;
    f.moreFlags[2] = 7;
    f.clipRect = Rect{7, 7, 7, 7};
    f.clip = &f.clipRect;
    f.angularSpeed = f.angle = f.prevAngle = 7.0f;
    f.moveDeltaH = f.moveDeltaV = 7;
    f.shape.fixH[0] = 7;
    f.Reset();

    Generator g;
    std::memset(static_cast<void*>(&g), 7, sizeof g);
    g.Reset();

    ChopInfo chop;
    std::memset(static_cast<void*>(&chop), 7, sizeof chop);
    chop.Reset();

    Fireplace fire;
    fire.on = fire.stage = 7;
    fire.ripple.target = fire.ripple.phase = 7;
    fire.flameRect = Rect{7, 7, 7, 7};
    fire.Init();

    SkyInfo sky;
    ExpectFields({
        {"InputData buttons",
         [&] {
             return in.jump + in.shoot + in.action + in.duck + in.aimUp + in.aimDown + in.teleport + in.weapon +
                    in.pause + in.escape;
         },
         0},
        {"InputData directions kept", [&] { return in.left + in.right + in.up + in.down; }, 28},
        {"InputData latch kept", [&] { return in.actionLatch; }, 7},
        {"InputData aimStep kept", [&] { return in.aimStep; }, 0x0707},
        {"FreeSprite state", [&] { return f.state[0] + f.motion[3] + f.physFlags[7] + f.moreFlags[2]; }, 0},
        {"FreeSprite flags", [&] { return f.active + f.shown; }, 0},
        {"FreeSprite clip", [&] { return f.clip != nullptr; }, 0},
        {"FreeSprite clipRect kept", [&] { return Packed(f.clipRect); }, Packed(Rect{7, 7, 7, 7})},
        {"FreeSprite shape kept", [&] { return f.shape.fixH[0]; }, 7},
        {"FreeSprite motion floats", [&] { return SInt32(f.angularSpeed + f.angle + f.prevAngle); }, 0},
        {"FreeSprite deltas", [&] { return f.moveDeltaH + f.moveDeltaV; }, 0},
        {"Generator cleared",
         [&] {
             return g.pointH + g.pointV + g.spawnType + g.count + g.maxCount + g.facing + g.ropes + g.countdown +
                    g.chance + g.rate + g.enabled + g.stream + g.onFloor + (g.doorTable != nullptr) + g.stamp;
         },
         0},
        {"Generator stampCell none", [&] { return g.stampCell; }, -1},
        {"Generator cellRect kept", [&] { return g.cellRect.left; }, 0x0707},
        {"Generator delays kept", [&] { return g.minDelay + g.maxDelay; }, 2 * 0x0707},
        {"ChopInfo",
         [&] {
             return chop.liftOff + chop.propView + chop.engineOn + chop.stalled + chop.spare + chop.broken +
                    chop.fuelTicks + chop.drift + chop.driftTarget + chop.sputters + chop.checkpoints;
         },
         0},
        {"Fireplace bytes", [&] { return fire.on + fire.stage; }, 0},
        {"Fireplace ripple", [&] { return fire.ripple.target + fire.ripple.phase; }, 0},
        {"Fireplace rects kept", [&] { return fire.flameRect.top; }, 7},
        {"SkyInfo colour", [&] { return sky.color.red + sky.color.alpha; }, 64},
    });
}

TEST(GameRecords, FreshFreeRectsAndLevelExtra)
{
    FreeSprite f;
    EXPECT_EQ(f.shape.scale, 0xFFFF);
    EXPECT_EQ(f.drawShape.rotIndex, 0);
    EXPECT_EQ(f.shape.polyClip, nullptr);

    struct Sized {
        const char* name;
        UInt32 size;
        UInt32 expected;
        const unsigned char* arrayName;
    };
    const Sized arrays[] = {
        {"sideExit", levelEXTRA.sideExit.Size(), 4, levelEXTRA.sideExit.Name()},
        {"sideExit2", levelEXTRA.sideExit2.Size(), 4, levelEXTRA.sideExit2.Name()},
        {"doorExit", levelEXTRA.doorExit.Size(), 8, levelEXTRA.doorExit.Name()},
        {"comboMatch", levelEXTRA.comboMatch.Size(), 3, levelEXTRA.comboMatch.Name()},
        {"comboSwitch", levelEXTRA.comboSwitch.Size(), 3, levelEXTRA.comboSwitch.Name()},
        {"switchReady", levelEXTRA.switchReady.Size(), 9, levelEXTRA.switchReady.Name()},
        {"startSwitch", levelEXTRA.startSwitch.Size(), 8, levelEXTRA.startSwitch.Name()},
        {"(unnamed)", levelEXTRA.bombWall.Size(), 0, levelEXTRA.bombWall.Name()},
    };
    for (const Sized& a : arrays) {
        EXPECT_EQ(a.size, a.expected) << a.name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.arrayName) + 1, a.arrayName[0]), a.name);
    }
}

// ---------------------------------------------------------------------------
// Pools and construction order

TEST(GamePools, CapacitiesAreExact)
{
    struct Pool {
        const char* name;
        UInt32 size;
        UInt32 expected;
    };
    const Pool pools[] = {
        {"_PEST", _PEST.Size(), 36},     {"_ITEM", _ITEM.Size(), 32},       {"_WEAP", _WEAP.Size(), 10},
        {"_MUG", _MUG.Size(), 4},        {"_SPARK", _SPARK.Size(), 1024},   {"_HENCH", _HENCH.Size(), 2},
        {"_CROW", _CROW.Size(), 16},     {"_SPEC", _SPEC.Size(), 32},       {"_CLOUD", _CLOUD.Size(), 2},
        {"_EXTRA", _EXTRA.Size(), 32},   {"_TRAP", _TRAP.Size(), 32},       {"_GUARD", _GUARD.Size(), 8},
        {"_ARROW", _ARROW.Size(), 8},    {"_GDOOR", _GDOOR.Size(), 8},      {"_ENEMY", _ENEMY.Size(), 16},
        {"_BOULD", _BOULD.Size(), 8},    {"_BROOM", _BROOM.Size(), 12},     {"_MUTANT", _MUTANT.Size(), 8},
        {"_EYE", _EYE.Size(), 2},        {"_LIFT", _LIFT.Size(), 16},       {"_STALAC", _STALAC.Size(), 24},
        {"_EXPL", _EXPL.Size(), 32},     {"_LASER", _LASER.Size(), 6},      {"_ROCK", _ROCK.Size(), 8},
        {"_FIRE", _FIRE.Size(), 16},     {"_BOMB", _BOMB.Size(), 4},        {"_POWUP", _POWUP.Size(), 8},
        {"_FLY", _FLY.Size(), 16},       {"_BOSS", _BOSS.Size(), 3},        {"_BOSSPOW", _BOSSPOW.Size(), 100},
        {"_STAR", _STAR.Size(), 50},     {"_TORCH", _TORCH.Size(), 8},      {"skyCLOUD", skyCLOUD.Size(), 16},
        {"_ROPE", _ROPE.Size(), 2},      {"_GENER", _GENER.Size(), 16},     {"storyTEXT", storyTEXT.Size(), 0},
    };
    for (const Pool& p : pools) EXPECT_EQ(p.size, p.expected) << p.name;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(_PEST.Name()) + 1, _PEST.Name()[0]), "(unnamed)");
    EXPECT_EQ(_ITEM[0].ClassSize(), sizeof(ItemGH));
    EXPECT_EQ(_HENCH[0].ClassSize(), sizeof(Henchman));
    EXPECT_EQ(_BOSS[0].ClassSize(), sizeof(Boss));
    EXPECT_EQ(_WEAP[0].ClassSize(), sizeof(Weapon));
    EXPECT_EQ(HERO.ClassSize(), sizeof(Hero));
    EXPECT_EQ(_PEST[0].ClassSize(), sizeof(SpriteGH));
}

TEST(GamePools, ASpawnTakesTheHighestFreeSlotAndAFullPoolMakesNothing)
{
    std::vector<UInt8> saved;
    for (UInt32 i = 0; i < _PEST.Size(); ++i) {
        saved.push_back(_PEST[i].on);
        _PEST[i].on = 0;
    }
    pestNum = 0;
    ASSERT_TRUE(FindFreeSlot(_PEST, pestNum));
    EXPECT_EQ(pestNum, 35);

    // Fill the pool the way spawns do; the 37th finds no slot.
    SInt32 made = 0;
    while (FindFreeSlot(_PEST, pestNum)) {
        _PEST[UInt32(pestNum)].on = 1;
        ++made;
    }
    EXPECT_EQ(made, 36);
    EXPECT_EQ(pestNum, -1);
    EXPECT_EQ(_PEST.Size(), 36u);

    _PEST[5].on = 0;
    _PEST[20].on = 0;
    EXPECT_TRUE(FindFreeSlot(_PEST, pestNum));
    EXPECT_EQ(pestNum, 20);

    for (UInt32 i = 0; i < _PEST.Size(); ++i) _PEST[i].on = saved[i];

    // The spark pool's index is 16-bit.
    const UInt8 top = _SPARK[1023].on;
    _SPARK[1023].on = 0;
    ASSERT_TRUE(FindFreeSlot(_SPARK, sparkNum));
    EXPECT_EQ(sparkNum, 1023);
    _SPARK[1023].on = top;

    // Generators and free sprites have their own in-use flags.
    const UInt8 savedGener[2] = {_GENER[14].enabled, _GENER[15].enabled};
    const UInt8 savedRope[2] = {_ROPE[0].active, _ROPE[1].active};
    _GENER[14].enabled = 0;
    _GENER[15].enabled = 1;
    _ROPE[0].active = 0;
    _ROPE[1].active = 1;
    ASSERT_TRUE(FindFreeSlot(_GENER, generNum));
    EXPECT_EQ(generNum, 14);
    ASSERT_TRUE(FindFreeSlot(_ROPE, ropeNum));
    EXPECT_EQ(ropeNum, 0);
    _GENER[14].enabled = savedGener[0];
    _GENER[15].enabled = savedGener[1];
    _ROPE[0].active = savedRope[0];
    _ROPE[1].active = savedRope[1];
}

template <typename T>
void AppendPool(std::vector<const SpriteClass*>& order, Array<T>& pool)
{
    for (UInt32 i = 0; i < pool.Size(); ++i) order.push_back(&pool[i]);
}

TEST(GamePools, GlobalSpritesJoinTheSpriteListInTheTablesOrder)
{
    std::vector<const SpriteClass*> expected{&HERO, &heroSTART, &ALDOUS};
    AppendPool(expected, _PEST);
    AppendPool(expected, _ITEM);
    AppendPool(expected, _WEAP);
    expected.push_back(&MORVASK);
    AppendPool(expected, _MUG);
    for (const SpriteGH* s : {&SPELL, &ORB, &statPOW, &statARMOR[0], &statARMOR[1], &statARMOR[2], &statARMOR[3],
                              &DOOR, &BOLT, &SWITCH, &BARRIER, &WINCH, &WATER, &TREE, &SUNMOON[0], &SUNMOON[1],
                              &trainMARK, &exitMARK})
        expected.push_back(s);
    AppendPool(expected, _HENCH);
    AppendPool(expected, _CROW);
    AppendPool(expected, _SPEC);
    AppendPool(expected, _CLOUD);
    AppendPool(expected, _EXTRA);
    AppendPool(expected, _TRAP);
    AppendPool(expected, _GUARD);
    AppendPool(expected, _ARROW);
    AppendPool(expected, _GDOOR);
    AppendPool(expected, _ENEMY);
    AppendPool(expected, _BOULD);
    AppendPool(expected, _BROOM);
    AppendPool(expected, _MUTANT);
    AppendPool(expected, _EYE);
    AppendPool(expected, _LIFT);
    AppendPool(expected, _STALAC);
    AppendPool(expected, _EXPL);
    AppendPool(expected, _LASER);
    AppendPool(expected, _ROCK);
    AppendPool(expected, _FIRE);
    AppendPool(expected, _BOMB);
    AppendPool(expected, _POWUP);
    AppendPool(expected, _FLY);
    AppendPool(expected, _BOSS);
    AppendPool(expected, _BOSSPOW);
    AppendPool(expected, _STAR);
    AppendPool(expected, _TORCH);
    AppendPool(expected, skyCLOUD);

    std::vector<const SpriteClass*> listed;
    for (const SpriteClass* s = &HERO; s && listed.size() < expected.size(); s = s->links.next) listed.push_back(s);
    ASSERT_EQ(listed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(listed[i], expected[i]) << "list position " << i;
}

// ---------------------------------------------------------------------------
// Weapons

TEST(SpriteGHWeapon, LinkUnlinkAndHasWeapon)
{
    SpriteGH a, b;
    Weapon sword;
    sword.action = 328;

    EXPECT_EQ(a.HasWeapon(0), nullptr);
    a.UnlinkWeapon();  // nothing to let go of
    EXPECT_EQ(a.weapon, nullptr);

    a.LinkWeapon(&sword);
    EXPECT_EQ(sword.MasterSprite(), &a);
    struct Case {
        SInt16 kind;
        Weapon* expected;
    };
    for (const Case& c : {Case{0, &sword}, Case{-1, &sword}, Case{328, &sword}, Case{320, nullptr}})
        EXPECT_EQ(a.HasWeapon(c.kind), c.expected) << "kind " << c.kind;

    // Another carrier cannot take it; the first keeps it.
    b.LinkWeapon(&sword);
    EXPECT_EQ(b.weapon, nullptr);
    EXPECT_EQ(sword.master, &a);
    EXPECT_EQ(a.weapon, &sword);

    a.UnlinkWeapon();
    EXPECT_EQ(a.weapon, nullptr);
    EXPECT_EQ(sword.master, nullptr);

    // A reset drops the sprite's link but not the weapon's.
    b.LinkWeapon(&sword);
    b.Reset();
    EXPECT_EQ(b.weapon, nullptr);
    EXPECT_EQ(sword.master, &b);
}

// ---------------------------------------------------------------------------
// Moves

TEST(SpriteGHMoves, OffsetMovesTheSpriteAndPartsThatAreOnAndAddsToTheDeltas)
{
    SpriteGH s;
    s.rect = Rect{10, 20, 30, 40};
    s.parts[1].SetOn(1);
    s.parts[1].rect = Rect{0, 0, 5, 5};
    s.parts[2].rect = Rect{0, 0, 5, 5};
    s.moveDeltaH = 1;
    s.moveDeltaV = -1;
    OffsetSprite_GH(s, 3, -7);
    EXPECT_EQ(s.rect, (Rect{3, 23, 23, 43}));
    EXPECT_EQ(s.parts[1].rect, (Rect{-7, 3, -2, 8}));
    EXPECT_EQ(s.parts[2].rect, (Rect{0, 0, 5, 5}));
    EXPECT_EQ(s.moveDeltaH, 4);
    EXPECT_EQ(s.moveDeltaV, -8);
    EXPECT_EQ(s.velH, 0);

    s.Activate();
    EXPECT_EQ(s.moveDeltaH, 0);
    EXPECT_EQ(s.moveDeltaV, 0);
}

TEST(SpriteGHMoves, MoveDeltaIsTheMoveOfTheCentreTruncatedTowardZero)
{
    struct Case {
        Rect old;
        Rect now;
        SInt16 dh;
        SInt16 dv;
    };
    // Centres: -5..0 is -3 (-5 + 2), 0..5 is 2, -5..-2 is -4, 3..8 is 5.
    const Case cases[] = {
        {Rect{-5, -5, 0, 0}, Rect{0, 0, 5, 5}, 5, 5},
        {Rect{0, 0, 5, 5}, Rect{-5, -5, 0, 0}, -5, -5},
        {Rect{0, -5, 10, -2}, Rect{0, 3, 10, 8}, 9, 0},
        {Rect{0, 0, 10, 10}, Rect{0, 0, 10, 10}, 0, 0},
    };
    for (const Case& c : cases) {
        SpriteGH s;
        s.moveDeltaH = 100;
        s.moveDeltaV = -100;
        s.oldRect = c.old;
        s.rect = c.now;
        CalculateMoveDelta(s);
        EXPECT_EQ(s.moveDeltaH, 100 + c.dh);
        EXPECT_EQ(s.moveDeltaV, -100 + c.dv);
    }
    SpriteGH h;
    h.oldRect = Rect{0, 0, 4, 4};
    h.rect = Rect{8, 8, 12, 12};
    CalculateMoveDeltaH(h);
    EXPECT_EQ(h.moveDeltaH, 8);
    EXPECT_EQ(h.moveDeltaV, 0);
    CalculateMoveDeltaV(h);
    EXPECT_EQ(h.moveDeltaV, 8);
}

// ---------------------------------------------------------------------------
// Free sprites

TEST_F(MainLevelView, FreeSpriteClipsAnglesAndActivation)
{
    FreeSprite f;
    f.SetClip(nullptr);
    EXPECT_EQ(f.clip, &f.drawClip);
    const Rect r{1, 2, 3, 4};
    f.SetClip(&r);
    EXPECT_EQ(f.clipRect, r);
    f.ResetClip();
    EXPECT_EQ(f.clipRect, kView);
    EXPECT_EQ(f.clip, &f.drawClip);

    f.StartAngle(12.5f);
    EXPECT_EQ(f.Angle(), 12.5f);
    EXPECT_EQ(f.PrevAngle(), 12.5f);

    OffsetFreeSprite(&f, 3, 4);
    EXPECT_EQ(f.shape.fixH[2], 3 * 256);
    EXPECT_EQ(f.moveDeltaH, 3);
    EXPECT_EQ(f.moveDeltaV, 4);
    f.Activate();
    EXPECT_EQ(f.active, 1);
    EXPECT_EQ(f.shown, 1);
    EXPECT_EQ(f.moveDeltaH + f.moveDeltaV, 0);
}

TEST(FreeSpriteDraw, SetDrawRectMovesAnActiveShapeIntoTheDestinationOnly)
{
    Level room;
    room.levelX = 100;
    room.levelY = 50;
    room.destRect = Rect{10, 20, 250, 340};
    Level* const saved = APPL.level;
    APPL.level = &room;

    FreeSprite f;
    f.shape.fixH[0] = 110 * 256;
    f.shape.fixV[0] = 60 * 256;
    f.shape.fixH[2] = 130 * 256;
    f.shape.fixV[2] = 80 * 256;
    f.clipRect = Rect{40, 90, 300, 500};
    f.drawClip = Rect{1, 1, 1, 1};

    f.SetDrawRect();  // inactive: nothing changes
    EXPECT_EQ(f.drawClip, (Rect{1, 1, 1, 1}));
    EXPECT_EQ(f.drawShape.fixH[0], 0);

    f.Activate();
    f.SetDrawRect();
    EXPECT_EQ(f.drawShape.GetBounds(), (Rect{20, 30, 40, 50}));
    EXPECT_EQ(f.GetBounds(), (Rect{60, 110, 80, 130}));
    EXPECT_EQ(f.drawClip, (Rect{10, 20, 250, 340}));
    APPL.level = saved;
}

// ---------------------------------------------------------------------------
// Room tests

TEST(IsLevel, OnlyRoomsOfTheBuiltInFileMatch)
{
    const UInt8 savedBuiltIn = mainLEVEL.builtIn;
    const SInt16 savedNum = levelNUM;
    Str255 savedName;
    std::memcpy(savedName, levelNAME, sizeof savedName);

    levelNUM = 129;
    std::memcpy(levelNAME, "\x05" "Crypt", 6);
    struct Case {
        UInt8 builtIn;
        SInt16 n;
        const char* name;
        bool byNumber;
        bool byName;
    };
    const Case cases[] = {
        {1, 129, "\x05" "Crypt", true, true},
        {0, 129, "\x05" "Crypt", false, false},  // a custom levels file never matches
        {1, 128, "\x05" "crypt", false, false},  // case counts
        {1, 129, "\x04" "Cryp", true, false},
        {1, 129, "\x06" "Crypts", true, false},
    };
    for (const Case& c : cases) {
        mainLEVEL.builtIn = c.builtIn;
        EXPECT_EQ(IsLevel(c.n), c.byNumber) << c.name;
        EXPECT_EQ(IsLevel(reinterpret_cast<const unsigned char*>(c.name)), c.byName) << c.name;
    }

    mainLEVEL.builtIn = savedBuiltIn;
    levelNUM = savedNum;
    std::memcpy(levelNAME, savedName, sizeof savedName);
}

}  // namespace
