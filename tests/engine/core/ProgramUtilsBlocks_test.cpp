// Compressed blocks, the byte exchange of room data, block helpers and bit arrays.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/ProgramUtils.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"

namespace {

using Bytes = std::vector<UInt8>;

Bytes HandleBytes(Handle h)
{
    const UInt8* p = reinterpret_cast<const UInt8*>(*h);
    return Bytes(p, p + mac::GetHandleSize(h));
}

Bytes Compress(const Bytes& data)
{
    Handle h = CompressData(data.data(), SInt32(data.size()));
    EXPECT_NE(h, nullptr);
    if (!h) return {};
    Bytes out = HandleBytes(h);
    mac::DisposeHandle(h);
    return out;
}

// Expands a copy of block held in a heap block of its exact size, so that a
// read past it is caught by the sanitizer. Returns false for a null result.
bool Expand(const Bytes& block, SInt32 maxLength, Bytes* out = nullptr)
{
    std::unique_ptr<UInt8[]> copy(new UInt8[block.size() + 1]);
    if (!block.empty()) std::memcpy(copy.get(), block.data(), block.size());
    Handle h = ExpandData(copy.get(), SInt32(block.size()), maxLength);
    if (!h) return false;
    if (out) *out = HandleBytes(h);
    mac::DisposeHandle(h);
    return true;
}

TEST(CompressedBlock, EmptyBlockIsItsLengthAlone)
{
    EXPECT_EQ(Compress({}), (Bytes{0, 0, 0, 0}));
    Bytes out{1};
    ASSERT_TRUE(Expand({0, 0, 0, 0}, 0, &out));
    EXPECT_TRUE(out.empty());
}

TEST(CompressedBlock, ThreeHundredEqualBytesGiveThreeRunsOfChunks)
{
    // Size 0 takes the whole block.
    char* data = new char[300];
    std::memset(data, 0x5A, 300);
    Handle h = CompressData(data, 0);
    delete[] data;
    ASSERT_NE(h, nullptr);
    // Runs of 127, 127 and 46 (flag-counters -126, -126, -45).
    EXPECT_EQ(HandleBytes(h), (Bytes{0x00, 0x00, 0x01, 0x2C, 0x82, 0x5A, 0x82, 0x5A, 0xD3, 0x5A}));
    mac::DisposeHandle(h);
}

TEST(CompressedBlock, RoundTripsEveryBlock)
{
    std::mt19937 rng(107);
    long live = mac::LiveBlockCount();
    for (int size : {0, 1, 2, 126, 127, 128, 129, 254, 255, 256, 1000, 65535, 65536}) {
        for (int kind = 0; kind < 3; ++kind) {
            Bytes data(static_cast<std::size_t>(size));
            int run = 0;
            UInt8 value = 0;
            for (auto& b : data) {
                if (kind == 0) {
                    b = UInt8(rng());
                } else {
                    // Runs of random length (run-heavy), or of one value with rare breaks.
                    if (run-- <= 0) {
                        run = int(rng() % (kind == 1 ? 300 : 5));
                        value = kind == 1 ? UInt8(rng()) : UInt8(rng() % 2);
                    }
                    b = value;
                }
            }
            Bytes block = Compress(data);
            Bytes out;
            ASSERT_TRUE(Expand(block, size, &out)) << size << " " << kind;
            EXPECT_EQ(out, data) << size << " " << kind;
            EXPECT_FALSE(size > 0 && Expand(block, size - 1)) << "a length above the limit is refused";
        }
    }
    EXPECT_EQ(mac::LiveBlockCount(), live);
}

TEST(CompressedBlock, NegativeSizeCompressesNothing) { EXPECT_EQ(CompressData("abc", -1), nullptr); }

TEST(CompressedBlock, DamagedBlocksAreRefused)
{
    Bytes data(400);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = UInt8(i < 200 ? i * 7 : 9);
    const Bytes good = Compress(data);

    // Every truncation, including the header itself.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(Expand(Bytes(good.begin(), good.begin() + long(cut)), 400)) << cut;

    struct Case {
        const char* what;
        Bytes block;
        SInt32 maxLength;
    };
    const Case cases[] = {
        {"a run across a chunk's end", {0, 0, 0, 128, 0x81, 0x11}, 1000},
        {"a literal across a chunk's end", [] {
             Bytes b{0, 0, 0, 128, 127};
             b.resize(4 + 1 + 128, 0x33);
             return b;
         }(), 1000},
        {"only no-op packets", {0, 0, 0, 1, 0x80, 0x80, 0x80}, 1000},
        {"a huge length in a tiny block", {0x7F, 0xFF, 0xFF, 0xFF, 0x81, 0x00}, INT32_MAX},
        {"a length with its top bit set", {0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x00}, INT32_MAX},
        {"a negative limit", {0, 0, 0, 0}, -1},
    };
    long live = mac::LiveBlockCount();
    for (const Case& c : cases) EXPECT_FALSE(Expand(c.block, c.maxLength)) << c.what;
    EXPECT_EQ(ExpandData(nullptr, 100, 100), nullptr);
    EXPECT_EQ(mac::LiveBlockCount(), live);
}

TEST(CompressedBlock, BytesAfterTheLastChunkAreIgnored)
{
    Bytes block{0, 0, 0, 3, 0xFE, 0x44, 0x99, 0x99};
    Bytes out;
    ASSERT_TRUE(Expand(block, 3, &out));
    EXPECT_EQ(out, (Bytes{0x44, 0x44, 0x44}));
}

TEST(SwapShortBytes, ExchangesSecondBytesFromTheFrontWithFirstBytesFromTheBack)
{
    struct Case {
        Bytes in;
        Bytes out;
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 6, 2, 4, 3, 5, 1, 7}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 6, 2, 4, 3, 5, 1, 7, 8}},  // odd size rounded down
        {{0, 1, 2, 3}, {0, 2, 1, 3}},
        {{0, 1, 2, 3, 4, 5}, {0, 4, 2, 3, 1, 5}},
        {{0, 1, 2}, {0, 1, 2}},  // rounded down to 2: left alone
        {{0, 1}, {0, 1}},
        {{0}, {0}},
    };
    for (const Case& c : cases) {
        Bytes b = c.in;
        SwapShortBytes(b.data(), SInt32(b.size()));
        EXPECT_EQ(b, c.out) << c.in.size();
        SwapShortBytes(b.data(), SInt32(b.size()));
        EXPECT_EQ(b, c.in) << "twice restores, size " << c.in.size();
    }

    char* block = new char[8];
    for (int i = 0; i < 8; ++i) block[i] = char(i);
    SwapShortBytes(block, 0);  // the whole block
    EXPECT_EQ(Bytes(block, block + 8), (Bytes{0, 6, 2, 4, 3, 5, 1, 7}));
    delete[] block;
}

TEST(PtrWrite_Long, WritesBigEndianAndAdvances)
{
    char buffer[9] = {};
    char* cursor = buffer;
    PtrWrite_Long(cursor, 0x12345678);
    PtrWrite_Long(cursor, -2);
    EXPECT_EQ(cursor, buffer + 8);
    EXPECT_EQ(Bytes(buffer, buffer + 9), (Bytes{0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF, 0xFF, 0xFE, 0}));
}

class InsertDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        block = new char[6];
        std::memcpy(block, "ABCDEF", 6);
    }
    void TearDown() override
    {
        delete[] static_cast<char*>(block);
        mac::ReporterSetEcho(true);
    }
    Bytes Contents() const
    {
        Ptr p = static_cast<Ptr>(block);
        return Bytes(p, p + mac::GetPtrSize(p));
    }
    void* block = nullptr;
};

TEST_F(InsertDataTest, InsertsZeroBytesAndReplacesTheBlock)
{
    struct Case {
        SInt32 offset;
        SInt32 count;
        Bytes result;
    };
    const Case cases[] = {
        {2, 3, {'A', 'B', 0, 0, 0, 'C', 'D', 'E', 'F'}},
        {0, 1, {0, 'A', 'B', 'C', 'D', 'E', 'F'}},
        {6, 2, {'A', 'B', 'C', 'D', 'E', 'F', 0, 0}},
        {3, 0, {'A', 'B', 'C', 'D', 'E', 'F'}},
    };
    for (const Case& c : cases) {
        std::memcpy(block, "ABCDEF", 6);
        mac::SetPtrSize(static_cast<Ptr>(block), 6);
        long live = mac::LiveBlockCount();
        void* old = block;
        void* inserted = InsertData(&block, c.offset, c.count);
        EXPECT_NE(block, old);
        EXPECT_EQ(inserted, static_cast<char*>(block) + c.offset);
        EXPECT_EQ(Contents(), c.result);
        EXPECT_EQ(mac::LiveBlockCount(), live);  // the old block is gone
    }
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(InsertDataTest, AnOffsetOutsideTheBlockIsReportedAndChangesNothing)
{
    for (SInt32 offset : {-1, 7}) {
        void* old = block;
        EXPECT_EQ(InsertData(&block, offset, 4), nullptr);
        EXPECT_EQ(block, old);
        EXPECT_EQ(Contents(), (Bytes{'A', 'B', 'C', 'D', 'E', 'F'}));
    }
    EXPECT_EQ(InsertData(&block, 1, -1), nullptr);
    EXPECT_EQ(mac::ReporterCount(), 3);
    ASSERT_NE(mac::ReporterRecent(0), nullptr);
    EXPECT_EQ(mac::ReporterRecent(0)->detail[0], 12);  // "InsertData()"
}

TEST_F(InsertDataTest, ExhaustedMemoryIsFatal)
{
    mac::ReporterSetEcho(true);
    EXPECT_EXIT(InsertData(&block, 0, INT32_MAX), ::testing::ExitedWithCode(1),
                "Sorry, a memory error has occured.*\\(InsertData\\(\\)\\)");
}

TEST(BitArray, BitsCountFromTheMostSignificantBitOfTheFirstByte)
{
    UInt8 bits[3] = {};
    SetBit(bits, 0);
    SetBit(bits, 15);
    SetBit(bits, 17);
    EXPECT_EQ(bits[0], 0x80);
    EXPECT_EQ(bits[1], 0x01);
    EXPECT_EQ(bits[2], 0x40);
    EXPECT_EQ(TestBit(bits, 0), 1);
    EXPECT_EQ(TestBit(bits, 1), 0);
    EXPECT_EQ(TestBit(bits, 15), 1);
    ClearBit(bits, 15);
    EXPECT_EQ(bits[1], 0x00);
    EXPECT_EQ(TestBit(bits, 15), 0);
}

TEST(BitArray, SetBitsAndReadBitsPutBitZeroOfTheValueFirst)
{
    UInt8 bits[2] = {0x02, 0};
    SetBits(bits, 5, 3, 5);  // bits 5 and 7 set, bit 6 cleared
    EXPECT_EQ(bits[0], 0x04 | 0x01);
    EXPECT_EQ(ReadBits(bits, 5, 3), 5u);

    // Across a byte boundary: value 0b1011 from bit 6 sets bits 6, 7 and 9.
    UInt8 across[2] = {};
    SetBits(across, 6, 4, 0xB);
    EXPECT_EQ(across[0], 0x03);
    EXPECT_EQ(across[1], 0x40);
    EXPECT_EQ(ReadBits(across, 6, 4), 0xBu);
    EXPECT_EQ(ReadBits(across, 6, 0), 0u);
}

TEST(BitArray, CountsAbove32Use32Bits)
{
    UInt8 bits[6] = {};
    SetBits(bits, 4, 40, 0xFFFFFFFF);
    // Bits 4 .. 35 set; 36 .. 43 untouched.
    EXPECT_EQ(Bytes(bits, bits + 6), (Bytes{0x0F, 0xFF, 0xFF, 0xFF, 0xF0, 0x00}));
    SetBit(bits, 36);
    EXPECT_EQ(ReadBits(bits, 4, 40), 0xFFFFFFFFu);
    EXPECT_EQ(ReadBits(bits, 5, 100), 0xFFFFFFFFu);  // bit 36 is bit 31 here
    EXPECT_EQ(ReadBits(bits, 6, 33), 0x7FFFFFFFu);   // bit 36 at 30, bit 37 at 31 clear
}

}  // namespace
