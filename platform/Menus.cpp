// The menu model: menus with their items, and the bar as an ordered list of
// menus. Nothing is drawn.
#include "platform/Menus.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/AppleEvents.h"
#include "platform/Events.h"

namespace mac {

namespace {

struct MenuItem {
    std::string text;  // Mac Roman bytes, at most 255
    bool enabled = true;
    SInt16 mark = noMark;
    SInt16 cmdChar = 0;
    UInt8 modifiers = kMenuNoModifiers;
    MenuCommand commandID = 0;
    SInt16 icon = 0;
    UInt8 style = 0;
};

}  // namespace

struct MenuRecord {
    MenuID id = 0;
    std::string title;
    bool enabled = true;  // the title, item 0
    std::vector<MenuItem> items;
};

namespace {

std::vector<MenuRef> gBar;  // the menus in the bar, left to right
std::vector<MenuRef> gAllMenus;  // every live menu, so a reset frees them
bool gBarVisible = true;
MenuID gHilited = 0;

std::string FromPascal(ConstStr255Param s) { return s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : std::string(); }

void ToPascal(const std::string& s, Str255 out)
{
    std::size_t n = std::min<std::size_t>(s.size(), 255);
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, s.data(), n);
}

MenuItem* ItemOf(MenuRef menu, MenuItemIndex item)
{
    if (!menu || item < 1 || std::size_t(item) > menu->items.size()) return nullptr;
    return &menu->items[std::size_t(item) - 1];
}

// One item of the Menu Manager's notation: the text up to the next ';' or
// return, with the metacharacters taken out.
MenuItem ParseItem(const std::string& src)
{
    MenuItem it;
    if (src == "-") {
        it.text = "-";
        it.enabled = false;
        return it;
    }
    for (std::size_t i = 0; i < src.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(src[i]);
        bool hasArg = i + 1 < src.size();
        switch (c) {
        case '(':
            it.enabled = false;
            break;
        case '/':
            if (hasArg) it.cmdChar = static_cast<unsigned char>(src[++i]);
            break;
        case '!':
            if (hasArg) it.mark = static_cast<unsigned char>(src[++i]);
            break;
        case '^':
            if (hasArg) it.icon = static_cast<SInt16>(static_cast<unsigned char>(src[++i]) - '0');
            break;
        case '<':
            if (hasArg) {
                switch (src[++i]) {
                case 'B': it.style |= 1; break;
                case 'I': it.style |= 2; break;
                case 'U': it.style |= 4; break;
                case 'O': it.style |= 8; break;
                case 'S': it.style |= 16; break;
                default: break;
                }
            }
            break;
        default:
            it.text.push_back(static_cast<char>(c));
        }
    }
    return it;
}

std::vector<MenuItem> ParseItems(ConstStr255Param data)
{
    std::vector<MenuItem> out;
    std::string all = FromPascal(data);
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find_first_of(";\r", start);
        if (end == std::string::npos) end = all.size();
        out.push_back(ParseItem(all.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

void InsertItems(MenuRef menu, std::vector<MenuItem> items, MenuItemIndex afterItem)
{
    if (!menu) return;
    std::size_t at = afterItem < 0 ? 0 : std::min<std::size_t>(std::size_t(afterItem), menu->items.size());
    menu->items.insert(menu->items.begin() + std::ptrdiff_t(at), items.begin(), items.end());
}

bool InBar(MenuRef menu) { return std::find(gBar.begin(), gBar.end(), menu) != gBar.end(); }

}  // namespace

MenuRef NewMenu(MenuID menuID, ConstStr255Param title)
{
    auto* menu = new MenuRecord;
    menu->id = menuID;
    menu->title = FromPascal(title);
    gAllMenus.push_back(menu);
    return menu;
}

void DisposeMenu(MenuRef menu)
{
    if (!menu) return;
    auto live = std::find(gAllMenus.begin(), gAllMenus.end(), menu);
    if (live == gAllMenus.end()) return;  // not a menu of ours: leave it alone
    gAllMenus.erase(live);
    gBar.erase(std::remove(gBar.begin(), gBar.end(), menu), gBar.end());
    delete menu;
}

void InsertMenu(MenuRef menu, MenuID beforeID)
{
    if (!menu || InBar(menu) || GetMenuHandle(menu->id)) return;
    auto before = std::find_if(gBar.begin(), gBar.end(), [&](MenuRef m) { return beforeID != 0 && m->id == beforeID; });
    gBar.insert(before, menu);
}

void DeleteMenu(MenuID menuID)
{
    gBar.erase(std::remove_if(gBar.begin(), gBar.end(), [&](MenuRef m) { return m->id == menuID; }), gBar.end());
    if (gHilited == menuID) gHilited = 0;
}

void ClearMenuBar()
{
    gBar.clear();
    gHilited = 0;
}

void DisposeAllMenus()
{
    gBar.clear();
    gHilited = 0;
    std::vector<MenuRef> menus;
    menus.swap(gAllMenus);
    for (MenuRef m : menus) delete m;
}

MenuRef GetMenuHandle(MenuID menuID)
{
    for (MenuRef m : gBar)
        if (m->id == menuID) return m;
    return nullptr;
}

MenuID GetMenuID(MenuRef menu) { return menu ? menu->id : 0; }

void GetMenuTitle(MenuRef menu, Str255 title)
{
    if (!title) return;
    if (!menu) {
        title[0] = 0;
        return;
    }
    ToPascal(menu->title, title);
}

void SetMenuTitle(MenuRef menu, ConstStr255Param title)
{
    if (menu) menu->title = FromPascal(title);
}

void AppendMenu(MenuRef menu, ConstStr255Param data)
{
    if (menu) InsertItems(menu, ParseItems(data), MenuItemIndex(std::min<std::size_t>(menu->items.size(), 0x7FFF)));
}

void InsertMenuItem(MenuRef menu, ConstStr255Param itemString, MenuItemIndex afterItem)
{
    InsertItems(menu, ParseItems(itemString), afterItem);
}

OSStatus InsertMenuItemText(MenuRef menu, ConstStr255Param text, MenuItemIndex afterItem)
{
    if (!menu) return paramErr;
    MenuItem it;
    it.text = FromPascal(text);
    InsertItems(menu, {it}, afterItem);
    return noErr;
}

OSStatus AppendMenuItemText(MenuRef menu, ConstStr255Param text)
{
    if (!menu) return paramErr;
    return InsertMenuItemText(menu, text, MenuItemIndex(std::min<std::size_t>(menu->items.size(), 0x7FFF)));
}

void DeleteMenuItem(MenuRef menu, MenuItemIndex item)
{
    if (ItemOf(menu, item)) menu->items.erase(menu->items.begin() + (item - 1));
}

UInt16 CountMenuItems(MenuRef menu) { return menu ? UInt16(std::min<std::size_t>(menu->items.size(), 0xFFFF)) : 0; }

void SetMenuItemText(MenuRef menu, MenuItemIndex item, ConstStr255Param text)
{
    if (MenuItem* it = ItemOf(menu, item)) it->text = FromPascal(text);
}

void GetMenuItemText(MenuRef menu, MenuItemIndex item, Str255 text)
{
    if (!text) return;
    if (MenuItem* it = ItemOf(menu, item))
        ToPascal(it->text, text);
    else
        text[0] = 0;
}

void EnableMenuItem(MenuRef menu, MenuItemIndex item)
{
    if (menu && item == 0) menu->enabled = true;
    if (MenuItem* it = ItemOf(menu, item)) it->enabled = true;
}

void DisableMenuItem(MenuRef menu, MenuItemIndex item)
{
    if (menu && item == 0) menu->enabled = false;
    if (MenuItem* it = ItemOf(menu, item)) it->enabled = false;
}

Boolean IsMenuItemEnabled(MenuRef menu, MenuItemIndex item)
{
    if (menu && item == 0) return menu->enabled;
    MenuItem* it = ItemOf(menu, item);
    return it && it->enabled;
}

void CheckMenuItem(MenuRef menu, MenuItemIndex item, Boolean checked) { SetItemMark(menu, item, checked ? checkMark : noMark); }

void SetItemMark(MenuRef menu, MenuItemIndex item, SInt16 markChar)
{
    if (MenuItem* it = ItemOf(menu, item)) it->mark = markChar;
}

void GetItemMark(MenuRef menu, MenuItemIndex item, SInt16* markChar)
{
    MenuItem* it = ItemOf(menu, item);
    if (markChar) *markChar = it ? it->mark : noMark;
}

void SetItemCmd(MenuRef menu, MenuItemIndex item, SInt16 cmdChar)
{
    if (MenuItem* it = ItemOf(menu, item)) it->cmdChar = cmdChar;
}

void GetItemCmd(MenuRef menu, MenuItemIndex item, SInt16* cmdChar)
{
    MenuItem* it = ItemOf(menu, item);
    if (cmdChar) *cmdChar = it ? it->cmdChar : 0;
}

OSErr SetMenuItemModifiers(MenuRef menu, MenuItemIndex item, UInt8 modifiers)
{
    MenuItem* it = ItemOf(menu, item);
    if (!it) return paramErr;
    it->modifiers = modifiers;
    return noErr;
}

OSErr GetMenuItemModifiers(MenuRef menu, MenuItemIndex item, UInt8* modifiers)
{
    MenuItem* it = ItemOf(menu, item);
    if (!it) return paramErr;
    if (modifiers) *modifiers = it->modifiers;
    return noErr;
}

OSErr SetMenuItemCommandID(MenuRef menu, MenuItemIndex item, MenuCommand commandID)
{
    MenuItem* it = ItemOf(menu, item);
    if (!it) return paramErr;
    it->commandID = commandID;
    return noErr;
}

OSErr GetMenuItemCommandID(MenuRef menu, MenuItemIndex item, MenuCommand* commandID)
{
    MenuItem* it = ItemOf(menu, item);
    if (!it) return paramErr;
    if (commandID) *commandID = it->commandID;
    return noErr;
}

OSStatus GetIndMenuItemWithCommandID(MenuRef menu, MenuCommand commandID, UInt32 index, MenuRef* outMenu,
                                     MenuItemIndex* outIndex)
{
    if (index == 0) index = 1;
    std::vector<MenuRef> search = menu ? std::vector<MenuRef>{menu} : gBar;
    for (MenuRef m : search) {
        for (std::size_t i = 0; i < m->items.size(); ++i) {
            if (m->items[i].commandID != commandID || commandID == 0) continue;
            if (--index == 0) {
                if (outMenu) *outMenu = m;
                if (outIndex) *outIndex = MenuItemIndex(i + 1);
                return noErr;
            }
        }
    }
    return errMenuItemNotFound;
}

void EnableMenuCommand(MenuRef menu, MenuCommand commandID)
{
    MenuRef m = nullptr;
    MenuItemIndex i = 0;
    if (GetIndMenuItemWithCommandID(menu, commandID, 1, &m, &i) == noErr) EnableMenuItem(m, i);
}

void DisableMenuCommand(MenuRef menu, MenuCommand commandID)
{
    MenuRef m = nullptr;
    MenuItemIndex i = 0;
    if (GetIndMenuItemWithCommandID(menu, commandID, 1, &m, &i) == noErr) DisableMenuItem(m, i);
}

SInt32 MenuEvent(const EventRecord* event)
{
    if (!event || (event->what != keyDown && event->what != autoKey) || !(event->modifiers & cmdKey)) return 0;
    unsigned char ch = static_cast<unsigned char>(event->message & 0xFF);
    if (ch == 0) return 0;
    UInt8 wanted = kMenuNoModifiers;
    if (event->modifiers & shiftKey) wanted |= kMenuShiftModifier;
    if (event->modifiers & optionKey) wanted |= kMenuOptionModifier;
    if (event->modifiers & controlKey) wanted |= kMenuControlModifier;
    for (MenuRef m : gBar) {
        if (!m->enabled) continue;
        for (std::size_t i = 0; i < m->items.size(); ++i) {
            const MenuItem& it = m->items[i];
            if (!it.enabled || it.cmdChar <= 0 || it.cmdChar > 255) continue;
            if (it.modifiers & kMenuNoCommandModifier) continue;
            if ((it.modifiers & ~kMenuNoCommandModifier) != wanted) continue;
            if (std::toupper(static_cast<unsigned char>(it.cmdChar)) != std::toupper(ch)) continue;
            gHilited = m->id;
            return (SInt32(m->id) << 16) | SInt32(i + 1);
        }
    }
    // The application menu, which the system keeps: its Quit item
    // (Command-Q) sends the application the quit event, as the window's
    // close box does. It is no menu of the program's.
    if (IsQuitKey(*event)) QueueQuitEvent();
    return 0;
}

SInt32 MenuSelect(Point) { return 0; }

void HiliteMenu(MenuID menuID) { gHilited = menuID; }

MenuID HilitedMenu() { return gHilited; }

void DrawMenuBar() {}

void InvalMenuBar() {}

void HideMenuBar() { gBarVisible = false; }

void ShowMenuBar() { gBarVisible = true; }

Boolean IsMenuBarVisible() { return gBarVisible; }

SInt16 GetMBarHeight() { return 22; }

void ResetMenusForTesting()
{
    gBar.clear();
    for (MenuRef m : gAllMenus) delete m;
    gAllMenus.clear();
    gBarVisible = true;
    gHilited = 0;
}

}  // namespace mac
