// The sun and the moon on their arcs, the sky clouds and the stars.
#include "game/render/SunMoonStars.h"

#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "engine/gfx/Frames.h"
#include "game/frontend/EndScreen.h"
#include "game/render/GameClock.h"
#include "game/render/Ripple.h"
#include "game/render/SheetPictures.h"
#include "game/render/SkyLayers.h"
#include "game/render/SpriteDraw.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "platform/FixMath.h"

const Time starShowTIME = {18, 10, 0};
const Time starHideTIME = {5, 0, 0};
const Rect starPICT[3] = {StarPict(0), StarPict(1), StarPict(2)};

namespace {

// Index 0 the sun, 1 the moon. Only the hours count.
constexpr SInt32 kStartHour[2] = {4, 16};
constexpr SInt32 kEndHour[2] = {20, 8};
constexpr SInt32 kSweepHours[2] = {20 - 4, 8 - 16 + 24};
// Angles in 1/3000 of a turn.
constexpr SInt32 kStartAngle = 2100;
constexpr SInt32 kEndAngle = 900;
constexpr SInt32 kAngleSweep = kEndAngle - kStartAngle + 3000;
constexpr SInt32 kQuarterCircle = 750;
// The arcs' radius; the moon's arc lies 80 rows below the sun's.
constexpr SInt32 kDist = 384;
constexpr SInt32 kMoonDrop = 80;
constexpr SInt32 kStars = 50;
constexpr SInt32 kStarSize = 12;

SInt32 Seconds(const Time& t)
{
    return SInt32(t.hour) * 3600 + SInt32(t.minute) * 60 + t.second;
}

SInt8& FadeDir(SpriteGH& star)
{
    return reinterpret_cast<SInt8&>(star.starFlags[kStarFadeDir]);
}
UInt8& FadeDelay(SpriteGH& star)
{
    return star.starFlags[kStarFadeDelay];
}

bool Daytime()
{
    return gameTIME >= starHideTIME && gameTIME < starShowTIME;
}

// The body's place on its arc at the current time, 16.16.
void ArcPosition(SInt32 body, SInt32& x, SInt32& y)
{
    SInt32 e = Seconds(gameTIME) - kStartHour[body] * 3600;
    if (body == 1 && gameTIME.hour < kStartHour[body]) e += 86400;
    SInt32 angle = e * kAngleSweep / (kSweepHours[body] * 3600) + kStartAngle;
    while (angle >= 3001) angle -= 3000;
    angle -= kQuarterCircle;
    if (angle < 0) angle += 3000;
    const Fixed r = Fixed(double(angle) * 137.25827742651734);
    const Fixed c = mac::Frac2Fix(mac::FracCos(r)), s = mac::Frac2Fix(mac::FracSin(r));
    x = (kDist * 3 / 5) * c + 320 * 65536;
    y = (SInt32(mainLEVEL.sky.horizon) + (body ? kMoonDrop : 0)) * 65536 + kDist * s;
}

// Centres the rect on (h, v) at the size of the current frame (the size it
// has without one), moving the parts that are on with it.
void CenterOn(SpriteGH& s, SInt16 h, SInt16 v)
{
    const Rect before = s.rect;
    if (const Frame* f = s.CurrentFrame()) {
        CenterRectToFrame(&s.rect, h, v, f);
    } else {
        const SInt16 w = SInt16(s.rect.right - s.rect.left), ht = SInt16(s.rect.bottom - s.rect.top);
        s.rect = Rect{SInt16(v - ht / 2), SInt16(h - w / 2), SInt16(v - ht / 2 + ht), SInt16(h - w / 2 + w)};
    }
    const SInt16 dh =
        SInt16((s.rect.left + (s.rect.right - s.rect.left) / 2) - (before.left + (before.right - before.left) / 2));
    const SInt16 dv =
        SInt16((s.rect.top + (s.rect.bottom - s.rect.top) / 2) - (before.top + (before.bottom - before.top) / 2));
    for (UInt32 i = 0; i < s.parts.Size(); ++i)
        if (s.parts[i].on) mac::OffsetRect(&s.parts[i].rect, dh, dv);
}

void PlaceOnArc(SInt32 body)
{
    SpriteGH& s = SUNMOON[body];
    ArcPosition(body, s.anchorH, s.anchorV);
    CenterOn(s, SInt16(s.anchorH >> 16), SInt16(s.anchorV >> 16));
}

void StartAction(SpriteGH& s, SInt16 action)
{
    s.prevAction = s.action;
    s.SetFrame(frameLIST[action]);
    s.action = action;
}

bool StarsOverlap(const Rect& a, const Rect& b)
{
    const bool h = (a.left >= b.left && a.left < b.right) || (b.left >= a.left && b.left < a.right);
    const bool v = (a.top >= b.top && a.top < b.bottom) || (b.top >= a.top && b.top < a.bottom);
    return h && v;
}

}  // namespace

void InitSunMoon()
{
    mainLEVEL.sky.horizon = 440;
    // The star field is the same in every run and the game's own sequence
    // goes on where it was.
    const UInt32 saved = mainSEED;
    mainSEED = 5;
    for (starNum = kStars - 1; starNum >= 0; --starNum) {
        SpriteGH& star = _STAR[UInt32(starNum)];
        Rect r;
        bool clash;
        do {
            r.left = SInt16(UInt32(SubRandom()) % 640 - 6);
            r.top = SInt16(UInt32(SubRandom()) % 240 - 6);
            r.right = SInt16(r.left + kStarSize);
            r.bottom = SInt16(r.top + kStarSize);
            clash = false;
            for (SInt32 other = kStars - 1; other > starNum && !clash; --other)
                clash = StarsOverlap(r, _STAR[UInt32(other)].rect);
        } while (clash);
        star.rect = r;
        star.kind = starNum < 4 ? 2 : starNum < 10 ? 1 : 0;
    }
    mainSEED = saved;
}

void ResetSunMoon(char body)
{
    const SInt32 i = body ? 1 : 0;
    SpriteGH& s = SUNMOON[i];
    s.Reset();
    ArcPosition(i, s.anchorH, s.anchorV);
    StartAction(s, i ? moonFRAME_ID : sunFRAME_ID);
    s.frameIndex = 0;
    s.stepCount = 0;
    s.DisableParts();
    CenterOn(s, SInt16(s.anchorH >> 16), SInt16(s.anchorV >> 16));
    s.Activate();

    // Three draws per cloud, in this order: frame, row, column.
    for (UInt32 c = 0; c < skyCLOUD.Size(); ++c) {
        SpriteGH& cloud = skyCLOUD[c];
        StartAction(cloud, cloudFRAME_ID);
        cloud.frameIndex = SInt8(UInt32(SubRandom()) % 3);
        cloud.stepCount = 0;
        cloud.DisableParts();
        const Rect& r = cloud.rect;
        CenterOn(cloud, SInt16(r.left + (r.right - r.left) / 2), SInt16(r.top + (r.bottom - r.top) / 2));
        const SInt16 v = SInt16(UInt32(SubRandom()) % 192 + 64);
        const SInt16 h = SInt16(UInt32(SubRandom()) % 640);
        CenterOn(cloud, h, v);
        cloud.Activate();
        const SInt32 row = cloud.rect.top + (cloud.rect.bottom - cloud.rect.top) / 2;
        cloud.tint.alpha = UInt16((192 - row) / 32 + 8);
        cloud.velH = 1;
    }
}

void MoveSunMoon()
{
    const SInt32 hour = gameTIME.hour;
    if (!SUNMOON[0].on && hour >= kStartHour[0] && hour < kEndHour[0]) ResetSunMoon(0);
    if (!SUNMOON[1].on && (hour < kEndHour[1] || hour >= kStartHour[1])) ResetSunMoon(1);
    for (SInt32 i = 0; i < 2; ++i) {
        SpriteGH& s = SUNMOON[i];
        if (!s.on) continue;
        s.prevAnchorH = s.anchorH;
        s.prevAnchorV = s.anchorV;
        PlaceOnArc(i);
    }
    // Each body sinks on below the horizon for an hour after its end.
    if (SUNMOON[0].on && hour > kEndHour[0]) SUNMOON[0].on = 0;
    if (SUNMOON[1].on && hour > kEndHour[1] && hour < 12) SUNMOON[1].on = 0;

    if (Daytime()) {
        if (timeINFO.starsShown) {
            for (starNum = kStars - 1; starNum >= 0; --starNum) FadeDir(_STAR[UInt32(starNum)]) = -1;
            timeINFO.starsShown = 0;
        }
    } else if (!timeINFO.starsShown) {
        // Dusk: every star that is off fades in from nothing; two draws each.
        for (starNum = kStars - 1; starNum >= 0; --starNum) {
            SpriteGH& star = _STAR[UInt32(starNum)];
            if (star.on) continue;
            star.on = 1;
            star.frameIndex = SInt8(UInt32(SubRandom()) % 3);
            star.animDir = (SubRandom() & 1) ? -1 : 1;
            FadeDir(star) = 1;
            star.tint.alpha = 0;
        }
        timeINFO.starsShown = 1;
    }
    PlayAmbientSounds();
}

void ShowHideStars()
{
    if (Daytime()) {
        timeINFO.starsShown = 0;
        HideStars();
    } else {
        timeINFO.starsShown = 1;
        ShowStars();
    }
}

void ShowStars()
{
    for (starNum = kStars - 1; starNum >= 0; --starNum) {
        SpriteGH& star = _STAR[UInt32(starNum)];
        star.on = 1;
        star.tint.alpha = 32;
        FadeDir(star) = 1;
        FadeDelay(star) = 0;
    }
}

void HideStars()
{
    for (starNum = kStars - 1; starNum >= 0; --starNum) {
        SpriteGH& star = _STAR[UInt32(starNum)];
        star.on = 0;
        star.tint.alpha = 0;
        FadeDir(star) = -1;
        FadeDelay(star) = 0;
    }
}

void AnimateStars()
{
    for (starNum = kStars - 1; starNum >= 0; --starNum) {
        SpriteGH& star = _STAR[UInt32(starNum)];
        if (!star.on) continue;
        if (FadeDelay(star)) {
            --FadeDelay(star);
            continue;
        }
        if (FadeDir(star) == -1 && star.tint.alpha > 0) --star.tint.alpha;
        if (FadeDir(star) == 1 && star.tint.alpha < 32) ++star.tint.alpha;
        FadeDelay(star) = 8;
    }
}

namespace {

// Draws src of sheet to dst behind the room's pieces while a game runs, on
// the frame as it stands outside one.
void DrawBehindRoom(mac::PixMapHandle sheet, const Rect& src, const Rect& dst, SInt8 mode, const RGBAColor* tint,
                    mac::PixMapHandle alpha)
{
    if (!sheet) return;
    if (gamePLAY)
        mainLEVEL.CopyTempSpriteRGB(sheet, buildPMAP, nullptr, &src, &dst, &viewRECT, mode, -1, nullptr, tint, 0, 0, 0,
                                    nullptr, alpha, nullptr, 0, nullptr, 1);
    else
        CopySpriteRGB(sheet, buildPMAP, nullptr, &src, &dst, &viewRECT, mode, -1, nullptr, tint, 0, 0, 0, nullptr,
                      alpha, nullptr);
}

// Where the giant tree stands in the frame.
Rect TreeRect()
{
    const SInt16 w = SInt16(TREE.rect.right - TREE.rect.left), h = SInt16(TREE.rect.bottom - TREE.rect.top);
    const SInt16 left = SInt16(TREE.posH + SInt16(TREE.counter) - w / 2 + 320);
    return Rect{0, left, h, SInt16(left + w)};
}

}  // namespace

void DrawSunMoon()
{
    if (!PREFS.skyObjects || !buildPMAP) return;
    const SkyMap& sky = mainLEVEL.sky;
    const UInt8 kind = gamePLAY ? levelEXTRA.backStripKind : 0;

    // The backdrop as drawn before the sky objects, kept to put back over
    // them: the mountains, or the ground where the giant tree stands.
    bool mountains = false;
    Rect S{}, D{};
    if (kind == 2 && backStripPMAP && skyTempPMAP && sky.dayCycle && mainLEVEL.bounds.bottom > mountainsLOC) {
        const Rect& strip = (*backStripPMAP)->bounds;
        const SInt16 w = SInt16(strip.right - strip.left);
        const SInt16 h = SInt16(levelEXTRA.backStripRect.bottom - levelEXTRA.backStripRect.top);
        const Rect ridgeSrc{0, 0, 40, w}, ridgeDst{mountainsLOC, 0, SInt16(mountainsLOC + 40), w};
        DrawBehindRoom(backStripPMAP, ridgeSrc, ridgeDst, 1, TempRGBA(32, 32, 32, 16), nullptr);
        const Rect bodySrc{40, 0, h, w}, bodyDst{SInt16(mountainsLOC + 40), 0, SInt16(mountainsLOC + h), w};
        DrawBehindRoom(backStripPMAP, bodySrc, bodyDst, 0, TempRGBA(32, 32, 32, 16), nullptr);
        S = Rect{mountainsLOC, 0, SInt16(mountainsLOC + h), w};
        D = Rect{strip.top, strip.left, 136, strip.right};
        mac::CopyBits(*buildPMAP, *skyTempPMAP, &S, &D, mac::srcCopy, nullptr);
        mountains = true;
    } else if (kind == 3 && TREE.on && skyTempPMAP) {
        const Rect t = TreeRect();
        const Rect saved{0, 0, SInt16(t.bottom - t.top), SInt16(t.right - t.left)};
        mac::CopyBits(*buildPMAP, *skyTempPMAP, &t, &saved, mac::srcCopy, nullptr);
    }

    if (sky.multi) {
        const SInt16 drop = SInt16(sky.horizon - 440);
        mac::PixMapHandle alpha = AlphaOf(skyStuffPMAP);
        for (starNum = kStars - 1; starNum >= 0; --starNum) {
            SpriteGH& star = _STAR[UInt32(starNum)];
            if (!star.on || star.kind > 2) continue;
            Rect r = star.rect;
            mac::OffsetRect(&r, 0, drop);
            DrawBehindRoom(skyStuffPMAP, starPICT[star.kind], r, 0, &star.tint, alpha);
            DrawSkyAlpha(&r);
        }
        for (SpriteGH& body : SUNMOON) {
            if (!body.on) continue;
            if (const Frame* f = body.CurrentFrame()) {
                DrawBehindRoom(skyStuffPMAP, f->frameRect, body.rect, 0, nullptr, alpha);
                DrawSkyAlpha(&body.rect);
            }
        }
    }

    if (kind == 3) {
        DrawBackStripFade();
        if (sky.multi && TREE.on && forePMAP) {
            const Rect t = TreeRect();
            if (const Frame* f = TREE.CurrentFrame()) {
                DrawBehindRoom(forePMAP, f->frameRect, t, 0, nullptr, GetPixMapAlpha(forePMAP));
                // The saved ground covers the tree by its alpha: the tree
                // fades away as the alpha grows.
                if (TREE.tint.alpha > 0 && skyTempPMAP) {
                    const Rect saved{0, 0, SInt16(t.bottom - t.top), SInt16(t.right - t.left)};
                    CopySpriteRGB(skyTempPMAP, buildPMAP, forePMAP, &saved, &t, &mainRECT, 16, -1, nullptr, &TREE.tint,
                                  0, 0, 0, &f->frameRect, nullptr, nullptr);
                }
            }
        }
    }
    if (kind == 4) DrawEndWater(1);
    // The mountains go back over whatever of the sky objects lies behind
    // them.
    if (sky.multi && mountains)
        CopySprite(skyTempPMAP, buildPMAP, backStripPMAP, &D, &S, &mainRECT, 16, -1, nullptr, nullptr, 0, 0, 0, &D);
}

void DrawEndWater(UInt8 edges)
{
    EndWater& water = endWATER;
    if (!water.ocean || !buildPMAP) return;
    const SInt16 pad = oceanRipplePad, wide = viewWaterRECT.right;
    if (edges && waterEdgesFIX) {
        // The edge picture into the pads, once after a room reset or the end
        // screen's opening.
        waterEdgesFIX = 0;
        if (water.edges) {
            const SInt16 h = kOceanBottom - kOceanTop;
            const Rect leftSrc{0, 0, h, pad}, rightSrc{0, pad, h, SInt16(2 * pad)};
            const Rect leftDst{kOceanTop, 0, kOceanBottom, pad};
            const Rect rightDst{kOceanTop, SInt16(wide - pad), kOceanBottom, wide};
            mac::CopyBits(*water.edges, *water.ocean, &leftSrc, &leftDst, mac::srcCopy, nullptr);
            mac::CopyBits(*water.edges, *water.ocean, &rightSrc, &rightDst, mac::srcCopy, nullptr);
        }
    }
    // In play the ocean lies behind the room's pieces: it is rippled into the
    // scratch pixmap and drawn from there through the room's cells. Outside
    // a game it is rippled straight onto the frame.
    const bool behind = gamePLAY && skyTempPMAP;
    const Rect clip = behind ? viewRECT : mainRECT;
    for (int i = 0; i < kOceanBands; ++i) {
        const SInt16 top = SInt16(kOceanTop + i * kOceanBandHeight);
        const Rect src{top, pad, SInt16(top + kOceanBandHeight), SInt16(wide - pad)};
        Rect dst{top, 0, SInt16(top + kOceanBandHeight), SInt16(wide - 2 * pad)};
        if (!behind) mac::OffsetRect(&dst, mainRECT.left, mainRECT.top);
        RippleBits(water.ocean, behind ? skyTempPMAP : buildPMAP, nullptr, &src, &dst, &clip, &water.band[i], nullptr,
                   0);
    }
    if (behind) {
        const Rect area{kOceanTop, 0, kOceanBottom, SInt16(wide - 2 * pad)};
        mainLEVEL.CopyTempSprite(skyTempPMAP, buildPMAP, nullptr, &area, &area, &viewRECT, 0, -1, nullptr, nullptr, 0,
                                 0, 0, 0, nullptr, 1);
    }
}
