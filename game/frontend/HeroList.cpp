// The game's scrolling lists, the main screen's hero list and the selection
// of a hero.
#include "game/frontend/HeroList.h"

#include <algorithm>
#include <cstring>

#include "engine/core/TextUtils.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "game/render/GameView.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "platform/Fonts.h"
#include "platform/OSUtils.h"

// ---- The game's scrolling list ------------------------------------------------

namespace {

constexpr SInt16 kInset = 4;       // between the panel's edge and what it holds
constexpr SInt16 kBarWidth = 16;   // the scroll bar, and its arrows' height
constexpr SInt16 kTitleBand = 32;  // the title's band over the rows
constexpr mac::RGBColor kPanel{0x1400, 0x1000, 0x2400};
constexpr mac::RGBColor kPanelEdge{0x6000, 0x4C00, 0x2000};
constexpr mac::RGBColor kTrack{0x0C00, 0x0A00, 0x1400};
constexpr mac::RGBColor kThumb{0x5800, 0x4800, 0x2800};
constexpr mac::RGBColor kFocus{0xA000, 0x8400, 0x3C00};
constexpr mac::RGBColor kArrow{0xC000, 0xA000, 0x5000};
constexpr mac::RGBColor kTitle{0xF000, 0xC800, 0x5000};
constexpr mac::RGBColor kRowText{0xD000, 0xD800, 0xF000};
constexpr mac::RGBColor kRowSelected{0x3000, 0x4000, 0x9000};
constexpr mac::RGBColor kBlack{0, 0, 0};

// Draws into a pixmap for as long as it lives (the port and text settings
// restored after).
class DrawInto {
public:
    explicit DrawInto(mac::PixMapHandle map)
    {
        PushPort();
        PushTextParams();
        if (mac::GWorldPtr world = map ? GetPixMapGWorld(map) : nullptr) mac::SetGWorld(world, nullptr);
    }
    ~DrawInto()
    {
        mac::RGBForeColor(&kBlack);
        PopTextParams();
        PopPort();
    }
    DrawInto(const DrawInto&) = delete;
    DrawInto& operator=(const DrawInto&) = delete;
};

void Paint(const Rect& r, const mac::RGBColor& c)
{
    mac::RGBForeColor(&c);
    mac::PaintRect(&r);
}

// An arrow head filling r, pointing up or down, one row of pixels at a time.
void PaintArrow(const Rect& r, bool up, const mac::RGBColor& c)
{
    const SInt16 w = SInt16(r.right - r.left), h = SInt16(r.bottom - r.top);
    const SInt16 rows = SInt16(std::min(h - 4, w / 2));
    if (rows <= 0) return;
    const SInt16 midH = SInt16(r.left + w / 2), top = SInt16(r.top + (h - rows) / 2);
    mac::RGBForeColor(&c);
    for (SInt16 i = 0; i < rows; ++i) {
        const SInt16 half = SInt16(up ? i : rows - 1 - i);
        const Rect line{SInt16(top + i), SInt16(midH - half - 1), SInt16(top + i + 1), SInt16(midH + half + 1)};
        mac::PaintRect(&line);
    }
}

// The list's item procedure: rows of the list's row height across the rows'
// area, each drawn by its owner while it shows.
void ListRowProc(ScrollingList* list, void* item, Rect* r, UInt8 draw, UInt8 selected, SInt32)
{
    if (!item || !r) return;
    auto* self = static_cast<GH3List*>(list);
    r->top = r->bottom;
    r->bottom = SInt16(r->top + self->rowHeight);
    r->left = list->listRect.left;
    r->right = list->listRect.right;
    if (draw && list->port && r->bottom > list->listRect.top && r->top < list->listRect.bottom)
        self->DrawRow(GH3List::RowOf(item), *r, selected);
}

}  // namespace

// The scroll bar's parts: the arrows from the list's picture when it has
// them, else drawn; the track dark, the thumb lighter; the part with the
// focus (or pressed) brighter.
void GH3List::DrawControl(ScrollingList* list, SInt32 part, UInt8 selected, UInt8 pressed)
{
    auto* self = static_cast<GH3List*>(list);
    if (!self->port) return;
    const Rect* r = nullptr;
    switch (part) {
    case kListUpPart: r = &self->upRect; break;
    case kListPageUpPart: r = &self->pageUpRect; break;
    case kListThumbPart: r = &self->thumbPartRect; break;
    case kListPageDownPart: r = &self->pageDownRect; break;
    case kListDownPart: r = &self->downRect; break;
    default: return;
    }
    if (r->bottom <= r->top || r->right <= r->left) return;
    const bool lit = selected || pressed;
    DrawInto into(self->port);
    if (part == kListUpPart || part == kListDownPart) {
        Paint(*r, kTrack);
        const Rect& face = self->arrowPict[part == kListUpPart ? 0 : 1];
        if (self->picture && face.right > face.left && face.bottom > face.top) {
            const UInt16 f = lit ? 40 : 32;
            CopySpriteRGB(self->picture, self->port, nullptr, &face, r, nullptr, 0, -1, nullptr, TempRGBA(f, f, f, 32),
                          0, 0, 0, nullptr, GetPixMapAlpha(self->picture), nullptr);
        } else {
            PaintArrow(*r, part == kListUpPart, lit ? kTitle : kArrow);
        }
    } else {
        Paint(*r, part == kListThumbPart ? (lit ? kFocus : kThumb) : kTrack);
    }
}

OSStatus GH3List::Wheel(ScrollingList* list, UInt16 axis, SInt32 delta, Point globalMouse)
{
    static_cast<GH3List*>(list)->Sync();
    return ScrollWheelHandler(list, axis, delta, globalMouse);
}

GH3List::GH3List() : ScrollingList(0)
{
    itemProc = ListRowProc;
    controlProc = DrawControl;
    // A dragged thumb shows as it moves, presented as the game presents.
    flushProc = FlushToScreen_GH;
    wheelProc = Wheel;
    list = &items;
}

SInt16 GH3List::RowOf(const void* item)
{
    return item ? SInt16(reinterpret_cast<uintptr_t>(item) - 1) : SInt16(-1);
}

void* GH3List::ItemOf(SInt16 row)
{
    return row >= 0 ? reinterpret_cast<void*>(uintptr_t(row) + 1) : nullptr;
}

void GH3List::SetTitle(const unsigned char* text)
{
    const UInt8 n = text ? std::min<UInt8>(text[0], 63) : 0;
    title[0] = n;
    if (n) std::memcpy(title + 1, text + 1, n);
}

void GH3List::SetLook(mac::PixMapHandle pict, const Rect* upArrow, const Rect* downArrow, SndCommand2* sound,
                      SInt16 font, UInt8 titleShown, UInt8 panelShown)
{
    picture = pict;
    arrowPict[0] = upArrow ? *upArrow : Rect{};
    arrowPict[1] = downArrow ? *downArrow : Rect{};
    selectSound = sound;
    textFont = font;
    showTitle = titleShown;
    showPanel = panelShown;
    if (frame.right > frame.left) Place(frame);
}

void GH3List::Place(const Rect& where)
{
    frame = where;
    const SInt16 top = SInt16(frame.top + kInset + (showTitle ? kTitleBand : 0));
    const SInt16 bottom = SInt16(frame.bottom - kInset);
    const SInt16 barRight = SInt16(frame.right - kInset), barLeft = SInt16(barRight - kBarWidth);
    upRect = Rect{top, barLeft, SInt16(top + kBarWidth), barRight};
    downRect = Rect{SInt16(bottom - kBarWidth), barLeft, bottom, barRight};
    pageUpRect = Rect{upRect.bottom, barLeft, upRect.bottom, barRight};
    pageDownRect = Rect{downRect.top, barLeft, downRect.top, barRight};
    thumbMinRect = Rect{0, 0, kBarWidth, kBarWidth};
    listRect = Rect{top, SInt16(frame.left + kInset), bottom, SInt16(barLeft - kInset)};
    Sync();
    ScrollPixels(0);
}

void GH3List::InstallWheel()
{
    InstallWheelHandler();
    wheelProc = Wheel;
}

void GH3List::Sync()
{
    const SInt16 rows = std::max<SInt16>(Rows(), 0);
    const bool resized = rows != synced || items.Size() != rows;
    if (resized) {
        while (ItemList::Link* l = items.RemoveFirst()) delete l;
        for (SInt16 i = 0; i < rows; ++i) items.AddLastItem(ItemOf(i));
        synced = rows;
    }
    list = &items;
    const SInt16 selection = Selection();
    ScrollingList::current = selection >= 0 && selection < rows ? ItemOf(selection) : nullptr;
    previous = ScrollingList::current;
    // The scroll held within the rows; a new selection brought into view.
    if (resized) ScrollPixels(0);
    if (selection != shown) {
        shown = selection;
        ScrollingList::ScrollToSelection();
    }
}

SInt32 GH3List::Events(UInt16 mask, mac::EventRecord* e, SInt16* row)
{
    Sync();
    SInt32 result = kListNothing;
    if (visible) {
        result = HandleEvents(mask, e);
        if (mask & 6) CheckMouse();
    }
    if (row) *row = RowOf(ScrollingList::current);
    return result;
}

SInt32 GH3List::ScrollToSelection()
{
    Sync();
    return ScrollingList::ScrollToSelection();
}

SInt32 GH3List::DrawEntries()
{
    Sync();
    if (!port) return UpdateList(0);
    return ScrollingList::DrawEntries();
}

void GH3List::Draw()
{
    Sync();
    if (!port || !visible) return;
    {
        DrawInto into(port);
        if (showPanel) {
            Paint(frame, kPanel);
            mac::RGBForeColor(&kPanelEdge);
            mac::FrameRect(&frame);
        }
        if (showTitle && title[0]) {
            mac::TextFont(textFont);
            mac::TextSize(titleSize);
            mac::TextFace(0);
            mac::RGBForeColor(&kTitle);
            const SInt16 midH = SInt16((frame.left + frame.right) / 2);
            mac::MoveTo(SInt16(midH - mac::StringWidth(title) / 2), SInt16(frame.top + kInset + kTitleBand - 8));
            mac::DrawString(title);
        }
        // The rows' area is cleared, so rows need paint only their own marks.
        Paint(listRect, showPanel ? kPanel : kTrack);
    }
    DrawEntries();
    DrawControls();
}

// ---- The hero list ----------------------------------------------------------------

void InstallScrollWheelHandler()
{
    heroLIST.InstallWheel();
}
void SetHeroListPixMap(mac::PixMapHandle pixMap)
{
    heroLIST.SetPixMap(pixMap);
}

HeroList heroLIST;
SInt8 mainSkill = 0;

namespace {

// Mac Roman names compared with case ignored; < 0, 0 or > 0.
int CompareNames(const unsigned char* a, const unsigned char* b)
{
    const int n = std::min(a[0], b[0]);
    for (int i = 1; i <= n; ++i) {
        const int d = int(mac::MacRomanUpper(a[i])) - int(mac::MacRomanUpper(b[i]));
        if (d) return d;
    }
    return int(a[0]) - int(b[0]);
}

}  // namespace

void HeroListEntry::TakeColors(const Ptr table)
{
    colors.clear();
    if (!table) return;
    const mac::Size bytes = mac::GetPtrSize(table);
    if (bytes <= 0) return;
    colors.resize(size_t(bytes) / sizeof(UInt16));
    std::memcpy(colors.data(), table, colors.size() * sizeof(UInt16));
}

HeroList::HeroList(const HeroList& other) : GH3List(), current(other.current), entries(other.entries) {}

HeroList& HeroList::operator=(const HeroList& other)
{
    if (this != &other) {
        current = other.current;
        entries = other.entries;
    }
    return *this;
}

void HeroList::Init()
{
    entries.clear();
    current = -1;
    scroll = 0;
    SetTitle("Heroes of Merit"_p);
    SetLook(guiPMAP, nullptr, nullptr, &checkboxSND, chanceryFONT, 1, 1);
}

void HeroList::DrawRow(SInt16 row, const Rect& r, UInt8 selected)
{
    if (row < 0 || row >= Count()) return;
    const HeroListEntry& e = entries[size_t(row)];
    Paint(r, selected ? kRowSelected : kPanel);
    mac::RGBForeColor(&kRowText);
    const SInt16 baseline = SInt16(r.bottom - (r.bottom - r.top - textSize) / 2 - 3);
    mac::MoveTo(SInt16(r.left + 6), baseline);
    mac::DrawString(e.name);
    Str255 score{};
    AddNumToString(e.score, score);
    mac::MoveTo(SInt16(r.right - 6 - mac::StringWidth(score)), baseline);
    mac::DrawString(score);
}

void HeroList::Resize(SInt16 n)
{
    entries.resize(size_t(std::max<SInt16>(n, 0)));
    if (current >= Count()) current = -1;
}

void HeroList::Sort(UInt8 byScore)
{
    Str31 selected{};
    if (current >= 0) std::memcpy(selected, entries[size_t(current)].name, sizeof selected);
    std::stable_sort(entries.begin(), entries.end(), [byScore](const HeroListEntry& a, const HeroListEntry& b) {
        if (byScore && a.score != b.score) return a.score > b.score;
        return CompareNames(a.name, b.name) < 0;
    });
    if (current >= 0) SelectEntryString(selected, 0);
}

SInt16 HeroList::SelectEntryString(const unsigned char* name, UInt8)
{
    for (SInt16 i = 0; i < Count(); ++i)
        if (std::memcmp(entries[size_t(i)].name, name, size_t(name[0]) + 1) == 0) return current = i;
    return -1;
}

void HeroList::UpdateEntry(SInt16 row, HeroFile* hero)
{
    if (!hero || row < 0 || row >= Count()) return;
    HeroListEntry& entry = entries[size_t(row)];
    entry.score = SInt16(hero->CalculateScore(-1, 0));
    entry.orbs = hero->CalculateOrbs(-1, 0);
    entry.skill = hero->skill;
    entry.time =
        UInt32(UInt8(hero->time.hour)) << 16 | UInt32(UInt8(hero->time.minute)) << 8 | UInt8(hero->time.second);
}

void SelectHero(SInt16 n)
{
    heroLIST.current = -1;
    if (n < 0 || n >= heroLIST.Count()) return;
    FileClass file;
    const unsigned char* name = heroLIST.entries[size_t(n)].name;
    if (FindFile(&file, name, &heroFOLD, kAnyType, kHeroFileType, 1) != mac::noErr) {
        ParamText_(name, nullptr, nullptr, nullptr);
        AlertDialog("The hero \"^0\" could not be found."_p, nullptr, "OK"_p);
        return;
    }
    static_cast<FileClass&>(heroFILE) = file;
    if (heroFILE.Load(&file, -1, 0) != mac::noErr) return;
    heroFILE.CalculateColors();
    heroLIST.current = n;
    // The profile brought its own time of day.
    CalcSkyColors();
    UpdateSkyColors(1);
}
