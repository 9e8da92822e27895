// Loose weapons: letting go, falling, spinning, bouncing, coming to rest,
// belts, the crossbow, the morning star, the thrown cleaver and the stored
// weapon.
#include <gtest/gtest.h>

#include <vector>

#include "game/bosses/Bosses.h"
#include "game/hero/HeroControl.h"
#include "game/creatures/LooseWeapons.h"
#include "game/render/StatusBar.h"
#include "game/rooms/RoomMechanics.h"
#include "tests/game/creatures/HitTargets.h"
#include "tests/game/creatures/MoverRoom.h"

namespace {

constexpr SInt16 kLooseFloorTop = 320;  // row 10
constexpr UInt16 kBeltRight = 2680;  // a layer-6 belt piece carrying right

class LooseWeaponTest : public movertest::MoverRoom {
protected:
    void SetUp() override
    {
        MoverRoom::SetUp();
        Row(10, 0, 19, movertest::kFloor);
        heroFILE.weapon = 0;
        heroFILE.info.weaponState = heroFILE.info.attackFlag = 0;
        statPOW.on = 0;
        BARRIER.on = 0;
        for (SndCommand2* s : {&weapdropSND[0], &weaponSND[0], &woodClunkSND[1]})
            s->sampleHandle = mac::NewHandleClear(64);
    }
    void TearDown() override
    {
        for (SndCommand2* s : {&weapdropSND[0], &weaponSND[0], &woodClunkSND[1]}) {
            mac::DisposeHandle(s->sampleHandle);
            s->sampleHandle = nullptr;
            s->param2 = 0;
        }
        heroFILE.weapon = 0;
        statPOW.on = BARRIER.on = 0;
        HERO.UnlinkWeapon();
        MoverRoom::TearDown();
    }
    // A loose weapon of `kind` in slot 9, 16 x 16 with its top-left at
    // (left, top), still this tick.
    static Weapon& Loose(SInt16 kind, SInt16 left, SInt16 top)
    {
        Weapon& w = _WEAP[9];
        w.Reset();
        w.SetType(4);
        StartAction(w, kind);
        w.rect = w.oldRect = Rect{top, left, SInt16(top + 16), SInt16(left + 16)};
        w.Activate();
        return w;
    }
    // The hero at (left, top), 30 x 60, holding a weapon of `kind` over his
    // middle.
    static Weapon& Armed(SInt16 kind, SInt16 left, SInt16 top, SInt8 facing)
    {
        HERO.rect = HERO.realRect = Rect{top, left, SInt16(top + 60), SInt16(left + 30)};
        HERO.facing = facing;
        Weapon& w = Loose(kind, SInt16(left + 7), SInt16(top + 20));
        HERO.LinkWeapon(&w);
        heroFILE.info.weaponState = heroFILE.info.attackFlag = 1;
        return w;
    }
    static void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            SetSpriteOldRects();
            MoveWeapons();
        }
    }
};

// Letting go: the weapon falls with the speeds given, is unlinked, and only
// a hero who loses it by accident marks it to be kept; a henchman's never is.
TEST_F(LooseWeaponTest, DroppingLetsGoWithTheThrowAndMarksOnlyTheHerosAccidents)
{
    Henchman hench;
    const struct {
        const char* name;
        SpriteGH* carrier;
        UInt8 keep;
        UInt8 kept;
    } cases[] = {
        {"hero, by accident", &HERO, 1, 1},
        {"hero, put down", &HERO, 0, 0},
        {"henchman", &hench, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Weapon& w = Loose(kWeaponSword, 300, 100);
        w.carryOver = 1;
        w.drawPass = 1;
        w.quarterTurns = 3;
        c.carrier->LinkWeapon(&w);
        heroFILE.info.weaponState = heroFILE.info.attackFlag = 1;
        DropWeapon(c.carrier, c.keep, -4, -8);
        EXPECT_EQ(c.carrier->HasWeapon(0), nullptr);
        EXPECT_EQ(w.master, nullptr);
        EXPECT_EQ(w.carryOver, c.kept);
        EXPECT_EQ(w.falling, 1);
        EXPECT_EQ(w.frameIndex, 5);
        EXPECT_EQ(w.quarterTurns, 0);
        EXPECT_EQ(w.velH, -4);
        EXPECT_EQ(w.velV, -8);
        EXPECT_EQ(w.facing, -1);
        EXPECT_EQ(w.vDirection, -1);
        const bool hero = c.carrier == &HERO;
        EXPECT_EQ(heroFILE.info.weaponState, hero ? 0 : 1);
        EXPECT_EQ(w.drawPass, hero ? 0 : 1);
    }
    // With nothing in hand nothing happens.
    HERO.UnlinkWeapon();
    heroFILE.info.weaponState = 1;
    DropWeapon(&HERO, 1, 0, 0);
    EXPECT_EQ(heroFILE.info.weaponState, 1);
}

TEST_F(LooseWeaponTest, DroppingFromNoSpriteIsFatal)
{
    EXPECT_EXIT(DropWeapon(nullptr, 0, 0, 0), testing::ExitedWithCode(1), "The sprite is nil!");
}

// A weapon let go inside the solid wall on the carrier's side is pushed out
// of it, away from the way he faces, until its near edge and the pixel 8 px
// in are clear.
TEST_F(LooseWeaponTest, AWeaponDroppedInAWallComesOutBesideIt)
{
    Column(3, 0, 9, movertest::kSolid);  // x 96 .. 127
    Column(6, 0, 9, movertest::kSolid);  // x 192 .. 223
    const struct {
        SInt8 facing;
        SInt16 heldLeft;
        SInt16 left;
    } cases[] = {
        {-1, 100, 128},  // in the left wall, out to its right
        {1, 186, 175},   // in the right wall, out to its left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.facing));
        HERO.facing = c.facing;
        Weapon& w = Loose(kWeaponMace, c.heldLeft, 200);
        HERO.LinkWeapon(&w);
        DropWeapon(&HERO, 0, 0, 0);
        EXPECT_EQ(w.rect.left, c.left);
        EXPECT_EQ(w.rect.right - w.rect.left, 16);
    }
}

// A room solid to its edges: the push-out walk reaches the room's side and
// gives up, the weapon stays where it was held and the drop finishes; so
// does the loose weapons' tick of a weapon falling in solid rock.
TEST_F(LooseWeaponTest, InASolidRoomTheDropAndTheFallFinish)
{
    for (SInt16 row = 0; row < blasttest::kRows; ++row) Row(row, 0, 19, movertest::kSolid);
    HERO.facing = -1;
    Weapon& w = Loose(kWeaponMace, 500, 200);
    HERO.LinkWeapon(&w);
    DropWeapon(&HERO, 0, 0, 12);
    EXPECT_EQ(w.rect.left, 500);
    EXPECT_EQ(w.falling, 1);
    Ticks(3);
    EXPECT_EQ(w.rect.left, 500);
}

// Coming to rest: the lying frame (the sword's is frame 1, every other kind's
// frame 9), the flip toggled when the weapon lay turned upside down (2 or 3
// quarter turns), on the floor below.
TEST_F(LooseWeaponTest, AWeaponAtRestLiesInItsFrameWithTheFlipOfItsTurn)
{
    const struct {
        SInt16 kind;
        UInt16 turns;
        SInt8 frame;
        UInt16 flip;
    } cases[] = {
        {kWeaponSword, 2, 1, 1}, {kWeaponSword, 3, 1, 1}, {kWeaponSword, 1, 1, 0},
        {kWeaponSword, 0, 1, 0}, {kWeaponMace, 2, 9, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " turned " << c.turns);
        Weapon& w = Loose(c.kind, 300, 250);
        w.falling = 3;
        w.velV = 6;
        w.quarterTurns = c.turns;
        WeaponOnFloor(w);
        EXPECT_EQ(w.frameIndex, c.frame);
        EXPECT_EQ(w.flipH, c.flip);
        EXPECT_EQ(w.quarterTurns, 0);
        EXPECT_EQ(w.onFloor, 1);
        EXPECT_EQ(w.velV, 0);
        EXPECT_EQ(w.falling, 3) << "the phase is kept";
        EXPECT_EQ(w.rect.bottom, kLooseFloorTop);
    }
}

// The hero's pick-up clears the weapon's loose state but not its speeds or
// its timer.
TEST_F(LooseWeaponTest, ResetWeaponKeepsSpeedAndTimer)
{
    Weapon& w = Loose(kWeaponSword, 300, 250);
    w.flipH = w.flipV = 1;
    w.quarterTurns = 2;
    w.falling = 4;
    w.onFloor = 1;
    w.hookPiece = 1564;
    w.velH = 5;
    w.velV = -3;
    w.timer = 7;
    weapNum = 9;
    ResetWeapon();
    EXPECT_EQ(w.flipH + w.flipV + w.quarterTurns + w.falling + w.onFloor + w.hookPiece, 0);
    EXPECT_EQ(w.velH, 5);
    EXPECT_EQ(w.velV, -3);
    EXPECT_EQ(w.timer, 7);
}

// Dropped in the air a sword spins a quarter turn every two ticks, lands and
// comes to rest on the floor in its lying frame.
TEST_F(LooseWeaponTest, AFallingSwordSpinsAndComesToRest)
{
    Weapon& w = Armed(kWeaponSword, 300, 100, 1);
    DropWeapon(&HERO, 0, 0, 0);
    std::vector<UInt16> turns;
    for (int i = 0; i < 8; ++i) {
        Ticks(1);
        turns.push_back(w.quarterTurns);
    }
    EXPECT_EQ(turns, (std::vector<UInt16>{0, 0, 1, 1, 2, 2, 3, 3}));
    Ticks(30);
    EXPECT_EQ(w.onFloor, 1);
    EXPECT_EQ(w.frameIndex, 1);
    EXPECT_EQ(w.rect.bottom, kLooseFloorTop);
}

// Hitting the floor at 4 px per tick or less the weapon rests at once; at
// 6 it bounces at -3, and that tick's gravity of 2 follows.
TEST_F(LooseWeaponTest, OnlyASoftLandingRestsAtOnce)
{
    for (SInt32 speed : {4, 6}) {
        SCOPED_TRACE(speed);
        for (auto& v : voices) v.Stop();
        Weapon& w = Loose(kWeaponMace, 300, kLooseFloorTop - 16 - 3);
        w.falling = 1;
        w.velV = speed;
        Ticks(1);
        EXPECT_EQ(w.onFloor, speed == 4 ? 1 : 0);
        EXPECT_EQ(w.velV, speed == 4 ? 2 : -1);
        EXPECT_EQ(VoiceOf(weapdropSND[0]) != nullptr, speed == 6);
    }
}

// A morning star dropped in the air lands in its lying picture.
TEST_F(LooseWeaponTest, AMorningStarLandsAsItsLyingPicture)
{
    Weapon& w = Armed(mstarFRAME_ID, 300, 100, 1);
    DropWeapon(&HERO, 0, 6, 0);
    Ticks(20);
    EXPECT_EQ(w.action, mstarfloorFRAME_ID);
    EXPECT_EQ(w.onFloor, 1);
    EXPECT_EQ(w.rect.bottom, kLooseFloorTop);
    EXPECT_TRUE(VoiceOf(weaponSND[0]));
}

// A morning star swung in the hero's hand strikes what it meets (a rat under
// it is struck, as by a thrown weapon) and counts the tick of its swing; the
// same star in the same swing, not striking, leaves the rat alone.
TEST_F(LooseWeaponTest, ASwungMorningStarInTheHandStrikesWhatItMeets)
{
    hittest::Targets targets;
    for (const UInt8 striking : {UInt8(0), UInt8(1)}) {
        SCOPED_TRACE(striking ? "striking" : "not striking");
        Weapon& w = Armed(mstarFRAME_ID, 300, 100, 1);
        StartAction(HERO, swingmstarFRAME_ID);
        HERO.frameIndex = 1;
        w.striking = striking;
        w.timer = 0;
        SpriteGH& rat = hittest::Targets::Rat(Rect{0, 0, kLooseFloorTop, 640});
        Ticks(1);
        EXPECT_EQ(w.frameIndex, 4) << "the swing's frame + 3";
        EXPECT_EQ(hittest::Targets::Untouched(rat), !striking);
        EXPECT_EQ(w.timer, striking);
        HERO.UnlinkWeapon();
        hittest::Targets::Clear();
    }
}

// A crossbow hung on a wall never falls; one on the floor slides to a stop,
// 1 px per tick slower each tick.
TEST_F(LooseWeaponTest, ACrossbowHangsOrSlidesToAStop)
{
    Weapon& hung = Loose(kWeaponCrossbow, 300, 100);
    hung.held = 1;
    Ticks(10);
    EXPECT_EQ(hung.rect.top, 100);

    Weapon& w = Loose(kWeaponCrossbow, 300, kLooseFloorTop - 16);
    w.velH = 4;
    std::vector<SInt32> speeds;
    for (int i = 0; i < 5; ++i) {
        Ticks(1);
        speeds.push_back(w.velH);
    }
    EXPECT_EQ(speeds, (std::vector<SInt32>{3, 2, 1, 0, 0}));
    EXPECT_EQ(w.rect.left, 300 + 4 + 3 + 2 + 1);
    EXPECT_EQ(w.onFloor, 1);
    EXPECT_EQ(w.rect.bottom, kLooseFloorTop);
}

// A lying weapon at the end of a belt running right is carried 3 px along it
// and drops off: 2 px more along the belt and 4 down, falling at 4 from phase
// 2, so a spinning kind starts its spin at frame 0.
TEST_F(LooseWeaponTest, AWeaponDropsOffTheEndOfABelt)
{
    Row(10, 5, 19, -1);  // the floor ends at x 160
    mainLEVEL.maskTable[kBeltRight] = 0;
    movertest::Set(6, 4, 10, kBeltRight);
    Weapon& w = Loose(kWeaponMace, 150, kLooseFloorTop - 16);
    w.falling = 1;
    w.onFloor = 1;
    Ticks(1);
    EXPECT_EQ(w.onFloor, 0);
    EXPECT_EQ(w.falling, 2);
    EXPECT_EQ(w.velV, 4);
    EXPECT_EQ(w.rect.left, 150 + 3 + 2);
    EXPECT_EQ(w.rect.top, kLooseFloorTop - 12);
    Ticks(1);
    EXPECT_EQ(w.frameIndex, 0);
    EXPECT_EQ(w.falling, 3);
}

// A thrown cleaver that meets a barrier breaks it and bounces off the
// barrier's rect without the drop sound; at a wall it bounces with the sound.
// Either way it stops where it met them and turns back spent: a quarter of
// its speed, a hop of 8 px a tick, the slow-down timer started.
TEST_F(LooseWeaponTest, AThrownCleaverBreaksABarrierOrBouncesOffAWall)
{
    for (bool barrier : {true, false}) {
        SCOPED_TRACE(barrier ? "barrier" : "wall");
        for (auto& v : voices) v.Stop();
        BARRIER.on = 0;
        Column(12, 0, 9, -1);
        mainLEVEL.SetPiece(4, blasttest::Cell(12, 6), 0);
        if (barrier) {
            MaskPiece(285, 0);
            mainLEVEL.SetPiece(4, blasttest::Cell(12, 6), 285);
        } else {
            Column(12, 0, 9, movertest::kSolid);
        }
        Weapon& w = Loose(knifeFRAME_ID, 352, 200);  // row 6; the probe, 8 px ahead, reaches x 384 after two steps
        w.marked = 1;
        w.facing = 1;
        w.velH = 16;
        Ticks(1);
        EXPECT_EQ(BARRIER.on, barrier ? 1 : 0);
        EXPECT_EQ(w.rect.left, 352 + 16) << "no step after the one that met it";
        EXPECT_EQ(w.velH, -4);
        EXPECT_EQ(w.velV, -8);
        EXPECT_EQ(w.facing, -1);
        EXPECT_EQ(w.harmless, 1);
        EXPECT_EQ(w.timer, 10);
        EXPECT_EQ(VoiceOf(weapdropSND[0]) != nullptr, !barrier);
    }
}

// The stored weapon comes back falling from the middle of the hero; with
// every slot taken it is lost, the store cleared all the same.
TEST_F(LooseWeaponTest, TheStoredWeaponFallsFromTheHero)
{
    HERO.rect = HERO.realRect = Rect{200, 300, 260, 330};
    const struct {
        SInt16 kind;
        SInt16 action;
        SInt8 frame;
        UInt8 falling;
        SInt16 lift;
    } cases[] = {
        {kWeaponMace, kWeaponMace, 5, 1, 0},
        {kWeaponMorningStar, mstarFRAME_ID, 1, 1, 4},
        {kWeaponCrossbow, kWeaponCrossbow, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        AllPoolsOff();
        heroFILE.weapon = c.kind;
        statPOW.on = 0;
        DropStoredWeapon();
        EXPECT_EQ(heroFILE.weapon, 0);
        EXPECT_FALSE(statPOW.on);
        const Weapon& w = _WEAP[9];
        ASSERT_TRUE(w.on);
        EXPECT_EQ(w.action, c.action);
        EXPECT_EQ(w.frameIndex, c.frame);
        EXPECT_EQ(w.falling, c.falling);
        EXPECT_EQ(CentreX(w.rect), 315);
        EXPECT_EQ(CentreY(w.rect), 230 - c.lift);
    }
    for (UInt32 i = 0; i < _WEAP.Size(); ++i) _WEAP[i].on = 1;
    heroFILE.weapon = kWeaponSword;
    DropStoredWeapon();
    EXPECT_EQ(heroFILE.weapon, 0);
}

// The weapon key with a weapon in hand and another stored: the stored one
// comes out first and falls at his feet, so the store takes the one in hand
// without losing it.
TEST_F(LooseWeaponTest, SwappingWeaponsBringsTheStoredOneOutFirst)
{
    Weapon& sword = Armed(kWeaponSword, 300, 200, 1);
    sword.drawPass = 1;
    HERO.action = standFRAME_ID;
    heroFILE.weapon = kWeaponMace;
    ToggleWeapon();
    EXPECT_EQ(HERO.action, turnforwFRAME_ID);
    EXPECT_EQ(HERO.HasWeapon(0), &sword);
    EXPECT_EQ(heroFILE.weapon, 0);
    const Weapon& mace = _WEAP[8];
    ASSERT_TRUE(mace.on);
    EXPECT_EQ(mace.action, kWeaponMace);
    EXPECT_EQ(mace.falling, 1);
}

}  // namespace
