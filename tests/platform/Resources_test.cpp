#include "platform/Resources.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "tests/platform/FileTestSupport.h"
#include "platform/AppleSingle.h"
#include "platform/Endian.h"
#include "platform/Memory.h"

using namespace filetest;
using mac::ResType;
using mac::Size;

namespace {

using Bytes = std::vector<UInt8>;

constexpr ResType kLevl = mac::FourCC("levl");
constexpr ResType kText = mac::FourCC("TEXT");
constexpr ResType kSnd = mac::FourCC("snd ");

Bytes Of(const std::string& s) { return Bytes(s.begin(), s.end()); }

Handle HandleOf(const Bytes& bytes)
{
    Handle h = mac::NewHandle(Size(bytes.size()));
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

Bytes Contents(Handle h)
{
    if (!h) return {};
    Size n = mac::GetHandleSize(h);
    return Bytes(reinterpret_cast<UInt8*>(*h), reinterpret_cast<UInt8*>(*h) + n);
}

std::string Name(Handle h)
{
    Str255 name;
    mac::GetResInfo(h, nullptr, nullptr, name);
    return Text(name);
}

// A resource fork made by hand, the way any resource editor lays it out:
// 'TEXT' 128 "Greeting" (purgeable) = "Hello", 'TEXT' 129 unnamed and empty,
// 'snd ' -16000 "Chime" = "abc".
struct HandMadeFork {
    static constexpr std::size_t kMap = 276, kTypeList = kMap + 28, kText = kTypeList + 2, kSnd = kText + 8,
                                 kRefs = kTypeList + 18, kNames = kMap + 82, kSize = kMap + 97;
    Bytes bytes = Bytes(kSize, 0);

    HandMadeFork()
    {
        auto be32 = [&](std::size_t at, UInt32 v) { mac::WriteBE32(&bytes[at], v); };
        auto be16 = [&](std::size_t at, UInt16 v) { mac::WriteBE16(&bytes[at], v); };
        be32(0, 256), be32(4, kMap), be32(8, 20), be32(12, 97);
        be32(256, 5), std::memcpy(&bytes[260], "Hello", 5);
        be32(265, 0);
        be32(269, 3), std::memcpy(&bytes[273], "abc", 3);
        be16(kMap + 24, 28), be16(kMap + 26, 82);
        be16(kTypeList, 1);
        be32(kText, mac::FourCC("TEXT")), be16(kText + 4, 1), be16(kText + 6, 18);
        be32(kSnd, mac::FourCC("snd ")), be16(kSnd + 4, 0), be16(kSnd + 6, 42);
        auto ref = [&](std::size_t at, SInt16 id, UInt16 name, UInt8 attrs, UInt32 offset) {
            be16(at, UInt16(id)), be16(at + 2, name), bytes[at + 4] = attrs;
            bytes[at + 5] = UInt8(offset >> 16), bytes[at + 6] = UInt8(offset >> 8), bytes[at + 7] = UInt8(offset);
        };
        ref(kRefs, 128, 0, mac::resPurgeable, 0);
        ref(kRefs + 12, 129, 0xFFFF, 0, 9);
        ref(kRefs + 24, -16000, 9, 0, 13);
        std::memcpy(&bytes[kNames], "\x08Greeting\x05" "Chime", 15);
    }
};

class Resources : public ::testing::Test {
protected:
    TempFolder dir;

    void TearDown() override
    {
        mac::SetSaveHookForTesting(nullptr);
        mac::SetResLoad(1);
        mac::SetResFileWritesAtClose(false);
        while (mac::CurResFile() != mac::kSystemResFile) {
            SInt16 ref = mac::CurResFile();
            mac::CloseResFile(ref);
            if (mac::CurResFile() == ref) break;
        }
    }

    FSSpec Spec(const std::string& name) { return SpecIn(dir.path(), name); }

    SInt16 NewResFile(const std::string& name)
    {
        FSSpec spec = Spec(name);
        mac::FSpCreateResFile(&spec, kCreator, mac::FourCC("DATA"), 0);
        EXPECT_EQ(mac::ResError(), mac::noErr);
        SInt16 ref = mac::FSpOpenResFile(&spec, mac::fsRdWrPerm);
        EXPECT_GT(ref, 0);
        return ref;
    }

    SInt16 Open(const std::string& name, SInt8 permission = mac::fsRdWrPerm)
    {
        FSSpec spec = Spec(name);
        return mac::FSpOpenResFile(&spec, permission);
    }

    void Add(ResType type, SInt16 id, const std::string* name, const Bytes& data)
    {
        Handle h = HandleOf(data);
        mac::AddResource(h, type, id, name ? static_cast<const unsigned char*>(P(*name)) : nullptr);
        EXPECT_EQ(mac::ResError(), mac::noErr);
        mac::WriteResource(h);
        mac::ReleaseResource(h);
    }

    // Writes a fork into a file (as an AppleSingle file) for the reader.
    void WriteFork(const std::string& name, const Bytes& fork)
    {
        mac::MacFileContents file;
        file.rsrc = fork;
        WritePosix(dir / name, mac::EncodeMacFile(file));
    }
};

// --- Reading and writing ---------------------------------------------------------

TEST_F(Resources, AHandMadeForkReadsInTheStandardLayout)
{
    WriteFork("hand", HandMadeFork().bytes);
    SInt16 ref = Open("hand", mac::fsRdPerm);
    ASSERT_GT(ref, 0) << mac::ResError();
    EXPECT_EQ(mac::Count1Types(), 2);
    ResType type = 0;
    mac::Get1IndType(&type, 2);
    EXPECT_EQ(type, kSnd);
    EXPECT_EQ(mac::Count1Resources(kText), 2);

    Handle hello = mac::Get1NamedResource(kText, P("GREETING"));
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(Contents(hello), Of("Hello"));
    EXPECT_EQ(mac::GetResAttrs(hello), mac::resPurgeable);
    SInt16 id = 0;
    mac::GetResInfo(hello, &id, &type, nullptr);
    EXPECT_EQ(id, 128);
    EXPECT_EQ(type, kText);
    Handle empty = mac::Get1IndResource(kText, 2);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(Contents(empty).empty());
    EXPECT_EQ(Name(empty), "");
    Handle chime = mac::Get1Resource(kSnd, -16000);
    EXPECT_EQ(Contents(chime), Of("abc"));
    EXPECT_EQ(Name(chime), "Chime");
    EXPECT_EQ(mac::Get1Resource(kSnd, 1), nullptr);
    EXPECT_EQ(mac::ResError(), mac::resNotFound);
    EXPECT_EQ(mac::ResError(), -192);
}

TEST_F(Resources, WhatIsWrittenReadsBackByteForByteByIDAndByName)
{
    std::mt19937 random(7);
    struct Res {
        ResType type;
        SInt16 id;
        std::string name;
        bool named;
        Bytes data;
    };
    std::vector<Res> all;
    for (int i = 0; i < 40; ++i) {
        Res r{i % 3 == 0 ? kLevl : i % 3 == 1 ? kText : kSnd, SInt16(i * 997 - 20000), "", i % 4 != 0, {}};
        if (r.named) r.name = "Room \xA5 " + std::to_string(i) + std::string(std::size_t(i * 5), char(0x80 + i));
        r.data.resize(std::size_t(i % 5 == 0 ? 0 : random() % 5000));
        for (UInt8& b : r.data) b = UInt8(random());
        all.push_back(r);
    }
    all.push_back({kText, 500, std::string(255, 'n'), true, Of("longest name")});

    SInt16 ref = NewResFile("GH3 Levels");
    for (const Res& r : all) Add(r.type, r.id, r.named ? &r.name : nullptr, r.data);
    mac::CloseResFile(ref);
    ASSERT_EQ(mac::ResError(), mac::noErr);

    ref = Open("GH3 Levels", mac::fsRdPerm);
    ASSERT_GT(ref, 0);
    for (const Res& r : all) {
        SCOPED_TRACE(r.id);
        Handle byID = mac::Get1Resource(r.type, r.id);
        ASSERT_NE(byID, nullptr);
        EXPECT_EQ(Contents(byID), r.data);
        EXPECT_EQ(Name(byID), r.name);
        EXPECT_EQ(mac::GetResourceSizeOnDisk(byID), SInt32(r.data.size()));
        EXPECT_EQ(mac::HomeResFile(byID), ref);
        EXPECT_TRUE(mac::HGetState(byID) & mac::kHandleResourceBit);
        if (r.named) {
            EXPECT_EQ(mac::Get1NamedResource(r.type, P(r.name)), byID);  // the same handle
        }
    }
    // Index order is the order of adding, per type.
    SInt16 index = 0;
    for (const Res& r : all) {
        if (r.type != kSnd) continue;
        SInt16 id = 0;
        mac::GetResInfo(mac::Get1IndResource(kSnd, ++index), &id, nullptr, nullptr);
        EXPECT_EQ(id, r.id);
    }
    EXPECT_EQ(mac::Count1Resources(kSnd), index);
    EXPECT_EQ(mac::Get1IndResource(kSnd, index + 1), nullptr);
    EXPECT_EQ(mac::Get1IndResource(kSnd, 0), nullptr);

    // The file is an AppleSingle file with its Finder info and the fork in
    // the standard layout.
    mac::CloseResFile(ref);
    Bytes stored = ReadPosix(dir / "GH3 Levels");
    mac::MacFileContents file;
    ASSERT_EQ(mac::DecodeMacFile(stored.data(), stored.size(), &file), mac::noErr);
    EXPECT_EQ(mac::ReadBE32(file.finderInfo + 4), kCreator);
    const Bytes& fork = file.rsrc;
    UInt32 mapOffset = mac::ReadBE32(&fork[4]);
    EXPECT_EQ(mac::ReadBE32(&fork[0]), 256u);
    EXPECT_EQ(mapOffset, 256 + mac::ReadBE32(&fork[8]));
    EXPECT_EQ(fork.size(), mapOffset + mac::ReadBE32(&fork[12]));
    EXPECT_EQ(Bytes(fork.begin(), fork.begin() + 16), Bytes(fork.begin() + mapOffset, fork.begin() + mapOffset + 16));
    EXPECT_EQ(mac::ReadBE16(&fork[mapOffset + 24]), 28);
    EXPECT_EQ(mac::ReadBE16(&fork[mapOffset + 28]), 2);  // three types, less one
}

TEST_F(Resources, AnEmptyResourceFileHasTheStandardEmptyMap)
{
    FSSpec spec = Spec("Empty");
    mac::FSpCreateResFile(&spec, kCreator, kLevl, 0);
    ASSERT_EQ(mac::ResError(), mac::noErr);
    Bytes stored = ReadPosix(dir / "Empty");
    mac::MacFileContents file;
    ASSERT_EQ(mac::DecodeMacFile(stored.data(), stored.size(), &file), mac::noErr);
    EXPECT_EQ(file.rsrc.size(), 286u);
    EXPECT_EQ(mac::ReadBE16(&file.rsrc[256 + 28]), 0xFFFF);
    mac::FSpCreateResFile(&spec, kCreator, kLevl, 0);
    EXPECT_EQ(mac::ResError(), mac::dupFNErr);

    SInt16 ref = mac::FSpOpenResFile(&spec, mac::fsRdPerm);
    ASSERT_GT(ref, 0);
    EXPECT_EQ(mac::Count1Types(), 0);
    EXPECT_EQ(mac::Unique1ID(kLevl), 128);

    // A plain data file gets an empty fork added, its data kept.
    WritePosix(dir / "plain", "some data");
    EXPECT_EQ(Open("plain"), mac::kResFileNotOpened);
    EXPECT_EQ(mac::ResError(), mac::eofErr);
    mac::HCreateResFile(0, DirIDOf(dir.path()), P("plain"));
    ASSERT_EQ(mac::ResError(), mac::noErr);
    EXPECT_GT(Open("plain"), 0);
    FSSpec plain = Spec("plain");
    SInt16 data = 0;
    ASSERT_EQ(mac::FSpOpenDF(&plain, mac::fsRdPerm, &data), mac::noErr);
    SInt32 eof = 0;
    mac::GetEOF(data, &eof);
    EXPECT_EQ(eof, 9);
    mac::FSClose(data);
    EXPECT_EQ(Open("missing"), mac::kResFileNotOpened);
    EXPECT_EQ(mac::ResError(), mac::fnfErr);
}

// --- The chain ---------------------------------------------------------------------

TEST_F(Resources, TheSearchChainRunsFromTheCurrentFileDown)
{
    std::string name = "Shared";
    SInt16 first = NewResFile("first");
    Add(kText, 1, &name, Of("from first"));
    Add(kText, 2, nullptr, Of("only in first"));
    SInt16 second = NewResFile("second");
    Add(kText, 1, &name, Of("from second"));
    EXPECT_EQ(mac::CurResFile(), second);

    EXPECT_EQ(mac::Get1Resource(kText, 2), nullptr);
    Handle h = mac::GetResource(kText, 2);
    EXPECT_EQ(Contents(h), Of("only in first"));
    EXPECT_EQ(mac::HomeResFile(h), first);
    EXPECT_EQ(Contents(mac::GetNamedResource(kText, P("shared"))), Of("from second"));
    EXPECT_EQ(mac::CountResources(kText), 3);
    EXPECT_EQ(mac::CountTypes(), 1);
    EXPECT_EQ(mac::UniqueID(kText), 128);

    mac::UseResFile(first);  // the second file is above: out of the search
    EXPECT_EQ(Contents(mac::GetResource(kText, 1)), Of("from first"));
    EXPECT_EQ(mac::CountResources(kText), 2);
    mac::UseResFile(4242);
    EXPECT_EQ(mac::ResError(), mac::resFNotFound);
    EXPECT_EQ(mac::CurResFile(), first);

    // Opening an open file makes it current and gives the same number.
    EXPECT_EQ(Open("second"), second);
    EXPECT_EQ(mac::CurResFile(), second);
    mac::CloseResFile(second);  // the next file down becomes current
    EXPECT_EQ(mac::CurResFile(), first);
    mac::CloseResFile(first);
    EXPECT_EQ(mac::CurResFile(), mac::kSystemResFile);
    EXPECT_EQ(mac::GetResource(kText, 1), nullptr);
    mac::CloseResFile(first);
    EXPECT_EQ(mac::ResError(), mac::resFNotFound);
}

// --- Changing resources ----------------------------------------------------------

TEST_F(Resources, SavingUnderOneNameReplacesTheResource)
{
    std::string name = "Hero Ann";
    SInt16 ref = NewResFile("hero");
    Add(kLevl, 128, &name, Of("first save"));
    // What a save by name does: remove the old resource, add the new one.
    for (const char* text : {"second save", "third save"}) {
        Handle old = mac::Get1NamedResource(kLevl, P("HERO ANN"));
        ASSERT_NE(old, nullptr);
        mac::RemoveResource(old);
        ASSERT_EQ(mac::ResError(), mac::noErr);
        EXPECT_FALSE(mac::HGetState(old) & mac::kHandleResourceBit);
        mac::DisposeHandle(old);
        Add(kLevl, mac::Unique1ID(kLevl), &name, Of(text));
        mac::UpdateResFile(ref);
        ASSERT_EQ(mac::ResError(), mac::noErr);
    }
    mac::CloseResFile(ref);
    ref = Open("hero");
    EXPECT_EQ(mac::Count1Resources(kLevl), 1);
    EXPECT_EQ(Contents(mac::Get1NamedResource(kLevl, P(name))), Of("third save"));
}

TEST_F(Resources, OnlyChangedDataIsSaved)
{
    SInt16 ref = NewResFile("f");
    Add(kText, 1, nullptr, Of("one"));
    Add(kText, 2, nullptr, Of("two"));
    Add(kText, 3, nullptr, Of("three"));
    mac::CloseResFile(ref);
    long blocks = mac::LiveBlockCount();

    ref = Open("f");
    Handle one = mac::Get1Resource(kText, 1);
    Handle two = mac::Get1Resource(kText, 2);
    Handle three = mac::Get1Resource(kText, 3);
    mac::SetHandleSize(one, 4);
    std::memcpy(*one, "ONE!", 4);  // changed, but never marked
    mac::SetHandleSize(two, 3);
    std::memcpy(*two, "TWO", 3);
    mac::ChangedResource(two);
    EXPECT_EQ(mac::GetResAttrs(two), mac::resChanged);
    EXPECT_EQ(mac::GetResourceSizeOnDisk(two), 3);
    mac::SetHandleSize(three, 5);
    std::memcpy(*three, "THREE", 5);
    mac::ChangedResource(three);
    mac::ReleaseResource(three);  // the change survives the release
    EXPECT_EQ(mac::GetResFileAttrs(ref) & mac::mapChanged, mac::mapChanged);
    Handle kept = mac::Get1Resource(kText, 1);
    mac::DetachResource(kept);
    EXPECT_FALSE(mac::HGetState(kept) & mac::kHandleResourceBit);
    mac::CloseResFile(ref);
    ASSERT_EQ(mac::ResError(), mac::noErr);
    EXPECT_EQ(mac::LiveBlockCount(), blocks + 1);  // only the detached handle is left
    EXPECT_EQ(Contents(kept), Of("ONE!"));
    mac::DisposeHandle(kept);

    ref = Open("f", mac::fsRdPerm);
    EXPECT_EQ(Contents(mac::Get1Resource(kText, 1)), Of("one"));
    EXPECT_EQ(Contents(mac::Get1Resource(kText, 2)), Of("TWO"));
    EXPECT_EQ(Contents(mac::Get1Resource(kText, 3)), Of("THREE"));
}

TEST_F(Resources, WithWritesAtCloseOnlyTheCloseWritesTheFile)
{
    SInt16 ref = NewResFile("f");
    const Bytes created = ReadPosix(dir / "f");
    mac::SetResFileWritesAtClose(true);
    Add(kText, 1, nullptr, Of("one"));
    Add(kText, 2, nullptr, Of("two"));
    mac::UpdateResFile(ref);
    EXPECT_EQ(mac::ResError(), mac::noErr);
    EXPECT_EQ(ReadPosix(dir / "f"), created);  // as it was opened
    EXPECT_EQ(Contents(mac::Get1Resource(kText, 2)), Of("two"));  // the open file has them all the same

    mac::CloseResFile(ref);
    ASSERT_EQ(mac::ResError(), mac::noErr);
    mac::SetResFileWritesAtClose(false);
    ref = Open("f", mac::fsRdPerm);
    EXPECT_EQ(Contents(mac::Get1Resource(kText, 1)), Of("one"));
    EXPECT_EQ(Contents(mac::Get1Resource(kText, 2)), Of("two"));
}

TEST_F(Resources, ResourceInfoAndLazyLoading)
{
    std::string name = "Castle";
    SInt16 ref = NewResFile("f");
    Add(kLevl, 130, &name, Of("castle data"));
    Handle h = mac::Get1Resource(kLevl, 130);
    mac::SetResInfo(h, 200, P("Keep"));
    ASSERT_EQ(mac::ResError(), mac::noErr);
    mac::SetResInfo(h, 201, nullptr);  // keeps the name
    mac::SetResAttrs(h, mac::resPurgeable | mac::resPreload);
    mac::CloseResFile(ref);

    ref = Open("f");
    mac::SetResLoad(0);
    Handle lazy = mac::Get1Resource(kLevl, 201);
    mac::SetResLoad(1);
    ASSERT_NE(lazy, nullptr);
    EXPECT_EQ(mac::GetHandleSize(lazy), 0);
    EXPECT_EQ(mac::GetResourceSizeOnDisk(lazy), 11);
    EXPECT_EQ(Name(lazy), "Keep");
    EXPECT_EQ(mac::GetResAttrs(lazy), mac::resPurgeable | mac::resPreload);
    mac::LoadResource(lazy);
    EXPECT_EQ(Contents(lazy), Of("castle data"));
    mac::SetResInfo(lazy, 201, P(""));
    EXPECT_EQ(Name(lazy), "");
    EXPECT_EQ(mac::Get1NamedResource(kLevl, P("")), nullptr);
}

TEST_F(Resources, MisuseIsReportedNotObeyed)
{
    SInt16 ref = NewResFile("f");
    Handle h = HandleOf(Of("x"));
    mac::AddResource(nullptr, kText, 1, nullptr);
    EXPECT_EQ(mac::ResError(), mac::addResFailed);
    mac::AddResource(h, kText, 1, nullptr);
    EXPECT_EQ(mac::ResError(), mac::noErr);
    mac::AddResource(h, kText, 2, nullptr);  // already a resource
    EXPECT_EQ(mac::ResError(), mac::addResFailed);

    Handle plain = HandleOf(Of("y"));
    for (auto call : {+[](Handle x) { mac::ReleaseResource(x); }, +[](Handle x) { mac::ChangedResource(x); },
                      +[](Handle x) { mac::LoadResource(x); },
                      +[](Handle x) { mac::GetResInfo(x, nullptr, nullptr, nullptr); }}) {
        call(plain);
        EXPECT_EQ(mac::ResError(), mac::resNotFound);
    }
    mac::RemoveResource(plain);
    EXPECT_EQ(mac::ResError(), mac::rmvResFailed);
    EXPECT_EQ(mac::HomeResFile(plain), -1);
    mac::DisposeHandle(plain);

    // A protected resource stays as it is.
    mac::SetResAttrs(h, mac::resProtected);
    mac::ChangedResource(h);
    EXPECT_EQ(mac::ResError(), mac::resAttrErr);
    mac::RemoveResource(h);
    EXPECT_EQ(mac::ResError(), mac::rmvResFailed);
    mac::CloseResFile(ref);

    // A file opened for reading, or marked read-only, takes no changes.
    for (bool markReadOnly : {false, true}) {
        ref = Open("f", markReadOnly ? mac::fsRdWrPerm : mac::fsRdPerm);
        if (markReadOnly) mac::SetResFileAttrs(ref, mac::mapReadOnly);
        Handle r = mac::Get1Resource(kText, 1);
        ASSERT_NE(r, nullptr);
        mac::ChangedResource(r);
        EXPECT_EQ(mac::ResError(), mac::wrPermErr);
        mac::RemoveResource(r);
        EXPECT_EQ(mac::ResError(), mac::rmvResFailed);
        Handle n = HandleOf(Of("z"));
        mac::AddResource(n, kText, 9, nullptr);
        EXPECT_EQ(mac::ResError(), mac::addResFailed);
        mac::DisposeHandle(n);
        mac::CloseResFile(ref);
        EXPECT_EQ(mac::ResError(), mac::noErr);
    }
    Handle orphan = HandleOf(Of("no file"));
    mac::AddResource(orphan, kText, 1, nullptr);
    EXPECT_EQ(mac::ResError(), mac::addResFailed);
    mac::DisposeHandle(orphan);
}

TEST_F(Resources, WritePermissionIsCheckedOnOpening)
{
    SInt16 ref = NewResFile("locked");
    mac::CloseResFile(ref);
    chmod((dir / "locked").c_str(), 0444);
    EXPECT_EQ(Open("locked", mac::fsRdWrPerm), mac::kResFileNotOpened);
    EXPECT_EQ(mac::ResError(), mac::fLckdErr);
    ref = Open("locked", mac::fsCurPerm);  // falls back to reading
    ASSERT_GT(ref, 0);
    Handle n = HandleOf(Of("z"));
    mac::AddResource(n, kText, 9, nullptr);
    EXPECT_EQ(mac::ResError(), mac::addResFailed);
    mac::DisposeHandle(n);

    // The raw fork and the Resource Manager do not both write one file.
    SInt16 other = NewResFile("other");
    FSSpec spec = Spec("other");
    SInt16 raw = 0;
    EXPECT_EQ(mac::FSpOpenRF(&spec, mac::fsRdWrPerm, &raw), mac::opWrErr);
    ASSERT_EQ(mac::FSpOpenRF(&spec, mac::fsRdPerm, &raw), mac::noErr);
    SInt32 eof = 0;
    mac::GetEOF(raw, &eof);
    EXPECT_EQ(eof, 286);
    mac::FSClose(raw);
    EXPECT_EQ(mac::FSpDelete(&spec), mac::fBsyErr);
    mac::CloseResFile(other);
    EXPECT_EQ(mac::FSpDelete(&spec), mac::noErr);
}

TEST_F(Resources, TheDataOfOneFileStopsAt16Megabytes)
{
    SInt16 ref = NewResFile("big");
    Handle big = mac::NewHandleClear(Size(mac::kMaxResourceDataBytes - 8));
    ASSERT_NE(big, nullptr);
    mac::AddResource(big, kText, 1, nullptr);
    ASSERT_EQ(mac::ResError(), mac::noErr);
    Handle more = HandleOf(Bytes(8, 1));
    mac::AddResource(more, kText, 2, nullptr);
    EXPECT_EQ(mac::ResError(), mac::eofErr);
    EXPECT_EQ(mac::Count1Resources(kText), 1);
    mac::SetHandleSize(big, Size(mac::kMaxResourceDataBytes));
    mac::ChangedResource(big);
    EXPECT_EQ(mac::ResError(), mac::eofErr);
    mac::SetHandleSize(big, 10);
    mac::UpdateResFile(ref);
    EXPECT_EQ(mac::ResError(), mac::noErr);
    mac::DisposeHandle(more);
}

// --- Damaged files -----------------------------------------------------------------

TEST_F(Resources, DamagedForksAreRefused)
{
    using F = HandMadeFork;
    struct Damage {
        const char* what;
        std::size_t at;
        std::vector<UInt8> bytes;
    };
    const std::vector<Damage> cases = {
        {"data length past the end", 8, {0, 0, 0x10, 0}},
        {"map offset past the end", 4, {0, 1, 0, 0}},
        {"map too short", 12, {0, 0, 0, 20}},
        {"type list outside the map", F::kMap + 24, {0xFF, 0xF0}},
        {"name list outside the map", F::kMap + 26, {0xFF, 0xF0}},
        {"more types than the map holds", F::kTypeList, {0x00, 0xFF}},
        {"more references than the map holds", F::kText + 4, {0xFF, 0xFE}},
        {"reference list outside the map", F::kSnd + 6, {0x7F, 0xFF}},
        {"data offset outside the data", F::kRefs + 5, {0, 1, 0}},
        {"data length outside the data", 256, {0, 0, 0x10, 0}},
        {"name outside the map", F::kRefs + 24 + 2, {0, 0xF0}},
        {"name longer than the map", F::kNames + 9, {0xFF}},
    };
    for (const Damage& d : cases) {
        Bytes fork = F().bytes;
        std::copy(d.bytes.begin(), d.bytes.end(), fork.begin() + long(d.at));
        WriteFork("damaged", fork);
        EXPECT_EQ(Open("damaged", mac::fsRdPerm), mac::kResFileNotOpened) << d.what;
        EXPECT_EQ(mac::ResError(), mac::mapReadErr) << d.what;
    }
    // Every shortened copy is refused too.
    const Bytes whole = F().bytes;
    for (std::size_t size = 0; size < whole.size(); ++size) {
        WriteFork("damaged", Bytes(whole.begin(), whole.begin() + long(size)));
        EXPECT_EQ(Open("damaged", mac::fsRdPerm), mac::kResFileNotOpened) << size;
        EXPECT_EQ(mac::ResError(), size == 0 ? mac::eofErr : mac::mapReadErr) << size;
    }
    // So is a damaged container.
    Bytes container = ReadPosix(dir / "damaged");
    WriteFork("damaged", whole);
    container = ReadPosix(dir / "damaged");
    container.resize(container.size() - 1);
    WritePosix(dir / "damaged", container);
    EXPECT_EQ(Open("damaged", mac::fsRdPerm), mac::kResFileNotOpened);
    EXPECT_EQ(mac::ResError(), mac::mapReadErr);
}

// --- Safe saving ---------------------------------------------------------------------

namespace {
OSErr diskFull(mac::SaveStep step, const char*) { return step == mac::kSaveWriting ? mac::dskFulErr : mac::noErr; }
}  // namespace

TEST_F(Resources, AFailedSaveLeavesThePreviousFile)
{
    SInt16 ref = NewResFile("levels");
    Add(kLevl, 128, nullptr, Of("saved room"));
    mac::CloseResFile(ref);
    const Bytes before = ReadPosix(dir / "levels");

    ref = Open("levels");
    Add(kLevl, 129, nullptr, Of("new room"));
    mac::SetSaveHookForTesting(diskFull);
    mac::UpdateResFile(ref);
    EXPECT_EQ(mac::ResError(), mac::dskFulErr);
    mac::CloseResFile(ref);
    EXPECT_EQ(mac::ResError(), mac::dskFulErr);
    EXPECT_EQ(mac::CurResFile(), ref);  // still open, the change still there
    EXPECT_EQ(ReadPosix(dir / "levels"), before);
    EXPECT_EQ(PosixNames(dir.path()), std::vector<std::string>{"levels"});

    mac::SetSaveHookForTesting(nullptr);
    mac::CloseResFile(ref);
    ASSERT_EQ(mac::ResError(), mac::noErr);
    ref = Open("levels", mac::fsRdPerm);
    EXPECT_EQ(Contents(mac::Get1Resource(kLevl, 129)), Of("new room"));
}

int pauseNotify = -1;

OSErr PauseBeforeRename(mac::SaveStep step, const char*)
{
    if (step == mac::kSaveBeforeRename) {
        char c = 1;
        (void)!write(pauseNotify, &c, 1);
        for (;;) pause();
    }
    return mac::noErr;
}

TEST_F(Resources, AKilledSaveLeavesTheOldFileOrTheNewOne)
{
    const Bytes version[2] = {Bytes(300000, 'A'), Bytes(200000, 'B')};
    SInt16 ref = NewResFile("levels");
    Add(kLevl, 128, nullptr, version[0]);
    mac::CloseResFile(ref);
    const Bytes before = ReadPosix(dir / "levels");

    // Killed after the new file is complete, before it replaces the old one.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        pauseNotify = pipeFds[1];
        mac::SetSaveHookForTesting(PauseBeforeRename);
        SInt16 r = Open("levels");
        Handle h = mac::Get1Resource(kLevl, 128);
        mac::SetHandleSize(h, Size(version[1].size()));
        std::memcpy(*h, version[1].data(), version[1].size());
        mac::ChangedResource(h);
        mac::UpdateResFile(r);
        _exit(3);  // never reached
    }
    char c = 0;
    ASSERT_EQ(read(pipeFds[0], &c, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    close(pipeFds[0]);
    close(pipeFds[1]);
    EXPECT_EQ(ReadPosix(dir / "levels"), before);
    ref = Open("levels", mac::fsRdPerm);
    ASSERT_GT(ref, 0);
    EXPECT_EQ(Contents(mac::Get1Resource(kLevl, 128)), version[0]);
    mac::CloseResFile(ref);

    // Killed at any moment of saves that alternate between two versions.
    std::mt19937 random(11);
    for (int trial = 0; trial < 12; ++trial) {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 1;; ++i) {
                SInt16 r = Open("levels");
                Handle h = mac::Get1Resource(kLevl, 128);
                const Bytes& v = version[i % 2];
                mac::SetHandleSize(h, Size(v.size()));
                std::memcpy(*h, v.data(), v.size());
                mac::ChangedResource(h);
                mac::CloseResFile(r);
            }
        }
        usleep(useconds_t(2000 + random() % 40000));
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ref = Open("levels", mac::fsRdPerm);
        ASSERT_GT(ref, 0) << "trial " << trial << ": " << mac::ResError();
        Bytes now = Contents(mac::Get1Resource(kLevl, 128));
        ASSERT_TRUE(now == version[0] || now == version[1]) << "trial " << trial;
        mac::CloseResFile(ref);
    }
}

}  // namespace
