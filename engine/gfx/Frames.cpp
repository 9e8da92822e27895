#include "engine/gfx/Frames.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Appl.h"
#include "engine/core/Alerts.h"
#include "engine/gfx/PixMaps.h"
#include "engine/core/ResourceData.h"
#include "engine/core/TextUtils.h"
#include "platform/Memory.h"
#include "platform/Resources.h"

namespace {

constexpr OSType kLayoutType = mac::FourCC("layo");
constexpr std::size_t kLayoutHeaderSize = 44;

const Rect kEmptyRect{0, 0, 0, 0};
const Point kZeroPoint{0, 0};

// A Str31 copy: the length is cut to 31 and the rest of the field cleared.
void CopyName31(const unsigned char* src, unsigned char* dst)
{
    std::memset(dst, 0, sizeof(Str31));
    if (!src) return;
    const UInt8 n = std::min<UInt8>(src[0], 31);
    dst[0] = n;
    std::memcpy(dst + 1, src + 1, n);
}

}  // namespace

// ---------------------------------------------------------------------------
// Frame

Frame::Frame()
    : frameRect{0, 0, 0, 0},
      hotRect(1, "hotRect"_p),
      hotPoint(1, "hotPoint"_p),
      arrayName{},
      alignPoint(kAlignPoints, "alignPoint"_p),
      frameName{},
      arraySize(0),
      arraySize2(0),
      arraySize3(0),
      pixMap(nullptr),
      alphaPixMap(nullptr),
      frameCount(0)
{
}

Frame::Frame(const Frame& other) : Frame() { *this = other; }

Frame& Frame::operator=(const Frame& other)
{
    if (this == &other) return *this;
    frameRect = other.frameRect;
    hotRect = other.hotRect;
    hotPoint = other.hotPoint;
    std::memcpy(arrayName, other.arrayName, sizeof(Str31));
    alignPoint = other.alignPoint;
    std::memcpy(frameName, other.frameName, sizeof(Str31));
    arraySize = other.arraySize;
    arraySize2 = other.arraySize2;
    arraySize3 = other.arraySize3;
    pixMap = other.pixMap;
    alphaPixMap = other.alphaPixMap;
    frameCount = other.frameCount;
    return *this;
}

void Frame::setFrame(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
    frameRect = Rect{top, left, bottom, right};
}

void Frame::setHotRect(SInt8 i, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
    if (i >= 0 && UInt32(i) < hotRect.Size()) hotRect[UInt32(i)] = Rect{top, left, bottom, right};
}

void Frame::SetHotRect(SInt8 i, const Rect* r)
{
    if (r) setHotRect(i, r->left, r->top, r->right, r->bottom);
}

void Frame::setHotPoint(SInt8 i, SInt16 h, SInt16 v)
{
    if (i >= 0 && UInt32(i) < hotPoint.Size()) hotPoint[UInt32(i)] = Point{v, h};
}

void Frame::SetHotPoint(SInt8 i, const Point* p)
{
    if (p) setHotPoint(i, p->h, p->v);
}

void Frame::SetAlignPoint(SInt8 i, SInt16 h, SInt16 v)
{
    if (i >= 0 && UInt32(i) < alignPoint.Size()) alignPoint[UInt32(i)] = Point{v, h};
}

void Frame::SetAlignPoint(SInt8 i, const Point* p)
{
    if (p) SetAlignPoint(i, p->h, p->v);
}

Rect Frame::HotRect(SInt8 i) const
{
    return (i >= 0 && UInt32(i) < hotRect.Size()) ? hotRect[UInt32(i)] : kEmptyRect;
}

Point Frame::HotPoint(SInt8 i) const
{
    return (i >= 0 && UInt32(i) < hotPoint.Size()) ? hotPoint[UInt32(i)] : kZeroPoint;
}

Point Frame::AlignPoint(SInt8 i) const
{
    return (i >= 0 && i < kAlignPoints && UInt32(i) < alignPoint.Size()) ? alignPoint[UInt32(i)] : kZeroPoint;
}

void Frame::InitHotRects(SInt8 n)
{
    hotRect.ManualInit(n > 0 ? UInt32(n) : 0);
    hotRect.SetName("hotRect"_p, -1);
}

void Frame::InitHotPoints(SInt8 n)
{
    hotPoint.ManualInit(n > 0 ? UInt32(n) : 0);
    hotPoint.SetName("hotPoint"_p, -1);
}

void Frame::SetArrayName(const unsigned char* name) { CopyName31(name, arrayName); }

void Frame::GetArrayName(unsigned char* out) const
{
    if (out) std::memcpy(out, arrayName, std::size_t(std::min<UInt8>(arrayName[0], 31)) + 1);
}

void Frame::List(SInt16* index, SInt8 size)
{
    if (!index || !APPL.frameList) return;
    APPL.frameList[*index] = this;
    arraySize = size;
    frameCount = size;
    ++*index;
}

void Frame::ListArray(SInt16* index, SInt16 frames)
{
    if (!index || !APPL.frameList) return;
    APPL.frameList[*index] = this;
    arraySize = 0;
    frameCount = frames;
    ++*index;
}

void Frame::Mirror(UInt8 horizontal, UInt8 vertical)
{
    // Appends to the n hot rects their n reflections; the array is re-made
    // with 2n entries. `reflect` turns one rect into its mirror image.
    auto doubleRects = [this](auto reflect) {
        const UInt32 n = hotRect.Size();
        Array<Rect> old = hotRect;
        hotRect.ManualInit(2 * n);
        hotRect.SetName("this->hotRect"_p, -1);
        for (UInt32 k = 0; k < n; ++k) {
            hotRect[k] = old[k];
            hotRect[n + k] = reflect(old[k]);
        }
    };
    if (horizontal) {
        const SInt16 edge = frameRect.right;
        doubleRects([edge](const Rect& r) {
            return Rect{r.top, SInt16(2 * edge - r.right), r.bottom, SInt16(2 * edge - r.left)};
        });
        frameRect.right = SInt16(2 * edge - frameRect.left);
    }
    if (vertical) {
        const SInt16 edge = frameRect.bottom;
        doubleRects([edge](const Rect& r) {
            return Rect{SInt16(2 * edge - r.bottom), r.left, SInt16(2 * edge - r.top), r.right};
        });
        frameRect.bottom = SInt16(2 * edge - frameRect.top);
    }
}

Point FrameAlignPoint(const Frame* frame, SInt8 i) { return frame ? frame->AlignPoint(i) : kZeroPoint; }

void RegisterFrames(Frame** list, SInt16* count, Frame* first, SInt16 frames, const unsigned char* name)
{
    list[*count] = first;
    ++*count;
    first->SetArrayName(name);
    first->SetArraySize(frames);
    first->SetFrameCount(frames);
}

// ---------------------------------------------------------------------------
// Placement and look-up

void CenterRectToFrame(Rect* rect, SInt16 h, SInt16 v, const Frame* frame)
{
    rectW = SInt16(frame->frameRect.right - frame->frameRect.left);
    rectH = SInt16(frame->frameRect.bottom - frame->frameRect.top);
    rect->left = SInt16(h - rectW / 2);
    rect->top = SInt16(v - rectH / 2);
    rect->right = SInt16(rect->left + rectW);
    rect->bottom = SInt16(rect->top + rectH);
}

Frame* GetArrayFrame(SInt16 array, SInt8 f, SInt8 i2, SInt8 i3)
{
    if (!APPL.frameList || !APPL.frameCount || array < 0 || array >= *APPL.frameCount) return nullptr;
    Frame* first = APPL.frameList[array];
    if (!first) return nullptr;
    const SInt32 size = first->ArraySize();
    const SInt32 second = first->arraySize2;
    const SInt32 index = f + size * i2 + second * size * i3;
    if (index < 0 || index >= first->FrameCount()) return nullptr;
    return first + index;
}

// ---------------------------------------------------------------------------
// Layouts

FileClass layoutsFOLD;

namespace {

// A cursor over the bytes of one layout that never reads past their end.
class LayoutBytes {
public:
    LayoutBytes(const UInt8* data, std::size_t size) : data(data), size(size) {}

    bool Has(std::size_t n) const { return n <= size - pos; }
    const UInt8* Take(std::size_t n)
    {
        const UInt8* p = data + pos;
        pos += n;
        return p;
    }
    SInt8 Byte() { return SInt8(*Take(1)); }
    SInt16 Word()
    {
        const UInt8* p = Take(2);
        return SInt16(UInt16((p[0] << 8) | p[1]));
    }

private:
    const UInt8* data;
    std::size_t size;
    std::size_t pos = 0;
};

// One frame record as read, before it is applied.
struct LayoutRecord {
    Str31 name;
    UInt8 hasDims;
    SInt8 dims[3];
    Rect rect;
    SInt8 alignCount;
    const UInt8* aligns;  // alignCount x (index, v, h)
    SInt8 rectCount;
    const UInt8* rects;  // rectCount x (top, left, bottom, right)
    SInt8 pointCount;
    const UInt8* points;  // pointCount x (v, h)
};

SInt16 Be16(const UInt8* p) { return SInt16(UInt16((p[0] << 8) | p[1])); }

// Reads one record. Null (why) when it is whole; else the reason it is not.
const char* ReadRecord(LayoutBytes& in, LayoutRecord& r)
{
    if (!in.Has(sizeof(Str31) + 1)) return "A frame record is cut short.";
    std::memcpy(r.name, in.Take(sizeof(Str31)), sizeof(Str31));
    r.hasDims = UInt8(in.Byte());
    if (r.hasDims) {
        if (!in.Has(3)) return "A frame record is cut short.";
        for (SInt8& d : r.dims) d = in.Byte();
    }
    if (!in.Has(8 + 1)) return "A frame record is cut short.";
    r.rect.top = in.Word();
    r.rect.left = in.Word();
    r.rect.bottom = in.Word();
    r.rect.right = in.Word();
    // Each list: a count byte (0-127), then its entries.
    auto list = [&in](SInt8& count, const UInt8*& items, std::size_t itemSize) -> const char* {
        if (!in.Has(1)) return "A frame record is cut short.";
        count = in.Byte();
        if (count < 0) return "A frame record has a negative count.";
        if (!in.Has(std::size_t(count) * itemSize)) return "A frame record is cut short.";
        items = in.Take(std::size_t(count) * itemSize);
        return nullptr;
    };
    if (const char* why = list(r.alignCount, r.aligns, 5)) return why;
    if (const char* why = list(r.rectCount, r.rects, 8)) return why;
    return list(r.pointCount, r.points, 4);
}

// The registered array whose first frame carries `name` (a Str31), or -1.
SInt16 FindStartArray(const unsigned char* name, SInt16 count)
{
    for (SInt16 e = 0; e < count; ++e) {
        const Frame* first = APPL.frameList[e];
        if (first && EqualStr(first->arrayName, name, 1, 1)) return e;
    }
    return -1;
}

// Writes a whole record into one frame. Returns false when the record names
// an align point outside 0-7 (it is skipped; the rest is written).
bool ApplyRecord(const LayoutRecord& r, Frame& frame, SInt16 frameCount, mac::PixMapHandle sheet)
{
    bool sound = true;
    CopyName31(r.name, frame.frameName);
    if (r.hasDims) {
        // The first dimension is what sprites step through: never more than
        // the frames the array has.
        frame.arraySize = SInt8(std::min<SInt16>(r.dims[0], frameCount));
        frame.arraySize2 = r.dims[1];
        frame.arraySize3 = r.dims[2];
    }
    frame.frameRect = r.rect;
    for (SInt8 k = 0; k < r.alignCount; ++k) {
        const UInt8* p = r.aligns + 5 * k;
        const SInt8 index = SInt8(p[0]);
        if (index < 0 || index >= Frame::kAlignPoints) {
            sound = false;
            continue;
        }
        frame.alignPoint[UInt32(index)] = Point{Be16(p + 1), Be16(p + 3)};
    }
    frame.InitHotRects(r.rectCount);
    for (SInt8 k = 0; k < r.rectCount; ++k) {
        const UInt8* p = r.rects + 8 * k;
        frame.hotRect[UInt32(k)] = Rect{Be16(p), Be16(p + 2), Be16(p + 4), Be16(p + 6)};
    }
    frame.InitHotPoints(r.pointCount);
    for (SInt8 k = 0; k < r.pointCount; ++k) {
        const UInt8* p = r.points + 4 * k;
        frame.hotPoint[UInt32(k)] = Point{Be16(p), Be16(p + 2)};
    }
    if (sheet) {
        frame.pixMap = sheet;
        frame.alphaPixMap = GetPixMapAlpha(sheet);
    }
    return sound;
}

// Why a record's frame rect cannot be cut from its sheet, or null: no edge
// may lie before its opposite, and the rect lies inside the sheet's bounds
// (read without its sheet, inside the largest sheet a layout may cut from).
const char* RectFault(const Rect& r, mac::PixMapHandle sheet)
{
    if (r.right < r.left || r.bottom < r.top) return "is turned inside out";
    const Rect bounds = sheet && *sheet ? (*sheet)->bounds : Rect{0, 0, kMaxLayoutSheetSide, kMaxLayoutSheetSide};
    if (r.left < bounds.left || r.top < bounds.top || r.right > bounds.right || r.bottom > bounds.bottom)
        return sheet ? "lies outside its sheet" : "lies past the largest sheet";
    return nullptr;
}

// "The frame "<record's name>" <what>." for the damage alert.
std::string RecordDamage(const LayoutRecord& r, const char* what)
{
    return "The frame \"" + std::string(reinterpret_cast<const char*>(r.name + 1), r.name[0]) + "\" " + what + ".";
}

void ReportDamagedLayout(const unsigned char* name, const std::string& why)
{
    ParamText_(name, nullptr, nullptr, nullptr);
    AlertDialog("The layout \"^0\" is damaged: some of its frames were not loaded."_p, PStr(why.c_str()), "OK"_p);
}

}  // namespace

OSErr ReadLayout(const UInt8* data, std::size_t size, const unsigned char* name, mac::PixMapHandle sheet)
{
    LayoutBytes in(data, data ? size : 0);
    if (!in.Has(kLayoutHeaderSize)) {
        ReportDamagedLayout(name, "The layout's header is cut short.");
        return kBadLayoutErr;
    }
    const SInt16 records = Be16(in.Take(kLayoutHeaderSize) + 42);
    if (records < 0) {
        ReportDamagedLayout(name, "The layout has a negative frame count.");
        return kBadLayoutErr;
    }
    if (records == 0) return mac::noErr;

    const SInt16 listed = (APPL.frameList && APPL.frameCount) ? std::max<SInt16>(*APPL.frameCount, 0) : 0;
    std::string damage;  // the first thing found wrong
    auto note = [&damage](const std::string& why) {
        if (damage.empty()) damage = why;
    };

    SInt16 entry = -1;     // frame-list entry being filled
    SInt32 index = 0;      // frame within it
    SInt32 total = -1;     // frames of the current array, as the layout gives them (-1: not yet)
    for (SInt16 n = 0; n < records; ++n) {
        LayoutRecord r{};
        if (const char* why = ReadRecord(in, r)) {
            note(why);
            break;
        }
        if (r.name[0] > 31) {
            note("A frame name is longer than 31 characters.");
            r.name[0] = 31;
        }
        if (n == 0) {
            Str31 start;
            std::memcpy(start, r.name, sizeof(Str31));
            StripStringArray(start);
            entry = FindStartArray(start, listed);
            if (entry < 0) {
                ParamText_(r.name, nullptr, nullptr, nullptr);
                AlertDialog("LoadLayout() failed.  The starting frame could not be located in frameARRAY."_p,
                            "^0"_p, "OK"_p);
                return kBadLayoutErr;
            }
        }
        if (entry >= listed || !APPL.frameList[entry]) {
            note("The layout has more frames than the program registers.");
            break;
        }
        Frame* first = APPL.frameList[entry];
        const SInt16 frameCount = first->FrameCount();

        if (r.hasDims) {
            if (r.dims[0] < 0 || r.dims[1] < 0 || r.dims[2] < 0) {
                note("A frame record has a negative dimension.");
                r.hasDims = 0;
            } else if (r.dims[0] == 0) {
                // An array steps through its first dimension: it has no size.
                note(RecordDamage(r, "gives its array a size of 0"));
                r.hasDims = 0;
            } else {
                total = SInt32(r.dims[0]) * (r.dims[1] ? r.dims[1] : 1) * (r.dims[2] ? r.dims[2] : 1);
                if (total > frameCount) note("The layout gives an array more frames than the program registers.");
            }
        }
        if (total < 0) {
            // The first record carries no dimensions: the array's own length.
            note("The layout's first frame record has no dimensions.");
            total = frameCount;
        }

        // A frame that cannot be cut from its sheet is left as it was; the
        // record still takes its place in the array.
        const bool otherSheet = APPL.frameOnOtherSheet && APPL.frameOnOtherSheet(entry);
        const char* rectFault = RectFault(r.rect, otherSheet ? nullptr : sheet);
        if (rectFault) note(RecordDamage(r, rectFault));
        if (index < frameCount) {
            if (!rectFault && !ApplyRecord(r, first[index], frameCount, sheet))
                note("A frame record names an align point outside 0-7.");
        } else {
            note("The layout gives an array more frames than the program registers.");
        }

        if (index >= total - 1) {
            ++entry;
            index = 0;
        } else {
            ++index;
        }
    }
    if (!damage.empty()) {
        ReportDamagedLayout(name, damage);
        return kBadLayoutErr;
    }
    return mac::noErr;
}

OSErr LoadLayout(const unsigned char* name, mac::PixMapHandle sheet)
{
    FileClass file;
    OSErr err = FindFile(&file, name, &layoutsFOLD, kAnyType, kAnyType, 1);
    if (err != mac::noErr) {
        Str255 plistName;
        CopyString(name, plistName);
        if (plistName[0] <= 255 - 6) {
            AddString(".plist"_p, plistName);
            err = FindFile(&file, plistName, &layoutsFOLD, kAnyType, kAnyType, 1);
        }
    }
    if (err != mac::noErr) {
        ParamText_(name, nullptr, nullptr, nullptr);
        AlertDialog("The layout file \"^0\" could not be found."_p, ""_p, "OK"_p);
        return err;
    }

    PushFile();
    Ptr data = nullptr;
    err = OpenFile(&file, 0, 0, 0);
    const bool opened = err == mac::noErr;
    if (opened) {
        dataPARAMS.reportErrors = 0;
        err = LoadData_Name(&data, kLayoutType, name);
        if (err == mac::noErr && !data) err = mac::resNotFound;
    }
    if (err != mac::noErr) {
        DisposeData(&data);
        ParamText_(name, nullptr, nullptr, nullptr);
        AlertDialog("The layout resource \"^0\" could not be loaded."_p, ""_p, "OK"_p);
        if (opened) CloseFile(&file);
        PopFile();
        return err;
    }

    err = ReadLayout(reinterpret_cast<const UInt8*>(data), std::size_t(mac::GetPtrSize(data)), name, sheet);
    DisposeData(&data);
    CloseFile(&file);
    PopFile();
    return err;
}

void ReadActionEnums()
{
    FileClass file;
    const OSErr err = FindFile(&file, "Frames.cpp"_p, &homeFOLD, kAnyType, mac::FourCC("TEXT"), 1);
    AlertDialog("ReadActionEnums()"_p, SInt32(err), "OK"_p);
}
