#include "platform/Pictures.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ColorTables.h"
#include "platform/Endian.h"
#include "platform/Memory.h"
#include "platform/PackBits.h"
#include "platform/Regions.h"

namespace mac {
namespace {

OSErr lastError = noErr;

OSErr SetError(OSErr err) { return lastError = err; }

constexpr UInt32 kSeventyTwoDpi = 0x00480000;  // 72.0 in 16.16 fixed point
constexpr UInt16 kRGBDirect = 16;               // pixelType of a direct pixmap
constexpr SInt16 kCopyMode = 0;                 // srcCopy
constexpr std::size_t kJPEGHeaderSize = 68;     // the compressed opcode's fields before the image description
constexpr UInt32 kImageDescriptionSize = 86;
constexpr OSType kJPEGCodec = FourCC("jpeg");

SInt32 Width(const Rect& r) { return SInt32(r.right) - r.left; }
SInt32 Height(const Rect& r) { return SInt32(r.bottom) - r.top; }
bool IsEmpty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

Rect Intersect(const Rect& a, const Rect& b)
{
    Rect r{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
           std::min(a.right, b.right)};
    return IsEmpty(r) ? Rect{0, 0, 0, 0} : r;
}

bool Contains(const Rect& outer, const Rect& inner)
{
    return inner.top >= outer.top && inner.left >= outer.left && inner.bottom <= outer.bottom &&
           inner.right <= outer.right;
}

Rect ReadRect(ByteReader& r)
{
    Rect rect;
    rect.top = r.S16();
    rect.left = r.S16();
    rect.bottom = r.S16();
    rect.right = r.S16();
    return rect;
}

// ---------------------------------------------------------------------------
// Colours.

// Up to 256 colours of 16 bits a channel, and the same colours as 32-bit and
// 16-bit pixels. Entries nobody set are black.
struct Colours {
    SInt32 count = 0;
    SInt32 seed = 0;
    UInt16 rgb[256][3] = {};
    UInt32 pixel32[256] = {};
    UInt16 pixel16[256] = {};

    void Set(SInt32 index, UInt16 red, UInt16 green, UInt16 blue)
    {
        rgb[index][0] = red;
        rgb[index][1] = green;
        rgb[index][2] = blue;
        pixel32[index] = (UInt32(red >> 8) << 16) | (UInt32(green >> 8) << 8) | UInt32(blue >> 8);
        pixel16[index] = UInt16(((red >> 11) << 10) | ((green >> 11) << 5) | (blue >> 11));
    }
};

// The grey ramp of 8-bit pixmaps without a colour table: index 0 white, 255 black.
void GreyRamp(Colours* p)
{
    p->count = 256;
    p->seed = 0;
    for (SInt32 i = 0; i < 256; ++i) {
        UInt16 grey = UInt16((255 - i) * 0x0101);
        p->Set(i, grey, grey, grey);
    }
}

// The colours of a pixmap's table: entry i is pixel value i.
void ColoursOfPixMap(const PixMap& pm, Colours* p)
{
    CTabHandle table = pm.pmTable;
    if (!table || !*table) {
        GreyRamp(p);
        return;
    }
    const ColorTable* ct = *table;
    SInt32 count = std::clamp<SInt32>(SInt32(ct->ctSize) + 1, 0, 256);
    Size size = GetHandleSize(reinterpret_cast<Handle>(table));
    if (MemError() == noErr)
        count = std::min<SInt32>(count, std::max<Size>(size - kColorTableHeaderBytes, 0) / Size(sizeof(ColorSpec)));
    p->count = count;
    p->seed = ct->ctSeed;
    for (SInt32 i = 0; i < count; ++i) {
        const RGBColor& c = ct->ctTable[i].rgb;
        p->Set(i, c.red, c.green, c.blue);
    }
}

UInt16 Pixel16From32(UInt32 v)
{
    return UInt16((((v >> 16) & 0xFF) >> 3) << 10 | (((v >> 8) & 0xFF) >> 3) << 5 | ((v & 0xFF) >> 3));
}

UInt32 Expand5(UInt32 c) { return (c << 3) | (c >> 2); }

UInt32 Pixel32From16(UInt16 v)
{
    return (Expand5((v >> 10) & 31) << 16) | (Expand5((v >> 5) & 31) << 8) | Expand5(v & 31);
}

// ---------------------------------------------------------------------------
// Drawing.

enum class RowKind { kIndex, kPixel16, kPixel32 };

// The pixmap a picture is drawn into, and how picture coordinates map onto it.
struct Target {
    UInt8* base = nullptr;
    SInt32 rowBytes = 0;
    SInt16 depth = 0;
    Rect bounds{};  // the pixmap's bounds: its local coordinates
    Rect area{};    // where drawing may land: dst within the pixmap and the port
    Rect frame{};
    Rect dst{};
    RgnHandle clipRgn = nullptr;  // the port's clip region when it is not a rectangle
    Colours palette;              // the colour table of an 8-bit pixmap
    std::vector<SInt16> nearest;  // 8-bit pixmaps: 15-bit colour -> index, filled as met

    UInt8 NearestIndex(UInt16 colour15)
    {
        if (nearest.empty()) nearest.assign(32768, -1);
        SInt16& slot = nearest[colour15 & 0x7FFF];
        if (slot < 0) {
            SInt32 r = SInt32(Expand5((colour15 >> 10) & 31)), g = SInt32(Expand5((colour15 >> 5) & 31)),
                   b = SInt32(Expand5(colour15 & 31));
            SInt32 best = 0;
            SInt64 bestDistance = -1;
            for (SInt32 i = 0; i < palette.count; ++i) {
                SInt32 dr = r - (palette.rgb[i][0] >> 8), dg = g - (palette.rgb[i][1] >> 8),
                       db = b - (palette.rgb[i][2] >> 8);
                SInt64 d = SInt64(dr) * dr + SInt64(dg) * dg + SInt64(db) * db;
                if (bestDistance < 0 || d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            slot = SInt16(best);
        }
        return UInt8(slot);
    }
};

// Maps one axis of the drawing area to source pixels of a stored image:
// destination coordinate -> picture coordinate (frame onto dst) -> source
// coordinate (the opcode's dstRect onto its srcRect). Every step is a
// nearest-pixel step that never decreases, so the destination coordinates
// that land on a source pixel form one run [first, last).
struct AxisMap {
    SInt32 first = 0;
    SInt32 last = 0;
    std::vector<SInt32> source;  // for the destination coordinates first .. last - 1

    void Build(SInt32 areaStart, SInt32 areaEnd, SInt32 dstStart, SInt32 dstLength, SInt32 frameStart,
               SInt32 frameLength, SInt32 opStart, SInt32 opEnd, SInt32 clipStart, SInt32 clipEnd, SInt32 srcStart,
               SInt32 srcLength, SInt32 imageLength)
    {
        source.clear();
        first = last = areaStart;
        SInt32 opLength = opEnd - opStart;
        for (SInt32 x = areaStart; x < areaEnd; ++x) {
            SInt32 p = frameStart + SInt32(SInt64(x - dstStart) * frameLength / dstLength);
            bool inside = p >= opStart && p < opEnd && p >= clipStart && p < clipEnd;
            SInt32 s = inside ? srcStart + SInt32(SInt64(p - opStart) * srcLength / opLength) : -1;
            if (inside && s >= 0 && s < imageLength) {
                if (source.empty()) first = x;
                source.push_back(s);
                last = x + 1;
            } else if (!source.empty()) {
                break;
            }
        }
    }
};

// Receives the rows of one stored image in order and draws the ones that
// land in the target.
class ImageSink {
public:
    // Without a target the rows are only read.
    // The image is width x height pixels; `src` is the copied part in the
    // coordinates of `origin` (the image's top-left there), drawn onto `opDst`
    // of the picture through `clip`.
    ImageSink(Target* target, RowKind kind, SInt32 width, SInt32 height, const Rect& src, Point origin,
              const Rect& opDst, const Rect& clip, const Colours* palette)
        : target_(target), kind_(kind), palette_(palette)
    {
        if (!target || IsEmpty(src) || IsEmpty(opDst) || IsEmpty(target->area)) {
            target_ = nullptr;
            return;
        }
        const Target& t = *target;
        columns_.Build(t.area.left, t.area.right, t.dst.left, Width(t.dst), t.frame.left, Width(t.frame),
                       opDst.left, opDst.right, clip.left, clip.right, SInt32(src.left) - origin.h, Width(src),
                       width);
        rows_.Build(t.area.top, t.area.bottom, t.dst.top, Height(t.dst), t.frame.top, Height(t.frame), opDst.top,
                    opDst.bottom, clip.top, clip.bottom, SInt32(src.top) - origin.v, Height(src), height);
        if (columns_.source.empty() || rows_.source.empty()) target_ = nullptr;
    }

    // Whether source row r shows anywhere (rows come in increasing order).
    bool Wants(SInt32 r) const
    {
        return target_ && next_ < SInt32(rows_.source.size()) && rows_.source[std::size_t(next_)] == r;
    }

    // Draws source row r: bytes of indices, 16-bit pixels as stored (big-endian)
    // or native 32-bit pixels.
    void Row(SInt32 r, const void* pixels)
    {
        while (Wants(r)) {
            SInt32 y = rows_.first + next_++;
            UInt8* line = target_->base + std::size_t(y - target_->bounds.top) * std::size_t(target_->rowBytes);
            switch (target_->depth) {
                case 8: DrawRow<UInt8>(line, y, pixels); break;
                case 16: DrawRow<UInt16>(line, y, pixels); break;
                default: DrawRow<UInt32>(line, y, pixels); break;
            }
        }
    }

private:
    // The row's kind is chosen once, not for every pixel.
    template <typename Out>
    void DrawRow(UInt8* line, SInt32 y, const void* pixels)
    {
        switch (kind_) {
            case RowKind::kIndex: DrawRowOf<Out, RowKind::kIndex>(line, y, pixels); break;
            case RowKind::kPixel16: DrawRowOf<Out, RowKind::kPixel16>(line, y, pixels); break;
            default: DrawRowOf<Out, RowKind::kPixel32>(line, y, pixels); break;
        }
    }

    template <typename Out, RowKind kKind>
    void DrawRowOf(UInt8* line, SInt32 y, const void* pixels)
    {
        Out* out = reinterpret_cast<Out*>(line) + (columns_.first - target_->bounds.left);
        const SInt32* src = columns_.source.data();
        std::size_t n = columns_.source.size();
        if (!target_->clipRgn) {
            for (std::size_t i = 0; i < n; ++i) out[i] = Convert<Out, kKind>(pixels, src[i]);
            return;
        }
        for (std::size_t i = 0; i < n; ++i) {
            Point pt{SInt16(y), SInt16(columns_.first + SInt32(i))};
            if (PtInRgn(pt, target_->clipRgn)) out[i] = Convert<Out, kKind>(pixels, src[i]);
        }
    }

    template <typename Out, RowKind kKind>
    Out Convert(const void* pixels, SInt32 s)
    {
        if constexpr (kKind == RowKind::kIndex) {
            UInt8 index = static_cast<const UInt8*>(pixels)[s];
            if constexpr (sizeof(Out) == 1) return index;
            else if constexpr (sizeof(Out) == 2) return palette_->pixel16[index];
            else return palette_->pixel32[index];
        } else if constexpr (kKind == RowKind::kPixel16) {
            UInt16 v = ReadBE16(static_cast<const UInt8*>(pixels) + 2 * s) & 0x7FFF;
            if constexpr (sizeof(Out) == 1) return target_->NearestIndex(v);
            else if constexpr (sizeof(Out) == 2) return v;
            else return Pixel32From16(v);
        } else {
            UInt32 v = static_cast<const UInt32*>(pixels)[s] & 0xFFFFFF;
            if constexpr (sizeof(Out) == 1) return target_->NearestIndex(Pixel16From32(v));
            else if constexpr (sizeof(Out) == 2) return Pixel16From32(v);
            else return v;
        }
    }

    Target* target_;
    RowKind kind_;
    const Colours* palette_;
    AxisMap columns_;
    AxisMap rows_;
    SInt32 next_ = 0;  // index into rows_.source of the next destination row
};

// ---------------------------------------------------------------------------
// Reading.

// Unpacks one row packed in 16-bit units (packType 3): a flag-counter n of 0
// .. 127 is followed by n + 1 literal words, -1 .. -127 by one word repeated
// 1 - n times; -128 does nothing. The row must fill `out` exactly with the
// packed bytes used up.
bool UnpackWords(const UInt8* src, const UInt8* srcEnd, UInt8* out, std::size_t outSize)
{
    std::size_t at = 0;
    while (src < srcEnd) {
        SInt8 flag = SInt8(*src++);
        if (flag == -128) continue;
        if (flag >= 0) {
            std::size_t bytes = (std::size_t(flag) + 1) * 2;
            if (std::size_t(srcEnd - src) < bytes || outSize - at < bytes) return false;
            std::memcpy(out + at, src, bytes);
            src += bytes;
            at += bytes;
        } else {
            std::size_t count = std::size_t(1 - flag);
            if (srcEnd - src < 2 || outSize - at < count * 2) return false;
            // The word, then the run so far copied after itself: a long run
            // takes a handful of copies, not a store per byte.
            UInt8* run = out + at;
            run[0] = src[0];
            run[1] = src[1];
            for (std::size_t done = 2, total = count * 2; done < total;) {
                const std::size_t n = std::min(done, total - done);
                std::memcpy(run + done, run, n);
                done += n;
            }
            at += count * 2;
            src += 2;
        }
    }
    return at == outSize;
}

// The fields of a stored pixmap or bitmap that the reader uses.
struct StoredPixMap {
    SInt32 rowBytes = 0;
    Rect bounds{};
    bool isPixMap = false;
    UInt16 packType = 0;
    UInt16 pixelSize = 1;
    UInt16 cmpCount = 1;
};

bool ReadColorTable(ByteReader& r, Colours* palette)
{
    palette->seed = r.S32();
    UInt16 flags = r.U16();
    SInt32 count = SInt32(r.S16()) + 1;
    if (!r.ok() || count < 0 || count > 256) return false;
    palette->count = 256;
    for (SInt32 j = 0; j < count; ++j) {
        UInt16 value = r.U16();
        UInt16 red = r.U16(), green = r.U16(), blue = r.U16();
        SInt32 index = (flags & 0x8000) ? j : SInt32(value);
        if (index < 256) palette->Set(index, red, green, blue);
    }
    return r.ok();
}

// Reads the pixel rows of a stored image and hands them to the sink. Rows are
// packed when the opcode packs and rowBytes is 8 or more; their byte count is
// a word when rowBytes passes 250.
OSErr ReadPixData(ByteReader& r, const StoredPixMap& pm, bool packedOpcode, ImageSink& sink)
{
    const SInt32 width = Width(pm.bounds), height = Height(pm.bounds);
    const SInt32 depth = pm.pixelSize;
    if (pm.rowBytes < (width * depth + 7) / 8) return pictureDataErr;

    enum class Storage { kPlain, kBytes, kWords, kPlanes, kRGB } storage = Storage::kPlain;
    std::size_t unpacked = std::size_t(pm.rowBytes);  // the bytes of one row as stored unpacked
    if (packedOpcode && pm.rowBytes >= 8) {
        if (depth <= 8) {
            storage = pm.packType == 1 ? Storage::kPlain : Storage::kBytes;
        } else if (depth == 16) {
            if (pm.packType == 0 || pm.packType == 3) storage = Storage::kWords;
            else if (pm.packType != 1) return pictureDataErr;
            if (pm.rowBytes & 1) return pictureDataErr;
        } else {
            if (pm.packType == 0 || pm.packType == 4) {
                if (pm.cmpCount != 3 && pm.cmpCount != 4) return pictureDataErr;
                storage = Storage::kPlanes;
                unpacked = std::size_t(width) * pm.cmpCount;
            } else if (pm.packType == 2) {
                storage = Storage::kRGB;
                unpacked = std::size_t(width) * 3;
            } else if (pm.packType != 1) {
                return pictureDataErr;
            }
        }
    }
    const bool packed = storage == Storage::kBytes || storage == Storage::kWords || storage == Storage::kPlanes;

    std::vector<UInt8> raw(unpacked);
    std::vector<UInt8> indices(depth < 8 ? std::size_t(width) : 0);
    std::vector<UInt32> pixels32(depth == 32 ? std::size_t(width) : 0);
    for (SInt32 y = 0; y < height; ++y) {
        const UInt8* row;
        if (packed) {
            std::size_t count = pm.rowBytes > 250 ? r.U16() : r.U8();
            const UInt8* src = r.Take(count);
            if (!src) return pictureDataErr;
            const UInt8* srcEnd = src + count;
            if (storage == Storage::kWords) {
                if (!UnpackWords(src, srcEnd, raw.data(), unpacked)) return pictureDataErr;
            } else {
                UInt8* dst = raw.data();
                if (!UnpackBitsBounded(src, srcEnd, dst, raw.data() + unpacked) || src != srcEnd)
                    return pictureDataErr;
            }
            row = raw.data();
        } else {
            row = r.Take(unpacked);
            if (!row) return pictureDataErr;
        }
        if (!sink.Wants(y)) continue;

        if (depth == 8) {
            sink.Row(y, row);  // a byte per pixel already
        } else if (depth < 8) {
            const SInt32 perByte = 8 / depth, mask = (1 << depth) - 1;
            for (SInt32 x = 0; x < width; ++x) {
                SInt32 shift = 8 - depth * (x % perByte + 1);
                indices[std::size_t(x)] = UInt8((row[x / perByte] >> shift) & mask);
            }
            sink.Row(y, indices.data());
        } else if (depth == 16) {
            sink.Row(y, row);  // read as stored
        } else {
            for (SInt32 x = 0; x < width; ++x) {
                UInt32 red, green, blue;
                if (storage == Storage::kPlanes) {
                    const UInt8* plane = row + (pm.cmpCount == 4 ? width : 0);
                    red = plane[x];
                    green = plane[width + x];
                    blue = plane[2 * width + x];
                } else if (storage == Storage::kRGB) {
                    red = row[3 * x];
                    green = row[3 * x + 1];
                    blue = row[3 * x + 2];
                } else {
                    red = row[4 * x + 1];
                    green = row[4 * x + 2];
                    blue = row[4 * x + 3];
                }
                pixels32[std::size_t(x)] = (red << 16) | (green << 8) | blue;
            }
            sink.Row(y, pixels32.data());
        }
    }
    return noErr;
}

// The state of one run through a picture.
struct PictureRun {
    Target* target;  // null: read only
    Rect clip{-32768, -32768, 32767, 32767};
};

// BitsRect, PackBitsRect, DirectBitsRect and their region forms.
OSErr ReadBitsOpcode(UInt16 op, ByteReader& r, PictureRun& run)
{
    const bool direct = op == kPictDirectBitsRect || op == kPictDirectBitsRgn;
    const bool withRegion = op == kPictBitsRgn || op == kPictPackBitsRgn || op == kPictDirectBitsRgn;
    StoredPixMap pm;
    if (direct) r.U32();  // the base address field
    UInt16 rowBytes = r.U16();
    pm.isPixMap = (rowBytes & 0x8000) != 0;
    pm.rowBytes = rowBytes & 0x7FFF;
    pm.bounds = ReadRect(r);
    UInt16 pixelType = 0;
    if (pm.isPixMap) {
        r.U16();  // pmVersion
        pm.packType = r.U16();
        r.U32();  // packSize
        r.U32();  // hRes
        r.U32();  // vRes
        pixelType = r.U16();
        pm.pixelSize = r.U16();
        pm.cmpCount = r.U16();
        r.U16();  // cmpSize
        r.U32();  // planeBytes
        r.U32();  // pmTable
        r.U32();  // pmReserved
    } else if (direct) {
        return pictureDataErr;
    }
    if (!r.ok() || IsEmpty(pm.bounds)) return pictureDataErr;

    Colours palette;
    RowKind kind;
    if (direct) {
        if (pm.pixelSize != 16 && pm.pixelSize != 32) return pictureDataErr;
        if (pixelType != kRGBDirect) return pictureDataErr;
        kind = pm.pixelSize == 16 ? RowKind::kPixel16 : RowKind::kPixel32;
    } else {
        if (pm.pixelSize != 1 && pm.pixelSize != 2 && pm.pixelSize != 4 && pm.pixelSize != 8) return pictureDataErr;
        if (pm.isPixMap) {
            if (!ReadColorTable(r, &palette)) return pictureDataErr;
        } else {
            palette.count = 2;  // a bitmap: 0 white, 1 black
            palette.Set(0, 0xFFFF, 0xFFFF, 0xFFFF);
            palette.Set(1, 0, 0, 0);
        }
        kind = RowKind::kIndex;
    }
    Rect srcRect = ReadRect(r);
    Rect dstRect = ReadRect(r);
    r.U16();  // transfer mode
    Rect clip = run.clip;
    if (withRegion) {
        UInt16 regionSize = r.U16();
        Rect box = ReadRect(r);
        if (!r.ok() || regionSize != 10) return pictureDataErr;  // only rectangular masks
        clip = Intersect(clip, box);
    }
    if (!r.ok()) return pictureDataErr;

    ImageSink sink(run.target, kind, Width(pm.bounds), Height(pm.bounds), srcRect, Point{pm.bounds.top, pm.bounds.left},
                   dstRect, clip, &palette);
    return ReadPixData(r, pm, op != kPictBitsRect && op != kPictBitsRgn, sink);
}

struct JPEGRows {
    ImageSink* sink;
    std::vector<UInt32> pixels;
};

bool TakeJPEGRow(void* context, SInt32 row, const UInt8* rgb)
{
    JPEGRows* rows = static_cast<JPEGRows*>(context);
    if (!rows->sink->Wants(row)) return true;
    for (std::size_t x = 0; x < rows->pixels.size(); ++x)
        rows->pixels[x] = (UInt32(rgb[3 * x]) << 16) | (UInt32(rgb[3 * x + 1]) << 8) | rgb[3 * x + 2];
    rows->sink->Row(row, rows->pixels.data());
    return true;
}

// The compressed-QuickTime opcode: a transformation, an optional matte and
// mask, an image description and the compressed image. Only JPEG images
// placed by scaling and moving, without matte or mask, are drawn.
OSErr ReadCompressedOpcode(ByteReader& outer, PictureRun& run)
{
    UInt32 length = outer.U32();
    const UInt8* data = outer.ok() ? outer.Take(length) : nullptr;
    if (!data) return pictureDataErr;
    ByteReader r(data, length);
    r.U16();  // version
    SInt32 matrix[9];
    for (SInt32& m : matrix) m = r.S32();
    UInt32 matteSize = r.U32();
    ReadRect(r);  // matte rect
    r.U16();      // transfer mode
    Rect srcRect = ReadRect(r);
    r.U32();  // accuracy
    UInt32 maskSize = r.U32();
    if (!r.ok() || matteSize != 0 || maskSize != 0) return pictureDataErr;

    const std::size_t descStart = r.pos();
    UInt32 descSize = r.U32();
    OSType codec = r.U32();
    r.Skip(24);  // reserved fields, data reference, version, revision, vendor, qualities
    SInt32 width = r.U16();
    SInt32 height = r.U16();
    r.Skip(8);  // resolution
    UInt32 dataSize = r.U32();
    if (!r.ok() || descSize < kImageDescriptionSize || descSize > length - descStart) return pictureDataErr;
    if (!r.Seek(descStart + descSize)) return pictureDataErr;
    const UInt8* image = r.Take(dataSize);
    if (!image) return pictureDataErr;
    if (codec != kJPEGCodec) return noCodecErr;
    if (width <= 0 || height <= 0) return pictureDataErr;

    // Only scaling and translation: x' = a x + tx, y' = d y + ty (16.16).
    const SInt32 a = matrix[0], b = matrix[1], u = matrix[2], c = matrix[3], d = matrix[4], v = matrix[5];
    const SInt32 tx = matrix[6], ty = matrix[7];
    if (b != 0 || c != 0 || u != 0 || v != 0 || a <= 0 || d <= 0) return pictureDataErr;
    auto place = [](SInt32 p, SInt32 scale, SInt32 offset, SInt16* out) {
        SInt64 q = (SInt64(p) * scale + offset + 0x8000) >> 16;
        if (q < -32768 || q > 32767) return false;
        *out = SInt16(q);
        return true;
    };
    Rect dstRect;
    if (!place(srcRect.top, d, ty, &dstRect.top) || !place(srcRect.left, a, tx, &dstRect.left) ||
        !place(srcRect.bottom, d, ty, &dstRect.bottom) || !place(srcRect.right, a, tx, &dstRect.right))
        return pictureDataErr;

    ImageSink sink(run.target, RowKind::kPixel32, width, height, srcRect, Point{0, 0}, dstRect, run.clip, nullptr);
    JPEGRows rows{&sink, std::vector<UInt32>(std::size_t(width))};
    return DecompressJPEG(image, dataSize, width, height, TakeJPEGRow, &rows);
}

// Steps over the data of an opcode that draws nothing here. False when the
// opcode has no length rule or its data runs past the end.
bool SkipOpcode(UInt16 op, ByteReader& r)
{
    auto fixed = [&](std::size_t n) { return r.Skip(n); };
    auto counted16 = [&] {
        UInt16 n = r.U16();
        return r.ok() && r.Skip(n);
    };
    auto counted32 = [&] {
        UInt32 n = r.U32();
        return r.ok() && r.Skip(n);
    };
    auto selfSized = [&](std::size_t least) {  // regions and polygons: a size word that counts itself
        UInt16 n = r.U16();
        return r.ok() && n >= least && r.Skip(n - 2u);
    };
    auto text = [&](std::size_t before) {
        if (!r.Skip(before)) return false;
        UInt8 n = r.U8();
        return r.ok() && r.Skip(n);
    };

    if (op >= 0x0100 && op <= 0x7FFF) return fixed(std::size_t(op >> 8) * 2);
    if (op >= 0x8000 && op <= 0x80FF) return true;
    if (op >= 0x8100) return counted32();
    switch (op) {
        case 0x0000: case 0x0017: case 0x0018: case 0x0019: case 0x001C: case 0x001E: return true;
        case 0x0004: case 0x0011: return fixed(1);
        case 0x0003: case 0x0005: case 0x0008: case 0x000D: case 0x0015: case 0x0016: case 0x0023:
        case 0x00A0: return fixed(2);
        case 0x0006: case 0x0007: case 0x000B: case 0x000C: case 0x000E: case 0x000F: case 0x0021:
            return fixed(4);
        case 0x001A: case 0x001B: case 0x001D: case 0x001F: case 0x0022: return fixed(6);
        case 0x0002: case 0x0009: case 0x000A: case 0x0010: case 0x0020: return fixed(8);
        case 0x0028: return text(4);
        case 0x0029: case 0x002A: return text(1);
        case 0x002B: return text(2);
        case 0x00A1: return fixed(2) && counted16();
        default: break;
    }
    if ((op >= 0x0024 && op <= 0x0027) || (op >= 0x002C && op <= 0x002F) || (op >= 0x0092 && op <= 0x0097) ||
        (op >= 0x009C && op <= 0x009F) || (op >= 0x00A2 && op <= 0x00AF))
        return counted16();
    if (op >= 0x0030 && op <= 0x005F) return fixed((op & 0x0F) < 8 ? 8 : 0);  // rects, round rects, ovals
    if (op >= 0x0060 && op <= 0x006F) return fixed((op & 0x0F) < 8 ? 12 : 4);  // arcs, same arcs
    if (op >= 0x0070 && op <= 0x0077) return selfSized(10);                  // polygons
    if (op >= 0x0080 && op <= 0x0087) return selfSized(10);                  // regions
    if ((op >= 0x0078 && op <= 0x007F) || (op >= 0x0088 && op <= 0x008F)) return true;
    if (op >= 0x00B0 && op <= 0x00CF) return true;
    if (op >= 0x00D0 && op <= 0x00FE) return counted32();
    return false;
}

OSErr RunPicture(PicHandle picture, Target* target)
{
    if (!picture || !*picture) return paramErr;
    Size size = GetHandleSize(reinterpret_cast<Handle>(picture));
    if (MemError() != noErr) return paramErr;
    ByteReader r(*picture, std::size_t(size));
    r.U16();  // picSize
    Rect frame = ReadRect(r);
    UInt16 version = r.U16();
    if (!r.ok() || IsEmpty(frame)) return pictureDataErr;
    if (version != kPictVersionOp || r.U16() != kPictVersion2) return pictureDataErr;  // version 1 is refused here
    if (target) target->frame = frame;

    PictureRun run{target};
    for (;;) {
        if (r.pos() & 1) r.Skip(1);  // opcodes start on even offsets
        UInt16 op = r.U16();
        if (!r.ok()) return pictureDataErr;  // cut short before the end opcode
        OSErr err = noErr;
        switch (op) {
            case kPictEnd: return noErr;
            case kPictClip: {
                UInt16 regionSize = r.U16();
                Rect box = ReadRect(r);
                if (!r.ok() || regionSize < 10 || !r.Skip(regionSize - 10u)) return pictureDataErr;
                run.clip = box;  // the region's bounding box
                break;
            }
            case kPictBitsRect: case kPictBitsRgn: case kPictPackBitsRect: case kPictPackBitsRgn:
            case kPictDirectBitsRect: case kPictDirectBitsRgn: err = ReadBitsOpcode(op, r, run); break;
            case kPictCompressedQuickTime: err = ReadCompressedOpcode(r, run); break;
            default:
                if (!SkipOpcode(op, r)) return pictureDataErr;
                break;
        }
        if (err != noErr) return err;
    }
}

// ---------------------------------------------------------------------------
// Writing.

struct ByteWriter {
    std::vector<UInt8> bytes;

    void U8(UInt8 v) { bytes.push_back(v); }
    void U16(UInt16 v)
    {
        bytes.push_back(UInt8(v >> 8));
        bytes.push_back(UInt8(v));
    }
    void U32(UInt32 v)
    {
        U16(UInt16(v >> 16));
        U16(UInt16(v));
    }
    void RectField(const Rect& r)
    {
        U16(UInt16(r.top));
        U16(UInt16(r.left));
        U16(UInt16(r.bottom));
        U16(UInt16(r.right));
    }
    void Append(const UInt8* p, std::size_t n) { bytes.insert(bytes.end(), p, p + n); }
    void Align()
    {
        if (bytes.size() & 1) bytes.push_back(0);
    }
};

// Picture size, frame, version, the extended version 2 header (72 dpi), the
// default highlight and a rectangular clip region of the frame.
void WriteHeader(ByteWriter& w, const Rect& frame)
{
    w.U16(0);
    w.RectField(frame);
    w.U16(kPictVersionOp);
    w.U16(kPictVersion2);
    w.U16(kPictHeaderOp);
    w.U16(0xFFFE);  // extended version 2
    w.U16(0);
    w.U32(kSeventyTwoDpi);
    w.U32(kSeventyTwoDpi);
    w.RectField(frame);
    w.U32(0);
    w.U16(kPictDefHilite);
    w.U16(kPictClip);
    w.U16(10);
    w.RectField(frame);
}

// Packs one row in 16-bit units (the counterpart of UnpackWords): runs of two
// or more equal words become repeat packets, the rest literal packets.
void PackWords(const UInt8* row, std::size_t words, std::vector<UInt8>* out)
{
    auto word = [&](std::size_t i) { return ReadBE16(row + 2 * i); };
    std::size_t i = 0;
    while (i < words) {
        std::size_t run = 1;
        while (i + run < words && run < 128 && word(i + run) == word(i)) ++run;
        if (run >= 2) {
            out->push_back(UInt8(SInt8(1 - SInt32(run))));
            out->push_back(row[2 * i]);
            out->push_back(row[2 * i + 1]);
            i += run;
            continue;
        }
        std::size_t start = i;
        while (i < words && i - start < 128 && !(i + 1 < words && word(i + 1) == word(i))) ++i;
        out->push_back(UInt8(i - start - 1));
        out->insert(out->end(), row + 2 * start, row + 2 * i);
    }
}

// Whether `rect` of the pixmap can be stored: 8, 16 or 32 bits, inside the
// bounds, rows that fit a 15-bit rowBytes.
bool CheckSource(const PixMap* pm, const Rect* rect)
{
    if (!pm || !rect || !pm->baseAddr || IsEmpty(*rect)) return false;
    SInt16 depth = pm->pixelSize;
    if (depth != 8 && depth != 16 && depth != 32) return false;
    if (!Contains(pm->bounds, *rect)) return false;
    return SInt64(Width(*rect)) * (depth / 8) <= 0x7FFE;
}

const UInt8* SourceRow(const PixMap& p, const Rect& rect, SInt32 y)
{
    std::size_t stride = std::size_t(p.rowBytes & 0x7FFF);
    std::size_t bytesPerPixel = std::size_t(p.pixelSize / 8);
    return reinterpret_cast<const UInt8*>(p.baseAddr) + std::size_t(y - p.bounds.top) * stride +
           std::size_t(rect.left - p.bounds.left) * bytesPerPixel;
}

// The PackBitsRect or DirectBitsRect opcode of a copy of `srcRect` of the
// pixmap to `dstRect` (both checked by the caller).
void WriteBitsOpcode(ByteWriter& w, const PixMap& pm, const Rect& srcRect, const Rect& dstRect)
{
    const SInt16 depth = pm.pixelSize;
    const SInt32 width = Width(srcRect);
    // rowBytes may exceed what the pixels need; two choices keep other
    // readers in step with the documented rules. Some take a row's count as a
    // word from rowBytes 201 on (the rule says 251): 8- and 16-bit rowBytes of
    // 201 .. 250 become 252, so that every reader reads words. Some read an
    // unpacked 32-bit row (rowBytes below 8) as planes, not as 0RGB pixels: a
    // one-pixel 32-bit row gets 8 rowBytes and is packed.
    SInt32 rowBytes = depth == 8 ? (width + 1) & ~1 : width * (depth / 8);
    if (depth == 32) rowBytes = std::max<SInt32>(rowBytes, 8);
    else if (rowBytes > 200 && rowBytes <= 250) rowBytes = 252;

    if (depth == 8) {
        w.U16(kPictPackBitsRect);
    } else {
        w.U16(kPictDirectBitsRect);
        w.U32(0x000000FF);  // base address field
    }
    w.U16(UInt16(rowBytes | 0x8000));
    w.RectField(srcRect);  // bounds: just the copied rect
    w.U16(0);              // pmVersion
    w.U16(depth == 8 ? 0 : depth == 16 ? 3 : 4);
    w.U32(0);  // packSize
    w.U32(kSeventyTwoDpi);
    w.U32(kSeventyTwoDpi);
    w.U16(depth == 8 ? 0 : kRGBDirect);
    w.U16(UInt16(depth));
    w.U16(depth == 8 ? 1 : 3);
    w.U16(depth == 16 ? 5 : 8);
    w.U32(0);  // planeBytes
    w.U32(0);  // pmTable
    w.U32(0);  // pmReserved
    if (depth == 8) {
        Colours palette;
        ColoursOfPixMap(pm, &palette);
        w.U32(UInt32(palette.seed));
        w.U16(0);
        w.U16(UInt16(palette.count - 1));
        for (SInt32 i = 0; i < palette.count; ++i) {
            w.U16(UInt16(i));
            for (UInt16 c : palette.rgb[i]) w.U16(c);
        }
    }
    w.RectField(srcRect);
    w.RectField(dstRect);
    w.U16(kCopyMode);

    const bool packed = rowBytes >= 8;
    std::vector<UInt8> row;
    std::vector<UInt8> out;
    for (SInt32 y = srcRect.top; y < srcRect.bottom; ++y) {
        const UInt8* src = SourceRow(pm, srcRect, y);
        row.assign(std::size_t(rowBytes), 0);
        if (depth == 8) {
            std::memcpy(row.data(), src, std::size_t(width));
        } else if (depth == 16) {
            for (SInt32 x = 0; x < width; ++x) {
                UInt16 v;
                std::memcpy(&v, src + 2 * x, 2);
                WriteBE16(row.data() + 2 * x, v);
            }
        } else {
            for (SInt32 x = 0; x < width; ++x) {
                UInt32 v;
                std::memcpy(&v, src + 4 * x, 4);
                UInt8 red = UInt8(v >> 16), green = UInt8(v >> 8), blue = UInt8(v);
                row[std::size_t(x)] = red;  // one plane per component: red, green, blue
                row[std::size_t(width + x)] = green;
                row[std::size_t(2 * width + x)] = blue;
            }
            row.resize(std::size_t(width) * 3);
        }
        if (!packed) {
            w.Append(row.data(), row.size());
            continue;
        }
        out.clear();
        if (depth == 16) {
            PackWords(row.data(), row.size() / 2, &out);
        } else {
            out.resize(std::size_t(PackBitsMaxSize(SInt32(row.size()))));
            const UInt8* in = row.data();
            UInt8* dst = out.data();
            PackBitsBounded(in, in + row.size(), dst, out.data() + out.size());
            out.resize(std::size_t(dst - out.data()));
        }
        if (rowBytes > 250) w.U16(UInt16(out.size()));
        else w.U8(UInt8(out.size()));
        w.Append(out.data(), out.size());
    }
    w.Align();
}

// Sets picSize (the low 16 bits of the size) and makes a handle of the bytes.
PicHandle FinishPicture(ByteWriter& w)
{
    w.U16(kPictEnd);
    WriteBE16(w.bytes.data(), UInt16(w.bytes.size()));
    Handle h = nullptr;
    if (PtrToHand(w.bytes.data(), &h, Size(w.bytes.size())) != noErr) {
        SetError(memFullErr);
        return nullptr;
    }
    SetError(noErr);
    return reinterpret_cast<PicHandle>(h);
}


// The picture being recorded, and the port it is recorded on.
PicHandle openPicture = nullptr;
CGrafPtr openPort = nullptr;

CGrafPtr CurrentPort()
{
    CGrafPtr port = nullptr;
    GetGWorld(&port, nullptr);
    return port;
}

void AppendToOpenPicture(const PixMap& src, const Rect& srcRect, const Rect& dstRect)
{
    if (!CheckSource(&src, &srcRect) || IsEmpty(dstRect)) {
        SetError(paramErr);
        return;
    }
    ByteWriter w;
    WriteBitsOpcode(w, src, srcRect, dstRect);
    SetError(PtrAndHand(w.bytes.data(), reinterpret_cast<Handle>(openPicture), Size(w.bytes.size())));
}

// CopyBits' recorder while a picture is open: a copy into the pixmap of the
// port the picture is open on, while that port is current, is recorded. The
// transfer mode and mask are not recorded: the picture holds a plain copy.
void RecordCopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect, const Rect* dstRect, SInt16,
                    RgnHandle)
{
    CGrafPtr port = CurrentPort();
    if (!openPicture || port != openPort || !dstBits || dstBits != GetPortBitMapForCopyBits(port)) return;
    if (!srcBits || !srcRect || !dstRect) return;
    AppendToOpenPicture(*srcBits, *srcRect, *dstRect);
}

void EndRecording()
{
    openPicture = nullptr;
    openPort = nullptr;
    if (gPictureRecorder == RecordCopyBits) gPictureRecorder = nullptr;
}

}  // namespace

OSErr PictError() { return lastError; }

Rect* QDGetPictureBounds(PicHandle picture, Rect* bounds)
{
    *bounds = Rect{0, 0, 0, 0};
    if (!picture || !*picture || GetHandleSize(reinterpret_cast<Handle>(picture)) < Size(sizeof(Picture))) {
        SetError(paramErr);
        return bounds;
    }
    *bounds = (*picture)->picFrame;
    SetError(noErr);
    return bounds;
}

void DrawPicture(PicHandle picture, const Rect* dst)
{
    if (!picture || !*picture) {
        SetError(paramErr);
        return;
    }
    CGrafPtr port = CurrentPort();
    PixMapHandle pm = GetPortPixMap(port);
    if (!pm || !*pm || !(*pm)->baseAddr) {
        SetError(RunPicture(picture, nullptr));
        return;
    }
    const PixMap& p = **pm;
    if (p.pixelSize != 8 && p.pixelSize != 16 && p.pixelSize != 32) {
        SetError(paramErr);
        return;
    }
    Target target;
    target.base = reinterpret_cast<UInt8*>(p.baseAddr);
    target.rowBytes = p.rowBytes & 0x7FFF;
    target.depth = p.pixelSize;
    target.bounds = p.bounds;
    Rect frame;
    QDGetPictureBounds(picture, &frame);
    target.dst = dst ? *dst : frame;
    target.area = IsEmpty(target.dst) ? Rect{0, 0, 0, 0} : Intersect(Intersect(target.dst, p.bounds), port->portRect);
    if (RgnHandle clip = port->clipRgn.get()) {
        Rect box;
        GetRegionBounds(clip, &box);
        target.area = Intersect(target.area, box);
        if (!IsRegionRectangular(clip)) target.clipRgn = clip;
    }
    if (p.pixelSize == 8) ColoursOfPixMap(p, &target.palette);
    SetError(RunPicture(picture, &target));
}

OSErr ValidatePicture(PicHandle picture) { return SetError(RunPicture(picture, nullptr)); }

void KillPicture(PicHandle picture)
{
    if (picture && picture == openPicture) EndRecording();
    DisposeHandle(reinterpret_cast<Handle>(picture));
}

PicHandle OpenPicture(const Rect* picFrame)
{
    if (openPicture || !picFrame || IsEmpty(*picFrame)) {
        SetError(paramErr);
        return nullptr;
    }
    ByteWriter w;
    WriteHeader(w, *picFrame);
    Handle h = nullptr;
    if (PtrToHand(w.bytes.data(), &h, Size(w.bytes.size())) != noErr) {
        SetError(memFullErr);
        return nullptr;
    }
    openPicture = reinterpret_cast<PicHandle>(h);
    openPort = CurrentPort();
    gPictureRecorder = RecordCopyBits;
    SetError(noErr);
    return openPicture;
}

void ClosePicture()
{
    // The picture ends whichever port is current now: a caller that switched
    // ports meanwhile must not leave it recording, nor every later
    // OpenPicture refused.
    if (!openPicture) return;
    Handle h = reinterpret_cast<Handle>(openPicture);
    UInt8 end[2];
    WriteBE16(end, kPictEnd);
    SetError(PtrAndHand(end, h, 2));
    WriteBE16(*h, UInt16(GetHandleSize(h)));
    EndRecording();
}

void RecordPixMapCopy(PixMapHandle src, const Rect* srcRect, const Rect* dstRect)
{
    if (!openPicture || CurrentPort() != openPort) return;
    if (!src || !*src || !srcRect || !dstRect) {
        SetError(paramErr);
        return;
    }
    AppendToOpenPicture(**src, *srcRect, *dstRect);
}

PicHandle PictureFromPixMap(PixMapHandle pixmap, const Rect* rect)
{
    if (!pixmap || !CheckSource(*pixmap, rect)) {
        SetError(paramErr);
        return nullptr;
    }
    ByteWriter w;
    WriteHeader(w, *rect);
    WriteBitsOpcode(w, **pixmap, *rect, *rect);
    return FinishPicture(w);
}

PicHandle PictureFromPixMapJPEG(PixMapHandle pixmap, const Rect* rect, SInt32 quality)
{
    if (!pixmap || !CheckSource(*pixmap, rect)) {
        SetError(paramErr);
        return nullptr;
    }
    const PixMap& pm = **pixmap;
    const SInt32 width = Width(*rect), height = Height(*rect);
    Colours palette;
    if (pm.pixelSize == 8) ColoursOfPixMap(pm, &palette);
    std::vector<UInt8> rgb(std::size_t(width) * std::size_t(height) * 3);
    UInt8* out = rgb.data();
    for (SInt32 y = rect->top; y < rect->bottom; ++y) {
        const UInt8* src = SourceRow(pm, *rect, y);
        for (SInt32 x = 0; x < width; ++x) {
            UInt32 v;
            if (pm.pixelSize == 8) {
                v = palette.pixel32[src[x]];
            } else if (pm.pixelSize == 16) {
                UInt16 p;
                std::memcpy(&p, src + 2 * x, 2);
                v = Pixel32From16(p);
            } else {
                std::memcpy(&v, src + 4 * x, 4);
            }
            *out++ = UInt8(v >> 16);
            *out++ = UInt8(v >> 8);
            *out++ = UInt8(v);
        }
    }
    quality = std::clamp<SInt32>(quality, codecMinQuality, codecLosslessQuality);
    std::vector<UInt8> jpeg;
    if (!CompressJPEG(rgb.data(), width, height, std::max<SInt32>(1, quality * 100 / 1024), &jpeg)) {
        SetError(codecBadDataErr);
        return nullptr;
    }

    ByteWriter w;
    WriteHeader(w, *rect);
    w.U16(kPictCompressedQuickTime);
    w.U32(UInt32(kJPEGHeaderSize + kImageDescriptionSize + jpeg.size()));
    w.U16(0);  // version
    // The image's placement: scale 1, moved to the rect's top-left (16.16;
    // the last column in 2.30).
    const UInt32 matrix[9] = {0x10000, 0, 0, 0, 0x10000, 0, UInt32(rect->left) << 16, UInt32(rect->top) << 16,
                              0x40000000};
    for (UInt32 m : matrix) w.U32(m);
    w.U32(0);  // matte size
    w.RectField(Rect{0, 0, 0, 0});
    w.U16(kCopyMode);
    w.RectField(Rect{0, 0, SInt16(height), SInt16(width)});
    w.U32(0);  // accuracy
    w.U32(0);  // mask size
    // The image description.
    w.U32(kImageDescriptionSize);
    w.U32(kJPEGCodec);
    w.U32(0);  // reserved
    w.U16(0);  // reserved
    w.U16(0);  // data reference index
    w.U16(0);  // version
    w.U16(0);  // revision
    w.U32(0);  // vendor
    w.U32(0);  // temporal quality
    w.U32(UInt32(quality));
    w.U16(UInt16(width));
    w.U16(UInt16(height));
    w.U32(kSeventyTwoDpi);
    w.U32(kSeventyTwoDpi);
    w.U32(UInt32(jpeg.size()));
    w.U16(1);  // frame count
    const UInt8 name[32] = {4, 'J', 'P', 'E', 'G'};
    w.Append(name, sizeof name);
    w.U16(24);      // depth
    w.U16(0xFFFF);  // colour table ID: none
    w.Append(jpeg.data(), jpeg.size());
    w.Align();
    return FinishPicture(w);
}

OSErr WritePictureFile(const FSSpec* spec, PicHandle picture)
{
    if (!spec || !picture || !*picture) return SetError(paramErr);
    Size size = GetHandleSize(reinterpret_cast<Handle>(picture));
    if (MemError() != noErr) return SetError(paramErr);
    OSErr err = FSpCreate(spec, kPictFileCreator, kPictFileType, 0);
    if (err == dupFNErr) {  // an existing file is reused whatever it was
        FInfo info;
        err = FSpGetFInfo(spec, &info);
        if (err == noErr) {
            info.fdType = kPictFileType;
            info.fdCreator = kPictFileCreator;
            err = FSpSetFInfo(spec, &info);
        }
    }
    if (err != noErr) return SetError(err);
    SInt16 ref = 0;
    if ((err = FSpOpenDF(spec, fsRdWrPerm, &ref)) != noErr) return SetError(err);
    static const UInt8 zeros[kPictFileHeaderSize] = {};
    SInt32 count = SInt32(kPictFileHeaderSize);
    err = SetEOF(ref, 0);
    if (err == noErr) err = FSWrite(ref, &count, zeros);
    count = size;
    if (err == noErr) err = FSWrite(ref, &count, *picture);
    OSErr closeErr = FSClose(ref);  // saves the fork: the old file stays whole on failure
    return SetError(err != noErr ? err : closeErr);
}

OSErr SavePictureFile(PicHandle picture, ConstStr255Param name, SInt16 vRefNum, SInt32 dirID)
{
    if (!name) return SetError(paramErr);
    static const char kSuffix[] = ".pct";
    const std::size_t suffix = sizeof kSuffix - 1;
    if (std::size_t(name[0]) + suffix > 63) return SetError(bdNamErr);
    Str255 fileName;
    fileName[0] = UInt8(name[0] + suffix);
    std::memcpy(fileName + 1, name + 1, name[0]);
    std::memcpy(fileName + 1 + name[0], kSuffix, suffix);
    FSSpec spec;
    OSErr err = FSMakeFSSpec(vRefNum, dirID, fileName, &spec);
    if (err != noErr && err != fnfErr) return SetError(err);
    return WritePictureFile(&spec, picture);
}

OSErr ReadPictureFile(const FSSpec* spec, PicHandle* picture)
{
    if (!picture) return SetError(paramErr);
    *picture = nullptr;
    if (!spec) return SetError(paramErr);
    SInt16 ref = 0;
    OSErr err = FSpOpenDF(spec, fsRdPerm, &ref);
    if (err != noErr) return SetError(err);
    SInt32 eof = 0;
    err = GetEOF(ref, &eof);
    if (err == noErr && eof < SInt32(kPictFileHeaderSize + sizeof(Picture))) err = pictureDataErr;
    if (err == noErr) err = SetFPos(ref, fsFromStart, SInt32(kPictFileHeaderSize));
    Handle h = nullptr;
    SInt32 count = eof - SInt32(kPictFileHeaderSize);
    if (err == noErr && !(h = NewHandle(count))) err = memFullErr;
    if (err == noErr) err = FSRead(ref, &count, *h);
    FSClose(ref);
    if (err == noErr) err = RunPicture(reinterpret_cast<PicHandle>(h), nullptr);
    if (err != noErr) {
        if (h) DisposeHandle(h);
        return SetError(err);
    }
    *picture = reinterpret_cast<PicHandle>(h);
    return SetError(noErr);
}

}  // namespace mac
