// The random draws a test expects: the values SubRandom gives next from a
// seed, the seed after n draws, and a seed whose next draws have the shape
// a test wants (so that a test picks its outcome instead of hoping for it).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/ProgramUtils.h"

namespace drawtest {

// The next n values SubRandom gives from `seed`.
inline std::vector<SInt32> Draws(UInt32 seed, int n)
{
    std::vector<SInt32> out;
    for (int i = 0; i < n; ++i) out.push_back(SubRandom_Seed(&seed));
    return out;
}
// mainSEED after n draws from `seed`.
inline UInt32 After(UInt32 seed, int n)
{
    for (int i = 0; i < n; ++i) SubRandom_Seed(&seed);
    return seed;
}
// The first seed whose next n draws satisfy `ok` (a bounded search: the
// wanted patterns come about once in a few thousand seeds).
inline UInt32 SeedWhere(int n, const std::function<bool(const std::vector<SInt32>&)>& ok)
{
    for (UInt32 seed = 1; seed < 2000000; ++seed)
        if (ok(Draws(seed, n))) return seed;
    ADD_FAILURE() << "no seed found";
    return 1;
}

}  // namespace drawtest
