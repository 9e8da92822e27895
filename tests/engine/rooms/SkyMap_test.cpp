// The sky map's 'skym' record: its layout, the round trip through a resource
// file and the checks that refuse a damaged record.
#include "engine/rooms/SkyMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/ResourceFileFixture.h"
#include "engine/rooms/Levels.h"
#include "engine/gfx/PixMaps.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"

namespace {

using enginefiletest::Bytes;

using filetest::Text;

mac::PicHandle Picture(SInt32 n, UInt8 fill)
{
    Handle h = mac::NewHandle(n);
    std::memset(*h, fill, std::size_t(n));
    return reinterpret_cast<mac::PicHandle>(h);
}

Bytes Made(SkyMap& map)
{
    Ptr p = map.MakeRecord();
    Bytes b(p, p + mac::GetPtrSize(p));
    mac::DisposePtr(p);
    return b;
}

using SkyMapRecord = enginefiletest::ResourceFileTest;

TEST_F(SkyMapRecord, DoublesAreStoredBigEndian)
{
    SkyMap map;
    map.scrollH = 0.5;
    map.driftV = -2.25;
    map.pict[0] = Picture(12, 0x5A);
    map.pictSize[0] = 12;
    Bytes b = Made(map);
    ASSERT_EQ(b.size(), 35u + 4 + 12 + 4 + 6 + 6);
    EXPECT_EQ(Bytes(b.begin() + 1, b.begin() + 9), (Bytes{0x3F, 0xE0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Bytes(b.begin() + 25, b.begin() + 33), (Bytes{0xC0, 0x02, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(b[34], 1);  // the day-cycle flag of a new map
    // The block: size, bytes, no alpha, parameters -1, flags and qualities.
    EXPECT_EQ(Bytes(b.begin() + 35, b.begin() + 39), (Bytes{0, 0, 0, 12}));
    EXPECT_EQ(Bytes(b.begin() + 51, b.begin() + 55), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Bytes(b.begin() + 55, b.begin() + 61), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Bytes(b.begin() + 61, b.end()), (Bytes{0, 4, 0, 0, 4, 0}));
    map.Dispose();
}

TEST_F(SkyMapRecord, FourPicturesRoundTripThroughTheResourceFile)
{
    SkyMap map;
    map.multi = 1;
    map.scrollV = 0.125;
    map.driftH = 3.0;
    for (int i = 0; i < 4; ++i) {
        map.pict[i] = Picture(20 + i, UInt8(i + 1));
        map.pictParams[i][1] = SInt16(i * 10);
        map.quality[i][1] = UInt16(512 + i);
    }
    map.alphaPict[2] = Picture(7, 0xA0);
    ASSERT_EQ(map.Save("Seasons"_p), 0);

    SkyMap read;
    ASSERT_EQ(read.Load("Seasons"_p), 0);
    EXPECT_EQ(Text(read.name), "Seasons");
    EXPECT_EQ(read.multi, 1);
    EXPECT_EQ(read.dayCycle, 1);
    EXPECT_EQ(read.scrollV, 0.125);
    EXPECT_EQ(read.driftH, 3.0);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(read.pict[i], nullptr);
        ASSERT_EQ(read.pictSize[i], UInt32(20 + i));
        EXPECT_EQ(UInt8((*reinterpret_cast<Handle>(read.pict[i]))[19]), UInt8(i + 1));
        EXPECT_EQ(read.pictParams[i][1], i * 10);
        EXPECT_EQ(read.quality[i][1], 512 + i);
        EXPECT_EQ(read.hasAlpha[i], i == 2);
    }
    ASSERT_NE(read.alphaPict[2], nullptr);
    EXPECT_EQ(read.alphaSize[2], 7u);
    read.Dispose();

    // One picture: only block 0 is stored, and the day cycle follows.
    map.multi = 0;
    ASSERT_EQ(map.Save("Single"_p), 0);
    ASSERT_EQ(read.Load("Single"_p), 0);
    EXPECT_EQ(read.dayCycle, 0);
    EXPECT_EQ(read.pict[1], nullptr);
    read.Dispose();
    map.Dispose();
}

TEST_F(SkyMapRecord, DamagedOrMissingRecordsLeaveTheMap)
{
    SkyMap map;
    map.pict[0] = Picture(16, 1);
    Bytes good = Made(map);
    map.Dispose();

    SkyMap held;
    held.pict[0] = Picture(5, 9);
    held.hasAlpha[0] = 1;
    std::vector<Bytes> damaged = {Bytes(good.begin(), good.begin() + 20), Bytes(good.begin(), good.end() - 1)};
    Bytes huge = good;
    huge[35] = 0x7F;  // a picture far larger than the record
    damaged.push_back(huge);
    SInt16 id = 200;
    for (const Bytes& b : damaged) {
        std::string name = "Bad" + std::to_string(id);
        AddRaw(kSkyMapRecordType, id++, name, b);
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        EXPECT_EQ(held.Load(filetest::P(name)), -1);
        mac::ReporterSetEcho(true);
        EXPECT_EQ(mac::ReporterCount(), 1);
        EXPECT_EQ(mac::GetHandleSize(reinterpret_cast<Handle>(held.pict[0])), 5);
        EXPECT_EQ(held.hasAlpha[0], 0);
        EXPECT_EQ(held.name[0], 0);
    }
    mac::ReporterReset();
    EXPECT_NE(held.Load("Missing"_p), 0);
    EXPECT_EQ(mac::ReporterCount(), 0);
    EXPECT_EQ(mac::GetHandleSize(reinterpret_cast<Handle>(held.pict[0])), 5);
    held.Dispose();
}

TEST_F(SkyMapRecord, PicturesMarkedForJPEGAreCompressedWhenSaved)
{
    mac::PixMapHandle pm = nullptr;
    Rect r{0, 0, 8, 16};
    ASSERT_EQ(CreatePixMap(16, &pm, &r, 1, 0, 1), 0);
    for (SInt16 y = 0; y < 8; ++y)
        for (SInt16 x = 0; x < 16; ++x)
            reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(pm) + y * mac::GetPixRowBytes(pm))[x] = UInt16(x * 0x0421);
    SkyMap map;
    map.pict[0] = mac::PictureFromPixMap(pm, &r);
    DestroyPixMap(&pm);
    ASSERT_NE(map.pict[0], nullptr);
    map.jpeg[0][0] = 1;
    ASSERT_EQ(map.Save("Photo"_p), 0);
    ASSERT_EQ(mac::ValidatePicture(map.pict[0]), 0);
    const SInt32 n = mac::GetHandleSize(reinterpret_cast<Handle>(map.pict[0]));
    EXPECT_EQ(map.pictSize[0], UInt32(n));
    const Bytes bytes(reinterpret_cast<UInt8*>(*map.pict[0]), reinterpret_cast<UInt8*>(*map.pict[0]) + n);
    bool quickTime = false;
    for (SInt32 i = 0; i + 1 < n; ++i) quickTime |= bytes[std::size_t(i)] == 0x82 && bytes[std::size_t(i) + 1] == 0x00;
    EXPECT_TRUE(quickTime);

    SkyMap read;
    ASSERT_EQ(read.Load("Photo"_p), 0);
    ASSERT_EQ(read.pictSize[0], UInt32(n));
    EXPECT_EQ(std::memcmp(*read.pict[0], bytes.data(), std::size_t(n)), 0);
    read.Dispose();
    map.Dispose();
}

}  // namespace
