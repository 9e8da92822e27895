// The choosers: the hero's custom levels files and the recorded demos.
#include "game/frontend/Choosers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/app/InputDevices.h"
#include "engine/app/Keys.h"
#include "engine/core/Appl.h"
#include "engine/core/Clocks.h"
#include "engine/core/Files.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "game/frontend/HeroList.h"
#include "game/frontend/WidgetPictures.h"
#include "game/frontend/Widgets.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/DemoFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/Startup.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/QuickDraw.h"
#include "platform/Reporter.h"

void (*chooserTickTRACE)() = nullptr;

namespace {

using Name = std::array<unsigned char, 256>;

constexpr SInt16 kPanelWidth = 320, kPanelHeight = 300;
constexpr SInt16 kInset = 10;
constexpr SInt16 kButtonHeight = kButtonPictHeight;
constexpr UInt16 kMouseAndKeys = mac::mDownMask | mac::mUpMask | mac::keyDownMask | mac::keyUpMask | mac::autoKeyMask;
constexpr UInt8 kReturnKey = 0x24, kEnterKey = 0x4C, kEscapeKey = 0x35, kUpArrowKey = 0x7E, kDownArrowKey = 0x7D;

constexpr mac::RGBColor kPanel{0x1000, 0x1400, 0x2C00};
constexpr mac::RGBColor kPanelEdge{0xF000, 0xC800, 0x5000};
constexpr mac::RGBColor kRowBack{0x1400, 0x1000, 0x2400};
constexpr mac::RGBColor kRowSelected{0x3000, 0x4000, 0x9000};
constexpr mac::RGBColor kRowText{0xD000, 0xD800, 0xF000};
constexpr mac::RGBColor kBlack{0, 0, 0};

// The names of a chooser, one a row.
class ChooserList : public GH3List {
public:
    std::vector<Name> names;
    SInt16 selected = -1;

    SInt16 Rows() const override { return SInt16(names.size()); }
    SInt16 Selection() const override { return selected; }
    void DrawRow(SInt16 row, const Rect& r, UInt8 isSelected) override
    {
        if (row < 0 || row >= Rows()) return;
        mac::RGBForeColor(isSelected ? &kRowSelected : &kRowBack);
        mac::PaintRect(&r);
        mac::RGBForeColor(&kRowText);
        mac::MoveTo(SInt16(r.left + 6), SInt16(r.bottom - (r.bottom - r.top - textSize) / 2 - 3));
        mac::DrawString(names[size_t(row)].data());
    }
};

Name NameOf(const unsigned char* text)
{
    Name n{};
    std::memcpy(n.data(), text, size_t(text[0]) + 1);
    return n;
}

// A chooser on the screen: the picture it covers, its panel, list and
// buttons.
class ShownChooser {
public:
    ShownChooser(const unsigned char* title, ChooserList& list) : list(list)
    {
        const SInt16 midH = SInt16((mainRECT.left + mainRECT.right) / 2);
        const SInt16 midV = SInt16((mainRECT.top + mainRECT.bottom) / 2);
        panel = Rect{SInt16(midV - kPanelHeight / 2), SInt16(midH - kPanelWidth / 2), SInt16(midV + kPanelHeight / 2),
                     SInt16(midH + kPanelWidth / 2)};
        list.SetTitle(title);
        list.SetLook(nullptr, nullptr, nullptr, &checkboxSND, chanceryFONT, 1, 1);
        list.Place(Rect{SInt16(panel.top + kInset), SInt16(panel.left + kInset),
                        SInt16(panel.bottom - kInset - kButtonHeight - kInset), SInt16(panel.right - kInset)});
        list.ScrollToSelection();

        MakeChooserButtons(buttons, panel, kInset);
    }
    ~ShownChooser()
    {
        buttons.Dispose();
        list.Dispose();
    }
    ShownChooser(const ShownChooser&) = delete;
    ShownChooser& operator=(const ShownChooser&) = delete;

    void Draw()
    {
        if (!buildPMAP) return;
        backdrop.Restore();
        PushPort();
        SetPort_PixMap(buildPMAP, nullptr);
        Rect shadow = panel;
        mac::OffsetRect(&shadow, 6, 6);
        mac::RGBForeColor(&kBlack);
        mac::PaintRect(&shadow);
        mac::RGBForeColor(&kPanel);
        mac::PaintRect(&panel);
        mac::RGBForeColor(&kPanelEdge);
        mac::FrameRect(&panel);
        mac::RGBForeColor(&kBlack);
        PopPort();
        list.SetPixMap(buildPMAP);
        list.Draw();
        buttons.drawMap = buildPMAP;
        DrawListLooks(buttons, [this](SInt16 i) { buttons.DrawButton(i, 32); });
        FlushToScreen_GH();
    }

    ChooserList& list;
    GH3Buttons buttons;

private:
    ChooserBackdrop backdrop;  // made before the panel is drawn, gone after the buttons
    Rect panel{};
};

// Runs a chooser of `names` (sorted here), the one equal to `current`
// selected when there is one. `take` is asked for each name taken: true
// closes the chooser; false (refused, with its own alert) keeps it open.
// true when a name was taken.
bool RunChooser(const unsigned char* title, std::vector<Name> names, const unsigned char* current,
                const std::function<bool(const unsigned char*)>& take)
{
    std::stable_sort(names.begin(), names.end(),
                     [](const Name& a, const Name& b) { return CompString(a.data(), b.data()) < 0; });

    if (mac::DialogsHeadless()) {
        for (;;) {
            const UInt32 answer = mac::Report(mac::ReportKind::kConfirm, title, nullptr, 0);
            if (answer == 0 || answer > names.size()) return false;
            if (take(names[answer - 1].data())) return true;
        }
    }

    const ChooserSession session;
    ChooserList list;
    list.names = std::move(names);
    for (size_t i = 0; current && i < list.names.size(); ++i)
        if (EqualStr(list.names[i].data(), current, 1, 1)) list.selected = SInt16(i);
    bool taken = false;
    {
        ShownChooser shown(title, list);
        UInt8 padHeld = 1;  // a pad press held as the chooser opens is no click here
        SInt8 lastDir = 0;
        for (bool done = false; !done;) {
            StartTicks();
            if (chooserTickTRACE) chooserTickTRACE();
            GetEvent(mac::everyEvent, nullptr);
            const mac::EventRecord event = theEVENT;
            HandleInputs();
            if (applQUIT || quitEVENT) break;

            // The list's mouse: clicks, its arrows and bar (the wheel comes
            // through its handler); a double-click takes the name.
            SInt16 row = -1;
            bool takeRow = list.Events(6, nullptr, &row) == kListDoubleClick;
            if (row >= 0) list.selected = row;

            // The keys: the arrows step through the names (held, they
            // repeat), Return or Enter takes the selected one.
            const bool isKey = event.what == mac::keyDown;
            const UInt8 key = UInt8((event.message >> 8) & 0xFF);
            SInt8 step = 0;
            if (isKey || event.what == mac::autoKey) step = key == kUpArrowKey ? -1 : key == kDownArrowKey ? 1 : 0;
            if (isKey && (key == kReturnKey || key == kEnterKey)) takeRow = true;

            // The pad: up and down through the names once a push, left and
            // right between the buttons (the row runs right to left), fire or
            // action presses.
            UInt8 click = 0;
            SInt8 dir = 0;
            shown.buttons.CheckInputs(click, dir, 1);
            if (dir && dir != lastDir) step = dir;
            lastDir = dir;
            if (step && list.Rows() > 0) {
                list.selected =
                    SInt16(std::clamp<SInt32>(list.selected < 0 ? 0 : list.selected + step, 0, list.Rows() - 1));
                list.ScrollToSelection();
            }
            const UInt8 padPress = click && !padHeld;
            padHeld = click;

            const SInt16 pressed = shown.buttons.CheckClick(padPress, nullptr);
            if (pressed == kChooserCancel || (isKey && key == kEscapeKey) || heroINPUT.escape) break;
            if (pressed == kChooserChoose) takeRow = true;

            if (takeRow) {
                if (list.selected < 0) {
                    Beep();
                } else if (take(list.names[size_t(list.selected)].data())) {
                    taken = true;
                    done = true;
                    continue;
                } else {
                    // Refused, with its alert: the chooser stays open.
                    mac::FlushEvents(kMouseAndKeys, 0);
                    FlushTaskKeys();
                }
            }
            shown.Draw();
            WaitTicks(1);
        }
    }
    return taken;
}

// The custom levels files of the custom levels folder, by name; the file in
// use before (and its options) in use again afterwards.
std::vector<Name> CustomLevelsFiles()
{
    const FileClass inUse = levelsFILE;
    const bool wasOpen = levelsFILE.open != 0;
    const FilePrefs prefs = filePREFS;
    std::vector<Name> names;
    PushFile();
    WalkCustomLevelsFiles([&names] {
        names.push_back(NameOf(levelsFILE.spec.name));
        return false;
    });
    if (wasOpen) {
        levelsFILE = inUse;
        levelsFILE.open = 0;
        if (OpenFile(&levelsFILE, 0, 0, 0) != mac::noErr) levelsFILE.open = 0;
    }
    filePREFS = prefs;
    PopFile();
    return names;
}

// The demo files of the demos folder.
std::vector<Name> DemoFiles()
{
    std::vector<Name> names;
    FolderIterator walk;
    if (demoFOLD.dirID == 0 || walk.Init(&demoFOLD) != mac::noErr) return names;
    FileClass item;
    while (walk.Next(&item) == mac::noErr) {
        if (mac::FSpGetFInfo(&item.spec, &item.fInfo) != mac::noErr) continue;
        if (item.fInfo.fdType == kDemoFileType) names.push_back(NameOf(item.spec.name));
    }
    return names;
}

}  // namespace

ChooserSession::ChooserSession() : wasAllEvents(AllEventsEnabled())
{
    EnableAllEvents();
    cursorLevels = mac::ShowCursorFully();
    mac::FlushEvents(kMouseAndKeys, 0);
    FlushTaskKeys();
}

ChooserSession::~ChooserSession()
{
    mac::FlushEvents(kMouseAndKeys, 0);
    mac::HideCursorLevels(cursorLevels);
    mac::FlushEvents(kMouseAndKeys, 0);
    FlushTaskKeys();
    FlushInputs();
    if (!wasAllEvents) DisableAllEvents();
    ResetFPSTimer();
}

ChooserBackdrop::ChooserBackdrop()
{
    if (buildPMAP && CreatePixMap(mac::GetPixDepth(buildPMAP), &under, &mainRECT, 0, 0, 0) == mac::noErr)
        mac::CopyBits(*buildPMAP, *under, &mainRECT, &mainRECT, mac::srcCopy, nullptr);
}

ChooserBackdrop::~ChooserBackdrop()
{
    if (!under) return;
    Restore();
    FlushToScreen_GH();
    DestroyPixMap(&under);
}

void ChooserBackdrop::Restore() const
{
    if (under && buildPMAP) mac::CopyBits(*under, *buildPMAP, &mainRECT, &mainRECT, mac::srcCopy, nullptr);
}

void MakeChooserButtons(GH3Buttons& buttons, const Rect& panel, SInt16 inset)
{
    buttons.Init(0, &buttonSND, &buttonSND, 0);
    buttons.pictMap = otherPMAP;
    buttons.QuickClick(0);
    buttons.Sticky(1);
    buttons.TurnOff(0);
    const SInt16 bottom = SInt16(panel.bottom - inset), top = SInt16(bottom - kButtonPictHeight);
    const SInt16 width = SInt16(kChooseButtonPict.right - kChooseButtonPict.left);
    Rect choose{top, SInt16(panel.right - inset - width), bottom, SInt16(panel.right - inset)};
    Rect cancel{top, SInt16(choose.left - 8 - width), bottom, SInt16(choose.left - 8)};
    buttons.Add(&choose);
    buttons.SetPict(kChooserChoose, &kChooseButtonPict);
    buttons.SetText(kChooserChoose, "Choose"_p);
    buttons.Add(&cancel);
    buttons.SetPict(kChooserCancel, &kCancelButtonPict);
    buttons.SetText(kChooserCancel, "Cancel"_p);
    buttons.TurnOn(0);
    buttons.GoTo(kChooserChoose, 0);
}

UInt8 ChooseCustomLevels(UInt8 slot)
{
    if (slot > 3) return 0;
    Str255 title{}, current{};
    CopyString("Custom Levels File "_p, title);
    AddNumToString(slot + 1, title);
    heroFILE.CustomLevelsName(char(slot), current);
    return RunChooser(title, CustomLevelsFiles(), current, [slot](const unsigned char* name) {
        if (heroFILE.customLevelsName.Size() <= slot) heroFILE.customLevelsName.Resize(UInt32(slot) + 1, 0);
        CopyString(name, heroFILE.customLevelsName[slot]);
        SaveHeroPrefsReported(heroFILE);
        return true;
    });
}

UInt8 ChooseDemo(mac::WindowRef, DemoInfo* demoInfo)
{
    if (!demoInfo) return 0;
    return RunChooser("Demos"_p, DemoFiles(), demoInfo->demoName, [demoInfo](const unsigned char* name) {
        UInt8 refused = 0;
        if (!OpenDemoFile(name, &refused)) return false;
        const size_t n = std::min<size_t>(name[0], sizeof demoInfo->demoName - 1);
        std::memcpy(demoInfo->demoName + 1, name + 1, n);
        demoInfo->demoName[0] = UInt8(n);
        return true;
    });
}
