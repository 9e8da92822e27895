// The 16-bit RGB-effect worker tables: unscaled (the COPY16 RGB family) and
// test; the scaled table (the SCALE16 RGB family) is in
// SpriteWorkersRGB16Scale.cpp. Slot = bright x 64 + mapping x 32 + alpha x 16
// + lookup x 8 + color x 4 + trans x 2 + mask; both families are built from
// the one rule of RGBWorkerTemplates.h, each with its own walk.
//
// TEST16___bright___mapping___alpha___lookup___color___trans___mask fills
// every slot of TestSpriteRGB16Jump. It reads the seven flags from its
// arguments (as the drivers set them: a mask, an alpha map, a lookup table
// given; a colour other than -1; an opacity other than 32; a uniform factor
// other than 32, else any channel factor other than 32) and draws what the
// unscaled member for those flags draws. Flags that no member combines draw
// nothing.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic")
#endif

#include "engine/blit/RGBWorkerTemplates.h"

namespace {

constexpr auto kCopyRGB16 = blit::RGBTable<blit::Copy16Family>();
constexpr auto kCopyRGB16Names = blit::RGBNames<blit::Copy16Family>();

static_assert(kCopyRGB16Names[0].View() == "COPY16___bright___mapping___alpha___lookup___color___trans___mask");

}  // namespace

SpriteWorkerRGB CopySpriteRGB16Jump[kSpriteWorkerSlots] = {GH3_RGB_SLOTS_128(kCopyRGB16)};

#define GH3_RGB_TEST_8 &blit::TestWorkerRGB16, &blit::TestWorkerRGB16, &blit::TestWorkerRGB16, &blit::TestWorkerRGB16, \
                       &blit::TestWorkerRGB16, &blit::TestWorkerRGB16, &blit::TestWorkerRGB16, &blit::TestWorkerRGB16
#define GH3_RGB_TEST_32 GH3_RGB_TEST_8, GH3_RGB_TEST_8, GH3_RGB_TEST_8, GH3_RGB_TEST_8

SpriteWorkerRGB TestSpriteRGB16Jump[kSpriteWorkerSlots] = {GH3_RGB_TEST_32, GH3_RGB_TEST_32, GH3_RGB_TEST_32,
                                                           GH3_RGB_TEST_32};

#undef GH3_RGB_TEST_8
#undef GH3_RGB_TEST_32

namespace blit {

void TestWorkerRGB16(const SpriteBlitArgs& a, const SpriteBlitArgsRGB& x)
{
    const bool bright = x.uniformFactor != 32;
    const bool mapping = !bright && (x.redFactor != 32 || x.greenFactor != 32 || x.blueFactor != 32);
    const unsigned slot = (bright ? kBrightBit : 0) + (mapping ? kMappingBit : 0) + (x.alpha ? kAlphaMapBit : 0) +
                          (a.lookup ? kLookupBit : 0) + (a.color != -1 ? kColorBit : 0) +
                          (x.opacity != 32 ? kTransBit : 0) + (a.mask ? kMaskBit : 0);
    if (IsUnusedRGBSlot(slot)) return;
    kCopyRGB16[slot](a, x);
}

}  // namespace blit

const char* SpriteWorkerRGBName(const SpriteWorkerRGB* table, int slot)
{
    if (!table || slot < 0 || slot >= kSpriteWorkerSlots || !table[slot]) return nullptr;
    if (table == CopySpriteRGB16Jump) return kCopyRGB16Names[std::size_t(slot)].CStr();
    if (table == ScaleSpriteRGB16Jump) return blit::ScaleRGB16WorkerName(slot);
    if (table == TestSpriteRGB16Jump) return blit::kTestWorkerRGB16Name.CStr();
    return nullptr;
}
