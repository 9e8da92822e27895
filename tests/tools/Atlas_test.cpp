// The room atlas (tools/atlas) over every built room: a picture per room at
// the room's size, drawn (not one colour), and a night picture only where the
// night differs.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/MacTypes.h"
#include "tests/platform/FileTestSupport.h"
#include "tests/tools/ToolRun.h"

namespace {

namespace fs = std::filesystem;

// A room source's name and its grid's size in cells.
struct AtlasRoom {
    std::string name;
    int columns = 0, rows = 0;
};

// The rooms of resources/rooms/levels, each sized by its first layer.
std::vector<AtlasRoom> AtlasRooms()
{
    std::vector<AtlasRoom> rooms;
    for (const auto& entry : fs::directory_iterator(fs::path(GH3_RESOURCES_PATH) / "rooms" / "levels")) {
        if (entry.path().extension() != ".plist") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        std::smatch layer;
        if (!std::regex_search(s, layer, std::regex("<key>Layer [0-9]+</key>\\s*<array>([^]*?)</array>"))) continue;
        AtlasRoom room{entry.path().stem().string()};
        const std::string cells = layer[1].str();
        const std::regex row("<string>([^<]*)</string>");
        for (auto it = std::sregex_iterator(cells.begin(), cells.end(), row); it != std::sregex_iterator(); ++it) {
            room.columns = int((*it)[1].length());
            ++room.rows;
        }
        rooms.push_back(room);
    }
    return rooms;
}

// A PNG's size and its distinct colours (0 x 0 when it does not read).
struct AtlasPicture {
    int width = 0, height = 0;
    std::vector<UInt32> pixels;
    std::set<UInt32> colours;

    // The pixels of [left, left + w) x [top, top + h) for which `test` holds.
    template <typename Test>
    int Count(int left, int top, int w, int h, Test test) const
    {
        int n = 0;
        for (int y = top; y < top + h && y < height; ++y)
            for (int x = left; x < left + w && x < width; ++x) n += test(pixels[std::size_t(y * width + x)]);
        return n;
    }

    // The columns [left, left + width) of every row.
    std::vector<UInt32> Columns(int left, int count) const
    {
        std::vector<UInt32> out;
        for (int y = 0; y < height; ++y)
            out.insert(out.end(), pixels.begin() + y * width + left, pixels.begin() + y * width + left + count);
        return out;
    }
};

AtlasPicture ReadAtlasPicture(const fs::path& path)
{
    AtlasPicture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    image.format = PNG_FORMAT_RGB;
    std::vector<UInt8> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return picture;
    picture.width = int(image.width);
    picture.height = int(image.height);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        picture.pixels.push_back(UInt32(rgb[i]) << 16 | UInt32(rgb[i + 1]) << 8 | rgb[i + 2]);
    picture.colours.insert(picture.pixels.begin(), picture.pixels.end());
    return picture;
}

TEST(RoomAtlas, DrawsEveryRoomWholeByDayAndByNightWhereItDiffers)
{
    if (!fs::exists(fs::path(GH3_DATA_FOLDER) / "GH3 Levels")) GTEST_SKIP() << "no built data";
    filetest::TempFolder out;
    const tooltest::Outcome run =
        tooltest::RunCommand("ASAN_OPTIONS=detect_leaks=0 " + tooltest::Quoted(GH3_ROOMATLAS_PATH) + " " +
                             tooltest::Quoted(GH3_DATA_FOLDER) + " " + tooltest::Quoted(out.path()));
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<AtlasRoom> rooms = AtlasRooms();
    ASSERT_GE(rooms.size(), 37u);
    int nights = 0;
    for (const AtlasRoom& room : rooms) {
        const AtlasPicture day = ReadAtlasPicture(fs::path(out.path()) / (room.name + ".png"));
        // The labyrinths and the hedge maze are laid out as they are
        // entered, at a size of their own: a whole number of cells.
        const bool generated = room.name.find("Labyrinth") != std::string::npos || room.name == "Hedge Maze";
        if (generated) {
            EXPECT_TRUE(day.width > 0 && day.width % 32 == 0 && day.height > 0 && day.height % 32 == 0)
                << room.name << ": " << day.width << " x " << day.height;
        } else {
            EXPECT_EQ(day.width, room.columns * 32) << room.name;
            EXPECT_EQ(day.height, room.rows * 32) << room.name;
        }
        EXPECT_GE(day.colours.size(), 16u) << room.name << " is blank or nearly one colour";
        // A room wider than the view is drawn from views over all of it,
        // not one view over and over.
        constexpr int kViewWidth = 640;
        if (day.width >= 2 * kViewWidth) {
            EXPECT_NE(day.Columns(0, kViewWidth), day.Columns(kViewWidth, kViewWidth)) << room.name;
        }
        const fs::path nightPath = fs::path(out.path()) / (room.name + " (night).png");
        if (!fs::exists(nightPath)) continue;
        ++nights;
        const AtlasPicture night = ReadAtlasPicture(nightPath);
        EXPECT_EQ(night.width, day.width) << room.name;
        EXPECT_EQ(night.height, day.height) << room.name;
        EXPECT_GE(night.colours.size(), 16u) << room.name << " by night is blank or nearly one colour";
    }
    // The rooms under the open sky darken at night.
    EXPECT_GT(nights, 0);
    // Nothing but the rooms' pictures.
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(out.path())) files += entry.path().extension() == ".png";
    EXPECT_EQ(files, rooms.size() + std::size_t(nights));
}

// The atlas of the rooms named, into `out`.
tooltest::Outcome DrawRooms(const std::string& out, const std::vector<std::string>& rooms)
{
    std::string command = "ASAN_OPTIONS=detect_leaks=0 " + tooltest::Quoted(GH3_ROOMATLAS_PATH) + " " +
                          tooltest::Quoted(GH3_DATA_FOLDER) + " " + tooltest::Quoted(out);
    for (const std::string& room : rooms) {
        // One shell word, a quote in the name ("Morvask's ...") closed round.
        std::string word = "'";
        for (char c : room) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += " --room " + word + "'";
    }
    return tooltest::RunCommand(command);
}

// A torch's flame: bright red, next to no blue (the wall, the brackets and
// the room's other pieces have none of that colour).
bool FlamePixel(UInt32 rgb)
{
    return (rgb >> 16) >= 0xE0 && (rgb & 0xFF) <= 0x40;
}

// The torches far from the hero's start are lit: their flames are sprites
// the game makes only as the view comes near them, and each view of the
// atlas is drawn as the player standing there sees it. "Trouble 3": the hero
// starts on the lower floor, a torch burns at each end of the upper one;
// "Grand Stairway": he starts in the middle, a torch burns on the last post
// at the far right.
TEST(RoomAtlas, DrawsTheTorchesFarFromTheHerosStartLit)
{
    if (!fs::exists(fs::path(GH3_DATA_FOLDER) / "GH3 Levels")) GTEST_SKIP() << "no built data";
    filetest::TempFolder out;
    const tooltest::Outcome run = DrawRooms(out.path(), {"Trouble 3", "Grand Stairway"});
    ASSERT_EQ(run.status, 0) << run.output;
    const struct {
        const char* room;
        int left, top, width, height;
    } torches[] = {
        {"Trouble 3", 0, 0, 320, 416},
        {"Trouble 3", 320, 0, 320, 416},
        {"Grand Stairway", 960, 0, 320, 300},
    };
    for (const auto& t : torches) {
        const AtlasPicture picture = ReadAtlasPicture(fs::path(out.path()) / (std::string(t.room) + ".png"));
        EXPECT_GE(picture.Count(t.left, t.top, t.width, t.height, FlamePixel), 40)
            << t.room << ": no flame in " << t.width << " x " << t.height << " at " << t.left << ", " << t.top;
    }
}

// The villain's robe: purple, blue well above green.
bool RobePixel(UInt32 rgb)
{
    const UInt32 r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return b >= 0x60 && 2 * g < b && r > g + 0x20;
}

// The villain sits on his throne once: his head and his drumming fingers
// are parts showing the whole seated figure, each on him (the fingers once
// stood 20 px to his left, a second villain). His picture is 298..346 x
// 352..416; the place left of it is wall and the throne's cloth of state.
TEST(RoomAtlas, DrawsTheSeatedVillainOnce)
{
    if (!fs::exists(fs::path(GH3_DATA_FOLDER) / "GH3 Levels")) GTEST_SKIP() << "no built data";
    filetest::TempFolder out;
    const tooltest::Outcome run = DrawRooms(out.path(), {"Morvask's Throne Room"});
    ASSERT_EQ(run.status, 0) << run.output;
    const AtlasPicture picture = ReadAtlasPicture(fs::path(out.path()) / "Morvask's Throne Room.png");
    EXPECT_GE(picture.Count(298, 352, 48, 64, RobePixel), 100) << "the villain on his throne";
    EXPECT_EQ(picture.Count(250, 330, 48, 86, RobePixel), 0) << "a second villain left of him";
}

TEST(RoomAtlas, RefusesARoomTheLevelsFileDoesNotHold)
{
    if (!fs::exists(fs::path(GH3_DATA_FOLDER) / "GH3 Levels")) GTEST_SKIP() << "no built data";
    filetest::TempFolder out;
    const tooltest::Outcome run = tooltest::RunCommand(
        "ASAN_OPTIONS=detect_leaks=0 " + tooltest::Quoted(GH3_ROOMATLAS_PATH) + " " +
        tooltest::Quoted(GH3_DATA_FOLDER) + " " + tooltest::Quoted(out.path()) + " --room 'Nowhere Hall'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("there is no room \"Nowhere Hall\""), std::string::npos) << run.output;
}

}  // namespace
