// A scratch folder with one resource file opened through the engine's file
// layer (and so made the current file), for the tests of the units that keep
// their records in resource files and data forks.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Files.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"

namespace enginefiletest {

using Bytes = std::vector<UInt8>;

// The home file's 'clut' 129 that alpha pixmaps need: a 256-entry grey ramp
// from white (entry 0) down to black, in resource form.
inline Bytes AlphaGreyRamp()
{
    Bytes ramp = {0, 0, 0, 129, 0, 0, 0, 255};
    for (int i = 0; i < 256; ++i) {
        const UInt8 level = UInt8(255 - i);
        ramp.insert(ramp.end(), {UInt8(i >> 8), UInt8(i), level, level, level, level, level, level});
    }
    return ramp;
}

// A save hook that fails every write of a file, as a full disk does.
inline OSErr FailEveryWrite(mac::SaveStep step, const char*)
{
    return step == mac::kSaveWriting ? mac::dskFulErr : mac::noErr;
}

// `n` bytes drawn from a generator seeded with `seed`.
inline Bytes Pattern(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(n);
    for (auto& b : bytes) b = UInt8(random());
    return bytes;
}

class ResourceFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ReporterReset();
        dirID = filetest::DirIDOf(folder.path());
        ASSERT_EQ(CreateFile(&file, filetest::P("Records"), mac::FourCC("GH3a"), mac::FourCC("GH3d"), 0, dirID, 0),
                  mac::noErr);
        ASSERT_EQ(OpenFile(&file, 0, 1, 0), mac::noErr);
    }
    void TearDown() override
    {
        mac::SetSaveHookForTesting(nullptr);
        CloseFile(&file);
        CloseFile(&other);
    }

    // Closes the file (saving it) and opens it again.
    void Reopen()
    {
        ASSERT_EQ(CloseFile(&file), mac::noErr);
        ASSERT_EQ(OpenFile(&file, 0, 1, 0), mac::noErr);
    }

    // A second resource file in the folder, opened after `file` (so above it
    // in the search chain) and made current.
    void OpenOther()
    {
        ASSERT_EQ(CreateFile(&other, filetest::P("Other"), mac::FourCC("GH3a"), mac::FourCC("GH3d"), 0, dirID, 0),
                  mac::noErr);
        ASSERT_EQ(OpenFile(&other, 0, 1, 0), mac::noErr);
    }

    // Adds a resource to the current resource file directly, bypassing the
    // layer under test.
    static void AddRaw(UInt32 type, SInt16 id, const std::string& name, const Bytes& bytes)
    {
        Handle h = nullptr;
        ASSERT_EQ(mac::PtrToHand(bytes.data(), &h, mac::Size(bytes.size())), mac::noErr);
        mac::AddResource(h, type, id, filetest::P(name));
        ASSERT_EQ(mac::ResError(), mac::noErr);
        mac::WriteResource(h);
        mac::ReleaseResource(h);
    }

    filetest::TempFolder folder;
    SInt32 dirID = 0;
    FileClass file;
    FileClass other;
};

}  // namespace enginefiletest
