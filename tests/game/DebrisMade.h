// The shatter debris in _SPEC, read back by the tests of whatever breaks.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/gfx/Frames.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace debristest {

inline bool IsDebris(SInt16 action)
{
    return action == candleFRAME_ID || action == brickFRAME_ID || action == stoneFRAME_ID || action == glassFRAME_ID ||
           action == woodFRAME_ID;
}

// The debris pieces on in _SPEC (only those of frame array `frames` unless
// it is -1), highest slot first: the order DoShatter fills them in.
inline std::vector<const SpriteGH*> Pieces(SInt16 frames = -1)
{
    std::vector<const SpriteGH*> out;
    for (SInt32 i = SInt32(_SPEC.Size()) - 1; i >= 0; --i) {
        const SpriteGH& s = _SPEC[UInt32(i)];
        if (s.on && IsDebris(s.action) && (frames < 0 || s.action == frames)) out.push_back(&s);
    }
    return out;
}

// Whether the piece was thrown from `source` and has not moved since: its
// centre lies in the source rect, grown on the right and at the bottom to
// the piece's frame size where the rect is smaller (such a piece sits on the
// rect's top-left corner).
inline bool From(const SpriteGH& piece, const Rect& source)
{
    const Frame* f = piece.CurrentFrame();
    if (!f) return false;
    const SInt32 w = std::max(source.right - source.left, f->frameRect.right - f->frameRect.left);
    const SInt32 h = std::max(source.bottom - source.top, f->frameRect.bottom - f->frameRect.top);
    const SInt32 x = piece.rect.left + (piece.rect.right - piece.rect.left) / 2;
    const SInt32 y = piece.rect.top + (piece.rect.bottom - piece.rect.top) / 2;
    return x >= source.left && x <= source.left + w && y >= source.top && y <= source.top + h;
}

// All of `pieces` from `source`.
inline bool AllFrom(const std::vector<const SpriteGH*>& pieces, const Rect& source)
{
    return std::all_of(pieces.begin(), pieces.end(), [&](const SpriteGH* p) { return From(*p, source); });
}

}  // namespace debristest
