// Menus and Apple events.
#include "engine/app/Menus.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Appl.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/Prefs.h"
#include "engine/core/ResourceData.h"
#include "engine/core/TextUtils.h"
#include "platform/Events.h"
#include "platform/OSUtils.h"
#include "platform/QuickDraw.h"
#include "platform/Resources.h"
#include "platform/Windows.h"

mac::Rect menuBarRECT;
mac::Rect gMenuBarRECT;
SInt16 menuBarHeight = 0;
UInt8 menuBarINIT = 0;
SInt16 windowMenuID = 0;
char AEGetURL_myURL[kGetURLBufferSize];
mac::AEIdleUPP gAEIdleUPP = nullptr;

namespace {

constexpr SInt16 kAppleMenuID = 128;

}  // namespace

// --- Menu bar

void InitMenuBar(bool hide)
{
    if (APPL.gameWindow) hide = false;

    // A second build replaces the first application menu.
    if (mac::MenuRef old = mac::GetMenuHandle(kAppleMenuID)) {
        mac::DeleteMenu(kAppleMenuID);
        mac::DisposeMenu(old);
    }
    const unsigned char appleTitle[] = {1, 0x14};
    mac::MenuRef apple = mac::NewMenu(kAppleMenuID, appleTitle);
    mac::InsertMenu(apple, 0);

    // "About <name>…": the name goes in literally, so characters of the
    // menu notation in it stay part of the text.
    Str255 about = {0};
    CopyString("About "_p, about);
    AddString(APPL.name, about);
    AddCharToString(char(0xC9), about);
    mac::InsertMenuItemText(apple, about, 0);

    APPL.InitLocalMenus();

    menuBarINIT = 1;
    mac::DrawMenuBar();
    menuBarHeight = mac::GetMBarHeight();

    mac::GDHandle device = mac::GetMainDevice();
    const mac::Rect screen = device ? (**device).gdRect : mac::Rect{0, 0, 480, 640};
    menuBarRECT.top = screen.top;
    menuBarRECT.left = screen.left;
    menuBarRECT.bottom = SInt16(screen.top + menuBarHeight);
    menuBarRECT.right = screen.right;

    if (hide) HV_HideMenuBar();
}

void HV_HideMenuBar()
{
    if (mac::IsMenuBarVisible()) mac::HideMenuBar();
}

void HV_ShowMenuBar()
{
    if (!mac::IsMenuBarVisible()) mac::ShowMenuBar();
}

void GlobalizeMenuBar()
{
    if (!mainWIND) return;
    // Local coordinates of the window are relative to its content's top-left.
    mac::Rect content;
    if (mac::GetWindowBounds(mainWIND, mac::kWindowContentRgn, &content) != 0) return;
    gMenuBarRECT.top = SInt16(menuBarRECT.top - content.top);
    gMenuBarRECT.left = SInt16(menuBarRECT.left - content.left);
    gMenuBarRECT.bottom = SInt16(menuBarRECT.bottom - content.top);
    gMenuBarRECT.right = SInt16(menuBarRECT.right - content.left);
}

void InsertWindowMenu(SInt16 menuID)
{
    windowMenuID = menuID;
    mac::MenuRef menu = mac::NewMenu(menuID, "Window"_p);
    mac::InsertMenu(menu, 0);
    mac::AppendMenu(menu, "Minimize/M"_p);
    mac::SetMenuItemCommandID(menu, 1, mac::FourCC("mini"));
    mac::AppendMenu(menu, "Full Screen/\\"_p);
    mac::CheckMenuItem(menu, 2, mainPREFS.FullScreen() ? 1 : 0);
}

// --- Menus from resources

void AddResourceMenu(mac::MenuRef menu, OSType resType)
{
    mac::SetThemeCursor(mac::kThemeWatchCursor);
    SInt16 count = mac::Count1Resources(resType);
    for (SInt16 i = 1; i <= count; ++i) {
        mac::SetResLoad(false);
        Handle h = mac::Get1IndResource(resType, i);
        mac::SetResLoad(true);
        if (!h) {
            ReportResError("AddResourceMenu()"_p);
            break;
        }
        Str255 name = {0};
        SInt16 id = 0;
        mac::ResType type = 0;
        mac::GetResInfo(h, &id, &type, name);
        mac::AppendMenu(menu, " "_p);
        mac::SetMenuItemText(menu, SInt16(mac::CountMenuItems(menu)), name);
        mac::ReleaseResource(h);
    }
    mac::SetThemeCursor(mac::kThemeArrowCursor);
}

namespace {

struct SortedResources {
    Handle* handles = nullptr;
    SInt16* order = nullptr;
    SInt16 count = 0;
};

// Fetches every resource of the type (names only) and sorts the fetch order
// by name, ascending under CompString; equal names keep their fetch order.
// An empty result when there are none.
SortedResources FetchSorted(OSType resType, bool allFiles, const unsigned char* who)
{
    SortedResources s;
    s.count = allFiles ? mac::CountResources(resType) : mac::Count1Resources(resType);
    if (s.count <= 0) {
        s.count = 0;
        return s;
    }
    mac::SetThemeCursor(mac::kThemeWatchCursor);
    s.handles = new Handle[std::size_t(s.count)];
    s.order = new SInt16[std::size_t(s.count)];
    if (!s.handles || !s.order) ErrorDialog("Not enough memory available to sort resource menu."_p, who, 0, 1);

    for (SInt16 i = 0; i < s.count; ++i) {
        mac::SetResLoad(false);
        s.handles[i] = allFiles ? mac::GetIndResource(resType, SInt16(i + 1)) : mac::Get1IndResource(resType, SInt16(i + 1));
        mac::SetResLoad(true);
        if (!s.handles[i]) ReportResError(who);
        s.order[i] = i;
    }

    Str255* names = new Str255[std::size_t(s.count)];
    if (!names) ErrorDialog("Not enough memory available to sort resource menu."_p, who, 0, 1);
    for (SInt16 i = 0; i < s.count; ++i) {
        names[i][0] = 0;
        if (s.handles[i]) {
            SInt16 id = 0;
            mac::ResType type = 0;
            mac::GetResInfo(s.handles[i], &id, &type, names[i]);
        }
    }
    std::stable_sort(s.order, s.order + s.count, [&](SInt16 a, SInt16 b) { return CompString(names[a], names[b]) < 0; });
    delete[] names;
    return s;
}

void ReleaseSorted(SortedResources& s)
{
    for (SInt16 i = 0; i < s.count; ++i)
        if (s.handles[i]) mac::ReleaseResource(s.handles[i]);
    delete[] s.handles;
    delete[] s.order;
    s = SortedResources{};
    mac::SetThemeCursor(mac::kThemeArrowCursor);
}

// Appends one item whose text is the resource's name; an unnamed resource
// gives the disabled item "(unnamed resource)". Returns the item.
SInt16 AppendNamedItem(mac::MenuRef menu, Handle h, Str255 name)
{
    name[0] = 0;
    SInt16 id = 0;
    mac::ResType type = 0;
    if (h) mac::GetResInfo(h, &id, &type, name);
    mac::AppendMenu(menu, " "_p);
    SInt16 item = SInt16(mac::CountMenuItems(menu));
    if (name[0]) {
        mac::SetMenuItemText(menu, item, name);
    } else {
        mac::SetMenuItemText(menu, item, "(unnamed resource)"_p);
        mac::DisableMenuItem(menu, item);
    }
    return item;
}

}  // namespace

void AddResourceMenu2(mac::MenuRef menu, OSType resType, bool checkDuplicates)
{
    const bool allFiles = dataPARAMS.allFiles != 0;
    dataPARAMS.Reset();
    if (checkDuplicates) CheckDuplicateResources(resType);

    SortedResources s = FetchSorted(resType, allFiles, "AddResourceMenu2()"_p);
    if (s.count == 0) return;
    for (SInt16 i = 0; i < s.count; ++i) {
        Str255 name;
        AppendNamedItem(menu, s.handles[s.order[i]], name);
    }
    ReleaseSorted(s);
}

SInt16 AddResourceMenu_Mirror(mac::MenuRef menu, OSType resType, OSType mirrorType)
{
    dataPARAMS.Reset();
    SortedResources s = FetchSorted(resType, false, "AddResourceMenu_Mirror()"_p);
    if (s.count == 0) return 0;

    // Sorted, equal names are neighbours.
    for (SInt16 i = 1; i < s.count; ++i) {
        Str255 a = {0}, b = {0};
        SInt16 id = 0;
        mac::ResType type = 0;
        if (s.handles[s.order[i - 1]]) mac::GetResInfo(s.handles[s.order[i - 1]], &id, &type, a);
        if (s.handles[s.order[i]]) mac::GetResInfo(s.handles[s.order[i]], &id, &type, b);
        if (CompString(a, b) == 0) ErrorDialog("A duplicate resource has been encountered!"_p, "AddResourceMenu_Mirror()"_p, 0, 1);
    }

    SInt16 enabled = 0;
    for (SInt16 i = 0; i < s.count; ++i) {
        Str255 name;
        SInt16 item = AppendNamedItem(menu, s.handles[s.order[i]], name);
        if (!name[0]) continue;
        mac::SetResLoad(false);
        Handle mirror = mac::Get1NamedResource(mirrorType, name);
        mac::SetResLoad(true);
        if (mirror) {
            mac::DisableMenuItem(menu, item);
            // The same handle when the mirror type is the menu's own type:
            // released once, with the others.
            if (mirrorType != resType) mac::ReleaseResource(mirror);
        } else {
            ++enabled;
        }
    }
    ReleaseSorted(s);
    return enabled;
}

void BuildMenuAlphabetic(mac::MenuRef menu, Array<Str255>& strings)
{
    const UInt32 n = strings.Size();
    if (n == 0) return;
    SInt32* order = new SInt32[n];
    if (!order) ErrorDialog("Not enough memory available to sort resource menu."_p, "BuildMenuAlphabetic()"_p, 0, 1);
    for (UInt32 i = 0; i < n; ++i) order[i] = SInt32(i);
    std::stable_sort(order, order + n, [&](SInt32 a, SInt32 b) { return CompString(strings[UInt32(a)], strings[UInt32(b)]) < 0; });
    // Taken literally: a room name may hold ';', '(' or '/'.
    for (UInt32 i = 0; i < n; ++i) mac::AppendMenuItemText(menu, strings[UInt32(order[i])]);
    delete[] order;
}

void SetControlPopupMenuHandle_(mac::ControlRef control, mac::MenuRef menu)
{
    if (!control) return;
    mac::SetControlData(control, 0, mac::kControlPopupButtonMenuRefTag, sizeof menu, &menu);
    const SInt32 count = menu ? mac::CountMenuItems(menu) : 0;
    mac::SetControl32BitMinimum(control, count ? 1 : 0);
    mac::SetControl32BitMaximum(control, count);
}

mac::MenuRef GetControlPopupMenuHandle_(mac::ControlRef control)
{
    mac::MenuRef menu = nullptr;
    mac::Size size = 0;
    if (!control ||
        mac::GetControlData(control, 0, mac::kControlPopupButtonMenuRefTag, sizeof menu, &menu, &size) != mac::noErr ||
        size != sizeof menu)
        return nullptr;
    return menu;
}

// --- Items by text

SInt16 FindMenuItemByText(mac::MenuRef menu, const unsigned char* text, SInt16 firstItem)
{
    if (!menu || !text) return -1;
    const SInt32 count = mac::CountMenuItems(menu);
    for (SInt32 i = std::max<SInt32>(firstItem, 1); i <= count; ++i) {
        Str255 itemText;
        mac::GetMenuItemText(menu, SInt16(i), itemText);
        if (itemText[0] == text[0] && std::memcmp(itemText + 1, text + 1, text[0]) == 0) return SInt16(i);
    }
    return -1;
}

SInt16 CheckMenuItemByText(mac::MenuRef menu, const unsigned char* text, bool mark, SInt16 firstItem)
{
    SInt16 item = FindMenuItemByText(menu, text, firstItem);
    if (item > 0) mac::CheckMenuItem(menu, item, mark ? 1 : 0);
    return item;
}

SInt16 EnableMenuItemByText(mac::MenuRef menu, const unsigned char* text, SInt16 firstItem)
{
    SInt16 item = FindMenuItemByText(menu, text, firstItem);
    if (item > 0) mac::EnableMenuItem(menu, item);
    return item;
}

SInt16 DisableMenuItemByText(mac::MenuRef menu, const unsigned char* text, SInt16 firstItem)
{
    SInt16 item = FindMenuItemByText(menu, text, firstItem);
    if (item > 0) mac::DisableMenuItem(menu, item);
    return item;
}

void AddMenuItems(mac::MenuRef source, mac::MenuRef* destination)
{
    if (!source || !destination || !*destination) return;
    mac::MenuRef dest = *destination;
    const SInt32 count = mac::CountMenuItems(source);
    for (SInt32 i = 1; i <= count; ++i) {
        Str255 text;
        mac::GetMenuItemText(source, SInt16(i), text);
        if (SInt32(mac::CountMenuItems(dest)) < i) mac::AppendMenu(dest, " "_p);
        mac::SetMenuItemText(dest, SInt16(i), text);
    }
}

SInt16 FreeMenuID()
{
    SInt16 id = 128;
    while (mac::GetMenuHandle(id) && id < 0x7FFF) ++id;
    return id;
}

mac::MenuRef FindAppleMenu() { return nullptr; }

void SetMenuIcon(mac::MenuRef, SInt16) {}

// --- Apple events

namespace {

struct OldHandler {
    mac::AEEventHandlerUPP proc;
    SInt32 refcon;
};

enum HandlerSlot { kOpenApp, kOpenDoc, kPrint, kQuit, kPrefs, kGetURL, kSimple, kSlotCount };

struct EngineHandler {
    mac::AEEventClass cls;
    mac::AEEventID id;
    mac::AEEventHandlerUPP proc;
};

const EngineHandler kEngineHandlers[kSlotCount] = {
    {mac::kCoreEventClass, mac::kAEOpenApplication, AEOpenHandler},
    {mac::kCoreEventClass, mac::kAEOpenDocuments, AEOpenDocHandler},
    {mac::kCoreEventClass, mac::kAEPrintDocuments, AEPrintHandler},
    {mac::kCoreEventClass, mac::kAEQuitApplication, AEQuitHandler},
    {mac::kCoreEventClass, mac::kAEShowPreferences, AEShowPreferences},
    {mac::kInternetEventClass, mac::kAEGetURL, AEGetURL},
    {mac::FourCC("Simp"), mac::FourCC("SIMP"), AESimpleHandler},
};

OldHandler oldHandlers[kSlotCount];
bool installed[kSlotCount];

// Passes the event on to the handler the engine's replaced.
OSErr PassOn(HandlerSlot slot, const mac::AppleEvent* event, mac::AppleEvent* reply, OSErr without = 0)
{
    const OldHandler& old = oldHandlers[slot];
    if (old.proc) return OSErr(old.proc(event, reply, old.refcon));
    return without;
}

void ReportAEError(OSErr err)
{
    ErrorDialog("There was a problem with apple events"_p, short(err), 0, 1);
}

void InstallOne(HandlerSlot slot)
{
    const EngineHandler& h = kEngineHandlers[slot];
    mac::AEEventHandlerUPP current = nullptr;
    SInt32 refcon = 0;
    OSErr err = mac::AEGetEventHandler(h.cls, h.id, &current, &refcon, false);
    if (err != mac::noErr && err != mac::errAEHandlerNotFound) ReportAEError(err);
    // Installing twice keeps the handler found the first time: passing the
    // event on to ourselves would never end.
    if (current != h.proc) oldHandlers[slot] = OldHandler{err == mac::noErr ? current : nullptr, refcon};
    err = mac::AEInstallEventHandler(h.cls, h.id, h.proc, 0, false);
    if (err != mac::noErr) ReportAEError(err);
    installed[slot] = true;
}

// The direct object as a list (a single descriptor becomes a one-item list)
// and its item count; failures are fatal.
void GetDirectList(const mac::AppleEvent* event, mac::AEDescList* list, SInt32* count, const unsigned char* who)
{
    OSErr err = mac::AEGetParamDesc(event, mac::keyDirectObject, mac::typeAEList, list);
    if (err != mac::noErr) {
        Str255 number = {0};
        AddNumToString(err, number);
        ParamText_(number, nullptr, nullptr, nullptr);
        ErrorDialog("(^0)  AEGetParamDesc() failed."_p, who, 0, 1);
        return;
    }
    err = mac::AECountItems(list, count);
    if (err != mac::noErr) ErrorDialog("AECountItems() failed."_p, who, 0, 1);
}

}  // namespace

void InitAppleEvents()
{
    SInt32 response = 0;
    if (mac::Gestalt(mac::FourCC("evnt"), &response) != mac::noErr)
        ErrorDialog("Apple events are not available!"_p, "InitAppleEvents()"_p, 0, 1);

    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (slot == kOpenDoc && !APPL.aeOpenFile) continue;
        InstallOne(HandlerSlot(slot));
    }

    APPL.InitLocalAppleEvents();
    gAEIdleUPP = mac::NewAEIdleUPP(idleProc);
}

void RemoveAppleEvents()
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!installed[slot]) continue;
        const EngineHandler& h = kEngineHandlers[slot];
        if (mac::AERemoveEventHandler(h.cls, h.id, h.proc, false) == mac::noErr && oldHandlers[slot].proc)
            mac::AEInstallEventHandler(h.cls, h.id, oldHandlers[slot].proc, oldHandlers[slot].refcon, false);
        oldHandlers[slot] = OldHandler{nullptr, 0};
        installed[slot] = false;
    }
}

OSErr AEOpenHandler(const mac::AppleEvent* event, mac::AppleEvent* reply, SInt32)
{
    return PassOn(kOpenApp, event, reply);
}

OSErr AEOpenDocHandler(const mac::AppleEvent* event, mac::AppleEvent* reply, SInt32)
{
    mac::AEDescList docs;
    SInt32 count = 0;
    GetDirectList(event, &docs, &count, "AEOpenDocHandler()"_p);
    for (SInt32 i = 1; i <= count; ++i) {
        mac::FSSpec spec;
        mac::AEKeyword keyword = 0;
        mac::DescType type = 0;
        mac::Size size = 0;
        OSErr err = mac::AEGetNthPtr(&docs, i, mac::typeFSS, &keyword, &type, &spec, sizeof spec, &size);
        if (err != mac::noErr || size != mac::Size(sizeof spec)) continue;
        if (APPL.AE_OpenFile(&spec) != 0) ErrorDialog("Error opening file."_p, "AEOpenDocHandler()"_p, 0, 1);
    }
    mac::AEDisposeDesc(&docs);
    APPL.AE_OpenFilesDone();
    return PassOn(kOpenDoc, event, reply);
}

OSErr AEPrintHandler(const mac::AppleEvent* event, mac::AppleEvent* reply, SInt32)
{
    return PassOn(kPrint, event, reply, mac::errAEEventNotHandled);
}

OSErr AEQuitHandler(const mac::AppleEvent* event, mac::AppleEvent* reply, SInt32)
{
    quitEVENT = 1;
    return PassOn(kQuit, event, reply);
}

OSErr AEShowPreferences(const mac::AppleEvent* event, mac::AppleEvent* reply, SInt32)
{
    prefsEVENT = 1;
    return PassOn(kPrefs, event, reply);
}

OSErr AEGetURL(const mac::AppleEvent* event, mac::AppleEvent* reply, SInt32)
{
    mac::AEDescList urls;
    SInt32 count = 0;
    GetDirectList(event, &urls, &count, "AEGetURL()"_p);
    for (SInt32 i = 1; i <= count; ++i) {
        mac::AEKeyword keyword = 0;
        mac::DescType type = 0;
        mac::Size size = 0;
        // One byte stays free for the terminator: a longer URL is cut.
        OSErr err = mac::AEGetNthPtr(&urls, i, mac::typeWildCard, &keyword, &type, AEGetURL_myURL,
                                     kGetURLBufferSize - 1, &size);
        if (err != mac::noErr) continue;
        AEGetURL_myURL[std::clamp<mac::Size>(size, 0, kGetURLBufferSize - 1)] = 0;
        APPL.AE_GetURL(AEGetURL_myURL);
    }
    mac::AEDisposeDesc(&urls);
    return PassOn(kGetURL, event, reply);
}

OSErr AESimpleHandler(const mac::AppleEvent* event, mac::AppleEvent* reply, SInt32)
{
    // The short notice that stands in for the resource alert 444.
    if (mac::AEInteractWithUser(mac::kAEDefaultTimeout, nullptr, gAEIdleUPP) != mac::errAENoUserInteraction) {
        AlertDialog("Hello from the HV Engine."_p, "A simple Apple event has arrived."_p, "OK"_p);
    }
    return PassOn(kSimple, event, reply);
}

Boolean idleProc(mac::EventRecord* event, SInt32* sleep, void**)
{
    if (event && event->what == mac::nullEvent && sleep) *sleep = 0;
    return 0;
}
