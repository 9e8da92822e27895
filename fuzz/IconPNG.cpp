// Drives the icon reader with arbitrary bytes. Whatever the bytes, the reader
// must not crash or read past them: it refuses them (leaving the picture
// empty) or gives a picture within the size limit whose pixels are all
// there. A broken check traps.
#include <cstddef>
#include <cstdint>

#include "platform/IconImages.h"

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mac::IconImage icon;
    OSStatus err = mac::DecodeIconPNG(data, size, &icon);
    if (err != mac::noErr) {
        Check(err == mac::iconDataErr || (err == mac::paramErr && !data));
        Check(icon.width == 0 && icon.height == 0 && icon.rgba.empty());
        return 0;
    }
    Check(icon.width >= 1 && icon.width <= mac::kIconMaxSide);
    Check(icon.height >= 1 && icon.height <= mac::kIconMaxSide);
    Check(icon.rgba.size() == std::size_t(icon.width) * std::size_t(icon.height) * 4);
    unsigned sum = 0;
    for (uint8_t b : icon.rgba) sum += b;
    Check(sum <= icon.rgba.size() * 255u);
    return 0;
}
