// QuickDraw pictures, version 2, as the engine stores them in 'PICT'
// resources and ".pct" files.
//
// A picture handle holds the picture's bytes exactly as stored (big-endian),
// so a resource or file is a picture handle as it is. The record at its start
// reads through `(*pic)->picFrame` as on the Mac: its fields convert to
// native numbers.
//
// Reading. The reader knows the opcodes a pixmap picture needs: the header,
// the clip region, BitsRect (0x0090), PackBitsRect (0x0098) and
// DirectBitsRect (0x009A) at 1, 2, 4 and 8 bits (indexed, through the
// picture's colour table) and at 16 bits (x-5-5-5) and 32 bits (8 bits a
// channel), with packed or unpacked rows; their region forms when the mask
// region is a rectangle; and the compressed-QuickTime opcode (0x8200) holding
// a JPEG image. Every other opcode whose data length follows a fixed rule
// (pen, text, shapes, comments, reserved opcodes) is stepped over and draws
// nothing. Anything else (version 1 pictures, pattern opcodes, masks that are
// not rectangles, other codecs) is refused, and so is every damaged picture:
// a stated size is checked against the bytes that are really there before
// anything is read or allocated.
//
// Drawing goes into the pixmap of the current graphics world (8, 16 or 32
// bits), within its port rect and clip region, scaled by nearest pixel from
// the picture's frame to the rectangle given; the picture's own clip region
// limits it by its bounding box. Between depths: a 5-bit channel c becomes
// the 8-bit (c << 3) | (c >> 2), an 8-bit channel the 5-bit c >> 3, a
// colour-table entry's 16-bit channel is cut to its high bits; indexed pixels
// go into an 8-bit pixmap as they are (no colour matching), direct pixels
// into an 8-bit pixmap as the nearest entry of its colour table. 32-bit
// pixels are 0x00RRGGBB and 16-bit pixels 0RRRRRGGGGGBBBBB in native byte
// order. The transfer mode of the stored opcodes is taken as a copy.
//
// Writing. OpenPicture/ClosePicture record the pixmap copies made into the
// current port meanwhile (through CopyBits' recorder hook). An 8-bit pixmap
// is stored as PackBitsRect with its colour table (a grey ramp, index 0 white
// and 255 black, when it has none), a 16- or 32-bit one as DirectBitsRect
// (32 bits: red, green and blue planes, no alpha), rows packed with PackBits
// wherever the format packs them. Rows follow the documented rules (unpacked
// when rowBytes is below 8, a row's byte count a word when rowBytes passes
// 250), with rowBytes chosen so that readers that count from 201 read the
// same rows.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Files.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

namespace mac {

// A 16-bit big-endian number inside a picture's bytes.
struct PictureWord {
    UInt8 bytes[2];
    operator SInt16() const { return SInt16(UInt16((UInt16(bytes[0]) << 8) | bytes[1])); }
    PictureWord& operator=(SInt16 v)
    {
        bytes[0] = UInt8(UInt16(v) >> 8);
        bytes[1] = UInt8(v);
        return *this;
    }
};

// A rectangle inside a picture's bytes (top, left, bottom, right).
struct PictureRect {
    PictureWord top;
    PictureWord left;
    PictureWord bottom;
    PictureWord right;
    operator Rect() const { return Rect{top, left, bottom, right}; }
};

// The start of every picture: the low 16 bits of its size, then its frame.
struct Picture {
    PictureWord picSize;
    PictureRect picFrame;
};
static_assert(sizeof(Picture) == 10 && alignof(Picture) == 1);
using PicPtr = Picture*;
using PicHandle = Picture**;

// QuickDraw and Image Compression Manager result codes of the picture calls.
constexpr OSErr pictureDataErr = -11005;  // a damaged picture, or one this reader does not draw
constexpr OSErr noCodecErr = -8961;       // compressed data of a codec other than JPEG
constexpr OSErr codecBadDataErr = -8969;  // JPEG data the decoder refuses

// Picture opcodes the reader and writer name.
enum : UInt16 {
    kPictNop = 0x0000,
    kPictClip = 0x0001,
    kPictVersionOp = 0x0011,
    kPictVersion2 = 0x02FF,
    kPictDefHilite = 0x001E,
    kPictBitsRect = 0x0090,
    kPictBitsRgn = 0x0091,
    kPictPackBitsRect = 0x0098,
    kPictPackBitsRgn = 0x0099,
    kPictDirectBitsRect = 0x009A,
    kPictDirectBitsRgn = 0x009B,
    kPictShortComment = 0x00A0,
    kPictLongComment = 0x00A1,
    kPictEnd = 0x00FF,
    kPictHeaderOp = 0x0C00,
    kPictCompressedQuickTime = 0x8200,
};

// Image compression qualities (QuickTime's scale). The JPEG writer maps
// quality q to the JPEG quality q * 100 / 1024 (at least 1); lossless
// (1024) is the JPEG quality 100.
constexpr SInt32 codecMinQuality = 0x000;
constexpr SInt32 codecLowQuality = 0x100;
constexpr SInt32 codecNormalQuality = 0x200;
constexpr SInt32 codecHighQuality = 0x300;
constexpr SInt32 codecMaxQuality = 0x3FF;
constexpr SInt32 codecLosslessQuality = 0x400;

// The result of the last picture call of this thread (QDError's answer for
// pictures): noErr, paramErr, memFullErr, pictureDataErr, noCodecErr or
// codecBadDataErr.
OSErr PictError();

// The picture's frame; an empty rectangle (and paramErr) for a null handle
// or one too short to hold a frame.
Rect* QDGetPictureBounds(PicHandle picture, Rect* bounds);

// Draws the picture into the current graphics world's pixmap, its frame
// mapped onto `dst` (the frame itself when dst is null). A damaged picture
// stops drawing where the damage is found, with pictureDataErr (or the codec
// error) in PictError(); what came before it is drawn. Nothing is drawn into
// a port without a pixmap.
void DrawPicture(PicHandle picture, const Rect* dst);

// Reads the whole picture as DrawPicture does, without drawing: noErr or the
// error DrawPicture would give.
OSErr ValidatePicture(PicHandle picture);

void KillPicture(PicHandle picture);

// Starts recording a picture with the given frame on the current port and
// returns its handle; null (paramErr) when a picture is already open or the
// frame is empty, memFullErr without memory. While it is open, every CopyBits
// into that port's pixmap, made while the port is current, is recorded (as a
// plain copy: mode and mask are not kept) through QuickDraw's
// gPictureRecorder, which OpenPicture sets and ClosePicture clears.
PicHandle OpenPicture(const Rect* picFrame);
// Ends the open picture, whichever port is current now (recording stops and
// OpenPicture may be called again); nothing when none is open.
void ClosePicture();
// Records a copy of `srcRect` of the pixmap (8, 16 or 32 bits) to `dstRect`
// (port coordinates) into the picture open on the current port; does nothing
// when none is open there. paramErr for a rect not inside the pixmap.
void RecordPixMapCopy(PixMapHandle src, const Rect* srcRect, const Rect* dstRect);

// A picture of `rect` of the pixmap, the frame being `rect`; null on failure
// (paramErr for a depth other than 8, 16 or 32, a rect not inside the
// pixmap's bounds or one too wide for a picture's rows; memFullErr).
PicHandle PictureFromPixMap(PixMapHandle pixmap, const Rect* rect);
// The same picture as one JPEG image in the compressed-QuickTime opcode, at
// the given codec quality (codecMinQuality .. codecLosslessQuality).
PicHandle PictureFromPixMapJPEG(PixMapHandle pixmap, const Rect* rect, SInt32 quality);

// ".pct" files: 512 zero bytes, then the picture. Writing creates the file
// (type 'PICT', creator 'ogle') or reuses the one there, whatever its type,
// setting its type and creator, and replaces its data fork.
constexpr OSType kPictFileType = FourCC("PICT");
constexpr OSType kPictFileCreator = FourCC("ogle");
constexpr std::size_t kPictFileHeaderSize = 512;
OSErr WritePictureFile(const FSSpec* spec, PicHandle picture);
// Writes `name` + ".pct" in the folder dirID of volume vRefNum (bdNamErr when
// the name with its suffix passes 63 characters).
OSErr SavePictureFile(PicHandle picture, ConstStr255Param name, SInt16 vRefNum, SInt32 dirID);
// Reads a ".pct" file into a new picture handle (*picture null on failure):
// the File Manager's error, or pictureDataErr when what follows the 512 bytes
// is not a picture this reader draws.
OSErr ReadPictureFile(const FSSpec* spec, PicHandle* picture);

// JPEG coding behind the compressed-QuickTime opcode (libjpeg-turbo).
// Compresses width x height pixels given as R, G, B bytes row after row, at a
// JPEG quality of 1 .. 100 (baseline, 4:2:0 below quality 90, else 4:4:4).
bool CompressJPEG(const UInt8* rgb, SInt32 width, SInt32 height, int jpegQuality, std::vector<UInt8>* out);
// Called with each decoded row (R, G, B bytes) in order; false stops the
// decoding with pictureDataErr.
using JPEGRowProc = bool (*)(void* context, SInt32 row, const UInt8* rgb);
// Decompresses a JPEG image that must be width x height pixels (grey or
// colour). codecBadDataErr for data the decoder refuses or warns about
// (cut short, corrupt), a size other than the one stated or more than
// kMaxJPEGPixels pixels.
constexpr SInt64 kMaxJPEGPixels = SInt64(1) << 24;
OSErr DecompressJPEG(const UInt8* data, std::size_t size, SInt32 width, SInt32 height, JPEGRowProc proc,
                     void* context);

}  // namespace mac
