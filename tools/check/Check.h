// The data check: loads every item the game's start-up and first game need
// from the built data folder, through the engine's own readers, and reports
// what is missing or wrong. Each part checks the items its builder part made;
// it prints one line per fault and returns the number of faults.
#pragma once

#include <string>
#include <vector>

#include "platform/QuickDraw.h"

int CheckTables(const std::string& dataFolder);
// `placeholders`: the frame arrays that may still show labelled shapes.
int CheckFrames(const std::string& dataFolder, const std::vector<std::string>& placeholders);
int CheckAudio(const std::string& dataFolder);
int CheckRooms(const std::string& dataFolder);
// The castle check of the rooms against the plan file (tools/castle/Castle.h),
// with the census printed first when `census` is set.
int CheckCastle(const std::string& dataFolder, const std::string& planFile, bool census);

// Whether every byte of an 8-bit alpha pixmap is a blending weight the sprite
// and tile blitters can use: 0 (clear) to 32 (opaque).
inline bool AlphaWithinWeights(mac::PixMapHandle alpha)
{
    const Rect b = (*alpha)->bounds;
    const auto* base = reinterpret_cast<const UInt8*>(mac::GetPixBaseAddr(alpha));
    const SInt32 rowBytes = mac::GetPixRowBytes(alpha);
    for (SInt32 y = 0; y < b.bottom - b.top; ++y)
        for (SInt32 x = 0; x < b.right - b.left; ++x)
            if (base[y * rowBytes + x] > 32) return false;
    return true;
}
