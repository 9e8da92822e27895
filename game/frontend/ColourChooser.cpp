// The hero's colour chooser (ColourChooser.h).
#include "game/frontend/ColourChooser.h"

#include <algorithm>
#include <array>

#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/app/InputDevices.h"
#include "engine/app/Keys.h"
#include "engine/core/Appl.h"
#include "engine/core/Clocks.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "game/frontend/Choosers.h"
#include "game/frontend/WidgetPictures.h"
#include "game/frontend/Widgets.h"
#include "game/render/GameView.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/Startup.h"
#include "platform/ColorPicker.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Fonts.h"
#include "platform/Reporter.h"

void (*colourChooserTickTRACE)() = nullptr;

namespace {

constexpr SInt16 kPanelWidth = 448, kPanelHeight = 184;
constexpr SInt16 kBorder = 6;
constexpr SInt16 kTrackLeft = 88, kTrackTop = 52, kTrackPitch = 30, kTrackHeight = 16;
constexpr SInt16 kTrackWidth = 256 + 2;  // a pixel a value, inside its outline
constexpr SInt16 kPreviewLeft = 364, kPreviewTop = 48, kPreviewBottom = 134, kStartStrip = 22;
constexpr SInt16 kKnobWidth = 5;
constexpr SInt16 kStep = 8;  // a key's or the pad's move: one step of the hero's 5-bit colours
constexpr UInt8 kReturnKey = 0x24, kEnterKey = 0x4C, kEscapeKey = 0x35, kLeftArrowKey = 0x7B,
                kRightArrowKey = 0x7C, kUpArrowKey = 0x7E, kDownArrowKey = 0x7D;

mac::RGBColor Rgb(UInt16 pixel15)
{
    mac::RGBColor c;
    IndexToRGB_16(pixel15, c);
    return c;
}

// Three 8-bit channels, each repeated over 16 bits.
mac::RGBColor Wide(const std::array<UInt8, 3>& c)
{
    return mac::RGBColor{UInt16(c[0] * 0x101), UInt16(c[1] * 0x101), UInt16(c[2] * 0x101)};
}

Rect At(const Rect& panel, SInt16 top, SInt16 left, SInt16 bottom, SInt16 right)
{
    return Rect{SInt16(panel.top + top), SInt16(panel.left + left), SInt16(panel.top + bottom),
                SInt16(panel.left + right)};
}

void Paint(const Rect& r, const mac::RGBColor& c)
{
    mac::RGBForeColor(&c);
    mac::PaintRect(&r);
}

void Frame(const Rect& r, const mac::RGBColor& c)
{
    mac::RGBForeColor(&c);
    mac::FrameRect(&r);
}

// Text in the ink with its left end at h, or centred on h.
void Words(const unsigned char* text, SInt16 h, SInt16 baseline, SInt16 size, bool centred)
{
    mac::TextFont(chanceryFONT);
    mac::TextFace(mac::italic);
    mac::TextSize(size);
    mac::TextMode(mac::srcOr);
    const mac::RGBColor ink = Rgb(kPanelInk);
    mac::RGBForeColor(&ink);
    mac::MoveTo(centred ? SInt16(h - mac::StringWidth(text) / 2) : h, baseline);
    mac::DrawString(text);
}

class ShownColourChooser {
public:
    ShownColourChooser(const unsigned char* prompt, const mac::RGBColor& start)
        : panel(ColourChooserPanel())
    {
        std::copy(prompt, prompt + prompt[0] + 1, this->prompt.begin());
        channel = {UInt8(start.red >> 8), UInt8(start.green >> 8), UInt8(start.blue >> 8)};
        startColour = Wide(channel);
        MakeChooserButtons(buttons, panel, 14);
    }
    ~ShownColourChooser() { buttons.Dispose(); }
    ShownColourChooser(const ShownColourChooser&) = delete;
    ShownColourChooser& operator=(const ShownColourChooser&) = delete;

    // Slider n's outlined track; its inside holds a pixel a value.
    Rect Track(int n) const
    {
        const SInt16 top = SInt16(kTrackTop + n * kTrackPitch);
        return At(panel, top, kTrackLeft, SInt16(top + kTrackHeight), SInt16(kTrackLeft + kTrackWidth));
    }
    // The slider whose track (or the band around it) holds p; -1 for none.
    int TrackAt(Point p) const
    {
        for (int n = 0; n < 3; ++n) {
            Rect band = Track(n);
            mac::InsetRect(&band, -4, -5);
            if (mac::PtInRect(p, &band)) return n;
        }
        return -1;
    }
    void SetFromMouse(int n, Point p)
    {
        channel[size_t(n)] = UInt8(std::clamp(p.h - (Track(n).left + 1), 0, 255));
    }
    mac::RGBColor Chosen() const { return Wide(channel); }

    void Draw()
    {
        if (!buildPMAP) return;
        backdrop.Restore();
        // The shadow: what lies under it at half brightness, 8 px right and down.
        Rect shadow = panel;
        mac::OffsetRect(&shadow, 8, 8);
        if (backdrop.Picture())
            CopySpriteRGB(backdrop.Picture(), buildPMAP, nullptr, &shadow, &shadow, &mainRECT, 0, -1, nullptr,
                          TempRGBA(16, 16, 16, 32), 0, 0, 0, nullptr, nullptr, nullptr);
        PushPort();
        PushTextParams();
        SetPort_PixMap(buildPMAP, nullptr);
        const mac::RGBColor dark = Rgb(kPanelFrameDark), gold = Rgb(kPanelFrameGold), well = Rgb(kPanelWell);
        // The frame with its corners cut, the gold line, the parchment.
        Paint(At(panel, 0, 2, kPanelHeight, SInt16(kPanelWidth - 2)), dark);
        Paint(At(panel, 2, 0, SInt16(kPanelHeight - 2), kPanelWidth), dark);
        Paint(At(panel, 1, 1, SInt16(kPanelHeight - 1), SInt16(kPanelWidth - 1)), dark);
        Frame(At(panel, 4, 4, SInt16(kPanelHeight - 4), SInt16(kPanelWidth - 4)), gold);
        Paint(At(panel, kBorder, kBorder, SInt16(kPanelHeight - kBorder), SInt16(kPanelWidth - kBorder)),
              Rgb(kPanelParchment));

        Words(prompt.data(), SInt16((panel.left + panel.right) / 2), SInt16(panel.top + 34), 20, true);
        static const unsigned char* const kChannelNames[3] = {"Red"_p, "Green"_p, "Blue"_p};
        for (int n = 0; n < 3; ++n) {
            const Rect track = Track(n);
            Words(kChannelNames[n], SInt16(panel.left + 24), SInt16(track.bottom - 2), 18, false);
            if (n == current) {
                // The picked slider's mark: a gold arrow head pointing at its name.
                const SInt16 mid = SInt16((track.top + track.bottom) / 2);
                for (SInt16 k = 0; k < 5; ++k)
                    Paint(Rect{SInt16(mid - 4 + k), SInt16(panel.left + 12), SInt16(mid - 3 + k),
                               SInt16(panel.left + 13 + std::min<SInt16>(k, SInt16(4 - k)) * 2)},
                          dark);
            }
            Frame(track, dark);
            // The track: the colours this slider runs through.
            std::array<UInt8, 3> c = channel;
            for (int v = 0; v < 256; ++v) {
                c[size_t(n)] = UInt8(v);
                Paint(Rect{SInt16(track.top + 1), SInt16(track.left + 1 + v), SInt16(track.bottom - 1),
                           SInt16(track.left + 2 + v)},
                      Wide(c));
            }
            // The knob: dark wood with a gold line down its middle, standing
            // out of the track above and below.
            const SInt16 x = SInt16(track.left + 1 + channel[size_t(n)] - kKnobWidth / 2);
            const Rect knob{SInt16(track.top - 3), x, SInt16(track.bottom + 3), SInt16(x + kKnobWidth)};
            Paint(knob, dark);
            Paint(Rect{SInt16(knob.top + 1), SInt16(x + 2), SInt16(knob.bottom - 1), SInt16(x + 3)}, gold);
        }

        // The preview in its well: the colour chosen over the one it started from.
        const Rect preview = At(panel, kPreviewTop, kPreviewLeft, kPreviewBottom, SInt16(kPanelWidth - 16));
        Paint(preview, well);
        Frame(preview, dark);
        Rect inside = preview;
        mac::InsetRect(&inside, 3, 3);
        Frame(inside, dark);
        mac::InsetRect(&inside, 1, 1);
        Paint(inside, Chosen());
        const Rect was{SInt16(inside.bottom - kStartStrip), inside.left, inside.bottom, inside.right};
        Paint(was, startColour);
        Paint(Rect{SInt16(was.top - 1), was.left, was.top, was.right}, dark);
        PopTextParams();
        PopPort();

        buttons.drawMap = buildPMAP;
        DrawListLooks(buttons, [this](SInt16 i) { buttons.DrawButton(i, 32); });
        FlushToScreen_GH();
    }

    const ChooserBackdrop backdrop;  // made before the panel is drawn, gone after the buttons
    const Rect panel;
    std::array<unsigned char, 256> prompt{};
    std::array<UInt8, 3> channel{};
    mac::RGBColor startColour{};
    int current = 0;  // the slider the keys and the pad move
    GH3Buttons buttons;
};

}  // namespace

Rect ColourChooserPanel()
{
    const SInt16 left = SInt16((mainRECT.left + mainRECT.right - kPanelWidth) / 2);
    const SInt16 top = SInt16((mainRECT.top + mainRECT.bottom - kPanelHeight) / 2);
    return Rect{top, left, SInt16(top + kPanelHeight), SInt16(left + kPanelWidth)};
}

Rect ColourChooserPreview()
{
    const Rect panel = ColourChooserPanel();
    // Inside the well's outline, its gap and its inner outline; above the
    // strip of the starting colour and its dividing line.
    return Rect{SInt16(panel.top + kPreviewTop + 5), SInt16(panel.left + kPreviewLeft + 5),
                SInt16(panel.top + kPreviewBottom - 5 - kStartStrip - 1), SInt16(panel.right - 16 - 5)};
}

bool ChooseColour(const unsigned char* prompt, const mac::RGBColor& start, mac::RGBColor* chosen)
{
    if (mac::DialogsHeadless()) return mac::GetColor(Point{0, 0}, prompt, &start, chosen);

    Str255 shown{};
    if (prompt) mac::SubstituteParamText(prompt, shown);
    const ChooserSession session;
    bool confirmed = false;
    {
        ShownColourChooser chooser(shown, start);
        UInt8 padHeld = 1;  // a pad press held as the chooser opens is no click here
        SInt8 padDir = 0, padSide = 0;
        int dragging = -1;
        for (;;) {
            StartTicks();
            if (colourChooserTickTRACE) colourChooserTickTRACE();
            GetEvent(mac::everyEvent, nullptr);
            const mac::EventRecord event = theEVENT;
            HandleInputs();
            if (applQUIT || quitEVENT) break;

            // The mouse: a press on a track takes its knob along until let go.
            if (event.what == mac::mouseDown) dragging = chooser.TrackAt(ButtonListMouse());
            if (dragging >= 0) {
                chooser.current = dragging;
                chooser.SetFromMouse(dragging, ButtonListMouse());
                if (!mac::Button() || event.what == mac::mouseUp) dragging = -1;
            }

            // The keys: up and down pick a slider, left and right move it.
            const bool isKey = event.what == mac::keyDown || event.what == mac::autoKey;
            const UInt8 key = UInt8((event.message >> 8) & 0xFF);
            SInt8 pick = 0, move = 0;
            if (isKey) {
                pick = key == kUpArrowKey ? -1 : key == kDownArrowKey ? 1 : 0;
                move = key == kLeftArrowKey ? -1 : key == kRightArrowKey ? 1 : 0;
            }
            // The pad: the same once a push.
            const SInt8 dir = SInt8(heroINPUT.up ? -1 : heroINPUT.down ? 1 : 0);
            const SInt8 side = SInt8(heroINPUT.left ? -1 : heroINPUT.right ? 1 : 0);
            if (dir && dir != padDir) pick = dir;
            if (side && side != padSide) move = side;
            padDir = dir;
            padSide = side;
            chooser.current = std::clamp(chooser.current + pick, 0, 2);
            UInt8& value = chooser.channel[size_t(chooser.current)];
            value = UInt8(std::clamp(value + move * kStep, 0, 255));

            const UInt8 padClick = (heroINPUT.shoot || heroINPUT.action) ? 1 : 0;
            const UInt8 padPress = padClick && !padHeld;
            padHeld = padClick;
            if (padPress) chooser.buttons.GoTo(kChooserChoose, 0);
            const SInt16 pressed = chooser.buttons.CheckClick(padPress, nullptr);
            if (pressed == kChooserCancel || (event.what == mac::keyDown && key == kEscapeKey) || heroINPUT.escape)
                break;
            if (pressed == kChooserChoose || (event.what == mac::keyDown && (key == kReturnKey || key == kEnterKey))) {
                confirmed = true;
                break;
            }
            chooser.Draw();
            WaitTicks(1);
        }
        if (confirmed && chosen) *chosen = chooser.Chosen();
    }
    return confirmed;
}
