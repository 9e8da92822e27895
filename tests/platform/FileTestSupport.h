// Helpers for the file and resource tests: a temporary folder per test, plain
// POSIX reads and writes to check what lands on disk, and specs for paths.
#pragma once

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/AppleSingle.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/Resources.h"

namespace filetest {

// The creator code of the files the tests make.
constexpr OSType kCreator = mac::FourCC("GLM3");

inline int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// The system's temporary folder: $TMPDIR when it names an absolute path,
// else /tmp. Every temporary file and folder of the tests goes under it.
inline std::string TempRoot()
{
    const char* dir = std::getenv("TMPDIR");
    return dir && dir[0] == '/' ? dir : "/tmp";
}

// A new empty file under TempRoot() whose name begins with `stem`: its
// descriptor (-1 when none could be made) and its path.
struct TempFile {
    int fd;
    std::string path;
};
inline TempFile MakeTempFile(const std::string& stem)
{
    std::string path = TempRoot() + "/" + stem + "-XXXXXX";
    const int fd = mkstemp(path.data());
    return {fd, path};
}

// A fresh folder under TempRoot(), removed with all it holds.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = TempRoot() + "/gh3files-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back(0);
        const char* made = mkdtemp(buffer.data());
        EXPECT_NE(made, nullptr);
        char* real = realpath(buffer.data(), nullptr);
        path_ = real ? real : buffer.data();
        std::free(real);
    }
    ~TempFolder() { nftw(path_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::vector<unsigned char> ReadPosix(const std::string& path)
{
    std::vector<unsigned char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    unsigned char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

inline void WritePosix(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline void WritePosix(const std::string& path, const std::string& text)
{
    WritePosix(path, std::vector<unsigned char>(text.begin(), text.end()));
}

inline bool PosixExists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The names in a folder as the system lists them, sorted.
inline std::vector<std::string> PosixNames(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (struct dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The directory ID of a folder given by its POSIX path.
inline SInt32 DirIDOf(const std::string& folder)
{
    FSRef ref;
    mac::FSCatalogInfo info;
    EXPECT_EQ(mac::FSPathMakeRef(reinterpret_cast<const UInt8*>(folder.c_str()), &ref, nullptr), mac::noErr) << folder;
    EXPECT_EQ(mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr), mac::noErr);
    return SInt32(info.nodeID);
}

// A length-prefixed copy of a C++ string (at most 255 bytes).
struct P {
    unsigned char s[256];
    explicit P(const std::string& text)
    {
        s[0] = static_cast<unsigned char>(text.size() > 255 ? 255 : text.size());
        std::copy(text.begin(), text.begin() + s[0], s + 1);
    }
    operator const unsigned char*() const { return s; }
};

inline std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The spec of `name` in the folder at `folder` (the item may be missing).
inline FSSpec SpecIn(const std::string& folder, const std::string& name)
{
    FSSpec spec{};
    OSErr err = mac::FSMakeFSSpec(0, DirIDOf(folder), P(name), &spec);
    EXPECT_TRUE(err == mac::noErr || err == mac::fnfErr) << err;
    return spec;
}

// Replaces the resource fork of the Mac file at `path` with bytes no
// resource map can be read from, its Finder info (type, creator) kept: the
// file is listed as before but will not open.
inline void DamageResourceFork(const std::string& path)
{
    const std::vector<unsigned char> bytes = ReadPosix(path);
    mac::MacFileContents file;
    ASSERT_EQ(mac::DecodeMacFile(bytes.data(), bytes.size(), &file), mac::noErr) << path;
    file.rsrc.assign(64, 0xFF);
    WritePosix(path, mac::EncodeMacFile(file));
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had_) setenv(name_.c_str(), old_.c_str(), 1);
        else unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

// Counts the files the file layer's saves write while the object lives (its
// save hook), for tests that a save which changes nothing writes nothing.
class CountedSaves {
public:
    CountedSaves()
    {
        count = 0;
        mac::SetSaveHookForTesting(Count);
    }
    ~CountedSaves() { mac::SetSaveHookForTesting(nullptr); }
    CountedSaves(const CountedSaves&) = delete;
    CountedSaves& operator=(const CountedSaves&) = delete;
    int Writes() const { return count; }

private:
    static OSErr Count(mac::SaveStep step, const char*)
    {
        if (step == mac::kSaveWriting) ++count;
        return mac::noErr;
    }
    static inline int count = 0;
};

// The source tree's root, as the build names it (GH3_SOURCE_FOLDER, set for
// every test program). __FILE__ serves only a program built without it: a
// compiler cache that shares objects between checkouts passes the include
// folders as paths relative to the build tree, and a header's __FILE__ is then
// relative to a folder the test does not run in.
inline std::string SourceFolder()
{
#ifdef GH3_SOURCE_FOLDER
    return GH3_SOURCE_FOLDER;
#else
    const std::string file = __FILE__;
    return file.substr(0, file.rfind("/tests/"));
#endif
}

// resources/nibs of this source tree (the window descriptions).
inline std::string SourceNibFolder() { return SourceFolder() + "/resources/nibs"; }

// A resource file of its own in a temporary folder, open (and current) while
// the fixture lives, for tests of the readers that take resources from the
// chain.
class ScratchResFile : public ::testing::Test {
protected:
    // The file (to open it again).
    FSSpec Spec() const { return SpecIn(dir.path(), "Scratch"); }

    void SetUp() override
    {
        FSSpec spec = Spec();
        mac::FSpCreateResFile(&spec, mac::FourCC("GLM3"), mac::FourCC("DATA"), 0);
        ref = mac::FSpOpenResFile(&spec, mac::fsRdWrPerm);
        ASSERT_GT(ref, 0);
    }
    void TearDown() override { mac::CloseResFile(ref); }

    // Adds the bytes as resource (type, id) of the file.
    void Add(OSType type, SInt16 id, const std::vector<UInt8>& bytes)
    {
        Handle h = nullptr;
        ASSERT_EQ(mac::PtrToHand(bytes.data(), &h, mac::Size(bytes.size())), mac::noErr);
        mac::AddResource(h, type, id, nullptr);
        ASSERT_EQ(mac::ResError(), mac::noErr);
    }

    TempFolder dir;
    SInt16 ref = 0;
};

}  // namespace filetest
