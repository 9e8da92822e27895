#include "platform/AppleSingle.h"

#include <gtest/gtest.h>

#include "platform/Endian.h"
#include "platform/Files.h"

namespace {

using Bytes = std::vector<UInt8>;

Bytes BytesOf(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// A container built by hand, as another program would write it.
Bytes Container(std::vector<std::pair<UInt32, Bytes>> entries, UInt32 version = mac::kAppleSingleVersion2)
{
    Bytes out(26 + 12 * entries.size(), 0);
    mac::WriteBE32(&out[0], mac::kAppleSingleMagic);
    mac::WriteBE32(&out[4], version);
    mac::WriteBE16(&out[24], UInt16(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        mac::WriteBE32(&out[26 + 12 * i], entries[i].first);
        mac::WriteBE32(&out[26 + 12 * i + 4], UInt32(out.size()));
        mac::WriteBE32(&out[26 + 12 * i + 8], UInt32(entries[i].second.size()));
        out.insert(out.end(), entries[i].second.begin(), entries[i].second.end());
    }
    return out;
}

TEST(AppleSingle, ForksAndFinderInfoRoundTrip)
{
    mac::MacFileContents file;
    file.data = BytesOf("the data fork");
    file.rsrc = BytesOf("the resource fork");
    for (std::size_t i = 0; i < mac::kFinderInfoSize; ++i) file.finderInfo[i] = UInt8(i + 1);
    file.others.push_back({mac::kAppleSingleRealName, BytesOf("Castle")});
    Bytes stored = mac::EncodeMacFile(file);

    EXPECT_EQ(mac::ReadBE32(&stored[0]), mac::kAppleSingleMagic);
    EXPECT_EQ(mac::ReadBE32(&stored[4]), mac::kAppleSingleVersion2);
    for (int i = 8; i < 24; ++i) EXPECT_EQ(stored[i], 0) << i;  // filler
    std::vector<mac::AppleSingleEntry> entries;
    ASSERT_EQ(mac::ParseAppleSingleHeader(stored.data(), stored.size(), stored.size(), &entries), mac::noErr);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].id, mac::kAppleSingleFinderInfo);
    EXPECT_EQ(entries[0].length, 32u);
    EXPECT_EQ(entries.back().id, mac::kAppleSingleDataFork);  // last, where it can grow

    mac::MacFileContents back;
    ASSERT_EQ(mac::DecodeMacFile(stored.data(), stored.size(), &back), mac::noErr);
    EXPECT_TRUE(back.container);
    EXPECT_EQ(back.data, file.data);
    EXPECT_EQ(back.rsrc, file.rsrc);
    EXPECT_EQ(Bytes(back.finderInfo, back.finderInfo + 32), Bytes(file.finderInfo, file.finderInfo + 32));
    ASSERT_EQ(back.others.size(), 1u);
    EXPECT_EQ(back.others[0].bytes, BytesOf("Castle"));
    EXPECT_EQ(mac::EncodeMacFile(back), stored);
}

TEST(AppleSingle, AFileWithoutMacPartsIsPlain)
{
    mac::MacFileContents file;
    file.data = BytesOf("just text");
    EXPECT_FALSE(mac::NeedsAppleSingle(file));
    EXPECT_EQ(mac::EncodeMacFile(file), file.data);
    mac::MacFileContents back;
    ASSERT_EQ(mac::DecodeMacFile(file.data.data(), file.data.size(), &back), mac::noErr);
    EXPECT_FALSE(back.container);
    EXPECT_EQ(back.data, file.data);
    ASSERT_EQ(mac::DecodeMacFile(nullptr, 0, &back), mac::noErr);
    EXPECT_TRUE(back.data.empty());

    // Data that would read as a container is wrapped in one.
    file.data = Container({{mac::kAppleSingleDataFork, BytesOf("inner")}});
    EXPECT_TRUE(mac::NeedsAppleSingle(file));
    Bytes stored = mac::EncodeMacFile(file);
    ASSERT_EQ(mac::DecodeMacFile(stored.data(), stored.size(), &back), mac::noErr);
    EXPECT_EQ(back.data, file.data);
}

TEST(AppleSingle, ContainersOfOtherWritersAreRead)
{
    // Version 1, entries in another order, a short Finder info entry.
    Bytes info = {'T', 'E', 'X', 'T', 't', 't', 'x', 't'};
    Bytes stored = Container({{mac::kAppleSingleDataFork, BytesOf("body")}, {mac::kAppleSingleFinderInfo, info}},
                             mac::kAppleSingleVersion1);
    mac::MacFileContents back;
    ASSERT_EQ(mac::DecodeMacFile(stored.data(), stored.size(), &back), mac::noErr);
    EXPECT_EQ(back.data, BytesOf("body"));
    EXPECT_TRUE(back.rsrc.empty());
    EXPECT_EQ(mac::ReadBE32(back.finderInfo), mac::FourCC("TEXT"));
    EXPECT_EQ(mac::ReadBE32(back.finderInfo + 4), mac::FourCC("ttxt"));
    for (std::size_t i = 8; i < 32; ++i) EXPECT_EQ(back.finderInfo[i], 0);

    // Another version number is not a container at all.
    mac::WriteBE32(&stored[4], 0x00030000);
    ASSERT_EQ(mac::DecodeMacFile(stored.data(), stored.size(), &back), mac::noErr);
    EXPECT_FALSE(back.container);
    EXPECT_EQ(back.data, stored);
}

TEST(AppleSingle, DamagedContainersAreRefused)
{
    const Bytes good =
        Container({{mac::kAppleSingleDataFork, BytesOf("body")}, {mac::kAppleSingleResourceFork, BytesOf("rs")}});
    struct Damage {
        const char* what;
        Bytes bytes;
    };
    std::vector<Damage> cases;
    cases.push_back({"header cut short", Bytes(good.begin(), good.begin() + 20)});
    cases.push_back({"entry table cut short", Bytes(good.begin(), good.begin() + 40)});
    cases.push_back({"entry data cut short", Bytes(good.begin(), good.end() - 1)});
    Bytes b = good;
    mac::WriteBE32(&b[26 + 4], 0xFFFFFFF0);  // an offset whose end wraps around 32 bits
    cases.push_back({"offset past the end", b});
    b = good;
    mac::WriteBE32(&b[26 + 8], 0xFFFFFFFF);
    cases.push_back({"length past the end", b});
    b = good;
    mac::WriteBE32(&b[26 + 12], mac::kAppleSingleDataFork);
    cases.push_back({"one entry twice", b});
    b = good;
    mac::WriteBE16(&b[24], 0xFFFF);
    cases.push_back({"entry count far too large", b});
    b = Container(std::vector<std::pair<UInt32, Bytes>>(300, {0, {}}));
    for (std::size_t i = 0; i < 300; ++i) mac::WriteBE32(&b[26 + 12 * i], UInt32(100 + i));
    cases.push_back({"more entries than any file has", b});

    for (const Damage& d : cases) {
        mac::MacFileContents back;
        EXPECT_EQ(mac::DecodeMacFile(d.bytes.data(), d.bytes.size(), &back), mac::ioErr) << d.what;
    }
}

}  // namespace
