// The data builder's program: gh3_databuilder <resources folder> <data folder>.
// Removes the items it writes from the data folder, creates them anew, runs
// its six parts in order (the tables, the frames, the rooms, the audio, the
// main screen, the intros) and saves the resource files; the frames part
// clears the old contact sheets before writing its own. Exits 0 on success,
// 1 when anything failed (the data folder is then incomplete), 2 on misuse.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "game/shell/DataFiles.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "tools/builder/Builder.h"

namespace {

namespace fs = std::filesystem;

constexpr OSType kDataType = mac::FourCC("DATA");
constexpr OSType kResourceType = mac::FourCC("rsrc");

// The application's own resource file: the application's name with ".rsrc",
// which the engine opens from the data folder at start-up.
constexpr const char* kAppFileName = "Gloamhold 3.rsrc";
constexpr const char* kGraphicsName = "GH3 Graphics";
constexpr const char* kLevelsName = "GH3 Levels";
constexpr const char* kAudioName = "GH3 Audio.gh3data";
constexpr const char* kLayoutsName = "Layouts";

// Creates the resource file in the folder and opens it for writing.
bool CreateResourceFile(FileClass* f, const char* name, OSType creator, OSType type, SInt16 volume, SInt32 dirID)
{
    Str255 macName = {0};
    macName[0] = UInt8(std::strlen(name));
    std::memcpy(macName + 1, name, macName[0]);
    f->Init();
    OSErr err = CreateFile(f, macName, creator, type, volume, dirID, 0);
    if (err == mac::noErr) err = OpenFile(f, 0, 1, 1);
    if (err != mac::noErr) {
        std::fprintf(stderr, "gh3_databuilder: cannot create \"%s\" (error %d)\n", name, int(err));
        return false;
    }
    return true;
}

bool MakeFolder(const std::string& path)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) std::fprintf(stderr, "gh3_databuilder: cannot create %s: %s\n", path.c_str(), ec.message().c_str());
    return !ec;
}

// Closing a resource file saves it.
bool Close(FileClass* f, const char* name)
{
    if (!f->open) return true;
    OSErr err = CloseFile(f);
    if (err != mac::noErr) std::fprintf(stderr, "gh3_databuilder: cannot save \"%s\" (error %d)\n", name, int(err));
    return err == mac::noErr;
}

}  // namespace

std::string TrimBlanks(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream ss(line);
    for (std::string part; std::getline(ss, part, '|');) fields.push_back(TrimBlanks(part));
    return fields;
}

bool ReadTable(const std::string& path,
               const std::function<std::string(int lineNo, const std::vector<std::string>& fields)>& read,
               const std::function<void(const std::string& what)>& fail)
{
    std::ifstream in(path);
    if (!in) {
        fail("cannot read " + path);
        return false;
    }
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        const std::string t = TrimBlanks(line);
        if (t.empty() || t[0] == '#') continue;
        if (const std::string fault = read(lineNo, SplitFields(t)); !fault.empty()) {
            fail(path + ":" + std::to_string(lineNo) + ": cannot read \"" + t + "\": " + fault);
            return false;
        }
    }
    return true;
}

// The volume and directory ID of a folder given by its POSIX path.
bool FolderAddress(const std::string& path, SInt16* volume, SInt32* dirID)
{
    FSRef ref;
    Boolean isFolder = 0;
    if (mac::FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, &isFolder) != mac::noErr || !isFolder)
        return false;
    mac::FSCatalogInfo info;
    if (mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoVolume | mac::kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr) !=
        mac::noErr)
        return false;
    *volume = info.volume;
    *dirID = SInt32(info.nodeID);
    return true;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <resources folder> <data folder>\n", argv[0]);
        return 2;
    }
    BuildContext ctx;
    ctx.resources = argv[1];
    ctx.out = argv[2];
    if (!fs::is_directory(ctx.resources)) {
        std::fprintf(stderr, "gh3_databuilder: no resources folder at %s\n", ctx.resources.c_str());
        return 2;
    }
    APPL.SetCreatorCode(kGameCreator);
    // Every file is new and written whole: once each, as it is closed.
    mac::SetResFileWritesAtClose(true);

    // Everything this program writes is written anew.
    for (const char* item : {kAppFileName, kGraphicsName, kLevelsName, kAudioName, kLayoutsName}) {
        std::error_code ec;
        fs::remove_all(fs::path(ctx.out) / item, ec);
        if (ec) {
            std::fprintf(stderr, "gh3_databuilder: cannot remove %s: %s\n", item, ec.message().c_str());
            return 1;
        }
    }
    ctx.layoutsFolder = ctx.out + "/" + kLayoutsName;
    ctx.soundsFolder = ctx.out + "/" + kAudioName + "/Sounds";
    ctx.musicFolder = ctx.out + "/" + kAudioName + "/Music";
    if (!MakeFolder(ctx.out) || !MakeFolder(ctx.layoutsFolder) || !MakeFolder(ctx.soundsFolder) ||
        !MakeFolder(ctx.musicFolder))
        return 1;

    SInt16 volume = 0;
    SInt32 dirID = 0;
    if (!FolderAddress(ctx.out, &volume, &dirID)) {
        std::fprintf(stderr, "gh3_databuilder: cannot address %s\n", ctx.out.c_str());
        return 1;
    }
    bool ok = CreateResourceFile(&ctx.appFile, kAppFileName, kGameCreator, kResourceType, volume, dirID) &&
              CreateResourceFile(&ctx.graphicsFile, kGraphicsName, kGameCreator, kDataType, volume, dirID) &&
              CreateResourceFile(&ctx.levelsFile, kLevelsName, kGameCreator, kDataType, volume, dirID);

    // The rooms before the audio, which takes most of the time: a fault in a
    // room's source is told in a second. Each file's resources keep their
    // order (the audio writes only the application's file and its folders).
    ok = ok && BuildTables(ctx);
    ok = ok && BuildFrames(ctx);
    ok = ok && BuildRooms(ctx);
    ok = ok && BuildAudio(ctx);
    ok = ok && BuildMainScreen(ctx);
    ok = ok && BuildIntros(ctx);

    // Closing in the reverse order of opening leaves no file current that is gone.
    bool saved = Close(&ctx.levelsFile, kLevelsName);
    saved = Close(&ctx.graphicsFile, kGraphicsName) && saved;
    saved = Close(&ctx.appFile, kAppFileName) && saved;
    if (!ok || !saved) {
        std::fprintf(stderr, "gh3_databuilder: the data in %s is incomplete\n", ctx.out.c_str());
        return 1;
    }
    return 0;
}
