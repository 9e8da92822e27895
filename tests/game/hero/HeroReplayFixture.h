// The fixture of the hero's replay tests: a room painted by the test, every
// frame of the game 20 x 40, the profile's default keys pressed and the mouse
// moved and clicked through SDL events, and the hero's part of the game's frame played tick by tick
// from scripted scenes, with a hash of the hero after each tick. SetUp and
// TearDown leave the globals they touch as they found them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/app/Keys.h"
#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/creatures/Creatures.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroStates.h"
#include "game/render/StatusBar.h"
#include "game/rooms/Doors.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/InputHooks.h"
#include "game/shell/SpritesGH.h"
#include "platform/Events.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/ReplayHarness.h"
#include "tests/game/RoomFixture.h"
#include "tests/platform/FileTestSupport.h"

namespace heroreplay {

using replay::StateHash;

constexpr SInt16 kHeroW = 20, kHeroH = 40;

// ---- Keys: the profile's default keys, pressed through SDL scancodes.

enum : UInt8 { kLeft = 1, kRight = 2, kUp = 4, kDown = 8, kAction = 16, kDuck = 32, kJump = 64, kWeapon = 128 };
constexpr int kScanE = 8;  // SDL's scancode of E, the duck key
constexpr int kScancodes[] = {mac::scan::A, mac::scan::D, mac::scan::W,     mac::scan::S,
                              mac::scan::Q, kScanE,       mac::scan::Space, mac::scan::Tab};

// Where the mouse is and whether its button is down.
struct Mouse {
    SInt16 h = 320, v = 240;
    bool fire = false;
    bool operator==(const Mouse&) const = default;
};

// The keys held, changed by pressing and releasing only the ones that differ.
class KeyPad {
public:
    void Hold(UInt8 keys)
    {
        for (size_t k = 0; k < std::size(kScancodes); ++k) {
            const bool want = (keys >> k) & 1;
            if (want != bool((held >> k) & 1)) mac::InjectKey(kScancodes[k], want);
        }
        held = keys;
        mac::PumpEvents();
    }
    // Moves the mouse and presses or lets go of its button where they
    // differ from what it was.
    void Aim(const Mouse& m)
    {
        if (m.h != mouse.h || m.v != mouse.v) mac::InjectMouseMotion(m.h, m.v);
        if (m.fire != mouse.fire) mac::InjectMouseButton(1, m.fire, m.h, m.v);
        mouse = m;
        mac::PumpEvents();
    }
    void ReleaseAll()
    {
        Hold(0);
        Aim(Mouse{mouse.h, mouse.v, false});
    }

private:
    UInt8 held = 0;
    Mouse mouse;
};

// ---- The plan: scenes, each starting with the hero placed and standing
// (in both processes).

struct Hold {
    UInt8 keys;
    int ticks;
    std::optional<Mouse> mouse{};  // none: the mouse stays as it is
};
struct Scene {
    SInt16 left, bottom;
    SInt8 facing;
    std::vector<Hold> plan;  // empty: random keys
    int ticks;               // the scene's length
    int tag = 0;             // the test's own mark, for its scene set-up
};

// xorshift32: the random part's own generator (the game's seed must stay
// the game's).
class Dice {
public:
    explicit Dice(UInt32 seed) : state(seed) {}
    UInt32 Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    UInt32 Below(UInt32 n) { return Next() % n; }

private:
    UInt32 state;
};

// ---- The demo of a replay test: its file, the seeds, and the process that
// replays it.

struct ReplayPlan {
    const char* folderVar;    // names the demo's folder for the replaying process
    const char* childTest;    // the replaying half's full test name
    const char* hashFile;     // the replaying half writes its hashes there
    const char* childOutput;  // what the replaying process printed
    const unsigned char* fileName;
    const unsigned char* demoName;
    UInt32 recordSeed, otherSeed;
};
constexpr UInt32 kDemoCreator = mac::FourCC("GH3a");
constexpr UInt32 kDemoFileType = mac::FourCC("GH3d");

// ---- The fixture

class HeroReplayFixture : public ::testing::Test {
protected:
    HeroReplayFixture(SInt16 columns, SInt16 rows) : room{columns, rows} {}

    void SetUp() override
    {
        saved.demoBufferSize = APPL.demoBufferSize;
        APPL.demoBufferSize = 8 * 1024;
        mainDEMO.Reset();
        mac::ResetEventsForTesting();
        FlushTaskKeys();

        // Every other sprite off (lifts, henchmen, traps, bosses...), so that
        // what earlier tests left behind is not in this process's room.
        for (SpriteClass* s = firstSPRITE; s; s = s->links.next) {
            saved.sprites.push_back({s, s->on, s->oldRect});
            if (s != &HERO) s->on = 0;
        }
        saved.curSprite = curSPRITE;

        // Every frame the same size, with one hot rect, one hot point and no
        // align points, whatever earlier tests gave them.
        ForEachFrame([this](Frame& f) { saved.frames.push_back(f); });
        SizeEveryFrame(kHeroW, kHeroH);
        ForEachFrame([](Frame& f) {
            f.InitHotRects(1);
            f.InitHotPoints(1);
            f.setHotRect(0, 0, 0, kHeroW, kHeroH);
            for (SInt8 i = 0; i < Frame::kAlignPoints; ++i) f.SetAlignPoint(i, 0, 0);
        });

        saved.maskTable = mainLEVEL.maskTable;
        // The doors and locks the hero opens write into this room.
        saved.level = APPL.level;
        APPL.level = &mainLEVEL;
        BuildRoom();

        // The profile's default keys, not mirrored, no armour, no weapon.
        saved.keyChar = heroFILE.keyChar;
        saved.keyNum = heroFILE.keyNum;
        if (heroFILE.keyNum.Size() < kNumHeroKeys || heroFILE.keyChar.Size() < kNumHeroKeys) {
            heroFILE.keyChar.ManualInit(kNumHeroKeys);
            heroFILE.keyNum.ManualInit(kNumHeroKeys);
        }
        heroFILE.DefaultKeys();
        saved.info = heroFILE.info;
        heroFILE.info = HeroInfo{};
        std::copy(std::begin(heroFILE.armor), std::end(heroFILE.armor), std::begin(saved.armor));
        std::fill(std::begin(heroFILE.armor), std::end(heroFILE.armor), 0);
        saved.videoFlipH = heroFILE.videoFlipH;
        heroFILE.videoFlipH = 0;
        saved.weapon = heroFILE.weapon;
        heroFILE.weapon = 0;
        statPOW.Reset();

        saved.help = helpSYST;
        // No training: every move open, whatever earlier tests closed.
        helpSYST = HelpSystem{};
        saved.chop = CHOP;
        CHOP = ChopInfo{};
        saved.input = heroINPUT;
        heroINPUT = InputData{};
        saved.warpLeft = warpRectLEFT;
        saved.warpRight = warpRectRIGHT;
        warpRectLEFT = warpRectRIGHT = Rect{0, 0, 0, 0};
        saved.heroCarried = levelEXTRA.heroCarried;
        saved.noMarkers = levelEXTRA.noMarkers;
        levelEXTRA.heroCarried = levelEXTRA.noMarkers = 0;
        saved.flags = {inputsLOCK, storyMODE, gameQUIT, morvaskDEFEAT, gamePLAY};
        inputsLOCK = storyMODE = gameQUIT = morvaskDEFEAT = 0;
        // A game in play: off it the run is the main screen's run-off.
        gamePLAY = 1;
        saved.stone = stoneTABLE;
        saved.water = waterTABLE;
        stoneTABLE = waterTABLE = nullptr;
        saved.seed = mainSEED;
        saved.mainRect = mainRECT;
        mainRECT = Rect{0, 0, 480, 640};
        saved.mouse = theMOUSE;
        saved.oldMouse = oldMOUSE;
    }

    void TearDown() override
    {
        pad.ReleaseAll();
        mainDEMO.Reset();
        mac::ResetEventsForTesting();
        FlushTaskKeys();
        APPL.demoBufferSize = saved.demoBufferSize;
        mainSEED = saved.seed;
        mainRECT = saved.mainRect;
        theMOUSE = saved.mouse;
        oldMOUSE = saved.oldMouse;

        HERO.UnlinkWeapon();
        HERO.Reset();
        for (UInt32 i = 0; i < HERO.parts.Size(); ++i) HERO.parts[i].Reset();
        duckKey = downKey = upKey = teleportTrig = 0;

        for (const auto& s : saved.sprites) {
            s.sprite->on = s.on;
            s.sprite->oldRect = s.oldRect;
        }
        curSPRITE = saved.curSprite;
        size_t i = 0;
        ForEachFrame([&](Frame& f) { f = saved.frames[i++]; });
        mainLEVEL.maskTable = saved.maskTable;
        APPL.level = saved.level;

        heroFILE.keyChar = saved.keyChar;
        heroFILE.keyNum = saved.keyNum;
        heroFILE.info = saved.info;
        std::copy(std::begin(saved.armor), std::end(saved.armor), std::begin(heroFILE.armor));
        heroFILE.videoFlipH = saved.videoFlipH;
        heroFILE.weapon = saved.weapon;
        statPOW.Reset();
        helpSYST = saved.help;
        CHOP = saved.chop;
        heroINPUT = saved.input;
        warpRectLEFT = saved.warpLeft;
        warpRectRIGHT = saved.warpRight;
        levelEXTRA.heroCarried = saved.heroCarried;
        levelEXTRA.noMarkers = saved.noMarkers;
        inputsLOCK = saved.flags[0];
        storyMODE = saved.flags[1];
        gameQUIT = saved.flags[2];
        morvaskDEFEAT = saved.flags[3];
        gamePLAY = saved.flags[4];
        stoneTABLE = saved.stone;
        waterTABLE = saved.water;
    }

    template <typename F>
    static void ForEachFrame(F&& f)
    {
#define GH3_EACH_FRAME(name, count) \
    for (Frame & frame : name) f(frame);
        GH3_FRAME_ARRAYS(GH3_EACH_FRAME)
#undef GH3_EACH_FRAME
    }

    // The room of the test, painted into `room`.
    virtual void BuildRoom() = 0;

    // The hero standing with his left edge at `left` and his feet at
    // `bottom`, everything else as a fresh hero's (also the fields Reset keeps).
    static void PlaceHero(SInt16 left, SInt16 bottom, SInt8 facing)
    {
        HERO.UnlinkWeapon();
        HERO.Reset();
        for (UInt32 i = 0; i < HERO.parts.Size(); ++i) HERO.parts[i].Reset();
        std::fill(std::begin(HERO.conditionFlags), std::end(HERO.conditionFlags), 0);
        HERO.wallOffset = HERO.ropeHandover = 0;
        HERO.lastFacing = 0;
        HERO.SetFrame(standFRAME);
        HERO.action = standFRAME_ID;
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = facing;
        HERO.flipH = facing < 0 ? 1 : 0;
        HERO.ropeIndex = UInt8(-1);
        HERO.lookup = HERO.altLookup = nullptr;
        HERO.rect = Rect{SInt16(bottom - kHeroH), left, bottom, SInt16(left + kHeroW)};
        HERO.fallTop = bottom;
        HeroStand();
        HERO.oldRect = HERO.rect;
        SetHeroReal();
        duckKey = downKey = upKey = teleportTrig = 0;
        theMOUSE = oldMOUSE = Point{240, 320};
    }

    // The hero's part of one frame of the game, in the game's order: the
    // animation loop's (old rects, the step, the doors and locks he opens,
    // the rocks he threw, the status bar's icons, which the weapon key waits
    // for), then the logic loop's (the virtual mouse, the controls, the
    // motion, the weapon he carries, his rocks, the solid area, the hits).
    static void Tick()
    {
        SetSpriteOldRects();
        AnimateHero();
        AnimateDoor();
        AnimateRocks();
        AnimateStatusSprites();
        MoveVirtualMouse();
        HeroActions();
        MoveHero();
        MoveWeapons();
        MoveRocks();
        SetHeroReal();
        HeroCheckHits();
    }

    // The hero after a tick, with the seed, the recorder's place in its
    // stream, his rocks and the door and bolt he works.
    static UInt64 HeroHash()
    {
        StateHash s;
        s.All(mainSEED, mainDEMO.position);
        const Hero& h = HERO;
        s.All(h.rect, h.realRect, h.oldRect, h.probeRect, h.action, h.prevAction, h.nextAction, h.queuedStep,
              h.stepCount, h.frameIndex, h.facing, h.flipH, h.animDir, h.on, h.alive, h.health, h.velH, h.velV, h.posH,
              h.posV, h.gravity, h.timer, h.timer2, h.counter, h.actionCode, h.fallTop, h.groundV, h.wallOffset,
              h.ropeHandover, h.hMoving, h.vMoving, h.vDirection, h.hitTimer, h.hitDelay, h.conditionFlags,
              h.actionFlags, h.aimFrame, h.aimAngle, h.subFrame);
        s.All(UInt8(h.platform != nullptr), duckKey, downKey, upKey, heroFILE.info.longJump);
        const HeroInfo& info = heroFILE.info;
        s.All(info.rocks, info.keys, info.gas, info.throwing, info.throwCharge, info.weaponState, theMOUSE);
        s.All(CHOP.liftOff, CHOP.engineOn, CHOP.stalled, CHOP.broken, CHOP.fuelTicks, CHOP.drift, CHOP.driftTarget,
              CHOP.sputters);
        if (const Weapon* w = h.HasWeapon(0)) s.All(w->action, w->frameIndex, w->rect);
        for (UInt32 i = 0; i < _ROCK.Size(); ++i) {
            const SpriteGH& r = _ROCK[i];
            s.All(r.on, r.held);
            if (r.on) s.All(r.action, r.rect, r.posH, r.posV, r.angle, r.speed, r.velH, r.velV, r.gravity, r.dropping);
        }
        for (const SpriteGH* door : {&DOOR, &BOLT}) {
            s.Add(door->on);
            if (door->on) s.All(door->action, door->frameIndex, door->animDir, door->rect, door->cell);
        }
        for (UInt32 i = 0; i < h.parts.Size(); ++i) {
            const SpritePart& p = h.parts[i];
            s.All(p.on, p.action, p.frameIndex, p.rect);
        }
        return s.Value();
    }

    // Plays `scenes`: with `live` the plan's keys are pressed, otherwise
    // none (the recorder answers). The hash after each tick. `begin`, when
    // given, runs after each scene's hero is placed; `observe`, when given,
    // after each tick with the action and health from before it.
    std::vector<UInt64> RunScenes(const std::vector<Scene>& scenes, bool live,
                                  const std::function<void(const Scene&)>& begin = nullptr,
                                  const std::function<void(SInt16, SInt8)>& observe = nullptr)
    {
        std::vector<UInt64> hashes;
        for (const Scene& scene : scenes) {
            PlaceHero(scene.left, scene.bottom, scene.facing);
            if (begin) begin(scene);
            for (const Hold& hold : scene.plan) {
                for (int t = 0; t < hold.ticks; ++t) {
                    if (live) {
                        pad.Hold(hold.keys);
                        if (hold.mouse) pad.Aim(*hold.mouse);
                    }
                    const SInt16 before = HERO.action;
                    const SInt8 healthBefore = HERO.health;
                    Tick();
                    hashes.push_back(HeroHash());
                    if (observe) observe(before, healthBefore);
                }
            }
        }
        if (live) pad.ReleaseAll();
        return hashes;
    }

    // The recording half: `record` plays with the recorder recording into a
    // new file of a temporary folder, `check` looks at what it saw, the demo
    // is saved, and a fresh process of this program replays it (the test of
    // `plan.childTest`), which must give the same hash every tick and the
    // same final seed.
    static void RecordAndReplayInChild(const ReplayPlan& plan, const std::function<std::vector<UInt64>()>& record,
                                       const std::function<void()>& check)
    {
        filetest::TempFolder folder;
        FileClass file;
        const replay::FileCloser closer{file};
        ASSERT_EQ(CreateFile(&file, plan.fileName, kDemoCreator, kDemoFileType, 0, filetest::DirIDOf(folder.path()), 0),
                  mac::noErr);
        ASSERT_EQ(OpenFile(&file, 0, 1, 0), mac::noErr);

        mainSEED = plan.recordSeed;
        mainDEMO.Record();
        const std::vector<UInt64> recorded = record();
        ASSERT_EQ(mainDEMO.GetState(), Demo::kRecording);
        const UInt32 finalSeed = mainSEED;
        check();

        ASSERT_EQ(mainDEMO.Save(plan.demoName), mac::noErr);
        ASSERT_EQ(CloseFile(&file), mac::noErr);
        replay::ExpectChildReplays(folder.path(), plan.childTest, plan.folderVar, plan.childOutput, plan.hashFile,
                                   recorded, finalSeed);
    }

    // The demo's folder when this process is the replaying one, else null.
    static const char* ReplayFolder(const ReplayPlan& plan)
    {
        const char* folder = std::getenv(plan.folderVar);
        return folder && folder[0] ? folder : nullptr;
    }

    // The replaying half: the saved demo loaded from `folder`, another seed
    // in mainSEED (the demo's own must come back), `play` played with no
    // input, and its hashes written for the recording process.
    static void ReplayRecorded(const ReplayPlan& plan, const char* folder,
                               const std::function<std::vector<UInt64>()>& play)
    {
        FileClass file;
        const replay::FileCloser closer{file};
        ASSERT_EQ(FindFile(&file, plan.fileName, kDemoCreator, kDemoFileType, 0, filetest::DirIDOf(folder), 1),
                  mac::noErr);
        ASSERT_EQ(OpenFile(&file, 0, 0, 0), mac::noErr);
        ASSERT_EQ(mainDEMO.Load(plan.demoName), mac::noErr);
        const UInt32 length = mainDEMO.length;

        mainSEED = plan.otherSeed;
        mainDEMO.Play();
        EXPECT_EQ(mainSEED, plan.recordSeed);
        const std::vector<UInt64> hashes = play();
        // Every stored answer was asked for, and no more.
        EXPECT_EQ(mainDEMO.GetState(), Demo::kPlaying);
        EXPECT_EQ(mainDEMO.position, length);

        ASSERT_TRUE(replay::WriteReplayedRun(std::string(folder) + "/" + plan.hashFile, hashes, mainSEED));
    }

    struct SavedSprite {
        SpriteClass* sprite;
        UInt8 on;
        Rect oldRect;
    };
    struct {
        SInt32 demoBufferSize = 0;
        std::vector<SavedSprite> sprites;
        SpriteClass* curSprite = nullptr;
        std::vector<Frame> frames;
        Array<SInt16> maskTable;
        Array<char> keyChar, keyNum;
        HeroInfo info{};
        UInt8 armor[std::size(heroFILE.armor)]{};
        UInt8 videoFlipH = 0;
        SInt16 weapon = 0;
        HelpSystem help;
        ChopInfo chop{};
        InputData input{};
        Rect warpLeft{}, warpRight{};
        UInt8 heroCarried = 0, noMarkers = 0;
        std::array<UInt8, 5> flags{};
        Ptr stone = nullptr, water = nullptr;
        UInt32 seed = 0;
        Rect mainRect{};
        Point mouse{}, oldMouse{};
        Level* level = nullptr;
    } saved;
    RoomFixture room;
    KeyPad pad;
};

}  // namespace heroreplay
