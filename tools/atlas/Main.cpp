// The room atlas:
//   gh3_roomatlas <data folder> [<output folder>] [--room NAME]...
// Brings the game up headless on the built data folder (the player's folders
// in a temporary folder of its own), enters every room of "GH3 Levels" (or
// the rooms named) as the room chooser enters one, and draws each whole at
// 1x with the game's own frame: its layers, its creatures and mechanisms
// where the room's reset put them, the hero at his start. The room is
// covered by views laid edge to edge from its top-left (the last of a row
// or column flush with the room's far edge), and each view shows what a
// player standing there sees at the moment he comes in: the game's own
// activation runs at every view's place (the torches, creatures and
// fixtures that wait as markers until the view comes near are made) before
// any view is drawn, then each view's frame is copied into place.
//
// The backdrop follows the same rule, view by view: the game fixes the sky,
// the sun, moon and stars and the mountains to the screen and moves the
// hedge maze's tree and strip slower than the room, so no one picture of the
// whole room shows them as they are; each view shows them as the player
// standing there sees them, and they repeat once a view (the maze's tree
// stands in every view), breaking where two views meet. What comes only with
// time is not drawn: the storm clouds sink in and darken over the first
// seconds of a night, the flocks of birds and mosquitoes fly in at random.
//
// Each room is drawn by day (12:00) and by night (00:00): "<room>.png", and
// "<room> (night).png" where the night's picture differs. The output folder
// is "Room Atlas" in the data folder unless given. A person looks at it after
// a change to a room or a piece; the tools' tests run it over every room.
// Exits 0 when every room was drawn and written, 1 on a failure (named on
// the error output), 2 on misuse.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "engine/app/Screens.h"
#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/rooms/Levels.h"
#include "game/frontend/HeroList.h"
#include "game/render/GameClock.h"
#include "game/render/GameFrame.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "platform/Reporter.h"
#include "platform/Time.h"
#include "tools/castle/Castle.h"
#include "tools/demo/HeadlessGame.h"

namespace {

namespace fs = std::filesystem;

// A whole room's picture, 15-bit pixels as the game's view holds them.
struct RoomPicture {
    int width = 0, height = 0;
    std::vector<UInt16> pixels;
};

// The atlas's hero, made on disk and selected as the main screen selects
// one.
bool MakeAtlasHero()
{
    const unsigned char* name = reinterpret_cast<const unsigned char*>("\x05" "Atlas");
    heroFILE.New(0);
    NewHeroFile(&heroFILE, const_cast<unsigned char*>(name), 0, nullptr);
    if (!heroFILE.found || heroFILE.Save() != mac::noErr) return false;
    CloseFile(&heroFILE);
    heroFILE.New(0);
    BuildHeroList();
    SelectHero(heroLIST.SelectEntryString(const_cast<unsigned char*>(name), 0));
    return heroLIST.current >= 0;
}

// The sky and the sun and moon for the clock at `hour`.
void SetDayTime(SInt8 hour)
{
    gameTIME.Set(char(hour), 0, 0);
    CalcSkyColors();
    UpdateSkyColors(1);
    MoveSunMoon();
}

// The view's origins that cover `size` pixels with views of `view` pixels:
// 0, view, 2 view ... and the last one flush with the end.
std::vector<SInt16> ViewOrigins(int size, int view)
{
    std::vector<SInt16> at;
    for (int p = 0;; p += view) {
        if (p + view >= size) {
            at.push_back(SInt16(size > view ? size - view : 0));
            break;
        }
        at.push_back(SInt16(p));
    }
    return at;
}

// Puts the view's top-left at (x, y) of the room as the camera puts it (the
// parallax layers follow). The camera keeps the room's bottom strip out of
// sight; the atlas shows it.
void PutView(SInt16 x, SInt16 y)
{
    const int viewW = viewRECT.right - viewRECT.left, viewH = viewRECT.bottom - viewRECT.top;
    viewLOC.h = SInt16(x + viewW / 2);
    viewLOC.v = SInt16(y + viewH / 2);
    CAM.lookH = CAM.lookV = CAM.lookMaxH = CAM.lookMaxV = 0;
    UpdateScrollView(1);
    mainLEVEL.SetXY(x, y);
}

// The current room drawn whole. First the view goes to each of its places
// and the game's own activation runs there, as when the hero's view comes
// near: the torches, creatures and fixtures that wait as markers until
// then are made, with the room's reset alone only those near the hero's
// start would be. Every sprite is thus on before any view is drawn, so one
// that reaches over two views is drawn in both at the same place. Then the
// view goes to each place again, the game's frame is drawn and its view
// copied to the view's place in the room.
RoomPicture DrawWholeRoom()
{
    Level& room = mainLEVEL;
    RoomPicture picture;
    picture.width = room.sizeX * room.pieceW;
    picture.height = room.sizeY * room.pieceH;
    picture.pixels.assign(std::size_t(picture.width) * std::size_t(picture.height), 0);
    const int viewW = viewRECT.right - viewRECT.left, viewH = viewRECT.bottom - viewRECT.top;
    const std::vector<SInt16> across = ViewOrigins(picture.width, viewW), down = ViewOrigins(picture.height, viewH);
    for (SInt16 y : down)
        for (SInt16 x : across) {
            PutView(x, y);
            ActivateViewSprites(1);
        }
    const mac::PixMap& build = **buildPMAP;
    const int rowBytes = build.rowBytes & 0x3FFF;
    for (SInt16 y : down)
        for (SInt16 x : across) {
            PutView(x, y);
            SInt16 atX = 0, atY = 0;
            room.GetXY(&atX, &atY);
            DrawGameView();
            for (int v = 0; v < viewH && atY + v < picture.height; ++v) {
                const auto* row = reinterpret_cast<const UInt16*>(build.baseAddr +
                                                                  (viewRECT.top + v - build.bounds.top) * rowBytes);
                for (int h = 0; h < viewW && atX + h < picture.width; ++h)
                    picture.pixels[std::size_t(atY + v) * std::size_t(picture.width) + std::size_t(atX + h)] =
                        row[viewRECT.left + h - build.bounds.left];
            }
        }
    return picture;
}

bool WritePicture(const RoomPicture& picture, const fs::path& path)
{
    std::vector<UInt8> rgb(picture.pixels.size() * 3);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        for (int c = 0; c < 3; ++c) {
            const int v = (picture.pixels[i] >> (10 - 5 * c)) & 31;
            rgb[i * 3 + std::size_t(c)] = UInt8(v << 3 | v >> 2);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGB;
    const std::string part = path.string() + ".part";
    bool ok = png_image_write_to_file(&image, part.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    std::error_code ec;
    if (ok) fs::rename(part, path, ec);
    if (!ok || ec) {
        fs::remove(part, ec);
        std::fprintf(stderr, "gh3_roomatlas: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The room entered by name at the clock's `hour`, as the room chooser opens
// the game in a room; false when the game did not come into it.
bool EnterRoom(const std::string& name, SInt8 hour)
{
    CToPStr(name.c_str(), gotoLevelNAME);
    gameTIME.Set(char(hour), 0, 0);
    gameSCREEN.Initialize();
    gameSCREEN.Open();
    SetDayTime(hour);
    return std::string(reinterpret_cast<const char*>(levelNAME) + 1, levelNAME[0]) == name;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args;
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--room") == 0 && i + 1 < argc) {
            only.insert(argv[++i]);
            continue;
        }
        args.push_back(argv[i]);
    }
    if (args.empty() || args.size() > 2) {
        std::fprintf(stderr, "usage: %s <data folder> [<output folder>] [--room NAME]...\n", argv[0]);
        return 2;
    }
    const std::string data = args[0];
    const fs::path out = args.size() == 2 ? fs::path(args[1]) : fs::path(data) / "Room Atlas";
    if (!fs::is_regular_file(fs::path(data) / "GH3 Levels")) {
        std::fprintf(stderr, "gh3_roomatlas: no built data in %s\n", data.c_str());
        return 2;
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "gh3_roomatlas: cannot make %s\n", out.c_str());
        return 1;
    }
    const std::string home = MakePrivateHome("gh3-atlas");
    if (home.empty()) {
        std::fprintf(stderr, "gh3_roomatlas: cannot make a temporary folder\n");
        return 1;
    }
    static mac::ManualClock clock;
    StartHeadlessGame(data, &clock);
    mac::ReporterSetEcho(false);

    bool ok = MakeAtlasHero();
    if (!ok) std::fprintf(stderr, "gh3_roomatlas: the atlas's hero could not be made\n");
    std::map<SInt16, std::string> rooms;
    if (ok) rooms = castle::RoomList(gh3LevelsFILE);
    for (const std::string& name : only) {
        bool known = false;
        for (const auto& [id, room] : rooms) known = known || room == name;
        if (!known) {
            std::fprintf(stderr, "gh3_roomatlas: there is no room \"%s\"\n", name.c_str());
            ok = false;
        }
    }
    onlyUpdate = 1;
    int drawn = 0;
    for (const auto& [id, name] : rooms) {
        if (!ok) break;
        if (!only.empty() && !only.count(name)) continue;
        RoomPicture day, night;
        for (SInt8 hour : {SInt8(12), SInt8(0)}) {
            // The same random draws for the room by day and by night,
            // whatever came before it.
            mainSEED = UInt32(id);
            if (!EnterRoom(name, hour)) {
                std::fprintf(stderr, "gh3_roomatlas: room %d \"%s\" could not be entered\n", int(id), name.c_str());
                ok = false;
                break;
            }
            // And for the views' activation, whatever the entry drew at the
            // hour (a labyrinth's entry draws differently by night).
            mainSEED = UInt32(id);
            (hour ? day : night) = DrawWholeRoom();
            gameSCREEN.Close();
        }
        if (!ok) break;
        ok = WritePicture(day, out / (name + ".png"));
        const fs::path nightPath = out / (name + " (night).png");
        if (ok && night.pixels != day.pixels)
            ok = WritePicture(night, nightPath);
        else
            fs::remove(nightPath, ec);
        drawn += ok;
    }
    gameSCREEN.Dispose();
    fs::remove_all(home, ec);
    if (!ok) return 1;
    std::printf("gh3_roomatlas: %d rooms drawn into %s\n", drawn, out.c_str());
    return 0;
}
