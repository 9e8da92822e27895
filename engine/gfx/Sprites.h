// The engine's sprites as far as drawing and moving them goes, the colour
// records the sprite blits take, and small rect and port helpers used all over
// the drawing code.
#pragma once

#include "engine/core/Templates.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// ---------------------------------------------------------------------------
// Colour records

// A colour record whose four components act as factors on the pixels an RGB
// blit draws (each read as a signed 16-bit value): red, green and blue 0..64
// with 32 unchanged (below darkens towards black, above brightens towards
// white, 64 white); alpha 0..32 with 32 opaque. A plain value.
struct RGBAColor : public mac::RGBColor {
    UInt16 alpha;

    RGBAColor() { Reset(); }
    // Neutral: (32, 32, 32, 32), no effect.
    void Reset() { red = green = blue = alpha = 32; }
    // Red, green and blue = value, sign-extended (-1 gives 0xFFFF); alpha kept.
    void SetBright(SInt8 value) { red = green = blue = UInt16(SInt16(value)); }
};

extern RGBAColor tempRGBA;

// The shared scratch record, filled with the four values: valid until the
// next call, meant to be passed straight to a blit.
RGBAColor* TempRGBA(UInt16 red, UInt16 green, UInt16 blue, UInt16 alpha);

// A 16-bit pixel (red bits 10-14, green 5-9, blue 0-4; bit 15 ignored) as a
// QuickDraw colour, each 5-bit channel repeated over the 16 bits.
void IndexToRGB_16(int pixel, mac::RGBColor& color);

// A vertical colour gradient: stop positions in percent of the painted rect's
// height, one colour per stop. The positions block belongs to the owner.
struct GradientRGB {
    UInt8 count = 0;
    UInt8* positions = nullptr;
    Array<mac::RGBColor> colors;

    GradientRGB() : colors(0, "(unnamed)"_p) {}
};

// ---------------------------------------------------------------------------
// Sprites
//
// A sprite is a rect in room pixels showing one frame of an animation array
// (see Frames.h), mirrored and turned as asked, with up to four attached
// parts. Frame geometry is in sheet pixels and is mapped from the frame rect
// into the sprite's rect. An align point of (0, 0) is undefined.

class Frame;

// The current animation array of a sprite: its length, its first frame and
// a name that nothing sets.
struct FrameArray {
    SInt32 count;
    Frame* first;
    Str31 name;

    void Set(Frame* frames, SInt32 n)
    {
        first = frames;
        count = n;
    }
    // first + i, unchecked.
    Frame* operator[](SInt32 i) const;
    void GetName(unsigned char* out) const;
};

// What a sprite and each of its parts share. A plain record: copied byte for
// byte.
class SpriteBase {
public:
    SpriteBase()
    {
        on = 0;
        nextAction = 0;
        frames = FrameArray{};
        Reset();
    }
    // Clears everything but nextAction and frames.
    void Reset();
    void SetOn(UInt8 value) { on = value; }

    // Frame i of the current array; null when there is no array or i is not
    // below the first frame's array size.
    Frame* GetFrame(SInt32 i) const;
    // Makes the array that starts at `first` current (null: nothing). A frame
    // cut from a sheet brings its sheet and alpha pixmaps with it; otherwise
    // the sprite keeps its own.
    void SetFrame(Frame* first);
    // The array name of the current array (empty when there is none).
    void ActionString(unsigned char* out) const;
    // The frame shown: GetFrame(frameIndex).
    Frame* CurrentFrame() const { return GetFrame(frameIndex); }

    mac::PixMapHandle pixMap;
    mac::PixMapHandle alphaPixMap;
    Rect rect;      // room pixels
    Rect drawRect;  // destination pixels (SetDrawRect)
    SInt8 frameIndex;
    SInt16 action;      // frame id of the current array
    SInt16 nextAction;  // game use
    SInt16 prevAction;
    SInt16 stepCount;
    UInt16 flipH;
    UInt16 flipV;
    UInt16 quarterTurns;  // 0-3
    UInt8 on;
    Frame* frame;  // first frame of the current array
    FrameArray frames;
};

class SpritePart : public SpriteBase {
public:
    void Reset()
    {
        SpriteBase::Reset();
        spare = 0;
    }

    UInt8 spare = 0;
};

class SpriteClass;
struct MixerChannel;

// The links of the global sprite list. They belong to the sprite's place in
// the list, not to its contents: copying a sprite leaves them alone.
struct SpriteListLinks {
    SpriteClass* next = nullptr;
    SpriteClass* previous = nullptr;

    SpriteListLinks() = default;
    SpriteListLinks(const SpriteListLinks&) {}
    SpriteListLinks& operator=(const SpriteListLinks&) { return *this; }
};

// The global list of all sprites, in construction order.
extern SpriteClass* firstSPRITE;
extern SpriteClass* lastSPRITE;
extern UInt16 numSPRITES;
extern SpriteClass* curSPRITE;  // the walking cursor; walks do not nest

// The engine's sprite. Every sprite joins the global list when constructed
// and leaves it when destroyed (sprites are globals that live until exit).
// The game... members are game state: the engine resets, copies and carries
// them; the game's sprite classes give them their meaning.
class SpriteClass : public SpriteBase {
public:
    static constexpr UInt32 kNumParts = 4;

    SpriteClass();
    // A new listed sprite with the contents of `other`.
    SpriteClass(const SpriteClass& other);
    ~SpriteClass();
    // Copy everything but the list links (the parts array included).
    SpriteClass& operator=(const SpriteClass& other) = default;
    void SetTo(const SpriteClass& other) { *this = other; }

    // The size in bytes of the object's own class.
    virtual UInt32 ClassSize() const { return sizeof(SpriteClass); }

    void Reset();
    // Takes the sprite out of the global list (the destructor does it).
    void RemoveFromSpriteList();

    // Switches the sprite on for drawing from its current rect: on, copy
    // flag set, old and area rects equal to the rect, draw rects made.
    void Activate();
    // flipH = 1 when facing left (-1), else 0; returns it.
    SInt8 CalcFlipH();
    // Makes the draw rects of a sprite that is on (and of its parts that are
    // on) from its rects: moved into the current room's destination and the
    // clip clipped to it. Does nothing for a sprite that is off.
    void SetDrawRect();
    // inBounds = 1 when the rect overlaps the current room's bounds.
    void CheckInBounds();

    void TurnOffCopy()
    {
        if (!on) copyOn = 0;
    }
    UInt8 CopyOn() const { return copyOn; }
    // area = the union of rect and oldRect.
    void MakeArea();
    Rect* GetArea() { return &area; }
    void SetClip(const Rect* r)
    {
        if (r) clipRect = *r;
    }
    void ResetClip() {}
    void DisableParts();
    void SetType(SInt16 t) { type = t; }

    Rect realRect;      // collision rect (SetSpriteReal)
    Rect oldRect;       // rect at the start of the current tick
    Rect extraRect;     // game use
    Rect clipRect;      // clipping for drawing, room pixels
    Rect drawClipRect;  // clipRect in destination pixels
    SInt8 facing;       // 1 right, -1 left

    // Game state. The engine only resets, copies and carries these; the
    // game's sprite code gives them their meaning (docs/names.md lists the
    // other names the game's subsystems use for them).
    UInt8 kind;         // sub-kind within a pool (pest kind, item kind, platform type)
    UInt8 alive;        // the creature lives (a body can be on and not alive)
    SInt8 health;       // hit points 0..100; a platform's hits left, -1 never breaks
    UInt8 marked;       // a per-kind flag (thrown and in flight, fighting ...)
    SInt8 hitDelay;     // countdown after a hit
    SInt8 hitTimer;     // countdown set by the hit tests
    SInt8 vDirection;   // +1 down, -1 up, 0 none
    UInt8 hMoving;      // a left/right control is being carried out
    UInt8 vMoving;      // an up/down control is being carried out
    UInt8 variant;      // per-kind variant
    UInt8 frontFlag;    // drawn in front (of the hero, of its bearer)
    SInt8 glow;         // brightness level; reset 24
    UInt8 held;         // held (by a switch, by a hand)
    SInt8 animDir;  // +1 forward, -1 backward; never 0
    UInt8 mode;         // per-kind mode
    UInt8 floating;     // not settled on the floor
    UInt8 dropping;     // falling loose
    UInt8 burning;      // on fire
    UInt8 burnCount;    // burn counter
    SInt8 targetSpeed;  // speed a chain lift or the boat works toward
    UInt8 frameRow;     // row of a frame grid
    UInt8 pupilState;   // eye pupil state
    UInt8 gazeColumn;   // column an eye looks at
    UInt8 gazeRow;      // row an eye looks at
    UInt8 targetColumn; // column a mover heads for
    UInt8 targetRow;    // row a mover heads for
    SInt8 targetDV;     // vertical speed a mover works toward
    UInt8 inBounds;
    UInt16 actionCode;   // code of the pending multi-step action
    UInt16 timer;        // countdowns and counters in logic ticks
    UInt16 timer2;
    UInt16 timer3;
    UInt16 cooldown;
    UInt16 counter;
    UInt16 period;
    SInt16 queuedStep;   // step taken when the current one ends
    UInt16 switchNumber; // switch action (1-8) that releases a held lift
    SInt32 cell;         // grid cell the sprite works on
    SInt32 posH;         // position, 24.8 fixed point
    SInt32 posV;
    SInt32 anchorH;      // anchor point (per kind 24.8 or 16.16)
    SInt32 anchorV;
    SInt32 prevAnchorH;  // anchor point of the previous tick
    SInt32 scale;        // 16.16; reset 65536 (unscaled)
    SInt32 prevAnchorV;
    SInt32 startDV;      // vertical speed at the start of a jump or throw
    SInt32 groundV;      // bottom on the last ground
    SInt32 homeIndex;    // home slot (henchmen)
    SInt32 homeColumn;
    SInt32 velH;
    SInt32 velV;
    SInt32 carryH;       // point a carried object is drawn around
    SInt32 carryV;
    SInt32 drawScale;    // 16.16, 0 unscaled
    SInt32 angle;        // degrees
    SInt32 speed;
    float gravity;       // gravity accumulator
    Ptr lookup;     // recolouring table the sprite is drawn through
    Ptr altLookup;  // drawn translucently over it during a change of colouring
    SInt8 generator;  // slot in the generator pool the sprite came from; reset -1
    SpriteListLinks links;
    SpriteClass* fireLink;  // a reserved projectile slot, or back from it
    SpriteClass* platform;  // the lift the sprite stands on
    RGBAColor spriteColor;
    UInt16 glowColor;  // 15-bit light colour; not reset
    Array<SpritePart> parts;
    SInt16 shiftH;  // how far the rect's centre moved at the last re-centring
    SInt16 shiftV;
    UInt8 copyOn;  // the sprite's area must be restored and redrawn
    Rect area;
    UInt8 pulseCount;        // not reset
    MixerChannel* channel;   // the sprite's own voice; not reset
    SInt32 tag;              // not reset
    SInt16 type;
};

// Moves the sprite's rect and the rects of its parts that are on by (dh, dv);
// nothing else changes.
void OffsetSprite(SpriteClass& sprite, SInt16 dh, SInt16 dv);

// Walks of the global list, over the sprites that are on: oldRect = rect;
// SetDrawRect.
void SetSpriteOldRects();
void SetSpriteDrawRects();

// ---------------------------------------------------------------------------
// Geometry of the shown frame, mapped into the sprite's rect and mirrored
// about its vertical centre line when flipH is set

// Hot rect i; the empty rect when the frame has no hot rect i.
Rect GetHotRect(const SpriteBase* sprite, SInt8 i);
void GetHotPoint(const SpriteBase* sprite, SInt8 i, Point* point);
UInt8 IsValidAlignPoint(const SpriteBase* sprite, SInt8 i);
// (0, 0) when undefined.
Point GetAlignPoint(const SpriteBase* sprite, SInt8 i);
// realRect = hot rect 0; with useRect an empty one is replaced by rect.
void SetSpriteReal(SpriteClass* sprite, UInt8 useRect);

// ---------------------------------------------------------------------------
// Sizing. hAlign: 0 keeps the horizontal centre, negative the right edge,
// positive the left edge; vAlign likewise the centre, bottom, top. Each leaves
// the new size in rectW and rectH.

// The frame's size, width and height exchanged for an odd quarterTurns.
void SetRectToFrame2(SpriteBase* sprite, const Frame* frame, SInt8 hAlign, SInt8 vAlign);
// The frame's size as it is (nothing for a null rect or frame).
void FitRectToFrame(Rect* rect, const Frame* frame, SInt8 hAlign, SInt8 vAlign);
// The frame's size turned a quarter (width = frame height).
void SetRectToFrame_Angle(Rect* rect, const Frame* frame, SInt8 hAlign, SInt8 vAlign);
void ResizeSprite_Angle(SpriteBase* sprite, SInt8 hAlign, SInt8 vAlign);

// ---------------------------------------------------------------------------
// Alignment: moves a sprite so that one of its align points lands on another
// sprite's align point or on a coordinate, resizing it to its frame. Null
// sprites, and sprites that show no frame, are left alone.

void AlignSprite(SpriteBase* a, SInt8 pa, const SpriteBase* b, SInt8 pb);
// The part takes the parent's flips and turn, then AlignSprite onto it.
void AlignPart(SpriteBase* part, SInt8 pp, const SpriteBase* parent, SInt8 q);
// AlignSprite onto part i of b.
void AlignSpriteToPart(SpriteBase* a, SInt8 pa, const SpriteClass* b, SInt8 i, SInt8 pb);
void AlignSpriteToCoord(SpriteBase* a, SInt8 pa, SInt16 h, SInt16 v);
// Shows frame `step` (negative: the next frame in animDir's direction)
// keeping align point p where it is. animDir 0 is fatal.
void AlignNextStep(SpriteClass* sprite, SInt8 p, SInt8 step);
// Switches to frame f of frame-list array `action`, putting align point q of
// the new frame (q negative: p) where align point p of the current one is.
void AlignNextAction(SpriteClass* sprite, SInt16 action, SInt8 f, SInt8 p, SInt8 q);
// a onto part 0 of b; part i of a onto b.
void AlignSprite2(SpriteClass* a, SInt8 pa, const SpriteClass* b, SInt8 pb);
void AlignSprite2to1(SpriteClass* a, SInt8 pa, const SpriteBase* b, SInt8 pb, SInt8 i);

// ---------------------------------------------------------------------------
// Rects built in place, for calls that take a Rect pointer

struct QuickRect : Rect {
    QuickRect(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom) : Rect{top, left, bottom, right} {}
    operator Rect*() { return this; }
};

struct QuickRect2 : Rect {
    QuickRect2(SInt16 left, SInt16 top, SInt16 width, SInt16 height)
        : Rect{top, left, SInt16(top + height), SInt16(left + width)}
    {
    }
    operator Rect*() { return this; }
};

// Makes the window's port current, with the device.
void SetPort_(mac::WindowRef window, mac::GDHandle device);
// Makes the offscreen world that owns the pixmap current, with the device.
void SetPort_PixMap(mac::PixMapHandle pixmap, mac::GDHandle device);

// What sprites read of the room the application record holds: where it shows
// room pixels (the top-left of its view in room pixels and the destination
// rect it draws into) and its bounds. The room tier installs it
// (engine/rooms/Levels) while the program starts; without it, room pixels
// are destination pixels, nothing is clipped, and no sprite is in bounds.
class Level;
struct RoomAccess {
    void (*view)(const Level* level, SInt16* x, SInt16* y, Rect* dest);
    Rect (*bounds)(const Level* level);
};
void SetRoomAccess(const RoomAccess* access);
