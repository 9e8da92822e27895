// The colour chooser: a modal window of three sliders, or the headless
// reporter's answer.
#include "platform/ColorPicker.h"

#include "platform/Controls.h"
#include "platform/Reporter.h"
#include "platform/Windows.h"

namespace mac {

namespace {

constexpr UInt32 kPickerOK = FourCC("ok  ");
constexpr UInt32 kPickerCancel = FourCC("not!");
constexpr SInt16 kWidth = 320, kHeight = 176;

struct PickerState {
    WindowRef window = nullptr;
    bool confirmed = false;
};

OSStatus PickerHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    auto* state = static_cast<PickerState*>(userData);
    if (!event || !event->control) return eventNotHandledErr;
    UInt32 command = 0;
    GetControlCommandID(event->control, &command);
    if (command != kPickerOK && command != kPickerCancel) return eventNotHandledErr;
    state->confirmed = command == kPickerOK;
    QuitAppModalLoopForWindow(state->window);
    return noErr;
}

// Channel values: 16 bits on the outside, 8 bits on the sliders.
SInt32 ToSlider(UInt16 c) { return SInt32(c >> 8); }
UInt16 FromSlider(SInt32 v)
{
    const UInt16 b = UInt16(v < 0 ? 0 : v > 255 ? 255 : v);
    return UInt16(b << 8 | b);
}

}  // namespace

Boolean GetColor(Point where, ConstStr255Param prompt, const RGBColor* inColor, RGBColor* outColor)
{
    Str255 shown{};
    if (prompt) SubstituteParamText(prompt, shown);
    const RGBColor start = inColor ? *inColor : RGBColor{0, 0, 0};

    if (DialogsHeadless()) {
        const UInt32 answer = Report(ReportKind::kInput, shown, nullptr, kPickerCancel);
        if ((answer & 0xFF000000u) != kColorPickerAnswerFlag) return false;
        const auto channel = [](UInt32 b) { return UInt16((b & 0xFF) << 8 | (b & 0xFF)); };
        if (outColor) *outColor = RGBColor{channel(answer >> 16), channel(answer >> 8), channel(answer)};
        return true;
    }

    Rect bounds{};
    if (where.h == 0 && where.v == 0) {
        Rect screen{0, 0, 480, 640};
        if (GDHandle device = GetMainDevice()) screen = (*device)->gdRect;
        bounds.left = SInt16((screen.left + screen.right - kWidth) / 2);
        bounds.top = SInt16((screen.top + screen.bottom - kHeight) / 3);
    } else {
        bounds.left = where.h;
        bounds.top = where.v;
    }
    bounds.right = SInt16(bounds.left + kWidth);
    bounds.bottom = SInt16(bounds.top + kHeight);

    PickerState state;
    // Its controls are drawn into a port of its own, which the window shows.
    if (CreateNewWindow(kMovableModalWindowClass, kWindowStandardHandlerAttribute | kWindowSoftwarePortAttribute,
                        &bounds, &state.window) != noErr ||
        !state.window) {
        // No window to be had: the player could not have chosen anything.
        return false;
    }
    SetWTitle(state.window, shown);
    const Rect promptRect{12, 16, 44, SInt16(kWidth - 16)};
    ControlRef text = NewControlOfKind(state.window, &promptRect, kControlKindStaticText, nullptr, 0, 0, 0);
    if (text) SetControlData(text, 0, kControlStaticTextTextTag, Size(shown[0]), shown + 1);

    static const unsigned char* const kLabels[3] = {"Red"_p, "Green"_p, "Blue"_p};
    const UInt16 channels[3] = {start.red, start.green, start.blue};
    ControlRef sliders[3] = {};
    for (int i = 0; i < 3; ++i) {
        const SInt16 top = SInt16(52 + i * 28);
        const Rect label{top, 16, SInt16(top + 20), 72};
        ControlRef name = NewControlOfKind(state.window, &label, kControlKindStaticText, nullptr, 0, 0, 0);
        if (name) SetControlData(name, 0, kControlStaticTextTextTag, Size(kLabels[i][0]), kLabels[i] + 1);
        const Rect slider{top, 80, SInt16(top + 20), SInt16(kWidth - 16)};
        sliders[i] = NewControlOfKind(state.window, &slider, kControlKindSlider, nullptr, ToSlider(channels[i]), 0, 255);
    }
    const Rect okRect{SInt16(kHeight - 32), SInt16(kWidth - 96), SInt16(kHeight - 12), SInt16(kWidth - 16)};
    const Rect cancelRect{okRect.top, SInt16(okRect.left - 92), okRect.bottom, SInt16(okRect.left - 12)};
    ControlRef ok = NewControlOfKind(state.window, &okRect, kControlKindPushButton, "OK"_p, 0, 0, 1);
    ControlRef cancel = NewControlOfKind(state.window, &cancelRect, kControlKindPushButton, "Cancel"_p, 0, 0, 1);
    SetControlCommandID(ok, kPickerOK);
    SetControlCommandID(cancel, kPickerCancel);
    SetWindowDefaultButton(state.window, ok);
    SetWindowCancelButton(state.window, cancel);

    const EventTypeSpec types[] = {{kEventClassControl, kEventControlHit}};
    EventHandlerRef handler = nullptr;
    if (InstallWindowEventHandler(state.window, PickerHandler, 1, types, &state, &handler) != noErr) {
        DisposeWindow(state.window);
        return false;
    }
    ShowWindow(state.window);
    RunAppModalLoopForWindow(state.window);
    if (state.confirmed && outColor)
        *outColor = RGBColor{FromSlider(GetControl32BitValue(sliders[0])), FromSlider(GetControl32BitValue(sliders[1])),
                             FromSlider(GetControl32BitValue(sliders[2]))};
    RemoveEventHandler(handler);
    DisposeWindow(state.window);
    return state.confirmed;
}

}  // namespace mac
