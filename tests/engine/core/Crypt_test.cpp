#include "engine/core/Crypt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/ProgramUtils.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"

namespace {

using Bytes = std::vector<UInt8>;

// A length-prefixed key from a C string.
struct Key {
    explicit Key(const std::string& text)
    {
        bytes[0] = UInt8(text.size());
        std::memcpy(bytes + 1, text.data(), text.size());
    }
    unsigned char bytes[256] = {};
    operator const unsigned char*() const { return bytes; }
};

Bytes Scrambled(const std::string& text, const unsigned char* key, bool derived)
{
    std::string data = text;
    if (derived)
        CryptData(data.data(), SInt32(data.size()), key);
    else
        Crypt(data.data(), SInt32(data.size()), key);
    return Bytes(data.begin(), data.end());
}

TEST(Crypt, PublishedTestVectors)
{
    struct Case {
        const char* key;
        const char* text;
        Bytes expected;
    };
    const Case cases[] = {
        {"Key", "Plaintext", {0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3}},
        {"Wiki", "pedia", {0x10, 0x21, 0xBF, 0x04, 0x20}},
        {"Secret", "Attack at dawn", {0x45, 0xA0, 0x1F, 0x64, 0x5F, 0xC3, 0x5B, 0x38, 0x35, 0x52, 0x54, 0x4B, 0x9B, 0xF5}},
    };
    for (const Case& c : cases) {
        Bytes out = Scrambled(c.text, Key(c.key), false);
        EXPECT_EQ(out, c.expected) << c.key;
        std::string back(out.begin(), out.end());
        Crypt(back.data(), SInt32(back.size()), Key(c.key));
        EXPECT_EQ(back, c.text) << "a second call restores, key " << c.key;
    }
}

TEST(Crypt, NothingToDoChangesNothing)
{
    const std::string text = "unchanged";
    std::string data = text;
    Crypt(data.data(), SInt32(data.size()), Key(""));
    Crypt(data.data(), SInt32(data.size()), nullptr);
    Crypt(data.data(), 0, Key("Key"));
    Crypt(data.data(), -5, Key("Key"));
    CryptData(data.data(), SInt32(data.size()), Key(""));
    CryptData(data.data(), SInt32(data.size()), nullptr);
    EXPECT_EQ(data, text);
}

TEST(CryptData, RestoresOnSecondCallAndDependsOnTheWholeKey)
{
    const std::string text = "<plist><key>name</key><string>Hero</string></plist>";
    Bytes once = Scrambled(text, Key("abc"), true);
    EXPECT_NE(once, Bytes(text.begin(), text.end()));
    std::string back(once.begin(), once.end());
    CryptData(back.data(), SInt32(back.size()), Key("abc"));
    EXPECT_EQ(back, text);

    EXPECT_NE(once, Scrambled(text, Key("abcd"), true));  // a prefix is another key
    EXPECT_NE(once, Scrambled(text, Key("abc"), false));  // the constant is mixed in
}

TEST(CryptData, KeyIsTheCallersKeyCombinedCharacterByCharacterWithAConstant)
{
    // Find the constant's first character through one-character keys: exactly
    // one value c makes Crypt with 'A' ^ c agree, and the same c serves 'z'.
    const std::string text = "sixteen bytes!!!";
    Bytes viaA = Scrambled(text, Key("A"), true);
    int found = -1, matches = 0;
    for (int c = 0; c < 256; ++c) {
        if (Scrambled(text, Key(std::string(1, char('A' ^ c))), false) == viaA) {
            found = c;
            ++matches;
        }
    }
    ASSERT_EQ(matches, 1);
    EXPECT_EQ(Scrambled(text, Key("z"), true), Scrambled(text, Key(std::string(1, char('z' ^ found))), false));
}

TEST(CryptData, StoredRecordsKeepTheirScrambling)
{
    // Records written by earlier builds must still read back: this pins the
    // engine constant.
    EXPECT_EQ(Scrambled("Gloamhold", Key("HVkey"), true),
              (Bytes{0xEC, 0xB0, 0x1B, 0x79, 0x79, 0x7C, 0xEA, 0x93, 0x22}));
}

TEST(CryptData, AKeyLongerThanTheConstantIsReportedAndChangesNothing)
{
    mac::ReporterReset();
    mac::ReporterSetEcho(false);
    const std::string text = "keep me";
    std::string data = text;
    CryptData(data.data(), SInt32(data.size()), Key(std::string(32, 'k')));
    EXPECT_EQ(data, text);
    EXPECT_EQ(mac::ReporterCount(), 1);
    CryptData(data.data(), SInt32(data.size()), Key(std::string(31, 'k')));
    EXPECT_NE(data, text);
    EXPECT_EQ(mac::ReporterCount(), 1);
    mac::ReporterSetEcho(true);
}

Ptr NewBlock(const std::string& text)
{
    Ptr p = mac::NewPtr(SInt32(text.size()));
    std::memcpy(p, text.data(), text.size());
    return p;
}

TEST(OldScrambler, RoundTripHidesTheData)
{
    mainSEED = 12345;
    const std::string text = "hidden words";
    Ptr in = NewBlock(text);
    const SInt32 outSize = 5 * SInt32(text.size() + 4) + 40;  // table, data and spare room
    Ptr enc = EncryptData_Old(in, outSize, 0xC0DE);
    ASSERT_NE(enc, nullptr);
    EXPECT_EQ(mac::GetPtrSize(enc), outSize);
    EXPECT_EQ(std::string(enc, std::size_t(outSize)).find(text), std::string::npos);

    Ptr dec = DecryptData_Old(enc, 0xC0DE);
    ASSERT_NE(dec, nullptr);
    EXPECT_EQ(std::string(dec, std::size_t(mac::GetPtrSize(dec))), text);
    mac::DisposePtr(dec);
    mac::DisposePtr(enc);

    // Exactly full: every byte after the table is a data byte.
    enc = EncryptData_Old(in, 5 * SInt32(text.size() + 4), 7);
    dec = DecryptData_Old(enc, 7);
    ASSERT_NE(dec, nullptr);
    EXPECT_EQ(std::string(dec, std::size_t(mac::GetPtrSize(dec))), text);
    mac::DisposePtr(dec);
    mac::DisposePtr(enc);
    mac::DisposePtr(in);
}

TEST(OldScrambler, DamagedOrMiskeyedBlocksNeverReadOutside)
{
    mainSEED = 99;
    Ptr in = NewBlock("some data");
    const SInt32 outSize = 5 * 13 + 15;
    for (UInt32 wrong = 1; wrong < 40; ++wrong) {
        Ptr enc = EncryptData_Old(in, outSize, 0x1000);
        Ptr dec = DecryptData_Old(enc, 0x1000 + wrong);
        if (dec) {
            EXPECT_LE(mac::GetPtrSize(dec), outSize / 4 - 4);
            mac::DisposePtr(dec);
        }
        mac::DisposePtr(enc);
    }
    mac::DisposePtr(in);

    Ptr tiny = mac::NewPtrClear(6);  // no room for a table
    EXPECT_EQ(DecryptData_Old(tiny, 0), nullptr);
    mac::DisposePtr(tiny);
}

TEST(OldScramblerDeathTest, BadArgumentsAreFatal)
{
    EXPECT_EXIT(EncryptData_Old(nullptr, 64, 0), ::testing::ExitedWithCode(1),
                "inData is not initialized\\. \\(EncryptData_Old\\(\\)\\)");
    EXPECT_EXIT(DecryptData_Old(nullptr, 0), ::testing::ExitedWithCode(1),
                "inData is not initialized\\. \\(DecryptData\\(\\)\\)");
    EXPECT_EXIT(
        {
            Ptr in = NewBlock("abcd");  // 8 bytes to hide: 8 + 32 needed
            EncryptData_Old(in, 36, 0);
        },
        ::testing::ExitedWithCode(1), "outSize is too small\\.");
    EXPECT_EXIT(
        {
            Ptr in = NewBlock("abcd");
            EncryptData_Old(in, 42, 0);
        },
        ::testing::ExitedWithCode(1), "outSize must be a multiple of 4\\.");
}

TEST(CalcChecksum, SumsWordsThenSignedBytes)
{
    const char data[] = {1, 2, 3, 4, char(0xFF), char(0x80)};
    EXPECT_EQ(CalcChecksum(nullptr, 4), -1);
    EXPECT_EQ(CalcChecksum(data, 0), 0);
    EXPECT_EQ(CalcChecksum(data, 4), 0x01020304);
    EXPECT_EQ(CalcChecksum(data, 5), 0x01020304 - 1);
    EXPECT_EQ(CalcChecksum(data, 6), 0x01020304 - 1 - 128);
    EXPECT_EQ(CalcChecksum(data + 4, 2), -129);
}

}  // namespace
