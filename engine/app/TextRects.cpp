#include "engine/app/TextRects.h"

#include <algorithm>
#include <cstring>

#include "engine/app/Dialogs.h"
#include "engine/app/DialogUtils.h"
#include "engine/app/Events.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/app/InputDevices.h"
#include "engine/gfx/PixMaps.h"
#include "engine/core/ResourceData.h"
#include "engine/core/TextUtils.h"
#include "platform/ColorTables.h"
#include "platform/Memory.h"
#include "platform/Regions.h"
#include "platform/Time.h"
#include "platform/Windows.h"

TextScrap teSCRAP;

namespace {

constexpr UInt32 kCaretTicks = 30;
constexpr SInt32 kScrapRunBytes = 20;
constexpr SInt32 kThemeIBeamCursor = 4;
constexpr UInt16 kEditMask = mac::mDownMask | mac::keyDownMask | mac::autoKeyMask;
constexpr UInt16 kPickerMask = mac::mDownMask | mac::mUpMask | mac::keyDownMask | mac::autoKeyMask;
constexpr UInt32 kTextType = 0x54455854;   // 'TEXT'
constexpr UInt32 kStyleType = 0x7374796C;  // 'styl'
constexpr UInt32 kOKCommand = 0x6F6B2020;  // 'ok  '

bool SameStyle(const StyleRun& a, const StyleRun& b)
{
    return a.font == b.font && a.face == b.face && a.size == b.size && a.color.red == b.color.red &&
           a.color.green == b.color.green && a.color.blue == b.color.blue;
}

void UseRunFont(const StyleRun& r)
{
    mac::TextFont(r.font);
    mac::TextFace(r.face);
    mac::TextSize(r.size);
}

UInt16 Get16(const UInt8* p) { return UInt16(p[0] << 8 | p[1]); }
UInt32 Get32(const UInt8* p) { return UInt32(p[0]) << 24 | UInt32(p[1]) << 16 | UInt32(p[2]) << 8 | p[3]; }
void Put16(std::vector<UInt8>& v, UInt16 x)
{
    v.push_back(UInt8(x >> 8));
    v.push_back(UInt8(x));
}
void Put32(std::vector<UInt8>& v, UInt32 x)
{
    Put16(v, UInt16(x >> 16));
    Put16(v, UInt16(x));
}

// Brackets the text settings and foreground colour of the current port.
class SavedPen {
public:
    SavedPen()
    {
        PushTextParams();
        mac::GetForeColor(&fore);
    }
    ~SavedPen()
    {
        mac::RGBForeColor(&fore);
        PopTextParams();
    }

private:
    mac::RGBColor fore{};
};

mac::RGBColor ClutColor(SInt16 index)
{
    mac::RGBColor c{0, 0, 0};
    if (mainCLUT && *mainCLUT && index >= 0 && index <= (*mainCLUT)->ctSize) c = (*mainCLUT)->ctTable[index].rgb;
    return c;
}

}  // namespace

void NoEraseRectProc(GrafVerb, const Rect*) {}

void StandardRectProc(GrafVerb verb, const Rect* r)
{
    switch (verb) {
    case kFrameVerb: mac::FrameRect(r); break;
    case kPaintVerb:
    case kFillVerb: mac::PaintRect(r); break;
    case kEraseVerb: mac::EraseRect(r); break;
    case kInvertVerb: mac::InvertRect(r); break;
    default: break;
    }
}

// --- Style scrap

bool ParseStyleScrap(const UInt8* bytes, SInt32 size, std::vector<StyleRun>* runs)
{
    if (!bytes || size < 2) return false;
    const SInt32 count = Get16(bytes);
    if (count < 1 || 2 + count * kScrapRunBytes > size) return false;
    std::vector<StyleRun> out;
    for (SInt32 i = 0; i < count; i++) {
        const UInt8* p = bytes + 2 + i * kScrapRunBytes;
        StyleRun r{};
        r.start = SInt32(Get32(p));
        r.font = SInt16(Get16(p + 8));
        r.face = p[10];
        r.size = SInt16(Get16(p + 12));
        r.color = mac::RGBColor{Get16(p + 14), Get16(p + 16), Get16(p + 18)};
        if ((i == 0 && r.start != 0) || (i > 0 && r.start < out.back().start)) return false;
        out.push_back(r);
    }
    *runs = std::move(out);
    return true;
}

std::vector<UInt8> MakeStyleScrap(const std::vector<StyleRun>& runs)
{
    std::vector<UInt8> v;
    Put16(v, UInt16(runs.size()));
    for (const StyleRun& r : runs) {
        Put32(v, UInt32(r.start));
        // Line height and ascent are the font's, recorded for other readers.
        SInt16 height = 0, ascent = 0;
        mac::CGrafPtr current = nullptr;
        mac::GetGWorld(&current, nullptr);
        if (current) {
            SavedPen pen;
            UseRunFont(r);
            mac::FontInfo fi{};
            mac::GetFontInfo(&fi);
            height = SInt16(fi.ascent + fi.descent + fi.leading);
            ascent = fi.ascent;
        }
        Put16(v, UInt16(height));
        Put16(v, UInt16(ascent));
        Put16(v, UInt16(r.font));
        v.push_back(r.face);
        v.push_back(0);
        Put16(v, UInt16(r.size));
        Put16(v, r.color.red);
        Put16(v, r.color.green);
        Put16(v, r.color.blue);
    }
    return v;
}

// --- The record

TextEditRecord::TextEditRecord(const Rect& dest, const Rect& view) : destRect(dest), viewRect(view)
{
    StyleRun r{};
    r.start = 0;
    r.font = GetTextFont();
    r.face = GetTextFace();
    r.size = GetTextSize();
    mac::GetForeColor(&r.color);
    runs.push_back(r);
}

SInt16 TextEditRecord::RunIndex(SInt32 offset) const
{
    SInt16 i = 0;
    while (i + 1 < SInt16(runs.size()) && runs[i + 1].start <= offset) i++;
    return i;
}

StyleRun TextEditRecord::StyleAt(SInt32 offset) const { return runs[RunIndex(offset)]; }

void TextEditRecord::Normalise()
{
    const SInt32 len = Length();
    std::vector<StyleRun> out;
    for (const StyleRun& r : runs) {
        if (!out.empty() && (r.start >= len || r.start <= out.back().start)) {
            // A run that starts where the previous one does replaces it; one
            // past the end of the text is dropped.
            if (r.start < len && r.start == out.back().start) out.back() = r;
            continue;
        }
        if (!out.empty() && SameStyle(out.back(), r)) continue;
        out.push_back(r);
    }
    if (out.empty()) out.push_back(runs.front());
    out.front().start = 0;
    runs = std::move(out);
}

void TextEditRecord::SetText(const void* bytes, SInt32 len)
{
    StyleRun first = runs.front();
    text.assign(static_cast<const char*>(bytes), len > 0 ? size_t(len) : 0);
    first.start = 0;
    runs.assign(1, first);
    selStart = selEnd = Length();
}

void TextEditRecord::SetSelect(SInt32 start, SInt32 end)
{
    selStart = std::clamp(start, SInt32(0), Length());
    selEnd = std::clamp(end, SInt32(0), Length());
    if (selStart > selEnd) std::swap(selStart, selEnd);
}

void TextEditRecord::SetStyleRange(SInt32 from, SInt32 to, SInt16 mode, const TextStyle& style)
{
    from = std::clamp(from, SInt32(0), Length());
    to = std::clamp(to, SInt32(0), Length());
    if (from >= to) return;
    // Split the runs at both ends.
    for (SInt32 at : {from, to}) {
        if (at >= Length()) continue;
        SInt16 i = RunIndex(at);
        if (runs[i].start != at) {
            StyleRun r = runs[i];
            r.start = at;
            runs.insert(runs.begin() + i + 1, r);
        }
    }
    for (StyleRun& r : runs) {
        if (r.start < from || r.start >= to) continue;
        if (mode & doFont) r.font = style.tsFont;
        if (mode & doFace) r.face = style.tsFace ? mac::Style(r.face | style.tsFace) : mac::Style(0);
        if (mode & doSize) r.size = style.tsSize;
        if (mode & doColor) r.color = style.tsColor;
    }
    Normalise();
}

void TextEditRecord::SetStyle(SInt16 mode, const TextStyle* style, bool redraw)
{
    if (style) SetStyleRange(selStart, selEnd, mode, *style);
    if (redraw) Update();
}

std::vector<StyleRun> TextEditRecord::GetStyleScrap(SInt32 from, SInt32 to) const
{
    std::vector<StyleRun> out;
    for (size_t i = 0; i < runs.size(); i++) {
        SInt32 end = i + 1 < runs.size() ? runs[i + 1].start : Length();
        if (end <= from && !(from == to && runs[i].start <= from && from <= end)) continue;
        if (runs[i].start >= to && !out.empty()) break;
        StyleRun r = runs[i];
        r.start = std::max(r.start, from) - from;
        out.push_back(r);
        if (from == to) break;
    }
    if (out.empty()) {
        out.push_back(StyleAt(from));
        out.back().start = 0;
    }
    return out;
}

void TextEditRecord::UseStyleScrap(SInt32 from, SInt32 to, const std::vector<StyleRun>& scrap, bool redraw)
{
    for (size_t i = 0; i < scrap.size(); i++) {
        SInt32 a = from + scrap[i].start;
        SInt32 b = i + 1 < scrap.size() ? from + scrap[i + 1].start : to;
        b = std::min(b, to);
        TextStyle s{scrap[i].font, scrap[i].face, 0, scrap[i].size, scrap[i].color};
        // The face is given whole: plain first, then the scrap's face.
        SetStyleRange(a, b, doFont | doSize | doColor, s);
        TextStyle plain = s;
        plain.tsFace = 0;
        SetStyleRange(a, b, doFace, plain);
        if (s.tsFace) SetStyleRange(a, b, doFace, s);
    }
    if (redraw) Update();
}

void TextEditRecord::Delete()
{
    SInt32 a = selStart, b = selEnd;
    if (a == b) {
        if (a == 0) return;
        a--;
    }
    text.erase(size_t(a), size_t(b - a));
    for (StyleRun& r : runs) {
        if (r.start >= b)
            r.start -= b - a;
        else if (r.start > a)
            r.start = a;
    }
    Normalise();
    selStart = selEnd = a;
}

void TextEditRecord::Insert(const char* bytes, SInt32 len, const std::vector<StyleRun>* scrap)
{
    if (selStart != selEnd) {
        SInt32 a = selStart;
        text.erase(size_t(selStart), size_t(selEnd - selStart));
        for (StyleRun& r : runs) {
            if (r.start >= selEnd)
                r.start -= selEnd - selStart;
            else if (r.start > a)
                r.start = a;
        }
        Normalise();
        selEnd = selStart = a;
    }
    if (len <= 0) return;
    const SInt32 pos = selStart;
    text.insert(size_t(pos), bytes, size_t(len));
    // The new characters take the style of the one before them.
    for (size_t i = 1; i < runs.size(); i++)
        if (runs[i].start > pos || (runs[i].start == pos && pos > 0)) runs[i].start += len;
    Normalise();
    if (scrap) UseStyleScrap(pos, pos + len, *scrap, false);
    selStart = selEnd = pos + len;
}

void TextEditRecord::Key(UInt8 ch)
{
    switch (ch) {
    case 8: Delete(); break;
    case 28: {  // left: the caret moves one back, a selection collapses to its start
        SInt32 at = selStart == selEnd ? selStart - 1 : selStart;
        SetSelect(at, at);
        break;
    }
    case 29: {  // right
        SInt32 at = selStart == selEnd ? selEnd + 1 : selEnd;
        SetSelect(at, at);
        break;
    }
    case 30:
    case 31: break;
    default: {
        char c = char(ch);
        Insert(&c, 1, nullptr);
        break;
    }
    }
}

void TextEditRecord::Copy()
{
    teSCRAP.text = text.substr(size_t(selStart), size_t(selEnd - selStart));
    teSCRAP.runs = GetStyleScrap(selStart, selEnd);
}

void TextEditRecord::Cut()
{
    if (selStart == selEnd) return;
    Copy();
    Delete();
}

void TextEditRecord::Paste()
{
    const TextScrap scrap = teSCRAP;
    Insert(scrap.text.data(), SInt32(scrap.text.size()), &scrap.runs);
}

void TextEditRecord::Activate()
{
    active = 1;
    caretOn = 1;
    caretTick = mac::TickCount();
}

void TextEditRecord::Deactivate()
{
    active = 0;
    caretOn = 0;
}

void TextEditRecord::Idle()
{
    if (!active || selStart != selEnd) return;
    UInt32 now = mac::TickCount();
    if (now - caretTick < kCaretTicks) return;
    caretTick = now;
    caretOn = !caretOn;
    Update();
}

// --- Layout

SInt32 TextEditRecord::Width(SInt32 from, SInt32 to) const
{
    SInt32 w = 0;
    while (from < to) {
        SInt16 i = RunIndex(from);
        SInt32 end = i + 1 < SInt16(runs.size()) ? std::min(to, runs[i + 1].start) : to;
        UseRunFont(runs[i]);
        w += mac::TextWidth(text.data() + from, 0, SInt16(std::min<SInt32>(end - from, 32767)));
        from = end;
    }
    return w;
}

std::vector<TextEditRecord::Line> TextEditRecord::Layout() const
{
    SavedPen pen;
    std::vector<Line> lines;
    const SInt32 n = Length();
    const SInt32 maxWidth = destRect.right - destRect.left;
    SInt32 start = 0;
    SInt16 top = 0;
    do {
        SInt32 pos = start, lastBreak = -1, end = n;
        while (pos < n) {
            const char c = text[size_t(pos)];
            if (c == '\r') {
                end = pos + 1;
                break;
            }
            if (c == ' ') {
                lastBreak = pos + 1;
                pos++;
                continue;
            }
            if (Width(start, pos + 1) > maxWidth) {
                end = lastBreak > start ? lastBreak : std::max(pos, start + 1);
                break;
            }
            pos++;
        }
        if (pos >= n) end = n;
        Line line{start, end, top, 0, 0, destRect.left};
        // The tallest run of the line sets its height and baseline.
        for (SInt32 at = start;;) {
            SInt16 i = RunIndex(at);
            UseRunFont(runs[i]);
            mac::FontInfo fi{};
            mac::GetFontInfo(&fi);
            line.ascent = std::max(line.ascent, fi.ascent);
            line.height = std::max<SInt16>(line.height, SInt16(fi.ascent + fi.descent + fi.leading));
            if (i + 1 >= SInt16(runs.size()) || runs[i + 1].start >= end) break;
            at = runs[i + 1].start;
        }
        SInt32 visibleEnd = end;
        while (visibleEnd > start && (text[size_t(visibleEnd - 1)] == ' ' || text[size_t(visibleEnd - 1)] == '\r'))
            visibleEnd--;
        const SInt32 w = Width(start, visibleEnd);
        if (just == teCenter)
            line.left = SInt16(destRect.left + (maxWidth - w) / 2);
        else if (just == teFlushRight)
            line.left = SInt16(destRect.right - w);
        lines.push_back(line);
        top = SInt16(top + line.height);
        start = end;
    } while (start < n);
    return lines;
}

SInt32 TextEditRecord::OffsetOf(Point p) const
{
    std::vector<Line> lines = Layout();
    SavedPen pen;
    if (p.v < destRect.top) return 0;
    for (const Line& line : lines) {
        if (p.v >= destRect.top + line.top + line.height) continue;
        SInt32 last = line.end;
        if (last > line.start && text[size_t(last - 1)] == '\r') last--;
        SInt32 best = line.start, bestDistance = 0x7FFFFFFF;
        for (SInt32 k = line.start; k <= last; k++) {
            SInt32 d = std::abs(line.left + Width(line.start, k) - p.h);
            if (d < bestDistance) {
                bestDistance = d;
                best = k;
            }
        }
        return best;
    }
    return Length();
}

void TextEditRecord::Click(Point p, bool extend)
{
    SInt32 at = OffsetOf(p);
    if (!extend) {
        selStart = selEnd = at;
    } else if (at < selStart) {
        selStart = at;
    } else {
        selEnd = at;
    }
}

void TextEditRecord::Update(const Rect* area) const
{
    Rect clip = viewRect;
    if (area && !mac::SectRect(area, &viewRect, &clip)) return;
    std::vector<Line> lines = Layout();
    SavedPen pen;
    mac::RgnHandle saved = mac::NewRgn();
    mac::GetClip(saved);
    mac::ClipRect(&clip);
    RectProc proc = rectProc ? rectProc : StandardRectProc;
    for (const Line& line : lines) {
        Rect band{SInt16(destRect.top + line.top), destRect.left, SInt16(destRect.top + line.top + line.height),
                  destRect.right};
        Rect common;
        if (!mac::SectRect(&band, &clip, &common)) continue;
        proc(kEraseVerb, &band);
        mac::MoveTo(line.left, SInt16(band.top + line.ascent));
        for (SInt32 at = line.start; at < line.end;) {
            SInt16 i = RunIndex(at);
            SInt32 end = i + 1 < SInt16(runs.size()) ? std::min(line.end, runs[i + 1].start) : line.end;
            SInt32 drawEnd = end;
            if (drawEnd > at && text[size_t(drawEnd - 1)] == '\r') drawEnd--;
            UseRunFont(runs[i]);
            mac::RGBForeColor(&runs[i].color);
            if (drawEnd > at) mac::DrawText(text.data() + at, 0, SInt16(std::min<SInt32>(drawEnd - at, 32767)));
            at = end;
        }
        if (!active) continue;
        if (selStart != selEnd) {
            SInt32 a = std::max(selStart, line.start), b = std::min(selEnd, line.end);
            if (a < b) {
                Rect hi{band.top, SInt16(line.left + Width(line.start, a)), band.bottom,
                        SInt16(line.left + Width(line.start, b))};
                proc(kInvertVerb, &hi);
            }
        } else if (caretOn && selStart >= line.start &&
                   (selStart < line.end || (selStart == line.end && &line == &lines.back()))) {
            SInt16 x = SInt16(line.left + Width(line.start, selStart));
            Rect caret{band.top, x, band.bottom, SInt16(x + 1)};
            proc(kInvertVerb, &caret);
        }
    }
    mac::SetClip(saved);
    mac::DisposeRgn(saved);
}

// --- Drawing in rectangles

void DrawText(const unsigned char* text, Rect* rect, TextStyle* style, SInt16 just, bool erase)
{
    if (!text || !rect) return;
    TextEditRecord te(*rect, *rect);
    if (!erase) te.rectProc = NoEraseRectProc;
    te.SetText(text + 1, text[0]);
    te.SelectAll();
    te.SetJust(just);
    if (style) te.SetStyle(doAll, style, true);
}

namespace {

// Loads the 'TEXT' and 'styl' resources `name` into the record; false (and
// the text left alone) when the text is missing. A missing style is fatal; a
// damaged one is reported and the text kept plain.
bool LoadStyledText(TextEditRecord& te, const unsigned char* name, const unsigned char* caller)
{
    Ptr textData = nullptr;
    if (LoadData_Name(&textData, kTextType, name) != 0 || !textData) return false;
    Ptr styleData = nullptr;
    dataPARAMS.reportErrors = 0;
    OSErr err = LoadData_Name(&styleData, kStyleType, name);
    if (err != 0 || !styleData) {
        DisposeData(&textData);
        ReportResError(caller);
        return false;
    }
    te.SetText(textData, SInt32(mac::GetPtrSize(textData)));
    std::vector<StyleRun> scrap;
    if (ParseStyleScrap(reinterpret_cast<const UInt8*>(styleData), SInt32(mac::GetPtrSize(styleData)), &scrap))
        te.UseStyleScrap(0, te.Length(), scrap, false);
    else
        ErrorDialog("The text's style information is damaged."_p, caller, 0, 0);
    DisposeData(&textData);
    DisposeData(&styleData);
    return true;
}

}  // namespace

void PlaceText(const unsigned char* name, Rect* rect)
{
    if (!name || !rect) return;
    TextEditRecord te(*rect, *rect);
    if (LoadStyledText(te, name, "PlaceText()"_p)) te.Update();
}

// --- Gradients

mac::RGBColor GradientColor(const mac::RGBColor& first, const mac::RGBColor& second, SInt32 i, SInt32 n)
{
    if (n <= 0) return first;
    auto mix = [&](UInt16 a, UInt16 b) { return UInt16(SInt32(a) + (SInt32(b) - SInt32(a)) * i / n); };
    return mac::RGBColor{mix(first.red, second.red), mix(first.green, second.green), mix(first.blue, second.blue)};
}

void ApplyGradient(TextEditRecord& te, const mac::RGBColor& first, const mac::RGBColor& second)
{
    const SInt32 n = te.selEnd - te.selStart;
    for (SInt32 i = 0; i < n; i++) {
        TextStyle s{};
        s.tsColor = GradientColor(first, second, i, n);
        te.SetStyleRange(te.selStart + i, te.selStart + i + 1, doColor, s);
    }
}

void ApplyWordGradient(TextEditRecord& te, const mac::RGBColor& first, const mac::RGBColor& second, bool (*stop)())
{
    SInt32 at = te.selStart;
    while (at < te.selEnd) {
        while (at < te.selEnd && te.text[size_t(at)] == ' ') at++;
        SInt32 end = at;
        while (end < te.selEnd && te.text[size_t(end)] != ' ') end++;
        const SInt32 m = end - at;
        for (SInt32 j = 0; j < m; j++) {
            TextStyle s{};
            s.tsColor = GradientColor(first, second, j, m);
            te.SetStyleRange(at + j, at + j + 1, doColor, s);
        }
        at = end;
        if (m && stop && stop()) break;
    }
}

// --- The colour picker

Rect ColorSwatchRect(SInt16 index)
{
    const SInt16 column = SInt16(index % 32), row = SInt16(index / 32);
    return Rect{SInt16(2 + 12 * row), SInt16(2 + 12 * column), SInt16(14 + 12 * row), SInt16(14 + 12 * column)};
}

SInt16 ColorSwatchAt(Point p)
{
    for (SInt16 i = 255; i >= 0; i--) {
        Rect r = ColorSwatchRect(i);
        if (mac::PtInRect(p, &r)) return i;
    }
    return -1;
}

namespace {

const Rect kPickerFrame{0, 0, 100, 388};
const Rect kPickerLabel{100, 0, 124, 48};

void PaintSwatch(SInt16 i)
{
    Rect r = ColorSwatchRect(i);
    mac::RGBColor c = ClutColor(i);
    if (mainCLUT) {
        mac::RGBForeColor(&c);
        mac::PaintRect(&r);
    }
}

// Black around the swatch, colour 0 one pixel inside.
void FrameSwatch(SInt16 i, bool inner0 = true)
{
    Rect r = ColorSwatchRect(i);
    mac::RGBColor black{0, 0, 0};
    mac::RGBForeColor(&black);
    mac::FrameRect(&r);
    mac::InsetRect(&r, 1, 1);
    mac::RGBColor zero = inner0 ? ClutColor(0) : black;
    mac::RGBForeColor(&zero);
    mac::FrameRect(&r);
}

void ShowLabel(SInt16 i)
{
    mac::EraseRect(&kPickerLabel);
    if (i < 0) return;
    mac::RGBColor black{0, 0, 0};
    mac::RGBForeColor(&black);
    Str255 number{};
    AddNumToString(i, number);
    mac::FontInfo fi{};
    mac::GetFontInfo(&fi);
    mac::MoveTo(kPickerLabel.left, SInt16(kPickerLabel.top + 6 + fi.ascent));
    mac::DrawString(number);
}

void WaitButtonUp()
{
    while (Button2()) ::GetEvent(kPickerMask, nullptr);
}

}  // namespace

SInt16 GetColorDialog(UInt8 current)
{
    Rect bounds = DlogPosition(388, 124, 0);
    mac::WindowRef window = NewStandardDialog(&bounds, "\0"_p, false);
    if (!window) return -1;
    Rect port = GetWindowPortRect(window);
    Rect cancel = ButtonPosition_Dlog(&port, 0);
    NewDialogControl(window, &cancel, kControlPushButtonProc, "Cancel"_p, 0, 0, 1);
    const bool wasVisible = mac::CursorIsVisible();
    mac::SetThemeCursor(mac::kThemeArrowCursor);
    mac::ShowCursor();
    mac::ShowWindow(window);
    PushPort();
    SetPort_Window(window);
    {
        SavedPen pen;
        for (SInt16 i = 0; i < 256; i++) PaintSwatch(i);
        FrameSwatch(current);
        mac::RGBColor black{0, 0, 0};
        mac::RGBForeColor(&black);
        mac::FrameRect(&kPickerFrame);
    }
    mac::FlushEvents(kPickerMask, 0);

    SInt16 result = -1, hover = -1;
    for (;;) {
        mac::EventRecord e{};
        ::GetEvent(kPickerMask, &e);
        SavedPen pen;
        Point p{};
        mac::GetMouse(&p);
        SInt16 cell = ColorSwatchAt(p);
        if (cell != hover) {
            if (hover >= 0 && hover != current) PaintSwatch(hover);
            ShowLabel(-1);
            if (cell >= 0) {
                FrameSwatch(cell);
                ShowLabel(cell);
            }
            hover = cell;
        }
        if ((e.what == mac::keyDown || e.what == mac::autoKey) && (e.message & 0xFF) == 27) break;
        if (e.what != mac::mouseDown) continue;
        // Track the press: the swatch under the mouse is framed.
        SInt16 pressed = ColorSwatchAt(p);
        if (pressed >= 0) FrameSwatch(pressed);
        while (StillDown2()) {
            ::GetEvent(kPickerMask, nullptr);
            mac::GetMouse(&p);
            SInt16 now = ColorSwatchAt(p);
            if (now == pressed) continue;
            if (pressed >= 0 && pressed != current) PaintSwatch(pressed);
            if (now >= 0) FrameSwatch(now);
            pressed = now;
        }
        mac::GetMouse(&p);
        SInt16 released = ColorSwatchAt(p);
        if (released < 0) {
            // Outside every swatch, the Cancel button included.
            mac::SysBeep(1);
            WaitButtonUp();
            continue;
        }
        FrameSwatch(released);
        WaitButtonUp();
        for (int flash = 0; flash < 3; flash++) {
            FrameSwatch(released, true);
            mac::Delay(3, nullptr);
            FrameSwatch(released, false);
            mac::Delay(3, nullptr);
        }
        result = released;
        break;
    }
    PopPort();
    mac::DisposeWindow(window);
    if (!wasVisible) mac::HideCursor();
    mac::FlushEvents(kPickerMask, 0);
    return result;
}

// --- The editor

namespace {

bool MouseHeld() { return Button2(); }

void AfterDialog(TextEditRecord& te, SInt32 selStart, SInt32 selEnd)
{
    te.SetSelect(selStart, selEnd);
    mac::SetThemeCursor(kThemeIBeamCursor);
    WaitButtonUp();
}

// Asks for a text in the input dialog made 256 wider and 96 taller; true on OK.
bool AskText(const unsigned char* prompt, unsigned char* text)
{
    dlogPARAMS.width = SInt16(dlogPARAMS.width + 256);
    dlogPARAMS.height = SInt16(dlogPARAMS.height + 96);
    dlogPARAMS.limitText = 1;
    return InputDialog(prompt, text) == kOKCommand;
}

// One colour from the picker, with the background white while it is open.
bool PickColor(mac::RGBColor* out)
{
    mac::RGBColor white{0xFFFF, 0xFFFF, 0xFFFF}, back{};
    mac::GetBackColor(&back);
    mac::RGBBackColor(&white);
    SInt16 index = GetColorDialog(0);
    mac::RGBBackColor(&back);
    if (index < 0) return false;
    *out = ClutColor(index);
    return true;
}

void Command(TextEditRecord& te, UInt8 key, const unsigned char* name)
{
    const SInt32 a = te.selStart, b = te.selEnd;
    TextStyle s{};
    auto face = [&](mac::Style f) {
        s.tsFace = f;
        te.SetStyle(doFace, &s, true);
    };
    switch (key) {
    case 'a': te.SelectAll(); te.Update(); break;
    case 'c': te.Copy(); break;
    case 'x': te.Cut(); te.Update(); break;
    case 'v': te.Paste(); te.Update(); break;
    case 'b': face(mac::bold); break;
    case 'i': face(mac::italic); break;
    case 'u': face(mac::underline); break;
    case 'o': face(mac::outline); break;
    case 'h': face(mac::shadow); break;
    case ',': face(mac::condense); break;
    case '.': face(mac::extend); break;
    case 'p': face(0); break;
    case 'f': {
        Str255 text{};
        CopyString("Geneva"_p, text);
        if (AskText("Set text font to:"_p, text)) {
            te.SetSelect(a, b);
            mac::GetFNum(text, &s.tsFont);
            te.SetStyle(doFont, &s, true);
        }
        AfterDialog(te, a, b);
        break;
    }
    case 't': {
        Str255 text{};
        CopyString("12"_p, text);
        if (AskText("Set font size to:"_p, text)) {
            te.SetSelect(a, b);
            s.tsSize = SInt16(NumStr(text));
            te.SetStyle(doSize, &s, true);
        }
        AfterDialog(te, a, b);
        break;
    }
    case 'r':
        if (PickColor(&s.tsColor)) {
            te.SetSelect(a, b);
            te.SetStyle(doColor, &s, true);
        }
        AfterDialog(te, a, b);
        break;
    case '1':
    case '2': {
        mac::RGBColor first{}, second{};
        bool ok = PickColor(&first) && PickColor(&second);
        AfterDialog(te, a, b);
        if (ok) {
            if (key == '1')
                ApplyGradient(te, first, second);
            else
                ApplyWordGradient(te, first, second, MouseHeld);
            te.Update();
        }
        break;
    }
    case 'l':
        if (LoadStyledText(te, name, "EditInfoText()"_p)) {
            te.SelectAll();
            te.Update();
        }
        break;
    case 's': {
        Ptr textData = mac::NewPtr(te.Length());
        std::vector<UInt8> scrap = MakeStyleScrap(te.GetStyleScrap(0, te.Length()));
        Ptr styleData = mac::NewPtr(mac::Size(scrap.size()));
        if (textData && styleData) {
            if (te.Length()) std::memcpy(textData, te.text.data(), size_t(te.Length()));
            std::memcpy(styleData, scrap.data(), scrap.size());
            CheckDataError(SaveData_Name(&textData, kTextType, name), "text"_p);
            CheckDataError(SaveData_Name(&styleData, kStyleType, name), "text style"_p);
        }
        DisposeData(&textData);
        DisposeData(&styleData);
        break;
    }
    default: break;
    }
}

}  // namespace

void EditInfoText(Rect* rect, unsigned char* name)
{
    if (!rect) return;
    TextEditRecord te(*rect, *rect);
    mac::FlushEvents(kEditMask, 0);
    te.Activate();
    te.SelectAll();
    te.Update();
    mac::SetThemeCursor(kThemeIBeamCursor);
    mac::ShowCursor();
    for (;;) {
        te.Idle();
        mac::EventRecord e{};
        if (!::GetEvent(kEditMask, &e)) continue;
        if (e.what == mac::mouseDown) {
            Point p = e.where;
            mac::GlobalToLocal(&p);
            if (!mac::PtInRect(p, rect)) continue;
            te.Click(p, (e.modifiers & mac::shiftKey) != 0);
            const SInt32 anchor = te.selStart == te.selEnd ? te.selStart : -1;
            while (StillDown2()) {
                ::GetEvent(kEditMask, nullptr);
                if (anchor < 0) continue;
                Point m{};
                mac::GetMouse(&m);
                SInt32 at = te.OffsetOf(m);
                te.SetSelect(std::min(anchor, at), std::max(anchor, at));
            }
            te.Update();
            continue;
        }
        const UInt8 ch = UInt8(e.message & 0xFF);
        if (e.modifiers & mac::cmdKey) {
            Command(te, ch, name);
            continue;
        }
        if (ch == 3) break;
        te.Key(ch);
        te.Update();
    }
    // The edit scrap stays in teSCRAP for the next paste.
    te.Deactivate();
    te.Update();
}
