#include "engine/app/Events.h"

#include "engine/core/Appl.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Displays.h"
#include "engine/app/Engine.h"
#include "engine/app/GameWindow.h"
#include "engine/app/Menus.h"
#include "engine/app/ScrollList.h"
#include "engine/app/OpenGL.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/app/Prefs.h"
#include "platform/AppleEvents.h"
#include "platform/Menus.h"
#include "platform/Time.h"
#include "platform/Windows.h"

mac::EventRecord theEVENT{};
mac::EventRecord* gEventREC = &theEVENT;
Stack<EventRecInfo> gEventRecStack(128);

UInt8 menuCLICKED = 0;
SInt16 theMENU = 0;
SInt16 theITEM = 0;
UInt8 quitEVENT = 0;
UInt8 prefsEVENT = 0;
UInt8 resumeEVENT = 0;
UInt8 suspendEVENT = 0;
UInt8 fullScreenEVENT = 0;
UInt8 closeBoxEVENT = 0;
UInt8 dragWindowEVENT = 0;
mac::WindowRef updateWIND = nullptr;
Rect updateRECT{};
mac::EventRecord saveEvent{};
UInt8 saveMenu = 0;
UInt8 isFrontProcess = 1;

mac::EventTypeSpec eventTypes[kMaxEventTypes] = {
    {mac::kEventClassKeyboard, mac::kEventRawKeyDown}, {mac::kEventClassKeyboard, mac::kEventRawKeyRepeat},
    {mac::kEventClassKeyboard, mac::kEventRawKeyUp},   {mac::kEventClassMouse, mac::kEventMouseDown},
    {mac::kEventClassMouse, mac::kEventMouseUp},
};
SInt16 numEventTypes = 5;

Point virtualMouse{0, 0};
UInt8 skipMouse = 0;

UInt8 keyToChar[128];
UInt8 charToKey[128];

namespace {

constexpr SInt16 kAppleMenuID = 128;
constexpr SInt16 kAboutItem = 1;
constexpr SInt16 kFullScreenItem = 2;

// Left and top inclusive, right and bottom exclusive.
bool InRect(Point p, const Rect& r) { return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom; }

Rect ContentRect(mac::WindowRef w)
{
    Rect r{};
    mac::GetWindowBounds(w, mac::kWindowContentRgn, &r);
    return r;
}

// Whether the menu bar, in the main window's coordinates, overlaps its content.
bool MenuBarOverWindow()
{
    Rect port = GetWindowPortRect(mainWIND);
    Rect common;
    return mac::SectRect(&gMenuBarRECT, &port, &common);
}

// Reports one synthetic event: `flag` is set for the one CustomEvents call.
void ReportFlag(UInt8& flag)
{
    flag = 1;
    APPL.CustomEvents();
    flag = 0;
}

void ClampToMainScreen(SInt32* h, SInt32* v)
{
    Rect screen = mac::MainScreenBounds();
    if (*h < 0) *h = 0;
    if (*v < 0) *v = 0;
    if (*h >= screen.right) *h = screen.right - 1;
    if (*v >= screen.bottom) *v = screen.bottom - 1;
}

}  // namespace

// --- Fetch and dispatch

Boolean GetEvent(UInt16 eventMask, mac::EventRecord* rec)
{
    if (!rec) rec = &theEVENT;
    bool relock = false;
    if (APPL.gameWindow && mainWIND && GameWindowLocked()) {
        UnlockGameWindow();
        relock = true;
    }
    Boolean result;
    if (AllEventsEnabled()) {
        if (IsFrontProcess() && APPL.gameWindow)
            result = GetNextEventOrig(eventMask, rec);
        else
            result = WaitNextEventOrig(eventMask, rec, 1, nullptr);
    } else {
        result = mac::ReceiveNextEvent(UInt32(numEventTypes), eventTypes, rec);
        if (!result) rec->what = mac::nullEvent;
        SystemIdle();
    }
    // The system-interface modes always exist here, so the process is never
    // brought to the front by force.
    if (relock) LockGameWindow();
    if (rec->what == mac::kHighLevelEvent) DoHighLevel(rec);
    // Wheel movement goes to the scrolling list under the mouse, if any.
    SInt32 wheelX = 0, wheelY = 0;
    mac::GetMouseWheel(&wheelX, &wheelY);
    if (wheelX || wheelY) {
        Point mouse;
        mac::GetGlobalMouse(&mouse);
        if (wheelY) DispatchMouseWheel(kWheelAxisY, wheelY, mouse);
        if (wheelX) DispatchMouseWheel(kWheelAxisX, wheelX, mouse);
    }
    // hasPowerMGR is never set: there is no user-activity report to make.
    return result;
}

void HandleEvents()
{
    if (mainWIND) SetPort_Window(mainWIND);
    bool front = IsFrontProcess();
    UInt16 what = theEVENT.what;
    if (!front && what != mac::osEvt && what != mac::kHighLevelEvent && what != mac::updateEvt) return;
    if (what == mac::osEvt) {
        DoOSEvent();
        return;
    }
    GlobalizeMenuBar();
    CheckScreenMode();

    if (APPL.gameWindow && mainWIND && front && AllEventsEnabled() && !mac::IsWindowCollapsed(mainWIND) &&
        (IsFullScreen() || MenuBarOverWindow())) {
        Point mouse;
        mac::GetGlobalMouse(&mouse);
        if (InRect(mouse, menuBarRECT)) {
            if (!updateWIND && !mac::IsMenuBarVisible() && glFADER.Bright() == 255) HV_ShowMenuBar();
        } else if (mac::IsMenuBarVisible()) {
            HV_HideMenuBar();
            SetApplCursor();
            if (MenuBarOverWindow()) {
                SaveEvent();
                updateWIND = mainWIND;
                updateRECT = GetWindowPortRect(mainWIND);
                APPL.CustomEvents();
                RestoreEvent();
            }
        }
    }

    switch (what) {
    case mac::keyDown:
        if (AllEventsEnabled()) {
            SInt32 choice = mac::MenuEvent(&theEVENT);
            if (choice >> 16) HandleMenu(SInt16(choice >> 16), SInt16(choice & 0xFFFF));
        }
        APPL.CustomEvents();
        break;
    case mac::updateEvt:
        UpdateWindow(mac::WindowFromMessage(theEVENT.message));
        break;
    case mac::mouseDown:
        HandleMouseDown();
        break;
    default:
        APPL.CustomEvents();
        break;
    }
}

void HandleMouseDown()
{
    mac::WindowRef window = nullptr;
    Point where = theEVENT.where;
    mac::WindowPartCode part = mac::FindWindow(where, &window);
    switch (part) {
    case mac::inMenuBar:
        if (AllEventsEnabled()) {
            SInt32 choice = mac::MenuSelect(where);
            if (choice >> 16) HandleMenu(SInt16(choice >> 16), SInt16(choice & 0xFFFF));
        }
        break;
    case mac::inContent:
    case mac::inGrow:
        APPL.CustomEvents();
        break;
    case mac::inDrag:
        if (APPL.gameWindow) {
            Rect limit = mac::MainScreenBounds();
            mac::DragWindow(window, where, &limit);
            if (window && window == mainWIND) {
                Rect content = ContentRect(window);
                windCORN = Point{content.top, content.left};
            }
        }
        ReportFlag(dragWindowEVENT);
        break;
    case mac::inGoAway:
        if (APPL.gameWindow) {
            if (mac::TrackGoAway(window, where)) ReportFlag(closeBoxEVENT);
        } else {
            APPL.CustomEvents();
        }
        break;
    case mac::inZoomIn:
    case mac::inZoomOut:
        // The zoom box only ever enters full screen.
        if (APPL.gameWindow && mac::TrackBox(window, where, part)) {
            mainPREFS.SetFullScreen(1);
            FullScreenMode(true);
            if (windowMenuID) mac::CheckMenuItem(mac::GetMenuHandle(windowMenuID), kFullScreenItem, true);
            SavePrefs();
        }
        break;
    default:
        break;
    }
}

void HandleMenu(SInt16 menu, SInt16 item)
{
    menuCLICKED = 1;
    theMENU = menu;
    theITEM = item;
    if (menu == kAppleMenuID && item == kAboutItem) {
        APPL.AboutDialog();
    } else if (windowMenuID && menu == windowMenuID && item == kFullScreenItem && APPL.gameWindow) {
        UInt8 on = mainPREFS.FullScreen() ? 0 : 1;
        mainPREFS.SetFullScreen(on);
        FullScreenMode(on != 0);
        ReportFlag(fullScreenEVENT);
        mac::CheckMenuItem(mac::GetMenuHandle(windowMenuID), kFullScreenItem, on);
        SavePrefs();
    }
    APPL.CustomEvents();
    menuCLICKED = 0;
    mac::HiliteMenu(0);
}

void DoOSEvent()
{
    UInt32 message = theEVENT.message;
    if (!((message >> 24) & 1)) return;
    if (message & mac::resumeFlag) {
        if (isFrontProcess) return;
        mac::FlushEvents(62, 0);
        if (APPL.gameWindow) ResumeDisplay();
        SaveEvent();
        ReportFlag(resumeEVENT);
        RestoreEvent();
        isFrontProcess = 1;
    } else {
        isFrontProcess = 0;
        SaveEvent();
        ReportFlag(suspendEVENT);
        RestoreEvent();
        if (APPL.gameWindow) {
            SuspendDisplay();
            mac::SetThemeCursor(mac::kThemeArrowCursor);
            while (!mac::CursorIsVisible()) mac::ShowCursor();
            cursorVIS = 1;
        }
    }
}

void UpdateWindow(mac::WindowRef window)
{
    if (!window) return;
    mac::CGrafPtr savedPort;
    mac::GDHandle savedDevice;
    mac::GetGWorld(&savedPort, &savedDevice);
    SetPort_Window(window);
    if (mainWIND) SetPort_Window(mainWIND);
    if (!mac::IsWindowCollapsed(window) && mac::IsMenuBarVisible()) mac::DrawMenuBar();
    SaveEvent();
    updateWIND = window;
    updateRECT = GetWindowPortRect(window);
    if (APPL.gameWindow)
        FlushToScreen();
    else
        APPL.CustomEvents();
    RestoreEvent();
    mac::SetGWorld(savedPort, savedDevice);
}

void DoHighLevel(mac::EventRecord* rec) { mac::AEProcessAppleEvent(rec); }

Boolean GetNextEventOrig(UInt16 mask, mac::EventRecord* rec) { return mac::GetNextEvent(mask, rec) ? 1 : 0; }

Boolean WaitNextEventOrig(UInt16 mask, mac::EventRecord* rec, UInt32 sleep, void* mouseRgn)
{
    return mac::WaitNextEvent(mask, rec, sleep, mouseRgn) ? 1 : 0;
}

Boolean IsFrontProcess() { return mac::IsProcessFront(); }
Boolean IsFrontProcess_Var() { return isFrontProcess; }

void SaveEvent()
{
    saveEvent = theEVENT;
    saveMenu = menuCLICKED;
    theEVENT = mac::EventRecord{mac::nullEvent, 0, 0, Point{-32768, -32768}, 0};
    menuCLICKED = 0;
    resumeEVENT = 0;
    suspendEVENT = 0;
    updateWIND = nullptr;
}

void RestoreEvent()
{
    theEVENT = saveEvent;
    menuCLICKED = saveMenu;
    updateWIND = nullptr;
}

void SetEventRecord(mac::EventRecord* rec) { gEventREC = rec; }

void PushEventRecord()
{
    if (!gEventRecStack.Push(EventRecInfo{gEventREC})) ErrorDialog("EventRec stack is full!"_p, "PushEventRecord()"_p, 0, 1);
}

void PopEventRecord()
{
    EventRecInfo info{};
    if (!gEventRecStack.Pop(&info)) {
        ErrorDialog("EventRec stack is empty!"_p, "PopEventRecord()"_p, 0, 1);
        return;
    }
    SetEventRecord(info.rec);
}

// --- Event kinds of the game-mode fetch

namespace {
bool SameSpec(const mac::EventTypeSpec& a, const mac::EventTypeSpec& b)
{
    return a.eventClass == b.eventClass && a.eventKind == b.eventKind;
}
}  // namespace

Boolean HasEventType(const mac::EventTypeSpec& spec)
{
    for (SInt16 i = 0; i < numEventTypes; i++)
        if (SameSpec(eventTypes[i], spec)) return true;
    return false;
}

Boolean AddEventType(const mac::EventTypeSpec& spec)
{
    if (HasEventType(spec)) return true;
    if (numEventTypes >= kMaxEventTypes) return false;
    eventTypes[numEventTypes++] = spec;
    return true;
}

Boolean RemoveEventType(const mac::EventTypeSpec& spec)
{
    for (SInt16 i = 0; i < numEventTypes; i++) {
        if (!SameSpec(eventTypes[i], spec)) continue;
        for (SInt16 j = i; j + 1 < numEventTypes; j++) eventTypes[j] = eventTypes[j + 1];
        numEventTypes--;
        return true;
    }
    return false;
}

SInt16 GetEventTypes(SInt16 max, mac::EventTypeSpec* out)
{
    if (out)
        for (SInt16 i = 0; i < numEventTypes && i < max; i++) out[i] = eventTypes[i];
    return numEventTypes;
}

void SetEventTypes(SInt16 count, const mac::EventTypeSpec* specs)
{
    if (count > kMaxEventTypes) {
        ErrorDialog("Passed too many event types to SetEventMask()"_p, "SetEventTypes()"_p, 0, 1);
        return;
    }
    if (count < 0 || !specs) count = 0;
    for (SInt16 i = 0; i < count; i++) eventTypes[i] = specs[i];
    numEventTypes = count;
}

// --- Predicates

Boolean KeyEvent(SInt32 keyCode, SInt32 modifiers, mac::EventRecord* rec)
{
    const mac::EventRecord* r = rec ? rec : gEventREC;
    if (r->what != mac::keyDown) return false;
    if (keyCode == -1) return true;
    return SInt32(r->message & 0xFF00) == keyCode && (modifiers == -1 || SInt32(r->modifiers) == modifiers);
}

Boolean AutoKeyEvent(SInt32 keyCode)
{
    const mac::EventRecord* r = gEventREC;
    if (keyCode == -1) return r->what == mac::autoKey;
    return (r->what == mac::keyDown || r->what == mac::autoKey) && SInt32(r->message & 0xFF00) == keyCode;
}

Boolean ModifierEvent(SInt32 modifiers, mac::EventRecord* rec)
{
    const mac::EventRecord* r = rec ? rec : gEventREC;
    return SInt32(r->modifiers) == modifiers;
}

Boolean ButtonEvent(SInt32 modifiers)
{
    return gEventREC->what == mac::mouseDown && (modifiers == -1 || SInt32(gEventREC->modifiers) == modifiers);
}

Boolean ClickEvent(SInt16* h, SInt16* v)
{
    if (gEventREC->what != mac::mouseDown) return false;
    mac::WindowRef window = nullptr;
    Point p = gEventREC->where;
    mac::WindowPartCode part = mac::FindWindow(p, &window);
    if (part == mac::inMenuBar) return false;
    if (!window) window = mainWIND;
    if (window) {
        if (mac::IsWindowCollapsed(window)) return false;
        Rect content = ContentRect(window);
        p.h = SInt16(p.h - content.left);
        p.v = SInt16(p.v - content.top);
    }
    ScaleMouseForOpenGL(&p, 0);
    if (h) *h = p.h;
    if (v) *v = p.v;
    return true;
}

Boolean MenuEvent(SInt16* menu, SInt16* item)
{
    if (!menuCLICKED) return false;
    if (menu) *menu = theMENU;
    if (item) *item = theITEM;
    return true;
}

Boolean ResumeEvent() { return resumeEVENT != 0; }
Boolean SuspendEvent() { return suspendEVENT != 0; }

Boolean UpdateEvent(mac::WindowRef* w, Rect* r)
{
    if (!updateWIND) return false;
    if (w) *w = updateWIND;
    if (r) *r = updateRECT;
    return true;
}

Boolean NullEvent()
{
    return gEventREC->what == mac::nullEvent && !menuCLICKED && !resumeEVENT && !suspendEVENT && !updateWIND;
}

// --- Mouse position

Point GetGlobalMouse()
{
    Point p;
    mac::GetGlobalMouse(&p);
    return p;
}

Point GetMouseDelta()
{
    mac::PumpEvents();
    SInt32 dv = 0, dh = 0;
    SInt16 v, h;
    while (mac::TakeMouseMovedEvent(&v, &h)) {
        dv += v;
        dh += h;
    }
    auto clamp16 = [](SInt32 x) { return SInt16(x < -32768 ? -32768 : x > 32767 ? 32767 : x); };
    Point sum{clamp16(dv), clamp16(dh)};
    if (skipMouse) {
        skipMouse = 0;
        return Point{0, 0};
    }
    SInt32 mh = SInt32(virtualMouse.h) + sum.h;
    SInt32 mv = SInt32(virtualMouse.v) + sum.v;
    ClampToMainScreen(&mh, &mv);
    virtualMouse = Point{SInt16(mv), SInt16(mh)};
    return sum;
}

Point GetVirtualMouse()
{
    GetMouseDelta();
    return virtualMouse;
}

void SetGlobalMouse(Point p)
{
    SInt32 h = p.h, v = p.v;
    ClampToMainScreen(&h, &v);
    mac::WarpMouseCursorPosition(float(h), float(v));
}

void OffsetGlobalMouse(SInt16 dh, SInt16 dv)
{
    Point p = GetGlobalMouse();
    SInt32 h = SInt32(p.h) + dh, v = SInt32(p.v) + dv;
    ClampToMainScreen(&h, &v);
    SetGlobalMouse(Point{SInt16(v), SInt16(h)});
}

void OffsetMouse(SInt16 dh, SInt16 dv)
{
    // The offset as the game-to-window mapping scales it.
    Point origin{0, 0};
    Point moved{dv, dh};
    ScaleMouseForOpenGL(&origin, 1);
    ScaleMouseForOpenGL(&moved, 1);
    OffsetGlobalMouse(SInt16(moved.h - origin.h), SInt16(moved.v - origin.v));
}

void SetMouse(Point p)
{
    ScaleMouseForOpenGL(&p, 1);
    if (mainWIND) {
        Rect content = ContentRect(mainWIND);
        p.h = SInt16(p.h + content.left);
        p.v = SInt16(p.v + content.top);
    } else {
        mac::LocalToGlobal(&p);
    }
    SetGlobalMouse(p);
}

// --- Window utilities

Rect GetWindowPortRect(mac::WindowRef window)
{
    Rect r{};
    if (mac::CGrafPtr port = mac::GetWindowPort(window)) mac::GetPortBounds(port, &r);
    return r;
}

void SetPort_Window(mac::WindowRef window, mac::GDHandle device)
{
    if (mac::CGrafPtr port = mac::GetWindowPort(window)) mac::SetGWorld(port, device);
}

// --- Spare

void PostWholeEvent(UInt16, UInt32, UInt16) {}

void InitKeyCodesChars()
{
    for (int i = 0; i < 128; i++) keyToChar[i] = charToKey[i] = 0;
    for (SInt16 code = 127; code >= 0; code--) {
        UInt8 c = mac::CharFromKeyCode(code, 0);
        keyToChar[code] = c;
        if (c && c < 128) charToKey[c] = UInt8(code);
    }
}

void PostKeyboardEvent(char c)
{
    UInt8 ch = UInt8(c);
    if (ch >= 128) return;
    UInt32 message = (UInt32(charToKey[ch]) << 8) | ch;
    mac::EventRecord e{mac::keyDown, message, mac::TickCount(), GetGlobalMouse(), 0};
    mac::PostEventRecord(e);
    e.what = mac::keyUp;
    mac::PostEventRecord(e);
}
