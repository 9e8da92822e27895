// The in-game message box.
#include "game/frontend/HelpBox.h"

#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/InputDevices.h"
#include "engine/app/OpenGL.h"
#include "engine/gfx/GraphicUtils.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/Startup.h"
#include "platform/Controls.h"
#include "platform/Reporter.h"
#include "platform/Fonts.h"

namespace {

constexpr mac::RGBColor kBlack{0, 0, 0};
constexpr mac::RGBColor kWhite{65535, 65535, 65535};
constexpr UInt16 kReturnKey = 0x24, kEnterKey = 0x4C, kEscapeKey = 0x35;

// The box: a black panel framed in white with the text, in the middle of the
// game rect, presented at once.
void DrawHelpBox(const unsigned char* text)
{
    if (!buildPMAP) return;
    const SInt16 midH = SInt16((mainRECT.left + mainRECT.right) / 2);
    const SInt16 midV = SInt16((mainRECT.top + mainRECT.bottom) / 2);
    const Rect box{SInt16(midV - 60), SInt16(midH - 200), SInt16(midV + 60), SInt16(midH + 200)};
    PushPort();
    SetPort_PixMap(buildPMAP, nullptr);
    mac::RGBForeColor(&kBlack);
    mac::PaintRect(&box);
    mac::RGBForeColor(&kWhite);
    mac::FrameRect(&box);
    mac::MoveTo(SInt16(box.left + 16), SInt16(box.top + 32));
    mac::DrawString(text);
    mac::RGBForeColor(&kBlack);
    PopPort();
    FlushToScreen();
}

}  // namespace

SInt16 HelpBox(const unsigned char* text, UInt8, UInt8, SInt16 lock)
{
    // With confirmQuit the buttons are "Quit" (0) and "Cancel" (1); else one
    // button (0). Without a display the reporter answers, by default Cancel,
    // so that an unattended run never quits and loses progress.
    const SInt16 cancel = confirmQuit ? 1 : 0;
    SInt16 chosen = cancel;
    if (mac::DialogsHeadless()) {
        const UInt32 answer = mac::Report(mac::ReportKind::kConfirm, text, nullptr, UInt32(cancel));
        chosen = answer <= UInt32(cancel) ? SInt16(answer) : cancel;
    } else {
        DrawHelpBox(text);
        mac::FlushEvents(mac::everyEvent, 0);
        for (SInt32 pass = 0;; ++pass) {
            StartTicks();
            mac::EventRecord e{};
            const bool got = mac::GetNextEvent(mac::everyEvent, &e);
            HandleInputs();
            if (applQUIT) break;
            if (pass < lock || !got) {
                WaitTicks(1);
                continue;
            }
            if (e.what == mac::keyDown) {
                const UInt16 key = UInt16((e.message >> 8) & 0xFF);
                if (key == kEscapeKey) {
                    chosen = cancel;
                    break;
                }
                if (key == kReturnKey || key == kEnterKey || !confirmQuit) {
                    chosen = 0;
                    break;
                }
            } else if (e.what == mac::mouseDown) {
                chosen = 0;
                break;
            }
            WaitTicks(1);
        }
    }
    mac::FlushEvents(mac::everyEvent, 0);
    FlushInputs();
    ResetFPSTimer();
    return chosen;
}
