#include "engine/rooms/SkyMap.h"

#include <cstring>

#include "engine/core/Alerts.h"
#include "engine/core/Files.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/rooms/Levels.h"
#include "engine/gfx/PixMaps.h"
#include "engine/core/ResourceData.h"
#include "engine/gfx/Sprites.h"
#include "engine/core/TextUtils.h"
#include "platform/Memory.h"
#include "platform/Resources.h"

SkyMap::SkyMap()
    : keepDriftH(0), keepDriftV(0), skyRect{0, 0, 0, 0}, skyPmap{}, skyAlphaPmap{}, sceneAlphaPmap(nullptr),
      horizon(0), wrapW(0), wrapH(0)
{
    for (int i = 0; i < kPictures; ++i) {
        pict[i] = nullptr;
        alphaPict[i] = nullptr;
    }
    Init();
}

void SkyMap::Init()
{
    version = 1;
    multi = 0;
    dayCycle = 1;
    for (int i = 0; i < kPictures; ++i) {
        pict[i] = nullptr;
        alphaPict[i] = nullptr;
        pictSize[i] = 0;
        alphaSize[i] = 0;
        for (int k = 0; k < 3; ++k) pictParams[i][k] = -1;
        for (int k = 0; k < 2; ++k) {
            jpeg[i][k] = 0;
            quality[i][k] = 1024;
            packed[i][k] = 0;
        }
        hasAlpha[i] = 0;
        skyAlphaPmap[i] = nullptr;
    }
    scrollH = scrollV = driftH = driftV = 0.0;
    // The whole name, not only its length: the room record stores all 32
    // bytes, and leftovers would make two saves of one room differ.
    std::memset(name, 0, sizeof name);
    driftOffH = driftOffV = 0;
    driftPosH = driftPosV = 0;
    sceneAlphaPmap = nullptr;
}

void SkyMap::Dispose()
{
    for (int i = 0; i < kPictures; ++i) {
        if (pict[i]) mac::KillPicture(pict[i]);
        if (alphaPict[i]) mac::KillPicture(alphaPict[i]);
    }
    Init();
}

namespace {

// A picture handle holding n bytes (null for none).
mac::PicHandle NewPicture(const UInt8* bytes, SInt32 n)
{
    if (n <= 0) return nullptr;
    Handle h = mac::NewHandle(n);
    if (!h) return nullptr;
    std::memcpy(*h, bytes, std::size_t(n));
    return reinterpret_cast<mac::PicHandle>(h);
}

struct Block {
    UInt32 pictSize = 0, alphaSize = 0;
    const UInt8* pict = nullptr;
    const UInt8* alpha = nullptr;
    SInt16 params[3] = {0, 0, 0};
    UInt8 jpeg[2] = {0, 0};
    UInt16 quality[2] = {0, 0};
};

bool ReadBlock(RecordReader& in, Block& b)
{
    b.pictSize = UInt32(in.Long());
    if (!in.Has(SInt64(b.pictSize))) return false;
    b.pict = in.Here();
    in.Block(nullptr, SInt32(b.pictSize));
    b.alphaSize = UInt32(in.Long());
    if (!in.Has(SInt64(b.alphaSize))) return false;
    b.alpha = in.Here();
    in.Block(nullptr, SInt32(b.alphaSize));
    for (SInt16& p : b.params) p = in.Short();
    b.jpeg[0] = in.Char();
    b.quality[0] = UInt16(in.Short());
    b.jpeg[1] = in.Char();
    b.quality[1] = UInt16(in.Short());
    return in.Ok();
}

}  // namespace

OSErr SkyMap::ReadRecord(const void* record, SInt32 size)
{
    RecordReader in(record, size);
    const UInt8 newVersion = in.Char();
    const double sH = in.Double(), sV = in.Double(), dH = in.Double(), dV = in.Double();
    const UInt8 newMulti = in.Char();
    in.Char();  // the stored day-cycle flag: the map's follows `multi`
    Block blocks[kPictures];
    const int count = newMulti ? kPictures : 1;
    bool ok = in.Ok();
    for (int i = 0; ok && i < count; ++i) ok = ReadBlock(in, blocks[i]);
    if (!ok) {
        ParamText_(name, nullptr, nullptr, nullptr);
        AlertDialog("The sky map \"^0\" is damaged and cannot be loaded."_p,
                    "Its pictures do not fit the record."_p, "OK"_p);
        return -1;
    }

    version = newVersion;
    scrollH = sH;
    scrollV = sV;
    driftH = dH;
    driftV = dV;
    multi = newMulti;
    for (int i = 0; i < kPictures; ++i) {
        const Block& b = blocks[i];
        pict[i] = NewPicture(b.pict, SInt32(b.pictSize));
        alphaPict[i] = NewPicture(b.alpha, SInt32(b.alphaSize));
        pictSize[i] = b.pictSize;
        alphaSize[i] = b.alphaSize;
        hasAlpha[i] = b.alphaSize != 0;
        if (i < count) {
            for (int k = 0; k < 3; ++k) pictParams[i][k] = b.params[k];
            for (int k = 0; k < 2; ++k) {
                jpeg[i][k] = b.jpeg[k];
                quality[i][k] = b.quality[k];
            }
        }
    }
    dayCycle = multi;
    return 0;
}

OSErr SkyMap::Load(const unsigned char* mapName)
{
    for (UInt8& a : hasAlpha) a = 0;
    Ptr record = nullptr;
    dataPARAMS.allFiles = 1;
    dataPARAMS.reportErrors = 0;
    OSErr err = LoadData_Name(&record, kSkyMapRecordType, mapName);
    if (err || !record) {
        DisposeData(&record);
        return err ? err : OSErr(-1);
    }
    Str31 previous;
    std::memcpy(previous, name, sizeof previous);
    const UInt8 n = mapName[0] > 31 ? 31 : mapName[0];
    name[0] = n;
    std::memcpy(name + 1, mapName + 1, n);
    err = ReadRecord(record, mac::GetPtrSize(record));
    DisposeData(&record);
    if (err) std::memcpy(name, previous, sizeof previous);
    return err;
}

void SkyMap::WriteRecord(char*& p, UInt8 write, SInt32& count)
{
    PtrWrite_Char_Auto(p, char(version), write, count);
    PtrWrite_Double_Auto(p, scrollH, write, count);
    PtrWrite_Double_Auto(p, scrollV, write, count);
    PtrWrite_Double_Auto(p, driftH, write, count);
    PtrWrite_Double_Auto(p, driftV, write, count);
    PtrWrite_Char_Auto(p, char(multi), write, count);
    PtrWrite_Char_Auto(p, char(dayCycle), write, count);
    const int blocks = multi ? kPictures : 1;
    for (int i = 0; i < blocks; ++i) {
        PtrWrite_Long_Auto(p, SInt32(pictSize[i]), write, count);
        if (pictSize[i]) PtrWrite_Block_Auto(p, pict[i] ? *pict[i] : nullptr, SInt32(pictSize[i]), write, count);
        PtrWrite_Long_Auto(p, SInt32(alphaSize[i]), write, count);
        if (alphaSize[i])
            PtrWrite_Block_Auto(p, alphaPict[i] ? *alphaPict[i] : nullptr, SInt32(alphaSize[i]), write, count);
        for (int k = 0; k < 3; ++k) PtrWrite_Short_Auto(p, pictParams[i][k], write, count);
        PtrWrite_Char_Auto(p, char(jpeg[i][0]), write, count);
        PtrWrite_Short_Auto(p, SInt16(quality[i][0]), write, count);
        PtrWrite_Char_Auto(p, char(jpeg[i][1]), write, count);
        PtrWrite_Short_Auto(p, SInt16(quality[i][1]), write, count);
    }
}

Ptr SkyMap::MakeRecord()
{
    // A size the handle does not hold would read past it: take the smaller.
    for (int i = 0; i < kPictures; ++i) {
        const UInt32 held = pict[i] ? UInt32(mac::GetHandleSize(reinterpret_cast<Handle>(pict[i]))) : 0;
        const UInt32 alphaHeld = alphaPict[i] ? UInt32(mac::GetHandleSize(reinterpret_cast<Handle>(alphaPict[i]))) : 0;
        if (pictSize[i] > held) pictSize[i] = held;
        if (alphaSize[i] > alphaHeld) alphaSize[i] = alphaHeld;
    }
    char* p = nullptr;
    SInt32 count = 0;
    WriteRecord(p, 0, count);
    Ptr record = mac::NewPtrClear(count);
    if (!record) {
        ErrorDialog(kMemoryErrorMessage, "SkyMap::Save()"_p, 0, 1);
        return nullptr;
    }
    p = record;
    WriteRecord(p, 1, count);
    return record;
}

namespace {

// The picture drawn into a 32-bit pixmap and recorded again as one JPEG
// image at the quality given; null when it cannot be done.
mac::PicHandle RecompressJPEG(mac::PicHandle source, UInt16 quality, OSErr* err)
{
    Rect frame;
    mac::QDGetPictureBounds(source, &frame);
    Rect local{0, 0, SInt16(frame.bottom - frame.top), SInt16(frame.right - frame.left)};
    mac::PixMapHandle pm = nullptr;
    *err = CreatePixMap(32, &pm, &local, 0, 0, 1);
    if (*err) return nullptr;
    PushPort();
    SetPort_PixMap(pm, nullptr);
    mac::DrawPicture(source, &local);
    *err = mac::PictError();
    PopPort();
    mac::PicHandle result = nullptr;
    if (*err == 0) {
        result = mac::PictureFromPixMapJPEG(pm, &local, quality > 1024 ? 1024 : quality);
        if (!result) *err = mac::PictError() ? mac::PictError() : OSErr(mac::memFullErr);
    }
    DestroyPixMap(&pm);
    return result;
}

}  // namespace

OSErr SkyMap::Compress()
{
    const int pictures = multi ? kPictures : 1;
    for (int i = 0; i < pictures; ++i) {
        mac::PicHandle* targets[2] = {&pict[i], &alphaPict[i]};
        for (int k = 0; k < 2; ++k) {
            mac::PicHandle& target = *targets[k];
            if (!target || !jpeg[i][k] || packed[i][k]) continue;
            OSErr err = 0;
            mac::PicHandle packedPicture = RecompressJPEG(target, quality[i][k], &err);
            if (err) return err;
            mac::KillPicture(target);
            target = packedPicture;
        }
    }
    for (int i = 0; i < kPictures; ++i) {
        pictSize[i] = pict[i] ? UInt32(mac::GetHandleSize(reinterpret_cast<Handle>(pict[i]))) : 0;
        alphaSize[i] = alphaPict[i] ? UInt32(mac::GetHandleSize(reinterpret_cast<Handle>(alphaPict[i]))) : 0;
    }
    return 0;
}

OSErr SkyMap::Save(const unsigned char* mapName)
{
    const int pictures = multi ? kPictures : 1;
    for (int i = 0; i < pictures; ++i)
        if (!pict[i]) {
            Str255 message;
            CopyString("The Sky Map's pict["_p, message);
            AddNumToString(i, message);
            AddString("] is nil."_p, message);
            ErrorDialog(message, "SkyMap::Save()"_p, 0, 1);
            return -1;
        }
    OSErr err = Compress();
    if (err) {
        Str255 number;
        number[0] = 0;
        AddNumToString(err, number);
        AlertDialog("SkyMap::Compress() failed."_p, number, "OK"_p);
        return err;
    }
    Ptr record = MakeRecord();
    if (!record) return mac::memFullErr;
    err = SaveData_Name(&record, kSkyMapRecordType, mapName);
    if (err == mac::eofErr)
        AlertDialog(
            "An end of file error has occurred.  You may have reached the 16MB limit of the resource fork in your levels file."_p,
            ""_p, "OK"_p);
    else if (err)
        CheckDataError(err, "sky map"_p);
    DisposeData(&record);
    return err;
}

void UpdateSkyMaps(FileClass* file)
{
    PushFile();
    SwitchFile(file);
    const SInt16 count = mac::Count1Resources(kSkyMapRecordType);
    Array<SInt16> resId(UInt32(count > 0 ? count : 0), "resId"_p);
    Array<Str255> resName(UInt32(count > 0 ? count : 0), "resName"_p);
    for (SInt16 i = 0; i < count; ++i) {
        mac::SetResLoad(false);
        Handle h = mac::Get1IndResource(kSkyMapRecordType, SInt16(i + 1));
        mac::SetResLoad(true);
        if (!h) {
            ErrorDialog("Failed to load 'skym' resource."_p, ""_p, 0, 1);
            PopFile();
            return;
        }
        mac::ResType type = 0;
        mac::GetResInfo(h, &resId[UInt32(i)], &type, resName[UInt32(i)]);
        mac::ReleaseResource(h);
    }
    for (SInt16 i = 0; i < count; ++i) {
        SkyMap map;
        if (map.Load(resName[UInt32(i)]) == 0) map.Save(resName[UInt32(i)]);
        map.Dispose();
    }
    PopFile();
}
