// The objects' drawers: weapons, the status bar's armour and power icons,
// water, extras, the door with its gates and bolt, stalactites, the
// barrier, treasure, items and the switch with the back layer's props.
//
// Each walks its pool from the top slot down (the pool's index global is
// the current object meanwhile and ends at -1) and picks a recipe by the
// sprite's action. The shadow-aware primitives paint a shadow while
// shadowMode is set; the plain blits (CopySprite, CopySpriteRGB,
// CopyScaleSpriteRGB, TestSpriteFX16) paint the object itself in either
// pass, so a recipe drawn that way skips the shadow pass itself where it
// must not show there.
#include <algorithm>

#include "engine/core/Alerts.h"
#include "engine/core/Appl.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "game/render/Drawers.h"
#include "game/render/GameView.h"
#include "game/render/SheetPictures.h"
#include "game/render/SpriteDraw.h"
#include "game/render/StatusBar.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/ShadowTable.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "platform/QuickDraw.h"

Weapon* topWEAP = nullptr;
Rect doormaskPICT = kDoorMaskPict;
Rect doormaskUpPICT = kDoorMaskUpPict;

namespace {

// The item's bob offset: the byte of extraFlags (read as SInt8) by which it
// is drawn lower than its rect.
constexpr int kItemBobOffset = 1;
// The gate's top when shut, a room coordinate: doorValues[0] of DOOR.
constexpr int kGateClosedTop = 0;

// Orb shines by where they are drawn.
constexpr UInt8 kShineTreasure = 1, kShineItem = 2, kShineExtras = 3;

// A wall hook's piece: a weapon hung there casts no shadow.
constexpr UInt16 kWeaponHookPiece = 1564;

// The raw blits (SpriteDraw.h's PaintSprite, PaintSpriteRGB) in the forms
// the objects use: no solid colour.
void Copy(mac::PixMapHandle src, mac::PixMapHandle mask, const Rect* srcRect, const Rect* dstRect, const Rect* clip,
          SInt32 mode, const void* trans, UInt8 flipH, const Rect* maskRect = nullptr)
{
    PaintSprite(src, mask, srcRect, dstRect, clip, mode, -1, nullptr, trans, flipH, 0, 0, maskRect);
}

void CopyRGB(mac::PixMapHandle src, mac::PixMapHandle mask, const Rect* srcRect, const Rect* dstRect, const Rect* clip,
             SInt32 mode, const void* lookup, const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns,
             const Rect* maskRect, mac::PixMapHandle alphaMap)
{
    PaintSpriteRGB(src, mask, srcRect, dstRect, clip, mode, -1, lookup, rgba, flipH, flipV, turns, maskRect, alphaMap);
}

void ScaleRGB(mac::PixMapHandle src, const Rect* srcRect, const Rect* dstRect, const Rect* clip, SInt32 mode,
              const void* lookup, const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns,
              mac::PixMapHandle alphaMap)
{
    CopyScaleSpriteRGB(src, buildPMAP, nullptr, srcRect, dstRect, clip, mode, -1, lookup, rgba, flipH, flipV, turns,
                       nullptr, alphaMap, nullptr);
}

const Rect* Pict(const SpriteBase& s)
{
    return SpriteFrameRect(s);
}

UInt8 H(const SpriteClass& s)
{
    return UInt8(s.flipH);
}
UInt8 V(const SpriteClass& s)
{
    return UInt8(s.flipV);
}
SInt8 T(const SpriteClass& s)
{
    return SInt8(s.quarterTurns);
}

// A weapon of the mace family that hangs from a wall hook or is carried.
bool IsHeavyWeapon(SInt16 action)
{
    return action == maceFRAME_ID || action == shovelFRAME_ID || action == hammerFRAME_ID || action == swordFRAME_ID ||
           action == crossbowFRAME_ID;
}

// The orb shines of one kind (and layer: -1 any) from the special effects:
// their alpha follows their glow level. Outside the shadow pass only.
void DrawOrbShines(UInt8 kind, SInt32 layer)
{
    if (shadowMode) return;
    WalkPool(_SPEC, specNum, [&](SpriteGH& s) {
        if (s.action != orbshineFRAME_ID || s.kind != kind) return;
        if (layer >= 0 && s.frontFlag != layer) return;
        s.spriteColor.alpha = UInt16(std::max<SInt16>(0, s.glow));
        ScaleRGB(skyStuffPMAP, Pict(s), &s.drawRect, &viewRECT, 0, nullptr, &s.spriteColor, 0, 0, 0,
                 AlphaOf(skyStuffPMAP));
    });
}

// The item is drawn lower by its bob offset for the length of `draw`.
template <typename F>
void Bobbed(ItemGH& item, F&& draw)
{
    const SInt16 bob = SInt8(item.extraFlags[kItemBobOffset]);
    item.drawRect.top = SInt16(item.drawRect.top + bob);
    item.drawRect.bottom = SInt16(item.drawRect.bottom + bob);
    draw();
    item.drawRect.top = SInt16(item.drawRect.top - bob);
    item.drawRect.bottom = SInt16(item.drawRect.bottom - bob);
}

// The shadow offsets as they were, put back when the scope ends.
class SavedShadowOffsets {
public:
    SavedShadowOffsets() : h_(shadOffsH), v_(shadOffsV) {}
    ~SavedShadowOffsets()
    {
        shadOffsH = h_;
        shadOffsV = v_;
    }
    SavedShadowOffsets(const SavedShadowOffsets&) = delete;
    SavedShadowOffsets& operator=(const SavedShadowOffsets&) = delete;

private:
    SInt8 h_, v_;
};

// The gate's mask: the opening's picture moved down as far as the gate has
// risen from shut (dv is negative while it is up).
Rect GateMask(const SpriteGH& door)
{
    Rect mask = doormaskPICT;
    mac::OffsetRect(&mask, 0, SInt16(door.rect.top - door.doorValues[kGateClosedTop]));
    return mask;
}

bool HasGateMask()
{
    return !mac::EmptyRect(&doormaskPICT);
}

void DrawWeapon(Weapon& w, bool front)
{
    const SInt16 a = w.action;
    if (a == splashFRAME_ID) {
        DrawSprite_Splash(w);
        return;
    }
    if (!front) {
        if (IsHeavyWeapon(a)) {
            // A weapon on its wall hook casts no shadow.
            if (shadowMode && w.hookPiece == kWeaponHookPiece) return;
            DrawSprite(specPMAP, buildPMAP, nullptr, Pict(w), &w.drawRect, &viewRECT, 1, -1, nullptr, nullptr, H(w),
                       V(w), T(w));
        } else {
            DrawSprite(otherPMAP, buildPMAP, nullptr, Pict(w), &w.drawRect, &viewRECT, 1, -1, nullptr, nullptr, H(w), 0,
                       0);
        }
        return;
    }
    if (a == whipFRAME_ID) {
        DrawSprite(specPMAP, buildPMAP, nullptr, Pict(w), &w.drawRect, &viewRECT, 1, -1, nullptr, nullptr, H(w), 0, 0);
    } else if (a == maceFRAME_ID || a == shovelFRAME_ID || a == hammerFRAME_ID || a == knifeFRAME_ID ||
               a == swordFRAME_ID || a == crossbowFRAME_ID) {
        // The hero's own sword, swung, shows its wide picture.
        constexpr SInt8 kSwungFrame = 9, kHeroSwungFrame = 12;
        const Rect* pict = Pict(w);
        if (a == swordFRAME_ID && w.frameIndex == kSwungFrame && HERO.HasWeapon(0) == &w)
            pict = FrameRectAt(swordFRAME, kHeroSwungFrame);
        DrawSprite(specPMAP, buildPMAP, nullptr, pict, &w.drawRect, &viewRECT, 1, -1, nullptr, &w.spriteColor, H(w),
                   V(w), T(w));
    } else {
        DrawSprite(otherPMAP, buildPMAP, nullptr, Pict(w), &w.drawRect, &viewRECT, 1, -1, nullptr, nullptr, H(w), 0, 0);
    }
}

// The status bar's armour and power icons over their restored background.
void DrawStatusIcons()
{
    auto restore = [](const Rect& r) {
        if (backPMAP && buildPMAP) mac::CopyBits(*backPMAP, *buildPMAP, &r, &r, mac::srcCopy, nullptr);
    };
    for (SpriteGH& icon : statARMOR) {
        if (!icon.on) continue;
        restore(icon.rect);
        const SInt32 b = icon.glow;
        icon.spriteColor.red = UInt16(SInt32(32 + double(b - 32) * 0.65));
        icon.spriteColor.blue = UInt16(b);
        CopyRGB(otherPMAP, nullptr, Pict(icon), &icon.rect, &statusBAR.barRect, 0, nullptr, &icon.spriteColor, 0, 0, 0,
                nullptr, AlphaOf(otherPMAP));
    }
    if (!statPOW.on) return;
    restore(statPOW.rect);
    if (statPOW.action == armorFRAME_ID) {
        CopyRGB(otherPMAP, nullptr, Pict(statPOW), &statPOW.rect, &statusBAR.barRect, 0, nullptr, &statPOW.spriteColor,
                0, 0, 0, nullptr, AlphaOf(otherPMAP));
        return;
    }
    mac::GDHandle device = mac::GetMainDevice();
    const Rect screen = device && *device ? (*device)->gdRect : mainRECT;
    CopyRGB(IsHeavyWeapon(statPOW.action) ? specPMAP : otherPMAP, nullptr, Pict(statPOW), &statPOW.rect, &screen, 1,
            nullptr, &statPOW.spriteColor, 0, 0, 0, nullptr, nullptr);
}

void DrawExtra(SpriteGH& s)
{
    switch (s.action) {
    case wallclockFRAME_ID:
    case fireFRAME_ID:
    case glowFRAME_ID:
    case slotsFRAME_ID:
        // The switch's drawer draws these.
        break;
    case cogwheelFRAME_ID:
        if (s.frontFlag == 1)
            CopyRGB(specPMAP, nullptr, Pict(s), &s.drawRect, &s.drawClipRect, 0, nullptr, nullptr, H(s), 0, 0, nullptr,
                    s.alphaPixMap);
        break;
    case divideFRAME_ID:
        ScaleRGB(otherPMAP, FrameRectAt(divideFRAME, s.frameIndex), &s.drawRect, &viewRECT, 0, nullptr, nullptr, H(s),
                 0, 0, s.alphaPixMap);
        break;
    case puffFRAME_ID:
        // Two rows of four: a row per kind.
        CopyRGB(otherPMAP, nullptr, FrameRectAt(puffFRAME, s.frameIndex + 4 * s.kind), &s.drawRect, &viewRECT, 1,
                nullptr, &s.spriteColor, H(s), V(s), 0, nullptr, nullptr);
        break;
    case smokepuffFRAME_ID:
    case smokecloudFRAME_ID:
        ScaleRGB(otherPMAP, Pict(s), &s.drawRect, &viewRECT, 0, nullptr, &s.spriteColor, H(s), 0, 0, s.alphaPixMap);
        break;
    case splashFRAME_ID:
        // Water, swamp and leaves through their colour table; kind 3 as it
        // is; other kinds not at all.
        if (s.kind <= 3)
            ScaleRGB(otherPMAP, Pict(s), &s.drawRect, &viewRECT, 1, s.kind < 3 ? s.lookup : nullptr, &s.spriteColor, 0,
                     0, 0, nullptr);
        break;
    case hayFRAME_ID: DrawSprite_Leaves(s); break;
    case flashFRAME_ID:
        CopyRGB(skyStuffPMAP, nullptr, FrameRectAt(flashFRAME, 0), &s.drawRect, &viewRECT, 0, nullptr, &s.spriteColor,
                0, 0, 0, nullptr, s.alphaPixMap);
        break;
    case mvalertFRAME_ID:
    case breakbrickFRAME_ID:
    case leafFRAME_ID:
        CopyRGB(s.pixMap, nullptr, Pict(s), &s.drawRect, &s.drawClipRect, 1, nullptr, &s.spriteColor, H(s), 0, 0,
                nullptr, nullptr);
        break;
    default: Copy(s.pixMap, nullptr, Pict(s), &s.drawRect, &s.drawClipRect, 1, nullptr, H(s)); break;
    }
}

void DrawFire(SpriteGH& s)
{
    switch (s.action) {
    case splashFRAME_ID: DrawSprite_Splash(s); break;
    case rockFRAME_ID:
        DrawSprite(heroPMAP, buildPMAP, nullptr, Pict(s), &s.drawRect, &viewRECT, 1, -1, nullptr, &s.spriteColor, 0, 0,
                   0);
        break;
    case fireballFRAME_ID: DrawSprite_Fireball(s); break;
    case stoneballFRAME_ID: DrawSprite_Stoneball(s, 0); break;
    default:
        // Acid drops and the like.
        CopyRGB(enemyPMAP, nullptr, Pict(s), &s.drawRect, &viewRECT, 1, s.lookup, &s.spriteColor, 0, 0, 0, nullptr,
                nullptr);
        break;
    }
}

void DrawSpell()
{
    if (!SPELL.on) return;
    switch (SPELL.action) {
    case fireballFRAME_ID: DrawSprite_Fireball(SPELL); break;
    case snakefallFRAME_ID:
    case stoneballFRAME_ID: DrawSprite_Stoneball(SPELL, 0); break;
    case wizzapFRAME_ID:
        CopyRGB(SPELL.pixMap, nullptr, Pict(SPELL), &SPELL.drawRect, &viewRECT, 1, nullptr, &SPELL.spriteColor, 0, 0, 0,
                nullptr, nullptr);
        break;
    default: break;
    }
}

void DrawBossPower(SpriteGH& s)
{
    switch (s.action) {
    case mvarmorFRAME_ID:
        ScaleRGB(s.pixMap, Pict(s), &s.drawRect, &viewRECT, 0, nullptr, &s.spriteColor, 0, 0, 0, s.alphaPixMap);
        break;
    case mvknifeFRAME_ID:
    case knifestickFRAME_ID:
        DrawSprite(morvaskPMAP, buildPMAP, nullptr, Pict(s), &s.drawRect, &viewRECT, 1, -1, nullptr, &s.spriteColor,
                   H(s), 0, T(s));
        break;
    case dragfireFRAME_ID:
    case smallfireFRAME_ID:
        ScaleRGB(skyStuffPMAP, Pict(s), &s.drawRect, &viewRECT, 1, nullptr, &s.spriteColor, H(s), V(s), T(s),
                 AlphaOf(skyStuffPMAP));
        break;
    case smokecloudFRAME_ID:
        ScaleRGB(otherPMAP, Pict(s), &s.drawRect, &viewRECT, 0, nullptr, &s.spriteColor, H(s), 0, 0, s.alphaPixMap);
        break;
    case shipsideFRAME_ID:
        // The prince's ship rocking on the sea beyond the last rooms' wall,
        // from the prince's sheet its placement gave it.
        CopyRGB(s.pixMap, nullptr, Pict(s), &s.drawRect, &viewRECT, 1, nullptr, nullptr, 0, 0, 0, nullptr,
                s.alphaPixMap);
        break;
    default: break;
    }
}

void DrawGate()
{
    if (!HasGateMask()) {
        Copy(otherPMAP, nullptr, Pict(DOOR), &DOOR.drawRect, &viewRECT, 1, nullptr, 0);
        return;
    }
    // The gate slides through a fixed opening; the arch over the opening
    // is drawn where the gate lies when shut.
    DOOR.clipRect = GateMask(DOOR);
    Copy(otherPMAP, otherPMAP, Pict(DOOR), &DOOR.drawRect, &viewRECT, 1, nullptr, 0, &DOOR.clipRect);
    Rect arch = DOOR.drawRect;
    mac::OffsetRect(&arch, 0, SInt16(DOOR.doorValues[kGateClosedTop] - DOOR.rect.top));
    CopyRGB(otherPMAP, otherPMAP, &doormaskUpPICT, &arch, &viewRECT, 1, nullptr, nullptr, 0, 0, 0, &doormaskPICT,
            AlphaOf(otherPMAP));
}

void DrawSideGate()
{
    // Its shadow falls 4 pixels to the right, whatever the offset.
    SavedShadowOffsets saved;
    shadOffsH = 4;
    const Rect* maskRect = nullptr;
    if (HasGateMask()) {
        DOOR.auxRect = GateMask(DOOR);
        maskRect = &DOOR.auxRect;
    }
    DrawSpriteAlpha(otherPMAP, buildPMAP, maskRect ? otherPMAP : nullptr, Pict(DOOR), &DOOR.drawRect,
                    &DOOR.drawClipRect, 1, -1, nullptr, &DOOR.spriteColor, 0, 0, 0, maskRect, nullptr);
}

// A fire of the back layer, then its halo at the glow picture's full size,
// pulsing with its hit flag.
void DrawBackFire(SpriteGH& s)
{
    CopyRGB(otherPMAP, nullptr, Pict(s), &s.drawRect, &s.drawClipRect, 0, nullptr, nullptr, H(s), 0, 0, nullptr,
            s.alphaPixMap);
    DrawSpriteHalo(s, 1.0f, UInt16(8 + 4 * s.wasHit));
}

}  // namespace

// ---------------------------------------------------------------------------
// Weapons

void DrawWeaponsA()
{
    WalkPool(_WEAP, weapNum, [](Weapon& w) {
        if (w.drawPass == 0) DrawWeapon(w, false);
    });
}

void DrawWeaponsB()
{
    WalkPool(_WEAP, weapNum, [](Weapon& w) {
        if (w.drawPass == 1 && &w != topWEAP) DrawWeapon(w, true);
    });
    WalkPool(_WEAP, weapNum, [](Weapon& w) {
        if (w.drawPass == 1 && &w == topWEAP) DrawWeapon(w, true);
    });
    if (!shadowMode) DrawStatusIcons();
}

// ---------------------------------------------------------------------------
// Water, extras

void DrawWater()
{
    if (!WATER.on || WATER.action != bulkwaterFRAME_ID) return;
    CopyRGB(WATER.pixMap, nullptr, Pict(WATER), &WATER.drawRect, &viewRECT, 1, nullptr, &WATER.spriteColor, 0, 0, 0,
            nullptr, nullptr);
}

void DrawExtras()
{
    WalkPool(_EXTRA, extraNum, DrawExtra);
    WalkPool(_FIRE, fireNum, DrawFire);
    DrawSpell();
    WalkPool(_BOSSPOW, bossPowNum, DrawBossPower);
    DrawOrbShines(kShineExtras, -1);
    WalkPool(_FLY, flyNum, [](SpriteGH& s) {
        CopyRGB(otherPMAP, nullptr, Pict(s), &s.drawRect, &viewRECT, 1, nullptr, &s.spriteColor, 0, 0, 0, nullptr,
                nullptr);
    });
}

// ---------------------------------------------------------------------------
// The door, the barrier

void DrawDoor()
{
    // The bolt darkens the background in its shape.
    if (BOLT.on && !shadowMode && drawPAINT && otherPMAP && buildPMAP && Pict(BOLT))
        TestSpriteFX16(otherPMAP, buildPMAP, nullptr, Pict(BOLT), &BOLT.drawRect, &viewRECT, 2, -1, shadTABLE, nullptr,
                       0, 0, 0, nullptr);
    if (DOOR.on) {
        switch (DOOR.action) {
        case squaredoorFRAME_ID:
        case moongateFRAME_ID:
            if (!shadowMode) Copy(specPMAP, nullptr, Pict(DOOR), &DOOR.drawRect, &viewRECT, 1, nullptr, 0);
            break;
        case gateFRAME_ID:
            if (!shadowMode) DrawGate();
            break;
        case sidegateFRAME_ID: DrawSideGate(); break;
        case drawbridgeFRAME_ID:
            // The main screen's drawbridge draws from the sheet its screen
            // placed for it, over the whole screen.
            if (!shadowMode && DOOR.pixMap)
                Copy(DOOR.pixMap, nullptr, Pict(DOOR), &DOOR.drawRect, &mainRECT, 1, nullptr, 0);
            break;
        case secretdoorFRAME_ID:
            if (!shadowMode) Copy(specPMAP, nullptr, Pict(DOOR), &DOOR.drawRect, &DOOR.drawClipRect, 0, nullptr, 0);
            break;
        default:
            if (!shadowMode) Copy(otherPMAP, nullptr, Pict(DOOR), &DOOR.drawRect, &viewRECT, 1, nullptr, 0);
            break;
        }
    }
    WalkPool(_STALAC, stalacNum, [](SpriteGH& s) {
        if (s.action == splashFRAME_ID)
            DrawSprite_Splash(s);
        else
            DrawSprite(otherPMAP, buildPMAP, nullptr, Pict(s), &s.drawRect, &s.drawClipRect, 1, -1, s.lookup,
                       &s.spriteColor, 0, 0, 0);
    });
}

void DrawBarrier()
{
    if (!BARRIER.on) return;
    if (BARRIER.action == spikewallFRAME_ID) {
        Copy(BARRIER.pixMap, nullptr, Pict(BARRIER), &BARRIER.drawRect, &BARRIER.drawClipRect, 1, nullptr, H(BARRIER));
        return;
    }
    // From black at frame 0 to full brightness at frame 24.
    const SInt8 b = SInt8(BARRIER.frameIndex * 32 / 24);
    CopyRGB(otherPMAP, nullptr, &barrierPICT, &BARRIER.drawRect, &viewRECT, 0, nullptr,
            TempRGBA(UInt16(b), UInt16(b), UInt16(b), 32), 0, 0, 0, nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// Treasure, items

void DrawTreasure(UInt8 layer)
{
    if (shadowMode && spaceLevel) return;
    WalkPool(_ITEM, itemNum, [&](ItemGH& item) {
        if (item.frontFlag != layer) return;
        if (item.action != treasureFRAME_ID && item.action != trophyFRAME_ID) return;
        Bobbed(item, [&] {
            DrawSprite(specPMAP, buildPMAP, nullptr, Pict(item), &item.drawRect, &item.drawClipRect, 1, -1, nullptr,
                       nullptr, 0, 0, 0);
        });
    });
    DrawOrbShines(kShineTreasure, layer);
}

void DrawItems(UInt8 layer)
{
    WalkPool(_ITEM, itemNum, [&](ItemGH& item) {
        if (item.frontFlag != layer) return;
        const SInt8 kind = SInt8(item.kind);
        if (item.action == splashFRAME_ID) {
            DrawSprite_Splash(item);
        } else if (item.action == armorFRAME_ID) {
            Bobbed(item, [&] {
                DrawScaleSprite(otherPMAP, buildPMAP, nullptr, Pict(item), &item.drawRect, nullptr, 0, -1, nullptr,
                                &item.spriteColor, 0, 0, 0, nullptr, item.alphaPixMap);
            });
        } else if (item.action != trophyFRAME_ID && kind != -1) {
            Bobbed(item, [&] {
                DrawSprite(otherPMAP, buildPMAP, nullptr, PictRectAt(itemPICT, kind - 1), &item.drawRect,
                           &item.drawClipRect, 1, -1, nullptr, &item.spriteColor, 0, 0, 0);
            });
        }
    });
    DrawOrbShines(kShineItem, layer);
}

// ---------------------------------------------------------------------------
// The switch and the back layer's props

void DrawSwitch()
{
    if (SWITCH.on && SWITCH.action != -1) {
        if (SWITCH.action == chainFRAME_ID) {
            // Its shadow falls 4 pixels right and 4 down.
            SavedShadowOffsets saved;
            shadOffsH = shadOffsV = 4;
            DrawSprite(otherPMAP, buildPMAP, nullptr, Pict(SWITCH), &SWITCH.drawRect, &SWITCH.drawClipRect, 1, -1,
                       nullptr, nullptr, H(SWITCH), 0, 0);
        } else if (SWITCH.action == eswitchFRAME_ID) {
            if (!shadowMode)
                Copy(otherPMAP, nullptr, Pict(SWITCH), &SWITCH.drawRect, &SWITCH.drawClipRect, 1, nullptr, H(SWITCH));
        } else {
            ErrorDialog("Can't draw this switch type."_p, ""_p, 0, 1);
        }
    }
    DrawClock();
    WalkPool(_EXTRA, extraNum, [](SpriteGH& s) {
        if (s.frontFlag != 0) return;
        switch (s.action) {
        case glowFRAME_ID:
            // A candle's glow in its light colour, as strong as its glow level.
            if (!shadowMode)
                CopyScaleSpriteRGB(skyStuffPMAP, buildPMAP, nullptr, FrameRectAt(s.frame, 0), &s.drawRect, &viewRECT, 0,
                                   SInt32(s.glowColor), nullptr,
                                   TempRGBA(32, 32, 32, UInt16(std::max<SInt16>(0, s.glow))), 0, 0, 0, nullptr,
                                   AlphaOf(skyStuffPMAP), nullptr);
            break;
        case fireFRAME_ID: DrawBackFire(s); break;
        case cogwheelFRAME_ID:
            CopyRGB(specPMAP, nullptr, Pict(s), &s.drawRect, &s.drawClipRect, 0, nullptr, nullptr, H(s), 0, 0, nullptr,
                    s.alphaPixMap);
            break;
        case slotsFRAME_ID: {
            // A reel stops at each 6-pixel step of the machine's clip; the
            // frame's reels lie 11 pixels apart, so a stopped one is cut away
            // whole, and once all three stand the cabinet's pieces show the
            // result alone.
            constexpr int kClipStep = 6, kReelPitch = 11, kReels = 3;
            const int stopped = (s.clipRect.left - s.rect.left) / kClipStep;
            if (stopped >= kReels) break;
            Rect clip = s.drawClipRect;
            clip.left = SInt16(std::max(int(clip.left), s.drawRect.left + stopped * kReelPitch));
            Copy(s.pixMap, nullptr, Pict(s), &s.drawRect, &clip, 1, &s.spriteColor, H(s));
            break;
        }
        default: break;
        }
    });
}

void DrawSkyClouds() {}
