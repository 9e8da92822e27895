// The engine maker's animated logo.
#include "engine/app/LogoScreen.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Appl.h"
#include "engine/core/Clocks.h"
#include "engine/app/Engine.h"
#include "engine/app/GameWindow.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/app/InputDevices.h"
#include "engine/app/OpenGL.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/PixelTools.h"
#include "engine/app/Prefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/gfx/Sprites.h"
#include "engine/gfx/SpriteDrivers.h"
#include "platform/ColorTables.h"
#include "platform/Events.h"
#include "platform/Fonts.h"
#include "platform/QuickDraw.h"

void (*logoPassTRACE)(const LogoPass& pass) = nullptr;

namespace {

constexpr OSType kPict = mac::FourCC("PICT");
constexpr OSType kSnd = mac::FourCC("snd ");
constexpr SInt16 kBudget = 175;
constexpr UInt16 kInputMask = 62;  // mouse and key events
// The leaf's velocity targets, in order; the last one is the landing.
constexpr SInt16 kWaypoints[7][2] = {{0, -4}, {0, 0}, {-10, 2}, {10, 2}, {-10, 2}, {5, 2}, {1, 0}};
constexpr mac::RGBColor kTextColor{39321, 35723, 26214};
constexpr mac::RGBColor kBlack{0, 0, 0};

// A w x h rect whose centre is (h, v); halves truncate toward zero.
Rect Centred(SInt16 w, SInt16 hgt, SInt16 h, SInt16 v)
{
    const SInt16 left = SInt16(h - w / 2), top = SInt16(v - hgt / 2);
    return Rect{top, left, SInt16(top + hgt), SInt16(left + w)};
}

Rect Union(const Rect& a, const Rect& b)
{
    return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                std::max(a.right, b.right)};
}

void Offset(Rect* r, SInt16 dh, SInt16 dv)
{
    r->left = SInt16(r->left + dh);
    r->right = SInt16(r->right + dh);
    r->top = SInt16(r->top + dv);
    r->bottom = SInt16(r->bottom + dv);
}

void PaintBlack(mac::PixMapHandle pixMap, const Rect& r)
{
    PushPort();
    SetPort_PixMap(pixMap, nullptr);
    mac::RGBForeColor(&kBlack);
    mac::PaintRect(&r);
    PopPort();
}

// The text line drawn at 64 points into the build pixmap, then copied at half
// size with its centre on (h, v) into the back pixmap.
void DrawTextLine(const unsigned char* text, SInt16 h, SInt16 v, mac::PixMapHandle build, mac::PixMapHandle back)
{
    if (!text[0]) return;
    const SInt16 w = mac::StringWidth(text);
    const SInt16 hgt = 64;
    const Rect r{0, 0, hgt, SInt16(w + 4)};
    mac::RGBForeColor(&kBlack);
    mac::PaintRect(&r);
    mac::RGBForeColor(&kTextColor);
    mac::MoveTo(SInt16((r.right - w) / 2), SInt16(hgt * 3 / 4));
    mac::DrawString(text);
    mac::RGBForeColor(&kBlack);
    const Rect half = Centred(SInt16(r.right / 2), SInt16(hgt / 2), h, v);
    mac::CopyBits(*build, *back, &r, &half, mac::ditherCopy, nullptr);
}

void SetVoiceVolume(MixerChannel* voice, SInt16 volume)
{
    if (!voice) return;
    if (volume <= 0)
        QuietChannel(voice);
    else
        SetChanVolume(voice, volume, volume);
}

}  // namespace

void HVLogoScreen()
{
    mac::PixMapHandle back = APPL.backPMap ? *APPL.backPMap : nullptr;
    mac::PixMapHandle hero = APPL.heroPMap ? *APPL.heroPMap : nullptr;
    mac::PixMapHandle fore = APPL.forePMap ? *APPL.forePMap : nullptr;
    if (!back || !hero || !fore || !buildPMAP) return;
    const Rect M = mainRECT;
    const bool hero8 = (**hero).pixelSize == 8;

    if (APPL.gameWindow) DisableAllEvents();
    const UInt8 savedSmooth = audioPREFS.smoothFilter;
    const UInt8 savedEcho = soundECHO;
    {
        RegionLock hold(MixerSettingsRegion());
        audioPREFS.smoothFilter = 0;
    }
    soundECHO = 0;

    PushPort();
    PaintBlack(buildPMAP, M);
    FlushToScreen();

    SndCommand2 chorus, chime;
    LoadSound(&chorus, kSnd, "HV Chorus"_p, 0, 1);
    LoadSound(&chime, kSnd, "HV Chime"_p, 0, 1);

    // The layout around the logo.
    const SInt16 midH = SInt16((M.left + M.right) / 2), midV = SInt16((M.top + M.bottom) / 2);
    const Rect logo = Centred(288, 80, midH, SInt16(midV - 56));
    const SInt16 logoH = SInt16((logo.left + logo.right) / 2), logoV = SInt16((logo.top + logo.bottom) / 2);
    Rect reflection = Centred(280, 36, SInt16(logoH - 2), 0);
    Offset(&reflection, 0, SInt16(logo.bottom - 18 + 4 - reflection.top));
    Rect title = Centred(304, 32, logoH, 0);
    Offset(&title, 0, SInt16(reflection.bottom - 16 + 20 - title.top));
    Rect leaf = Centred(32, 32, SInt16(logoH - 272), SInt16(logoV - 56));
    Rect leafReflection = Centred(32, 16, SInt16(logoH - 272), SInt16(logoV + 98));
    Rect ring = Centred(8, 4, SInt16(logoH - 272), SInt16(logoV + 98));

    // The pictures: the leaf sheet and the title in the hero pixmap, the
    // logo and its reflection in the fore pixmap.
    const Rect sheet{0, 0, 32, 256};
    PlacePicture_Rect(kPict, "HV Leaves"_p, hero, &sheet, nullptr, nullptr);
    PaintBlack(back, M);
    const Rect widened{reflection.top, SInt16(reflection.left - 8), reflection.bottom, SInt16(reflection.right + 8)};
    PaintBlack(fore, widened);
    PlacePicture_Rect(kPict, "HV Logo"_p, fore, &logo, nullptr, nullptr);
    PlacePicture_Rect(kPict, "HV Reflection"_p, fore, &reflection, nullptr, nullptr);
    mac::CopyBits(*fore, *back, &reflection, &reflection, mac::srcCopy, nullptr);
    CopySprite(fore, back, nullptr, &logo, &logo, nullptr, 1, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    PlacePicture_Rect(kPict, "HV Entertainment"_p, hero, &title, nullptr, nullptr);
    // The leaf's reflections: each leaf dark, flipped and half as high, on
    // the key colour, which the ripple leaves out.
    if (!hero8) {
        PushPort();
        SetPort_PixMap(hero, nullptr);
        const mac::RGBColor key{65535, 65535, 65535};
        mac::RGBForeColor(&key);
        const Rect frames{32, 0, 48, 256};
        mac::PaintRect(&frames);
        mac::RGBForeColor(&kBlack);
        PopPort();
        for (SInt16 i = 0; i < 8; ++i) {
            const Rect src{0, SInt16(32 * i), 32, SInt16(32 * i + 32)};
            const Rect dst{32, SInt16(32 * i), 48, SInt16(32 * i + 32)};
            ScaleSpriteRGB(hero, hero, nullptr, &src, &dst, nullptr, 1, -1, nullptr, TempRGBA(11, 11, 11, 32), 0, 1,
                           0, nullptr, nullptr, nullptr);
        }
    }

    // The text, drawn large and copied at half size into the background.
    PushTextParams();
    PushPort();
    SetPort_PixMap(buildPMAP, nullptr);
    mac::PaintRect(&M);
    SInt16 font = 0;
    mac::GetFNum("\xA5Park Avenue"_p, &font);
    mac::TextFont(font);
    mac::TextSize(64);
    DrawTextLine("A Production By"_p, midH, SInt16(logo.top - 48), buildPMAP, back);
    DrawTextLine(""_p, 416, 328, buildPMAP, back);
    PopPort();
    PopTextParams();

    // The water: one band of the game's ripple (APPL's hooks), the fore
    // pixmap's reflection rect copied through itself as the mask.
    ApplInfo::RippleWave ripple{2, 0, 0, 256};
    const auto rippleReflection = [&] {
        APPL.RippleBits(fore, buildPMAP, fore, &reflection, &reflection, &M, &ripple, nullptr, 0);
    };
    MinBright_GL();
    mac::CopyBits(*back, *buildPMAP, &M, &M, mac::srcCopy, nullptr);
    rippleReflection();
    FlushToScreen();

    mac::EventRecord event{};
    for (int i = 0; i < 20; ++i) mac::GetNextEvent(kInputMask, &event);
    MixerChannel* chorusVoice = FreeChan();
    if (chorusVoice && chorus.sampleHandle) PlaySound(&chorus, chorusVoice, 60);
    MixerChannel* chimeVoice = FreeChan();
    mac::FlushEvents(kInputMask, 0);
    SetPort_PixMap(buildPMAP, nullptr);

    LogoPass state{};
    state.fade = 1;
    state.volume[0] = state.volume[1] = 256;
    SInt16 budget = kBudget, velH = 24, velV = 8, waypoint = 0, frameDelay = 4, ringCount = 0;
    SInt8 spin = 1;
    bool done = false;
    while (!done) {
        StartTicks();
        ++state.pass;
        const bool gotEvent = mac::GetNextEvent(kInputMask, &event);
        HandleInputs();
        if ((gotEvent && (event.what == mac::mouseDown || event.what == mac::keyDown)) || AnySprocketInput(0))
            state.fade = -1;

        if (state.fade < 0) {
            for (int v = 0; v < 2; ++v) {
                state.volume[v] = SInt16(state.volume[v] - 10);
                SetVoiceVolume(v == 0 ? chorusVoice : chimeVoice, state.volume[v]);
            }
            if (Brightness_GL() < 1)
                done = true;
            else
                Darker_GL(8);
        } else if (Brightness_GL() < 255) {
            Brighter_GL(8);
        }

        const Rect oldLeaf = leaf, oldReflection = leafReflection, oldRing = ring;
        if (!state.landed) {
            Offset(&leaf, velH, velV);
            Offset(&leafReflection, velH, SInt16(-velV / 2));
            Offset(&ring, velH, SInt16(-velV / 2));
        } else if (state.titleLevel < 24 && !hero8) {
            ++state.titleLevel;
            const UInt16 f = UInt16(state.titleLevel * 32 / 24);
            CopySpriteRGB(hero, buildPMAP, nullptr, &title, &title, nullptr, 0, -1, nullptr, TempRGBA(f, f, f, 32), 0,
                          0, 0, nullptr, nullptr, nullptr);
        }
        // What the last pass drew: the moving objects. The ripple draws
        // inside its destination rects only.
        for (const Rect& r : {Union(oldLeaf, leaf), Union(oldReflection, leafReflection), Union(oldRing, ring)})
            mac::CopyBits(*back, *buildPMAP, &r, &r, mac::srcCopy, nullptr);

        rippleReflection();
        if (state.pass % 3 == 0) APPL.AdvanceRipple(&ripple);
        if (!hero8) {
            // The leaf's reflection frame on the water, its key colour left out.
            const Rect src{32, SInt16(32 * state.leafFrame), 48, SInt16(32 * state.leafFrame + 32)};
            APPL.RippleBits(hero, buildPMAP, nullptr, &src, &leafReflection, &M, &ripple, nullptr, 1);
        }
        if (state.landed && ringCount < 15) {
            mac::HSVColor hsv{7281, 8191, UInt16(65535 - ringCount * 65535 / 16)};
            mac::RGBColor rgb;
            mac::HSV2RGB(&hsv, &rgb);
            mac::RGBForeColor(&rgb);
            mac::FrameOval(&ring);
            mac::RGBForeColor(&kBlack);
        }
        const Rect leafSrc{0, SInt16(32 * state.leafFrame), 32, SInt16(32 * state.leafFrame + 32)};
        CopySprite(hero, buildPMAP, nullptr, &leafSrc, &leaf, nullptr, 1, -1, nullptr, nullptr, 0, 0, 0, nullptr);
        FlushToScreen();

        if (state.pass % frameDelay == 0) state.leafFrame = SInt16((state.leafFrame + spin + 8) % 8);
        if (state.landed && ringCount < 15) {
            ++ringCount;
            ring = Rect{SInt16(ring.top - 1), SInt16(ring.left - 2), SInt16(ring.bottom + 1), SInt16(ring.right + 2)};
        }
        if (velH == kWaypoints[waypoint][0] && velV == kWaypoints[waypoint][1]) {
            if (waypoint < 6) {
                ++waypoint;
                spin = SInt8(-spin);
            } else if (!state.landed) {
                if (chimeVoice && chime.sampleHandle) PlaySound(&chime, chimeVoice, 60);
                ++state.chimes;
                frameDelay = 1;
                state.landed = 1;
            }
        }
        velH = SInt16(velH + (velH < kWaypoints[waypoint][0]) - (velH > kWaypoints[waypoint][0]));
        velV = SInt16(velV + (velV < kWaypoints[waypoint][1]) - (velV > kWaypoints[waypoint][1]));
        if (budget == 0)
            state.fade = -1;
        else
            --budget;

        state.bright = Brightness_GL();
        state.leaf = leaf;
        state.leafReflection = leafReflection;
        if (logoPassTRACE) logoPassTRACE(state);
        if (!done) WaitTicks(2);
    }

    MinBright_GL();
    for (MixerChannel* voice : {chorusVoice, chimeVoice})
        if (voice) QuietChannel(voice);
    DisposeSound(&chorus);
    DisposeSound(&chime);
    PaintBlack(buildPMAP, M);
    FlushToScreen();
    PopPort();
    {
        RegionLock hold(MixerSettingsRegion());
        audioPREFS.smoothFilter = savedSmooth;
    }
    soundECHO = savedEcho;
}
