// The sky map: the background a room shows behind its see-through pieces.
// One picture, or four (day, sunset, night and sunrise), each with an
// optional alpha picture, the factors by which the background scrolls
// against the view and its drift speeds. Stored as a 'skym' resource named
// after the map, big-endian throughout and never scrambled:
//
//   version (1), scrollH, scrollV, driftH, driftV (8 each, IEEE doubles),
//   multi (1), dayCycle (1), then picture block 0 and, with multi, blocks
//   1 to 3. A block: picture size (4), the picture, alpha size (4), the
//   alpha picture, three parameters (2 each), then the picture's JPEG flag
//   (1) and quality (2) and the alpha picture's flag (1) and quality (2).
//
// Main thread only.
#pragma once

#include "platform/MacTypes.h"
#include "platform/Pictures.h"
#include "platform/QuickDraw.h"

class FileClass;

constexpr UInt32 kSkyMapRecordType = mac::FourCC("skym");

class SkyMap {
public:
    static constexpr int kPictures = 4;

    SkyMap();
    // The state of a new map; pictures held are not freed.
    void Init();
    // Reads the 'skym' resource `name` from the resource chain, without error
    // reports. 0: every picture handle is replaced by the record's (null where
    // the record has none; the handles held before are the caller's to free).
    // Otherwise the loader's error, or -1 for a damaged record (reported), and
    // the map is unchanged apart from hasAlpha, which is cleared.
    OSErr Load(const unsigned char* name);
    // Reads a record held in memory, checking every size first; 0 or -1
    // (reported). The map's pictures are replaced as by Load.
    OSErr ReadRecord(const void* record, SInt32 size);
    // Kills the eight pictures, then Init.
    void Dispose();
    // Re-compresses the pictures marked for JPEG; sizes follow the handles.
    // 0 or the first error.
    OSErr Compress();
    // Writes the map as the 'skym' resource `name` of the current file; the
    // save's result.
    OSErr Save(const unsigned char* name);
    // The record as Save writes it (a new Ptr block; null without memory).
    // The sizes are taken as they stand: Compress first to update them.
    Ptr MakeRecord();

    UInt8 version;
    UInt8 multi;
    UInt8 keepDriftH, keepDriftV;
    UInt8 dayCycle;
    mac::PicHandle pict[kPictures];
    mac::PicHandle alphaPict[kPictures];
    UInt32 pictSize[kPictures];
    UInt32 alphaSize[kPictures];
    SInt16 pictParams[kPictures][3];
    UInt8 jpeg[kPictures][2];
    UInt16 quality[kPictures][2];
    double scrollH, scrollV;
    double driftH, driftV;
    Str31 name;
    UInt8 hasAlpha[kPictures];
    UInt8 packed[kPictures][2];
    Rect skyRect;
    mac::PixMapHandle skyPmap[kPictures];
    mac::PixMapHandle skyAlphaPmap[kPictures];
    mac::PixMapHandle sceneAlphaPmap;
    SInt16 horizon;
    SInt16 wrapW, wrapH;
    SInt32 driftOffH, driftOffV;
    SInt32 driftPosH, driftPosV;

private:
    // The writer sequence, counting or writing.
    void WriteRecord(char*& p, UInt8 write, SInt32& count);
};

// Re-saves every 'skym' resource of the file.
void UpdateSkyMaps(FileClass* file);
