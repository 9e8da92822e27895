// Shatter debris.
//
// A piece is a sprite of _SPEC whose action is one of the debris frame
// arrays. Its speeds are whole pixels a tick; a small stone piece (variant
// 1) is drawn into a rect inset by a quarter of its frame on every side.
// Pushes out of walls, ceilings and floors go one pixel at a time through
// the room walk (WalkSpriteInRoom): a push that finds no free pixel before
// the walk's budget runs out, or that carries the piece out of the room,
// ends the piece, and its tick goes on as though the push had freed it.
#include "game/creatures/Debris.h"

#include <algorithm>

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "game/creatures/SpriteMovers.h"
#include "game/hero/HeroShared.h"
#include "game/render/WaterSplash.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

namespace {

constexpr SInt16 kSolidAbove = 139;  // a wall class above this is solid
constexpr SInt16 kCeilingClass = 4;  // blocks only from below
constexpr SInt16 kOpenBelow = 3;     // at most this: open under a ceiling
constexpr SInt32 kMaxStep = 8;       // the vertical move's largest step
constexpr SInt32 kFallLimit = 16;    // gravity adds while below it
constexpr SInt32 kGravity = 2;
constexpr UInt16 kFadeStep = 2;
constexpr SInt8 kStoneBright = 36, kDarkBright = 16;
constexpr SInt32 kQuarterSplash = 16384;
// Landing: wood bounces from 5 px/tick at half its speed, the rest from 7
// at a quarter.
constexpr SInt32 kWoodBounceFrom = 5, kWoodBounceDivisor = 2;
constexpr SInt32 kBounceFrom = 7, kBounceDivisor = 4;

UInt32 Draw()
{
    return UInt32(SubRandom());
}

bool IsDebris(SInt16 action)
{
    return action == candleFRAME_ID || action == brickFRAME_ID || action == stoneFRAME_ID || action == glassFRAME_ID ||
           action == woodFRAME_ID;
}

bool Solid(SInt16 x, SInt16 y)
{
    return WallPixel(mainLEVEL, x, y) > kSolidAbove;
}

SInt16 Width(const Rect& r)
{
    return SInt16(r.right - r.left);
}
SInt16 Height(const Rect& r)
{
    return SInt16(r.bottom - r.top);
}

// A small piece's rect shrinks by a quarter of its size on every side.
void InsetSmall(SpriteGH& p)
{
    if (p.variant) mac::InsetRect(&p.rect, SInt16(Width(p.rect) / 4), SInt16(Height(p.rect) / 4));
}

// Two draws: the flips.
void DrawFlips(SpriteGH& p)
{
    p.flipH = UInt16(Draw() & 1);
    p.flipV = UInt16(Draw() & 1);
}

// The offset of a piece `size` wide inside `span`: a draw when they differ,
// used only when the span is the larger.
SInt16 Offset(SInt16 span, SInt16 size)
{
    if (span == size) return 0;
    const UInt32 r = Draw();
    return span > size ? SInt16(r % UInt32(span - size)) : SInt16(0);
}

// The piece moves by (dh, dv) while `blocked` holds. A push that found no
// end within the room's walk switches the piece off.
template <typename Blocked>
void PushOut(SpriteGH& p, SInt16 dh, SInt16 dv, Blocked blocked)
{
    if (!WalkSpriteInRoom(mainLEVEL, p, dh, dv, blocked)) p.on = 0;
}

void HitWalls(SpriteGH& p)
{
    const SInt16 row = CentreY(p.rect);
    if (p.velH < 0) {
        auto blocked = [&] { return Solid(p.rect.left, row) || Solid(SInt16(p.rect.left + 8), row); };
        if (blocked() && !Solid(SInt16(p.rect.right - 1), row)) {
            PushOut(p, 1, 0, blocked);
            p.velH = -p.velH / 2;
        }
    }
    if (p.velH > 0) {
        auto blocked = [&] { return Solid(SInt16(p.rect.right - 1), row) || Solid(SInt16(p.rect.right - 9), row); };
        if (blocked() && !Solid(p.rect.left, row)) {
            PushOut(p, -1, 0, blocked);
            p.velH = -p.velH / 2;
        }
    }
}

// After one step up: true when it met a ceiling and was pushed back under it.
bool HitCeiling(SpriteGH& p)
{
    const SInt16 col = CentreX(p.rect);
    const SInt16 top = WallPixel(mainLEVEL, col, p.rect.top);
    const SInt16 below = WallPixel(mainLEVEL, col, SInt16(p.rect.bottom + 9));
    if (!((top > kSolidAbove && below <= kSolidAbove) || (top == kCeilingClass && below <= kOpenBelow))) return false;
    PushOut(p, 0, 1, [&] {
        const SInt16 c = WallPixel(mainLEVEL, CentreX(p.rect), p.rect.top);
        return c > kSolidAbove || c == kCeilingClass;
    });
    p.velV = -p.velV;
    return true;
}

// After a step: true when it landed, was lifted onto the floor and bounced.
bool HitFloor(SpriteGH& p)
{
    const SInt16 col = CentreX(p.rect);
    if (!Solid(col, SInt16(p.rect.bottom - 1)) || Solid(col, SInt16(p.rect.bottom - 10))) return false;
    PushOut(p, 0, -1, [&] { return Solid(col, SInt16(p.rect.bottom - 1)); });
    const bool wood = p.action == woodFRAME_ID;
    const SInt32 from = wood ? kWoodBounceFrom : kBounceFrom;
    p.velV = p.velV >= from ? -p.velV / (wood ? kWoodBounceDivisor : kBounceDivisor) : 0;
    return true;
}

void MoveVertically(SpriteGH& p)
{
    for (SInt32 rest = p.velV; rest != 0;) {
        const SInt32 step = std::clamp(rest, -kMaxStep, kMaxStep);
        rest -= step;
        OffsetSprite_GH(p, 0, SInt16(step));
        if (CheckWaterSplash_Self(p, 0, kQuarterSplash, nullptr, 1)) return;
        if (p.velV < 0 && HitCeiling(p)) return;
        if (HitFloor(p)) return;
    }
}

// A new random frame, standing where the old one stood, and new flips.
void Tumble(SpriteGH& p)
{
    p.frameIndex = SInt8(Draw() & 3);
    FitToScaledFrame(p, 0x10000);
    DrawFlips(p);
    InsetSmall(p);
}

void RestOrFly(SpriteGH& p)
{
    if (Solid(CentreX(p.rect), p.rect.bottom)) {
        if (p.velH != 0) p.velH += p.velH < 0 ? 1 : -1;
        if (p.velH != 0 || p.velV != 0) return;
        if (p.spriteColor.alpha > 0)
            p.spriteColor.alpha = UInt16(std::max(0, SInt32(p.spriteColor.alpha) - kFadeStep));
        else
            p.on = 0;
        return;
    }
    if (p.velV < kFallLimit) p.velV += kGravity;
    Tumble(p);
}

void MovePiece(SpriteGH& p)
{
    OffsetSprite_GH(p, SInt16(p.velH), 0);
    HitWalls(p);
    MoveVertically(p);
    RestOrFly(p);
    if (!RectsOverlap(p.rect, OuterActionRect())) p.on = 0;
}

}  // namespace

void DoShatter(const Rect* r, SInt16 frames, SInt16 count, UInt8 allSmall, UInt8 dark, UInt8 burst)
{
    for (SInt16 n = 0; n < count; ++n) {
        if (!FindFreeSlot(_SPEC, specNum)) continue;
        SpriteGH& p = _SPEC[UInt32(specNum)];
        const bool stone = frames == stoneFRAME_ID;
        const bool small = stone && (allSmall || (Draw() & 1));
        p.Reset();
        StartAction(p, frames);
        p.frameIndex = SInt8(Draw() & 3);
        p.stepCount = 0;
        p.DisableParts();
        const Frame* frame = p.CurrentFrame();
        if (!frame) continue;
        const SInt16 w = SInt16(Width(frame->frameRect) / (small ? 2 : 1));
        const SInt16 h = SInt16(Height(frame->frameRect) / (small ? 2 : 1));
        const SInt16 offH = Offset(Width(*r), w);
        const SInt16 offV = Offset(Height(*r), h);
        CenterRectToFrame(&p.rect, SInt16(r->left + offH + w / 2), SInt16(r->top + offV + h / 2), frame);
        p.Activate();

        if (small) {
            p.velH = SInt32(Draw() & 1) + 1;
            p.velV = -SInt32(Draw() & 3);
        } else if (frames == brickFRAME_ID) {
            p.velH = SInt32(Draw() & 7);
            p.velV = -SInt32(Draw() % 12);
        } else if (burst) {
            p.velH = SInt32(Draw() & 3);
            p.velV = -SInt32(Draw() & 7);
        } else {
            Draw();
            Draw();
            p.velH = p.velV = 0;
        }
        if (CentreX(p.rect) < CentreX(*r)) p.velH = -p.velH;
        DrawFlips(p);
        if (stone) {
            p.spriteColor.SetBright(kStoneBright);
            p.lookup = stoneTABLE;
        }
        if (dark) p.spriteColor.SetBright(kDarkBright);
        if (small) {
            p.variant = 1;
            InsetSmall(p);
        }
    }
}

void MoveBricks()
{
    for (specNum = SInt8(_SPEC.Size() - 1); specNum >= 0; --specNum) {
        SpriteGH& p = _SPEC[UInt32(specNum)];
        if (p.on && IsDebris(p.action)) MovePiece(p);
    }
    specNum = -1;
}
