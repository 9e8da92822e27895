// One full game tick (the animation tick, the logic tick and the drawn frame
// of the frame driver) in a 60 x 40 cell room built in code, with every
// sprite of every pool switched on (the creatures, fixtures, items, weapons,
// torches, clocks and sparks in actions their drawers draw) and the hero
// running, so that the camera moves every step; the frame driver draws the
// room's view, all nine layers, and the sprites into a 640 x 480 16-bit
// build pixmap and presents it. The room has one piece set of 128
// pieces of 32 x 32 pixels: opaque pieces, pieces with key-colour holes and
// empty cells, denser in the layers below the first drawn one (which the
// view caches) than above it. The engine is set up as the game starts it as
// far as the room needs: its home file is the application's resource file
// in the data folder the build makes (GH3_DATA_FOLDER), which holds the
// alpha pixmaps' grey ramp. The counters give the microseconds per tick and
// that time as a share of the 33.3 ms frame period of "Enhanced FPS"
// (percent), the tick split into logic (the animation and logic ticks),
// drawing (the frame driver up to presenting: the camera and the game view)
// and presenting (from FlushToScreen_GH on: the black-and-white dither or the
// video table when they apply, and the hand-over to the window, which this
// windowless benchmark has not), and per tick the sprites the logic moved
// (their rect changed) and stepped (their action or frame changed), so that
// a busy tick shows as one, and the mask probes made per tick: WallPixel's
// and CheckFloors' calls. The ticks run in play, with all 1024 sparks on and
// falling with gravity (landing, bouncing and drowning in the room's mask);
// sparks_us and sparks_share_pct give their step (from MoveSparks to the
// next step reported) per tick and as a share of the frame period. The creatures are alive and set going before
// every tick: the fighters walking, the pests as rats, vultures, spiders,
// hovering mosquitoes, birds and bottles in turn, the guard doors opening.
// Times are the thread's CPU time.
//
// The hit storm: the same tick with explosions spreading from every
// explosion slot and 8 rocks in flight across the view, over the same full
// pools, as a share of the frame period with the same counters.
//
// The golden frame: one drawn and presented frame of play (DrawGameView and
// FlushToScreen_GH) of the golden room (tests/game/render/GoldenRoom.h),
// the room the golden-frame test compares with its reference picture: a
// 40 x 15 cell room of ruins against a four-picture sky at 18:30 with its
// stars, wrapping in the view, the hero standing, the status bar with the
// room name and the lives glowing. Drawn with "Sprite Shadows" on, off, and
// in the black-and-white video mode, with the scene of fixtures and
// creatures, and with the scene of machinery (every free sprite on) plain and
// smoothed, each against the 33.3 ms frame period.
//
// The sky-blend phase: one step of the game clock's incremental sky repaint,
// BlendSprite of one fade value over the 640 x 480 sky rect (one phase of
// the ordered dissolve, 38,400 pixels), in nanoseconds per pixel written.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "bench/BurstTimer.h"
#include "engine/app/OpenGL.h"
#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"
#include "game/creatures/Pests.h"
#include "game/hero/HeroControl.h"
#include "game/render/Drawers.h"
#include "game/render/GameClock.h"
#include "game/render/GameView.h"
#include "game/render/SpriteDraw.h"
#include "game/render/StatusBar.h"
#include "game/render/SunMoonStars.h"
#include "game/rooms/RoomBackdrop.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "platform/ColorTables.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "tests/engine/OnePieceSetRoom.h"
#include "tests/game/render/GoldenRoom.h"
#include "tests/game/render/GoldenMachinery.h"
#include "tests/game/render/GoldenScene.h"

namespace {

constexpr double kFramePeriodMicroseconds = 33333.0;

constexpr SInt16 kPiece = 32;
constexpr SInt16 kAcross = 16, kDown = 8;  // the set's sheet, in pieces
constexpr UInt16 kBase = 0x0101;           // the set's first piece: row 1, column 1
constexpr UInt16 kKey = 0x7FFF;
constexpr SInt16 kLayers = 9;

// The piece of local number `local`: its row in the high byte, its column
// in the low one.
UInt16 Global(SInt32 local)
{
    return UInt16(kBase + (local / kAcross) * 256 + local % kAcross);
}

mac::PixMapHandle NewPixMap16(SInt16 w, SInt16 h)
{
    mac::PixMapHandle pm = nullptr;
    const Rect r{0, 0, h, w};
    CreatePixMap(16, &pm, &r, 1, 0, 1);
    return pm;
}

UInt16* Row16(mac::PixMapHandle pm, SInt32 y)
{
    return reinterpret_cast<UInt16*>((*pm)->baseAddr + y * ((*pm)->rowBytes & 0x7FFF));
}

struct RoomPixMaps {
    mac::PixMapHandle sheet = nullptr, build = nullptr, back = nullptr;
    // The creatures', objects' and torches' sheet, with its alpha map.
    mac::PixMapHandle sprites = nullptr;
};

// The piece set: local pieces 0-63 opaque (property 1), 64-127 with
// key-colour holes (property 2); every pixel a colour of its own.
PieceSet* BuildPieceSet(RoomPixMaps& pm)
{
    pm.sheet = NewPixMap16(kAcross * kPiece, kDown * kPiece);
    PieceSet* set = NewPieceSet("bench", kPiece, kBase, kAcross, kDown, pm.sheet);
    const UInt32 n = UInt32(set->numPieces);
    for (UInt32 i = n / 2; i < n; ++i) set->propTable[i] = 2;
    for (SInt32 local = 0; local < SInt32(n); ++local) {
        const Rect& r = set->rect[UInt32(local)];
        for (SInt32 y = 0; y < kPiece; ++y) {
            UInt16* row = Row16(pm.sheet, r.top + y) + r.left;
            for (SInt32 x = 0; x < kPiece; ++x) {
                UInt16 c = UInt16((local * 997 + y * 31 + x * 7) & 0x7FFF);
                if (c == kKey || (local >= SInt32(n / 2) && (x / 4 + y / 4 + local) % 3 == 0)) c = kKey;
                row[x] = c;
            }
        }
    }
    return set;
}

// The application record and the home file, as the game's start-up makes
// them: the program stands in the data folder, as the game does. False when
// the data folder has no application resource file.
bool SetUpEngine()
{
    static bool done = false;
    if (done) return homeFILE.refNum != mac::kSystemResFile;
    done = true;
    const std::string appFile = std::string(GH3_DATA_FOLDER) + "/Gloamhold 3.rsrc";
    if (!std::filesystem::is_regular_file(appFile)) return false;
    mac::SetApplicationPathForTesting(appFile.c_str());
    APPL.SetName("Gloamhold 3"_p, "GH3"_p);
    APPL.SetCreatorCode(kGameCreator);
    APPL.gameDepth = 16;
    APPL.auxDepth = 16;
    SetUpHomeFile();
    return homeFILE.refNum != mac::kSystemResFile;
}

// SetUpEngine for a benchmark: false, with the benchmark skipped, when the
// engine cannot be set up.
bool EngineReady(benchmark::State& state)
{
    if (SetUpEngine()) return true;
    state.SkipWithError("no application resource file in " GH3_DATA_FOLDER " (build the target gh3_data)");
    return false;
}

// Every frame of the action's array 32 x 32 at the sheet's corner (the
// animation steps through them).
void SizeFrames(SInt16 action)
{
    for (SInt32 i = 0; const Frame* f = FrameAt(frameLIST[action], i); ++i)
        const_cast<Frame*>(f)->setFrame(0, 0, 32, 32);
}

// Each pool drawn by the creature and object drawers in an action its
// drawer draws, the sheets they draw from all one sheet.
template <class Pool>
void Dress(Pool& pool, SInt16 action, mac::PixMapHandle sheet, SInt8 kind = 0)
{
    SizeFrames(action);
    for (UInt32 k = 0; k < pool.Size(); ++k) {
        pool[k].action = action;
        pool[k].SetFrame(frameLIST[action]);
        pool[k].frameIndex = 0;
        pool[k].pixMap = sheet;
        pool[k].kind = UInt8(kind);
        pool[k].facing = 1;
        pool[k].spriteColor.Reset();
    }
}

// The pests' kinds in turn over the pool, each in an action of its own.
struct PestLook {
    UInt8 kind;
    SInt16 action;
};
const PestLook kPestLooks[] = {{kPestRat, ratwalkFRAME_ID},       {kPestVulture, vultflapFRAME_ID},
                               {kPestSpider, spiderFRAME_ID},     {kPestMosquito, mosquitoFRAME_ID},
                               {kPestBird, killbirdFRAME_ID},     {kPestBottle, bottleFRAME_ID}};

void DressPools(mac::PixMapHandle sheet)
{
    SetupFrames();
    for (mac::PixMapHandle* p : {&enemyPMAP, &specPMAP, &otherPMAP, &torchPMAP})
        if (!*p) *p = sheet;
    Dress(_GUARD, guardwalkFRAME_ID, sheet);
    Dress(_ARROW, arrowFRAME_ID, sheet);
    Dress(_MUTANT, mutwalkFRAME_ID, sheet);
    Dress(_PEST, ratwalkFRAME_ID, sheet, 2);
    Dress(_BROOM, broomFRAME_ID, sheet);
    Dress(_EYE, burneyeFRAME_ID, sheet);
    Dress(_HENCH, noactionFRAME_ID, sheet);
    Dress(_CROW, crowflyFRAME_ID, sheet);
    Dress(_ENEMY, buckethopFRAME_ID, sheet);
    Dress(_TORCH, flameFRAME_ID, sheet);
    Dress(_WEAP, maceFRAME_ID, sheet);
    Dress(_EXTRA, wallclockFRAME_ID, sheet);
    Dress(_ITEM, noactionFRAME_ID, sheet, 1);
    Dress(_GDOOR, doorFRAME_ID, sheet);
    for (const PestLook& look : kPestLooks) SizeFrames(look.action);
    SizeFrames(bombfireFRAME_ID);
    SizeFrames(rockFRAME_ID);
    // The switch draws only as a chain or a lever.
    SWITCH.action = chainFRAME_ID;
    SizeFrames(chainFRAME_ID);
    SWITCH.SetFrame(frameLIST[chainFRAME_ID]);
    SWITCH.frameIndex = 0;
}

// A creature alive with full health, going the way it faces.
void Enliven(SpriteGH& c)
{
    c.alive = 1;
    c.health = 100;
    c.velH = 2 * c.facing;
}

// The creatures alive and set going (after the view scan or a hit took them
// off): the pools of fighters and small creatures, the pests by kind in turn
// (a hovering mosquito on its own point), the guard doors opening.
void SetCreaturesGoing()
{
    for (Array<SpriteGH>* pool : {&_GUARD, &_MUTANT, &_BROOM, &_EYE, &_CROW, &_ENEMY})
        for (UInt32 k = 0; k < pool->Size(); ++k) Enliven((*pool)[k]);
    for (UInt32 k = 0; k < _HENCH.Size(); ++k) Enliven(_HENCH[k]);
    for (UInt32 k = 0; k < _PEST.Size(); ++k) {
        SpriteGH& p = _PEST[k];
        const PestLook& look = kPestLooks[k % std::size(kPestLooks)];
        if (p.action != look.action) {
            p.action = look.action;
            p.SetFrame(frameLIST[look.action]);
            p.frameIndex = 0;
        }
        p.kind = look.kind;
        Enliven(p);
        p.held = look.kind == kPestMosquito ? 1 : 0;
        p.momentum.h = p.momentumTarget.h = SInt16((p.rect.left + p.rect.right) / 2);
        p.momentum.v = p.momentumTarget.v = SInt16((p.rect.top + p.rect.bottom) / 2);
    }
    for (UInt32 k = 0; k < _GDOOR.Size(); ++k) _GDOOR[k].frameIndex = 1;
}

// Every sprite on and spread over the view, and the sparks: the view
// activation switches off what falls outside the active area as the camera
// runs on, so they are spread again before every tick.
void SpreadInView()
{
    SInt16 vx, vy;
    mainLEVEL.GetXY(&vx, &vy);
    SInt16 i = 0;
    for (SpriteClass* s = firstSPRITE; s; s = s->links.next, ++i) {
        if (s == &HERO) continue;
        const SInt16 h = SInt16(vx + (i * 37) % 600), v = SInt16(vy + (i * 53) % 400);
        s->rect = Rect{v, h, SInt16(v + 32), SInt16(h + 32)};
        s->on = 1;
    }
    // The sparks fall with gravity, each at its own speed, some drifting
    // sideways, so that they land, bounce and drown in the room's mask.
    for (UInt32 k = 0; k < _SPARK.Size(); ++k) {
        Spark& spark = _SPARK[k];
        spark.on = 1;
        spark.h = SInt32(vx + (k * 41) % 640) * 256;
        spark.v = SInt32(vy + (k * 29) % 440) * 256;
        spark.color.red = spark.color.green = 31;
        spark.color.blue = 8;
        spark.color.alpha = UInt16(k % 2 ? 32 : 20);
        spark.gravity = 1;
        spark.speedFactor = UInt8(1 + k % 12);
        spark.velH = SInt32(k % 7) * 96 - 288;
        spark.velV = 256 + SInt32(k % 9) * 512;
    }
}

void BuildRoom(RoomPixMaps& pm)
{
    UseOnePieceSet(mainLEVEL, BuildPieceSet(pm), kPiece, 60, 40);
    // The layers below the first drawn one are mostly filled (the view
    // caches them); above it a piece in one cell of four or so.
    UInt32 seed = 2024;
    for (SInt32 l = 0; l < kLayers; ++l)
        for (SInt32 i = 0; i < mainLEVEL.numPieces; ++i) {
            seed = seed * 1103515245u + 12345u;
            const UInt32 r = (seed >> 16) % 100;
            const SInt32 local = SInt32((seed >> 8) % 64);
            UInt16 p = 0;
            if (r < UInt32(l < 4 ? 25 : 5))
                p = Global(local);
            else if (r < UInt32(l < 4 ? 70 : 25))
                p = Global(64 + local);
            mainLEVEL.piece[UInt32(l)][UInt32(i)] = p;
        }
    pm.build = NewPixMap16(640, 480);
    pm.back = NewPixMap16(640, 480);
    for (SInt32 y = 0; y < 480; ++y) {
        UInt16* row = Row16(pm.back, y);
        for (SInt32 x = 0; x < 640; ++x) row[x] = UInt16((x * 3 + y * 5) & 0x3FFF);
    }
    mainLEVEL.destRect = viewRECT;
    mainLEVEL.SetDestRect(&viewRECT);
    mainLEVEL.SetDestPmap(pm.build);
    mainLEVEL.SetBackPmap(pm.back);
    // The sprites are drawn into the build pixmap too.
    buildPMAP = pm.build;
    APPL.level = &mainLEVEL;
    SetCameraView();
    // Every sprite on; the creatures, fixtures and objects in an action
    // their drawers draw, from one sheet of their own.
    pm.sprites = goldenroom::NewPixMap(64, 64, true);
    for (SInt16 y = 0; y < 64; ++y)
        for (SInt16 x = 0; x < 64; ++x) {
            goldenroom::Px(pm.sprites, x, y) = UInt16((x * 11 + y * 7) & 0x3FFF);
            goldenroom::Alpha(pm.sprites, x, y) = UInt8((x + y) % 33);
        }
    DressPools(pm.sprites);
    SpreadInView();
    HERO.alive = 1;
    HERO.action = 155;  // running
    HERO.velH = 6;
    HERO.rect = Rect{600, 200, 664, 232};
    CheckHeroScroll(1);
    UpdateScrollView(1);
    PREFS.enhancedFPS = 1;
    gamePAUSE = gameOVER = 0;
}

// Runs `timed` then `untimed` once an iteration and returns the mean time
// `timed` took, in seconds of the thread's CPU time.
template <class Timed, class Untimed>
double MeanSeconds(benchmark::State& state, Timed timed, Untimed untimed)
{
    double seconds = 0.0;
    SInt64 runs = 0;
    for (auto _ : state) {
        seconds += TimeOnce(timed);
        ++runs;
        untimed();
    }
    return runs ? seconds / double(runs) : 0.0;
}

// Where the frame driver starts presenting, and the time from the sparks'
// step up to the next step reported: the step trace reports each step by
// name before it runs.
double presentStart = 0.0;
double sparksStart = 0.0, sparksSeconds = 0.0;
void MarkSteps(const char* step)
{
    const bool sparks = std::strcmp(step, "MoveSparks()") == 0;
    const bool presenting = std::strcmp(step, "FlushToScreen_GH()") == 0;
    if (sparksStart == 0.0 && !sparks && !presenting) return;  // no clock read for the other steps
    const double now = ThreadSeconds();
    if (sparksStart != 0.0) sparksSeconds += now - sparksStart;
    sparksStart = sparks ? now : 0.0;
    if (presenting) presentStart = now;
}

// What the logic did to the sprites of the global list in one tick: how
// many it moved and how many it stepped (a new action or frame).
struct SpriteChanges {
    struct Seen {
        Rect rect;
        SInt16 action;
        SInt8 frameIndex;
    };
    std::vector<Seen> before;

    void Note()
    {
        before.clear();
        for (const SpriteClass* s = firstSPRITE; s; s = s->links.next)
            before.push_back({s->rect, s->action, s->frameIndex});
    }
    void Count(double& moved, double& stepped) const
    {
        std::size_t i = 0;
        for (const SpriteClass* s = firstSPRITE; s && i < before.size(); s = s->links.next, ++i) {
            const Seen& b = before[i];
            if (!mac::EqualRect(&s->rect, &b.rect)) moved += 1;
            if (s->action != b.action || s->frameIndex != b.frameIndex) stepped += 1;
        }
    }
};

// Runs game ticks (the animation and logic ticks, then the drawn frame) in
// the benchmark room, `before` each one untimed after the creatures are set
// going again, and reports their time as above.
template <class Before>
void RunTicks(benchmark::State& state, Before before)
{
    if (!EngineReady(state)) return;
    RoomPixMaps pixmaps;
    BuildRoom(pixmaps);
    SetCreaturesGoing();
    GameLoop();  // untimed: the first logic tick pays for what the game sets up on first use
    double logic = 0, drawing = 0, presenting = 0, moved = 0, stepped = 0, wallPixels = 0, floorChecks = 0;
    SInt64 ticks = 0;
    SpriteChanges changes;
    gameStepTRACE = MarkSteps;
    sparksSeconds = 0.0;
    // In play, as the game runs its ticks: the sparks read the room's mask.
    const UInt8 savedPlay = gamePLAY;
    gamePLAY = 1;
    SpreadInView();
    SetCreaturesGoing();
    before();
    for (auto _ : state) {
        changes.Note();
        const UInt32 wallPixelsBefore = wallPixelCALLS, floorChecksBefore = checkFloorsCALLS;
        const double start = ThreadSeconds();
        AnimationLoop();
        GameLoop();
        benchmark::ClobberMemory();
        const double drawStart = ThreadSeconds();
        presentStart = 0.0;
        GraphicsLoop();
        benchmark::ClobberMemory();
        const double end = ThreadSeconds();
        if (presentStart == 0.0) presentStart = end;  // nothing presented
        logic += drawStart - start;
        drawing += presentStart - drawStart;
        presenting += end - presentStart;
        wallPixels += double(wallPixelCALLS - wallPixelsBefore);
        floorChecks += double(checkFloorsCALLS - floorChecksBefore);
        changes.Count(moved, stepped);
        ++ticks;
        // Untimed: keep the hero inside the room, running back and forth,
        // the sprites spread over the view and the creatures going.
        OffsetSprite(HERO, SInt16(HERO.velH), 0);
        if (HERO.rect.right > 1880 || HERO.rect.left < 40) HERO.velH = -HERO.velH;
        SpreadInView();
        SetCreaturesGoing();
        before();
    }
    gameStepTRACE = nullptr;
    gamePLAY = savedPlay;
    const double n = ticks ? double(ticks) : 1.0;
    const double us = (logic + drawing + presenting) * 1e6 / n;
    state.counters["us_per_tick"] = us;
    state.counters["frame_share_pct"] = 100.0 * us / kFramePeriodMicroseconds;
    state.counters["logic_us"] = logic * 1e6 / n;
    state.counters["drawing_us"] = drawing * 1e6 / n;
    state.counters["presenting_us"] = presenting * 1e6 / n;
    state.counters["sparks_us"] = sparksSeconds * 1e6 / n;
    state.counters["sparks_share_pct"] = 100.0 * sparksSeconds * 1e6 / n / kFramePeriodMicroseconds;
    state.counters["sprites_moved"] = moved / n;
    state.counters["sprites_stepped"] = stepped / n;
    state.counters["wall_pixels"] = wallPixels / n;
    state.counters["check_floors"] = floorChecks / n;
    mainLEVEL.Dispose();
    APPL.level = nullptr;
    DestroyPixMap(&pixmaps.sheet);
    DestroyPixMap(&pixmaps.build);
    DestroyPixMap(&pixmaps.back);
    for (mac::PixMapHandle* p : {&enemyPMAP, &specPMAP, &otherPMAP, &torchPMAP})
        if (*p == pixmaps.sprites) *p = nullptr;
    buildPMAP = nullptr;
    DestroyPixMap(&pixmaps.sprites);
}

void BM_GameTick(benchmark::State& state)
{
    RunTicks(state, [] {});
}
BENCHMARK(BM_GameTick);

// Explosion arms spreading from every slot of the explosion pool, each a
// line of fire in one of the eight directions, and 8 rocks flying across
// the view in turn left and right, all over the full pools.
void StartHitStorm()
{
    for (UInt32 k = 0; k < _EXPL.Size(); ++k) {
        SpriteGH& arm = _EXPL[k];
        arm.action = bombfireFRAME_ID;
        arm.SetFrame(frameLIST[bombfireFRAME_ID]);
        arm.frameIndex = 0;
        arm.stepCount = 0;
        arm.alive = 1;
        arm.animDir = 1;
        static constexpr SInt8 kDirections[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
        arm.facing = kDirections[k % 8][0];
        arm.vDirection = kDirections[k % 8][1];
        arm.counter = 3;
        arm.marked = 0;
    }
    constexpr UInt32 kRocks = 8;
    for (UInt32 k = 0; k < _ROCK.Size(); ++k) {
        SpriteGH& rock = _ROCK[k];
        if (k >= kRocks) {
            rock.on = 0;
            continue;
        }
        rock.action = rockFRAME_ID;
        rock.SetFrame(frameLIST[rockFRAME_ID]);
        rock.frameIndex = 0;
        rock.held = rock.dropping = 0;
        rock.alive = 1;
        rock.angle = k % 2 ? 180 : 0;
        rock.speed = 12;
        rock.gravity = 0.0f;
        rock.velH = rock.velV = 0;
        rock.posH = SInt32((rock.rect.left + rock.rect.right) / 2) * 256;
        rock.posV = SInt32((rock.rect.top + rock.rect.bottom) / 2) * 256;
    }
}

void BM_GameHitStorm(benchmark::State& state)
{
    RunTicks(state, StartHitStorm);
}
BENCHMARK(BM_GameHitStorm);

// ---------------------------------------------------------------------------
// The golden frame

// The golden room for a benchmark: false, with the benchmark skipped, when
// it cannot be made.
bool BuildGoldenRoom(benchmark::State& state, goldenroom::GoldenRoom& room)
{
    if (!EngineReady(state)) return false;
    if (room.Build()) return true;
    state.SkipWithError("the golden room's pixmaps could not be made");
    return false;
}

// variant 0: "Sprite Shadows" on; 1: off; 2: the black-and-white video mode
// (shadows on); 3: shadows on, with the scene of fixtures and creatures;
// 4: shadows on, with the scene of machinery (every free sprite on: the
// chandelier, both ropes, the blade, the catapult and its bowl); 5: the
// same with "Smooth Scaling".
void BM_GoldenFrame(benchmark::State& state, int variant)
{
    goldenroom::GoldenRoom room;
    if (!BuildGoldenRoom(state, room)) return;
    goldenroom::GoldenScene scene;
    goldenroom::GoldenMachinery machinery;
    if ((variant == 3 && !scene.Add()) || (variant >= 4 && !machinery.Add())) {
        state.SkipWithError("the scene's sheets could not be made");
        return;
    }
    PREFS.spriteShadows = variant == 1 ? 0 : 1;
    PREFS.smoothScaling = variant == 5 ? 1 : 0;
    heroFILE.videoMode = variant == 2 ? 3 : 0;
    goldenroom::GoldenRoom::PrepareFrame();
    NormBright_GL();
    const double seconds = MeanSeconds(
        state,
        [] {
            DrawGameView();
            FlushToScreen_GH();
        },
        [] {});
    const double us = seconds * 1e6;
    state.counters["us_per_frame"] = us;
    state.counters["frame_share_pct"] = 100.0 * us / kFramePeriodMicroseconds;
}
BENCHMARK_CAPTURE(BM_GoldenFrame, shadows_on, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GoldenFrame, shadows_off, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GoldenFrame, black_and_white, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GoldenFrame, scene, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GoldenFrame, machinery, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GoldenFrame, machinery_smooth, 5)->Unit(benchmark::kMicrosecond);

// One fade value of the incremental sky repaint: one phase of the dissolve
// over the whole sky rect, from the dusk and night pictures of the golden
// frame's sky into the scene.
void BM_SkyBlendPhase(benchmark::State& state)
{
    goldenroom::GoldenRoom room;
    if (!BuildGoldenRoom(state, room)) return;
    const SkyMap& sky = mainLEVEL.sky;
    const Rect screen{0, 0, 480, 640};
    constexpr double kPixelsPerPhase = 640.0 * 480.0 / 8.0;
    SInt32 fade = 1;  // 1..255: fade 0 paints nothing
    const double seconds = MeanSeconds(
        state,
        [&] { BlendSprite(sky.skyPmap[1], sky.skyPmap[2], scenePMAP, &screen, &screen, &screen, &screen, fade, 0); },
        [&] { fade = fade % 255 + 1; });
    state.counters["ns_per_pixel"] = seconds * 1e9 / kPixelsPerPhase;
    state.counters["us_per_phase"] = seconds * 1e6;
}
BENCHMARK(BM_SkyBlendPhase)->Unit(benchmark::kMicrosecond);

}  // namespace
