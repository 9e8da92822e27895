// The per-tick state hash of the replays sees the room mechanisms' sprites:
// the bolt, the barrier, the winch, a stalactite and an explosion arm each
// change it when they are on and move. It sees the generators and the
// pests' own state: a countdown, a count, a pest's rope counter or walk-off
// flag changes it. It sees the fighters' and the small creatures' pools and
// their own state (a mutant's throw link, a guard's arm, an eye's wanted
// look, a broom's size, a crow's glide, a henchman's lob flag, a hovering
// mosquito's point), and the slaves; the rolling objects, the bosses'
// projectiles and the sparks; not what the drawing writes (an eye's pupil
// rect, a spark's draw point).
#include <gtest/gtest.h>

#include <functional>

#include "game/creatures/Pests.h"
#include "game/rooms/Activators.h"
#include "game/shell/GameGlobals.h"
#include "tests/game/StateHash.h"

namespace {

TEST(TickHash, SeesTheMechanismSpritesAndPools)
{
    const struct {
        const char* name;
        SpriteGH* sprite;
    } cases[] = {{"BOLT", &BOLT},
                 {"BARRIER", &BARRIER},
                 {"WINCH", &WINCH},
                 {"_STALAC", &_STALAC[3]},
                 {"_EXPL", &_EXPL[5]}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UInt8 on = c.sprite->on;
        const Rect rect = c.sprite->rect;
        c.sprite->SetOn(0);
        const UInt64 off = replay::TickHash();
        c.sprite->SetOn(1);
        const UInt64 shown = replay::TickHash();
        c.sprite->rect.left = SInt16(c.sprite->rect.left + 1);
        const UInt64 moved = replay::TickHash();
        EXPECT_NE(off, shown);
        EXPECT_NE(shown, moved);
        c.sprite->SetOn(on);
        c.sprite->rect = rect;
    }
}

TEST(TickHash, SeesTheGeneratorsAndThePestsOwnState)
{
    Generator& g = _GENER[7];
    SpriteGH& rat = _PEST[12];
    const Generator savedGenerator = g;
    const UInt8 savedOn = rat.on;
    rat.SetOn(1);
    g.enabled = 1;
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {{"countdown", [&] { ++g.countdown; }},
                 {"count", [&] { ++g.count; }},
                 {"stamp cell", [&] { g.stampCell = -1 - g.stampCell; }},
                 {"switched off", [&] { g.enabled = 0; }},
                 {"generator", [&] { rat.generator = SInt8(rat.generator + 1); }},
                 {"walk-off", [&] { rat.leaving ^= 1; }},
                 {"rope counter", [&] { ++rat.ropeIndex; }},
                 {"fall skip", [&] { ++rat.crawlCounter; }},
                 {"second timer", [&] { ++rat.timer2; }},
                 {"kind", [&] { ++rat.kind; }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UInt64 before = replay::TickHash();
        c.change();
        EXPECT_NE(replay::TickHash(), before);
        g.enabled = 1;
    }
    g = savedGenerator;
    rat.Reset();
    rat.SetOn(savedOn);
}

// Each pool sprite on and moved changes the hash; so does each field of
// its own state the creatures keep from tick to tick.
TEST(TickHash, SeesTheFightersAndSmallCreatures)
{
    SpriteGH& mutant = _MUTANT[3];
    SpriteGH& eye = _EYE[1];
    SpriteGH& mosquito = _PEST[20];
    Henchman& hench = _HENCH[1];
    const struct {
        const char* name;
        SpriteGH* sprite;
        std::function<void()> change;
    } cases[] = {
        {"mutant state", &mutant, [&] { ++mutant.mutantState; }},
        {"mutant's reserved rock", &mutant, [&] { mutant.fireLink = &_FIRE[5]; }},
        {"mutant's reserved rock elsewhere", &mutant, [&] { mutant.fireLink = &_FIRE[6]; }},
        {"guard arm", &_GUARD[2], [&] { ++_GUARD[2].subFrame; }},
        {"guard counter", &_GUARD[2], [&] { ++_GUARD[2].guardCounter; }},
        {"guard bolt", &_ARROW[2], [&] { ++_ARROW[2].velH; }},
        {"guard door", &_GDOOR[2], [&] { ++_GDOOR[2].frameIndex; }},
        {"eye's wanted look", &eye, [&] { ++eye.targetColumn; }},
        {"eye's shown look", &eye, [&] { ++eye.lookH; }},
        {"eye's start speed", &eye, [&] { ++eye.startDV; }},
        {"broom size", &_BROOM[4], [&] { ++_BROOM[4].frameRow; }},
        {"crow glide", &_CROW[9], [&] { ++_CROW[9].goalDh; }},
        {"bucket colour", &_ENEMY[1], [&] { ++_ENEMY[1].spriteColor.red; }},
        {"henchman lob flag", &hench, [&] { ++hench.lobBoulders; }},
        {"henchman body", &hench, [&] { ++hench.bodyRect.top; }},
        {"henchman's weapon lift", &hench, [&] { hench.platform = &_LIFT[2]; }},
        {"vulture dive", &_PEST[21], [&] { ++_PEST[21].diveState; }},
        {"mosquito's point", &mosquito, [&] { ++mosquito.momentum.h; }},
        {"mosquito's goal", &mosquito, [&] { ++mosquito.momentumTarget.v; }},
    };
    const SpriteGH savedMosquito = mosquito;
    mosquito.kind = kPestMosquito;
    mosquito.held = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteGH& sp = *c.sprite;
        const SpriteGH saved = sp;
        sp.SetOn(0);
        const UInt64 off = replay::TickHash();
        sp.SetOn(1);
        const UInt64 shown = replay::TickHash();
        c.change();
        const UInt64 changed = replay::TickHash();
        sp.rect.top = SInt16(sp.rect.top + 1);
        EXPECT_NE(off, shown);
        EXPECT_NE(shown, changed);
        EXPECT_NE(changed, replay::TickHash());
        sp = saved;
    }
    mosquito = savedMosquito;
    hench.lobBoulders = 0;
    hench.bodyRect = Rect{};

    const Slaves savedSlaves = SLAVES;
    const UInt64 before = replay::TickHash();
    ++SLAVES.pose;
    EXPECT_NE(replay::TickHash(), before);
    SLAVES = savedSlaves;

    // The pupil rect the drawing writes into an eye's spare rect is not the
    // logic's.
    const SpriteGH savedEye = eye;
    eye.SetOn(1);
    const UInt64 open = replay::TickHash();
    ++eye.auxRect.left;
    EXPECT_EQ(replay::TickHash(), open);
    eye = savedEye;
}

// A rolling object, a boss projectile and a spark each change the hash when
// they are on and when their own state moves on; a spark's draw point (the
// drawing's) does not.
TEST(TickHash, SeesTheRollingObjectsTheBossProjectilesAndTheSparks)
{
    SpriteGH& barrel = _BOULD[5];
    SpriteGH& flame = _BOSSPOW[70];
    Spark& spark = _SPARK[600];
    const SpriteGH savedBarrel = barrel, savedFlame = flame;
    const Spark savedSpark = spark;
    const struct {
        const char* name;
        std::function<void(UInt8)> setOn;
        std::function<void()> change;
    } cases[] = {
        {"barrel", [&](UInt8 on) { barrel.SetOn(on); }, [&] { barrel.gravity += 1.0f; }},
        {"flame", [&](UInt8 on) { flame.SetOn(on); }, [&] { ++flame.scale; }},
        {"spark's speed", [&](UInt8 on) { spark.on = on; }, [&] { ++spark.velV; }},
        {"spark's life", [&](UInt8 on) { spark.on = on; }, [&] { --spark.color.alpha; }},
        {"spark's gravity", [&](UInt8 on) { spark.on = on; }, [&] { spark.gravity ^= 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setOn(0);
        const UInt64 off = replay::TickHash();
        c.setOn(1);
        const UInt64 shown = replay::TickHash();
        c.change();
        EXPECT_NE(off, shown);
        EXPECT_NE(shown, replay::TickHash());
    }
    const UInt64 before = replay::TickHash();
    ++spark.drawH;
    EXPECT_EQ(replay::TickHash(), before);
    barrel = savedBarrel;
    flame = savedFlame;
    spark = savedSpark;
}

}  // namespace
