// Developer tools that nothing in the game calls: a magnifier over the piece
// masks picture, and the questions about the sky colour tables.
#include "engine/app/DialogUtils.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/OpenGL.h"
#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/Sprites.h"
#include "game/hero/HeroControl.h"
#include "game/render/GameView.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "platform/Events.h"
#include "platform/QuickDraw.h"
#include "platform/Resources.h"

namespace {

constexpr OSType kPictType = mac::FourCC("PICT");
constexpr OSType kClutType = mac::FourCC("clut");

// Mac key codes.
constexpr UInt8 kEscapeCode = 0x35, kLeftCode = 0x7B, kRightCode = 0x7C, kDownCode = 0x7D, kUpCode = 0x7E;

// The magnifier in the build pixmap's bottom-right corner shows the 10 x 10
// square around the mouse ten times as large.
constexpr Rect kMagnifier{380, 540, 480, 640};
constexpr SInt16 kLoupeHalf = 5;

// The mouse in game coordinates.
Point GameMousePoint()
{
    Point p{0, 0};
    mac::GetMouse(&p);
    ScaleMouseForOpenGL(&p, 0);
    return p;
}

void DrawMagnifier(mac::PixMapHandle masks)
{
    const Point m = GameMousePoint();
    const Rect square{SInt16(m.v - kLoupeHalf), SInt16(m.h - kLoupeHalf), SInt16(m.v + kLoupeHalf),
                      SInt16(m.h + kLoupeHalf)};
    mac::CopyBits(*masks, *buildPMAP, &square, &kMagnifier, mac::srcCopy, nullptr);

    // The cross-hair marks the pixel under the mouse.
    PushPort();
    SetPort_PixMap(buildPMAP, nullptr);
    const mac::RGBColor red{0xFFFF, 0, 0};
    mac::RGBForeColor(&red);
    mac::PenNormal();
    const SInt16 h = kMagnifier.left + 10 * kLoupeHalf + 5, v = kMagnifier.top + 10 * kLoupeHalf + 5;
    mac::MoveTo(h, SInt16(v - 15));
    mac::LineTo(h, SInt16(v - 6));
    mac::MoveTo(h, SInt16(v + 6));
    mac::LineTo(h, SInt16(v + 15));
    mac::MoveTo(SInt16(h - 15), v);
    mac::LineTo(SInt16(h - 6), v);
    mac::MoveTo(SInt16(h + 6), v);
    mac::LineTo(SInt16(h + 15), v);
    const mac::RGBColor black{0, 0, 0};
    mac::RGBForeColor(&black);
    PopPort();
}

// One arrow key moves the mouse one pixel; the answer is whether the key
// was an arrow.
bool ArrowKey(UInt8 code)
{
    switch (code) {
    case kLeftCode: OffsetMouse(-1, 0); return true;
    case kRightCode: OffsetMouse(1, 0); return true;
    case kUpCode: OffsetMouse(0, -1); return true;
    case kDownCode: OffsetMouse(0, 1); return true;
    default: return false;
    }
}

}  // namespace

void PixelCheck()
{
    if (!buildPMAP) return;
    const Rect screen{0, 0, 480, 640};
    mac::PixMapHandle masks = nullptr;
    if (CreatePixMap(mac::GetPixDepth(buildPMAP), &masks, &screen, 0, 0, 1) != mac::noErr || !masks) {
        ErrorDialog("Unable to make the pixel check's pixmap."_p, "PixelCheck()"_p, 0, 0);
        return;
    }

    // The piece masks of the built-in levels file; without them the tool
    // says so and does nothing.
    Handle picture = nullptr;
    if (gh3LevelsFILE.open) {
        PushFile();
        SwitchFile(&gh3LevelsFILE);
        picture = mac::Get1NamedResource(kPictType, "\xA5 Piece Masks"_p);
        if (picture) PlacePicHandle_Point(reinterpret_cast<mac::PicHandle>(picture), masks, 0, 0, 0, nullptr, nullptr);
        PopFile();
    }
    if (!picture) {
        ErrorDialog("Unable to load the piece masks picture."_p, "PixelCheck()"_p, 0, 0);
        DestroyPixMap(&masks);
        return;
    }
    mac::ReleaseResource(picture);
    mac::CopyBits(*masks, *buildPMAP, &screen, &screen, mac::srcCopy, nullptr);

    mac::ShowCursor();
    cursorVIS = 1;
    for (;;) {
        mac::EventRecord e{};
        if (mac::WaitNextEvent(mac::everyEvent, &e, 1, nullptr)) {
            const UInt8 code = UInt8((e.message >> 8) & 0xFF);
            if (e.what == mac::keyDown && code == kEscapeCode) break;
            // A quit request also ends the tool (it stays queued for the game).
            if (e.what == mac::kHighLevelEvent) {
                mac::PostEventRecord(e);
                break;
            }
            if (e.what == mac::keyDown || e.what == mac::autoKey) ArrowKey(code);
        }
        DrawMagnifier(masks);
        FlushToScreen_GH();
    }
    mac::HideCursor();
    cursorVIS = 0;
    DestroyPixMap(&masks);
    gamePLAY = 0;
}

void BuildSkyTransTables()
{
    // Asks about each colour table of the current file; nothing is written
    // whatever the answer.
    const SInt16 count = mac::Count1Resources(kClutType);
    for (SInt16 i = 1; i <= count; ++i) {
        Handle table = mac::Get1IndResource(kClutType, i);
        if (!table) {
            ErrorDialog("Unable to load clut."_p, ""_p, 0, 0);
            return;
        }
        mac::HLock(table);
        SInt16 id = 0;
        mac::ResType type = 0;
        Str255 name{};
        mac::GetResInfo(table, &id, &type, name);
        ParamText_(name, nullptr, nullptr, nullptr);
        dlogPARAMS.SetOKString("Save"_p);
        ConfirmDialog("Save a sky transparency correction table for the colour table \"^0\"?"_p, 0);
        mac::HUnlock(table);
        mac::ReleaseResource(table);
    }
}
