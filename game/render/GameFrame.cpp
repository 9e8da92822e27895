// One frame of play, its presentation and the view's set-up for a room.
#include "game/render/GameFrame.h"

#include <array>
#include <utility>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/app/GameWindow.h"
#include "engine/app/Keys.h"
#include "engine/app/OpenGL.h"
#include "engine/core/Appl.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroStates.h"
#include "game/render/Drawers.h"
#include "game/render/HeroDraw.h"
#include "game/render/SkyLayers.h"
#include "game/render/SunMoonStars.h"
#include "game/render/GameView.h"
#include "game/render/SpriteDraw.h"
#include "game/render/StatusBar.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "platform/QuickDraw.h"

SInt16 ditherThreshold = 2;

namespace {

template <typename F>
inline void Step(const char* name, F&& f)
{
    if (drawStepTRACE) drawStepTRACE(name);
    f();
}

#define DRAW_STEP(call) Step(#call, [&] { call; })

// The black-and-white video mode.
constexpr SInt8 kVideoBlackWhite = 3;
// The nephew stage of the ending at which the hero and the prince are drawn
// early, behind layer 6.
constexpr UInt8 kNephewStageEarly = 1;
// White-yellow (65535, 65535, 50000) as a 15-bit pixel: the top five bits of
// each channel.
constexpr SInt32 kGlowPanelColor = (31 << 10) | (31 << 5) | (50000 >> 11);

void OffsetDrawRect(SpriteBase& s, SInt16 dh, SInt16 dv)
{
    mac::OffsetRect(&s.drawRect, dh, dv);
}

void CopyPixMapRect(mac::PixMapHandle src, mac::PixMapHandle dst, const Rect& r)
{
    if (src && dst) mac::CopyBits(*src, *dst, &r, &r, mac::srcCopy, nullptr);
}

// The hero's move deltas as his step wants them interpolated.
void AdjustHeroDeltas()
{
    Hero& h = HERO;
    switch (h.action) {
    case ropegrabFRAME_ID:  // hanging on a rope: sideways only
        h.moveDeltaV = 0;
        break;
    case dizzyFRAME_ID:
    case kStandWithMaceAction:
    case swingmstarFRAME_ID:
        // Standing still, he moves only with the lift under him.
        if (SInt8(h.conditionFlags[kCondConveyorPush]) != 0) break;
        h.moveDeltaH = h.moveDeltaV = 0;
        if (h.platform) {
            h.moveDeltaH = SInt16(h.platform->velH);
            h.moveDeltaV = SInt16(h.platform->velV);
        }
        break;
    case ropeclimbFRAME_ID:  // climbing: up or down only
        h.moveDeltaH = h.moveDeltaV = 0;
        if (!(h.prevAction == ropegrabFRAME_ID && !h.platform)) CalculateMoveDelta(h);
        h.moveDeltaH = 0;
        break;
    case enterdoorFRAME_ID:  // into a door: up or down only
        h.moveDeltaH = 0;
        break;
    case hangbarFRAME_ID:
        h.moveDeltaH = h.moveDeltaV = 0;
        CalculateMoveDelta(h);
        break;
    default: break;
    }
}

// A sprite, and what moves with it, half its move back.
void MoveBackHalfStep(SpriteBaseGH& s)
{
    const SInt16 sh = SInt16(-s.moveDeltaH / 2), sv = SInt16(-s.moveDeltaV / 2);
    OffsetDrawRect(s, sh, sv);
    if (auto* g = dynamic_cast<SpriteGH*>(&s)) {
        const bool carriesItsFlier =
            g->action == gargflapFRAME_ID || g->action == bansheeFRAME_ID || g->action == mvjumpFRAME_ID;
        if (carriesItsFlier && g->heldSprite) OffsetDrawRect(*g->heldSprite, sh, sv);
        if (g == &HERO) {
            if (g->heldSprite) OffsetDrawRect(*g->heldSprite, sh, sv);
            if (Weapon* w = HERO.HasWeapon(0); w && !HERO.platform) OffsetDrawRect(*w, sh, sv);
        }
    }
    for (UInt32 i = 0; i < s.parts.Size(); ++i)
        if (s.parts[i].on) OffsetDrawRect(s.parts[i], sh, sv);
    s.moveDeltaH = s.moveDeltaV = 0;
}

// A glow panel of the status bar: the glow picture at three quarters of its
// size centred on the target icon, the icon's area restored and the values
// under the panel redrawn, then (for the lives) the life icon as a solid
// tinted shape at the counter's strength, and the glow at half of it.
void DrawGlowPanel(SInt8 counter, const Rect& target, bool lives)
{
    const Rect* glow = FrameRectAt(glowFRAME, 0);
    rectW = glow ? SInt16(float(glow->right - glow->left) * 0.75f) : 0;
    rectH = glow ? SInt16(float(glow->bottom - glow->top) * 0.75f) : 0;
    const Rect panel = CentredRect(target, rectW, rectH);

    RGBAColor strength;
    strength.alpha = UInt16(SInt16(counter));
    CopyPixMapRect(backPMAP, buildPMAP, panel);
    CopyPixMapRect(backPMAP, buildPMAP, target);
    if (lives) {
        DisplayLives(0);
        DisplayScore();
        if (otherPMAP && buildPMAP)
            CopySpriteRGB(otherPMAP, buildPMAP, nullptr, &lifePICT, &target, nullptr, 1, kGlowPanelColor, nullptr,
                          &strength, 0, 0, 0, nullptr, nullptr, nullptr);
    } else {
        DrawLevelName();
        DisplayScore();
        DisplaySkill();
    }
    strength.alpha = UInt16(SInt16(counter / 2));
    CopyScaleSpriteRGB(skyStuffPMAP, buildPMAP, nullptr, glow, &panel, nullptr, 0, kGlowPanelColor, nullptr, &strength,
                       0, 0, 0, nullptr, AlphaOf(skyStuffPMAP), nullptr);
}

void DrawLayer(SInt16 layer)
{
    mainLEVEL.Draw(layer);
}

// Both passes of one picture: its shadow, then itself.
template <typename F>
void WithShadow(const char* name, F&& draw)
{
    shadowMode = 1;
    Step(name, draw);
    shadowMode = 0;
    Step(name, draw);
}

}  // namespace

// ---------------------------------------------------------------------------
// Draw rects

void SetSpriteDrawRects_GH()
{
    for (SpriteClass* s = firstSPRITE; s; s = s->links.next)
        if (s->on) s->SetDrawRect();
    if (!fpsInterpolate) return;
    AdjustHeroDeltas();
    for (SpriteClass* s = firstSPRITE; s; s = s->links.next) {
        if (!s->on) continue;
        if (auto* g = dynamic_cast<SpriteBaseGH*>(s)) MoveBackHalfStep(*g);
    }
}

// ---------------------------------------------------------------------------
// The frame

void DrawGameView()
{
    const UInt8 nephewEarly = perrinEndSTAGE == kNephewStageEarly;
    const UInt8 behind = HERO.conditionFlags[kCondDrawBehind];

    DRAW_STEP(SetSpriteDrawRects_GH());
    DRAW_STEP(DrawLayer(0));
    DRAW_STEP(DrawLayer(1));
    DRAW_STEP(DrawLayer(2));
    DRAW_STEP(DrawLayer(3));
    DRAW_STEP(DrawLayer(4));
    DRAW_STEP(DrawSunMoon());
    WithShadow("DrawTreasure(0)", [] { DrawTreasure(0); });
    DRAW_STEP(DrawLayer(5));
    if (CATAPULT.active) WithShadow("DrawFreeSprite(&CATAPULT, 1)", [] { DrawFreeSprite(&CATAPULT, 1); });
    DRAW_STEP(DrawFireplace_A());
    DRAW_STEP(DrawShadows());
    DRAW_STEP(DrawRopeWinch());
    if (nephewEarly) {
        DRAW_STEP(DrawAldous());
        DRAW_STEP(DrawHero());
    }
    DRAW_STEP(DrawMorvask_Sitting());
    DRAW_STEP(DrawChandelier());
    DRAW_STEP(DrawItems(0));
    DRAW_STEP(DrawLayer(6));
    if (statusBAR.blink[0]) DRAW_STEP(DrawGlowPanel(SInt8(statusBAR.blink[0]), livesIconRECT, true));
    if (statusBAR.blink[1]) DRAW_STEP(DrawGlowPanel(SInt8(statusBAR.blink[1]), scoreIconRECT, false));
    DRAW_STEP(DrawFireplace_B());
    if (behind && !nephewEarly) DRAW_STEP(DrawHero());
    DRAW_STEP(DrawTorches(&viewRECT));
    DRAW_STEP(DrawWizard());
    DRAW_STEP(DrawTraps(0));
    DRAW_STEP(DrawDoor());
    DRAW_STEP(DrawBarrier());
    DRAW_STEP(DrawSwitch());
    DRAW_STEP(DrawClouds());
    DRAW_STEP(DrawSkullJaw());
    DRAW_STEP(DrawWeaponsA());
    DRAW_STEP(DrawLifts());
    DRAW_STEP(DrawHenchmen());
    DRAW_STEP(DrawEnemies());
    DRAW_STEP(DrawRopes());
    if (!nephewEarly) DRAW_STEP(DrawAldous());
    DRAW_STEP(DrawMorvask_Back());
    DRAW_STEP(DrawMugs());
    if (!behind && !nephewEarly) DRAW_STEP(DrawHero());
    DRAW_STEP(DrawTreasure(1));
    DRAW_STEP(DrawItems(1));
    DRAW_STEP(DrawMorvask());
    if (cataBOWL.active) DRAW_STEP(DrawFreeSprite(&cataBOWL, 1));
    DRAW_STEP(DrawBoulders());
    DRAW_STEP(DrawGargoyle());
    DRAW_STEP(DrawExtras());
    DRAW_STEP(DrawTraps(1));
    DRAW_STEP(DrawEyes());
    DRAW_STEP(DrawWeaponsB());
    DRAW_STEP(DrawWater());
    DRAW_STEP(DrawRocks());
    DRAW_STEP(DrawLights());
    DRAW_STEP(DrawSparks());
    DRAW_STEP(DrawSkyClouds());
    DRAW_STEP(DrawScrollingForeground());
    DRAW_STEP(DrawLayer(7));
    DRAW_STEP(DrawTowerClock());
    // The mirror leaves the status bar, the villain's health bar, the
    // letterbox and the frame rate as they are.
    if (heroFILE.videoFlipH) DRAW_STEP(FlipPixels(buildPMAP, &viewRECT));
    if (MORVASK.on) DRAW_STEP(DrawMVHealth());
    DRAW_STEP(DrawLetterbox());
    DRAW_STEP(DrawFPS());
}

void GameViewState()
{
    drawPAINT = 0;
    DRAW_STEP(SetSpriteDrawRects_GH());
    if (ShadowPassOn()) {
        shadowMode = 1;
        DRAW_STEP(DrawHero());
        shadowMode = 0;
    }
    DRAW_STEP(DrawHero());
    // The drawers of the other sprites that write state, in the frame's
    // order: the catapult's and the chandelier's cleared deltas, the bob and
    // shines of items and treasure, the wizard's magic, the gate's mask, the
    // ropes and the blade (their deltas, and the hero drawn pinned to the
    // picture), the white birds' opacity, the bowl, the lasers' flicker,
    // the gargoyle's claw, the extras' shines, the pouring water's segments
    // and full flag, the eyes' pupils, the bar's armour icons, the bomb
    // fires' lights, the sparks that leave the view and the white flash's
    // fade.
    if (CATAPULT.active) DRAW_STEP(DrawFreeSprite(&CATAPULT, 1));
    DRAW_STEP(DrawChandelier());
    DRAW_STEP(DrawItems(0));
    DRAW_STEP(DrawWizard());
    DRAW_STEP(DrawDoor());
    DRAW_STEP(DrawEnemies());
    DRAW_STEP(DrawRopes());
    DRAW_STEP(DrawTreasure(1));
    DRAW_STEP(DrawItems(1));
    if (cataBOWL.active) DRAW_STEP(DrawFreeSprite(&cataBOWL, 1));
    DRAW_STEP(DrawBoulders());
    DRAW_STEP(DrawGargoyle());
    DRAW_STEP(DrawExtras());
    DRAW_STEP(DrawTraps(1));
    DRAW_STEP(DrawEyes());
    DRAW_STEP(DrawWeaponsB());
    DRAW_STEP(DrawLights());
    DRAW_STEP(DrawSparks());
    DRAW_STEP(DrawLetterbox());
    drawPAINT = 1;
}

// ---------------------------------------------------------------------------
// Presentation

#if defined(__GNUC__) && !defined(__clang__)
// Vectorise the channel sums even though the row's length is not a multiple
// of the vector width (the default cost model at -O2 refuses those).
#pragma GCC push_options
#pragma GCC optimize("vect-cost-model=dynamic")
#endif
namespace {

// One pixel of the dither's walk: `sum` is all it takes from elsewhere, e1
// and e2 the errors of the one and two pixels before it, which move on; it
// is written black or white and its error returned. Both come from tables
// by the pixel's value, the error's as wide as an address (no widening
// between the load and the next pixel's look-up).
struct DitherWalk {
    const std::ptrdiff_t* errorAt;
    const UInt16* pixelAt;

    std::ptrdiff_t Step(std::ptrdiff_t sum, std::ptrdiff_t& e1, std::ptrdiff_t& e2, UInt16& pixel) const
    {
        const std::ptrdiff_t first = sum + e2;  // all but the last error
        // The look-up's base is made in a register of its own, so that the
        // error before is its index and the load the only step the next
        // pixel waits for (the compiler would rather add to that error).
        const std::ptrdiff_t* at = errorAt + first;
#if defined(__GNUC__)
        asm("" : "+r"(at));
#endif
        const std::ptrdiff_t error = at[e1];
        pixel = pixelAt[first + e1];
        e2 = e1;
        e1 = error;
        return error;
    }
};

UInt16 ChannelSum(UInt16 p)
{
    return UInt16(((p >> 10) & 31) + ((p >> 5) & 31) + (p & 31));
}

// The dither of rows top .. bottom - 1 of a pixmap `width` (4 or more)
// pixels a row, whole rows (the game's frame): the same result as
// DitherRect's walk by address, with every error taken by the pixel it
// reaches instead of added to it ahead. Counted back by address, the pixel
// at b gets the errors of b - 1 and b - 2 (the two before it, the previous
// row's last ones for a row's first pixels), of b - width - 1 .. b - width
// + 1 and of b - 2 x width, where those lie in the rect: for the first
// column b - width - 1 is the last pixel two rows up, for the last column
// b - width + 1 is the first pixel of its own row. So a row's channel sums
// and what the rows above pass down are added up apart from the walk, which
// keeps only the rows' errors, for the rows below.
//
// The walk is one chain, each pixel waiting for the one before; a row's
// first pixels wait for the end of the row above. Two rows are walked side
// by side, the lower two pixels behind (as far as it needs the upper row's
// errors), starting from a guess of the upper row's last two errors. Once
// the upper row is done, the lower row is walked again from its start with
// the true ones until its errors meet those of the guess: from there on the
// guess's walk was the true walk. The meeting comes within a few pixels, so
// two chains run at once for about the time of one.
void DitherWholeRows(UInt16* base, SInt32 width, SInt32 top, SInt32 bottom, SInt32 whiteAbove)
{
    // Every value a pixel can reach lies within 1024 of 0 (see DitherRect's
    // table), and no sum wraps.
    constexpr SInt32 kReach = 1024;
    std::vector<std::ptrdiff_t> errorOf(2 * kReach);
    std::vector<UInt16> pixelOf(2 * kReach);
    for (SInt32 v = -kReach; v < kReach; ++v) {
        errorOf[std::size_t(v + kReach)] = v > whiteAbove ? (v - 93) / 8 : v / 8;
        pixelOf[std::size_t(v + kReach)] = v > whiteAbove ? 0x7FFF : 0;
    }
    const DitherWalk walk{errorOf.data() + kReach, pixelOf.data() + kReach};
    // Four rows of errors (two rows up, one up, the two walked), each with a
    // place before its first pixel and after its last (the neighbours of
    // the first and the last pixel one row up), so that the sums need no
    // test at the edges. The rows above the rect have none.
    const std::size_t stride = std::size_t(width) + 2;
    std::vector<SInt8> errors(4 * stride, 0);
    std::vector<SInt16> sumsOf(2 * std::size_t(width));
    SInt8* twoUp = errors.data() + 1;
    SInt8* oneUp = twoUp + stride;
    SInt8* upper = oneUp + stride;
    SInt8* lower = upper + stride;
    SInt16* const sumsA = sumsOf.data();
    SInt16* const sumsB = sumsA + width;
    const SInt32 last = width - 1;
    std::ptrdiff_t e1 = 0, e2 = 0;  // the errors of the two pixels before, by address
    for (SInt32 y = top; y < bottom; y += 2) {
        UInt16* const a = base + std::ptrdiff_t(y) * width;
        // Left of the first pixel one row up lies the last pixel two rows
        // up; right of the last, the row's own first, whose error comes
        // once it is known.
        oneUp[-1] = twoUp[last];
        oneUp[width] = 0;
        for (SInt32 x = 0; x < width; ++x)
            sumsA[x] = SInt16(ChannelSum(a[x]) + oneUp[x - 1] + oneUp[x] + oneUp[x + 1] + twoUp[x]);
        const std::ptrdiff_t guess1 = e1, guess2 = e2;
        // The upper row's first two pixels; its last takes its first's error.
        sumsA[last] = SInt16(sumsA[last] + (upper[0] = SInt8(walk.Step(sumsA[0], e1, e2, a[0]))));
        upper[1] = SInt8(walk.Step(sumsA[1], e1, e2, a[1]));
        if (y + 1 == bottom) {
            for (SInt32 x = 2; x < width; ++x) upper[x] = SInt8(walk.Step(sumsA[x], e1, e2, a[x]));
            break;
        }

        // The lower row: its channel sums and what the row above the upper
        // passes two rows down, and to its first pixel that row's last.
        UInt16* const b = a + width;
        for (SInt32 x = 0; x < width; ++x) sumsB[x] = SInt16(ChannelSum(b[x]) + oneUp[x]);
        sumsB[0] = SInt16(sumsB[0] + oneUp[last]);
        upper[-1] = 0;
        // Side by side: the upper row's pixel x + 2 and the lower row's x,
        // with the upper row's errors round x (the walk's two before and
        // the one before those), on the guess.
        std::ptrdiff_t g1 = guess1, g2 = guess2, upperBack = 0;
        for (SInt32 x = 0; x + 2 < width; ++x) {
            const std::ptrdiff_t round = upperBack + e2 + e1;
            upperBack = e2;
            upper[x + 2] = SInt8(walk.Step(sumsA[x + 2], e1, e2, a[x + 2]));
            lower[x] = SInt8(walk.Step(sumsB[x] + round, g1, g2, b[x]));
        }
        // The lower row again from the true start, up to where it meets the
        // guess's walk: the same two errors before a pixel.
        if (e1 != guess1 || e2 != guess2) {
            std::ptrdiff_t t1 = e1, t2 = e2, before = guess1;
            SInt32 x = 0;
            for (; x + 2 < width; ++x) {
                const std::ptrdiff_t guessed = lower[x];
                const std::ptrdiff_t error = walk.Step(sumsB[x] + upper[x - 1] + upper[x] + upper[x + 1], t1, t2, b[x]);
                lower[x] = SInt8(error);
                if (error == guessed && t2 == before) break;
                before = guessed;
            }
            if (x + 2 >= width) g1 = t1, g2 = t2;
        }
        // Its last two pixels: the last takes the row's first error.
        lower[last - 1] =
            SInt8(walk.Step(sumsB[last - 1] + upper[last - 2] + upper[last - 1] + upper[last], g1, g2, b[last - 1]));
        lower[last] = SInt8(walk.Step(sumsB[last] + upper[last - 1] + upper[last] + lower[0], g1, g2, b[last]));
        e1 = g1;
        e2 = g2;
        std::swap(twoUp, upper);
        std::swap(oneUp, lower);
    }
}

}  // namespace

void DitherRect(mac::PixMapHandle pixmap, const Rect* rect, SInt16 threshold)
{
    if (!pixmap || !rect || (*pixmap)->pixelSize != 16) return;
    const mac::PixMap& pm = **pixmap;
    Rect r;
    if (!mac::SectRect(rect, &pm.bounds, &r)) return;
    mac::OffsetRect(&r, SInt16(-pm.bounds.left), SInt16(-pm.bounds.top));
    const std::ptrdiff_t rowPixels = (pm.rowBytes & 0x7FFF) / 2;
    UInt16* const base = reinterpret_cast<UInt16*>(pm.baseAddr);
    // The rect in locals: the pixel stores could reach `r` as far as the
    // compiler knows.
    const SInt32 left = r.left, width = r.right - r.left, top = r.top, bottom = r.bottom;

    const SInt32 whiteAbove = 3 * SInt32(threshold);
    // Whole rows (four pixels or more): the errors are gathered rather than
    // spread.
    if (left == 0 && width == rowPixels && width >= 4) {
        DitherWholeRows(base, width, top, bottom, whiteAbove);
        return;
    }

    // Each pixel becomes its channel sum.
    for (SInt32 y = top; y < bottom; ++y) {
        UInt16* const row = base + y * rowPixels + left;
        for (SInt32 i = 0; i < width; ++i)
            row[i] = UInt16(((row[i] >> 10) & 31) + ((row[i] >> 5) & 31) + (row[i] & 31));
    }

    // Then row by row white or black, the error going to neighbours by
    // address, up to the end of the rect's last row; the left and right
    // edges do not stop it. Every change is an addition (modulo 2^16) to a
    // pixel after the one dithered, so only the sums that reach a pixel
    // before it is read count, not their order: the errors for the row's
    // next two pixels ride along in locals, the three that a pixel of the
    // row below gets are added as one sum, one pixel late (long before that
    // row is read), and what passes the rect's right edge is added when the
    // row ends. (Below and left of the row's first pixel lies, in a rect as
    // wide as the pixmap, the row's own last pixel: it gets that pixel's
    // error at once, before it is read.)
    const std::ptrdiff_t end = std::ptrdiff_t(bottom - 1) * rowPixels + r.right;
    auto add = [base, end](std::ptrdiff_t at, std::ptrdiff_t error) {
        if (at < end) base[at] = UInt16(base[at] + error);
    };
    // The error of every value a pixel can reach: a channel sum (0..93)
    // and at most six errors, each at most an eighth of (its pixel's value
    // + 93) in size, so never more than 651 either way (and no sum leaves
    // the 16-bit range, so none wraps). The next pixel waits for this one's
    // error: a table look-up is the shortest way there, and it has no
    // branch (a dithered picture has no pattern a branch could learn).
    constexpr SInt32 kReach = 1024;
    std::array<SInt8, 2 * kReach> errorOf{};
    const SInt8* const errorAt = errorOf.data() + kReach;
    for (SInt32 v = -kReach; v < kReach; ++v)
        errorOf[std::size_t(v + kReach)] = SInt8(v > whiteAbove ? (v - 93) / 8 : v / 8);
    for (SInt32 y = top; y < bottom; ++y) {
        const std::ptrdiff_t rowStart = std::ptrdiff_t(y) * rowPixels + left;
        UInt16* const row = base + rowStart;
        UInt16* const below = row + rowPixels - 1;  // below the pixel before
        // Whether all of the next row, and the one after, lies before the end.
        const bool belowInside = rowStart + 2 * rowPixels + width <= end;
        // The errors of the two pixels before, at the width of an address,
        // so that the look-up's address needs no widening.
        std::ptrdiff_t before1 = 0, before2 = 0;
        for (SInt32 i = 0; i < width; ++i) {
            const std::ptrdiff_t early = SInt16(row[i]) + before2;  // all but the last error
            const std::ptrdiff_t v = early + before1;
            const std::ptrdiff_t error = (errorAt + early)[before1];
            row[i] = UInt16(-SInt32(v > whiteAbove) & 0x7FFF);
            // Below the pixel before: the errors of the two before and this
            // one. Two rows down: this one's.
            if (belowInside) {
                below[i] = UInt16(below[i] + before2 + before1 + error);
                below[i + rowPixels + 1] = UInt16(below[i + rowPixels + 1] + error);
            } else {
                add(rowStart + rowPixels - 1 + i, before2 + before1 + error);
                add(rowStart + 2 * rowPixels + i, error);
            }
            before2 = before1;
            before1 = error;
        }
        // Past the right edge: the row's next two pixels, and below the last
        // pixel and the one after it.
        add(rowStart + width, before2 + before1);
        add(rowStart + width + 1, before1);
        add(rowStart + rowPixels + width - 1, before2 + before1);
        add(rowStart + rowPixels + width, before1);
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif

void FlushToScreen_GH()
{
    if (heroFILE.videoMode == kVideoBlackWhite) DitherRect(buildPMAP, &mainRECT, ditherThreshold);
    FlushToScreen();
}

void EnableFlushing()
{
    if (!GameWindowLocked()) LockGameWindow();
}

void DisableFlushing()
{
    if (GameWindowLocked()) UnlockGameWindow();
}

bool FlushingEnabled()
{
    return GameWindowLocked();
}

// ---------------------------------------------------------------------------
// Set-up, frame rate and shake

void SetupGameView()
{
    if (buildPMAP) {
        PushPort();
        SetPort_PixMap(buildPMAP, nullptr);
        mac::EraseRect(&viewRECT);
        mac::PaintRect(&mainRECT);
        PopPort();
    }
    FlushToScreen_GH();
    MinBright_GL();

    MoveRopes();
    MoveSunMoon();
    ShowHideStars();
    SkyMap& sky = mainLEVEL.sky;
    if (sky.dayCycle) {
        sky.driftOffH = sky.driftPosH;
        sky.driftOffV = sky.driftPosV;
    }
    mainLEVEL.PrepareTempPmap(1);
    FlushTaskKeys();

    // The status bar: its composed picture below the view, its values on it.
    const Rect bar = {viewRECT.bottom, mainRECT.left, mainRECT.bottom, mainRECT.right};
    if (statusPMAP && buildPMAP)
        mac::CopyBits(*statusPMAP, *buildPMAP, &(*statusPMAP)->bounds, &bar, mac::srcCopy, nullptr);
    DrawStatusBar();

    CheckHeroScroll(1);
    UpdateScrollView(1);
    if (HERO.action == chopflyFRAME_ID) AdvanceCameraForChopper();
}

void DrawFPS()
{
    if (!PREFS.showFPS || gamePAUSE || !buildPMAP) return;
    PushPort();
    SetPort_PixMap(buildPMAP, nullptr);
    PushTextParams();
    DefaultTextParams();
    mac::TextSize(9);
    DrawString2(fpsSTR, 6, 4, 0, -1, SInt16(grayRGBINDEX[15]), 0, SInt16(grayINDEX[14]));
    PopTextParams();
    PopPort();
}

void BackToBuild()
{
    if (!shakeCOUNT) return;
    Rect r = viewRECT;
    if (shakeCOUNT % 2 == 0) {
        r.right = SInt16(r.right + shakeDIR.h);
        r.bottom = SInt16(r.bottom + shakeDIR.v);
    }
    CopyPixMapRect(backPMAP, buildPMAP, r);
}

void BuildToScreen()
{
    if (!shakeCOUNT) return;
    shakeCOUNT = UInt8(shakeCOUNT - 1);
    if (shakeCOUNT == 0 && !HERO.alive) HeroDeath();
}
