// The 16-bit RGB-effect scaled worker table (the SCALE16 RGB family), built
// from the rule of RGBWorkerTemplates.h with the scaled walk. It sits apart
// from the unscaled table so that the two compile side by side.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic")
#endif

#include "engine/blit/RGBWorkerTemplates.h"

namespace {

constexpr auto kScaleRGB16 = blit::RGBTable<blit::Scale16Family>();
constexpr auto kScaleRGB16Names = blit::RGBNames<blit::Scale16Family>();

static_assert(kScaleRGB16Names[35].View() == "SCALE16___bright_X_mapping___alpha___lookup___color_X_trans_X_mask");
static_assert(kScaleRGB16Names[127].View() ==
              "SCALE16_X_bright_X_mapping_X_alpha_X_lookup_X_color_X_trans_X_mask_UNUSED");

}  // namespace

SpriteWorkerRGB ScaleSpriteRGB16Jump[kSpriteWorkerSlots] = {GH3_RGB_SLOTS_128(kScaleRGB16)};

namespace blit {

const char* ScaleRGB16WorkerName(int slot) { return kScaleRGB16Names[std::size_t(slot)].CStr(); }

}  // namespace blit
