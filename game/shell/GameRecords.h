// The records that travel with the game's sprites: the per-tick input
// flags, the rotated free sprites (ropes, chandelier, flying machine),
// sparks, creature generators, the flying machine's state, the fireplace, the
// sky colours and the room's extra data. The momentum point of swarming and
// homing objects is the engine's MomentumPoint (engine/Geometry.h).
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/PLISTs.h"
#include "engine/gfx/Sprites.h"
#include "engine/core/Templates.h"
#include "engine/core/TextBuffer.h"
#include "game/render/GameView.h"
#include "platform/MacTypes.h"

// The per-tick input flags that the controller hooks fill and the hero
// control reads (each control is its configured key OR the flag here).
struct InputData {
    UInt8 left{};
    UInt8 right{};
    UInt8 up{};
    UInt8 down{};
    UInt8 jump{};
    UInt8 shoot{};
    UInt8 action{};
    UInt8 actionLatch{};  // owned by the hero's action handling: one press acts once
    UInt8 duck{};
    UInt8 aimUp{};
    UInt8 aimDown{};
    SInt16 aimStep{};     // vertical analogue aim -64..64 carried to the virtual mouse
    UInt8 teleport{};
    UInt8 weapon{};
    UInt8 pause{};        // a one-pass pulse
    UInt8 escape{};
    SInt16 aimV{};        // vertical analogue aim -64..64
    SInt16 aimH{};        // horizontal analogue aim -64..64

    InputData() { Reset(); }
    // Clears the button flags; the four directions, actionLatch and the
    // analogue values stay.
    void Reset();
};

// A sprite drawn as a rotated, texture-mapped quadrilateral (the ropes, the
// chandelier, the swinging blade, the catapult, the flying machine). Not an
// engine sprite: it is not in the sprite list.
struct FreeSprite {
    SInt16 state[3]{};      // the chandelier's placement sets the first to 1
    SInt32 motion[4]{};     // physics of ropes, chandelier and flying machine
    UInt8 physFlags[8]{};
    UInt8 active{};         // in play; drawing and motion skip it otherwise
    UInt8 shown{};          // set with active; tested by the hero's rope code
    UInt8 moreFlags[3]{};
    Rect hitRect{};       // the mover's hit area (the blade), room pixels
    Rect clipRect{};        // room pixels
    Rect* clip{};           // null: the whole view; else drawClip
    Rect drawClip{};        // view coordinates (SetDrawRect)
    float angularSpeed{};   // degrees per tick
    FreeRect shape{};       // room pixels
    FreeRect prevShape{};   // last tick's
    FreeRect drawShape{};   // shape in view coordinates (SetDrawRect)
    SInt16 moveDeltaV{};
    SInt16 moveDeltaH{};
    float angle{};          // degrees
    float prevAngle{};

    FreeSprite() { Reset(); }

    // Clears the state, motion, flags, clip pointer, speed, deltas and
    // angles; the three quadrilaterals and the two clip rects stay.
    void Reset();
    void Activate();
    // Takes *r as the clip (when given) and makes the draw clip current.
    void SetClip(const Rect* r);
    // The current room's view as the clip; the draw clip current.
    void ResetClip();
    // For an active free sprite: drawShape and drawClip from shape and
    // clipRect, moved into the destination and the clip cut to it.
    void SetDrawRect();
    void StartAngle(float a) { angle = prevAngle = a; }
    // A new angle: the current one becomes the previous one.
    void ChangeAngle(float a)
    {
        prevAngle = angle;
        angle = a;
    }
    float Angle() const { return angle; }
    float PrevAngle() const { return prevAngle; }
    Rect GetBounds() const { return shape.GetBounds(); }
};

// The flying machine's wreck (freeCHOP) keeps the frame-list index of its
// picture in state[0] and its motion in these bytes of physFlags; `active`
// is its moving flag.
enum WreckFlag : UInt8 {
    kWreckSpeedH = 0,   // signed: pixels per tick
    kWreckSpeedV = 1,   // signed: pixels per tick
    kWreckSpinDir = 2,  // signed: +1 or -1, the way it turns
    kWreckSettled = 3   // it came to rest in water or trees
};

// Moves the free sprite's shape and adds the move to its deltas.
void OffsetFreeSprite(FreeSprite* f, SInt16 dh, SInt16 dv);

// One spark: a coloured pixel thrown from a point (game/creatures/Sparks.h
// makes and moves it, the game view plots it).
struct Spark {
    RGBAColor color{};   // channels 0..31; alpha is life (ticks) and opacity
    SInt32 h{};          // 24.8 fixed point, room pixels
    SInt32 v{};
    SInt32 speed{};      // 24.8: the magnitude drawn at emission
    SInt32 velH{};       // 24.8 per tick: speed x cos(angle) >> 8
    SInt32 velV{};       // 24.8 per tick, down positive: speed x sin(angle) >> 8
    SInt16 angle{};      // degrees, 0 right, 90 down: 0..360
    SInt16 drawH{};      // view coordinates (SetDrawLoc)
    SInt16 drawV{};
    UInt8 sparkle{};     // unused
    UInt8 speedFactor{}; // the speed byte: emission speed in whole pixels; scales the gravity
    UInt8 on{};
    UInt8 gravity{};     // falls, bounces on floors and drowns

    // drawH, drawV = the position's whole pixels moved into the current
    // room's destination (the view's offset taken off).
    void SetDrawLoc();
};

// A creature generator placed from a room marker. A plain record: no
// constructor; the pool starts zeroed.
struct Generator {
    Rect cellRect{};       // placement area; kept by Reset
    SInt16 pointH{};       // where it makes things
    SInt16 pointV{};
    SInt16 spawnType{};    // what it makes (a frame id or an item kind)
    SInt8 count{};         // its creatures now on
    SInt8 maxCount{};      // most of them on at once
    SInt8 facing{};        // spawn direction, 1 or -1
    SInt8 ropes{};
    SInt16 minDelay{};     // countdown range; kept by Reset
    UInt16 countdown{};    // ticks until it next acts
    UInt16 chance{};       // 1 in chance per tick (0 always)
    SInt16 maxDelay{};     // kept by Reset
    SInt16 placeData[3]{}; // kept by Reset
    SInt32 rate{};         // 0..256, shortens the next delay
    UInt8 enabled{};       // the slot is in use
    UInt8 stream{};        // keeps producing
    UInt8 onFloor{};
    Ptr doorTable{};       // colour table of the guard doors it opens
    SInt32 stampCell{};    // cell of the marker it came from; -1 none
    UInt16 stamp{};        // that marker's piece

    // Clears everything but cellRect, minDelay, maxDelay and placeData;
    // stampCell becomes -1 (none).
    void Reset();
};

// The flying machine's state bytes.
struct ChopInfo {
    UInt8 liftOff{};
    UInt8 propView{};
    UInt8 engineOn{};
    UInt8 stalled{};
    UInt8 spare{};
    UInt8 broken{};
    UInt8 fuelTicks{};
    SInt8 drift{};
    SInt8 driftTarget{};
    UInt8 sputters{};
    UInt8 checkpoints{};

    void Reset();
};

// The fireplace puzzle: its room flag, its stage, the rippling flames.
struct Fireplace {
    UInt8 on{};     // the current room is the fireplace room
    UInt8 stage{};
    RippleInfo ripple{};
    Rect flameRect{};
    Rect sourceRect{};
    Rect maskRect{};
    Rect rippleRect{};
    Rect backFireRect{};
    mac::PixMapHandle alphaPixMap{};

    // Both state bytes 0, the ripple initialised; the rects stay.
    void Init();
};

// The options record of the custom levels file in use, from its 'data'
// resource "Options": a byte, the level key and the name of the file's first
// room (length-prefixed, at most 31 characters each; empty when unusable).
struct FilePrefs {
    UInt8 flags{};
    Str31 levelKey{};
    Str31 firstRoom{};
};

// A sky colour.
struct SkyInfo {
    RGBAColor color{};
};

// The room's extra data: its extra property list, the exits, combination
// and switch tables that the room entry fills, and the per-room state the
// game keeps beside them (one record, levelEXTRA, reused for every room).
class LevelExtra {
public:
    LevelExtra();
    ~LevelExtra();
    LevelExtra(const LevelExtra&) = delete;
    LevelExtra& operator=(const LevelExtra&) = delete;

    // At the start of a game: the fall room empty, the laboratory flag, the
    // counters, timers, flags and stair pieces 0, the combination and the
    // fireplace's heat cleared.
    void Init();

    PlistTag plist;
    PlistTag* piecesTag{};  // the text's "Pieces" dictionary; null when none
    Array<SInt16> sideExit;   // "Left", "Right", "Top", "Bottom"; 0 none
    Array<SInt16> sideExit2;  // the second exit of each side
    Array<SInt16> doorExit;   // "Door0" .. "Door7": door stamp 1792 + n leads there
    Str255 fallRoom{};        // entered by falling out of the bottom; empty: the fall kills
    UInt8 lightningCount{};   // the storm clouds' lightning countdown
    UInt8 lockCount{};        // lock kinds in the room; 0 none
    SInt8 rightLock{};        // the lock that opens, 0 .. lockCount - 1
    UInt8 ambientOn{};
    UInt8 bigEcho{};
    UInt8 smallEcho{};
    UInt8 bigBirdPlaced{};
    UInt8 scrollForeground{};
    UInt16 creatureTimer{};  // ticks until the next flying pest
    UInt16 bigBirdTimer{};
    UInt16 bigBirdPeriod{};
    UInt16 snakeTimer{};
    UInt8 inLaboratory{};
    UInt8 hasWater{};
    UInt8 hasTangledRoots{};
    UInt8 noMarkers{};       // parachuting mutants drop: no exit markers meanwhile
    UInt8 parachuteCount{};  // mutants still to drop
    UInt8 switchProgress{};  // switches of the combination pressed so far
    UInt8 comboDone{};
    Array<char> comboMatch;
    Array<char> comboSwitch;
    Array<UInt8> switchReady;
    Array<UInt8> startSwitch;
    UInt8 trapKeySide{};     // which kind of key hook is trapped (0 or 1)
    UInt8 heroCarried{};     // a creature carries the hero
    UInt8 bucketPouring{};   // a bucket is being tipped
    UInt8 flyerKind[3]{};    // the room's flying pests
    Rect flyerZone{};        // where flying pests and the big bird act
    SInt8 fireHeat{};        // fireplace heat: burns from 12, opens the secret above 79
    UInt8 fireCool{};        // cool-down phase below 12: cools every second tick
    Rect fireRect{};         // the fireplace's rect, room pixels
    UInt16 fireCell{};       // the fireplace's cell of layer 4
    Array<UInt8> bombWall;   // per cell: the bomb-wall marks
    UInt16 stairPiece[2]{};  // the room's own stair pieces; 0 none
    SInt16 originV{}, originH{};  // the editor's resize origin
    Rect backStripRect{};
    UInt8 backStripKind{};
    UInt8 backStripLoaded{};
    TextBuffer text;  // the extra text as read from the room record
};
