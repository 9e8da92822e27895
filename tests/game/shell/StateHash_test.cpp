// The per-tick state hash of the replays sees the room mechanisms' sprites:
// the bolt, the barrier, the winch, a stalactite and an explosion arm each
// change it when they are on and move. It sees the generators and the
// pests' own state: a countdown, a count, a pest's rope counter or walk-off
// flag changes it.
#include <gtest/gtest.h>

#include <functional>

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

}  // namespace
