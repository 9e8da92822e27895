// The creature generators: what each makes and how often, its count of
// creatures on, the respawn times after a creature went, switching off
// once its point leaves the activity rect, the parachute wave's quota and
// the floating logs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "game/creatures/Pests.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/Lifts.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameScreen.h"
#include "tests/game/creatures/GeneratorRoom.h"

namespace {

using gentest::GeneratorRoom;

std::string GeneratorText(const unsigned char* p)
{
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

class Generators : public GeneratorRoom {
protected:
    void TearDown() override
    {
        HERO.platform = nullptr;
        GeneratorRoom::TearDown();
    }
    static void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) CheckGenerators();
    }
    // The pest of generator `index` in the highest slot.
    static SpriteGH* FirstMadeBy(SInt8 index)
    {
        for (UInt32 i = _PEST.Size(); i-- > 0;)
            if (_PEST[i].on && _PEST[i].generator == index) return &_PEST[i];
        return nullptr;
    }
};

// A rat hole for two keeps two rats. A rat killed brings the next one after
// the skill's respawn time (150-179 ticks at skill 0); one that walked out,
// after RandomRange(minDelay, maxDelay).
TEST_F(Generators, ARatGeneratorKeepsItsRatsAndRespawnsByHowTheyWent)
{
    Generator& g = Make(6, ratwalkFRAME_ID, 320, 200, 2, 3, 6);
    Ticks(40);
    EXPECT_EQ(MadeBy(_PEST, 6), 2);
    EXPECT_EQ(g.count, 2);

    SpriteGH* rat = FirstMadeBy(6);
    ASSERT_NE(rat, nullptr);
    const SInt32 respawn = 150 + NextRange(0, 30);
    EnemyKill(rat, -1);
    EXPECT_EQ(g.count, 1);
    EXPECT_EQ(g.countdown, respawn);
    Ticks(respawn);
    EXPECT_EQ(MadeBy(_PEST, 6), 1) << "not a tick early";
    Ticks(1);
    EXPECT_EQ(MadeBy(_PEST, 6), 2);

    rat = FirstMadeBy(6);
    const SInt32 delay = NextRange(3, 6);
    EnemyOff(rat, -1);
    EXPECT_EQ(g.count, 1);
    EXPECT_EQ(g.countdown, delay);
}

// Without a limit (maxCount 0) a nest or an item generator makes one every
// delay + 1 ticks, acting on its first tick: 5 in 21 ticks with a delay of
// 4.
TEST_F(Generators, WithoutALimitAGeneratorKeepsMaking)
{
    const struct {
        SInt16 type;
        UInt8 kind;
        bool item;
    } cases[] = {
        {ratwalkFRAME_ID, 2, false},
        {snakeFRAME_ID, 4, false},
        {grubFRAME_ID, 11, false},
        {3, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Empty();
        Make(9, c.type, 320, 200, 0, 4, 4);
        Ticks(21);
        int made = 0;
        for (UInt32 i = 0; i < _PEST.Size(); ++i)
            made += _PEST[i].on && _PEST[i].generator == 9 && _PEST[i].kind == c.kind;
        for (UInt32 i = 0; i < _ITEM.Size(); ++i) made += _ITEM[i].on && _ITEM[i].kind == c.kind;
        EXPECT_EQ(made, 5);
    }
}

// The hero walks away: the rat hole switches off and its marker is back in
// layer 8; its rats stay on but are nobody's, and its count stays; a
// bottle shelf at the same spot runs on; a generator made from no marker
// writes nothing (cell 0 keeps its piece), nor one whose cell lies past the
// room's; a moth swarm's moths go with it.
TEST_F(Generators, ScrolledAwayAGeneratorSwitchesOffAndLetsItsCreaturesGo)
{
    Generator& rats = Make(6, ratwalkFRAME_ID, 320, 200, 2, 3, 6);
    rats.stampCell = blasttest::Cell(10, 6);
    rats.stamp = 777;
    Ticks(40);
    ASSERT_EQ(MadeBy(_PEST, 6), 2);

    Generator& bottles = Make(5, bottleFRAME_ID, 320, 200);
    bottles.countdown = 1000;
    Generator& stampless = Make(4, ratwalkFRAME_ID, 320, 200);
    stampless.countdown = 1000;
    Generator& pastTheRoom = Make(3, ratwalkFRAME_ID, 320, 200);
    pastTheRoom.countdown = 1000;
    pastTheRoom.stampCell = mainLEVEL.NumPieces();
    pastTheRoom.stamp = 777;
    Generator& moths = Make(2, mothFRAME_ID, 320, 200);
    _FLY[7].on = 1;
    _FLY[7].generator = 2;
    _FLY[6].on = 1;
    _FLY[6].generator = -1;
    blasttest::Set(8, 0, 0, 1234);

    mainLEVEL.liveRect = Rect{-32, 400, 416, 1100};  // the view moved right
    Ticks(1);
    EXPECT_FALSE(rats.enabled);
    EXPECT_EQ(blasttest::At(8, 10, 6), 777);
    EXPECT_EQ(MadeBy(_PEST, 6), 0);
    EXPECT_EQ(MadeBy(_PEST, -1), 2) << "the rats stay on";
    EXPECT_EQ(rats.count, 2);
    EXPECT_TRUE(bottles.enabled);
    EXPECT_FALSE(stampless.enabled);
    EXPECT_FALSE(pastTheRoom.enabled);
    EXPECT_EQ(blasttest::At(8, 0, 0), 1234);
    EXPECT_FALSE(moths.enabled);
    EXPECT_FALSE(_FLY[7].on);
    EXPECT_TRUE(_FLY[6].on);

    // A let-go rat that leaves no longer touches the freed slot.
    rats.countdown = 33;
    EnemyKill(FirstMadeBy(-1), -1);
    EXPECT_EQ(rats.count, 2);
    EXPECT_EQ(rats.countdown, 33);
}

// The generator's point against the activity rect: left and top inside,
// right and bottom outside.
TEST_F(Generators, ThePointStaysInsideTheActivityRectUpToItsRightAndBottom)
{
    mainLEVEL.liveRect = Rect{100, 200, 300, 400};
    const struct {
        SInt16 h, v;
        bool on;
    } cases[] = {
        {200, 100, true}, {399, 299, true}, {400, 150, false}, {250, 300, false}, {199, 150, false}, {250, 99, false},
    };
    for (const auto& c : cases) {
        Generator& g = Make(0, ratwalkFRAME_ID, c.h, c.v);
        g.countdown = 1000;
        Ticks(1);
        EXPECT_EQ(bool(g.enabled), c.on) << c.h << ", " << c.v;
    }
}

// One parachute drop per firing: 16 px in from the zone's left end, a
// random offset where the zone is wider than 32 px, the next delay drawn
// twice (the first thrown away) and shortened by the rate. During the
// wave every firing spends one of the quota, dropped or not; the last one
// switches the zone off, and a zone that finds the quota spent switches
// off dropping nothing, drawing nothing.
TEST_F(Generators, AParachuteZoneDropsAndSpendsTheWaveQuota)
{
    struct Case {
        const char* what;
        UInt8 wave, quota;
        SInt8 count;
        SInt16 width;
        SInt32 rate;
        bool drops;
        UInt8 quotaAfter;
        bool on;
    };
    const Case cases[] = {
        {"no wave, a 32 px zone", 0, 5, 0, 32, 0, true, 5, true},
        {"no wave, rate 256", 0, 5, 0, 96, 256, true, 5, true},
        {"the wave", 1, 2, 0, 96, 0, true, 1, true},
        {"the wave's last, nobody to drop", 1, 1, 2, 96, 0, false, 0, false},
        {"the wave spent", 1, 0, 0, 96, 0, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Empty();
        levelEXTRA.noMarkers = c.wave;
        levelEXTRA.parachuteCount = c.quota;
        Generator& g = Make(8, mutchuteFRAME_ID, 300, 40, 2);
        g.cellRect = Rect{0, 200, 32, SInt16(200 + c.width)};
        g.count = c.count;
        g.rate = c.rate;

        const bool random = c.drops && c.width != 32;
        const SInt32 h = 216 + (random ? NextRange(0, c.width - 32) : 0);
        const SInt32 low = (256 - c.rate) * 60 / 256, high = (256 - c.rate) * 120 / 256;
        // The drop's offset and the parachutist's free fall are drawn first.
        const int before = (random ? 1 : 0) + (c.drops ? 1 : 0);
        const SInt32 countdown = low == high ? low : NextRange(low, high, before + 1);
        const UInt32 seed = mainSEED;
        Ticks(1);
        EXPECT_EQ(MadeBy(_MUTANT, 8), c.drops ? 1 : 0);
        if (c.drops) {
            EXPECT_EQ(CentreX(_MUTANT[UInt32(mutantNum)].rect), h);
        }
        EXPECT_EQ(levelEXTRA.parachuteCount, c.quotaAfter);
        EXPECT_EQ(bool(g.enabled), c.on);
        if (c.quota > 0 || !c.wave) {
            EXPECT_EQ(g.countdown, countdown);
        } else {
            EXPECT_EQ(mainSEED, seed) << "no draw";
        }
    }
}

// How long a generator waits after one of its creatures went, by its kind,
// by whether the creature was killed, and by skill; parachute zones, bottle
// shelves and moths keep their countdown; a kind without a rule keeps it
// too and says so twice.
TEST_F(Generators, RespawnTimesFollowTheKindTheLossAndTheSkill)
{
    struct Case {
        const char* what;
        SInt16 type;
        UInt8 killed, stream;
        SInt8 skill, maxCount;
        UInt16 before;
        std::function<SInt32()> expected;
    };
    const auto kept = [] { return 500; };
    const auto range = [] { return NextRange(40, 50); };
    const Case cases[] = {
        {"sliding mutant, soon due", mutslideFRAME_ID, 0, 0, 0, 1, 29, [] { return 20 + NextRange(0, 20); }},
        {"sliding mutant, not soon", mutslideFRAME_ID, 0, 0, 0, 1, 500, kept},
        {"guard door, skill 0", guardwalkFRAME_ID, 1, 0, 0, 1, 500, [] { return 150; }},
        {"guard door, skill 3", guardwalkFRAME_ID, 1, 0, 3, 1, 500, [] { return 75; }},
        {"walking mutant", mutwalkFRAME_ID, 0, 0, 0, 1, 500, [] { return NextRange(75, 150); }},
        {"rat killed, skill 2", ratwalkFRAME_ID, 1, 0, 2, 1, 500, [] { return 90 + NextRange(0, 30); }},
        {"rat killed, no limit", ratwalkFRAME_ID, 1, 0, 2, 0, 500, [] { return NextRange(40, 50) + 15; }},
        {"rat of a hole killed", ratwalkFRAME_ID, 1, 1, 2, 1, 500, range},
        {"rat left", ratwalkFRAME_ID, 0, 0, 2, 1, 500, range},
        {"snake killed, skill 0", snakeFRAME_ID, 1, 0, 0, 1, 500, [] { return 15 * NextRange(15, 20); }},
        {"grub killed, skill 3", grubFRAME_ID, 1, 0, 3, 1, 500, [] { return 15 * NextRange(5, 7); }},
        {"grub left", grubFRAME_ID, 0, 0, 3, 1, 500, range},
        {"parachutist", mutchuteFRAME_ID, 1, 0, 0, 1, 500, kept},
        {"bottle", bottleFRAME_ID, 1, 0, 0, 1, 500, kept},
        {"moth", mothFRAME_ID, 1, 0, 0, 1, 500, kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heroFILE.skill = c.skill;
        Generator& g = Make(11, c.type, 100, 100, c.maxCount, 40, 50);
        g.stream = c.stream;
        g.countdown = c.before;
        SpriteGH& s = Place(_PEST, 100, 100);
        s.generator = 11;
        const SInt32 expected = c.expected();
        ResetGenerator(&s, c.killed);
        EXPECT_EQ(g.countdown, expected);
    }
    EXPECT_EQ(mac::ReporterCount(), 0);

    Generator& g = Make(11, logfloatFRAME_ID, 100, 100);
    g.countdown = 500;
    SpriteGH& s = Place(_PEST, 100, 100);
    s.generator = 11;
    s.action = ratwalkFRAME_ID;
    ResetGenerator(&s, 1);
    EXPECT_EQ(g.countdown, 500);
    ASSERT_EQ(mac::ReporterCount(), 2);
    EXPECT_EQ(GeneratorText(mac::ReporterRecent(1)->message), "Unknown generator type: logfloatFRAME");
    EXPECT_EQ(GeneratorText(mac::ReporterRecent(1)->detail), "270");
    EXPECT_EQ(GeneratorText(mac::ReporterRecent(0)->message), "Sprite action: ratwalkFRAME");
    EXPECT_EQ(GeneratorText(mac::ReporterRecent(0)->detail), "");

    s.generator = -1;
    ResetGenerator(&s, 1);
    EXPECT_EQ(mac::ReporterCount(), 2) << "no generator, nothing to say";
}

// A log river sends a floating log every 53 ticks, 48 px behind its point,
// drifting 2 px a tick toward its facing, solid, cut off 8 px below the row
// it floats on; the log bobs about that row and carries the hero standing
// on it. The river runs on when the view is far away.
TEST_F(Generators, GeneratedLogsFloatAndCarryTheHero)
{
    logfloatFRAME[0].setFrame(0, 0, 64, 16);
    logfloatFRAME[0].setHotRect(0, 0, 0, 64, 16);
    Generator& river = Make(7, logfloatFRAME_ID, 100, 300);
    river.facing = 1;
    Ticks(1);
    ASSERT_TRUE(_LIFT[15].on);
    SpriteGH& log = _LIFT[15];
    EXPECT_EQ(log.action, logfloatFRAME_ID);
    EXPECT_EQ(log.rect, (Rect{292, 20, 308, 84}));
    EXPECT_TRUE(log.solid);
    EXPECT_EQ(log.velH, 2);
    EXPECT_EQ(log.velV, 1);
    EXPECT_EQ(log.fallTop, 300);
    EXPECT_EQ(log.flipH, 0);
    EXPECT_EQ(log.clipRect, (Rect{0, 0, 308, 640}));
    EXPECT_EQ(river.countdown, 52);

    HERO.rect = Rect{SInt16(log.rect.top - 40), 40, log.rect.top, 64};
    HERO.platform = &log;
    for (int t = 1; t <= 20; ++t) {
        MoveLifts();
        EXPECT_EQ(log.rect.left, 20 + 2 * t);
        EXPECT_LE(std::abs(CentreY(log.rect) - 300), 2) << t;
        EXPECT_EQ(HERO.rect.bottom, log.rect.top) << t;
        EXPECT_EQ(HERO.rect.left, 40 + 2 * t) << t;
    }

    mainLEVEL.liveRect = Rect{-32, 900, 416, 1600};
    Ticks(52);
    EXPECT_FALSE(_LIFT[14].on);
    Ticks(1);
    EXPECT_TRUE(_LIFT[14].on);
    EXPECT_TRUE(river.enabled);

    // No free lift: nothing, and another try 53 ticks on.
    for (UInt32 i = 0; i < _LIFT.Size(); ++i) _LIFT[i].on = 1;
    river.countdown = 0;
    Ticks(1);
    EXPECT_EQ(liftNum, -1);
    EXPECT_EQ(river.countdown, 52);
}

// A log that would start wholly outside the room starts 1 px inside the
// edge it comes from.
TEST_F(Generators, ALogFromOutsideTheRoomEntersAPixelInside)
{
    logfloatFRAME[0].setFrame(0, 0, 64, 16);
    const struct {
        SInt8 facing;
        SInt16 h;
        Rect rect;
        UInt16 flipH;
    } cases[] = {
        {1, -100, Rect{292, -63, 308, 1}, 0},
        {-1, 740, Rect{292, 639, 308, 703}, 1},
    };
    for (const auto& c : cases) {
        Empty();
        Generator& river = Make(7, logfloatFRAME_ID, c.h, 300);
        river.facing = c.facing;
        Ticks(1);
        EXPECT_EQ(_LIFT[15].rect, c.rect) << int(c.facing);
        EXPECT_EQ(_LIFT[15].velH, 2 * c.facing);
        EXPECT_EQ(_LIFT[15].flipH, c.flipH);
    }
}

// While the villain fights, an elixir fades in at the dispenser's point
// whenever no item lies in its area, every 150 ticks; before the fight and
// in the story nothing comes.
TEST_F(Generators, TheVillainFightsElixirsComeOnAFreeSpot)
{
    const UInt8 savedOn = MORVASK.on, savedMarked = MORVASK.marked, savedStory = storyMODE;
    struct Case {
        const char* what;
        UInt8 fighting, story;
        bool itemThere, elixir;
        UInt16 countdown;
    };
    const Case cases[] = {
        {"fighting", 1, 0, false, true, 150},
        {"an item in the way", 1, 0, true, false, 150},
        {"not yet fighting", 0, 0, false, false, 0},
        {"the story", 1, 1, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Empty();
        MORVASK.on = 1;
        MORVASK.marked = c.fighting;
        storyMODE = c.story;
        Generator& g = Make(1, 18, 320, 200);
        g.cellRect = Rect{180, 300, 210, 340};
        if (c.itemThere) {
            ItemGH& rock = Place(_ITEM, 330, 205);
            rock.kind = 1;
        }
        Ticks(1);
        EXPECT_EQ(g.countdown, c.countdown);
        int elixirs = 0;
        for (UInt32 i = 0; i < _ITEM.Size(); ++i) {
            const ItemGH& it = _ITEM[i];
            if (!it.on || it.kind != 2) continue;
            ++elixirs;
            EXPECT_EQ(CentreX(it.rect), 320);
            EXPECT_EQ(CentreY(it.rect), 196);
            EXPECT_EQ(it.glow, 0);
            EXPECT_EQ(it.mode, 1);
            EXPECT_EQ(it.spriteColor.red + it.spriteColor.green + it.spriteColor.blue, 0);
        }
        EXPECT_EQ(elixirs, c.elixir ? 1 : 0);
    }
    MORVASK.on = savedOn;
    MORVASK.marked = savedMarked;
    storyMODE = savedStory;
}

}  // namespace
