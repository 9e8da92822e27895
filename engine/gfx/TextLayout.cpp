#include "engine/gfx/TextLayout.h"

#include <algorithm>

#include "engine/gfx/PixMaps.h"
#include "platform/ColorTables.h"
#include "platform/Fonts.h"
#include "platform/Regions.h"

namespace {

constexpr mac::Style kShadowFace = mac::outline | mac::condense;
constexpr SInt32 kMaxRun = 0x7FFF;  // the most bytes one text call takes

SInt16 Clamp16(SInt32 v) { return SInt16(std::clamp<SInt32>(v, -0x8000, 0x7FFF)); }

// Width of text[start, start + count), measured in runs the text calls take.
SInt32 RunWidth(const char* text, SInt32 start, SInt32 count)
{
    SInt32 width = 0;
    while (count > 0) {
        SInt32 run = std::min(count, kMaxRun);
        width += mac::TextWidth(text + start, 0, SInt16(run));
        start += run;
        count -= run;
    }
    return width;
}

void DrawRun(const char* text, SInt32 start, SInt32 count)
{
    while (count > 0) {
        SInt32 run = std::min(count, kMaxRun);
        mac::DrawText(text + start, 0, SInt16(run));
        start += run;
        count -= run;
    }
}

SInt32 ResolvedLineHeight(SInt16 lineHeight, SInt16 margin)
{
    if (lineHeight >= 0) return lineHeight;
    mac::FontInfo info{};
    mac::GetFontInfo(&info);
    return SInt32(info.ascent) + info.descent + 2 * SInt32(margin);
}

SInt32 InnerWidth(const Rect* rect, SInt16 margin) { return SInt32(rect->right) - rect->left - 2 * SInt32(margin); }

// The line holding byte `index` (already clamped) and the offset it begins at.
// A byte belongs to the line whose bytes include it; the end of the text
// belongs to the last line.
void LocateLine(const char* text, SInt32 len, SInt32 index, SInt32 width, SInt32* line, SInt32* lineStart)
{
    SInt32 start = 0, count = 0;
    while (start < len) {
        SInt32 end = NextLineBreak(text, start, len, width);
        if (index < end || end >= len) break;
        start = end;
        ++count;
    }
    *line = count;
    *lineStart = start;
}

SInt32 ClampIndex(SInt32 index, SInt32 len) { return std::clamp<SInt32>(index, 0, std::max<SInt32>(len, 0)); }

}  // namespace

SInt32 NextLineBreak(const char* text, SInt32 start, SInt32 len, SInt32 width)
{
    if (start >= len) return len;
    SInt32 lineEnd = -1;
    SInt32 pos = start;
    while (pos < len) {
        // The next word, with any spaces in front of it (only the text's first
        // line can start with spaces).
        SInt32 wordEnd = pos;
        while (wordEnd < len && text[wordEnd] == ' ') ++wordEnd;
        while (wordEnd < len && text[wordEnd] != ' ') ++wordEnd;
        // The first word always stays, so that every line advances.
        if (lineEnd >= 0 && RunWidth(text, start, wordEnd - start) > width) break;
        while (wordEnd < len && text[wordEnd] == ' ') ++wordEnd;
        lineEnd = wordEnd;
        pos = wordEnd;
    }
    return lineEnd;
}

SInt32 DrawStringInRect(const char* text, SInt32 len, const Rect* rect, SInt16 lineHeight, SInt16 hScroll,
                        SInt16 vScroll, Boolean clip, SInt16 margin, SInt16 shadowIndex)
{
    mac::FontInfo info{};
    mac::GetFontInfo(&info);
    const SInt32 height = ResolvedLineHeight(lineHeight, margin);
    const SInt32 width = InnerWidth(rect, margin);
    const SInt32 rectHeight = SInt32(rect->bottom) - rect->top;
    const SInt16 penH = Clamp16(SInt32(rect->left) + margin - hScroll);

    mac::RgnHandle savedClip = nullptr;
    if (clip) {
        savedClip = mac::NewRgn();
        mac::GetClip(savedClip);
        mac::ClipRect(rect);
    }

    SInt32 lines = 0;
    for (SInt32 start = 0; text && start < len; ++lines) {
        const SInt32 end = NextLineBreak(text, start, len, width);
        const SInt32 top = lines * height - vScroll;
        const bool visible = !clip || (height >= 1 && top < rectHeight);
        if (visible) {
            const SInt16 penV = Clamp16(SInt32(rect->top) + top + margin + info.ascent);
            if (shadowIndex != -1) {
                mac::CGrafPtr port = nullptr;
                mac::GDHandle device = nullptr;
                mac::GetGWorld(&port, &device);
                const mac::Style face = mac::GetPortTextFace(port);
                mac::RGBColor fore;
                mac::GetForeColor(&fore);
                if (mainCLUT && *mainCLUT && shadowIndex >= 0 && shadowIndex <= (*mainCLUT)->ctSize) {
                    const mac::RGBColor shade = (*mainCLUT)->ctTable[shadowIndex].rgb;
                    mac::RGBForeColor(&shade);
                }
                mac::TextFace(mac::StyleParameter(face | kShadowFace));
                mac::MoveTo(penH, penV);
                DrawRun(text, start, end - start);
                mac::TextFace(face);
                mac::RGBForeColor(&fore);
            }
            mac::MoveTo(penH, penV);
            DrawRun(text, start, end - start);
        }
        start = end;
    }

    if (clip) {
        mac::SetClip(savedClip);
        mac::DisposeRgn(savedClip);
    }
    return lines;
}

SInt32 MeasureStringLines(const char* text, SInt32 len, SInt16 width)
{
    // What DrawStringInRect counts for a rect of no height with no line
    // height, which draws nothing; counted here without touching the port.
    SInt32 lines = 0;
    for (SInt32 start = 0; text && start < len; ++lines) start = NextLineBreak(text, start, len, width);
    return lines;
}

SInt32 FindLineOfCharInString(const char* text, SInt32 len, SInt32 index, SInt16 width)
{
    SInt32 line = 0, start = 0;
    if (text) LocateLine(text, len, ClampIndex(index, len), width, &line, &start);
    return line;
}

SInt32 FindWrapOfCharInString(const char* text, SInt32 len, SInt32 index, SInt16 width)
{
    SInt32 line = 0, start = 0;
    if (text) LocateLine(text, len, ClampIndex(index, len), width, &line, &start);
    return start;
}

SInt32 FindColumnOfCharInString(const char* text, SInt32 len, SInt32 index, SInt16 width)
{
    return ClampIndex(index, len) - FindWrapOfCharInString(text, len, index, width);
}

SInt32 FindWrapOfLineInString(const char* text, SInt32 len, SInt32 line, SInt16 width)
{
    if (line <= 0) return 0;
    if (!text || len <= 0) return std::max<SInt32>(len, 0);
    SInt32 start = 0;
    for (SInt32 n = 0; n < line && start < len; ++n) start = NextLineBreak(text, start, len, width);
    return start;
}

void FindBoundsOfCharInString(const char* text, SInt32 len, SInt32 index, const Rect* rect, SInt16 lineHeight,
                              SInt16 hScroll, SInt16 vScroll, SInt16 margin, Rect* bounds)
{
    index = ClampIndex(index, len);
    const SInt32 height = ResolvedLineHeight(lineHeight, margin);
    SInt32 line = 0, start = 0;
    if (text) LocateLine(text, len, index, InnerWidth(rect, margin), &line, &start);

    const SInt32 left = SInt32(rect->left) + margin + (text ? RunWidth(text, start, index - start) : 0) - hScroll;
    const SInt32 charWidth = (text && index < len) ? mac::CharWidth(SInt16(UInt8(text[index]))) : 0;
    const SInt32 top = SInt32(rect->top) + line * height + margin - vScroll;
    const SInt32 bottom = SInt32(rect->top) + (line + 1) * height - margin - vScroll;
    bounds->left = Clamp16(left);
    bounds->right = Clamp16(left + charWidth);
    bounds->top = Clamp16(top);
    bounds->bottom = Clamp16(bottom);
}

SInt32 FindCharByPointInString(const char* text, SInt32 len, Point point, const Rect* rect, SInt16 lineHeight,
                               SInt16 hScroll, SInt16 vScroll, SInt16 margin)
{
    const SInt32 v = SInt32(point.v) + vScroll;
    const SInt32 h = SInt32(point.h) + hScroll;
    if (v < rect->top || !text || len <= 0) return 0;

    const SInt32 height = ResolvedLineHeight(lineHeight, margin);
    const SInt32 line = height > 0 ? (v - rect->top) / height : 0;
    const SInt16 width = Clamp16(InnerWidth(rect, margin));
    const SInt32 first = FindWrapOfLineInString(text, len, line, width);
    const SInt32 last = FindWrapOfLineInString(text, len, line + 1, width);

    const SInt32 x = h - (SInt32(rect->left) + margin);
    SInt32 shorter = 0;
    for (SInt32 n = 0; first + n <= last; ++n) {
        const SInt32 w = RunWidth(text, first, n);
        if (w > x) return (n > 0 && x - shorter < w - x) ? first + n - 1 : first + n;
        shorter = w;
    }
    return last;
}

SInt16 FontHeight()
{
    mac::FontInfo info{};
    mac::GetFontInfo(&info);
    return SInt16(info.ascent + info.descent + info.leading);
}
