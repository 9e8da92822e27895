// The per-tick state hash of the replays sees the room mechanisms' sprites:
// the bolt, the barrier, the winch, a stalactite and an explosion arm each
// change it when they are on and move.
#include <gtest/gtest.h>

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

}  // namespace
