// Word-wrapped text in rectangles on the current port: drawing a text line by
// line, counting its lines, and mapping between byte offsets, lines, columns,
// character rectangles and points.
//
// Texts are Mac Roman bytes given as a pointer and a length (no terminator is
// needed). Every measure uses the current port's font, size and face.
//
// Lines break at spaces: a line holds the most words whose text (without the
// spaces that follow the last of them) fits the wrap width, together with the
// spaces after its last word. A word wider than the wrap width on its own
// takes a line of its own (with the spaces after it); a text with no space
// left to break at puts all of its rest on one line. Every line holds at least
// one byte, so any width, even zero or negative, gives a finite layout.
//
// The layout routines share these parameters:
//   rect        the layout rectangle; the wrap width is its width less twice
//               the margin;
//   lineHeight  pixels from one line to the next; a negative value means the
//               font's ascent + descent + 2 x margin;
//   hScroll, vScroll  the layout is shifted left and up by these;
//   margin      inset in pixels on every side.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// The main colour table, whose entries shadowed text is drawn in. Null until
// the program loads one.
extern mac::CTabHandle mainCLUT;

// The end of the line that starts at byte `start` of text[0, len) at wrap
// width `width`: the offset of the next line's first byte (len for the last
// line). start must be below len.
SInt32 NextLineBreak(const char* text, SInt32 start, SInt32 len, SInt32 width);

// Draws the text into rect and returns its number of lines. Line i (from 0)
// is drawn with the pen at (rect.left + margin - hScroll, rect.top + i x
// lineHeight + margin + ascent - vScroll). With `clip` the drawing is limited
// to rect (the port's clip region is restored afterwards) and a line is not
// drawn when lineHeight is below 1 or its top (i x lineHeight - vScroll)
// reaches the rect's height; such lines are still counted. A shadowIndex
// other than -1 first draws each line in the face plus outline and condense,
// in entry shadowIndex of mainCLUT (when there is such a table and entry);
// face and foreground colour are then restored.
SInt32 DrawStringInRect(const char* text, SInt32 len, const Rect* rect, SInt16 lineHeight, SInt16 hScroll,
                        SInt16 vScroll, Boolean clip, SInt16 margin, SInt16 shadowIndex);

// The number of lines of the text at `width`. Draws nothing.
SInt32 MeasureStringLines(const char* text, SInt32 len, SInt16 width);

// The line (from 0) that holds byte `index` (clamped to 0..len); the end of
// the text belongs to the last line.
SInt32 FindLineOfCharInString(const char* text, SInt32 len, SInt32 index, SInt16 width);
// The offset at which that line begins.
SInt32 FindWrapOfCharInString(const char* text, SInt32 len, SInt32 index, SInt16 width);
// The byte's column: index (clamped) less the offset at which its line begins.
SInt32 FindColumnOfCharInString(const char* text, SInt32 len, SInt32 index, SInt16 width);
// The offset at which line `line` begins: 0 for a line of 0 or less (without
// looking at the text), len when the text has fewer lines.
SInt32 FindWrapOfLineInString(const char* text, SInt32 len, SInt32 line, SInt16 width);

// The rectangle of byte `index` (clamped to 0..len) as DrawStringInRect lays
// it out: from the width of its line's text before it to that plus its
// CharWidth (no width at the end of the text), offset by rect.left + margin;
// vertically its line's band, inset by margin at top and bottom; all shifted
// by (-hScroll, -vScroll).
void FindBoundsOfCharInString(const char* text, SInt32 len, SInt32 index, const Rect* rect, SInt16 lineHeight,
                              SInt16 hScroll, SInt16 vScroll, SInt16 margin, Rect* bounds);

// The character boundary nearest to `point` in the layout of DrawStringInRect:
// 0 above the rect; below the last line, len; left of a line its first offset,
// right of it its last. A zero lineHeight puts every point on line 0.
SInt32 FindCharByPointInString(const char* text, SInt32 len, Point point, const Rect* rect, SInt16 lineHeight,
                               SInt16 hScroll, SInt16 vScroll, SInt16 margin);

// Ascent + descent + leading of the current port's font.
SInt16 FontHeight();
