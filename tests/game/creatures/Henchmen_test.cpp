// The henchmen's pool: the whip henchman's bouts and the slaves he drives,
// his whip's crack on the hero, the fall that stuns or lays a henchman down
// for good (and the rock henchmen's getting up), the body the hero lands
// on, the henchman on the hero's floor line, the blows and bodies of the
// henchmen against the hero, and the swinging blade that catches him.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Sprites.h"
#include "game/creatures/HeroHits.h"
#include "game/creatures/Henchmen.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/StatusBar.h"
#include "game/rooms/Activators.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/TestVoices.h"
#include "tests/game/hero/HeroTestSupport.h"
#include "tests/game/rooms/PlacementRoom.h"

namespace {

using herotest::AllOff;

// Every slot reset (its links to carriers and weapons undone) and off.
template <typename T>
void ResetOff(Array<T>& pool)
{
    for (UInt32 i = 0; i < pool.Size(); ++i) {
        pool[i].Reset();
        pool[i].on = 0;
    }
}

constexpr int kBodyArmour = 1;
constexpr Rect kHero{200, 300, 232, 332};  // where the hero stands (rect and realRect)

// Frames of their own sizes, so that a fitted or centred rect shows.
void SizeHenchFrames()
{
    SizeEveryFrame(32, 32);
    for (Frame& f : henchstandFRAME) f.setFrame(0, 0, 40, 64);
    for (Frame& f : henchwhipFRAME) f.setFrame(0, 0, 48, 64);
    for (Frame& f : henchfallFRAME) f.setFrame(0, 0, 64, 40);
    for (Frame& f : henchgetupFRAME) f.setFrame(0, 0, 44, 56);
    for (Frame& f : whipFRAME) f.setFrame(0, 0, 24, 8);
}

// A room of 20 x 14 cells with the hero standing whole at kHero, no armour,
// every henchman, weapon and glow gone, the slaves away, and voices for the
// henchmen's sounds.
class HenchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeHenchFrames();
        room = std::make_unique<RoomFixture>(20, 14);
        mainLEVEL.viewRect = mainLEVEL.actionRect = mainLEVEL.bounds;
        savedFile = heroFILE;
        sounds = std::make_unique<TestVoices>(std::vector<SndCommand2*>{
            &whipSND[0], &whipSND[1], &slavesSND, &hkillSND, &hlandSND, &hgroanSND, &pummelSND, &deathSND[0],
            &deathSND[1], &tripSND, &oughSND, &armorSND[1]});
        Fresh();
    }
    // Every henchman, weapon, glow and armour piece gone, every voice quiet,
    // and the hero standing whole at kHero.
    void Fresh()
    {
        sounds->Hush();
        AllOff(_HENCH);
        AllOff(_WEAP);
        for (SpriteGH& glow : statARMOR) glow.on = 0;
        for (UInt8& piece : heroFILE.armor) piece = 0;
        heroFILE.weapon = 0;
        heroFILE.info.weaponRequest = 0;
        helpSYST.active = 0;
        SLAVES = Slaves{};
        morvaskDEFEAT = 0;
        HERO.Reset();
        for (UInt8& c : HERO.conditionFlags) c = 0;
        herotest::StandHeroAt(kHero);
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        HERO.realRect = HERO.rect;
        HERO.groundV = HERO.rect.bottom;
    }
    void TearDown() override
    {
        ResetOff(_HENCH);
        ResetOff(_WEAP);
        HERO.Reset();
        for (SpriteGH& glow : statARMOR) glow.on = 0;
        SLAVES = Slaves{};
        swingBLADE.hitRect = Rect{0, 0, 0, 0};
        shakeCOUNT = 0;  // a bounce shakes the screen
        shakeDIR = Point{0, 0};
        sounds.reset();
        heroFILE = savedFile;
        room.reset();
    }

    // A henchman of `kind` in slot `slot`, standing in frame 0 with his
    // bottom at `bottom` and his centre at `x`, alive and whole, as the
    // activators leave him.
    static Henchman& Hench(UInt8 kind, SInt16 x, SInt16 bottom = kHero.bottom, UInt32 slot = 0)
    {
        Henchman& h = _HENCH[slot];
        h.Reset();
        StartAction(h, henchstandFRAME_ID);
        h.rect = Rect{SInt16(bottom - 64), SInt16(x - 20), bottom, SInt16(x + 20)};
        h.extraRect = h.rect;
        h.Activate();
        SetSpriteReal(&h, 0);
        h.kind = kind;
        h.alive = 1;
        h.health = 100;
        h.facing = 1;
        h.marked = 1;
        h.timer3 = 2;
        henchNum = SInt8(slot);
        return h;
    }
    // His whip, from the top weapon slot, linked to him.
    static Weapon& GiveWhip(Henchman& h)
    {
        Weapon& w = _WEAP[9];
        w.Reset();
        StartAction(w, whipFRAME_ID);
        w.flipH = 1;
        AlignSprite(&w, 0, &h, 4);
        w.Activate();
        h.LinkWeapon(&w);
        return w;
    }
    // The slaves in the room, their piece on the row of `top` from 32 to
    // 128 px right of `x`, where the lash lands.
    static void SlavesAhead(SInt16 x, SInt16 top)
    {
        SLAVES.present = 1;
        SLAVES.heads[1] = Rect{180, 500, 196, 508};
        SLAVES.trigger = Rect{138, 352, 238, 656};
        for (SInt16 ahead = 32; ahead <= 128; ahead = SInt16(ahead + 32))
            mainLEVEL.SetPiece(4, mainLEVEL.GetPieceNumber(SInt16(x + ahead), top), 4297);
    }
    // The shovel henchman left of the hero, his body clear of him, in his
    // swing at `frame` playing `animDir`, his shovel just past the hero's
    // right edge and bottom: it reaches him only once moved 4 px back and
    // 2 px up.
    static Henchman& SwingingShovel(SInt8 frame, SInt8 animDir)
    {
        Henchman& h = Hench(2, 150);
        h.alive = 0;
        StartAction(h, s_henchswingFRAME_ID);
        h.frameIndex = frame;
        h.animDir = animDir;
        Weapon& shovel = _WEAP[0];
        shovel.Reset();
        shovel.rect = Rect{SInt16(kHero.bottom), kHero.right, SInt16(kHero.bottom + 10), SInt16(kHero.right + 16)};
        shovel.on = 1;
        h.LinkWeapon(&shovel);
        return h;
    }
    // n logic ticks of the whip henchman at henchNum.
    static void WhipTicks(int n, UInt32 slot = 0)
    {
        for (int i = 0; i < n; ++i) {
            henchNum = SInt8(slot);
            MoveWhipHench();
        }
    }

    std::unique_ptr<RoomFixture> room;
    std::unique_ptr<TestVoices> sounds;
    HeroFile savedFile;
};

// ---- The whip henchman's bout

// Choice, two lashes and the way back, 46 logic ticks, then 31 at rest: the
// lash shows at ticks 22 and 38, the slaves cry out at 24 and 40, his rect
// ends where it began, and the choice comes again at tick 78.
TEST_F(HenchTest, ABoutOfTwoLashesStrikesTheSlavesTwiceThenRests)
{
    Henchman& h = Hench(0, 100);
    Weapon& whip = GiveWhip(h);
    SlavesAhead(CentreX(h.rect), h.rect.top);
    HERO.rect = HERO.realRect = Rect{0, 600, 32, 632};  // far and on another floor
    HERO.groundV = 32;
    const Rect start = h.rect;
    std::vector<int> lashes, struck, cracks;
    int chooseAgain = 0;
    for (int tick = 1; tick <= 80; ++tick) {
        const SInt16 frameBefore = h.frameIndex, actionBefore = h.action;
        sounds->Hush();
        WhipTicks(1);
        if (whip.frameIndex == 7 && h.stepCount == 1) lashes.push_back(tick);
        if (SLAVES.pose == 1 && SLAVES.countdown == 2) struck.push_back(tick);
        if (sounds->Playing(whipSND[0])) cracks.push_back(tick);
        SLAVES.pose = 0;  // no slaves' mover runs here
        SLAVES.countdown = 0;
        if (tick > 46 && actionBefore == henchstandFRAME_ID && frameBefore == 0 && h.frameIndex == 1 && !chooseAgain)
            chooseAgain = tick;
        if (tick == 46) {
            EXPECT_EQ(h.rect, start);
        }
    }
    EXPECT_EQ(lashes, (std::vector<int>{22, 38}));
    EXPECT_EQ(struck, (std::vector<int>{24, 40}));
    EXPECT_EQ(cracks, (std::vector<int>{20, 36}));
    EXPECT_EQ(chooseAgain, 78);
    EXPECT_EQ(h.timer3, 2);
    EXPECT_EQ(whip.flipH, h.flipH);  // raised toward the slaves again
}

// He turns on a hero within 16 px of his floor line and 160 px across;
// beyond that, with no slaves, he keeps standing in frame 0.
TEST_F(HenchTest, HeTurnsOnANearHeroAndOtherwiseWaitsForTheSlaves)
{
    const struct {
        SInt32 rise;  // the hero's groundV against the henchman's bottom
        SInt16 apart; // the hero's centre left of the henchman's
        bool turns;
    } cases[] = {{16, 160, true}, {-16, 160, true}, {17, 100, false}, {0, 161, false}};
    for (const auto& c : cases) {
        Henchman& h = Hench(0, 400);
        GiveWhip(h);
        SetSpriteReal(&h, 0);
        const SInt16 x = SInt16(CentreX(h.realRect) - c.apart);
        HERO.rect = HERO.realRect = Rect{100, SInt16(x - 16), 132, SInt16(x + 16)};
        HERO.groundV = h.rect.bottom + c.rise;
        WhipTicks(1);
        EXPECT_EQ(h.frameIndex, c.turns ? 1 : 0) << c.rise << " " << c.apart;
        if (c.turns) {
            EXPECT_EQ(h.facing, -1) << c.rise << " " << c.apart;
        }
        WhipTicks(200);
        if (!c.turns) {
            EXPECT_EQ(h.frameIndex, 0) << c.rise << " " << c.apart;
        }
    }
}

// Placed when no weapon slot was free he has no whip: he still goes through
// his bouts, but nothing cracks and the slaves are left alone.
TEST_F(HenchTest, WithoutAWhipHeCracksNothing)
{
    Henchman& h = Hench(0, 100);
    SlavesAhead(CentreX(h.rect), h.rect.top);
    bool whipped = false;
    for (int tick = 0; tick < 80; ++tick) {
        WhipTicks(1);
        whipped = whipped || h.action == henchwhipFRAME_ID;
        EXPECT_FALSE(sounds->Playing(whipSND[0]) || sounds->Playing(whipSND[1])) << tick;
        EXPECT_NE(SLAVES.pose, 1) << tick;
    }
    EXPECT_TRUE(whipped);
}

// ---- The whip's crack on the hero

TEST_F(HenchTest, AWhipCrackAtItsLashKillsABareHeroAndStunsAnArmouredOneOncePerGlow)
{
    const struct {
        SInt8 whipFrame;
        bool armour;
        bool alive;
        SInt8 health;
    } cases[] = {{7, false, false, 0}, {7, true, true, 55}, {6, false, true, 100}, {6, true, true, 100}};
    for (const auto& c : cases) {
        Fresh();
        heroFILE.armor[kBodyArmour] = c.armour;
        Henchman& h = Hench(0, 200);  // his body well clear of the hero
        Weapon& whip = GiveWhip(h);
        whip.frameIndex = c.whipFrame;
        whip.rect = Rect{210, 310, 218, 340};
        HeroHitHench();
        EXPECT_EQ(HERO.alive, c.alive) << int(c.whipFrame) << c.armour;
        EXPECT_EQ(HERO.health, c.health) << int(c.whipFrame) << c.armour;
        const bool knocked = HERO.action == fallbackFRAME_ID || HERO.action == fallforwFRAME_ID;
        EXPECT_EQ(knocked, c.whipFrame == 7) << int(c.whipFrame) << c.armour;
        if (knocked) {  // thrown away from him: he stands on the left
            EXPECT_GT(HERO.velH, 0) << c.armour;
        }
        EXPECT_EQ(HERO.actionFlags[kActStunned], 0) << int(c.whipFrame) << c.armour;
        EXPECT_EQ(statARMOR[kBodyArmour].on, c.armour && c.whipFrame == 7) << int(c.whipFrame);
    }
    // While the body armour glows a second crack does nothing; once the glow
    // is out the next one stuns again.
    Fresh();
    heroFILE.armor[kBodyArmour] = 1;
    Henchman& h = Hench(0, 200);
    Weapon& whip = GiveWhip(h);
    whip.frameIndex = 7;
    whip.rect = Rect{210, 310, 218, 340};
    HeroHitHench();
    HeroStand();
    HeroHitHench();
    EXPECT_EQ(HERO.health, 55);
    EXPECT_EQ(HERO.action, standFRAME_ID);
    statARMOR[kBodyArmour].on = 0;
    HeroHitHench();
    EXPECT_EQ(HERO.health, 10);
    EXPECT_TRUE(HERO.alive);
}

// ---- Falls

// Felled by a thrown weapon he is only stunned: his fall starts 4 ticks
// late, four frames of two ticks, 110 on the ground, then he gets up with
// his whip, stands whole and rests. Swings and bolts lay him down for good.
TEST_F(HenchTest, HenchFallStunsUnderAThrownWeaponAndLaysDownForGoodOtherwise)
{
    const struct {
        UInt8 hitKind;
        int getsUpAt;  // 0: never
    } cases[] = {{4, 123}, {5, 0}, {6, 0}, {7, 0}};
    for (const auto& c : cases) {
        Fresh();
        Henchman& h = Hench(0, 200);
        Weapon& whip = GiveWhip(h);
        KillWhipHench(c.hitKind);
        const Rect body = h.bodyRect;
        EXPECT_EQ(body, (Rect{SInt16(h.rect.bottom - 8), h.rect.left, h.rect.bottom, h.rect.right}));
        int getsUp = 0, landSound = 0;
        SInt16 whipLeftAtNine = 0, whipLeftBefore = 0;
        for (int tick = 1; tick <= 300 && !getsUp; ++tick) {
            sounds->Hush();
            whipLeftBefore = whip.rect.left;
            WhipTicks(1);
            if (sounds->Playing(hlandSND)) landSound = tick;
            if (whip.frameIndex == 9 && !whipLeftAtNine) whipLeftAtNine = SInt16(whip.rect.left - whipLeftBefore);
            if (h.action == henchgetupFRAME_ID) getsUp = tick;
        }
        EXPECT_EQ(getsUp, c.getsUpAt) << int(c.hitKind);
        EXPECT_EQ(landSound, c.hitKind == 4 ? 9 : 5) << int(c.hitKind);
        EXPECT_EQ(whipLeftAtNine, 13) << int(c.hitKind);  // out 13 px, facing his way
        if (!c.getsUpAt) {
            EXPECT_EQ(h.action, henchfallFRAME_ID) << int(c.hitKind);
            EXPECT_EQ(h.frameIndex, 4) << int(c.hitKind);
            EXPECT_EQ(h.alive, 0) << int(c.hitKind);
            EXPECT_EQ(h.bodyRect, body) << int(c.hitKind);
            continue;
        }
        EXPECT_EQ(h.alive, 1);
        EXPECT_EQ(h.bodyRect, (Rect{0, 0, 0, 0}));
        h.health = 0;
        WhipTicks(5 * 2 + 1);  // frames 1 to 5, then the stand
        EXPECT_EQ(h.action, henchstandFRAME_ID);
        EXPECT_EQ(h.frameIndex, 0);
        EXPECT_EQ(h.health, 100);
        EXPECT_EQ(h.stepCount, 30);
        EXPECT_EQ(whip.frameIndex, 0);
        EXPECT_NE(whip.flipH, h.flipH);
    }
}

// A rock henchman stunned by a thrown weapon gets up and stands as the whip
// henchman does, in the animation tick.
TEST_F(HenchTest, AStunnedRockHenchmanGetsUpAndStands)
{
    for (UInt8 kind : {UInt8(1), UInt8(3)}) {
        Fresh();
        Henchman& h = Hench(kind, 200);
        KillWhipHench(4);
        h.health = 0;
        for (int tick = 0; tick < 200 && h.action != henchstandFRAME_ID; ++tick) AnimateHenchmen();
        EXPECT_EQ(h.action, henchstandFRAME_ID) << int(kind);
        EXPECT_EQ(h.alive, 1) << int(kind);
        EXPECT_EQ(h.health, 100) << int(kind);
        EXPECT_EQ(h.prevAction, henchgetupFRAME_ID) << int(kind);
    }
}

// ---- The body the hero lands on

// A jump that comes down on him lying makes him groan once and presses him
// a pixel down; his fall lifts him back two steps later. A fall onto him,
// or a jump beside him, does not.
TEST_F(HenchTest, ALandingOnALyingHenchmanPlaysTheGroanOnce)
{
    const struct {
        SInt16 action;
        SInt16 heroX;  // the hero's centre
        bool groans;
    } cases[] = {{jumpFRAME_ID, 200, true}, {runjumpFRAME_ID, 200, true}, {jumpFRAME_ID, 300, false},
                 {fallFRAME_ID, 200, false}};
    for (const auto& c : cases) {
        Fresh();
        Henchman& h = Hench(1, 200);
        KillWhipHench(6);
        h.timer = 50;  // lying on the ground
        h.stepCount = 0;
        const Rect lying = h.rect;
        SetHeroAction(c.action, 0, 0, -1);
        HERO.rect = Rect{SInt16(lying.top - 36), SInt16(c.heroX - 16), SInt16(lying.top - 4), SInt16(c.heroX + 16)};
        HERO.fallTop = SInt16(HERO.rect.bottom - 10);
        HERO.velV = 6;
        HeroLand(6);
        int groans = 0;
        if (sounds->heroVoice.CurrentSound() == &hgroanSND) ++groans;
        for (const MixerChannel& v : sounds->voices) groans += v.CurrentSound() == &hgroanSND ? 1 : 0;
        EXPECT_EQ(groans, c.groans ? 1 : 0) << c.action << " " << c.heroX;
        EXPECT_EQ(h.rect.top, lying.top + (c.groans ? 1 : 0)) << c.action << " " << c.heroX;
        if (!c.groans) continue;
        EXPECT_EQ(h.squash, 2);
        EXPECT_FALSE(sounds->Playing(oughSND));
        henchNum = 0;
        HenchFall();
        EXPECT_EQ(h.rect, (Rect{SInt16(lying.top + 1), lying.left, SInt16(lying.bottom + 1), lying.right}));
        HenchFall();
        EXPECT_EQ(h.rect, lying);
        EXPECT_EQ(h.squash, 0);
    }
}

// ---- The henchman on the hero's floor line

TEST_F(HenchTest, CheckHenchmanPositionAnswersTheTopSlotOnTheHerosFloorLine)
{
    const struct {
        SInt16 bottom0, bottom1;
        UInt8 found;
        SInt8 slot;
    } cases[] = {{kHero.bottom, kHero.bottom, 1, 1},
                 {kHero.bottom, SInt16(kHero.bottom - 1), 1, 0},
                 {SInt16(kHero.bottom + 1), SInt16(kHero.bottom - 1), 0, -1}};
    for (const auto& c : cases) {
        Hench(0, 100, c.bottom0, 0);
        const Henchman& h1 = Hench(1, 500, c.bottom1, 1);
        Rect r{1, 2, 3, 4};
        EXPECT_EQ(CheckHenchmanPosition(&r), c.found) << c.bottom0 << " " << c.bottom1;
        EXPECT_EQ(henchNum, c.slot) << c.bottom0 << " " << c.bottom1;
        if (c.slot >= 0) {
            EXPECT_EQ(r, _HENCH[UInt32(c.slot)].rect);
        }
        if (c.slot == 1) {
            EXPECT_EQ(r, h1.rect);
        }
    }
    // A slot that is off does not count.
    _HENCH[1].on = 0;
    _HENCH[1].rect.bottom = _HENCH[0].rect.bottom = kHero.bottom;
    EXPECT_EQ(CheckHenchmanPosition(nullptr), 1);
    EXPECT_EQ(henchNum, 0);
}

// ---- Blows and bodies against the hero

// The shovel henchman's swing at frame 2, playing forward, strikes with his
// weapon's rect moved 4 px back and 2 px up.
TEST_F(HenchTest, ASwingThatConnectsCostsTwentyOrTenAndSendsTheSwingBack)
{
    const struct {
        SInt16 heroAction;
        bool armour;
        SInt8 frame, animDir;
        SInt8 health;
        SInt16 endAction;
        bool keepsSpeed;
    } cases[] = {
        {standFRAME_ID, false, 2, 1, 80, weaphitFRAME_ID, false},
        {standFRAME_ID, true, 2, 1, 90, weaphitFRAME_ID, false},
        {jumpFRAME_ID, false, 2, 1, 80, jumpFRAME_ID, true},
        {standFRAME_ID, false, 1, 1, 100, standFRAME_ID, true},
        {standFRAME_ID, false, 2, -1, 100, standFRAME_ID, true},
    };
    for (const auto& c : cases) {
        Fresh();
        heroFILE.armor[kBodyArmour] = c.armour;
        Henchman& h = SwingingShovel(c.frame, c.animDir);
        SetHeroAction(c.heroAction, 0, 0, -1);
        HERO.rect = HERO.realRect = kHero;
        HERO.velH = 3;
        HeroHitHench();
        const char* what = c.heroAction == jumpFRAME_ID ? "jump" : "stand";
        EXPECT_EQ(HERO.health, c.health) << what << c.armour << int(c.frame) << int(c.animDir);
        EXPECT_EQ(HERO.action, c.endAction) << what << c.armour;
        EXPECT_EQ(HERO.velH != 0, c.keepsSpeed) << what << c.armour;
        const bool struck = c.health < 100;
        EXPECT_EQ(sounds->Playing(pummelSND), struck) << what << c.armour;
        EXPECT_EQ(sounds->Playing(deathSND[1]), struck && !c.armour) << what << c.armour;
        EXPECT_EQ(statARMOR[kBodyArmour].on, struck && c.armour) << what;
        if (struck) {
            EXPECT_EQ(h.animDir, -1);
            EXPECT_EQ(h.stepCount, 2);
            EXPECT_EQ(h.marked, 1);
        }
    }
    // A blow the hero does not survive kills him and leaves no mark.
    Fresh();
    HERO.health = 15;
    Henchman& h = SwingingShovel(2, 1);
    HeroHitHench();
    EXPECT_EQ(HERO.alive, 0);
    EXPECT_EQ(h.marked, 0);
}

// Walking into the shovel henchman or the fighter bounces the hero back to
// just touch his realRect's edge; the whip henchman, the thrower and the
// cook kill him. While the hero swings, blocks or reels nothing happens.
TEST_F(HenchTest, WalkingIntoAHenchmanBouncesOffTheFightersAndKillsOnTheOthers)
{
    const struct {
        UInt8 kind;
        SInt8 heroFacing;
        SInt16 heroAction;
        const char* outcome;  // "bounce", "kill" or "none"
    } cases[] = {
        {2, 1, runFRAME_ID, "bounce"},    {3, 1, runFRAME_ID, "bounce"},        {2, -1, runFRAME_ID, "bounce"},
        {0, 1, runFRAME_ID, "kill"},      {1, 1, runFRAME_ID, "kill"},          {4, 1, runFRAME_ID, "kill"},
        {0, 1, weapswingFRAME_ID, "none"}, {2, 1, weapblockFRAME_ID, "none"},  {4, 1, dizzyFRAME_ID, "none"},
    };
    for (const auto& c : cases) {
        Fresh();
        // He stands right of the hero's centre, overlapping him by 10 px.
        Henchman& h = Hench(c.kind, 350);
        h.realRect = Rect{180, 322, 232, 378};
        SetHeroAction(c.heroAction, 0, 0, -1);
        HERO.rect = HERO.realRect = kHero;
        HERO.facing = c.heroFacing;
        HeroHitHench();
        const std::string outcome = !HERO.alive                         ? "kill"
                                    : HERO.action == bumpwallFRAME_ID ? "bounce"
                                                                        : "none";
        EXPECT_EQ(outcome, c.outcome) << int(c.kind) << " " << int(c.heroFacing) << " " << c.heroAction;
        if (outcome != "bounce") continue;
        // Facing right he is walked left until his right edge meets the
        // henchman's left; facing left, right until his left edge is past
        // the henchman's right.
        if (c.heroFacing == 1) {
            EXPECT_EQ(HERO.realRect.right, h.realRect.left) << int(c.kind);
        } else {
            EXPECT_EQ(HERO.realRect.left, h.realRect.right) << int(c.kind);
        }
        EXPECT_EQ(HERO.realRect.right - HERO.realRect.left, 32);
    }
}

// ---- The swinging blade

TEST_F(HenchTest, TheBladeLeavesTheHeroHangingDeadFacingIt)
{
    for (SInt16 bladeX : {SInt16(400), SInt16(200)}) {
        Fresh();
        bladehangFRAME[0].setFrame(0, 0, 40, 50);
        Weapon& held = _WEAP[0];
        held.Reset();
        held.on = 1;
        HERO.LinkWeapon(&held);
        HERO.velH = 5;
        HERO.velV = 2;
        swingBLADE.hitRect = Rect{210, SInt16(bladeX - 10), 230, SInt16(bladeX + 10)};
        const SInt16 cx = CentreX(HERO.rect), cy = CentreY(HERO.rect);
        HeroHitSwingBlade();
        EXPECT_EQ(HERO.action, bladehangFRAME_ID) << bladeX;
        EXPECT_EQ(HERO.prevAction, standFRAME_ID) << bladeX;
        EXPECT_EQ(CentreX(HERO.rect), cx) << bladeX;
        EXPECT_EQ(CentreY(HERO.rect), cy) << bladeX;
        EXPECT_EQ(HERO.facing, bladeX > cx ? 1 : -1) << bladeX;
        EXPECT_EQ(HERO.flipH, bladeX > cx ? 0 : 1) << bladeX;
        EXPECT_EQ(HERO.alive, 0) << bladeX;
        EXPECT_EQ(HERO.velH, 0) << bladeX;
        EXPECT_EQ(HERO.velV, 0) << bladeX;
        EXPECT_EQ(HERO.HasWeapon(0), nullptr) << bladeX;
        EXPECT_TRUE(sounds->Playing(tripSND)) << bladeX;
    }
}

// ---- The dispatchers

// Every kind's throw delay runs down in the logic tick; the animation tick
// only counts a delay down where one is set, and leaves the whip henchman
// to his logic tick.
TEST_F(HenchTest, TheTicksCountDelaysForEveryKindButTheWhipHenchmansAnimation)
{
    Henchman& cook = Hench(4, 100, kHero.bottom, 1);
    Henchman& whip = Hench(0, 500, kHero.bottom, 0);
    cook.cooldown = 3;
    whip.cooldown = 3;
    cook.stepCount = 2;
    whip.stepCount = 2;
    MoveHenchmen();
    EXPECT_EQ(cook.cooldown, 2);
    EXPECT_EQ(whip.cooldown, 2);
    EXPECT_EQ(cook.stepCount, 2);  // the cook has no logic tick
    EXPECT_EQ(whip.stepCount, 1);
    AnimateHenchmen();
    EXPECT_EQ(cook.stepCount, 1);
    EXPECT_EQ(whip.stepCount, 1);
    EXPECT_EQ(henchNum, -1);
}

// ---- Placed by the room

// The whip henchman as the room's marker makes him, sheet and whip.
class PlacedWhipHench : public placementtest::PlacementRoom {
protected:
    void SetUp() override
    {
        PlacementRoom::SetUp();
        SizeHenchFrames();
        AddPicture(140, "Rock Henchman", 16, 0x1111);
        MakeBossPixmaps();
        mainLEVEL.destRect = Rect{0, 0, 480, 640};
        mainLEVEL.actionRect = mainLEVEL.bounds;
        AllOff(_HENCH);
        AllOff(_WEAP);
        SLAVES = Slaves{};
        HERO.Reset();
        HERO.on = HERO.alive = 1;
        HERO.rect = HERO.realRect = Rect{0, 900, 32, 932};  // far away
        HERO.groundV = 32;
    }
    void TearDown() override
    {
        ResetOff(_HENCH);
        ResetOff(_WEAP);
        HERO.Reset();
        SLAVES = Slaves{};
        PlacementRoom::TearDown();
    }
};

// Killed mid-lash, when his lashes have moved him, he falls centred on the
// column the marker placed him on; the marker stays taken, so the room makes
// no second henchman of it.
TEST_F(PlacedWhipHench, HeFallsCentredOnHisPlacedColumnAndKeepsHisMarker)
{
    using placementtest::Cell;
    using placementtest::CellRect;
    mainLEVEL.SetPiece(8, Cell(8, 5), 1031);
    ActivateWhipHench(CellRect(8, 5), Cell(8, 5), 1031);
    ASSERT_TRUE(_HENCH[1].on);
    Henchman& h = _HENCH[1];
    const SInt16 placed = SInt16(CentreX(CellRect(8, 5)) + 2);
    SLAVES.present = 1;
    SLAVES.trigger = Rect{100, 500, 200, 800};  // he whips to the right
    for (int tick = 0; tick < 22; ++tick) {
        henchNum = 1;
        MoveWhipHench();
    }
    ASSERT_EQ(h.action, henchwhipFRAME_ID);
    ASSERT_NE(CentreX(h.rect), placed);  // the lash has carried him forward
    henchNum = 1;
    KillWhipHench(7);
    EXPECT_EQ(h.action, henchfallFRAME_ID);
    EXPECT_EQ(CentreX(h.rect), placed);
    EXPECT_EQ(h.rect.right - h.rect.left, 64);
    EXPECT_EQ(h.killed, 7);
    EXPECT_EQ(h.alive, 0);
    ASSERT_NE(h.HasWeapon(whipFRAME_ID), nullptr);
    EXPECT_EQ(h.HasWeapon(whipFRAME_ID)->frameIndex, 8);
    for (int tick = 0; tick < 300; ++tick) MoveHenchmen();
    EXPECT_TRUE(h.on);
    EXPECT_EQ(mainLEVEL.GetPiece(8, Cell(8, 5)), 0);
}

}  // namespace
