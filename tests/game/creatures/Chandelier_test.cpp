// The chandelier and the villain's throne: the damped swing and its creak,
// two switch throws that shake it loose, the fall that turns it about its
// middle, the crash into a burning wreck with a sword (or nothing, when it
// drops out of the room); the throne rocking on its supports, toppling at
// exactly five, crumbling and falling away.
#include "game/creatures/Chandelier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "game/creatures/Extras.h"
#include "game/creatures/SpriteMovers.h"
#include "game/render/FreeQuads.h"
#include "game/rooms/MechanismPlacement.h"
#include "game/rooms/SwitchActions.h"
#include "game/shell/GameScreen.h"
#include "tests/game/DebrisMade.h"
#include "tests/game/TestVoices.h"
#include "tests/game/bosses/ThroneRoom.h"
#include "tests/game/creatures/SparkBursts.h"

namespace {

// The chandelier hangs from the marker cell (9, 3): its chain's top (align
// point 0 of its 64 x 256 frame) 20 px above the cell's top, at (304, 76);
// drawn at half size it covers (288, 76) - (320, 204).
constexpr SInt16 kColumn = 9, kRow = 3;
constexpr SInt16 kHangH = 304, kHangV = 76;
constexpr SInt16 kPictureBottom = kHangV + 128;
// The throne (64 x 96) stands on the marker cell (9, 12), its base's
// centre (align point 0) at (304, 412).
constexpr SInt16 kThroneRow = 12;

SInt32 ChandelierCell(SInt16 column, SInt16 row)
{
    return SInt32(row) * 20 + column;
}

Rect ChandelierCellRect(SInt16 column, SInt16 row)
{
    return Rect{SInt16(row * 32), SInt16(column * 32), SInt16(row * 32 + 32), SInt16(column * 32 + 32)};
}

// CHAND's bytes as the chandelier and the throne use them (docs/names.md).
UInt8& Counter()
{
    return CHAND.physFlags[0];
}
SInt8 Direction()
{
    return SInt8(CHAND.physFlags[4]);
}
UInt8& Count()
{
    return CHAND.physFlags[5];
}
UInt8& Creaked()
{
    return CHAND.moreFlags[0];
}
UInt8& State()
{
    return CHAND.moreFlags[1];
}

SInt16 CentreH(const Rect& r)
{
    return SInt16(r.left + (r.right - r.left) / 2);
}

class Chandelier : public throne::ThroneRoom {
protected:
    void SetUp() override
    {
        ThroneRoom::SetUp();
        chandelierFRAME[0].setFrame(0, 0, 64, 256);
        chandelierFRAME[0].SetAlignPoint(0, 32, 0);
        // The wreck: 96 x 32, candle holders along its top.
        chandcrashFRAME[0].setFrame(0, 0, 96, 32);
        for (SInt8 n = 0; n < 8; ++n) chandcrashFRAME[0].SetAlignPoint(n, SInt16(8 + 11 * n), 4);
        candleFRAME[0].SetAlignPoint(0, 8, 8);  // its middle, however it is flipped
        mvthroneFRAME[0].setFrame(0, 0, 64, 96);
        mvthroneFRAME[0].SetAlignPoint(0, 32, 96);
        for (UInt32 i = 0; i < 2; ++i) {
            savedReady[i] = levelEXTRA.switchReady[i];
            levelEXTRA.switchReady[i] = 1;
        }
        Off();
        sounds = std::make_unique<TestVoices>(std::vector<SndCommand2*>{
            &creakSND, &chandelierSND[0], &chandelierSND[1], &chandelierSND[2], &crumbleSND, &morvaskSND[0]});
    }
    void TearDown() override
    {
        sounds.reset();
        Off();
        for (UInt32 i = 0; i < 2; ++i) levelEXTRA.switchReady[i] = savedReady[i];
        ThroneRoom::TearDown();
    }
    static void Off()
    {
        CHAND.Reset();
        CHAND.active = 0;
        herotest::AllOff(_WEAP);
        herotest::AllOff(_ITEM);
        herotest::AllOff(_SPEC);
        herotest::AllOff(_EXTRA);
        herotest::AllOff(_LIFT);
        sparktest::AllOff();
        shakeCOUNT = 0;
        shakeDIR = Point{0, 0};
    }

    void Hang() { PlaceChandelier(ChandelierCellRect(kColumn, kRow), ChandelierCell(kColumn, kRow)); }
    void PlaceTheThrone()
    {
        PlaceThrone(ChandelierCellRect(kColumn, kThroneRow), ChandelierCell(kColumn, kThroneRow));
        MoveChandelier();
    }
    static void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) MoveChandelier();
    }
    static Rect Bounds() { return CHAND.GetBounds(); }
    bool Playing(const SndCommand2& s) const { return sounds->Playing(s); }

    // The one voice that sounds `sound`, as the room would play it at
    // `volume` from `at`; false when none does or it sounds otherwise.
    bool Heard(SndCommand2& sound, SInt16 volume, const Rect& at)
    {
        for (const MixerChannel& v : sounds->voices) {
            if (v.CurrentSound() != &sound) continue;
            MixerChannel reference;
            PlayLevelSound_GH3(&sound, &reference, &at, volume, 60, 0, 0);
            return v.leftVolume == reference.leftVolume && v.rightVolume == reference.rightVolume;
        }
        return false;
    }

    std::unique_ptr<TestVoices> sounds;
    UInt8 savedReady[2]{};
};

// Set swinging by the hero's catch, the chandelier swings on for good: the
// damping never brings it to rest. Every tick its flames flicker through
// their four frames and its shape turns to its angle.
TEST_F(Chandelier, ASwingSetGoingIsDampedButNeverStops)
{
    Hang();
    CHAND.angularSpeed = -4.0f;  // caught by a hero facing left
    CHAND.physFlags[4] = UInt8(SInt8(-1));
    float low = 360.0f, high = 0.0f;
    for (int t = 1; t <= 3000; ++t) {
        const float before = CHAND.Angle();
        Tick();
        ASSERT_EQ(CHAND.physFlags[2], t & 3) << t;
        ASSERT_NEAR(CHAND.shape.angle, std::fmod(CHAND.Angle() + 270.0f, 360.0f), 1e-3) << t;
        if (t > 2900) {
            ASSERT_NE(CHAND.Angle(), before) << "never at rest, tick " << t;
            low = std::min(low, CHAND.Angle());
            high = std::max(high, CHAND.Angle());
        }
    }
    EXPECT_LT(high - low, 5.0f) << "damped";
    EXPECT_GT(high - low, 0.2f) << "but still swinging";
    EXPECT_TRUE(low < 90.0f && high > 90.0f) << "about hanging straight";
    EXPECT_EQ(State(), 0);
}

// The creak sounds once per swing, while the angle grows through 80..90
// degrees at a degree a tick or faster, louder the faster it swings.
TEST_F(Chandelier, TheCreakPlaysOncePerSwingWhileTheAngleGrowsFast)
{
    const struct {
        float angle, speed;
        UInt8 creakedBefore;
        bool creaks;
        UInt8 creakedAfter;
    } cases[] = {
        {84.0f, 2.5f, 0, true, 1},    // growing through the window
        {84.0f, 2.5f, 1, false, 1},   // already this swing
        {88.0f, -2.5f, 0, false, 0},  // shrinking
        {84.0f, 0.5f, 1, false, 0},   // too slow: the next swing may creak
        {70.0f, 2.5f, 0, false, 0},   // not yet in the window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " at " << c.speed);
        Off();
        Hang();
        CHAND.StartAngle(c.angle);
        CHAND.angularSpeed = c.speed;
        Creaked() = c.creakedBefore;
        sounds->Hush();
        Tick();
        EXPECT_EQ(Playing(creakSND), c.creaks);
        EXPECT_EQ(Creaked(), c.creakedAfter);
        if (c.creaks) {
            // Speed (2.5 + 0.05 x 3.5) x 0.99 = 2.648: volume 135.
            EXPECT_TRUE(Heard(creakSND, 135, Bounds()));
        }
    }
}

// The road of the fight: two switch throws shake the chandelier loose. The
// first rocks it 4 ticks, the second 15 and drops it; the villain gets his
// alert mark each time. It spins down, crashes on the floor into a wreck in
// the lift pool with its candles standing on it, and a sword springs out.
TEST_F(Chandelier, TwoSwitchThrowsDropItIntoAWreckAndASwordFliesOut)
{
    Hang();
    mainLEVEL.SetPiece(8, ChandelierCell(9, 2), kSwitchMarkerFirst);      // action 0
    mainLEVEL.SetPiece(8, ChandelierCell(8, 2), kSwitchMarkerFirst + 1);  // action 1
    MORVASK.on = 1;

    ASSERT_EQ(DoSwitchAction(0, -1, 0), 1);
    EXPECT_EQ(Counter(), 4);
    const Rect shakeRect{kHangV, kHangH - 8, kPictureBottom, kHangH + 8};
    const auto stones = debristest::Pieces(stoneFRAME_ID);
    EXPECT_EQ(stones.size(), 8u);
    EXPECT_TRUE(debristest::AllFrom(stones, shakeRect));
    EXPECT_EQ(sparktest::Bursts(), (std::vector<sparktest::Burst>{{kHangH, kHangV, 32}}));
    EXPECT_TRUE(Heard(chandelierSND[1], 255, shakeRect));
    const SpriteGH& mark = _EXTRA[31];
    EXPECT_TRUE(mark.on && mark.action == mvalertFRAME_ID);
    EXPECT_EQ(MORVASK.heldSprite, &mark);
    EXPECT_EQ(CentreH(mark.rect), 320);
    EXPECT_EQ(mark.stepCount, 0);

    std::vector<SInt16> centres;
    for (int t = 0; t < 5; ++t) {
        Tick();
        centres.push_back(CentreH(Bounds()));
    }
    EXPECT_EQ(centres, (std::vector<SInt16>{kHangH + 1, kHangH, kHangH + 1, kHangH, kHangH}));
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(State(), 0) << "still hanging";

    herotest::AllOff(_EXTRA);
    MORVASK.heldSprite = nullptr;
    ASSERT_EQ(DoSwitchAction(1, -1, 0), 1);
    EXPECT_EQ(Counter(), 15);
    EXPECT_EQ(_EXTRA[31].stepCount, 15) << "the mark stays a second longer";
    Tick(14);
    EXPECT_EQ(State(), 0);
    herotest::AllOff(_SPEC);
    sparktest::AllOff();
    sounds->Hush();

    Tick();  // the 15th: it breaks loose and starts falling at once
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Counter(), 2) << "two more shake ticks";
    EXPECT_EQ(CHAND.state[1], 64) << "drop offset";
    EXPECT_FLOAT_EQ(CHAND.angularSpeed, -3.0f);
    EXPECT_EQ(SInt8(CHAND.physFlags[1]), 3) << "falling speed";
    EXPECT_EQ(debristest::Pieces(stoneFRAME_ID).size(), 8u);
    EXPECT_EQ(sparktest::Counts(), std::vector<int>{16});
    EXPECT_TRUE(Playing(crumbleSND));
    EXPECT_TRUE(Playing(chandelierSND[0]));

    herotest::AllOff(_SPEC);
    SInt16 lastCentre = 0;
    int ticks = 0;
    for (; CHAND.active && ticks < 40; ++ticks) {
        lastCentre = CentreH(Bounds());
        const float angle = CHAND.Angle();
        Tick();
        if (ticks < 2) {
            EXPECT_EQ(debristest::Pieces(stoneFRAME_ID).size(), 0u) << "no second fall";
        }
        if (CHAND.active) {
            EXPECT_FLOAT_EQ(CHAND.Angle(), angle - 3.0f) << "spinning";
        }
    }
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(ticks, 11) << "3 + 6 + ... px a tick from 207 down to the floor at 416";

    EXPECT_EQ(shakeCOUNT, 7);
    EXPECT_TRUE(Playing(chandelierSND[2]));
    const SpriteGH& wreck = _LIFT[15];
    ASSERT_TRUE(wreck.on);
    EXPECT_EQ(wreck.action, chandcrashFRAME_ID);
    EXPECT_EQ(wreck.rect,
              (Rect{throne::kFloorTop - 32, SInt16(lastCentre - 48), throne::kFloorTop, SInt16(lastCentre + 48)}));
    const auto candles = debristest::Pieces(candleFRAME_ID);
    ASSERT_EQ(candles.size(), 6u);
    for (size_t n = 0; n < candles.size(); ++n) {
        const Point on = GetAlignPoint(candles[n], 0), holder = GetAlignPoint(&wreck, SInt8(n));
        EXPECT_EQ(on.h, holder.h) << n;
        EXPECT_EQ(on.v, holder.v) << n;
    }
    EXPECT_EQ(debristest::Pieces(woodFRAME_ID).size(), 16u);

    const Weapon& sword = _WEAP[9];
    ASSERT_TRUE(sword.on);
    EXPECT_EQ(sword.action, swordFRAME_ID);
    EXPECT_EQ(sword.velH, 8);
    EXPECT_EQ(sword.velV, -8);
    EXPECT_EQ(sword.facing, 1);
    EXPECT_EQ(sword.falling, 1);
    EXPECT_EQ(CentreH(sword.rect), lastCentre + 32);
    EXPECT_EQ(sword.rect.top + (sword.rect.bottom - sword.rect.top) / 2, throne::kFloorTop - 16);
}

// At the fall the chandelier's turning point moves from the chain's top to
// the middle of its picture, while the picture itself stays where it hung:
// turned upside down it then covers the same box.
TEST_F(Chandelier, TheFallTurnsItAboutItsMiddleWithoutMovingThePicture)
{
    Hang();
    RotateFreeRect(CHAND.shape, 0.0f);
    const Rect hanging = CHAND.shape.GetDrawVertexBounds();
    EXPECT_EQ(hanging, (Rect{kHangV, kHangH - 16, kPictureBottom, kHangH + 16}));
    ChandelierFall();
    EXPECT_EQ(CHAND.shape.centerV >> 8, kHangV + 64);
    EXPECT_EQ(CHAND.shape.centerH >> 8, kHangH);
    EXPECT_EQ(CHAND.moveDeltaV, 0);
    for (const float a : {0.0f, 180.0f}) {
        SCOPED_TRACE(a);
        RotateFreeRect(CHAND.shape, a);
        const Rect box = CHAND.shape.GetDrawVertexBounds();
        EXPECT_NEAR(box.top, hanging.top, 1);
        EXPECT_NEAR(box.left, hanging.left, 1);
        EXPECT_NEAR(box.bottom, hanging.bottom, 1);
        EXPECT_NEAR(box.right, hanging.right, 1);
    }
}

// With the lift pool full the crash leaves nothing but the screen shake;
// with the weapon pool full there is a wreck but no sword.
TEST_F(Chandelier, ACrashWithAFullPoolLeavesLess)
{
    const struct {
        bool liftsFull, weaponsFull, wreck, sword;
    } cases[] = {{true, false, false, false}, {false, true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.liftsFull << c.weaponsFull);
        Off();
        Hang();
        for (UInt32 i = 0; i < _LIFT.Size(); ++i) _LIFT[i].on = c.liftsFull, _LIFT[i].action = 0;
        for (UInt32 i = 0; i < _WEAP.Size(); ++i) _WEAP[i].on = c.weaponsFull, _WEAP[i].action = 0;
        ChandelierCrash(Rect{SInt16(throne::kFloorTop - 40), 280, SInt16(throne::kFloorTop - 2), 328});
        EXPECT_EQ(CHAND.active, 0);
        EXPECT_EQ(shakeCOUNT, 7);
        EXPECT_EQ(_LIFT[15].action == chandcrashFRAME_ID, c.wreck);
        EXPECT_EQ(!debristest::Pieces(woodFRAME_ID).empty(), c.wreck);
        EXPECT_EQ(_WEAP[9].action == swordFRAME_ID, c.sword);
    }
}

// With no floor under it, the falling chandelier drops out of the room and
// is gone: no wreck, no sword. Its speed grows no further than its byte
// holds (it would turn into a rise).
TEST_F(Chandelier, AChandelierFallingOutOfTheRoomLeavesNothing)
{
    for (SInt16 c = 8; c <= 10; ++c) room.Put(3, c, throne::kFloorRow, -1);
    Hang();
    ChandelierFall();
    CHAND.physFlags[1] = 126;
    const SInt16 top = Bounds().top;
    Tick();
    EXPECT_EQ(SInt8(CHAND.physFlags[1]), 127);
    EXPECT_EQ(Bounds().top, top + 127);
    Tick();
    EXPECT_EQ(SInt8(CHAND.physFlags[1]), 127);
    int ticks = 0;
    for (; CHAND.active && ticks < 60; ++ticks) Tick();
    EXPECT_EQ(CHAND.active, 0);
    EXPECT_GT(CHAND.shape.GetDrawVertexBounds().top, mainLEVEL.bounds.bottom - 60) << "gone below the room";
    for (UInt32 i = 0; i < _LIFT.Size(); ++i) EXPECT_FALSE(_LIFT[i].on) << i;
    for (UInt32 i = 0; i < _WEAP.Size(); ++i) EXPECT_FALSE(_WEAP[i].on) << i;
    EXPECT_EQ(shakeCOUNT, 0);
}

// Only a chandelier that is on is shaken or dropped: the throne in CHAND's
// place, or a chandelier that is off, ignores both.
TEST_F(Chandelier, OnlyAChandelierThatIsOnShakesOrFalls)
{
    for (const bool throne : {true, false}) {
        SCOPED_TRACE(throne);
        Off();
        if (throne) {
            PlaceTheThrone();
        } else {
            Hang();
            CHAND.active = 0;
        }
        const FreeRect shape = CHAND.shape;
        ChandelierShake();
        ChandelierFall();
        EXPECT_EQ(Counter(), 0);
        EXPECT_EQ(State(), 0);
        EXPECT_EQ(CHAND.shape.centerV, shape.centerV);
        EXPECT_TRUE(debristest::Pieces().empty());
        EXPECT_EQ(sparktest::CountOn(), 0);
    }
}

// Each support knocked away rocks the throne 13 ticks, -1, -1, +1, +1 ...
// px. It then stands again, unless exactly five supports are gone: then it
// starts to topple. A count that has passed five leaves it standing.
TEST_F(Chandelier, TheThroneRocksAndTopplesOnlyAtExactlyFiveSupports)
{
    const SInt32 support = ChandelierCell(4, 12);
    mainLEVEL.SetPiece(8, support, kSwitchMarkerFirst);
    const struct {
        UInt8 goneBefore;
        UInt8 stateAfter;
    } cases[] = {{0, 0}, {4, 2}, {5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.goneBefore));
        Off();
        PlaceTheThrone();
        Count() = c.goneBefore;
        mainLEVEL.SetPiece(3, support, 13875);
        levelEXTRA.switchReady[0] = 1;
        ASSERT_EQ(DoSwitchAction(0, -1, 0), 1);
        sounds->Hush();
        const SInt16 start = Bounds().left;
        std::vector<SInt16> moves;
        for (int t = 0; t < 13; ++t) {
            const SInt16 left = Bounds().left;
            EXPECT_EQ(State(), 1) << t;
            Tick();
            moves.push_back(SInt16(Bounds().left - left));
        }
        EXPECT_EQ(moves, (std::vector<SInt16>{-1, -1, 1, 1, -1, -1, 1, 1, -1, -1, 1, 1, -1}));
        EXPECT_EQ(State(), c.stateAfter);
        EXPECT_EQ(Playing(crumbleSND), c.stateAfter == 2);
        if (c.stateAfter == 0) {
            Tick(10);
            EXPECT_EQ(Bounds().left, start - 1) << "standing still";
            EXPECT_FLOAT_EQ(CHAND.Angle(), 90.0f);
        }
    }
}

// Toppling, the throne tilts 88..92 degrees twice, a stone flying off every
// tick; then it crumbles: the armour resting on it falls, its supports turn
// to rubble, and it falls until its base has left the view.
TEST_F(Chandelier, AToppledThroneTiltsTwiceCrumblesAndFallsAway)
{
    PlaceTheThrone();
    Count() = 5;
    State() = 1;
    Counter() = 1;
    CHAND.physFlags[4] = UInt8(SInt8(-1));
    CHAND.physFlags[6] = UInt8(SInt8(-1));
    Tick();
    ASSERT_EQ(State(), 2);

    // Supports, knocked away and standing, in both layers; one other piece.
    const struct {
        SInt8 layer;
        SInt16 column, row;
        UInt16 before, after;
    } pieces[] = {{3, 5, 12, 13619, 13363},
                  {3, 13, 12, 13875, 13363},
                  {2, 6, 11, 13621, 13365},
                  {2, 12, 11, 13877, 13365},
                  {3, 2, 5, 13876, 13876}};
    for (const auto& p : pieces) mainLEVEL.SetPiece(char(p.layer), ChandelierCell(p.column, p.row), p.before);
    ItemGH& armour = _ITEM[31];
    ItemGH& treasure = _ITEM[30];
    for (ItemGH* item : {&armour, &treasure}) {
        item->Reset();
        StartAction(*item, item == &armour ? armorFRAME_ID : treasureFRAME_ID);
        item->rect = Rect{300, SInt16(290 + 40 * (item == &armour)), 316, SInt16(306 + 40 * (item == &armour))};
        item->oldRect = item->rect;
        item->Activate();
        item->SetType(kItemType);
        item->held = 1;
    }

    std::vector<int> angles;
    for (int t = 0; t < 14; ++t) {
        Tick();
        angles.push_back(int(CHAND.Angle()));
        EXPECT_NEAR(CHAND.shape.angle, std::fmod(CHAND.Angle() + 270.0f, 360.0f), 1e-3);
    }
    EXPECT_EQ(angles, (std::vector<int>{89, 88, 89, 90, 91, 92, 91, 90, 89, 88, 89, 90, 91, 92}));
    EXPECT_EQ(Direction(), 0) << "crumbled";
    EXPECT_TRUE(Playing(crumbleSND));
    for (const auto& p : pieces) {
        SCOPED_TRACE(testing::Message() << p.column << "," << p.row);
        const SInt32 cell = ChandelierCell(p.column, p.row);
        EXPECT_EQ(mainLEVEL.GetPiece(char(p.layer), cell), p.after);
        if (p.after != p.before) {
            EXPECT_EQ(mainLEVEL.GetPiece(char(p.layer), cell + 1), p.after + 1);
        }
    }
    // One stone each tick, four from each support.
    EXPECT_EQ(debristest::Pieces(stoneFRAME_ID).size(), 14u + 4 * 4);

    EXPECT_EQ(armour.held, 0);
    EXPECT_EQ(treasure.held, 1);
    const Rect armourWas = armour.rect, treasureWas = treasure.rect;
    MoveExtras();
    EXPECT_GT(armour.rect.top, armourWas.top) << "the armour falls";
    EXPECT_EQ(treasure.rect, treasureWas);

    // Falling: faster by 1 px each tick, off once the base it had when the
    // tick began lies below the view.
    SInt16 speed = 0;
    int ticks = 0;
    for (; CHAND.active && ticks < 60; ++ticks) {
        const Rect before = Bounds();
        Tick();
        ++speed;
        if (CHAND.active) {
            EXPECT_EQ(Bounds().top - before.top, speed);
            EXPECT_LT(before.bottom - 8, mainLEVEL.viewRect.bottom);
        } else {
            EXPECT_GE(before.bottom - 8, mainLEVEL.viewRect.bottom);
        }
    }
    EXPECT_EQ(CHAND.active, 0);
}

}  // namespace
