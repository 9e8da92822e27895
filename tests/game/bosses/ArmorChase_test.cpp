// The villain's cursed armour in the end rooms and the ending's fade.
#include "tests/game/bosses/ThroneRoom.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/OpenGL.h"
#include "engine/core/TextUtils.h"
#include "game/shell/DataFiles.h"
#include "tests/game/bosses/VillainAudio.h"

namespace throne {
namespace {

// Every frame is 16 x 16, so a full-size piece is 16 x 16, a half-size 8 x 8.
class Armour : public ThroneRoom {
protected:
    void SetUp() override
    {
        ThroneRoom::SetUp();
        savedFader = glFADER;
        glFADER.SetBright(255);
        heroSTART.Reset();
        heroSTART.rect = Rect{300, 100, 348, 132};  // centre (116, 324)
    }
    void TearDown() override
    {
        glFADER = savedFader;
        heroSTART.Reset();
        armorBounds = Rect{};
        armorChase = 0;
        endGameTIME = 0;
        gameOVER = 0;
        for (Music* m : {&mainMUSIC, &altMUSIC}) m->SetVolume(256);
        ThroneRoom::TearDown();
    }
    void Room(const char* name) { CToPStr(name, levelNAME); }
    static std::vector<const SpriteGH*> Pieces()
    {
        std::vector<const SpriteGH*> out;
        for (SInt32 i = SInt32(_BOSSPOW.Size()) - 1; i >= 0; --i)
            if (_BOSSPOW[UInt32(i)].on && _BOSSPOW[UInt32(i)].action == mvarmorFRAME_ID)
                out.push_back(&_BOSSPOW[UInt32(i)]);
        return out;
    }
    // One tick of the ending: the armour moves, then the ending's clock.
    static void Tick()
    {
        MoveMorvaskArmor();
        ++endGameTIME;
    }
    static SInt16 MidH(const Rect& r) { return SInt16(r.left + (r.right - r.left) / 2); }
    static SInt16 MidV(const Rect& r) { return SInt16(r.top + (r.bottom - r.top) / 2); }

    GLFader savedFader{};
};

// "The End 2" gets twelve half-size pieces at random points of the band
// left 16, top 48, 252 x 64 (the vertical offset drawn first), each resting
// on its own target; no other room gets any, nor draws a number.
TEST_F(Armour, TheSecondEndRoomGetsTwelveHalfSizePiecesInItsBand)
{
    for (const char* room : {"The End", "Morvask's Throne Room"}) {
        SCOPED_TRACE(room);
        Room(room);
        const UInt32 seed = mainSEED;
        PlaceMorvaskArmor();
        EXPECT_TRUE(Pieces().empty());
        EXPECT_EQ(mainSEED, seed);
    }

    Room("The End 2");
    mainSEED = 77;
    std::vector<UInt32> draws;
    for (int i = 0; i < 24; ++i) draws.push_back(UInt32(SubRandom()));
    mainSEED = 77;
    PlaceMorvaskArmor();
    EXPECT_EQ(armorBounds, (Rect{48, 16, 112, 268}));
    const std::vector<const SpriteGH*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const SpriteGH& p = *pieces[std::size_t(i)];
        const SInt16 v = SInt16(48 + draws[2 * std::size_t(i)] % 64),
                     h = SInt16(16 + draws[2 * std::size_t(i) + 1] % 252);
        EXPECT_EQ(p.frameIndex, i);
        EXPECT_EQ(p.rect, (Rect{SInt16(v - 4), SInt16(h - 4), SInt16(v + 4), SInt16(h + 4)}));
        EXPECT_EQ(p.anchorH, h);
        EXPECT_EQ(p.anchorV, v);
        EXPECT_EQ(p.scale, 32768);
        EXPECT_FLOAT_EQ(p.floatFactor, 0.5f);
        EXPECT_EQ(p.pixMap, morvaskPMAP);
    }
}

// A piece first waits out its timer, then fades in one alpha step a tick,
// and only then moves; a target outside the bounds is pulled onto their
// nearest edge in the same tick; only a full-size piece speeds up, by 0.025
// a tick up to 2.0.
TEST_F(Armour, APieceWaitsFadesInThenSwarmsWithinTheBounds)
{
    armorBounds = Rect{256, 64, 320, 576};
    const struct {
        const char* what;
        UInt16 timer, alpha;
        SInt32 scale;
        float factor;
        UInt16 timerAfter, alphaAfter;
        float factorAfter;
        bool moves;
    } cases[] = {
        {"waiting", 3, 0, 65536, 0.25f, 2, 0, 0.25f, false},   {"fading in", 0, 12, 65536, 0.25f, 0, 13, 0.25f, false},
        {"swarming", 0, 32, 65536, 1.5f, 0, 32, 1.525f, true}, {"at top speed", 0, 32, 65536, 2.0f, 0, 32, 2.0f, true},
        {"half size", 0, 32, 32768, 0.5f, 0, 32, 0.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PoolsOff();
        SpriteGH* p = TakeArmorPiece(0, 600, 20);
        ASSERT_NE(p, nullptr);
        p->timer = c.timer;
        p->spriteColor.alpha = c.alpha;
        p->scale = c.scale;
        p->floatFactor = c.factor;
        p->anchorH = 0;  // far outside the bounds, up and left
        p->anchorV = 0;
        p->velH = p->velV = -12;  // already coming
        ShowArmorPiece(*p);
        const Rect before = p->rect;
        const UInt32 seed = mainSEED;

        MoveMorvaskArmor();

        EXPECT_EQ(p->timer, c.timerAfter);
        EXPECT_EQ(p->spriteColor.alpha, c.alphaAfter);
        EXPECT_NEAR(p->floatFactor, c.factorAfter, 1e-6);
        EXPECT_EQ(p->rect != before, c.moves);
        if (c.moves) {
            EXPECT_LT(MidH(p->rect), MidH(before));
            EXPECT_LT(MidV(p->rect), MidV(before));
            EXPECT_EQ(p->rect.right - p->rect.left, 16 * c.scale / 65536) << "sized by its scale";
            EXPECT_EQ(p->anchorH, 64) << "pulled onto the left edge";
            EXPECT_EQ(p->anchorV, 256) << "and the top edge";
            EXPECT_NE(mainSEED, seed);
        } else {
            EXPECT_EQ(mainSEED, seed) << "no wander drawn";
        }
    }
}

// The throne room's burst: from the villain's middle toward targets
// anywhere in the room, the pieces gather into the band 256..320 and reach
// top speed after 70 ticks.
TEST_F(Armour, TheBurstPiecesGatherIntoTheirBand)
{
    armorBounds = Rect{256, 64, 320, 576};
    mainSEED = 4242;
    for (SInt16 i = 0; i < 12; ++i) {
        SpriteGH* p = TakeArmorPiece(i, 320, 380);
        p->anchorH = SInt32(UInt32(SubRandom()) % 640);
        p->anchorV = SInt32(UInt32(SubRandom()) % 480);
        p->floatFactor = 0.25f;
        ShowArmorPiece(*p);
    }
    for (int t = 0; t < 70; ++t) MoveMorvaskArmor();
    for (const SpriteGH* p : Pieces()) EXPECT_NEAR(p->floatFactor, 2.0f, 1e-5) << "70 steps of 0.025";
    MoveMorvaskArmor();
    for (const SpriteGH* p : Pieces()) EXPECT_EQ(p->floatFactor, 2.0f) << "and no further";
    for (int t = 0; t < 229; ++t) MoveMorvaskArmor();
    for (const SpriteGH* p : Pieces()) {
        EXPECT_GE(p->anchorV, 256);
        EXPECT_LE(p->anchorV, 320);
        EXPECT_GE(MidV(p->rect), 256 - 48);
        EXPECT_LE(MidV(p->rect), 320 + 48);
    }
}

// In "The End" with the villain defeated: the swarm comes once at 38 s,
// twelve pieces fading in 8 px above the middle of the hero's start, 3 s
// apart; the armour chase's music starts once at 40 s. Not without the
// defeat, nor in another room.
TEST_F(Armour, TheEndingSwarmsAt38SecondsAndChangesTheMusicAt40)
{
    const struct {
        const char* room;
        UInt8 defeated;
        bool swarm;
    } cases[] = {{"The End", 1, true}, {"The End", 0, false}, {"The End 2", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.room << (c.defeated ? ", defeated" : ""));
        VillainAudio audio;
        PoolsOff();
        Room(c.room);
        LoadMorvask();
        ASSERT_FALSE(mainMUSIC.Playing());
        morvaskDEFEAT = c.defeated;
        armorChase = 0;
        endGameTIME = 0;
        while (endGameTIME < 38 * 15) Tick();
        EXPECT_TRUE(Pieces().empty());
        Tick();
        if (!c.swarm) {
            for (int t = 0; t < 60; ++t) Tick();
            EXPECT_TRUE(Pieces().empty());
            EXPECT_FALSE(mainMUSIC.Playing());
            continue;
        }
        EXPECT_EQ(armorChase, 1);
        EXPECT_EQ(armorBounds, (Rect{128, 304, 192, 576}));
        std::vector<const SpriteGH*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 12u);
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(i);
            const SpriteGH& p = *pieces[std::size_t(i)];
            EXPECT_EQ(p.frameIndex, i);
            EXPECT_EQ(p.rect, (Rect{308, 108, 324, 124})) << "centred on (116, 316)";
            // Spawned invisible, 45 x i ticks to wait, and already moved once
            // in their first tick: the first fades in, the others wait.
            EXPECT_EQ(p.spriteColor.alpha, i == 0 ? 1 : 0);
            EXPECT_EQ(p.timer, i == 0 ? 0 : 45 * i - 1);
            EXPECT_FLOAT_EQ(p.floatFactor, 0.25f);
        }
        while (endGameTIME < 40 * 15) Tick();
        EXPECT_EQ(Pieces().size(), 12u) << "the swarm came once";
        EXPECT_FALSE(mainMUSIC.Playing());
        Tick();
        EXPECT_TRUE(mainMUSIC.Playing());
        SetMusicVolume(&mainMUSIC, 123);
        while (endGameTIME < 41 * 15) Tick();
        EXPECT_EQ(mainMUSIC.Volume(), 123) << "started once, not again";
        StopMusic(&mainMUSIC);
    }
}

// After 83 s the picture and both musics fall 4 a tick from tick 1260 on;
// at black the game is over (at once when it already is black).
TEST_F(Armour, After83SecondsThePictureAndMusicFadeToTheGamesEnd)
{
    Room("The End");
    morvaskDEFEAT = 1;
    armorChase = 1;
    endGameTIME = 1259;
    Tick();
    EXPECT_EQ(Brightness_GL(), 255);
    EXPECT_EQ(mainMUSIC.Volume(), 256);
    std::vector<SInt16> seen;
    while (!gameOVER && endGameTIME < 1400) {
        Tick();
        seen.push_back(Brightness_GL());
        EXPECT_EQ(mainMUSIC.Volume(), Brightness_GL());
        EXPECT_EQ(altMUSIC.Volume(), Brightness_GL());
    }
    ASSERT_EQ(gameOVER, 1);
    EXPECT_EQ(seen.size(), 64u) << "255 to 0 in steps of 4";
    EXPECT_EQ(seen.front(), 251);
    EXPECT_EQ(seen.back(), 0);

    // Not defeated: no fade.
    gameOVER = 0;
    glFADER.SetBright(255);
    morvaskDEFEAT = 0;
    endGameTIME = 2000;
    Tick();
    EXPECT_EQ(Brightness_GL(), 255);
    EXPECT_EQ(gameOVER, 0);

    // Already black: over in the first tick.
    morvaskDEFEAT = 1;
    glFADER.SetBright(0);
    endGameTIME = 1260;
    Tick();
    EXPECT_EQ(gameOVER, 1);
}

}  // namespace
}  // namespace throne
