// The telescope's view of the night sky.
#include "game/frontend/Telescope.h"

#include <vector>

#include "engine/app/Demo.h"
#include "engine/core/Appl.h"
#include "engine/app/Events.h"
#include "engine/app/InputDevices.h"
#include "engine/core/Clocks.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "game/frontend/Handbook.h"
#include "game/render/GameView.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/InputHooks.h"
#include "game/shell/Startup.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Resources.h"

namespace {

constexpr OSType kPictType = mac::FourCC("PICT");
constexpr SInt16 kStars = 180;
// The ship moves a pixel every this many ticks and shows its other frame
// every kShipBlink ticks.
constexpr SInt32 kShipPace = 3, kShipBlink = 12;

struct Star {
    SInt16 h, v;
    UInt16 level;  // brightness
    UInt8 size;
};

// The stars: the same sky every time, from a generator of its own (the
// game's random draws stay untouched).
std::vector<Star> Stars(const Rect& sky)
{
    std::vector<Star> stars;
    UInt32 seed = 0x5EED1234u;
    const auto next = [&seed](UInt32 range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    const UInt32 width = UInt32(sky.right - sky.left), height = UInt32(sky.bottom - sky.top);
    for (SInt16 i = 0; i < kStars; ++i) {
        Star s;
        s.h = SInt16(sky.left + SInt16(next(width)));
        s.v = SInt16(sky.top + SInt16(next(height)));
        s.level = UInt16(0x6000 + next(0x9FFF));
        s.size = next(8) == 0 ? 2 : 1;
        stars.push_back(s);
    }
    return stars;
}

// The "Space" sheet, which the planet, the ship and the horizon are cut
// from, in a pixmap of its own while the view shows: the sheet its layout
// names, the fore pixmap, holds whatever the room placed there (the giant
// tree, the prince). Null without the graphics file or the picture.
class SpaceSheet {
public:
    SpaceSheet()
    {
        if (!grafxFILE.open) return;
        PushFile();
        SwitchFile(&grafxFILE);
        const Rect r{0, 0, kSpaceHeight, kSpaceWidth};
        if (mac::Get1NamedResource(kPictType, "Space"_p) && CreatePixMap(16, &sheet, &r, 0, 0, 1) == mac::noErr)
            PlacePicture_Point(kPictType, "Space"_p, sheet, 0, 0, nullptr, nullptr);
        PopFile();
    }
    ~SpaceSheet()
    {
        if (sheet) DestroyPixMap(&sheet);
    }
    SpaceSheet(const SpaceSheet&) = delete;
    SpaceSheet& operator=(const SpaceSheet&) = delete;

    mac::PixMapHandle sheet = nullptr;

private:
    static constexpr SInt16 kSpaceWidth = 640, kSpaceHeight = 240;
};

// Frame `index` of a frame array of the "Space" sheet over buildPMAP with
// its top-left at (left, top), see-through; nothing when the frame or the
// sheet is missing.
void DrawFrame(mac::PixMapHandle sheet, SInt16 id, SInt16 index, SInt16 left, SInt16 top)
{
    const Frame* first = id >= 0 && id < kFrameListSize ? frameLIST[id] : nullptr;
    if (!first || index >= first->FrameCount()) return;
    const Frame& f = first[index];
    const Rect src = f.frameRect;
    if (!sheet || src.right <= src.left || src.bottom <= src.top) return;
    const Rect dst{top, left, SInt16(top + src.bottom - src.top), SInt16(left + src.right - src.left)};
    CopySprite(sheet, buildPMAP, nullptr, &src, &dst, &mainRECT, 1, -1, nullptr, nullptr, 0, 0, 0, nullptr);
}

SInt16 FrameWidth(SInt16 id)
{
    const Frame* f = frameLIST[id];
    return f ? SInt16(f->frameRect.right - f->frameRect.left) : 0;
}

SInt16 FrameHeight(SInt16 id)
{
    const Frame* f = frameLIST[id];
    return f ? SInt16(f->frameRect.bottom - f->frameRect.top) : 0;
}

// The sky at display tick `tick` of the view into buildPMAP, its pictures
// cut from `sheet`.
void DrawSky(mac::PixMapHandle sheet, const std::vector<Star>& stars, SInt32 tick)
{
    PushPort();
    SetPort_PixMap(buildPMAP, nullptr);
    const mac::RGBColor night{0x0400, 0x0600, 0x1400};
    mac::RGBForeColor(&night);
    mac::PaintRect(&mainRECT);
    for (const Star& s : stars) {
        const mac::RGBColor c{s.level, s.level, UInt16(s.level | 0x2000)};
        mac::RGBForeColor(&c);
        const Rect r{s.v, s.h, SInt16(s.v + s.size), SInt16(s.h + s.size)};
        mac::PaintRect(&r);
    }
    const mac::RGBColor black{0, 0, 0};
    mac::RGBForeColor(&black);
    PopPort();
    const SInt16 width = SInt16(mainRECT.right - mainRECT.left);
    DrawFrame(sheet, planetFRAME_ID, 0, SInt16(mainRECT.left + width * 2 / 3), SInt16(mainRECT.top + 60));
    // The ship sails from the left edge across the sky.
    const SInt16 shipLeft = SInt16(mainRECT.left - FrameWidth(shipFRAME_ID) + SInt16(tick / kShipPace));
    DrawFrame(sheet, shipFRAME_ID, SInt16((tick / kShipBlink) % 2), shipLeft, SInt16(mainRECT.top + 150));
    const SInt16 horizon = FrameWidth(horizonFRAME_ID);
    for (SInt16 h = mainRECT.left; horizon > 0 && h < mainRECT.right; h = SInt16(h + horizon))
        DrawFrame(sheet, horizonFRAME_ID, 0, h, SInt16(mainRECT.bottom - FrameHeight(horizonFRAME_ID)));
}

// A fade that leaves the music alone.
void Fade(bool in)
{
    musicFade = 0;
    if (in)
        FadeIn_GH();
    else
        FadeOut_GH(0);
}

}  // namespace

void LookTelescope()
{
    if (!mac::DialogsHeadless() && frameSHOWN && buildPMAP) {
        SavedBuildView view;
        Fade(false);
        const std::vector<Star> stars = Stars(mainRECT);
        const SpaceSheet space;
        DrawSky(space.sheet, stars, 0);
        Fade(true);
        mac::FlushEvents(mac::everyEvent, 0);
        const bool playback = mainDEMO.GetState() == Demo::kPlaying;
        UInt8 padHeld = 1;  // a pad press held as the view opens is no press
        StartTicks();
        for (SInt32 tick = 1; tick < kTelescopeTicks; ++tick) {
            if (handbookTickTRACE) handbookTickTRACE();
            if (applQUIT || quitEVENT) break;
            if (!playback) {
                mac::EventRecord event{};
                const bool got = GetEvent(mac::everyEvent, &event);
                HandleInputs();
                if (got && (event.what == mac::keyDown || event.what == mac::mouseDown)) break;
                const UInt8 pad = AnyHIDInput(0);
                if (pad && !padHeld) break;
                padHeld = pad;
            }
            DrawSky(space.sheet, stars, tick);
            FlushToScreen_GH();
            SystemIdle();
            WaitTicks(1);
        }
        Fade(false);
        view.Restore();
        Fade(true);
    }
    ResumePlay();
}
