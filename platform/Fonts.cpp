#include "platform/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/OSUtils.h"
#include "platform/QuickDrawInternal.h"

namespace mac {

namespace {

constexpr SInt16 kDefaultSize = 12;

// The DejaVu faces that stand in for the system's fonts.
enum Substitute : UInt8 { kSans, kSansMono, kSerif, kSubstituteCount };

struct FontEntry {
    SInt16 number;
    const char* name;  // Mac Roman
    Substitute family;
    bool bold;
    bool italic;
};

// The first entry of a number gives its name; applFont shares Geneva's face.
constexpr FontEntry kFonts[] = {
    {0, "Chicago", kSans, true, false},
    {1, "Geneva", kSans, false, false},
    {2, "New York", kSerif, false, false},
    {3, "Geneva", kSans, false, false},
    {4, "Monaco", kSansMono, false, false},
    {20, "Apple Chancery", kSerif, false, true},
    {21, "Blackmoor LET", kSerif, true, false},
    {22, "\xA5" "BlackChancery", kSerif, true, true},
    {23, "\xA5" "Berlin", kSans, true, false},
    {24, "\xA5" "Hobo", kSans, true, true},
    {25, "\xA5" "Park Avenue", kSerif, false, true},
    {26, "GH Dialog Font", kSans, false, false},
};

const FontEntry* EntryOf(SInt16 number)
{
    for (const FontEntry& e : kFonts)
        if (e.number == number) return &e;
    return nullptr;
}

struct FamilyNames {
    const char* family;
    const char* files[4];  // regular, bold, italic, bold italic
};
constexpr FamilyNames kFamilies[kSubstituteCount] = {
    {"DejaVu Sans", {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}},
    {"DejaVu Sans Mono",
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"}},
    {"DejaVu Serif",
     {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"}},
};

// One rendered glyph: its coverage bitmap placed relative to the pen on the
// baseline, and how far it moves the pen.
struct Glyph {
    SInt32 left = 0;  // bitmap column 0 is pen + left
    SInt32 top = 0;   // bitmap row 0 is baseline - top
    SInt32 width = 0;
    SInt32 rows = 0;
    SInt32 advance = 0;
    std::vector<UInt8> coverage;
};

// The glyphs of one face at one size, with the synthetic bold and slant the
// face lacks.
struct Strike {
    FontInfo info{};
    std::array<std::unique_ptr<Glyph>, 256> glyphs{};
};

struct FaceFile {
    FT_Face face = nullptr;
    bool bold = false;    // the file is the bold face
    bool italic = false;  // the file is the italic face
};

class FontSystem {
public:
    ~FontSystem()
    {
        strikes_.clear();
        for (auto& [key, file] : files_)
            if (file.face) FT_Done_Face(file.face);
        if (library_) FT_Done_FreeType(library_);
        if (fontConfig_) FcConfigDestroy(fontConfig_);
    }

    // The strike for the font, size and face, or null when there is no font
    // file to draw with.
    Strike* StrikeFor(SInt16 number, SInt16 size, Style face)
    {
        const FontEntry* entry = EntryOf(number);
        if (!entry) entry = EntryOf(systemFont);
        bool wantBold = entry->bold || (face & bold);
        bool wantItalic = entry->italic || (face & italic);
        FaceFile* file = FileFor(entry->family, wantBold, wantItalic);
        if (!file) return nullptr;
        bool fakeBold = wantBold && !file->bold;
        bool fakeItalic = wantItalic && !file->italic;
        auto key = std::make_tuple(file->face, size, fakeBold, fakeItalic);
        auto it = strikes_.find(key);
        if (it != strikes_.end()) return it->second.get();
        if (FT_Set_Pixel_Sizes(file->face, 0, FT_UInt(size)) != 0) return nullptr;
        auto strike = std::make_unique<Strike>();
        const FT_Size_Metrics& m = file->face->size->metrics;
        SInt32 ascent = SInt32((m.ascender + 63) >> 6);
        SInt32 descent = SInt32((-m.descender + 63) >> 6);
        SInt32 height = SInt32((m.height + 63) >> 6);
        strike->info.ascent = SInt16(ascent);
        strike->info.descent = SInt16(descent);
        strike->info.widMax = SInt16((m.max_advance + 63) >> 6);
        strike->info.leading = SInt16(std::max<SInt32>(0, height - ascent - descent));
        Strike* result = strike.get();
        strikes_.emplace(key, std::move(strike));
        return result;
    }

    const Glyph& GlyphFor(Strike* strike, SInt16 number, SInt16 size, Style face, UInt8 c)
    {
        if (strike->glyphs[c]) return *strike->glyphs[c];
        auto glyph = std::make_unique<Glyph>();
        Render(number, size, face, c, *glyph);
        strike->glyphs[c] = std::move(glyph);
        return *strike->glyphs[c];
    }

private:
    FaceFile* FileFor(Substitute family, bool wantBold, bool wantItalic)
    {
        auto key = std::make_tuple(family, wantBold, wantItalic);
        auto it = files_.find(key);
        if (it != files_.end()) return it->second.face ? &it->second : nullptr;
        FaceFile& file = files_[key];
        if (!library_ && !triedLibrary_) {
            triedLibrary_ = true;
            if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
        }
        if (!library_) return nullptr;
        auto open = [&](const std::string& path) {
            FT_Face face = nullptr;
            if (FT_New_Face(library_, path.c_str(), 0, &face) != 0) return false;
            if (!FT_IS_SCALABLE(face)) {
                FT_Done_Face(face);
                return false;
            }
            file.face = face;
            file.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
            file.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
            return true;
        };
        // The face's own file at its usual Debian path first: setting up
        // fontconfig (its configuration read, the font folders scanned)
        // costs more than all of start-up's text, and only a system that
        // keeps the faces elsewhere needs it.
        const FamilyNames& names = kFamilies[family];
        if (open(std::string(kDebianFonts) + names.files[StyleIndex(wantBold, wantItalic)])) return &file;
        for (const std::string& path : Candidates(family, wantBold, wantItalic))
            if (open(path)) return &file;
        return nullptr;
    }

    static constexpr const char* kDebianFonts = "/usr/share/fonts/truetype/dejavu/";
    static std::size_t StyleIndex(bool bold, bool italic) { return (bold ? 1 : 0) + (italic ? 2 : 0); }

    // Font files to try where the face is not at its usual path, best first:
    // what fontconfig matches for the family and style (when it gives a
    // DejaVu face), then the family's regular face at the usual path.
    std::vector<std::string> Candidates(Substitute family, bool wantBold, bool wantItalic)
    {
        std::vector<std::string> paths;
        const FamilyNames& names = kFamilies[family];
        // A configuration of our own rather than fontconfig's shared one,
        // which would live until the program ends.
        if (!fontConfig_ && !triedFontConfig_) {
            triedFontConfig_ = true;
            fontConfig_ = FcInitLoadConfigAndFonts();
        }
        if (fontConfig_) {
            FcPattern* pattern = FcPatternCreate();
            if (pattern) {
                FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(names.family));
                FcPatternAddInteger(pattern, FC_WEIGHT, wantBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
                FcPatternAddInteger(pattern, FC_SLANT, wantItalic ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
                FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
                // Weight, slant and width are all given, so the defaults
                // FcDefaultSubstitute would add are not needed.
                FcConfigSubstitute(fontConfig_, pattern, FcMatchPattern);
                FcResult result = FcResultNoMatch;
                FcPattern* match = FcFontMatch(fontConfig_, pattern, &result);
                if (match) {
                    FcChar8* file = nullptr;
                    FcChar8* matchedFamily = nullptr;
                    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                        FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
                        std::strcmp(reinterpret_cast<const char*>(matchedFamily), names.family) == 0)
                        paths.emplace_back(reinterpret_cast<const char*>(file));
                    FcPatternDestroy(match);
                }
                FcPatternDestroy(pattern);
            }
        }
        paths.push_back(std::string(kDebianFonts) + names.files[0]);
        return paths;
    }

    void Render(SInt16 number, SInt16 size, Style face, UInt8 c, Glyph& glyph)
    {
        const FontEntry* entry = EntryOf(number);
        if (!entry) entry = EntryOf(systemFont);
        bool wantBold = entry->bold || (face & bold);
        bool wantItalic = entry->italic || (face & italic);
        FaceFile* file = FileFor(entry->family, wantBold, wantItalic);
        if (!file) return;
        FT_Face ft = file->face;
        if (FT_Set_Pixel_Sizes(ft, 0, FT_UInt(size)) != 0) return;
        if (FT_Load_Char(ft, MacRomanToUnicodeChar(c), FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) return;
        FT_GlyphSlot slot = ft->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
        FT_Pos extra = 0;
        if (wantBold && !file->bold) {
            extra = std::max<FT_Pos>(64, size * 64 / 24);
            FT_Outline_Embolden(&slot->outline, extra);
        }
        if (wantItalic && !file->italic) {
            FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};  // about 12 degrees
            FT_Outline_Transform(&slot->outline, &shear);
        }
        glyph.advance = SInt32((slot->advance.x + extra + 32) >> 6);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
        const FT_Bitmap& bm = slot->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = SInt32(bm.width);
        glyph.rows = SInt32(bm.rows);
        glyph.coverage.resize(std::size_t(glyph.width) * std::size_t(glyph.rows));
        for (SInt32 y = 0; y < glyph.rows; ++y) {
            const unsigned char* src = bm.buffer + SInt64(y) * bm.pitch;
            std::memcpy(glyph.coverage.data() + std::size_t(y) * std::size_t(glyph.width), src,
                        std::size_t(glyph.width));
        }
    }

    FT_Library library_ = nullptr;
    bool triedLibrary_ = false;
    FcConfig* fontConfig_ = nullptr;
    bool triedFontConfig_ = false;
    std::map<std::tuple<Substitute, bool, bool>, FaceFile> files_;
    std::map<std::tuple<FT_Face, SInt16, bool, bool>, std::unique_ptr<Strike>> strikes_;
};

FontSystem& Fonts()
{
    static FontSystem fonts;
    return fonts;
}

// The current port's text settings.
struct TextStyle {
    SInt16 font;
    SInt16 size;
    Style face;
    Strike* strike;  // null: the fallback measures, nothing drawn
};

TextStyle CurrentStyle()
{
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    TextStyle s{};
    s.font = port ? port->txFont : systemFont;
    s.size = port && port->txSize > 0 ? std::min<SInt16>(port->txSize, 255) : kDefaultSize;
    s.face = port ? port->txFace : normal;
    s.strike = Fonts().StrikeFor(s.font, s.size, s.face);
    return s;
}

SInt32 FallbackAdvance(SInt16 size) { return std::max<SInt32>(1, size / 2); }

SInt32 Advance(TextStyle& s, UInt8 c)
{
    if (!s.strike) return FallbackAdvance(s.size);
    return Fonts().GlyphFor(s.strike, s.font, s.size, s.face, c).advance;
}

SInt32 Measure(TextStyle& s, const UInt8* text, SInt32 count)
{
    SInt32 width = 0;
    for (SInt32 i = 0; i < count; ++i) width += Advance(s, text[i]);
    return width;
}

FontInfo InfoOf(const TextStyle& s)
{
    if (s.strike) return s.strike->info;
    return FontInfo{SInt16(s.size - s.size / 4), SInt16(s.size / 4), SInt16(FallbackAdvance(s.size)), 0};
}

SInt16 Clamp16(SInt32 v) { return SInt16(std::clamp<SInt32>(v, -32768, 32767)); }

// Where text lands: the port's pixmap, limited to its bounds and port rect,
// and its clip region.
struct Canvas {
    PixMap* pm = nullptr;
    Rect limit{};
    const Region* clip = nullptr;
    RGBColor fore{};
    UInt32 forePixel = 0;

    // The spans of row y that may be painted, in local coordinates.
    void RowSpans(SInt32 y, std::vector<SInt32>& out) const
    {
        out.clear();
        if (y < limit.top || y >= limit.bottom) return;
        if (!clip) {
            out.push_back(limit.left);
            out.push_back(limit.right);
            return;
        }
        for (const RgnBand& band : clip->bands) {
            if (y < band.top || y >= band.bottom) continue;
            const SInt32* xs = clip->Spans(band);
            for (UInt32 i = 0; i < band.count; i += 2) {
                SInt32 from = std::max<SInt32>(xs[i], limit.left), to = std::min<SInt32>(xs[i + 1], limit.right);
                if (from < to) {
                    out.push_back(from);
                    out.push_back(to);
                }
            }
            return;
        }
    }

    UInt8* Row(SInt32 y) const
    {
        return reinterpret_cast<UInt8*>(pm->baseAddr) + SInt64(y - pm->bounds.top) * (pm->rowBytes & 0x7FFF);
    }

    // Sets the pixel's colour bits to value.
    void Store(SInt32 x, SInt32 y, UInt32 value) const
    {
        UInt8* row = Row(y);
        SInt32 i = x - pm->bounds.left;
        if (pm->pixelSize == 8)
            row[i] = UInt8(value);
        else if (pm->pixelSize == 16)
            reinterpret_cast<UInt16*>(row)[i] = UInt16(value);
        else
            reinterpret_cast<UInt32*>(row)[i] = value;
    }

    // Blends the foreground colour over the pixel by coverage a (1..255).
    void Blend(SInt32 x, SInt32 y, UInt32 a) const
    {
        if (a >= 255) {
            Store(x, y, forePixel);
            return;
        }
        UInt8* row = Row(y);
        SInt32 i = x - pm->bounds.left;
        auto mix = [a](UInt32 d, UInt32 f) { return (d * (255 - a) + f * a + 127) / 255; };
        if (pm->pixelSize == 16) {
            UInt16& p = reinterpret_cast<UInt16*>(row)[i];
            UInt32 f = forePixel;
            p = UInt16(mix((p >> 10) & 31, (f >> 10) & 31) << 10 | mix((p >> 5) & 31, (f >> 5) & 31) << 5 |
                       mix(p & 31, f & 31));
        } else if (pm->pixelSize == 32) {
            UInt32& p = reinterpret_cast<UInt32*>(row)[i];
            UInt32 f = forePixel;
            p = mix((p >> 16) & 255, (f >> 16) & 255) << 16 | mix((p >> 8) & 255, (f >> 8) & 255) << 8 |
                mix(p & 255, f & 255);
        } else {
            RGBColor d = ColorOfPixel(8, pm->pmTable, row[i]);
            RGBColor c{UInt16(mix(d.red, fore.red)), UInt16(mix(d.green, fore.green)), UInt16(mix(d.blue, fore.blue))};
            row[i] = UInt8(PixelOfColor(8, pm->pmTable, c));
        }
    }
};

bool CanvasOf(CGrafPtr port, Canvas* c)
{
    if (!port || !port->portPixMap || !*port->portPixMap) return false;
    PixMap* pm = *port->portPixMap;
    if (!pm->baseAddr || (pm->pixelSize != 8 && pm->pixelSize != 16 && pm->pixelSize != 32)) return false;
    if (!SectRect(&pm->bounds, &port->portRect, &c->limit)) return false;
    c->pm = pm;
    c->clip = port->clipRgn.get();
    c->fore = port->rgbFgColor;
    c->forePixel = PixelOfColor(pm->pixelSize, pm->pmTable, port->rgbFgColor);
    return true;
}

// Paints value over [left, right) x [top, bottom), clipped.
void FillBox(const Canvas& c, SInt32 left, SInt32 top, SInt32 right, SInt32 bottom, UInt32 value)
{
    std::vector<SInt32> spans;
    for (SInt32 y = top; y < bottom; ++y) {
        c.RowSpans(y, spans);
        for (std::size_t i = 0; i < spans.size(); i += 2)
            for (SInt32 x = std::max(left, spans[i]); x < std::min(right, spans[i + 1]); ++x) c.Store(x, y, value);
    }
}

void DrawGlyph(const Canvas& c, const Glyph& g, SInt32 penH, SInt32 baseline)
{
    std::vector<SInt32> spans;
    SInt32 x0 = penH + g.left, y0 = baseline - g.top;
    for (SInt32 row = 0; row < g.rows; ++row) {
        SInt32 y = y0 + row;
        c.RowSpans(y, spans);
        const UInt8* cov = g.coverage.data() + std::size_t(row) * std::size_t(g.width);
        for (std::size_t i = 0; i < spans.size(); i += 2) {
            SInt32 from = std::max(x0, spans[i]), to = std::min(x0 + g.width, spans[i + 1]);
            for (SInt32 x = from; x < to; ++x)
                if (UInt32 a = cov[x - x0]) c.Blend(x, y, a);
        }
    }
}

void Draw(const UInt8* text, SInt32 count)
{
    if (!text || count <= 0) return;
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    if (!port) return;
    TextStyle s = CurrentStyle();
    SInt32 penH = port->pnLoc.h, baseline = port->pnLoc.v;
    SInt32 width = Measure(s, text, count);
    Canvas canvas;
    if (s.strike && CanvasOf(port, &canvas)) {
        FontInfo info = InfoOf(s);
        if (port->txMode == srcCopy) {
            UInt32 back = PixelOfColor(canvas.pm->pixelSize, canvas.pm->pmTable, port->rgbBkColor);
            FillBox(canvas, penH, baseline - info.ascent, penH + width, baseline + info.descent, back);
        }
        SInt32 h = penH;
        for (SInt32 i = 0; i < count; ++i) {
            const Glyph& g = Fonts().GlyphFor(s.strike, s.font, s.size, s.face, text[i]);
            DrawGlyph(canvas, g, h, baseline);
            h += g.advance;
        }
        if (s.face & underline) FillBox(canvas, penH, baseline + 1, penH + width, baseline + 2, canvas.forePixel);
    }
    port->pnLoc.h = Clamp16(penH + width);
}

}  // namespace

void GetFNum(ConstStr255Param name, SInt16* familyID)
{
    if (!familyID) return;
    *familyID = systemFont;
    if (!name) return;
    for (const FontEntry& e : kFonts) {
        if (EqualMacRomanIgnoringCase(name + 1, name[0], reinterpret_cast<const UInt8*>(e.name), std::strlen(e.name))) {
            *familyID = e.number;
            return;
        }
    }
}

void GetFontName(SInt16 familyID, Str255 name)
{
    if (!name) return;
    name[0] = 0;
    const FontEntry* e = EntryOf(familyID);
    if (!e) return;
    std::size_t n = std::strlen(e->name);
    name[0] = UInt8(n);
    std::memcpy(name + 1, e->name, n);
}

void DrawString(ConstStr255Param s)
{
    if (s) Draw(s + 1, s[0]);
}

void DrawText(const void* textBuf, SInt16 firstByte, SInt16 byteCount)
{
    if (textBuf) Draw(static_cast<const UInt8*>(textBuf) + firstByte, byteCount);
}

void DrawChar(SInt16 ch)
{
    UInt8 c = UInt8(ch);
    Draw(&c, 1);
}

SInt16 StringWidth(ConstStr255Param s)
{
    if (!s) return 0;
    TextStyle style = CurrentStyle();
    return Clamp16(Measure(style, s + 1, s[0]));
}

SInt16 TextWidth(const void* textBuf, SInt16 firstByte, SInt16 byteCount)
{
    if (!textBuf || byteCount <= 0) return 0;
    TextStyle style = CurrentStyle();
    return Clamp16(Measure(style, static_cast<const UInt8*>(textBuf) + firstByte, byteCount));
}

SInt16 CharWidth(SInt16 ch)
{
    TextStyle style = CurrentStyle();
    return Clamp16(Advance(style, UInt8(ch)));
}

void GetFontInfo(FontInfo* info)
{
    if (!info) return;
    *info = InfoOf(CurrentStyle());
}

}  // namespace mac
