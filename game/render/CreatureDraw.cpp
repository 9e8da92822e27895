// The creatures' drawers: mutants, guards with their arms, bolts and doors,
// pests, brooms, buckets, crows, eyes, henchmen and the bosses.
//
// Each walks its pool from the top slot down with the pool's index global on
// the slot being drawn (left at -1), and draws through the primitives of
// SpriteDraw.h, so that the shadow pass runs the same routine. The plain
// blits (the eyes, the wizard and the witch, the skull jaw's shade, the
// white bird, a bomb mutant's blast) ignore shadowMode; where a creature
// must cast no shadow the drawer tests shadowMode itself.
//
// Per-kind fields read here: the mutant's and banshee's queued step
// (queuedStep); the guard's arm position 1-4 (subFrame, the picture drawn
// with him); the broom's standing flag (mode), its timer (timer) and size
// (frameRow, signed); a book's release (marked); a snake's cover flag
// (crawlFlag) and cover rect in room pixels (extraRect); the spider's
// thread top (anchorH, anchorV, low 16 bits); the eye's lid (pupilState),
// look column and row (gazeColumn, gazeRow) and pupil table (altLookup); the
// gargoyle's claw state (held: 1 closed, carrying); the wizard's chant
// (animDir 1), magic toggle (timer2) and magic counters (extraFlags[0],
// extraFlags[1]); the skull jaw's clip (auxRect, room pixels, as placed).
// The eye's pupil rect and the gargoyle's claw rect are written to auxRect.
#include "game/render/Drawers.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/core/Appl.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "game/render/GameView.h"
#include "game/render/SpriteDraw.h"
#include "game/rooms/ShadowTable.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "platform/ColorTables.h"
#include "platform/QuickDraw.h"

namespace {

static_assert(guardwalkFRAME_ID == 78 && guardfallFRAME_ID == 89 && broomFRAME_ID == 80 && ratwalkFRAME_ID == 109);
static_assert(splashFRAME_ID == 238 && bombexplFRAME_ID == 257 && splatFRAME_ID == 99 && stoneballFRAME_ID == 308);
static_assert(spiderdropFRAME_ID == 142 && whitebirdFRAME_ID == 131 && buckethopFRAME_ID == 138);
static_assert(burneyeFRAME_ID == 90 && medusaFRAME_ID == 132 && skulljawFRAME_ID == 295 && teleportFRAME_ID == 255);
static_assert(dragonFRAME_ID == 57 && dragsleepFRAME_ID == 58 && bigbirdFRAME_ID == 119 && bbirddeadFRAME_ID == 120);
static_assert(hogrunFRAME_ID == 124 && tentacleFRAME_ID == 346 && gargflameFRAME_ID == 114);
static_assert(bansheeFRAME_ID == 134 && gargflapFRAME_ID == 104);
static_assert(wizchantFRAME_ID == 352 && wizcastFRAME_ID == 355 && witchstirFRAME_ID == 349 &&
              witchspoonFRAME_ID == 351);

// Pest kinds with a recipe of their own.
constexpr UInt8 kSnake = 4, kVulture = 5, kBook = 7, kPlantPod = 8, kSpider = 10;
// An eye of this kind hangs upside down: its pupil sits above the centre.
constexpr UInt8 kHangingEye = 1;
// The queued step of the mutant that hovers in place, half see-through.
constexpr SInt16 kHoveringMutant = 10;


bool IsTable(Ptr lookup, Ptr table)
{
    return lookup && lookup == table;
}

const RGBAColor* Tint(const SpriteGH& s)
{
    return &s.spriteColor;
}

UInt8 FlipH(const SpriteBase& s)
{
    return UInt8(s.flipH ? 1 : 0);
}

// The usual recipe: the sprite's current frame (or `src`) from `sheet` to
// its draw rect, keying out white, with its lookup, colour and flips.
void DrawOwn(mac::PixMapHandle sheet, const SpriteGH& s, const Rect* clip, const void* lookup, const RGBAColor* rgba,
             UInt8 turns = 0, const Rect* src = nullptr)
{
    DrawSprite(sheet, buildPMAP, nullptr, src ? src : SpriteFrameRect(s), &s.drawRect, clip, 1, -1, lookup, rgba,
               FlipH(s), 0, SInt8(turns));
}

// How far room pixels lie from destination pixels in the current room, as
// the sprites' draw rects are made from their room rects.
Point RoomToDest()
{
    SInt16 x = 0, y = 0;
    Rect dest{0, 0, 0, 0};
    mainLEVEL.GetXY(&x, &y);
    mainLEVEL.GetDestRect(&dest);
    Point offset;
    offset.h = SInt16(dest.left - x);
    offset.v = SInt16(dest.top - y);
    return offset;
}

Rect ToDest(const Rect& roomRect)
{
    const Point offset = RoomToDest();
    Rect r = roomRect;
    mac::OffsetRect(&r, offset.h, offset.v);
    return r;
}

const Rect* PartRect(const SpriteGH& s, UInt32 n)
{
    return n < s.parts.Size() ? &s.parts[n].drawRect : nullptr;
}

const Rect* PartFrameRect(const SpriteGH& s, UInt32 n)
{
    return n < s.parts.Size() ? SpriteFrameRect(s.parts[n]) : nullptr;
}

// ---------------------------------------------------------------------------
// Guards

void DrawGuardArm(const SpriteGH& guard, SInt32 picture)
{
    const Rect* at = PartRect(guard, 0);
    if (!at) return;
    DrawSprite(enemyPMAP, buildPMAP, nullptr, PictRectAt(guardarmPICT, picture), at, &viewRECT, 1, -1, guard.lookup,
               Tint(guard), FlipH(guard), 0, 0);
}

void DrawGuardBody(const SpriteGH& guard, const Frame* frames)
{
    DrawOwn(enemyPMAP, guard, &viewRECT, guard.lookup, Tint(guard), 0, FrameRectAt(frames, guard.frameIndex));
}

void DrawGuard(const SpriteGH& guard)
{
    const SInt32 arm = SInt8(guard.subFrame);
    if (guard.action == guardwalkFRAME_ID) {
        if (guard.facing == -1) {
            // The arm behind him, then the body, then the piece of the arm
            // that lies over the body.
            DrawGuardArm(guard, arm);
            DrawGuardBody(guard, guardwalkFRAME);
            if (!shadowMode) DrawGuardArm(guard, 0);
        } else if (guard.facing == 1) {
            DrawGuardBody(guard, guardwalkFRAME);
            DrawGuardArm(guard, arm);
        }
    } else if (guard.action == guardfallFRAME_ID) {
        DrawGuardBody(guard, guardfallFRAME);
    }
}

// ---------------------------------------------------------------------------
// Pests

// The snake in a wall hole: whatever of it falls inside its cover rect is
// painted over again with the background saved before it was drawn.
template <typename F>
void WithinCover(const SpriteGH& snake, F&& draw)
{
    if (!drawPAINT || !snake.crawlFlag || !buildPMAP || !savePMAP) {
        draw();
        return;
    }
    Rect cover = ToDest(snake.extraRect);
    mac::SectRect(&cover, &(*buildPMAP)->bounds, &cover);
    mac::SectRect(&cover, &(*savePMAP)->bounds, &cover);
    if (mac::EmptyRect(&cover)) {
        draw();
        return;
    }
    mac::CopyBits(*buildPMAP, *savePMAP, &cover, &cover, mac::srcCopy, nullptr);
    draw();
    CopySprite(savePMAP, buildPMAP, nullptr, &cover, &cover, &snake.drawRect, 0, -1, nullptr, nullptr, 0, 0, 0,
               nullptr);
}

// The spider's thread: a grey line from the top of the thread to 8 pixels
// above the spider's centre.
void DrawThread(const SpriteGH& spider)
{
    if (!drawPAINT || !buildPMAP) return;
    const Point offset = RoomToDest();
    const SInt16 topH = SInt16(SInt16(spider.anchorH & 0xFFFF) + offset.h);
    const SInt16 topV = SInt16(SInt16(spider.anchorV & 0xFFFF) + offset.v);
    const Rect& d = spider.drawRect;
    const SInt16 endH = SInt16(d.left + (d.right - d.left) / 2);
    const SInt16 endV = SInt16(d.top + (d.bottom - d.top) / 2 - 8);
    PushPort();
    SetPort_PixMap(buildPMAP, nullptr);
    if (mainCLUT) {
        const SInt32 entry = grayINDEX[11];
        if (entry <= (*mainCLUT)->ctSize) mac::RGBForeColor(&(*mainCLUT)->ctTable[entry].rgb);
    }
    mac::MoveTo(topH, topV);
    mac::LineTo(endH, endV);
    const mac::RGBColor black{0, 0, 0};
    mac::RGBForeColor(&black);
    PopPort();
}

void DrawPest(SpriteGH& pest)
{
    const UInt8 turns = UInt8(pest.quarterTurns);
    if (pest.action == splashFRAME_ID) {
        DrawSprite_Splash(pest);
    } else if (pest.action == stoneballFRAME_ID) {
        DrawSprite_Stoneball(pest, 1);
    } else if (pest.action == splatFRAME_ID) {
        DrawSprite_Splat(pest);
    } else if (pest.kind == kSnake) {
        WithinCover(pest, [&] { DrawOwn(enemyPMAP, pest, &pest.drawClipRect, pest.lookup, Tint(pest), turns); });
        if (!shadowMode && IsTable(pest.lookup, medusaTABLE)) DrawSprite_Glow(pest);
    } else if (pest.kind == kVulture) {
        DrawOwn(enemyPMAP, pest, &pest.drawClipRect, pest.lookup, Tint(pest), turns);
    } else if (pest.kind == kBook) {
        // A book waiting on its shelf casts no shadow.
        if (!shadowMode || pest.marked) DrawOwn(enemyPMAP, pest, &viewRECT, nullptr, Tint(pest));
    } else if (pest.kind == kPlantPod) {
        DrawSpriteFadeShadow(enemyPMAP, buildPMAP, nullptr, SpriteFrameRect(pest), &pest.drawRect, &pest.drawClipRect,
                             1, -1, nullptr, Tint(pest), FlipH(pest), 0, 0, SInt8(SInt16(pest.spriteColor.alpha) / 2));
    } else if (pest.kind == kSpider) {
        if (pest.action == spiderdropFRAME_ID && !IsTable(pest.lookup, stoneTABLE)) DrawThread(pest);
        DrawOwn(enemyPMAP, pest, &pest.drawClipRect, pest.lookup, Tint(pest), turns);
    } else if (pest.action == whitebirdFRAME_ID) {
        // Half see-through, behind the room's tiles.
        pest.spriteColor.alpha = 16;
        if (const Rect* frame = SpriteFrameRect(pest); drawPAINT && frame && enemyPMAP && buildPMAP)
            mainLEVEL.CopyTempSpriteRGB(enemyPMAP, buildPMAP, nullptr, frame, &pest.drawRect, &pest.drawClipRect, 0, -1,
                                        nullptr, Tint(pest), FlipH(pest), 0, 0, nullptr, pest.alphaPixMap, nullptr, 0,
                                        nullptr, 0);
    } else {
        DrawOwn(enemyPMAP, pest, &pest.drawClipRect, pest.lookup, Tint(pest), turns);
    }
}

// ---------------------------------------------------------------------------
// The gargoyle's claw, beside the body on the side it faces: the open claw
// sticks out 4 pixels past the body, the closed one keeps the open claw's
// inner edge.
void DrawGargoyleClaw(SpriteGH& gargoyle)
{
    const Rect* open = FrameRectAt(gargclawFRAME, 0);
    const Rect* claw = FrameRectAt(gargclawFRAME, gargoyle.held);
    if (!open || !claw) return;
    const Rect* closed = FrameRectAt(gargclawFRAME, 1);
    const Rect& d = gargoyle.drawRect;
    Rect& r = gargoyle.auxRect;
    r.bottom = d.bottom;
    r.top = SInt16(r.bottom - (open->bottom - open->top));
    if (!gargoyle.flipH) {
        r.right = SInt16(d.right + 4);
        r.left = SInt16(r.right - (open->right - open->left));
        if (gargoyle.held && closed) r.right = SInt16(r.left + (closed->right - closed->left));
    } else {
        r.left = SInt16(d.left - 4);
        r.right = SInt16(r.left + (open->right - open->left));
        if (gargoyle.held && closed) r.left = SInt16(r.right - (closed->right - closed->left));
    }
    DrawSprite(enemyPMAP, buildPMAP, nullptr, claw, &r, &viewRECT, 1, -1, gargoyle.lookup, Tint(gargoyle),
               FlipH(gargoyle), 0, 0);
}

// The wizard's sparkles run while he chants or casts, once per drawn frame.
void AdvanceMagic(Boss& wizard)
{
    const bool chanting = wizard.action == wizchantFRAME_ID && wizard.frameIndex >= 1 && wizard.animDir == 1;
    if (!(chanting || wizard.action == wizcastFRAME_ID) || HERO.action == teleportFRAME_ID) return;
    wizard.timer2 = wizard.timer2 == 0 ? 1 : 0;
    for (int i = 0; i < 2; ++i) wizard.extraFlags[i] = UInt8(wizard.extraFlags[i] >= 3 ? 0 : wizard.extraFlags[i] + 1);
}

void CopyOwnSheet(const SpriteGH& s)
{
    const Rect* frame = SpriteFrameRect(s);
    if (drawPAINT && s.pixMap && frame && buildPMAP)
        CopySprite(s.pixMap, buildPMAP, nullptr, frame, &s.drawRect, &viewRECT, 1, -1, nullptr, nullptr, 0, 0, 0,
                   nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------

void DrawMutants()
{
    WalkPool(_MUTANT, mutantNum, [](SpriteGH& m) {
        if (IsTable(m.lookup, fireTABLE)) {
            DrawOwn(enemyPMAP, m, &viewRECT, m.lookup, Tint(m));
        } else if (m.action == splashFRAME_ID) {
            DrawSprite_Splash(m);
        } else if (m.action == bombexplFRAME_ID) {
            if (const Rect* frame = SpriteFrameRect(m); drawPAINT && frame && otherPMAP && buildPMAP)
                CopySpriteRGB(otherPMAP, buildPMAP, nullptr, frame, &m.drawRect, &viewRECT, 1, -1, m.lookup, nullptr,
                              FlipH(m), 0, 0, nullptr, m.alphaPixMap, nullptr);
        } else if (!(shadowMode && m.queuedStep == kHoveringMutant)) {
            DrawOwn(enemyPMAP, m, &viewRECT, m.lookup, Tint(m));
        }
    });
}

void DrawGuards()
{
    for (guardNum = SInt8(std::min<SInt32>(SInt32(_GUARD.Size()) - 1, 127)); guardNum >= 0; --guardNum) {
        const UInt32 slot = UInt32(guardNum);
        if (_GUARD[slot].on) DrawGuard(_GUARD[slot]);
        if (slot < _ARROW.Size() && _ARROW[slot].on) DrawOwn(enemyPMAP, _ARROW[slot], &viewRECT, nullptr, nullptr);
    }
    guardNum = -1;
}

void DrawDeathRats(SInt8 alpha)
{
    WalkPool(_PEST, pestNum, [alpha](SpriteGH& rat) {
        if (rat.action != ratwalkFRAME_ID) return;
        DrawSpriteAlpha(enemyPMAP, buildPMAP, nullptr, SpriteFrameRect(rat), &rat.drawRect, &rat.drawClipRect, 1, -1,
                        rat.lookup, TempRGBA(32, 32, 32, UInt16(SInt16(alpha))), FlipH(rat), 0, 0, nullptr, nullptr);
    });
}

void DrawBrooms()
{
    WalkPool(_BROOM, broomNum, [](SpriteGH& b) {
        if (b.action == broomFRAME_ID) {
            // A struck broom flashes green on odd ticks while it stands.
            const RGBAColor* tint = b.mode == 1 && b.timer % 2 != 0 ? TempRGBA(36, 48, 32, 32) : Tint(b);
            DrawOwn(enemyPMAP, b, &viewRECT, b.lookup, tint, 0,
                    FrameRectAt(broomFRAME, b.frameIndex + 4 * SInt8(b.frameRow)));
        } else if (b.action == splashFRAME_ID) {
            DrawSprite_Splash(b);
        }
    });
}

void DrawEyes()
{
    WalkPool(_EYE, eyeNum, [](SpriteGH& eye) {
        if (eye.action != burneyeFRAME_ID && eye.action != medusaFRAME_ID) return;
        const bool hanging = eye.kind == kHangingEye;
        if (const Rect* ball = SpriteFrameRect(eye); drawPAINT && ball && enemyPMAP && buildPMAP)
            CopySpriteRGB(enemyPMAP, buildPMAP, nullptr, ball, &eye.drawRect, &viewRECT, 1, -1, eye.lookup, nullptr, 0,
                          hanging ? 1 : 0, 0, nullptr, nullptr, nullptr);

        const SInt32 column = eye.gazeColumn, row = eye.gazeRow;
        const Rect* pupil = eye.pupilState == 0   ? FrameRectAt(eyelookFRAME, column + 3 * row)
                            : eye.pupilState == 1 ? FrameRectAt(eyeblinkFRAME, column)
                                                  : FrameRectAt(eyeopenFRAME, 0);
        if (!pupil) return;
        rectW = SInt16(pupil->right - pupil->left);
        rectH = SInt16(pupil->bottom - pupil->top);
        Rect& r = eye.auxRect;
        r = CentredRect(eye.drawRect, rectW, rectH);
        mac::OffsetRect(&r, 0, hanging ? -10 : 10);
        SInt16 dh = 0, dv = 0;
        if (eye.pupilState == 0)
            dv = row == 0 ? -2 : row == 2 ? 2 : 0;
        else if (eye.pupilState == 2)
            dh = SInt16(-eye.facing);
        else
            dv = 1;
        if (column == 1) dh = SInt16(dh + eye.facing);
        if (column == 2) dh = SInt16(dh + 3 * eye.facing);
        mac::OffsetRect(&r, dh, dv);
        if (drawPAINT && enemyPMAP && buildPMAP)
            CopySpriteRGB(enemyPMAP, buildPMAP, nullptr, pupil, &r, &viewRECT, 1, -1, eye.altLookup, nullptr,
                          FlipH(eye), 0, 0, nullptr, nullptr, nullptr);
    });
}

void DrawHenchmen()
{
    WalkPool(_HENCH, henchNum, [](Henchman& h) { DrawOwn(h.pixMap, h, &viewRECT, h.lookup, nullptr); });
}

void DrawBosses()
{
    WalkPool(_BOSS, bossNum, [](Boss& b) {
        if (b.action < 1) return;
        switch (b.action) {
        case dragonFRAME_ID:
        case dragsleepFRAME_ID: DrawOwn(b.pixMap, b, &viewRECT, b.lookup, nullptr); break;
        case bigbirdFRAME_ID:
        case bbirddeadFRAME_ID: DrawOwn(enemyPMAP, b, &b.drawClipRect, b.lookup, Tint(b)); break;
        case hogrunFRAME_ID: DrawOwn(enemyPMAP, b, &viewRECT, b.lookup, nullptr); break;
        case splashFRAME_ID: DrawSprite_Splash(b); break;
        case tentacleFRAME_ID:
            DrawSpriteAlpha(b.pixMap, buildPMAP, nullptr, SpriteFrameRect(b), &b.drawRect, &b.drawClipRect, 1, -1,
                            b.lookup, Tint(b), FlipH(b), 0, 0, nullptr, b.alphaPixMap);
            break;
        default: break;  // the gargoyle, banshee, skull jaw, wizard and witch have their own drawers
        }
    });
}

void DrawEnemies()
{
    DrawBosses();
    WalkPool(_CROW, crowNum, [](SpriteGH& c) {
        if (c.action == splashFRAME_ID)
            DrawSprite_Splash(c);
        else
            DrawOwn(enemyPMAP, c, &viewRECT, c.lookup, Tint(c));
    });
    WalkPool(_ENEMY, enemyNum, [](SpriteGH& bucket) {
        if (bucket.action == buckethopFRAME_ID) DrawOwn(enemyPMAP, bucket, &viewRECT, bucket.lookup, Tint(bucket));
    });
    WalkPool(_GDOOR, guardNum, [](SpriteGH& door) {
        if (door.frameIndex != 0)
            DrawOwn(otherPMAP, door, &viewRECT, nullptr, nullptr, 0, FrameRectAt(doorFRAME, door.frameIndex));
    });
    DrawGuards();
    WalkPool(_PEST, pestNum, [](SpriteGH& pest) {
        if (pest.action != -1) DrawPest(pest);
    });
    DrawBrooms();
    DrawMutants();
}

void DrawWizard()
{
    WalkPool(_BOSS, bossNum, [](Boss& b) {
        if (b.action < wizchantFRAME_ID || b.action > wizcastFRAME_ID) return;
        CopyOwnSheet(b);
        AdvanceMagic(b);
    });
    WalkPool(_BOSS, bossNum, [](Boss& b) {
        if (b.action >= witchstirFRAME_ID && b.action <= witchspoonFRAME_ID) CopyOwnSheet(b);
    });
}

void DrawSkullJaw()
{
    WalkPool(_BOSS, bossNum, [](Boss& jaw) {
        if (jaw.action != skulljawFRAME_ID) return;
        const Rect* frame = SpriteFrameRect(jaw);
        if (!drawPAINT || !jaw.pixMap || !frame || !buildPMAP || !shadTABLE) return;
        // Clipped to where it was placed, as the sprites' clips are made.
        Rect clip = ToDest(jaw.auxRect);
        Rect dest{0, 0, 0, 0};
        mainLEVEL.GetDestRect(&dest);
        mac::SectRect(&clip, &dest, &clip);
        TestSpriteFX16(jaw.pixMap, buildPMAP, nullptr, frame, &jaw.drawRect, &clip, 2, -1, shadTABLE, nullptr,
                       FlipH(jaw), 0, 0, nullptr);
    });
}

void DrawGargoyle()
{
    WalkPool(_BOSS, bossNum, [](Boss& b) {
        if (b.action < 1) return;
        if (b.action == gargflameFRAME_ID) {
            DrawOwn(enemyPMAP, b, &viewRECT, b.lookup, Tint(b));
        } else if (b.action == bansheeFRAME_ID && b.queuedStep != -1) {
            DrawSpriteAlpha(enemyPMAP, buildPMAP, nullptr, SpriteFrameRect(b), &b.drawRect, &viewRECT, 0, -1, b.lookup,
                            Tint(b), FlipH(b), 0, 0, nullptr, b.alphaPixMap);
            if (const Rect* at = PartRect(b, 0))
                DrawSprite(enemyPMAP, buildPMAP, nullptr, PartFrameRect(b, 0), at, &viewRECT, 1, -1, b.lookup, Tint(b),
                           FlipH(b), 0, 0);
        } else if (b.action == gargflapFRAME_ID) {
            DrawGargoyleClaw(b);
            DrawOwn(enemyPMAP, b, &viewRECT, b.lookup, Tint(b));
        }
    });
}
