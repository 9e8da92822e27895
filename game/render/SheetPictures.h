// Where the pictures the game view cuts from its sheets by rect lie: the
// status bar's icons, the items, the hero's heads and face, and the flying
// machine's propeller. Shared by the tables the game draws from (StatusBar,
// HeroDraw, Drawers) and by the data builder that paints the pictures (and
// its check).
//
// The pictures sit in areas of their sheets that no frame uses, below the
// frames packed from the sheet's top-left; the builder refuses frame sources
// whose frames would lie under one.
#pragma once

#include <array>

#include "game/shell/FrameList.h"
#include "platform/MacTypes.h"

// A rect of the given size with its top-left at (left, top).
constexpr Rect SheetPictAt(int left, int top, int width, int height)
{
    return Rect{SInt16(top), SInt16(left), SInt16(top + height), SInt16(left + width)};
}

// ---------------------------------------------------------------------------
// "Other Stuff" (the other-stuff pixmap, with an alpha map): icons 16 x 16.

constexpr const char* kIconPictSheet = "Other Stuff";
constexpr int kIconPictSize = 16;
constexpr int kIconPictTop = 520;  // the frames end above, the widget faces start at 560

// The items by item kind - 1: 0 rocks, 1 elixir, 2 warp, 3 poison, 4 bomb,
// 5 health, 6 gas, 7 hint scroll, 8 key; 9 to 11 are marked with their kind.
// The status bar shows 0, 1, 2, 4, 5, 6 and 8 beside its counters.
constexpr int kItemPicts = 12;
constexpr Rect ItemPict(int n)
{
    return SheetPictAt(8 + 20 * n, kIconPictTop, kIconPictSize, kIconPictSize);
}
// The status bar's day: a sun and a moon.
constexpr Rect kSunMoonPict = SheetPictAt(8 + 20 * kItemPicts, kIconPictTop, kIconPictSize, kIconPictSize);
// The lives' glow panel: the face's outline, drawn as one solid colour.
constexpr Rect kLifePict = SheetPictAt(8 + 20 * (kItemPicts + 1), kIconPictTop, kIconPictSize, kIconPictSize);
// The score: a star 24 x 24, drawn through the sheet's alpha map, whose soft
// halo is partly see-through.
constexpr Rect kScorePict = SheetPictAt(8 + 20 * (kItemPicts + 2), kIconPictTop, 24, 24);
// The skill levels 0 to 3, each as big as the bar's skill place (48 x 16):
// one mark more per level.
constexpr int kSkillPicts = 4;
constexpr Rect SkillPict(int n)
{
    return SheetPictAt(8 + 52 * n, kIconPictTop + 20, 48, kIconPictSize);
}

// ---------------------------------------------------------------------------
// "Hero Animations" (the hero pixmap): heads 12 x 12 and the status bar's
// face 16 x 16, drawn through the hero's colour table (the hair takes his
// hair colour). A profile faces right, as the hero's frames do.

constexpr const char* kHeadPictSheet = "Hero Animations";
constexpr int kHeadPictSize = 12;
constexpr int kHeadPictTop = 416;  // the frames end above, or (the last row) left of them
constexpr int kHeadPictLeft = 472;
constexpr int kHeadPictPitch = 16;

// The four poses of the standing and flying hero: 0 looking up, 1 ahead,
// 2 down, 3 back over his shoulder.
constexpr int kHeadPicts = 4;
constexpr Rect HeadPict(int n)
{
    return SheetPictAt(kHeadPictLeft + kHeadPictPitch * n, kHeadPictTop, kHeadPictSize, kHeadPictSize);
}
// Startled (pushed by a conveyor, or while the villain laughs).
constexpr Rect kHeadRollPict = HeadPict(kHeadPicts);
// Looking straight up (in a tube).
constexpr Rect kHeadUpPict = HeadPict(kHeadPicts + 1);
// Turning: 0 three-quarters away, 1 the back of the head, 2 three-quarters
// towards the viewer, 3 facing him, 4 facing him looking up, 5 facing him.
constexpr int kHeadTurnPicts = 6;
constexpr Rect HeadTurnPict(int n)
{
    return SheetPictAt(kHeadPictLeft + kHeadPictPitch * n, kHeadPictTop + kHeadPictPitch, kHeadPictSize, kHeadPictSize);
}
// Facing the viewer and looking up at the power ring, by pose: 0 far up,
// 1 up, 2 ahead, 3 down.
constexpr int kHeadLookPicts = 4;
constexpr Rect HeadLookPict(int n)
{
    return SheetPictAt(kHeadPictLeft + kHeadPictPitch * n, kHeadPictTop + 2 * kHeadPictPitch, kHeadPictSize,
                       kHeadPictSize);
}
// The status bar's lives: the hero's face, facing the viewer.
constexpr Rect kFacePict = SheetPictAt(kHeadPictLeft + kHeadPictPitch * (kHeadPicts + 3), kHeadPictTop, 16, 16);
// The egg the hero throws in Halloween week in place of a rock, upright in a
// square so that it turns in place.
constexpr Rect kEggPict = SheetPictAt(kFacePict.right + 4, kHeadPictTop, kHeadPictSize, kHeadPictSize);

// The dizzy stars over a stunned hero, 16 x 12 like the rect they are drawn
// into: three steps of a ring of stars turning.
constexpr int kStarsPicts = 3;
constexpr Rect StarsPict(int n)
{
    return SheetPictAt(kHeadPictLeft + 20 * n, kHeadPictTop + 3 * kHeadPictPitch, 16, 12);
}

// ---------------------------------------------------------------------------
// "Other Stuff" again, right of the icons and the widget faces: the gate's
// opening and arch, and the pause banner.

// The gate's opening, as big as the gate's frame: the key colour where the
// gate shows, solid round it. The gate slides up into the wall painted just
// above it (kGateWallPict), where the mask hides it.
constexpr int kGateWidth = 32;
constexpr int kGateHeight = 32;
constexpr Rect kGateWallPict = SheetPictAt(328, kIconPictTop, kGateWidth, kGateHeight);
constexpr Rect kDoorMaskPict = SheetPictAt(328, kIconPictTop + kGateHeight, kGateWidth, kGateHeight);
// The arch drawn in front of the shut gate's top, inside the opening.
constexpr Rect kDoorMaskUpPict = SheetPictAt(368, kIconPictTop + kGateHeight, kGateWidth, kGateHeight);
// The banner "Game Paused", drawn through the sheet's alpha map.
constexpr Rect kPausedPict = SheetPictAt(408, kIconPictTop + 4, 176, 40);

// ---------------------------------------------------------------------------
// "Sky Stuff" (the sky pixmap, with an alpha map): the three night stars,
// 12 x 12, star kind k at (256, 12k). The sky's frames are packed below them
// (resources/frames/layouts.txt gives the sheet a frame area).

constexpr const char* kSkyPictSheet = "Sky Stuff";
constexpr int kStarPicts = 3;
constexpr Rect StarPict(int k)
{
    return SheetPictAt(256, 12 * k, 12, 12);
}

// ---------------------------------------------------------------------------
// "Fireplace" (the fireplace room's pixmap, with an alpha map; an external
// sheet that the room builder draws): the flames lying on their side, 56 x
// 144, which the fireplace ripples into a rect of their size and draws a
// quarter turn round into its 144 x 56 flame rect; the mask of the ripple
// (the key colour where the flames may go); and the back fire, 160 x 64, as
// big as the flame rect grown by 8 pixels left, right and up. The
// fireplace's frames are packed right of them.

constexpr const char* kFirePictSheet = "Fireplace";
constexpr Rect kFlameSourcePict = SheetPictAt(0, 0, 56, 144);
constexpr Rect kFlameMaskPict = SheetPictAt(58, 0, 56, 144);
constexpr Rect kFlameRipplePict = SheetPictAt(116, 0, 56, 144);
constexpr Rect kBackFirePict = SheetPictAt(0, 144, 160, 64);

// ---------------------------------------------------------------------------
// "Chopper Pack" (the flying machine's pixmap): the propeller, 28 x 8 like
// the hero's propeller part, seen from the side. Each table holds rows of
// four pictures, a row per view of the machine and a picture per step of the
// turning blades; the sixteen are sixteen steps of a half turn (the two
// blades look alike after one). The fast ones are blurred.

constexpr const char* kPropPictSheet = "Chopper Pack";
constexpr int kPropPictWidth = 28;
constexpr int kPropPictHeight = 8;
constexpr int kPropPictTop = 207;  // the frames end above
constexpr int kPropPicts = 16;
constexpr Rect PropSlowPict(int n)
{
    return SheetPictAt(2 + 30 * (n % 4), kPropPictTop + kPropPictHeight * (n / 4), kPropPictWidth, kPropPictHeight);
}
constexpr Rect PropFastPict(int n)
{
    return SheetPictAt(2 + 30 * (4 + n % 4), kPropPictTop + kPropPictHeight * (n / 4), kPropPictWidth, kPropPictHeight);
}

// ---------------------------------------------------------------------------
// Every picture above with its sheet and the game's table it fills (index -1
// for a table of one rect; the gate's wall fills none): what the builder
// paints and its check verifies.

struct SheetPicture {
    const char* sheet;
    const char* table;
    int index;
    Rect rect;
};
constexpr int kSheetPictureCount = kItemPicts + 3 + kSkillPicts + kHeadPicts + 2 + kHeadTurnPicts + kHeadLookPicts + 2 +
                                   kStarsPicts + 4 + kStarPicts + 4 + 2 * kPropPicts;
constexpr std::array<SheetPicture, kSheetPictureCount> SheetPictureList()
{
    std::array<SheetPicture, kSheetPictureCount> list{};
    int k = 0;
    auto add = [&](const char* sheet, const char* table, int index, Rect rect) {
        list[std::size_t(k++)] = SheetPicture{sheet, table, index, rect};
    };
    for (int n = 0; n < kItemPicts; ++n) add(kIconPictSheet, "itemPICT", n, ItemPict(n));
    add(kIconPictSheet, "sunmoonPICT", -1, kSunMoonPict);
    add(kIconPictSheet, "lifePICT", -1, kLifePict);
    add(kIconPictSheet, "scorePICT", -1, kScorePict);
    for (int n = 0; n < kSkillPicts; ++n) add(kIconPictSheet, "skillPICT", n, SkillPict(n));
    for (int n = 0; n < kHeadPicts; ++n) add(kHeadPictSheet, "headPICT", n, HeadPict(n));
    add(kHeadPictSheet, "headrollPICT", -1, kHeadRollPict);
    add(kHeadPictSheet, "headupPICT", -1, kHeadUpPict);
    for (int n = 0; n < kHeadTurnPicts; ++n) add(kHeadPictSheet, "headturnPICT", n, HeadTurnPict(n));
    for (int n = 0; n < kHeadLookPicts; ++n) add(kHeadPictSheet, "headlookPICT", n, HeadLookPict(n));
    add(kHeadPictSheet, "facePICT", -1, kFacePict);
    add(kHeadPictSheet, "eggPICT", -1, kEggPict);
    for (int n = 0; n < kStarsPicts; ++n) add(kHeadPictSheet, "starsPICT", n, StarsPict(n));
    add(kIconPictSheet, "gate wall", -1, kGateWallPict);
    add(kIconPictSheet, "doormaskPICT", -1, kDoorMaskPict);
    add(kIconPictSheet, "doormaskUpPICT", -1, kDoorMaskUpPict);
    add(kIconPictSheet, "pausedPICT", -1, kPausedPict);
    for (int k = 0; k < kStarPicts; ++k) add(kSkyPictSheet, "starPICT", k, StarPict(k));
    add(kFirePictSheet, "FPLACE.sourceRect", -1, kFlameSourcePict);
    add(kFirePictSheet, "FPLACE.maskRect", -1, kFlameMaskPict);
    add(kFirePictSheet, "FPLACE.rippleRect", -1, kFlameRipplePict);
    add(kFirePictSheet, "FPLACE.backFireRect", -1, kBackFirePict);
    for (int n = 0; n < kPropPicts; ++n) add(kPropPictSheet, "propslowPICT", n, PropSlowPict(n));
    for (int n = 0; n < kPropPicts; ++n) add(kPropPictSheet, "propfastPICT", n, PropFastPict(n));
    return list;
}

// The pictures fit their sheets (680 x 600, 640 x 480, 320 x 240), those
// of "Other Stuff" above its widget faces (game/frontend/WidgetPictures.h),
// and the list is full.
static_assert(ItemPict(kItemPicts - 1).right <= kSunMoonPict.left && kScorePict.right <= 680 &&
              SkillPict(kSkillPicts - 1).bottom <= 560 && kScorePict.bottom <= 560);
static_assert(kFacePict.left >= kHeadUpPict.right && kEggPict.right <= 640 &&
              HeadLookPict(kHeadLookPicts - 1).bottom <= 480 && StarsPict(kStarsPicts - 1).bottom <= 480);
static_assert(kGateWallPict.left > kScorePict.right && kGateWallPict.left > 272 && kDoorMaskPict.bottom <= 600 &&
              kDoorMaskUpPict.left >= kDoorMaskPict.right && kPausedPict.left >= kDoorMaskUpPict.right &&
              kPausedPict.right <= 680);
static_assert(kFlameMaskPict.left >= kFlameSourcePict.right && kFlameRipplePict.left >= kFlameMaskPict.right &&
              kBackFirePict.top >= kFlameSourcePict.bottom && kBackFirePict.bottom <= 208);
static_assert(PropFastPict(kPropPicts - 1).bottom <= 240 && PropFastPict(kPropPicts - 1).right <= 320);
static_assert(SheetPictureList().back().rect.right == PropFastPict(kPropPicts - 1).right);

// ---------------------------------------------------------------------------
// The placeholder frames the builder paints: each frame a shape in its
// array's colour (x-5-5-5), light, none of them the key colour, so that a
// frame cut from a sheet tells which array it belongs to.

constexpr UInt16 kFramePaints[] = {
    0x7E52, 0x4BF2, 0x4A9F, 0x7F8C, 0x339E, 0x721E, 0x7ECA, 0x53CA, 0x2ADF, 0x79D8, 0x6318, 0x4396,
};
constexpr UInt16 FramePaint(int id)
{
    return kFramePaints[id % int(sizeof kFramePaints / sizeof kFramePaints[0])];
}

// ---------------------------------------------------------------------------
// The frame arrays whose drawers cut them from another sheet than the one
// their layout is loaded with: the builder packs them on that sheet, and the
// check looks for them there. The rest of the hero's second layouts lie on
// "Hero Animations 2" with their own.

struct FrameSheet {
    int id;  // the array's frame-list id
    const char* sheet;
};
constexpr FrameSheet kFrameSheets[] = {
    // From the hero pixmap: the run with a weapon, the rocks, the throwing arms.
    {weaprunFRAME_ID, kHeadPictSheet},
    {rockFRAME_ID, kHeadPictSheet},
    {throwrockFRAME_ID, kHeadPictSheet},
    {throwemptyFRAME_ID, kHeadPictSheet},
    // From the hero's own sheet, which his layout leaves as it was: the steps
    // that follow a step of his main sheet (standing or running into a wall,
    // a blow taken or blocked with a weapon in hand, the climb down).
    {weapblockFRAME_ID, kHeadPictSheet},
    {weaphitFRAME_ID, kHeadPictSheet},
    {hitwallFRAME_ID, kHeadPictSheet},
    {bumpwallFRAME_ID, kHeadPictSheet},
    {rolloff_FRAME_ID, kHeadPictSheet},
    {downclimbFRAME_ID, kHeadPictSheet},
    // From the raised shield's pixmap.
    {shielduseFRAME_ID, "Hero Shield"},
    // From the villain's sheet: the throne top his placement puts in the lift
    // pool (the throne itself is drawn from its own sheet).
    {mvthroneTopFRAME_ID, "Morvask"},
    // From the dragon's pixmap: the bucket over his lair, its water and the
    // column it pours (their layout is the fireplace's).
    {bucketFRAME_ID, "Dragon"},
    {bulkwaterFRAME_ID, "Dragon"},
    {pourwaterFRAME_ID, "Dragon"},
    // From the special-stuff pixmap, which the pounder's placement gives it
    // (its layout is the tentacle's, whose sheet is loaded only with a
    // tentacle).
    {pounderFRAME_ID, "Special Stuff"},
};

// The sheet the array's frames lie on when it is not its layout's; null for
// the others.
constexpr const char* FrameSheetOf(int id)
{
    for (const FrameSheet& f : kFrameSheets)
        if (f.id == id) return f.sheet;
    return nullptr;
}

// The application record's frameOnOtherSheet: the arrays above, whose layout
// cannot hold them to its own sheet.
inline bool FrameOnOtherSheet(SInt16 id) { return FrameSheetOf(id) != nullptr; }
