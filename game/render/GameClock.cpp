// The game clock: the step, the sky band and the ordered sky dissolve, the
// ambient sounds.
#include "game/render/GameClock.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/render/StatusBar.h"
#include "game/render/SunMoonStars.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

Time prevSkyTIME = {0, 0, 0}, nextSkyTIME = {0, 0, 0}, spanSkyTIME = {0, 0, 0};
SInt8 prevSkyNum = 2, nextSkyNum = 2;
UInt8 skyFade = 0;
SInt32 skyOldFade = 0;
UInt16 roosterDelay = 0;

namespace {

constexpr Rect kSkyRect = {0, 0, 480, 640};

SInt32 Seconds(const Time& t)
{
    return SInt32(t.hour) * 3600 + SInt32(t.minute) * 60 + t.second;
}

// The sky picture i of the current room (null when it has none).
mac::PixMapHandle SkyPicture(SInt32 i)
{
    return i >= 0 && i < SkyMap::kPictures ? mainLEVEL.sky.skyPmap[i] : nullptr;
}
mac::PixMapHandle SkyAlpha(SInt32 i)
{
    return i >= 0 && i < SkyMap::kPictures ? mainLEVEL.sky.skyAlphaPmap[i] : nullptr;
}

// The column of phase p in row y mod 4 of the dither cell, or -1 when the
// phase has no pixel in that row.
constexpr SInt8 kPhaseOf[4][4] = {{0, 4, 1, 5}, {7, 2, 6, 3}, {1, 5, 0, 4}, {6, 3, 7, 2}};

SInt8 PhaseColumn(SInt32 phase, SInt32 row)
{
    for (SInt8 c = 0; c < 4; ++c)
        if (kPhaseOf[row][c] == phase) return c;
    return -1;
}

Rect Local(const Rect& r, mac::PixMap** pm)
{
    Rect out = r;
    mac::OffsetRect(&out, SInt16(-(*pm)->bounds.left), SInt16(-(*pm)->bounds.top));
    return out;
}

bool Inside(const Rect& r, mac::PixMap** pm)
{
    const Rect& b = (*pm)->bounds;
    return r.left >= 0 && r.top >= 0 && r.right <= b.right - b.left && r.bottom <= b.bottom - b.top;
}

// The geometry both blends share: the rects made local and clipped, the
// first level and how many levels to run. False when nothing is drawn.
struct BlendPlan {
    Rect a, b, d;
    SInt32 first, last;
};

bool PlanBlend(mac::PixMap** a, mac::PixMap** b, mac::PixMap** dst, const Rect* aRect, const Rect* bRect,
               const Rect* dstRect, const Rect* clip, SInt32 fade, UInt8 full, SInt16 depth, BlendPlan& plan)
{
    if (!a || !b || !dst || !*a || !*b || !*dst || !aRect || !bRect || !dstRect || !clip) return false;
    for (mac::PixMap** pm : {a, b, dst})
        if ((*pm)->pixelSize != depth || !(*pm)->baseAddr) return false;
    const SInt32 f = ((fade % 257) + 257) % 257;
    if (!full && f == 0) return false;
    const SInt32 level = f - 1;
    plan.first = full ? level - 7 : level;
    plan.last = level;

    plan.a = Local(*aRect, a);
    plan.b = Local(*bRect, b);
    const Rect d = Local(*dstRect, dst);
    Rect c;
    if (!mac::SectRect(clip, &(*dst)->bounds, &c)) return false;
    c = Local(c, dst);
    if (plan.a.right - plan.a.left != d.right - d.left || plan.a.bottom - plan.a.top != d.bottom - d.top) return false;
    if (!mac::SectRect(&c, &d, &plan.d)) return false;
    const SInt16 dl = SInt16(plan.d.left - d.left), dt = SInt16(plan.d.top - d.top);
    const SInt16 dr = SInt16(d.right - plan.d.right), db = SInt16(d.bottom - plan.d.bottom);
    for (Rect* r : {&plan.a, &plan.b}) {
        r->left = SInt16(r->left + dl);
        r->top = SInt16(r->top + dt);
        r->right = SInt16(r->right - dr);
        r->bottom = SInt16(r->bottom - db);
    }
    // Both sources are read at the destination's offsets: each must hold
    // the whole clipped rect.
    const SInt32 w = plan.d.right - plan.d.left, h = plan.d.bottom - plan.d.top;
    for (const Rect* r : {&plan.a, &plan.b})
        if (r->right - r->left < w || r->bottom - r->top < h) return false;
    return Inside(plan.a, a) && Inside(plan.b, b) && Inside(plan.d, dst);
}

// Runs the planned levels, calling put(x, y, weight) for every pixel of
// each level's phase, (x, y) relative to the clipped destination's corner.
template <class Put>
void RunLevels(const BlendPlan& plan, Put put)
{
    const SInt32 w = plan.d.right - plan.d.left, h = plan.d.bottom - plan.d.top;
    for (SInt32 level = plan.first; level <= plan.last; ++level) {
        const SInt32 phase = ((level + 256) % 256) % 8;
        const SInt32 weight = (level + 8) / 8;
        for (SInt32 y = 0; y < h; ++y) {
            const SInt32 c = PhaseColumn(phase, y % 4);
            if (c < 0) continue;
            for (SInt32 x = c; x < w; x += 4) put(x, y, weight);
        }
    }
}

template <class T>
T* PixelAt(mac::PixMap** pm, SInt32 x, SInt32 y)
{
    return reinterpret_cast<T*>((*pm)->baseAddr + y * ((*pm)->rowBytes & 0x3FFF)) + x;
}

}  // namespace

void BlendSprite(mac::PixMap** a, mac::PixMap** b, mac::PixMap** dst, const Rect* aRect, const Rect* bRect,
                 const Rect* dstRect, const Rect* clip, SInt32 fade, UInt8 full)
{
    BlendPlan p;
    if (!PlanBlend(a, b, dst, aRect, bRect, dstRect, clip, fade, full, 16, p)) return;
    // The three 5-bit channels blend in one word: green moves up to bits
    // 21-25, clear of red and blue.
    auto spread = [](UInt32 px) { return (px & 0x7C1Fu) | ((px & 0x03E0u) << 16); };
    RunLevels(p, [&](SInt32 x, SInt32 y, SInt32 weight) {
        const UInt32 A = spread(*PixelAt<const UInt16>(a, p.a.left + x, p.a.top + y));
        const UInt32 B = spread(*PixelAt<const UInt16>(b, p.b.left + x, p.b.top + y));
        const UInt32 r = (A + (((B - A) * UInt32(weight)) >> 5)) & 0x03E07C1Fu;
        *PixelAt<UInt16>(dst, p.d.left + x, p.d.top + y) = UInt16((r & 0x7C1Fu) | ((r >> 16) & 0x03E0u));
    });
}

void BlendSprite_8(mac::PixMap** a, mac::PixMap** b, mac::PixMap** dst, const Rect* aRect, const Rect* bRect,
                   const Rect* dstRect, const Rect* clip, SInt32 fade, UInt8 full)
{
    BlendPlan p;
    if (!PlanBlend(a, b, dst, aRect, bRect, dstRect, clip, fade, full, 8, p)) return;
    RunLevels(p, [&](SInt32 x, SInt32 y, SInt32 weight) {
        const SInt32 A = *PixelAt<const UInt8>(a, p.a.left + x, p.a.top + y);
        const SInt32 B = *PixelAt<const UInt8>(b, p.b.left + x, p.b.top + y);
        // Floor division: a darker b rounds toward b's side as well.
        const SInt32 diff = (B - A) * weight;
        const SInt32 step = diff >= 0 ? diff / 32 : -((-diff + 31) / 32);
        *PixelAt<UInt8>(dst, p.d.left + x, p.d.top + y) = UInt8(A + step);
    });
}

void DayNightProcess()
{
    // One step on every call, that is once per logic tick: catch-up ticks
    // advance the clock as well, so a replay keeps it in step whatever its
    // frame rate.
    if (timeINFO.running) {
        gameTIME.second = SInt8(gameTIME.second + 4);
        while (gameTIME.second > 59) {
            gameTIME.second = SInt8(gameTIME.second - 60);
            if (gameTIME.minute > 58) {
                gameTIME.minute = 0;
                if (gameTIME.hour > 22) {
                    gameTIME.hour = 0;
                    heroFILE.day += 1;
                } else {
                    gameTIME.hour = SInt8(gameTIME.hour + 1);
                }
            } else {
                gameTIME.minute = SInt8(gameTIME.minute + 1);
            }
        }
        if (gamePLAY) DisplayTime();
        CalcSkyColors();
        UpdateSkyColors(0);
    }
    MoveSunMoon();
}

void CalcSkyColors()
{
    struct Band {
        SInt8 low, high;  // the test: low < hour < high
        SInt8 prev, next, start, end;
    };
    static constexpr Band kBands[] = {
        {-1, 6, 2, 2, 0, 5},    {4, 7, 2, 3, 5, 6},     {5, 8, 3, 0, 6, 7},     {6, 17, 0, 0, 7, 16},
        {15, 19, 0, 1, 16, 18}, {17, 20, 1, 2, 18, 19}, {18, 25, 2, 2, 19, 24},
    };
    const SInt8 h = gameTIME.hour;
    // Every band that holds is taken: the last one wins.
    for (const Band& b : kBands) {
        if (!(h > b.low && h < b.high)) continue;
        prevSkyNum = b.prev;
        nextSkyNum = b.next;
        prevSkyTIME.Set(char(b.start), 0, 0);
        nextSkyTIME.Set(char(b.end), 0, 0);
        spanSkyTIME.Set(char(b.end - b.start), 0, 0);
    }
}

void UpdateSkyColors(UInt8 redraw)
{
    const SInt32 into = Seconds(spanSkyTIME) - (Seconds(nextSkyTIME) - Seconds(gameTIME));
    const UInt32 span = UInt32(Seconds(spanSkyTIME));
    skyFade = span ? UInt8(UInt32(into) * 256u / span) : 0;

    SkyMap& sky = mainLEVEL.sky;
    const Rect screen = kSkyRect;
    if (!sky.multi) {
        // One picture: the time of day never changes it.
        if (redraw && SkyPicture(0) && scenePMAP)
            mac::CopyBits(*SkyPicture(0), *scenePMAP, &screen, &screen, mac::srcCopy, nullptr);
        return;
    }
    mac::PixMapHandle prev = SkyPicture(prevSkyNum), next = SkyPicture(nextSkyNum);
    if (redraw) {
        BlendSprite(prev, next, scenePMAP, &screen, &screen, &screen, &screen, skyFade, 1);
        if (sky.alphaSize[0])
            BlendSprite_8(SkyAlpha(prevSkyNum), SkyAlpha(nextSkyNum), scenePMAP ? GetPixMapAlpha(scenePMAP) : nullptr,
                          &screen, &screen, &screen, &screen, skyFade, 1);
        ShowHideStars();
        return;
    }
    // Incremental: each fade value painted repaints one phase, at most the
    // last eight values; a new band (the fade fell back) paints nothing.
    if (skyOldFade - SInt32(skyFade) < -7) skyOldFade = SInt32(skyFade) - 7;
    for (SInt32 f = skyOldFade; f <= skyFade; ++f)
        BlendSprite(prev, next, scenePMAP, &screen, &screen, &screen, &screen, f, 0);
    skyOldFade = skyFade;
}

namespace {

// Plays a sound at random volumes: the right volume drawn first, then the
// left.
void PlayAmbient(SndCommand2* sound)
{
    MixerChannel* voice = FreeChan();
    const SInt16 right = SInt16(SubRandom() & 0xFF);
    const SInt16 left = SInt16(SubRandom() & 0xFF);
    PlaySound_StereoLR(sound, left, right, voice);
}

bool Chance(UInt32 odds)
{
    return UInt32(SubRandom()) % odds == 0;
}

}  // namespace

void PlayAmbientSounds()
{
    if (inLABY || !levelEXTRA.ambientOn) return;
    const SInt8 h = gameTIME.hour, m = gameTIME.minute;
    if (h > 18 || (h >= 0 && h <= 4)) {
        if (Chance(100)) PlayAmbient(&cricketSND[0]);
        if (Chance(100)) PlayAmbient(&cricketSND[1]);
        if (Chance(200)) PlayAmbient(&owlSND);
    }
    const bool dawn = (h == 5 && m >= 31) || (h == 6 && m <= 29);
    if (dawn && mainLEVEL.sky.multi) {
        if (roosterDelay) {
            --roosterDelay;
        } else if (Chance(200)) {
            if (IsLevel("The End 2"_p)) {
                MixerChannel* voice = FreeChan();
                const SInt16 left = SInt16(SubRandom() & 0xFF);
                PlaySound_StereoLR(&roosterSND, left, 0, voice);
            } else {
                PlayAmbient(&roosterSND);
            }
            roosterDelay = UInt16(GameSecs(2.0f));
        }
    }
}

void GetRealTime(unsigned char* text)
{
    if (!text) return;
    SInt32 hour = gameTIME.hour;
    if (hour > 12) hour -= 12;
    if (hour == 0) hour = 12;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%s%d", int(hour), gameTIME.minute <= 9 ? "0" : "", int(gameTIME.minute));
    const size_t n = std::strlen(buf);
    text[0] = UInt8(n);
    std::memcpy(text + 1, buf, n);
}

void InitDayNight()
{
    // The sheets the sky objects draw from, the strip, then the night sky
    // as the first scene, all from the graphics file.
    if (grafxFILE.open) {
        const OSType pict = mac::FourCC("PICT");
        PushFile();
        SwitchFile(&grafxFILE);
        if (skyStuffPMAP) {
            PlacePicture_Point(pict, "Sky Stuff"_p, skyStuffPMAP, 0, 0, nullptr, nullptr);
            if (mac::PixMapHandle alpha = GetPixMapAlpha(skyStuffPMAP))
                PlacePicture_Point(pict, "Sky Stuff (alpha)"_p, alpha, 0, 0, nullptr, nullptr);
        }
        if (backStripPMAP)
            levelEXTRA.backStripRect = PlacePicture_Point(pict, "Mountains"_p, backStripPMAP, 0, 0, nullptr, nullptr);
        if (scenePMAP) {
            const Rect screen = kSkyRect;
            PlacePicture_Rect(pict, "Night Sky"_p, scenePMAP, &screen, nullptr, nullptr);
        }
        PopFile();
    }
    timeINFO.running = 1;
    gameTIME.Set(0, 0, 0);
    CalcSkyColors();
    UpdateSkyColors(1);
    InitSunMoon();
}
