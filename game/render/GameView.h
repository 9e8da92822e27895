// Game view rendering: the drawn frame, its presentation and fades, the
// status bar, the game clock and the hero's health and lives.
#pragma once

#include "game/render/ScreenEffects.h"
#include "game/render/StatusBar.h"
#include "game/shell/GameHooks.h"
#include "platform/MacTypes.h"

namespace mac {
struct PixMap;
}

// The game view on the screen: the room is drawn into it, the status bar
// lies below it.
extern Rect viewRECT;

// Seconds to logic ticks (15 a second): seconds x 60 / 4 in single
// precision, truncated toward zero. A count beyond a signed 16-bit one
// saturates at -32767 or 32767; NaN gives 0.
SInt16 GameSecs(float seconds);
// Logic ticks to whole seconds: ticks / 15, the fraction dropped.
float DelaySecs(SInt32 ticks);
// step + 2 x step + ... over the multiples of step below limit; 0 when step
// is not below limit. The multiple runs in a signed byte: limit above 127 or
// a step of 0 or less gives 0.
SInt32 SumSpeed(SInt16 limit, SInt8 step);

// Prepares the view of a room just (re)started: camera, sky and caches.
void SetupGameView();
// One whole frame of play into buildPMAP.
void DrawGameView();
// Presents buildPMAP.
void FlushToScreen_GH();
// Draws the status bar into buildPMAP.
void DrawStatusBar();
// The sun and moon to their places for the game clock.
void MoveSunMoon();
// Switches off every game object: every listed sprite, the sparks, the ropes
// and the other free sprites, the generators; both boss pixmaps are free
// again. With keepWeapon the lowest loose weapon the hero dropped to keep
// (carryOver) stays on. The training marker keeps its state either way.
void ClearSprites(UInt8 keepWeapon);
void DayNightProcess();
// Adds delta to the hero's health, held to 0..100; nothing once the villain
// is defeated.
void HeroHealth(SInt16 delta);
// When the hero is dead and no training help runs: one life taken and
// redrawn, or with none left, GameOver.
void HeroLoseLife();
// The score recomputed; when it rose (with the bonus sound if asked) it is
// redrawn, blinks and marks the game for saving.
void CheckScore(UInt8 playSound);
// Redraws the status bar's gas counter from the hero file.
void DisplayGas();
// Stores power 0 to 3 (shield, fireball, stoneball, orb) in the hero file
// with the given state and starts its status-bar animation (StatusBar.h).
void StatusPower(SInt8 power, UInt8 state);
void BuildStatusBar();
// Lays out the status bar's rects in the strip below the view; once, at
// start-up.
void SetupStatusBar();
void CalcSkyColors();
void UpdateSkyColors(UInt8 redraw);

// ---------------------------------------------------------------------------
// Free quadrilaterals: the shapes that free sprites are drawn on.

class Frame;

// One vertex: position in whole pixels and the matching texture point.
struct FreeVertex {
    SInt32 h;
    SInt32 v;
    SInt32 texH;
    SInt32 texV;
};

// A quadrilateral that can be moved, rotated about a point and scaled.
// Corners 0..3 run clockwise from the top-left; fixH/fixV (24.8) are the
// master copy of the unrotated shape.
struct FreeRect {
    SInt32 fixH[4]{};
    SInt32 fixV[4]{};
    FreeVertex poly[12]{};  // the shape clipped against polyClip
    const Rect* polyClip{};  // null whenever the shape changed since
    Ptr texBase{};
    SInt32 texRowBytes{};
    SInt16 texWidth{};   // the texture pixmap's size: texels outside it are
    SInt16 texHeight{};  // never read (0 x 0 without a texture)
    Frame* frame{};
    FreeVertex corner[4]{};  // the drawn corners
    SInt32 centerH{};        // rotation centre, 24.8
    SInt32 centerV{};
    SInt8 polyCount{};
    Point alignPt[8]{};
    Point rotPoint{};
    char rotIndex{};
    SInt32 scale{};          // 16.16
    float angle{};

    FreeRect()
    {
        Reset();
        scale = 0xFFFF;
    }
    void Reset() { rotIndex = 0; }
    // The rect of the unrotated shape: corners 0 and 2 in whole pixels.
    Rect GetBounds() const;
    // The box of the four drawn corners; its right and bottom are the
    // largest coordinates themselves, not one past them.
    Rect GetDrawVertexBounds() const;
};

// Moves the corners and the rotation centre by (dh, dv) pixels; the turned
// align points stay. The rest of the family: game/render/FreeQuads.h.
void OffsetFreeRect(FreeRect& r, SInt16 dh, SInt16 dv);
// The shape setters. The corners of a width x height rect centred on (h, v),
// halves toward zero (the rotation centre is left alone).
void CenterFreeRect(FreeRect& r, SInt16 h, SInt16 v, SInt16 width, SInt16 height);
// Texture corners 0..3 = (left, top), (right, top), (right, bottom), (left,
// bottom) of a rect of the texture, or of four numbers (a mirrored picture
// passes its right before its left).
void SetTextureRect(FreeRect& r, const Rect& texture);
void SetTextureRect2(FreeRect& r, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
// The rotation centre at (h, v).
void StartFreeRect(FreeRect& r, SInt16 h, SInt16 v);
// The picture the texture corners point into (its first pixel, row bytes
// and size); a null pixmap changes nothing.
void SetFreeRectTexture(FreeRect& r, mac::PixMap** pixmap);

// The oscillator of one band of a water ripple.
struct RippleInfo {
    SInt16 target{};
    SInt16 velocity{};
    SInt16 phase{};
    SInt16 scale{};

    void Init() { target = velocity = phase = scale = 0; }
};

// The rect of the last scaled hedge-maze strip (in mazeStripPMAP).
extern Rect oldMazePict;

// The game clock's state: whether it runs (from start-up on), whether the
// stars have been switched on for the night, the tick count it last
// advanced from.
struct TimeInfo {
    UInt8 running;
    UInt8 starsShown;
    UInt32 tickStamp;
};
extern TimeInfo timeINFO;

// The running game clock (day and night); the hero profile saves and restores it.
extern Time gameTIME;
