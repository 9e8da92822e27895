// Animation frames and their layouts.
//
// A Frame is the geometry of one picture on a sprite sheet: the frame rect
// (where the picture lies on the sheet), the hot rects and hot points that the
// game logic tests, the eight align points by which sprites are joined, and
// the sheet and alpha pixmaps it is cut from. All of it is in sheet pixels.
//
// The game declares every animation as a global array of frames and registers
// the first frame of each array in the application's frame list
// (APPL.frameList, APPL.frameCount entries); the index in that list is the
// frame id sprites use as their action. The geometry itself comes from the
// 'layo' resources, which LoadLayout writes frame by frame into the registered
// arrays.
//
// 'layo' record (big-endian; every count a byte read as a signed 8-bit number):
//   0  version, 1 name (Str31), 33 a 16-bit value, 35 seven bytes (none of
//   them read), 42 frame count N (signed 16-bit), 44 N frame records:
//   name (Str31); dimensions flag (1 byte) and, when set, array size, second
//   and third dimension (1 byte each); frame rect (top, left, bottom, right);
//   align point count A and A x (index, v, h); hot rect count R and R rects;
//   hot point count P and P x (v, h).
// The first record's name, less a "[n]" suffix, is the array name of the
// registered array where filling starts; each array takes as many records as
// its dimensions give, and the records run on into the following arrays.
#pragma once

#include <cstddef>

#include "engine/core/Files.h"
#include "engine/core/Templates.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// A layout that does not fit the registered frames: its start array is not
// in the frame list, or its bytes are damaged.
constexpr OSErr kBadLayoutErr = -1;

class Frame {
public:
    static constexpr SInt8 kAlignPoints = 8;

    // One empty hot rect, one (0, 0) hot point, eight undefined align points,
    // no pixmaps, an empty frame rect.
    Frame();
    // Copies every value and deep-copies the three arrays.
    Frame(const Frame& other);
    Frame& operator=(const Frame& other);

    void setFrame(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);

    // Setters and getters of the indexed items. An index outside the array is
    // ignored by the setters; the getters then give the empty rect or (0, 0),
    // as they do for a frame without hot rects or hot points.
    void setHotRect(SInt8 i, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
    void SetHotRect(SInt8 i, const Rect* r);
    void setHotPoint(SInt8 i, SInt16 h, SInt16 v);
    void SetHotPoint(SInt8 i, const Point* p);
    void SetAlignPoint(SInt8 i, SInt16 h, SInt16 v);
    void SetAlignPoint(SInt8 i, const Point* p);
    Rect HotRect(SInt8 i) const;
    Point HotPoint(SInt8 i) const;
    // Align point i (0-7), or (0, 0), which also means undefined.
    Point AlignPoint(SInt8 i) const;

    SInt8 HotRectCount() const { return SInt8(hotRect.Size()); }
    SInt8 HotPointCount() const { return SInt8(hotPoint.Size()); }
    // Re-make the arrays with n zeroed entries (none for n <= 0).
    void InitHotRects(SInt8 n);
    void InitHotPoints(SInt8 n);
    void hotItems(SInt8 nRects, SInt8 nPoints)
    {
        InitHotRects(nRects);
        InitHotPoints(nPoints);
    }

    // On the first frame of an array: the frames along its first dimension,
    // as the layout gave them (registration sets it first).
    SInt8 ArraySize() const { return arraySize; }
    void SetArraySize(SInt16 n) { arraySize = SInt8(n); }
    // On the first frame of an array: how many Frame objects the array really
    // has. Only registration sets it; the layout loader never writes a frame
    // at or past it, whatever the layout's dimensions say.
    SInt16 FrameCount() const { return frameCount; }
    void SetFrameCount(SInt16 n) { frameCount = n; }

    void SetArrayName(const unsigned char* name);
    void GetArrayName(unsigned char* out) const;

    // Stores the frame at list entry *index (the application's frame list),
    // sets its array size and frame count and advances *index. ListArray does
    // the same with array size 0.
    void List(SInt16* index, SInt8 size);
    void ListArray(SInt16* index, SInt16 frames);

    // For a sheet whose mirrored pictures lie beside (horizontal) or below
    // (vertical) the pictures they mirror: appends the mirrored hot rects and
    // doubles the frame rect across its right or bottom edge.
    void Mirror(UInt8 horizontal, UInt8 vertical);

    Rect frameRect;
    Array<Rect> hotRect;
    Array<Point> hotPoint;
    Str31 arrayName;
    Array<Point> alignPoint;  // always eight entries
    Str31 frameName;
    SInt8 arraySize;
    SInt8 arraySize2;  // second dimension, 0 = none
    SInt8 arraySize3;  // third dimension, 0 = none
    mac::PixMapHandle pixMap;
    mac::PixMapHandle alphaPixMap;
    SInt16 frameCount;  // registered Frame objects of the array (first frame)
};

// Align point i of a frame that may be null: (0, 0) for a null frame.
Point FrameAlignPoint(const Frame* frame, SInt8 i);

// Registers one frame array at the next free entry of `list`: the entry takes
// its first frame, *count grows by one, and the first frame takes the name,
// the array size and the frame count. The frame count comes from the array's
// own type, so it always matches the array.
void RegisterFrames(Frame** list, SInt16* count, Frame* first, SInt16 frames, const unsigned char* name);
template <std::size_t N>
void RegisterFrameArray(Frame** list, SInt16* count, Frame (&frames)[N], const unsigned char* name)
{
    static_assert(N > 0 && N <= 127, "a frame array holds 1 to 127 frames");
    RegisterFrames(list, count, frames, SInt16(N), name);
}

// rect = the frame rect's size centred on (h, v), halves truncated toward
// zero; leaves the size in rectW and rectH.
void CenterRectToFrame(Rect* rect, SInt16 h, SInt16 v, const Frame* frame);

// Frame (f, i2, i3) of frame-list entry `array`: the first frame + f + size x
// i2 + size x second x i3, where size and second are the first frame's array
// size and second dimension. Null when the frame list is not set, the entry
// is not registered, or the frame falls outside the array (below 0, or at or
// past the first frame's frame count).
Frame* GetArrayFrame(SInt16 array, SInt8 f, SInt8 i2, SInt8 i3);

// The "Layouts" folder the layout files are looked up in; the game finds it
// at start-up.
extern FileClass layoutsFOLD;

// Fills the registered frames from the layout `name`: the file `name` (or
// `name`.plist) in layoutsFOLD, its 'layo' resource of the same name. `sheet`
// (may be null; else a registered pixmap) becomes every filled frame's sheet,
// its alpha pixmap their alpha pixmap. A missing file or resource is an alert
// and the error is returned; a layout that does not fit is kBadLayoutErr.
OSErr LoadLayout(const unsigned char* name, mac::PixMapHandle sheet);

// The largest sheet, on either side, a layout read without its sheet may cut
// its frames from.
constexpr SInt16 kMaxLayoutSheetSide = 4096;

// The byte reader of LoadLayout: applies one 'layo' record of `size` bytes to
// the frames registered in the application's frame list. Nothing is read
// outside the bytes and nothing is written outside the registered arrays: an
// array takes at most its frame count of records (its surplus records are
// skipped), records beyond the last registered array are dropped, and align
// point indices outside 0-7 are skipped. A frame whose rect is turned inside
// out or lies outside `sheet` (without one, or for an array the application
// cuts from another sheet (APPL.frameOnOtherSheet), past
// kMaxLayoutSheetSide) is left as it was, and an array given a size of 0 keeps its own: the alert's detail
// names the record. A start array that is not in the list is reported and
// nothing is written; any other damage is reported by one alert naming the
// layout, after everything sound has been applied.
// Returns 0 or kBadLayoutErr.
OSErr ReadLayout(const UInt8* data, std::size_t size, const unsigned char* name, mac::PixMapHandle sheet);

// Development aid: looks for the frames' source text in the home folder and
// shows the look-up's result code in an alert.
void ReadActionEnums();
