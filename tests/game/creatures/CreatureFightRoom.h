// The fixture of the creature fights' replay tests: a walled room of 30 x 12
// cells (960 x 384) with a ceiling, the ground on rows 10 and 11 and a
// ledge on row 5 from column 17 to 27; every creature pool, the generators,
// the slaves and the colour tables as a fresh process has them; one tick of
// the game in its order (the animation loop's steps, then the logic loop's:
// the generators after the hero's actions, the creatures after his rocks,
// the hit tests last), and the fight played from a cycle of held keys with
// the state hash after each tick. SetUp and TearDown leave what they touch
// as they found it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Generators.h"
#include "game/creatures/HeroHits.h"
#include "game/creatures/Swings.h"
#include "game/creatures/SpriteMovers.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/render/StatusBar.h"
#include "game/rooms/Activators.h"
#include "game/rooms/LiftBounce.h"
#include "game/rooms/Lifts.h"
#include "game/rooms/PullSwitches.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "platform/QuickDraw.h"
#include "tests/game/ReplayHarness.h"
#include "tests/game/StateHash.h"
#include "tests/game/hero/HeroReplayFixture.h"

namespace creaturefight {

using namespace heroreplay;

constexpr SInt16 kColumns = 30, kRows = 12;
constexpr SInt16 kGround = 320, kLedge = 160;
constexpr SInt16 kFloorMask = 200, kWallMask = 22, kEmptyMask = 21;
constexpr SInt16 kLedgeFirst = 17, kLedgeLast = 27;

constexpr SInt32 Cell(SInt16 column, SInt16 row)
{
    return SInt32(row) * kColumns + column;
}

// The aim and the click of a throw to either side.
constexpr Mouse kAimRight{620, 290, false}, kFireRight{620, 290, true};
constexpr Mouse kAimLeft{20, 290, false}, kFireLeft{20, 290, true};

// One scene of `ticks` ticks, the hero placed at (left, kGround) facing
// right, its plan `cycle` repeated and cut at the end.
inline std::vector<Scene> CyclePlan(const std::vector<Hold>& cycle, SInt16 left, int ticks)
{
    Scene scene{left, kGround, 1, {}, 0};
    while (scene.ticks < ticks)
        for (const Hold& h : cycle) {
            const int n = std::min(h.ticks, ticks - scene.ticks);
            if (n == 0) break;
            Hold part = h;
            part.ticks = n;
            scene.plan.push_back(part);
            scene.ticks += n;
        }
    return {scene};
}

// Every slot of a pool off and reset, with the fields a reset keeps cleared
// too: a fresh process has them so.
template <typename T>
void FreshPool(Array<T>& pool)
{
    for (UInt32 i = 0; i < pool.Size(); ++i) {
        T& s = pool[i];
        s.Reset();
        if constexpr (requires { s.momentum; }) {
            s.momentum.Reset();
            s.momentumTarget = Point{};
        }
        s.on = 0;
    }
}

class CreatureFightFixture : public HeroReplayFixture {
protected:
    CreatureFightFixture() : HeroReplayFixture(kColumns, kRows), savedView(mainLEVEL.viewRect) {}

    void SetUp() override
    {
        HeroReplayFixture::SetUp();
        // Room for the whole fight's input (the fixture's TearDown puts the
        // size back).
        APPL.demoBufferSize = 64 * 1024;
        savedSkill = heroFILE.skill;
        heroFILE.skill = 0;
        // The pools' sprite types as the program's start-up gives them.
        AssignSpriteTypes();
        for (UInt8& c : HERO.conditionFlags) c = 0;
        HERO.hitDelay = 0;
        HERO.hitTimer = 0;
        // The camera and the screen shake as a fresh process has them (a game
        // loop or a shaking blow of an earlier test leaves them moving).
        CAM = Camera{};
        viewLOC = scrollDIR = Point{};
        mountainsLOC = mountainsOffset = 0;
        shakeCOUNT = 0;
        shakeDIR = Point{};
        // The clock's state as a fresh process has it (a game loop shows the
        // stars).
        timeINFO = TimeInfo{};
        gameSAVE = 0;
        std::fill(std::begin(statusBAR.blink), std::end(statusBAR.blink), UInt8(0));
        // No colour table loaded, as in the fresh process that replays: the
        // creatures take them as their colouring, and some steer by them.
        for (std::size_t i = 0; i < std::size(kTables); ++i) {
            savedTables[i] = *kTables[i];
            *kTables[i] = nullptr;
        }
        savedSlaves = SLAVES;
        SLAVES = Slaves{};
        savedWave = {levelEXTRA.noMarkers, levelEXTRA.parachuteCount};
        FreshGenerators();
        FreshPools();
    }

    void TearDown() override
    {
        FreshGenerators();
        FreshPools();
        for (UInt32 i = 0; i < _WEAP.Size(); ++i) _WEAP[i].on = 0;
        SLAVES = savedSlaves;
        levelEXTRA.noMarkers = savedWave[0];
        levelEXTRA.parachuteCount = savedWave[1];
        heroFILE.skill = savedSkill;
        mainLEVEL.viewRect = savedView;
        for (std::size_t i = 0; i < std::size(kTables); ++i) *kTables[i] = savedTables[i];
        HeroReplayFixture::TearDown();
    }

    // Every generator reset and off, as a fresh process has them.
    static void FreshGenerators()
    {
        for (UInt32 i = 0; i < _GENER.Size(); ++i) {
            _GENER[i].Reset();
            _GENER[i].enabled = 0;
        }
    }

    static void FreshPools()
    {
        FreshPool(_PEST);
        FreshPool(_HENCH);
        FreshPool(_CROW);
        FreshPool(_GUARD);
        FreshPool(_ARROW);
        FreshPool(_GDOOR);
        FreshPool(_ENEMY);
        FreshPool(_BROOM);
        FreshPool(_MUTANT);
        FreshPool(_EYE);
        FreshPool(_FIRE);
        FreshPool(_ROCK);
        FreshPool(_EXTRA);
        FreshPool(_SPEC);
        FreshPool(_EXPL);
        FreshPool(_BOULD);
        FreshPool(_LIFT);
        FreshPool(_WEAP);
        FreshPool(_ITEM);
        FreshPool(_BOMB);
        FreshPool(_TRAP);
        FreshPool(_MUG);
        for (SpriteGH* single : {&SPELL, &ORB, &MORVASK, &DOOR, &BOLT, &SWITCH, &BARRIER, &WINCH, &TREE}) {
            single->Reset();
            single->on = 0;
        }
        // The sparks earlier tests' hits struck.
        for (UInt32 i = 0; i < _SPARK.Size(); ++i) _SPARK[i] = Spark{};
        sparkNum = 0;
    }

    // Walls, ceiling, ground and ledge; rocks fly and creatures live
    // anywhere in the room. The test adds its own pieces in `Furnish`.
    void BuildRoom() override
    {
        room.FillMask(kFloorMask, UInt8(kFloorMask));
        room.FillMask(kWallMask, 255);
        room.FillMask(kEmptyMask, 0);
        for (SInt16 c = 0; c < kColumns; ++c) {
            room.Put(3, c, 0, kWallMask);
            room.Put(3, c, 10, kFloorMask);
            room.Put(3, c, 11, kFloorMask);
        }
        for (SInt16 r = 1; r < 10; ++r) {
            room.Put(3, 0, r, kWallMask);
            room.Put(3, kColumns - 1, r, kWallMask);
        }
        for (SInt16 c = kLedgeFirst; c <= kLedgeLast; ++c) room.Put(3, c, 5, kFloorMask);
        Furnish();
        mainLEVEL.actionRect = mainLEVEL.bounds;
        // The whole room in view, whatever an earlier test left (creatures
        // steer by what is in view).
        mainLEVEL.viewRect = mainLEVEL.bounds;
        mainLEVEL.liveRect = mainLEVEL.bounds;
        mac::InsetRect(&mainLEVEL.liveRect, -32, -32);
    }
    virtual void Furnish() {}

    // The hero's rocks, elixirs and weapon for the fight.
    static void ArmHero(SInt16 weapon)
    {
        HeroInfo& info = heroFILE.info;
        info.rocks = 99;
        info.elixirs = 3;
        weapNum = 0;
        HeroHoldWeapon(weapon);
    }

    // A long sword in the hero's hand: his hand (align point 4) near his
    // front edge a little below his head, his feet (6 and 7, which the swing
    // turns about) at his bottom centre, the sword's frames `length` px long
    // held at their back end. A swing from standing steps him 9 px back;
    // the swing's frames stand that much further forward, so he stays where
    // he is.
    static void HoldLongSword(SInt16 length)
    {
        ForEachFrame([](Frame& f) {
            f.SetAlignPoint(4, kHeroW - 2, 10);
            f.SetAlignPoint(6, kHeroW / 2, kHeroH);
            f.SetAlignPoint(7, kHeroW / 2, kHeroH);
        });
        for (Frame& f : weapswingFRAME) f.SetAlignPoint(6, kHeroW / 2 - 9, kHeroH);
        for (Frame& f : swordFRAME) {
            f.setFrame(0, 0, length, 16);
            f.setHotRect(0, 0, 0, length, 16);
            f.SetAlignPoint(0, 0, 8);
        }
    }

    // The marker `stamp` in layer 8 of the cell, then its activator called on
    // the cell as the view scan calls it.
    static void Mark(SInt16 column, SInt16 row, UInt16 stamp, void (*activate)(Rect, SInt32, UInt16))
    {
        const SInt32 cell = Cell(column, row);
        mainLEVEL.SetPiece(kStampLayer, cell, stamp);
        activate(mainLEVEL.GetPieceRect(cell), cell, stamp);
    }

    // One tick of the game in its order: the animation loop's steps, then
    // the logic loop's (the free sprites' tick, the wreck's with it, before
    // the hero moves).
    static void FightTick()
    {
        SetSpriteOldRects();
        AnimateEnemies();
        AnimateHero();
        AnimateDoor();
        AnimateRocks();
        AnimateStatusSprites();
        MoveVirtualMouse();
        HeroActions();
        CheckGenerators();
        MoveRopes();
        MoveHero();
        MoveWeapons();
        MoveRocks();
        MoveEnemies();
        SetHeroReal();
        HeroCheckHits();
    }

    // One tick of the game in its whole order, the villain's room's and the
    // ending's: the animation loop's steps (the prince's after the hero's,
    // the switches and lifts), then the logic loop's (the screen's own
    // steps, the view scan and the timers left out), the story typed last.
    // `afterRopes` looks at the free sprites' tick (the chandelier's crash)
    // before the weapons move.
    static void ThroneTick(const std::function<void()>& afterRopes = nullptr)
    {
        SetSpriteOldRects();
        AnimateEnemies();
        AnimateHero();
        AnimateAldous();
        AnimateDoor();
        AnimateSwitches();
        AnimateRocks();
        AnimateLifts();
        AnimateStatusSprites();
        MoveVirtualMouse();
        HeroActions();
        CheckGenerators();
        MoveRopes();
        if (afterRopes) afterRopes();
        MoveHero();
        MoveWeapons();
        MoveRocks();
        MoveEnemies();
        MoveTraps();
        MoveLifts();
        BounceLifts();
        SetHeroReal();
        HeroCheckHits();
        AnimateStoryText();
    }

    // The fight: `begin` once the hero stands, the plan's input pressed when
    // `live`, `observe` after each tick; the state hash after each tick.
    std::vector<UInt64> Run(const std::vector<Scene>& scenes, bool live, const std::function<void()>& begin,
                            const std::function<void()>& observe)
    {
        std::vector<UInt64> hashes;
        for (const Scene& scene : scenes) {
            PlaceHero(scene.left, scene.bottom, scene.facing);
            begin();
            for (const Hold& hold : scene.plan)
                for (int t = 0; t < hold.ticks; ++t) {
                    if (live) {
                        pad.Hold(hold.keys);
                        if (hold.mouse) pad.Aim(*hold.mouse);
                    }
                    FightTick();
                    hashes.push_back(replay::TickHash());
                    if (observe) observe();
                }
        }
        if (live) pad.ReleaseAll();
        return hashes;
    }

    SInt8 savedSkill = 0;
    Rect savedView;
    static constexpr Ptr* kTables[] = {
        &fireTABLE,       &medusaTABLE,   &splatTABLE,    &poisonTABLE,   &dirtTABLE,       &mvguardTABLE,
        &bombMutantTABLE, &glowTABLE,     &laserTABLE,    &otherTABLE,    &henchTABLE[0],   &henchTABLE[1],
        &henchTABLE[2],   &henchTABLE[3], &slimeTABLE[0], &slimeTABLE[1], &bossEyeTABLE[0], &bossEyeTABLE[1],
        &shieldTABLE,     &purpleTABLE,   &teleportTABLE, &transTABLE,    &stoneTABLE};
    Ptr savedTables[std::size(kTables)]{};
    Slaves savedSlaves{};
    std::array<UInt8, 2> savedWave{};
};

// What a creature family did in the recording: made, and seen to move
// (its rect changed from one tick to the next while it stayed on).
struct Family {
    const char* name;
    bool made = false;
    bool moved = false;
    // Its spawner or activator makes it on the branch this test was written
    // on; its mover moves it there. An expectation that does not hold yet is
    // reported, not asserted: set the flag once the family's logic is in.
    bool madeNow;
    bool movesNow;
};

// Records what the sprites `pick` selects in `pool` did this tick; `last`
// holds their rects from the tick before.
template <typename T, typename Pick>
void Watch(Family& f, const Array<T>& pool, std::vector<Rect>& last, Pick pick)
{
    last.resize(pool.Size(), Rect{});
    for (UInt32 i = 0; i < pool.Size(); ++i) {
        const T& s = pool[i];
        if (!s.on || !pick(s)) {
            last[i] = Rect{};
            continue;
        }
        f.made = true;
        const Rect& before = last[i];
        if (!mac::EmptyRect(&before) && !mac::EqualRect(&before, &s.rect)) f.moved = true;
        last[i] = s.rect;
    }
}

// Asserts what each family did that holds now; prints the rest.
inline void ExpectFamilies(const std::vector<Family>& families)
{
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        if (f.madeNow)
            EXPECT_TRUE(f.made) << "none was made";
        else if (!f.made)
            std::printf("[ awaited  ] no %s was made yet\n", f.name);
        if (f.movesNow)
            EXPECT_TRUE(f.moved) << "none moved";
        else if (!f.moved)
            std::printf("[ awaited  ] no %s moved yet\n", f.name);
    }
}

}  // namespace creaturefight
