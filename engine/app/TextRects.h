// Styled text in rectangles of the current port: DrawText draws a string with
// one style and a justification, optionally without erasing what lies behind
// it (help boxes, handbook pages); PlaceText draws a styled text stored as a
// 'TEXT' and a 'styl' resource of one name; EditInfoText is an in-place
// editor with which such a text is composed and saved (an authoring tool);
// GetColorDialog is its 256-swatch colour picker.
//
// The styled text is held and drawn by TextEditRecord, a small styled
// text-edit model: the characters (Mac Roman), runs of font, face, size and
// colour, a selection, a justification, and word-wrapped lines in a
// destination rectangle, drawn clipped to a view rectangle.
#pragma once

#include <string>
#include <vector>

#include "platform/Fonts.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// A text style: font, face, size and colour.
struct TextStyle {
    SInt16 tsFont;
    mac::Style tsFace;
    UInt8 filler;
    SInt16 tsSize;
    mac::RGBColor tsColor;
};

// Which attributes of a TextStyle SetStyle applies.
constexpr SInt16 doFont = 1;
constexpr SInt16 doFace = 2;
constexpr SInt16 doSize = 4;
constexpr SInt16 doColor = 8;
constexpr SInt16 doAll = 15;

// Justifications.
constexpr SInt16 teFlushDefault = 0;
constexpr SInt16 teCenter = 1;
constexpr SInt16 teFlushRight = -1;
constexpr SInt16 teFlushLeft = -2;

// What a rectangle-drawing routine is asked to do.
using GrafVerb = SInt16;
constexpr GrafVerb kFrameVerb = 0;
constexpr GrafVerb kPaintVerb = 1;
constexpr GrafVerb kEraseVerb = 2;
constexpr GrafVerb kInvertVerb = 3;
constexpr GrafVerb kFillVerb = 4;
using RectProc = void (*)(GrafVerb verb, const Rect* r);

// A rectangle routine that draws nothing: text drawn with it leaves the
// background between the letters as it was.
void NoEraseRectProc(GrafVerb verb, const Rect* r);
// The standard one: erases, paints, inverts or frames r in the current port.
void StandardRectProc(GrafVerb verb, const Rect* r);

// One style run: the attributes of the characters from `start` to the next
// run's start.
struct StyleRun {
    SInt32 start;
    SInt16 font;
    mac::Style face;
    SInt16 size;
    mac::RGBColor color;
};

// The stored style scrap ('styl'): a big-endian 16-bit run count, then per run
// 20 bytes: start (32 bits), line height, ascent, font (16 bits each), face,
// a filler byte, size (16 bits) and the colour (red, green, blue, 16 bits
// each). Parsing refuses a scrap whose count does not fit its size, with runs
// whose starts go backwards or begin past 0 (false, runs untouched).
bool ParseStyleScrap(const UInt8* bytes, SInt32 size, std::vector<StyleRun>* runs);
std::vector<UInt8> MakeStyleScrap(const std::vector<StyleRun>& runs);

class TextEditRecord {
public:
    struct Line {
        SInt32 start, end;  // bytes [start, end) (a return ends its line)
        SInt16 top;         // in the destination rectangle's coordinates
        SInt16 height, ascent;
        SInt16 left;  // where the line's text starts, after justification
    };

    // Starts empty in the current port's text settings and foreground colour.
    TextEditRecord(const Rect& dest, const Rect& view);

    Rect destRect;
    Rect viewRect;
    SInt16 just = teFlushDefault;
    RectProc rectProc = nullptr;  // nil: StandardRectProc
    std::string text;
    std::vector<StyleRun> runs;  // at least one; the first starts at 0
    SInt32 selStart = 0, selEnd = 0;
    UInt8 active = 0;
    UInt8 caretOn = 0;
    UInt32 caretTick = 0;

    SInt32 Length() const { return SInt32(text.size()); }
    // Replaces the text (one run in the style of its first character) and
    // puts the caret at its end. Draws nothing.
    void SetText(const void* bytes, SInt32 len);
    void SetSelect(SInt32 start, SInt32 end);
    void SelectAll() { SetSelect(0, Length()); }
    void SetJust(SInt16 j) { just = j; }
    // Applies the style's attributes in mode to the selection; with redraw
    // the text is drawn.
    void SetStyle(SInt16 mode, const TextStyle* style, bool redraw);
    // Applies attributes to bytes [from, to).
    void SetStyleRange(SInt32 from, SInt32 to, SInt16 mode, const TextStyle& style);
    // The style of byte `offset`.
    StyleRun StyleAt(SInt32 offset) const;
    // Runs of [from, to), starting at 0.
    std::vector<StyleRun> GetStyleScrap(SInt32 from, SInt32 to) const;
    // Applies runs (starting at 0) to the text from `from` on, up to `to`.
    void UseStyleScrap(SInt32 from, SInt32 to, const std::vector<StyleRun>& scrap, bool redraw);

    // Typing: a character replaces the selection; 8 deletes the selection or
    // the character before the caret; 28 and 29 move the caret left and
    // right.
    void Key(UInt8 ch);
    void Insert(const char* bytes, SInt32 len, const std::vector<StyleRun>* scrap);
    void Delete();
    // The edit scrap: the selection's text and runs.
    void Copy();
    void Cut();
    void Paste();
    // A click at the point (current port coordinates) sets the caret, or with
    // `extend` moves the selection's far end.
    void Click(Point p, bool extend);
    // Blinks the caret every 30 ticks while active.
    void Idle();
    void Activate();
    void Deactivate();

    // The lines for the current text and destination width.
    std::vector<Line> Layout() const;
    // The byte boundary nearest to the point.
    SInt32 OffsetOf(Point p) const;
    // Draws the lines that meet `area` (nil: the view), clipped to the view:
    // each line's band is erased through the rectangle routine, then its runs
    // are drawn; the selection or caret is shown while active.
    void Update(const Rect* area = nullptr) const;

private:
    SInt16 RunIndex(SInt32 offset) const;
    void Normalise();
    SInt32 Width(SInt32 from, SInt32 to) const;
};

// The edit scrap shared by every record.
struct TextScrap {
    std::string text;
    std::vector<StyleRun> runs;
};
extern TextScrap teSCRAP;

// Draws a length-prefixed string into rect in the current port: with a style
// applied to all of it in `just`; without a style nothing is drawn. With
// erase false the background shows between the letters.
void DrawText(const unsigned char* text, Rect* rect, TextStyle* style, SInt16 just, bool erase);
// Draws the styled text stored as the 'TEXT' and 'styl' resources `name` into
// rect. A missing style is fatal (resource error report).
void PlaceText(const unsigned char* name, Rect* rect);
// The authoring editor: runs until Enter.
void EditInfoText(Rect* rect, unsigned char* name);
// The 256-swatch colour picker over mainCLUT: the chosen index, or -1.
SInt16 GetColorDialog(UInt8 current);

// The picker's swatch i (32 columns, 8 rows), and the swatch under a point,
// searched from 255 down (-1 when none).
Rect ColorSwatchRect(SInt16 index);
SInt16 ColorSwatchAt(Point p);

// The colour of character i of n between two colours: first + (second -
// first) x i / n in each component, truncating towards zero.
mac::RGBColor GradientColor(const mac::RGBColor& first, const mac::RGBColor& second, SInt32 i, SInt32 n);
// Colours the selection from `first` to `second`, character by character.
void ApplyGradient(TextEditRecord& te, const mac::RGBColor& first, const mac::RGBColor& second);
// The same within each space-separated word of the selection. `stop` (may be
// nil) is asked after each word; true ends the colouring there.
void ApplyWordGradient(TextEditRecord& te, const mac::RGBColor& first, const mac::RGBColor& second,
                       bool (*stop)() = nullptr);
