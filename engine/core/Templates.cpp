#include "engine/core/Templates.h"

#include <cstdio>

namespace arraydetail {

void ReportArrayMemory(const unsigned char* name)
{
    ErrorDialog("Out of memory, couldn't create array"_p, name, 0, 1);
}

void ReportStackMemory() { ErrorDialog("Out of memory, couldn't create stack"_p, ""_p, 0, 1); }

void ReportBadRemoval(UInt32 n, const unsigned char* name, UInt32 count)
{
    Str255 nText, countText;
    nText[0] = UInt8(std::snprintf(reinterpret_cast<char*>(nText + 1), 255, "%u", unsigned(n)));
    countText[0] = UInt8(std::snprintf(reinterpret_cast<char*>(countText + 1), 255, "%u", unsigned(count)));
    ParamText_(nText, name, countText, ""_p);
    ErrorDialog("Can't remove ^0 entries from array ^1[^2]."_p, ""_p, 0, 1);
}

void NameArray(unsigned char* dst, const unsigned char* name, short index)
{
    std::size_t n = name ? name[0] : 0;
    if (n) std::memmove(dst + 1, name + 1, n);
    if (index >= 0) {
        char suffix[16];
        int k = std::snprintf(suffix, sizeof suffix, "[%d]", index);
        for (int i = 0; i < k && n < 255; ++i) dst[1 + n++] = static_cast<unsigned char>(suffix[i]);
    }
    dst[0] = static_cast<unsigned char>(n);
}

}  // namespace arraydetail
