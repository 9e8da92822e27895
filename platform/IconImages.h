// The icon files the controls draw: PNG pictures read once and kept.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/MacTypes.h"

namespace mac {

// Icon, bevel, picture and image-well controls whose content is an
// icon (kControlContentIconSuiteRes, kControlContentCIconRes or
// kControlContentIconRef with its number in resID) draw the PNG file
// "<icon folder>/<number>.png", scaled to fit and blended over the control's
// background; without such a file they draw a plain badge.

// An icon's pixels: 8-bit red, green, blue and alpha, rows top first.
struct IconImage {
    SInt32 width = 0;
    SInt32 height = 0;
    std::vector<UInt8> rgba;
};
// Neither side of an icon may be larger (a bigger file is refused unread).
constexpr SInt32 kIconMaxSide = 512;
constexpr OSStatus iconDataErr = -2580;
// Decodes the bytes of a PNG file. paramErr for a null output or bytes;
// iconDataErr for anything that is not a whole PNG image of at most
// kIconMaxSide pixels a side (the output is then left empty).
OSStatus DecodeIconPNG(const UInt8* bytes, std::size_t length, IconImage* out);
// The same for a picture of at most maxSide pixels a side (the data
// builder's sheets are larger than any icon).
OSStatus DecodePNG(const UInt8* bytes, std::size_t length, SInt32 maxSide, IconImage* out);
// The folder of the icon files (a POSIX path). Unset or empty: the folder
// "icons" beside the nib folder (platform/Nibs.h).
void SetIconFolder(const char* path);
// The icon "<icon folder>/<name>.png", read once and kept. Null when the file
// is missing or refused (a refused file is reported on stderr once).
const IconImage* LoadIconImage(const char* name);

// For tests: forgets the icons read and the icon folder.
void ResetIconsForTesting();

}  // namespace mac
