// Warp exits: a room with warp stamps wraps round sideways like a drum. What
// leaves the room through the left edge into warpRectLEFT comes back in at
// warpRectRIGHT and the other way round, at the same height above the two
// zones' bottom edges, with whatever rides it.
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

// An empty zone (a room without warp stamps) meets nothing.
bool Meets(const Rect& a, const Rect& zone)
{
    return zone.right > zone.left && zone.bottom > zone.top && RectsOverlap(a, zone);
}

// The sprite's rect re-centred on (h, v) at the size of its current frame
// (its own size when it shows none); the parts that are on follow the
// centre.
void RecentreWithParts(SpriteClass& s, SInt16 h, SInt16 v)
{
    const SInt16 oldH = CentreX(s.rect), oldV = CentreY(s.rect);
    if (const Frame* frame = s.CurrentFrame()) {
        CenterRectToFrame(&s.rect, h, v, frame);
    } else {
        const SInt16 w = SInt16(s.rect.right - s.rect.left), ht = SInt16(s.rect.bottom - s.rect.top);
        s.rect.left = SInt16(h - w / 2);
        s.rect.top = SInt16(v - ht / 2);
        s.rect.right = SInt16(s.rect.left + w);
        s.rect.bottom = SInt16(s.rect.top + ht);
    }
    const SInt16 dh = SInt16(CentreX(s.rect) - oldH), dv = SInt16(CentreY(s.rect) - oldV);
    for (UInt32 i = 0; i < s.parts.Size(); ++i)
        if (s.parts[i].on) mac::OffsetRect(&s.parts[i].rect, dh, dv);
}

// The 24.8 centre position follows the rect, and the rect counts as where
// the tick began, so that nothing is drawn sliding across the room.
void SettleAfterJump(SpriteClass& s)
{
    s.posH = SInt32(CentreX(s.rect)) * 256;
    s.posV = SInt32(CentreY(s.rect)) * 256;
    s.oldRect = s.rect;
}

// Moves the sprite from one zone to the other when it walked out of the
// room into `from` this tick in the direction `dir` (-1 left, +1 right); its
// centre ends (halfWidth) inside `to`'s near edge, as far above `to`'s bottom
// as it was above `from`'s. The displacement of its centre in (dh, dv).
bool Warp(SpriteClass& s, SInt8 dir, const Rect& from, const Rect& to, SInt16& dh, SInt16& dv)
{
    const SInt16 h = CentreX(s.rect), oldH = CentreX(s.oldRect);
    const bool moving = dir < 0 ? h < oldH : h > oldH;
    if (!moving || !Meets(s.rect, from) || RectsOverlap(s.rect, RoomBounds(mainLEVEL))) return false;
    const SInt16 height = SInt16(from.bottom - CentreY(s.rect));
    const SInt16 half = SInt16((s.rect.right - s.rect.left) / 2);
    const Rect before = s.rect;
    s.oldRect = s.rect;
    RecentreWithParts(s, SInt16(dir < 0 ? to.left + half : to.right - half), SInt16(to.bottom - height));
    dh = SInt16(CentreX(s.rect) - CentreX(before));
    dv = SInt16(CentreY(s.rect) - CentreY(before));
    return true;
}

// The lift slot the sprite is, from the top slot down; -1 when it is none.
SInt32 LiftSlot(const SpriteClass& s)
{
    for (SInt32 i = SInt32(_LIFT.Size()) - 1; i >= 0; --i)
        if (&_LIFT[UInt32(i)] == &s) return i;
    return -1;
}

}  // namespace

void CheckSpriteWarpExits()
{
    for (SpriteClass* s = firstSPRITE; s; s = s->links.next) {
        if (!s->on || s->platform) continue;
        SInt16 dh = 0, dv = 0;
        if (!Warp(*s, -1, warpRectLEFT, warpRectRIGHT, dh, dv) && !Warp(*s, 1, warpRectRIGHT, warpRectLEFT, dh, dv))
            continue;
        mac::OffsetRect(&s->realRect, dh, dv);
        if (LiftSlot(*s) >= 0) {
            for (SpriteClass* rider = firstSPRITE; rider; rider = rider->links.next) {
                if (!rider->on || rider->platform != s) continue;
                OffsetSprite(*rider, dh, dv);
                SettleAfterJump(*rider);
            }
        }
        if (s->action == logfloatFRAME_ID) {
            // A floating log keeps its water line (fallTop) and is cut 8
            // pixels below it.
            if (auto* log = dynamic_cast<SpriteGH*>(s)) {
                log->fallTop = SInt16(log->fallTop + dv);
                log->clipRect = RoomBounds(mainLEVEL);
                log->clipRect.bottom = SInt16(log->fallTop + 8);
            }
        }
        SettleAfterJump(*s);
    }
}
