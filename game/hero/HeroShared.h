// Small helpers the hero's units share.
#pragma once

#include <initializer_list>

#include "platform/MacTypes.h"

// The centre of a rect on each axis: left + (right - left) / 2, the halving
// toward zero.
inline SInt16 CentreX(const Rect& r)
{
    return SInt16(r.left + SInt16(r.right - r.left) / 2);
}
inline SInt16 CentreY(const Rect& r)
{
    return SInt16(r.top + SInt16(r.bottom - r.top) / 2);
}

// Whether `action` is one of `actions`.
inline bool IsAction(SInt16 action, std::initializer_list<SInt16> actions)
{
    for (SInt16 a : actions)
        if (action == a) return true;
    return false;
}
