// Switching every game object off when play is interrupted or a room is
// left.
#include <gtest/gtest.h>

#include "engine/gfx/PixMaps.h"
#include "game/render/GameView.h"
#include "game/rooms/Activators.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"

namespace {

class ClearSpritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const Rect r{0, 0, 8, 8};
        for (mac::PixMapHandle& p : bossPMAP) {
            saved[&p - bossPMAP] = p;
            p = nullptr;
            ASSERT_EQ(CreatePixMap(16, &p, &r, 1, 0, 1), 0);
            SetPixMapInUse(p, 1);
        }
    }
    void TearDown() override
    {
        for (mac::PixMapHandle& p : bossPMAP) {
            DestroyPixMap(&p);
            p = saved[&p - bossPMAP];
        }
        for (UInt32 w = 0; w < _WEAP.Size(); ++w) _WEAP[w].Reset();
        trainMARK.on = 0;
    }

    // Something of every kind on: sprites of the list, a spark, a rope, the
    // other free sprites, a generator, the slaves; weapons 3 and 7 dropped by the hero
    // to keep, weapon 5 loose without the mark.
    void SwitchAllOn()
    {
        HERO.on = _PEST[2].on = ORB.on = 1;
        _SPARK[1000].on = 1;
        _ROPE[1].active = 1;
        for (FreeSprite* f : {&swingBLADE, &CATAPULT, &cataBOWL, &CHAND, &freeCHOP}) f->active = 1;
        _GENER[15].enabled = 1;
        SLAVES.present = 1;
        for (UInt32 w : {3u, 5u, 7u}) _WEAP[w].on = 1;
        _WEAP[3].carryOver = _WEAP[7].carryOver = 1;
    }
    static bool AnythingOn()
    {
        bool on = HERO.on || _PEST[2].on || ORB.on || _SPARK[1000].on || _ROPE[1].active || _GENER[15].enabled ||
                  SLAVES.present;
        for (FreeSprite* f : {&swingBLADE, &CATAPULT, &cataBOWL, &CHAND, &freeCHOP}) on = on || f->active;
        for (UInt32 w : {5u, 7u}) on = on || _WEAP[w].on;
        return on;
    }

    mac::PixMapHandle saved[2]{};
};

// Keeping the weapon keeps only the lowest one the hero dropped with the
// mark; the training marker keeps its state either way; both boss pixmaps
// are free again.
TEST_F(ClearSpritesTest, EverythingGoesButTheKeptWeaponAndTheTrainingMarker)
{
    for (UInt8 keep : {1, 0}) {
        for (UInt8 marker : {1, 0}) {
            SCOPED_TRACE(keep * 10 + marker);
            SwitchAllOn();
            trainMARK.on = marker;
            for (mac::PixMapHandle p : bossPMAP) SetPixMapInUse(p, 1);
            ClearSprites(keep);
            EXPECT_FALSE(AnythingOn());
            EXPECT_EQ(_WEAP[3].on, keep);
            EXPECT_EQ(trainMARK.on, marker);
            for (mac::PixMapHandle p : bossPMAP) EXPECT_EQ(GetPixMapInUse(p), 0);
        }
    }
}

}  // namespace
