// The sparks a test's code made, read from _SPARK: every spark off before
// the code runs, then the sparks on, grouped into the bursts that made them
// (from slot 1023 down, each run of sparks that share a start point; sparks
// that have not moved yet stand on their burst's point).
#pragma once

#include <vector>

#include "game/shell/GameGlobals.h"

namespace sparktest {

inline void AllOff()
{
    for (UInt32 i = 0; i < _SPARK.Size(); ++i) _SPARK[i].on = 0;
}

struct Burst {
    SInt16 h, v;  // room pixels
    int count;
    bool operator==(const Burst&) const = default;
};

inline std::vector<Burst> Bursts()
{
    std::vector<Burst> out;
    for (SInt32 i = SInt32(_SPARK.Size()) - 1; i >= 0; --i) {
        const Spark& s = _SPARK[UInt32(i)];
        if (!s.on) continue;
        const SInt16 h = SInt16(s.h >> 8), v = SInt16(s.v >> 8);
        if (out.empty() || out.back().h != h || out.back().v != v)
            out.push_back({h, v, 1});
        else
            ++out.back().count;
    }
    return out;
}

// The bursts' sizes, in order.
inline std::vector<int> Counts()
{
    std::vector<int> out;
    for (const Burst& b : Bursts()) out.push_back(b.count);
    return out;
}

inline int CountOn()
{
    int n = 0;
    for (UInt32 i = 0; i < _SPARK.Size(); ++i) n += _SPARK[i].on ? 1 : 0;
    return n;
}

}  // namespace sparktest
