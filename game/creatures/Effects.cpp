// The effect spawners and the smoke clouds' mover.
//
// Every spawner makes each effect the same way: the highest free slot of its
// pool (its index global left on it), reset, showing frame 0 of the effect's
// frame array with its parts off, its rect placed centred on a point or
// standing on it, its own fields set, then activated. A full pool makes
// nothing and draws nothing; a counted spawner searches again for each of its
// effects. The random draws are taken in a fixed order, one SubRandom each,
// so that recorded demos replay.
#include "game/creatures/Effects.h"

#include <algorithm>

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/Sprites.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

namespace {

UInt32 Draw() { return UInt32(SubRandom()); }

// The flips every flame, smoke puff and blast takes last: horizontal first.
void DrawFlips(SpriteGH& s)
{
    s.flipH = UInt16(Draw() & 1);
    s.flipV = UInt16(Draw() & 1);
}

// The highest free slot of the pool, reset and showing frame 0 of `action`;
// null, with the index at -1, when the pool is full.
template <typename Index>
SpriteGH* TakeSlot(Array<SpriteGH>& pool, Index& index, SInt16 action)
{
    if (!FindFreeSlot(pool, index)) return nullptr;
    SpriteGH& s = pool[UInt32(index)];
    s.Reset();
    StartAction(s, action);
    return &s;
}
SpriteGH* TakeExtra(SInt16 action) { return TakeSlot(_EXTRA, extraNum, action); }
SpriteGH* TakeBossPower(SInt16 action) { return TakeSlot(_BOSSPOW, bossPowNum, action); }

// The rect takes the shown frame's size, centred on (h, v), halves toward
// zero; standing, its bottom edge is on v instead. A sprite that shows no
// frame gets an empty rect at the point.
void Centre(SpriteGH& s, SInt16 h, SInt16 v)
{
    if (const Frame* f = s.CurrentFrame())
        CenterRectToFrame(&s.rect, h, v, f);
    else
        s.rect = Rect{v, h, v, h};
}
void Stand(SpriteGH& s, SInt16 h, SInt16 v)
{
    Centre(s, h, v);
    const SInt16 height = SInt16(s.rect.bottom - s.rect.top);
    s.rect.bottom = v;
    s.rect.top = SInt16(v - height);
}

SInt32 MidH(const Rect& r) { return r.left + SInt16(r.right - r.left) / 2; }
SInt32 MidV(const Rect& r) { return r.top + SInt16(r.bottom - r.top) / 2; }

// A QuickDraw colour as a 5-5-5 light colour: the top five bits of each.
constexpr UInt16 LightColour(UInt16 red, UInt16 green, UInt16 blue)
{
    return UInt16((red >> 11) << 10 | (green >> 11) << 5 | (blue >> 11));
}

// A point along the bottom of a burning rect, 8 px up: a random column of
// its width, its left edge for a rect with no width (no draw then).
SInt16 BurnColumn(const Rect& r)
{
    const SInt32 width = SInt32(r.right) - r.left;
    return width ? SInt16(r.left + SInt32(Draw() % UInt32(width))) : r.left;
}

// The two blasts of the boss-projectile pool: the frame array, the sideways
// speed's base and the sideways blast's vertical spread.
struct Blast {
    SInt16 action;
    SInt32 sidewaysBase;
    bool spreadsBothWays;  // dragon fire spreads ±4 px, gas only drifts down
};

void DoBlast(const Blast& kind, SInt16 h, SInt16 v, SInt8 direction, UInt8 vertical)
{
    SpriteGH* s = TakeBossPower(kind.action);
    if (!s) return;
    Centre(*s, h, v);
    s->scale = Draw() % 3 == 0 ? SInt32(25 + Draw() % 76) : 100;
    if (vertical == 0) {
        s->velH = direction * (kind.sidewaysBase + SInt32(Draw() & 7)) * 256;
        s->velV = kind.spreadsBothWays ? SInt32(Draw() & 2047) - 1024 : SInt32(Draw() & 1023);
    } else if (vertical == 1) {
        s->velV = direction * (14 + SInt32(Draw() & 7)) * 256;
        s->velH = SInt32(Draw() & 2047) - 1024;
        s->quarterTurns = 1;
    }
    s->posH = SInt32(h) * 256;
    s->posV = SInt32(v) * 256;
    if (kind.spreadsBothWays) {
        // Dragon fire: yellow-hot.
        s->spriteColor.red = s->spriteColor.green = UInt16(32 + (Draw() & 15));
    } else {
        // Gas: purple, without green, mostly clear.
        s->spriteColor.red = UInt16(32 + (Draw() & 7));
        s->spriteColor.blue = UInt16(32 + (Draw() & 7));
        s->spriteColor.green = 0;
        s->spriteColor.alpha = UInt16(12 + (Draw() & 3));
    }
    DrawFlips(*s);
    s->Activate();
}

}  // namespace

UInt8 DoDust(SInt16 h, SInt16 v, SInt8 direction)
{
    SpriteGH* s = TakeExtra(puffFRAME_ID);
    if (!s) return 0;
    Centre(*s, h, SInt16(v - 3));
    s->velH = SInt32(direction) * 768;
    s->posH = MidH(s->rect) * 256;
    s->posV = MidV(s->rect) * 256;
    s->facing = direction;
    s->flipH = direction == -1 ? 1 : 0;
    s->stepCount = 1;
    s->kind = 0;
    s->spriteColor.alpha = 16;
    s->Activate();
    return 1;
}

UInt8 DoLeaf(SInt16 h, SInt16 v, SInt8 direction)
{
    SpriteGH* s = TakeExtra(leafFRAME_ID);
    if (!s) return 0;
    Centre(*s, h, v);
    s->velH = direction * SInt32(Draw() % 4);
    s->velV = 2;
    s->facing = direction;
    s->targetSpeed = 4;  // the sway speed
    s->targetDV = 2;     // the fall speed
    s->flipH = direction == -1 ? 1 : 0;
    s->Activate();
    return 1;
}

UInt8 DoSmokePuff(SInt16 h, SInt16 v)
{
    SpriteGH* s = TakeExtra(smokepuffFRAME_ID);
    if (!s) return 0;
    Stand(*s, h, v);
    s->spriteColor = *TempRGBA(16, 16, 16, 16);
    s->Activate();
    return 1;
}

void DoSmokeCloud(SInt16 h, SInt16 v)
{
    SpriteGH* s = TakeExtra(smokecloudFRAME_ID);
    if (!s) return;
    Centre(*s, h, v);
    s->velV = -1 - SInt32(Draw() & 1);
    s->counter = 2;
    s->stepCount = 4;
    s->spriteColor = *TempRGBA(12, 12, 12, 16);
    s->Activate();
}

void DoFlash(SInt16 h, SInt16 v)
{
    SpriteGH* s = TakeExtra(flashFRAME_ID);
    if (!s) return;
    Stand(*s, h, v);
    s->Activate();
}

void NewFire(SInt16 h, SInt16 v)
{
    SpriteGH* s = TakeExtra(fireFRAME_ID);
    if (!s) return;
    s->frameIndex = SInt8(Draw() & 3);
    Centre(*s, h, v);
    s->stepCount = 1;
    s->frontFlag = 0;
    s->Activate();
}

void CandleLight(SInt32 cell, SInt32 value, SInt16 h, SInt16 v, UInt8 flash)
{
    SpriteGH* s = TakeExtra(glowFRAME_ID);
    if (!s) return;
    Centre(*s, h, v);
    if (flash) {
        s->glow = 16;
        s->counter = 1;
        s->glowColor = LightColour(65535, 50000, 32000);
    } else {
        s->glow = 10;
        s->counter = 0;
        s->glowColor = LightColour(65535, 48000, 20000);
        // The glow takes over its marker, so that the marker does not make
        // it again while it lives.
        s->markerCell = cell;
        s->markerPiece = UInt16(value);
        if (cell >= 0 && cell < mainLEVEL.NumPieces()) mainLEVEL.SetPiece(8, cell, 0);
    }
    s->Activate();
}

void DoPlatformCrush(SpriteGH* platform)
{
    if (!platform) return;
    const Rect& r = platform->rect;
    const SInt32 width = SInt32(r.right) - r.left;
    const SInt32 count = width < 48 ? 3 : 4, spacing = width < 48 ? 12 : 13;
    const SInt32 first = MidH(r) - count * spacing / 2 + 8;
    const SInt16 v = SInt16(MidV(r));
    for (SInt32 i = 0; i < count; ++i) {
        SpriteGH* s = TakeExtra(platcrushFRAME_ID);
        if (!s) continue;
        Centre(*s, SInt16(first + i * spacing), v);
        s->velV = SInt32(Draw() % 3) + 1;
        s->flipH = UInt16(Draw() & 1);
        s->Activate();
    }
}

void DoFireSmoke(Rect* r, SInt16 count)
{
    if (!r) return;
    for (SInt16 i = 0; i < count; ++i) {
        SpriteGH* s = TakeExtra(puffFRAME_ID);
        if (!s) continue;
        Centre(*s, BurnColumn(*r), SInt16(r->bottom - 8));
        s->posH = MidH(s->rect) * 256;
        s->posV = MidV(s->rect) * 256;
        s->velH = SInt32(Draw() & 127) - 64;
        s->velV = -512 - SInt32(Draw() & 511);
        DrawFlips(*s);
        s->stepCount = 1;
        s->kind = 0;
        s->variant = 1;
        s->animDir = -1;  // the puff fades in
        s->spriteColor = *TempRGBA(16, 16, 16, 16);
        s->Activate();
    }
}

void DoSmallFlames(Rect* r, SInt16 count)
{
    if (!r) return;
    for (SInt16 i = 0; i < count; ++i) {
        SpriteGH* s = TakeBossPower(smallfireFRAME_ID);
        if (!s) continue;
        s->scale = 100;
        s->velH = (SInt32(Draw() % 5) - 2) * 256;
        s->velV = (-4 - SInt32(Draw() & 3)) * 256;
        const SInt16 h = BurnColumn(*r), v = SInt16(r->bottom - 8);
        s->posH = SInt32(h) * 256;
        s->posV = SInt32(v) * 256;
        s->quarterTurns = 1;
        s->variant = 1;
        Centre(*s, h, v);
        s->spriteColor.red = s->spriteColor.green = UInt16(32 + (Draw() & 15));
        DrawFlips(*s);
        s->Activate();
    }
}

void DoDragonFire(SInt16 h, SInt16 v, SInt8 direction, UInt8 vertical)
{
    DoBlast({dragfireFRAME_ID, 14, true}, h, v, direction, vertical);
}

void DoPoisonGas(SInt16 h, SInt16 v, SInt8 direction, UInt8 vertical)
{
    DoBlast({smokecloudFRAME_ID, 4, false}, h, v, direction, vertical);
}

void MoveSpecials()
{
    for (specNum = SInt8(_SPEC.Size() - 1); specNum >= 0; --specNum) {
        SpriteGH& s = _SPEC[UInt32(specNum)];
        if (s.on && s.action == smokecloudFRAME_ID) OffsetSprite_GH(s, SInt16(s.velH), SInt16(s.velV));
    }
}

void DrawGradientRGB(GradientRGB* gradient, mac::PixMapHandle pixmap, Rect* rect)
{
    if (!gradient || !pixmap || !rect || !gradient->positions) return;
    const SInt32 stops = std::min<SInt32>(gradient->count, SInt32(gradient->colors.Size()));
    const SInt32 height = SInt32(rect->bottom) - rect->top;
    PushPort();
    SetPort_PixMap(pixmap, nullptr);
    // The bands' lines are painted one below the other from the rect's top,
    // never below its bottom.
    SInt32 line = rect->top;
    for (SInt32 i = 0; i + 1 < stops; ++i) {
        const SInt32 start = height * gradient->positions[i] / 100;
        const SInt32 end = height * gradient->positions[i + 1] / 100;
        const mac::RGBColor& from = gradient->colors[UInt32(i)];
        const mac::RGBColor& to = gradient->colors[UInt32(i + 1)];
        for (SInt32 y = start; y < end && line < rect->bottom; ++y, ++line) {
            const SInt32 t = (y - start) * 100 / (end - start);
            const auto mix = [t](UInt16 a, UInt16 b) { return UInt16(a + (SInt32(b) - a) * t / 100); };
            const mac::RGBColor c{mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)};
            mac::RGBForeColor(&c);
            const Rect strip{SInt16(line), rect->left, SInt16(line + 1), rect->right};
            mac::PaintRect(&strip);
        }
    }
    static constexpr mac::RGBColor kBlack{0, 0, 0};
    mac::RGBForeColor(&kBlack);
    PopPort();
}
