// The rooms part of the data builder: the piece sets with their sheets, the
// piece-mask picture, the rooms and a sky map into "GH3 Levels", and the
// default skies and the fireplace pictures into "GH3 Graphics".
//
// Sources (resources/rooms/), property lists in the engine's text form:
//   sets/<set>.plist    a piece set: "Resource ID", "Piece Width", "Piece
//                       Height", "Pieces H", "Pieces V", "Base Piece",
//                       "Hidden", "Private", and "Pieces", one string per
//                       piece in sheet order: "<mask> <property> <layer>
//                       <look> <RRGGBB>"; pieces past the list take
//                       "Default Piece". The builder draws each piece's look,
//                       unless "Sheet" names a PNG file beside the set's
//                       source (as large as the grid): its pixels are the
//                       sheet then, those less than half opaque see-through.
//   levels/<room>.plist a room: "Resource ID", "Layers", "Piece Sets" (the
//                       room's sets in slot order, as in the room file),
//                       "Sky Map", "Exits" and "Pieces" (copied into the
//                       room's extra text), "Legend" (one character -> a
//                       piece number) and "Layer <n>" (rows of characters,
//                       '.' an empty cell).
// Rooms and sets are written through Level::Save_Resource and
// PieceSet::Save_Resource, scrambled with the built-in key; pictures through
// the engine's picture maker; the sky map through SkyMap::Save.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Files.h"
#include "engine/rooms/Levels.h"
#include "engine/core/PLISTs.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/rooms/PieceSets.h"
#include "engine/gfx/PixMaps.h"
#include "engine/core/ResourceData.h"
#include "engine/rooms/SkyMap.h"
#include "engine/core/TextBuffer.h"
#include "engine/core/TextUtils.h"
#include "game/frontend/EndScreen.h"
#include "game/render/SheetPictures.h"
#include "game/shell/DataFiles.h"
#include "platform/IconImages.h"
#include "platform/Memory.h"
#include "platform/Pictures.h"
#include "tools/builder/Builder.h"
#include "tools/builder/LooksSetPiecesA.h"
#include "tools/builder/LooksLights.h"
#include "tools/builder/LooksStairsDoors.h"
#include "tools/builder/LooksSetPiecesB.h"
#include "tools/builder/PaintKit.h"

namespace {

namespace fs = std::filesystem;

constexpr SInt16 kTile = 32;
// The mask picture: 8-bit, 20 x 15 tiles of 32 x 32.
constexpr SInt16 kMaskColumns = kMaskPictureWidth / kTile;
const unsigned char kPieceMasksName[] = "\x0D\xA5 Piece Masks";
constexpr UInt16 kKeyColour = 0x7FFF;  // white: the see-through colour of a sheet

bool Fail(const std::string& what)
{
    std::fprintf(stderr, "gh3_databuilder: rooms: %s\n", what.c_str());
    return false;
}

// A length-prefixed copy of a text (cut at 255 bytes).
void CopyText(const std::string& text, unsigned char* out)
{
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    out[0] = UInt8(n);
    std::memcpy(out + 1, text.data(), n);
}

std::string Text(const unsigned char* p)
{
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// The property list of a source file, read by the engine's reader.
bool ReadPlist(const fs::path& path, PlistTag* root)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail("cannot read " + path.string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TextBuffer buffer;
    buffer.Init(SInt32(bytes.size()) + 1);
    buffer.WriteData(bytes.data(), SInt32(bytes.size()));
    buffer.SetPos(0);
    if (root->LoadBuffer(&buffer) != 0) return Fail(path.string() + " holds no property list");
    return true;
}

// The source files of a folder, sorted by name.
std::vector<fs::path> Sources(const fs::path& folder)
{
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".plist") out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

// A whole text read as a number in the base; false for anything else.
bool ParseWhole(const std::string& text, int base, unsigned long max, unsigned long* out)
{
    if (text.empty() || text.size() > 8) return false;
    unsigned long n = 0;
    for (char c : text) {
        const int digit =
            std::isdigit(UInt8(c)) ? c - '0' : (std::isxdigit(UInt8(c)) ? std::toupper(c) - 'A' + 10 : 99);
        if (digit >= base) return false;
        n = n * unsigned(base) + unsigned(digit);
    }
    if (n > max) return false;
    *out = n;
    return true;
}

SInt32 Number(PlistTag* root, const char* key, SInt32 fallback)
{
    SInt32 n = fallback;
    root->GetNumber(key, &n, 0);
    return n;
}

// ---------------------------------------------------------------------------
// Pixels

UInt16 Pixel16(UInt32 rgb, int shade = 0)
{
    auto channel = [&](int shift) {
        int c = int((rgb >> shift) & 0xFF) + shade;
        return UInt16(std::clamp(c, 0, 255) >> 3);
    };
    UInt16 p = UInt16((channel(16) << 10) | (channel(8) << 5) | channel(0));
    return p == kKeyColour ? UInt16(0x7BDE) : p;  // art never uses the key colour
}

class Canvas {
public:
    Canvas(SInt16 depth, SInt16 w, SInt16 h) : rect{0, 0, h, w}
    {
        if (CreatePixMap(depth, &pm, &rect, 1, 0, 1) != 0) pm = nullptr;
    }
    ~Canvas()
    {
        if (pm) DestroyPixMap(&pm);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Ok() const { return pm != nullptr; }
    void Set16(int x, int y, UInt16 v)
    {
        if (x >= 0 && y >= 0 && x < rect.right && y < rect.bottom) reinterpret_cast<UInt16*>(Row(y))[x] = v;
    }
    void Set8(int x, int y, UInt8 v)
    {
        if (x >= 0 && y >= 0 && x < rect.right && y < rect.bottom) reinterpret_cast<UInt8*>(Row(y))[x] = v;
    }
    void Fill16(UInt16 v)
    {
        for (int y = 0; y < rect.bottom; ++y)
            for (int x = 0; x < rect.right; ++x) Set16(x, y, v);
    }
    // Saves the canvas as a 'PICT' resource of the current file.
    bool SavePicture(const unsigned char* name) const
    {
        mac::PicHandle pic = MakePicture(pm, &rect);
        if (!pic) return Fail("cannot make the picture \"" + Text(name) + "\"");
        const SInt32 n = mac::GetHandleSize(reinterpret_cast<Handle>(pic));
        Ptr block = mac::NewPtr(n);
        if (block) std::memcpy(block, *pic, std::size_t(n));
        mac::KillPicture(pic);
        OSErr err = block ? SaveData_Name(&block, kPictureType, name) : OSErr(mac::memFullErr);
        DisposeData(&block);
        if (err) return Fail("cannot save the picture \"" + Text(name) + "\" (error " + std::to_string(err) + ")");
        return true;
    }
    mac::PicHandle Picture() const { return MakePicture(pm, &rect); }

    mac::PixMapHandle pm = nullptr;
    Rect rect;

private:
    UInt8* Row(int y) const
    {
        return reinterpret_cast<UInt8*>(mac::GetPixBaseAddr(pm)) + SInt32(y) * mac::GetPixRowBytes(pm);
    }
};

// ---------------------------------------------------------------------------
// Piece looks: each draws one 32 x 32 piece at (ox, oy) in a colour; what a
// look leaves alone stays the key colour, through which the sky shows.

using Look = void (*)(Canvas& c, int ox, int oy, UInt32 rgb, UInt16 global);

void LookBlank(Canvas&, int, int, UInt32, UInt16) {}

void LookSolid(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) c.Set16(ox + x, oy + y, Pixel16(rgb, (x + y) % 7 == 0 ? -8 : 0));
}

// Courses of 8 rows with staggered joints and dark mortar.
void LookBricks(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const int course = y / 8;
            const bool mortar = y % 8 == 7 || (x + (course % 2) * 8) % 16 == 15;
            c.Set16(ox + x, oy + y, Pixel16(rgb, mortar ? -48 : ((x * 7 + y * 3) % 11 == 0 ? 12 : 0)));
        }
}

// A floor band over the top quarter, darker at its lower edge.
void LookFloor(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < kTile; ++x) c.Set16(ox + x, oy + y, Pixel16(rgb, y == 0 ? 24 : (y == 7 ? -40 : 0)));
}

// A wooden ledge over the top rows with grain lines.
void LookPlank(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < kTile; ++x)
            c.Set16(ox + x, oy + y, Pixel16(rgb, y == 5 ? -40 : ((x + 3 * y) % 9 ? 0 : -20)));
}

// Water filling the piece from row kTop down, its ripples in rows six apart;
// with kTop past 0 it is the water's surface, a lit line at the top, clear
// above (water seen under a walk that runs over it).
template <int kTop>
void LookWater(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    for (int y = kTop; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            c.Set16(ox + x, oy + y, Pixel16(rgb, kTop > 0 && y == kTop ? 60 : (y + (x / 4) % 2) % 6 == 0 ? 40 : 0));
}

// A window frame with a cross; the panes show the sky.
void LookWindow(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            if (x < 4 || x >= 28 || y < 4 || y >= 28 || x == 15 || x == 16 || y == 15 || y == 16)
                c.Set16(ox + x, oy + y, Pixel16(rgb, (x < 4 || y < 4) ? 20 : 0));
}

void LookPillar(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    for (int y = 0; y < kTile; ++y)
        for (int x = 8; x < 24; ++x) c.Set16(ox + x, oy + y, Pixel16(rgb, (x - 16) * 4));
}

// A candelabra on the wall: a bracket with a round foot, three arms and
// three candles in their cups, outlined dark, lit from the left.
void LookCandelabra(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    constexpr UInt32 kWax = 0xF0E6C8;
    // 0 nothing, 1 metal, 2 wax, 3 wick.
    UInt8 shape[kTile][kTile] = {};
    auto fill = [&](int x0, int y0, int x1, int y1, UInt8 what) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) shape[y][x] = what;
    };
    fill(15, 15, 16, 26, 1);  // the stem
    fill(13, 26, 18, 27, 1);  // the foot's knob
    fill(14, 28, 17, 28, 1);
    fill(6, 20, 25, 21, 1);  // the arms
    for (int x : {6, 15, 24}) {
        fill(x, 14, x + 1, 19, 1);      // an arm's rise
        fill(x - 2, 12, x + 3, 13, 1);  // its cup
        fill(x - 1, 4, x + 2, 11, 2);   // its candle
        shape[3][x] = shape[3][x + 1] = 3;
    }
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            if (shape[y][x] == 0) {
                bool edge = false;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    edge = edge || (nx >= 0 && ny >= 0 && nx < kTile && ny < kTile && shape[ny][nx] != 0);
                }
                if (edge) c.Set16(ox + x, oy + y, Pixel16(0x3A2A10));
                continue;
            }
            const bool lit = x == 0 || shape[y][x - 1] == 0;  // its left edge catches the light
            const bool shade = x == kTile - 1 || shape[y][x + 1] == 0;
            if (shape[y][x] == 1) c.Set16(ox + x, oy + y, Pixel16(rgb, lit ? 40 : shade ? -50 : 0));
            if (shape[y][x] == 2) c.Set16(ox + x, oy + y, Pixel16(kWax, lit ? 10 : shade ? -40 : 0));
            if (shape[y][x] == 3) c.Set16(ox + x, oy + y, Pixel16(0x201810));
        }
}

// An arched doorway with a dark opening.
void LookDoor(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const int dx = x - 16, dy = y - 12;
            const bool inside = x >= 6 && x < 26 && (y >= 12 || dx * dx + dy * dy < 100);
            c.Set16(ox + x, oy + y, Pixel16(inside ? 0x201810 : rgb, inside ? 0 : ((y % 8) == 7 ? -30 : 0)));
        }
}

// The save stone: a pale block on a wider foot.
void LookAltar(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    for (int y = 8; y < kTile; ++y) {
        const int inset = y < 26 ? 8 : 3;
        for (int x = inset; x < kTile - inset; ++x) c.Set16(ox + x, oy + y, Pixel16(rgb, y == 8 ? 30 : 0));
    }
}

// A cloth banner hung from an iron rod on the wall, its foot cut in a
// swallowtail: outlined in its own dark tone, lit along its left edge, a
// fold down its middle and a hem under the rod; the rest see-through.
void LookBanner(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    auto cloth = [](int x, int y) { return x >= 9 && x < 23 && y >= 3 && y < 31 && (y < 24 || std::abs(x - 15.5) > y - 23.5); };
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            if (cloth(x, y)) {
                const bool edge = !cloth(x - 1, y) || !cloth(x + 1, y) || !cloth(x, y - 1) || !cloth(x, y + 1);
                int shade = x < 12 ? 30 : (x >= 19 ? -30 : 0);
                if (x == 15) shade = -30;  // the fold's shadow, lit beside it
                if (x == 16) shade = 20;
                if (y == 5) shade = -40;  // the hem
                c.Set16(ox + x, oy + y, Pixel16(rgb, edge ? -90 : shade));
            }
        }
    // The rod across the top with its knobs, the cloth looped over it.
    for (int x = 6; x < 26; ++x) {
        c.Set16(ox + x, oy + 1, Pixel16(0x4A4440, x < 16 ? 30 : 0));
        c.Set16(ox + x, oy + 2, Pixel16(0x2A2420));
        c.Set16(ox + x, oy + 0, Pixel16(0x2A2420));
    }
    for (int x : {5, 26})
        for (int y = 0; y < 4; ++y) c.Set16(ox + x, oy + y, Pixel16(0x2A2420, y == 1 ? 40 : 0));
}

// A twisted rope down the middle of the cell.
void LookRope(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    for (int y = 0; y < kTile; ++y)
        for (int x = 13; x < 19; ++x) c.Set16(ox + x, oy + y, Pixel16(rgb, (x + y) % 6 < 2 ? -40 : 0));
}

// A hanging chain of upright links down the middle of the cell.
void LookChain(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    for (int y = 0; y < kTile; ++y)
        for (int x = 12; x < 20; ++x) {
            const int dx = x - 16, dy = y % 8 - 4;
            const bool link = dx * dx * 4 + dy * dy * 3 >= 28 && dx * dx * 4 + dy * dy * 3 < 64;
            if (link) c.Set16(ox + x, oy + y, Pixel16(rgb, x < 16 ? 30 : 0));
        }
}

// A portcullis: iron bars every 8 pixels, crossed by two rails.
void LookGate(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const bool bar = x % 8 >= 3 && x % 8 < 6;
            const bool rail = y % 16 >= 6 && y % 16 < 9;
            if (bar || rail) c.Set16(ox + x, oy + y, Pixel16(rgb, bar && x % 8 == 3 ? 40 : (rail ? -20 : 0)));
        }
}

// A conveyor belt over the top rows of a floor: a dark band with light
// cleats every 8 pixels, carried on rollers.
void LookBelt(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < kTile; ++x) {
            const bool cleat = y < 3 && x % 8 < 2;
            const int dx = x % 16 - 8, dy = y - 8;
            const bool roller = y >= 5 && dx * dx + dy * dy < 12;
            c.Set16(ox + x, oy + y, Pixel16(rgb, cleat ? 50 : roller ? 30 : (y == 3 || y == 11 ? -40 : 0)));
        }
}

// A ladder: two rails down the cell's sides and a rung every 8 pixels.
void LookLadder(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    for (int y = 0; y < kTile; ++y)
        for (int x = 5; x < 27; ++x) {
            const bool rail = x < 9 || x >= 23;
            const bool rung = y % 8 >= 3 && y % 8 < 6;
            if (rail || rung)
                c.Set16(ox + x, oy + y, Pixel16(rgb, rail && (x == 5 || x == 23) ? 30 : (rung ? -20 : 0)));
        }
}

// A wall of spikes: an iron plate with points jutting out on both sides.
void LookSpikes(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const bool plate = x >= 11 && x < 21;
            const int t = y % 8, reach = t < 4 ? t : 7 - t;
            const bool point = (x < 11 && x >= 11 - 3 * reach) || (x >= 21 && x < 21 + 3 * reach);
            if (plate || point) c.Set16(ox + x, oy + y, Pixel16(rgb, plate ? (x == 11 ? 30 : 0) : 40));
        }
}

// A round target on a wall plate: rings round a bull's-eye.
void LookTarget(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const int dx = x - 16, dy = y - 16, d = dx * dx + dy * dy;
            if (d >= 196) continue;
            const int ring = (d < 16) ? 0 : (d < 64) ? 1 : (d < 121) ? 2 : 3;
            c.Set16(ox + x, oy + y, ring % 2 == 0 ? Pixel16(rgb, ring == 0 ? 20 : 0) : Pixel16(0xE8E0D0));
        }
}

// A key lying on the floor: a ring and a bit on a shaft.
void LookKey(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const int dx = x - 9, dy = y - 24, d = dx * dx + dy * dy;
            const bool ring = d >= 9 && d < 30;
            const bool shaft = y >= 23 && y < 26 && x >= 14 && x < 28;
            const bool bit = x >= 22 && x < 28 && y >= 26 && y < 30 && x % 3 != 1;
            if (ring || shaft || bit) c.Set16(ox + x, oy + y, Pixel16(rgb, y == 23 ? 30 : 0));
        }
}

// A heap of three round stones, outlined, lit from the upper left: the pile
// a henchman heaves his boulders from.
void LookBoulders(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    constexpr int kStones[][3] = {{8, 24, 7}, {23, 24, 7}, {16, 12, 7}};  // centre x, y, radius
    for (const auto& s : kStones)
        for (int y = s[1] - s[2]; y <= s[1] + s[2]; ++y)
            for (int x = s[0] - s[2]; x <= s[0] + s[2]; ++x) {
                const int dx = x - s[0], dy = y - s[1], d = dx * dx + dy * dy, r2 = s[2] * s[2];
                if (d > r2) continue;
                c.Set16(ox + x, oy + y, Pixel16(rgb, d > r2 - 2 * s[2] ? -56 : (dx + dy < -4 ? 26 : 0)));
            }
}

// ---------------------------------------------------------------------------
// Pictures over several pieces: a Painter draws the whole picture, in
// the things' style (outlined shapes lit from the upper left), and each piece
// of it shows its own 32 x 32 part.

// Draws a small picture given as rows of palette letters ('.' leaves the
// pixel alone) with its top-left at (x, y).
void PutIcon(Painter& p, const char* const* rows, int height, int x, int y, const std::map<char, UInt32>& palette)
{
    for (int r = 0; r < height; ++r)
        for (int k = 0; rows[r][k] != 0; ++k) {
            const auto it = palette.find(rows[r][k]);
            if (it != palette.end()) p.Pixel(x + k, y + r, Pixel16(it->second));
        }
}

// A slot machine: a cabinet two pieces wide and two high. Its top row (the
// reels' pieces, which the game swaps) is the cabinet's crown with its lamp
// and the window of three reels, a lever at its right; its bottom row the
// cabinet's base with the coin slot (right) and the payout tray. What the
// reels show: kShow 0 and 1 two sets of symbols at rest, 2 a win: three
// cherries on a lit window under a lit lamp.
enum SlotSymbol { kCherry, kBell, kGem, kSlotSymbols };

// The reels' cards, 10 pixels wide, from the picture's column 15 on, 11
// apart: where the spinning reels of the machine's frames lie (drawn 15
// columns and 14 rows into the picture).
constexpr int kSlotReelLeft = 15, kSlotReelPitch = 11;

constexpr int kSymbolSize = 7;
constexpr const char* kSymbols[kSlotSymbols][kSymbolSize] = {
    {"....g..", "...gg..", "..g..g.", ".g...g.", "hrd.hrd", "rrd.rrd", ".d...d."},
    {"...o...", "..hyy..", ".hyyyo.", ".hyyyo.", ".yyyyo.", "hyyyyyo", "..ooo.."},
    {".......", ".hhbbd.", "hhbbbbd", ".bbbbd.", "..bbd..", "...d...", "......."},
};
const std::map<char, UInt32>& SymbolPalette()
{
    static const std::map<char, UInt32> palette = {
        {'g', 0x308830}, {'r', 0xD82020}, {'d', 0x801018}, {'h', 0xFFF0E0},
        {'o', 0x906010}, {'y', 0xF0C020}, {'b', 0x3070E0},
    };
    return palette;
}

template <int kShow>
void PaintSlotMachine(Painter& p, UInt32 rgb)
{
    const bool win = kShow == 2;
    const Shades body = ShadesOfRgb(rgb), gold = materials::Gold(), iron = materials::Iron();
    const Shades card = win ? ShadesOf(52, 0.45, 0.98) : ShadesOf(45, 0.12, 0.88);
    const Shades lamp = win ? ShadesOf(52, 0.55, 0.98) : materials::Glass();
    // The cabinet: a rounded crown over the body, on a dark plinth.
    p.Ellipse(30.5, 14, 24, 12, body);
    p.Box(5, 13, 57, 58, body);
    p.Box(4, 12, 58, 15, gold, 1);
    p.Box(3, 57, 59, 64, materials::Wood(), 1);
    // The lamp on the crown: a glass dome on a gold collar, dark at rest and
    // lit by a win.
    p.Box(25, 9, 36, 11, gold, 2);
    p.Ellipse(30.5, 6.5, 4.5, 4, lamp, 3);
    // The window: a gold bezel round a dark well holding the three reels.
    p.Box(12, 16, 50, 32, win ? ShadesOf(50, 0.55, 0.98) : gold, 1);
    p.Box(14, 18, 48, 30, ShadesOf(220, 0.2, 0.2), 2);
    for (int reel = 0; reel < 3; ++reel)
        p.Box(kSlotReelLeft + kSlotReelPitch * reel, 18, kSlotReelLeft + kSlotReelPitch * reel + 10, 30, card, 3);
    // The base: a gold band, the coin plate with its slot and the tray.
    p.Box(5, 35, 57, 37, gold, 1);
    p.Box(37, 40, 49, 51, gold, 2);
    p.Box(13, 52, 49, 57, iron, 2);
    p.Box(16, 53, 46, 56, ShadesOf(220, 0.2, 0.16), 3);
    // The lever at the right: a post on the cabinet's side, its arm up and a
    // red knob.
    p.Box(57, 20, 60, 27, iron, 1);
    p.Capsule(59.5, 21, 59.5, 6, 0.9, 0.9, iron, 2);
    p.Ellipse(59.5, 5, 2.6, 2.6, ShadesOf(356, 0.75, 0.80), 3);

    // The coin slot, a dark cut with a lit lower lip.
    p.Line(43, 43, 43, 48, body.Outline());
    p.Line(44, 43, 44, 48, body.Outline());
    p.Pixel(43, 49, gold.tone[4]);
    p.Pixel(44, 49, gold.tone[4]);
    // A shine on the body's left and a darker strip down its right.
    p.Line(7, 16, 7, 55, body.tone[3]);
    p.Line(55, 16, 55, 55, body.tone[1]);
    // The reels: each shows its symbol on the pay line, the card shaded
    // round its drum at the top and bottom.
    static constexpr SlotSymbol kShown[3][3] = {
        {kBell, kCherry, kGem}, {kGem, kBell, kCherry}, {kCherry, kCherry, kCherry}};
    for (int reel = 0; reel < 3; ++reel) {
        const int x = kSlotReelLeft + 2 + kSlotReelPitch * reel;
        PutIcon(p, kSymbols[kShown[kShow][reel]], kSymbolSize, x, 21, SymbolPalette());
        for (int k = 0; k < 10; ++k) {
            p.Pixel(x - 2 + k, 18, card.tone[1]);
            p.Pixel(x - 2 + k, 29, card.tone[1]);
        }
    }
    if (win) {
        // The pay line lit red across the reels and the lamp's rays.
        for (int x = kSlotReelLeft - 1; x <= kSlotReelLeft + 3 * kSlotReelPitch; x += kSlotReelPitch)
            p.Pixel(x, 24, 0x7C00);
        static constexpr int kRays[][4] = {{24, 7, 23, 7}, {37, 7, 38, 7}, {25, 3, 24, 2}, {36, 3, 37, 2}};
        for (const auto& ray : kRays) {
            p.Pixel(ray[0], ray[1], lamp.tone[4]);
            p.Pixel(ray[2], ray[3], lamp.tone[3]);
        }
    }
}

// A haystack two pieces wide and two high: a mound of straw, rounded on top
// and tucked in a little at its foot, its strands combed down from the crest,
// lit from the upper left, with stray stalks sticking out of its ragged rim.
void PaintHaystack(Painter& p, UInt32 rgb)
{
    const Shades straw = ShadesOfRgb(rgb);
    constexpr double kCx = 32, kCy = 56, kRx = 30, kRy = 45, kRound = 0.8;  // its dome over a spreading foot
    std::vector<std::pair<double, double>> mound;
    for (int k = 0; k <= 96; ++k) {
        const double a = std::numbers::pi * (1 + k / 96.0);  // from the left over the top to the right
        const double ragged = 1 - 0.035 * Noise(k, 7) - 0.02 * (k % 2);
        const double c = std::cos(a), n = std::sin(a);  // a rounder ellipse: fuller shoulders
        const double x = kCx + kRx * ragged * std::copysign(std::pow(std::abs(c), kRound), c);
        const double y = kCy + kRy * ragged * std::copysign(std::pow(std::abs(n), kRound), n);
        mound.emplace_back(x, std::min(y, 64.0));
    }
    const double foot = kRx + 1;
    mound.emplace_back(kCx + foot, 64);
    mound.emplace_back(kCx - foot, 64);
    p.Polygon(mound, straw);
    // The straw over it: each strand (a ray from above the crest) broken into
    // lengths of its own tone, over the light of a dome.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            if (!p.Covered(x, y)) continue;
            const double dx = (x + 0.5 - kCx) / kRx, h = (64 - (y + 0.5)) / (64 - kCy + kRy);  // h: 0 foot .. 1 crest
            const double lit = -0.7 * dx + 0.8 * (h - 0.5) - 0.3 * std::max(0.0, y - 56.0) / 8;
            const int strand = int(std::floor(std::atan2(x + 0.5 - kCx, y + 14.0) * 46));
            const double grain = Noise(strand, (y + strand * 3) / 7) - 0.5;
            const double v = lit + 0.4 * grain;
            const int tone = v > 0.75 ? 4 : v > 0.25 ? 3 : v > -0.3 ? 2 : v > -0.85 ? 1 : 0;
            p.Pixel(x, y, straw.tone[std::size_t(tone)]);
        }
    // Stray stalks out of the rim and a few fallen at its foot: from a point
    // on the rim outwards.
    static constexpr int kStray[][4] = {{9, 27, 4, 24},   {5, 40, 1, 38},   {21, 13, 17, 10},
                                        {38, 12, 40, 8},  {53, 20, 58, 17}, {60, 41, 63, 40},
                                        {58, 31, 61, 27}, {2, 62, 0, 59},   {61, 62, 63, 60}};
    for (const auto& s : kStray) {
        p.Line(s[0], s[1], s[2], s[3], s[0] < 32 ? straw.tone[3] : straw.tone[2]);
        p.Pixel(s[2], s[3], straw.tone[1]);
    }
}

// ---------------------------------------------------------------------------
// The pieces of the grounds and the labyrinths: bark, leaves, hedges, grass
// and rock, lit from the left. Bark and leaves repeat without a seam beside
// and above themselves.

// Bark: ridges up the trunk between dark furrows that wander a pixel or two
// either way, each ridge lit along its left edge, with a few short cracks
// across. kSide 0 is the trunk's left edge (outlined, its rim lit), 1 its
// middle, 2 its right edge (outlined, in shadow).
template <int kSide>
void LookBark(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    const Shades bark = ShadesOfRgb(rgb);
    constexpr int kFurrows[] = {2, 9, 15, 22, 27};  // each furrow's column at the piece's top
    constexpr int kCracks[][3] = {{4, 6, 3}, {17, 12, 2}, {10, 21, 3}, {24, 27, 2}};  // x, y, length
    for (int y = 0; y < kTile; ++y) {
        int at[std::size(kFurrows)];
        for (std::size_t k = 0; k < std::size(kFurrows); ++k) {
            const double waves = double(1 + k % 2) * y / kTile;  // whole waves a piece: the rows join
            at[k] = kFurrows[k] + int(std::lround(1.6 * std::sin(2 * std::numbers::pi * waves + double(k) * 1.7)));
        }
        for (int x = 0; x < kTile; ++x) {
            int tone = Noise(x, y, 41) > 0.88 ? 3 : 2;
            for (int furrow : at) {
                const int d = ((x - furrow) % kTile + kTile) % kTile;  // columns right of it, round the piece
                if (d == 0) tone = Noise(x, y, 42) > 0.7 ? 0 : 1;
                if (d == 1) tone = 3;
            }
            for (const auto& k : kCracks) {
                if (x >= k[0] && x < k[0] + k[2] && y == k[1]) tone = 1;
                if (x >= k[0] && x < k[0] + k[2] && y == k[1] + 1) tone = 3;
            }
            if (kSide == 0) tone = x == 0 ? 0 : (x < 4 ? std::min(tone + 1, 4) : tone);
            if (kSide == 2) tone = x == kTile - 1 ? 0 : (x >= kTile - 7 ? std::max(tone - 1, 1) : tone);
            c.Set16(ox + x, oy + y, bark.tone[std::size_t(tone)]);
        }
    }
}

// The tones (0 .. 4) of a piece of leaves: `grid` x `grid` overlapping
// clumps over the foliage's deep shade, one to each cell of the grid, each
// moved a little, laid in an order of their own, lit on its upper left,
// darker towards its lower right and edged in a dark tone. A clump
// that crosses the piece's edge goes on at the other side, so that the
// pieces join.
std::vector<int> LeafTones(int grid)
{
    std::vector<int> tone(std::size_t(kTile * kTile), 1);
    const int cells = grid * grid, step = kTile / grid;
    const int rim = grid < 8 ? 0 : 1;  // small clumps edged in the darkest tone would make it all edges
    std::vector<int> order(static_cast<std::size_t>(cells));
    for (int k = 0; k < cells; ++k) order[std::size_t(k)] = k;
    std::sort(order.begin(), order.end(), [](int a, int b) { return Noise(a, 5) < Noise(b, 5); });
    for (int cell : order) {
        const double cx = (cell % grid) * step + step / 2.0 + (Noise(cell, 6) - 0.5) * step * 0.75;
        const double cy = (cell / grid) * step + step / 2.0 + (Noise(cell, 7) - 0.5) * step * 0.75;
        const double size = step * (0.6 + Noise(cell, 8) * 0.275), turn = Noise(cell, 10) * 2 * std::numbers::pi;
        for (int dy = -step; dy <= step; ++dy)
            for (int dx = -step; dx <= step; ++dx) {
                const double px = std::floor(cx) + dx + 0.5 - cx, py = std::floor(cy) + dy + 0.5 - cy;
                const double d = std::hypot(px, py);
                const double r = size * (1 + 0.14 * std::sin(3 * std::atan2(py, px) + turn));  // three lobes
                if (d > r) continue;
                const int x = ((int(std::floor(cx)) + dx) % kTile + kTile) % kTile;
                const int y = ((int(std::floor(cy)) + dy) % kTile + kTile) % kTile;
                const double lit = -(px + py) / (1.4 * r) + 0.25 * (Noise(x, y, 9) - 0.5);
                int t = d > r - 1 ? rim : (lit > 0.3 ? 4 : lit > -0.15 ? 3 : 2);
                if (t > 0 && Noise(x, y, 11) > 0.9) t = t == 4 ? 3 : t + 1;  // a leaf catching the light
                tone[std::size_t(y * kTile + x)] = t;
            }
    }
    return tone;
}

// Clipped foliage of a shape: a hedge's leaves (or a crown's, `grid` 4)
// wherever `inside(x, y)` holds (asked of points around the piece too, where
// a shape goes on beyond it), outlined where the shape ends, lit along its
// upper left and shaded along its lower right.
template <typename Inside>
void PaintFoliage(Canvas& c, int ox, int oy, UInt32 rgb, Inside inside, int grid = 8)
{
    const Shades leaf = ShadesOfRgb(rgb);
    const std::vector<int> tones = LeafTones(grid);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            if (!inside(x, y)) continue;
            int tone = tones[std::size_t(y * kTile + x)];
            if (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1))
                tone = 0;
            else if (!inside(x - 2, y) || !inside(x, y - 2))
                tone = std::min(tone + 1, 4);
            else if (!inside(x + 2, y) || !inside(x, y + 2))
                tone = std::max(tone - 1, 1);
            c.Set16(ox + x, oy + y, leaf.tone[std::size_t(tone)]);
        }
}

// Leaves filling the piece: a tree's crown (kGrid 4, big clumps) or a
// clipped hedge (kGrid 8, small ones).
//
// kPart 0-7 makes the piece a part of a crown's rim: 0 the top-left corner,
// 1 the top, 2 the top-right corner, 3 the left side, 4 the right side, 5 the
// bottom-left corner, 6 the bottom, 7 the bottom-right corner; the rim is a
// row of round clumps (scallops two to a piece), the corners quarter rounds
// of them, so that the parts join each other and the full pieces. Past the
// rim it is see-through; along it the leaves are outlined, lit on the upper
// left and shaded below.
template <int kGrid, int kPart = -1>
void LookLeaves(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    // The depth of the leaves' edge in from the rim at a point `along` it:
    // scallops 16 pixels wide, the first of a piece reaching 6 pixels further
    // out at its middle, the second 4.
    auto scallop = [](double along) {
        const double at = std::fmod(along + 64, 32.0);
        const double u = std::fmod(at, 16.0) / 8 - 1;  // -1 .. 1 across a scallop
        return 10 - (at < 16 ? 6 : 4) * std::sqrt(std::max(0.0, 1 - u * u));
    };
    auto inside = [&](int x, int y) {
        if (kPart < 0) return true;
        const double px = x + 0.5, py = y + 0.5;
        const bool top = kPart <= 2, bottom = kPart >= 5;
        const bool left = kPart == 0 || kPart == 3 || kPart == 5, right = kPart == 2 || kPart == 4 || kPart == 7;
        if ((top || bottom) && !left && !right) return top ? py >= scallop(px) : py <= kTile - scallop(px);
        if ((left || right) && !top && !bottom) return left ? px >= scallop(py) : px <= kTile - scallop(py);
        // A corner: round the corner's centre (the piece's inner corner), its
        // rim's scallops counted along the arc.
        const double cx = left ? kTile : 0, cy = top ? kTile : 0;
        const double d = std::hypot(px - cx, py - cy);
        const double arc = std::atan2(std::abs(py - cy), std::abs(px - cx)) * 64 / std::numbers::pi;  // two scallops
        return d <= kTile - scallop(arc);
    };
    PaintFoliage(c, ox, oy, rgb, inside, kGrid);
}

// A hedge post: a column of clipped hedge down the piece's middle, going on
// above and below it; kTop rounds it off at the top.
template <bool kTop>
void LookHedgePost(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    PaintFoliage(c, ox, oy, rgb, [](int x, int y) {
        if (x < 5 || x > 26) return false;
        return !kTop || y >= 11 || (y >= 0 && std::hypot(x - 15.5, y - 11.0) <= 11.0);
    });
}

// A gateway through a hedge four pieces wide and three high: clipped hedge
// round a low arched opening in the middle two pieces of its lower rows,
// left see-through, so that what lies beyond shows; the jambs are lit on the
// right and shaded on the left. These are its pieces (kColumn, kRow) round
// the opening; the others are plain hedge, as `hedge` draws them.
template <int kColumn, int kRow>
void LookHedgeGate(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    PaintFoliage(c, ox, oy, rgb, [](int x, int y) {
        const double gx = x + kColumn * kTile + 0.5, gy = y + kRow * kTile + 0.5;  // in the whole gateway
        const bool opening =
            gx >= 36 && gx < 92 && gy < 3 * kTile && (gy >= 56 || std::hypot((gx - 64) / 28, (gy - 56) / 20) <= 1.0);
        return !opening;
    });
}

// A round bush on the ground, and a clipped box of hedge filling its piece
// but for its rounded top corners.
void LookBush(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    PaintFoliage(c, ox, oy, rgb,
                 [](int x, int y) { return y < kTile && std::hypot((x - 15.5) / 14.5, (y - 19.5) / 12.5) <= 1.0; });
}

void LookHedgeBox(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    PaintFoliage(c, ox, oy, rgb, [](int x, int y) {
        if (x < 1 || x > 30 || y < 5 || y >= kTile) return false;
        const double cx = std::clamp(x, 4, 27), cy = std::max(y, 8);  // the corners' centres
        return std::hypot(x - cx, y - cy) <= 3.5;
    });
}

// A tuft of grass standing on the piece's bottom row: blades fanning out of
// one root and curving away from it, those leaning left lit, darker at the
// root; the piece's number shapes the tuft, so that neighbours differ.
void LookTuft(Canvas& c, int ox, int oy, UInt32 rgb, UInt16 global)
{
    const Shades grass = ShadesOfRgb(rgb);
    const int blades = 7 + int(Noise(global, 1) * 5);
    const double root = 9 + Noise(global, 2) * 14;
    for (int b = 0; b < blades; ++b) {
        const double spread = (b + 0.5) / blades - 0.5;  // -0.5 .. 0.5, left to right
        const double height = 7 + Noise(global, 3, b) * 9 * (1 - std::abs(spread));
        const double lean = spread * 16 + (Noise(global, 4, b) - 0.5) * 4;
        const int rows = int(std::lround(height));
        for (int i = 0; i <= rows; ++i) {
            const double t = double(i) / rows;  // 0 at the root, 1 at the tip
            const int x = int(std::lround(root + spread * 5 + lean * t * t));
            if (x < 0 || x >= kTile) break;
            const int tone = t < 0.3 ? 1 : (lean < 0 ? (t > 0.75 ? 4 : 3) : (t > 0.75 ? 3 : 2));
            c.Set16(ox + x, oy + kTile - 1 - i, grass.tone[std::size_t(tone)]);
        }
    }
}

// Rough rock: stones split by dark cracks, each lit along its upper left
// and shaded along its lower right, a little grained. Every rock piece has
// the same stones round its rim, straddling its edges (a stone on each
// corner and one across each side, their tones the same in every piece), so
// that any two rock pieces join without a seam and no straight crack runs
// along the grid; inside them lie two or three stones that the piece's
// number places and shades, so that the pieces differ.
void LookRock(Canvas& c, int ox, int oy, UInt32 rgb, UInt16 global)
{
    const Shades rock = ShadesOfRgb(rgb);
    struct Seed {
        double x, y;
        int tone;
    };
    // The rim's stones, repeating from piece to piece: the corners' and one
    // across the top (and so the bottom) edge and the left (and so the right).
    std::vector<Seed> seeds = {{1, 2, 2}, {15, -1, 3}, {-1, 15, 3}};
    const std::size_t rim = seeds.size();
    const int inner = 2 + int(Noise(global, 20) * 2);
    for (int k = 0; k < inner; ++k)
        seeds.push_back({11 + Noise(global, 21, k) * 10, 11 + Noise(global, 22, k) * 10,
                         Noise(global, 23, k) > 0.5 ? 2 : 3});
    // Each pixel's stone: the nearest seed's, the rim's seeds counted at
    // their places in the pieces around too; wrapped, so that a pixel beyond
    // the piece's edge is the neighbouring piece's.
    auto stoneAt = [&](int x, int y) {
        x = (x % kTile + kTile) % kTile;
        y = (y % kTile + kTile) % kTile;
        double best = 1e9;
        std::size_t nearest = 0;
        for (std::size_t k = 0; k < seeds.size(); ++k) {
            const int reach = k < rim ? 1 : 0;
            for (int dx = -reach; dx <= reach; ++dx)
                for (int dy = -reach; dy <= reach; ++dy) {
                    const double sx = seeds[k].x + dx * kTile, sy = seeds[k].y + dy * kTile;
                    // A corner's stone is a little squarer than round.
                    const double d = std::hypot(x + 0.5 - sx, (y + 0.5 - sy) * (k == 0 ? 1.15 : 1.0));
                    if (d < best) {
                        best = d;
                        nearest = k;
                    }
                }
        }
        return nearest;
    };
    std::vector<std::size_t> stone(std::size_t((kTile + 2) * (kTile + 2)));
    for (int y = -1; y <= kTile; ++y)
        for (int x = -1; x <= kTile; ++x) stone[std::size_t((y + 1) * (kTile + 2) + x + 1)] = stoneAt(x, y);
    auto at = [&](int x, int y) { return stone[std::size_t((y + 1) * (kTile + 2) + x + 1)]; };
    // A crack where a stone meets another to its right or below.
    auto cracked = [&](int x, int y) {
        if (x < -1 || y < -1 || x >= kTile || y >= kTile) return false;
        return at(x, y) != at(x + 1, y) || at(x, y) != at(x, y + 1);
    };
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            int tone = 0;
            if (!cracked(x, y)) {
                tone = seeds[at(x, y)].tone;
                if (cracked(x - 1, y) || cracked(x, y - 1))
                    tone = std::min(tone + 1, 4);
                else if (cracked(x + 1, y) || cracked(x, y + 1))
                    tone = 1;
                else if (Noise((x + 5) % kTile, y, at(x, y) < rim ? 99 : global) > 0.9)
                    tone -= 1;
            }
            c.Set16(ox + x, oy + y, rock.tone[std::size_t(tone)]);
        }
}

// Diagonal hatching: the invisible pieces, shown only in an editor.
void LookHatch(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            if ((x + y) % 8 < 2 || x == 0 || y == 0) c.Set16(ox + x, oy + y, Pixel16(rgb));
}

// A framed square with a 4 x 4 pattern of the piece's number, so that every
// marker looks different.
void LookMarker(Canvas& c, int ox, int oy, UInt32 rgb, UInt16 global)
{
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const bool frame = x < 2 || y < 2 || x >= 30 || y >= 30;
            const int bit = ((y - 4) / 6) * 4 + (x - 4) / 6;
            const bool cell = x >= 4 && y >= 4 && x < 28 && y < 28 && ((global >> (15 - bit)) & 1);
            if (frame || cell) c.Set16(ox + x, oy + y, Pixel16(rgb, cell ? 60 : 0));
        }
}

// A piece showing its part (kColumn, kRow) of a picture kColumns x kRows
// pieces large, drawn whole by kDraw: a painter in tones of its own (the
// wall lights, LooksLights.h), in the tones of the piece's colour (the set
// pieces, LooksSetPiecesB.h) or from the colour itself (the slot machine,
// the haystack, the slaves), or the drawing of a single tile (the stairs
// and doors, LooksStairsDoors.h). What it leaves alone stays the key colour.
template <auto kDraw, int kColumns = 1, int kRows = 1, int kColumn = 0, int kRow = 0>
void LookPart(Canvas& c, int ox, int oy, UInt32 rgb, UInt16)
{
    using Draw = decltype(kDraw);
    if constexpr (std::is_invocable_v<Draw, stairsdoors::Tile&, UInt32>) {
        static_assert(kColumns == 1 && kRows == 1, "a tile is one piece");
        stairsdoors::Tile t;
        for (auto& row : t) row.fill(stairsdoors::kClear);
        kDraw(t, rgb);
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x)
                if (t[std::size_t(y)][std::size_t(x)] != stairsdoors::kClear)
                    c.Set16(ox + x, oy + y, t[std::size_t(y)][std::size_t(x)]);
    } else {
        Painter p(kColumns * kTile, kRows * kTile);
        if constexpr (std::is_invocable_v<Draw, Painter&>)
            kDraw(p);
        else if constexpr (std::is_invocable_v<Draw, Painter&, const Shades&>)
            kDraw(p, ShadesOfRgb(rgb));
        else
            kDraw(p, rgb);
        setpieces::PutPicturePart(c, ox, oy, p.Pixels(), p.Width(), p.Height(), kColumn, kRow);
    }
}

const std::map<std::string, Look>& Looks()
{
    static const std::map<std::string, Look> looks = {
        {"blank", LookBlank},
        {"solid", LookSolid},
        {"bricks", LookBricks},
        {"floor", LookFloor},
        {"stairR", LookPart<stairsdoors::StairSlopeLook<true>>},
        {"stairL", LookPart<stairsdoors::StairSlopeLook<false>>},
        {"plank", LookPlank},
        {"water", LookWater<0>},
        {"waterTop", LookWater<6>},
        {"window", LookWindow},
        {"pillar", LookPillar},
        {"door", LookDoor},
        {"altar", LookAltar},
        {"candelabra", LookCandelabra},
        {"banner", LookBanner},
        {"hatch", LookHatch},
        {"boulders", LookBoulders},
        {"marker", LookMarker},
        {"rope", LookRope},
        {"key", LookKey},
        {"chain", LookChain},
        {"gate", LookGate},
        {"belt", LookBelt},
        {"ladder", LookLadder},
        {"spikes", LookSpikes},
        {"target", LookTarget},
        {"stairL0", LookPart<stairsdoors::StairPartLook<false, 0, stairsdoors::Material::Stone>>},
        {"stairL1", LookPart<stairsdoors::StairPartLook<false, 1, stairsdoors::Material::Stone>>},
        {"stairL2", LookPart<stairsdoors::StairPartLook<false, 2, stairsdoors::Material::Stone>>},
        {"stairL3", LookPart<stairsdoors::StairPartLook<false, 3, stairsdoors::Material::Stone>>},
        {"stairR0", LookPart<stairsdoors::StairPartLook<true, 0, stairsdoors::Material::Stone>>},
        {"stairR1", LookPart<stairsdoors::StairPartLook<true, 1, stairsdoors::Material::Stone>>},
        {"stairR2", LookPart<stairsdoors::StairPartLook<true, 2, stairsdoors::Material::Stone>>},
        {"stairR3", LookPart<stairsdoors::StairPartLook<true, 3, stairsdoors::Material::Stone>>},
        {"slotRest0L", LookPart<PaintSlotMachine<0>, 2, 2, 0, 0>},
        {"slotRest0R", LookPart<PaintSlotMachine<0>, 2, 2, 1, 0>},
        {"slotRest1L", LookPart<PaintSlotMachine<1>, 2, 2, 0, 0>},
        {"slotRest1R", LookPart<PaintSlotMachine<1>, 2, 2, 1, 0>},
        {"slotWinL", LookPart<PaintSlotMachine<2>, 2, 2, 0, 0>},
        {"slotWinR", LookPart<PaintSlotMachine<2>, 2, 2, 1, 0>},
        {"slotBaseL", LookPart<PaintSlotMachine<0>, 2, 2, 0, 1>},
        {"slotBaseR", LookPart<PaintSlotMachine<0>, 2, 2, 1, 1>},
        {"haystack0", LookPart<PaintHaystack, 2, 2, 0, 0>},
        {"haystack1", LookPart<PaintHaystack, 2, 2, 1, 0>},
        {"haystack2", LookPart<PaintHaystack, 2, 2, 0, 1>},
        {"haystack3", LookPart<PaintHaystack, 2, 2, 1, 1>},
        {"barkL", LookBark<0>},
        {"bark", LookBark<1>},
        {"barkR", LookBark<2>},
        {"leaves", LookLeaves<4>},
        {"leavesRimTL", LookLeaves<4, 0>},
        {"leavesRimT", LookLeaves<4, 1>},
        {"leavesRimTR", LookLeaves<4, 2>},
        {"leavesRimL", LookLeaves<4, 3>},
        {"leavesRimR", LookLeaves<4, 4>},
        {"leavesRimBL", LookLeaves<4, 5>},
        {"leavesRimB", LookLeaves<4, 6>},
        {"leavesRimBR", LookLeaves<4, 7>},
        {"hedge", LookLeaves<8>},
        {"hedgePostTop", LookHedgePost<true>},
        {"hedgePost", LookHedgePost<false>},
        {"bush", LookBush},
        {"hedgeGate0", LookHedgeGate<1, 1>},
        {"hedgeGate1", LookHedgeGate<2, 1>},
        {"hedgeGate2", LookHedgeGate<1, 2>},
        {"hedgeGate3", LookHedgeGate<2, 2>},
        {"hedgeBox", LookHedgeBox},
        {"tuft", LookTuft},
        {"rock", LookRock},
        {"slaves0", LookPart<setpieces::PaintSlaves, 4, 1, 0, 0>},
        {"slaves1", LookPart<setpieces::PaintSlaves, 4, 1, 1, 0>},
        {"slaves2", LookPart<setpieces::PaintSlaves, 4, 1, 2, 0>},
        {"slaves3", LookPart<setpieces::PaintSlaves, 4, 1, 3, 0>},
        {"slavesRing", LookPart<setpieces::PaintSlavesRing, 1, 1, 0, 0>},
        {"flyingMachineR0", setpieces::LookFlyingMachine<Canvas, false, 0>},
        {"flyingMachineR1", setpieces::LookFlyingMachine<Canvas, false, 1>},
        {"flyingMachineL0", setpieces::LookFlyingMachine<Canvas, true, 0>},
        {"flyingMachineL1", setpieces::LookFlyingMachine<Canvas, true, 1>},
        {"sconce", LookPart<PaintSconce>},
        {"torchBracket", LookPart<PaintTorchBracket>},
        {"woodStairR0", LookPart<stairsdoors::StairPartLook<true, 0, stairsdoors::Material::Wood>>},
        {"woodStairR1", LookPart<stairsdoors::StairPartLook<true, 1, stairsdoors::Material::Wood>>},
        {"woodStairR2", LookPart<stairsdoors::StairPartLook<true, 2, stairsdoors::Material::Wood>>},
        {"woodStairR3", LookPart<stairsdoors::StairPartLook<true, 3, stairsdoors::Material::Wood>>},
        {"stairFill", LookPart<stairsdoors::StairFillLook<stairsdoors::Material::Stone>>},
        {"woodStairFill", LookPart<stairsdoors::StairFillLook<stairsdoors::Material::Wood>>},
        {"doorTL", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Plain, 0, 0, 2>>},
        {"doorTR", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Plain, 1, 0, 2>>},
        {"doorBL", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Plain, 0, 1, 2>>},
        {"doorBR", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Plain, 1, 1, 2>>},
        {"doorLockedTR", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Locked, 1, 0, 2>>},
        {"doorLockedBR", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Locked, 1, 1, 2>>},
        {"doorOneWayTL", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::OneWay, 0, 0, 2>>},
        {"doorOneWayTR", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::OneWay, 1, 0, 2>>},
        {"doorOneWayBR", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::OneWay, 1, 1, 2>>},
        {"doorwayTL", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Open, 0, 0, 2>>},
        {"doorwayTR", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Open, 1, 0, 2>>},
        {"doorwayBL", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Open, 0, 1, 2>>},
        {"doorwayBR", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Open, 1, 1, 2>>},
        {"tallDoor00", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Plain, 0, 0, 3>>},
        {"tallDoor10", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Plain, 1, 0, 3>>},
        {"tallDoor01", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Plain, 0, 1, 3>>},
        {"tallDoor11", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Plain, 1, 1, 3>>},
        {"tallDoor02", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Plain, 0, 2, 3>>},
        {"tallDoor12", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Plain, 1, 2, 3>>},
        {"tallDoorLeaf00", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Leaf, 0, 0, 3>>},
        {"tallDoorLeaf10", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Leaf, 1, 0, 3>>},
        {"tallDoorLeaf01", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Leaf, 0, 1, 3>>},
        {"tallDoorLeaf11", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Leaf, 1, 1, 3>>},
        {"tallDoorLeaf02", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Leaf, 0, 2, 3>>},
        {"tallDoorLeaf12", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Leaf, 1, 2, 3>>},
        {"tallDoorSwung00", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Swung, 0, 0, 3>>},
        {"tallDoorSwung10", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Swung, 1, 0, 3>>},
        {"tallDoorSwung01", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Swung, 0, 1, 3>>},
        {"tallDoorSwung11", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Swung, 1, 1, 3>>},
        {"tallDoorSwung02", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Swung, 0, 2, 3>>},
        {"tallDoorSwung12", LookPart<stairsdoors::DoorLook<stairsdoors::DoorKind::Swung, 1, 2, 3>>},
        {"doorBar", LookPart<stairsdoors::DoorBarLook>},
        {"moonGate00", LookPart<stairsdoors::MoonGateLook<false, 0, 0>>},
        {"moonGate10", LookPart<stairsdoors::MoonGateLook<false, 1, 0>>},
        {"moonGate20", LookPart<stairsdoors::MoonGateLook<false, 2, 0>>},
        {"moonGate01", LookPart<stairsdoors::MoonGateLook<false, 0, 1>>},
        {"moonGate11", LookPart<stairsdoors::MoonGateLook<false, 1, 1>>},
        {"moonGate21", LookPart<stairsdoors::MoonGateLook<false, 2, 1>>},
        {"moonGate02", LookPart<stairsdoors::MoonGateLook<false, 0, 2>>},
        {"moonGate12", LookPart<stairsdoors::MoonGateLook<false, 1, 2>>},
        {"moonGate22", LookPart<stairsdoors::MoonGateLook<false, 2, 2>>},
        {"moonGateOpen00", LookPart<stairsdoors::MoonGateLook<true, 0, 0>>},
        {"moonGateOpen10", LookPart<stairsdoors::MoonGateLook<true, 1, 0>>},
        {"moonGateOpen01", LookPart<stairsdoors::MoonGateLook<true, 0, 1>>},
        {"moonGateOpen11", LookPart<stairsdoors::MoonGateLook<true, 1, 1>>},
        {"moonGateOpen02", LookPart<stairsdoors::MoonGateLook<true, 0, 2>>},
        {"moonGateOpen12", LookPart<stairsdoors::MoonGateLook<true, 1, 2>>},
        {"cauldronL", LookPart<PaintCauldron, 2, 1, 0, 0>},
        {"cauldronR", LookPart<PaintCauldron, 2, 1, 1, 0>},
        {"deskL", LookPart<PaintWizardsDesk, 3, 1, 0, 0>},
        {"deskM", LookPart<PaintWizardsDesk, 3, 1, 1, 0>},
        {"deskR", LookPart<PaintWizardsDesk, 3, 1, 2, 0>},
        {"keyboard", LookPart<PaintKeyboard, 1, 1, 0, 0>},
        {"slotSign1", LookPart<PaintSlotSign<1>, 1, 1, 0, 0>},
        {"slotSign2", LookPart<PaintSlotSign<2>, 1, 1, 0, 0>},
        {"slotSign3", LookPart<PaintSlotSign<3>, 1, 1, 0, 0>},
        {"slotSign4", LookPart<PaintSlotSign<4>, 1, 1, 0, 0>},
        {"nameBoard0", LookPart<PaintNameBoard, 2, 2, 0, 0>},
        {"nameBoard1", LookPart<PaintNameBoard, 2, 2, 1, 0>},
        {"nameBoard2", LookPart<PaintNameBoard, 2, 2, 0, 1>},
        {"nameBoard3", LookPart<PaintNameBoard, 2, 2, 1, 1>},
        {"skull0", LookPart<PaintSkull, 4, 3, 0, 0>},
        {"skull1", LookPart<PaintSkull, 4, 3, 1, 0>},
        {"skull2", LookPart<PaintSkull, 4, 3, 2, 0>},
        {"skull3", LookPart<PaintSkull, 4, 3, 3, 0>},
        {"skull4", LookPart<PaintSkull, 4, 3, 0, 1>},
        {"skull5", LookPart<PaintSkull, 4, 3, 1, 1>},
        {"skull6", LookPart<PaintSkull, 4, 3, 2, 1>},
        {"skull7", LookPart<PaintSkull, 4, 3, 3, 1>},
        {"skull9", LookPart<PaintSkull, 4, 3, 1, 2>},
        {"skull10", LookPart<PaintSkull, 4, 3, 2, 2>},
        {"hearthBack0", LookPart<PaintColdHearth, 3, 2, 0, 0>},
        {"hearthHood", LookPart<PaintColdHearth, 3, 2, 1, 0>},
        {"hearthBack1", LookPart<PaintColdHearth, 3, 2, 0, 1>},
        {"hearthLogs", LookPart<PaintColdHearth, 3, 2, 1, 1>},
        {"hearthWood", LookPart<PaintColdHearth, 3, 2, 2, 1>},
        {"hearthOpen0", LookPart<PaintOpenHearth, 1, 2, 0, 0>},
        {"hearthOpen1", LookPart<PaintOpenHearth, 1, 2, 0, 1>},
        {"crackedStone", LookPart<PaintCrackedStone, 1, 1, 0, 0>},
        {"ashlarA", LookPart<PaintAshlar, 2, 1, 0, 0>},
        {"ashlarB", LookPart<PaintAshlar, 2, 1, 1, 0>},
        {"vaultCourse", LookPart<PaintVaultCourse, 1, 1, 0, 0>},
        {"lawnA", LookPart<PaintLawn, 2, 1, 0, 0>},
        {"lawnB", LookPart<PaintLawn, 2, 1, 1, 0>},
        {"sootyBricks", LookPart<PaintSootyBricks<false>, 1, 1, 0, 0>},
        {"sootyBricksTop", LookPart<PaintSootyBricks<true>, 1, 1, 0, 0>},
    };
    return looks;
}

// ---------------------------------------------------------------------------
// Mask tiles: the collision classes a piece's mask number stands for. Values
// are the wall-mask classes the game reads: 1 stair, 2 top of a stair, 4 a
// wall that stops explosions, 5 door opening, 6 water, 7 exit opening (a door
// up a stair), 8 a room door's exit opening, 11 foliage, 41 rope, 138 wood,
// 140 and above floor, 252 and above solid wall.

using MaskTile = UInt8 (*)(int x, int y);

// The mask of a stairs part: the stair classes under the drawn treads. Class
// 1 marks stairs a walk leaves to the right, class 2 to the left: going down
// from the top a walk leaves toward the stairs' foot, going up from the foot
// toward their top, so the top part holds the class of the way down and the
// others that of the way up. The top part's class reaches from 12 pixels
// under the cell's top across the whole cell, where a hero at the landing's
// edge looks for the way down (8 and 10 pixels under a landing's surface);
// the way up is found along the bottom of the lowest treads, and the right
// part's class ends 4 pixels into the cell (12 before the drawn treads do),
// so that a walk up from the floor takes its fifteen steps to the landing.
template <bool kRight, int kPart>
UInt8 StairMask(int x, int y)
{
    const UInt8 down = kRight ? 2 : 1, up = kRight ? 1 : 2;
    if (kPart == 1) return stairsdoors::StairBodyAt(kRight, kPart, x, y) || y >= 12 ? down : 0;
    if (kPart == 3 && (kRight ? x < kTile - 4 : x >= 4)) return 0;
    return stairsdoors::StairBodyAt(kRight, kPart, x, y) ? up : 0;
}

const std::map<SInt16, MaskTile>& MaskTiles()
{
    static const std::map<SInt16, MaskTile> tiles = {
        {0, [](int, int) -> UInt8 { return 0; }},
        {1, [](int, int) -> UInt8 { return 255; }},
        {2, [](int, int y) -> UInt8 { return y < 8 ? 160 : 0; }},
        {3, [](int x, int y) -> UInt8 { return y == kTile - 1 - x ? 2 : (y > kTile - 1 - x ? 1 : 0); }},
        {4, [](int x, int y) -> UInt8 { return y == x ? 2 : (y > x ? 1 : 0); }},
        {5, [](int, int) -> UInt8 { return 6; }},
        {6, [](int, int y) -> UInt8 { return y < 6 ? 138 : 0; }},
        {7, [](int, int) -> UInt8 { return 5; }},
        {8, [](int, int) -> UInt8 { return 7; }},
        {9, [](int, int) -> UInt8 { return 4; }},
        // A rope: a band 10 pixels wide down the middle, where the rope is
        // drawn (the hero's grip runs to its left edge and 5 pixels on).
        {10, [](int x, int) -> UInt8 { return x >= 11 && x < 21 ? 41 : 0; }},
        {11, [](int, int) -> UInt8 { return 11; }},
        // An exit opening from column 8: a door frame's left column, whose
        // stone edge keeps the opening's left edge inside the frame's cell.
        {12, [](int x, int) -> UInt8 { return x >= 8 ? 7 : 0; }},
        // A landing: a floor whose surface lies 4 pixels into the cell, at
        // the top of stairs. A walk up from a floor on the cells' grid ends
        // only where a surface lies 4 pixels off the grid (his feet 2 pixels
        // over the floor after the first stair, 8 higher each stair after,
        // and a stop 6 pixels over a surface), which a plain floor never
        // gives; a walk down from the landing ends on the grid again.
        {13, [](int, int y) -> UInt8 { return y >= 4 && y < 12 ? 160 : 0; }},
        // Stairs at the hero's slope: rising to the left (going down to the
        // right), parts 0 to 3, then rising to the right.
        {14, StairMask<false, 0>},
        {15, StairMask<false, 1>},
        {16, StairMask<false, 2>},
        {17, StairMask<false, 3>},
        {18, StairMask<true, 0>},
        {19, StairMask<true, 1>},
        {20, StairMask<true, 2>},
        {21, StairMask<true, 3>},
        // A room door's opening (class 8), whole and from column 8 (a door
        // frame's left column): the hero walks through it on the level,
        // where an opening of class 7 (9) leads him up (down) a stair.
        {22, [](int, int) -> UInt8 { return 8; }},
        {23, [](int x, int) -> UInt8 { return x >= 8 ? 8 : 0; }},
    };
    return tiles;
}

// ---------------------------------------------------------------------------
// Piece sets

struct PieceSource {
    SInt16 mask = 0, prop = 0;
    char layer = 0;
    Look look = LookBlank;
    UInt32 rgb = 0;
};

bool ParsePiece(const std::string& text, PieceSource* out, const std::string& where)
{
    std::istringstream in(text);
    int mask = 0, prop = 0, layer = 0;
    std::string look, colour;
    if (!(in >> mask >> prop >> layer >> look >> colour))
        return Fail(where + ": a piece reads \"" + text + "\", not \"<mask> <property> <layer> <look> <RRGGBB>\"");
    auto found = Looks().find(look);
    if (found == Looks().end()) return Fail(where + ": unknown look \"" + look + "\"");
    if (!MaskTiles().count(SInt16(mask)))
        return Fail(where + ": mask number " + std::to_string(mask) + " has no tile in the piece masks");
    out->mask = SInt16(mask);
    out->prop = SInt16(prop);
    out->layer = char(layer);
    out->look = found->second;
    unsigned long rgb = 0;
    if (colour.size() != 6 || !ParseWhole(colour, 16, 0xFFFFFF, &rgb))
        return Fail(where + ": the colour \"" + colour + "\" is not six hexadecimal digits");
    out->rgb = UInt32(rgb);
    return true;
}

// The set's "Sheet": a PNG file in the set's folder whose size is the
// sheet's. Its pixels become the sheet's; a pixel less than half opaque
// becomes the key colour, and no other takes it.
bool ReadSheetPNG(const fs::path& folder, const std::string& name, Canvas& sheet, const std::string& where)
{
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return Fail(where + ": \"Sheet\" must name a file beside the set");
    const fs::path file = folder / name;
    std::ifstream in(file, std::ios::binary);
    const std::vector<UInt8> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty()) return Fail(where + ": the sheet \"" + name + "\" is missing or empty");
    mac::IconImage image;
    const SInt32 width = sheet.rect.right, height = sheet.rect.bottom;
    if (mac::DecodePNG(bytes.data(), bytes.size(), std::max(width, height), &image) != mac::noErr ||
        image.width != width || image.height != height)
        return Fail(where + ": the sheet \"" + name + "\" is not a PNG image of " + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels");
    for (SInt32 y = 0; y < height; ++y)
        for (SInt32 x = 0; x < width; ++x) {
            const UInt8* p = &image.rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            const UInt32 rgb = (UInt32(p[0]) << 16) | (UInt32(p[1]) << 8) | p[2];
            sheet.Set16(x, y, p[3] < 128 ? kKeyColour : Pixel16(rgb));
        }
    return true;
}

bool BuildPieceSet(const fs::path& path, const unsigned char* key)
{
    const std::string where = path.filename().string();
    PlistTag root;
    if (!ReadPlist(path, &root)) return false;

    if (path.stem().string().size() > 31) return Fail(where + ": a set's name has at most 31 characters");
    PieceSet set;
    CopyText(path.stem().string(), set.name);
    set.resID = SInt16(Number(&root, "Resource ID", 0));
    set.pieceW = SInt16(Number(&root, "Piece Width", kTile));
    set.pieceH = SInt16(Number(&root, "Piece Height", kTile));
    set.piecesH = SInt16(Number(&root, "Pieces H", 0));
    set.piecesV = SInt16(Number(&root, "Pieces V", 0));
    set.basePiece = UInt16(Number(&root, "Base Piece", 0));
    root.GetBoolean("Hidden", &set.hidden, 0);
    root.GetBoolean("Private", &set.isPrivate, 0);
    if (set.resID < 128 || set.pieceW != kTile || set.pieceH != kTile || set.piecesH < 1 || set.piecesV < 1 ||
        set.piecesH * set.pieceW > kMaskPictureWidth || set.piecesV * set.pieceH > kMaskPictureHeight ||
        (set.basePiece & 0xFF) + set.piecesH > 256 || (set.basePiece >> 8) + set.piecesV > 256)
        return Fail(where +
                    ": needs a resource ID from 128, 32 x 32 pieces and a grid inside the piece space and "
                    "a 640 x 480 sheet");

    const UInt32 n = UInt32(set.piecesH) * UInt32(set.piecesV);
    std::vector<PieceSource> pieces(n);
    PlistTag* list = root.FindTag("array", "Pieces", 0);
    const UInt32 listed = list ? list->NumChildren() : 0;
    if (listed > n) return Fail(where + ": more pieces listed than the grid holds");
    Str255 text;
    for (UInt32 i = 0; i < n; ++i) {
        if (i < listed) {
            list->GetChild(UInt16(i))->GetValue(text);
        } else if (!root.GetString("Default Piece", text, 0)) {
            return Fail(where + ": piece " + std::to_string(i) + " is not listed and there is no default piece");
        }
        if (!ParsePiece(Text(text), &pieces[i], where)) return false;
    }

    set.maskTable.ManualInit(n);
    set.propTable.ManualInit(n);
    set.layerTable.ManualInit(n);
    set.animTable.ManualInit(n);
    set.animDelay.ManualInit(n);
    Canvas sheet(16, SInt16(set.piecesH * kTile), SInt16(set.piecesV * kTile));
    if (!sheet.Ok()) return Fail(where + ": no memory for the sheet");
    sheet.Fill16(kKeyColour);
    const bool drawn = root.GetString("Sheet", text, 0) != nullptr;
    if (drawn && !ReadSheetPNG(path.parent_path(), Text(text), sheet, where)) return false;
    for (UInt32 i = 0; i < n; ++i) {
        set.maskTable[i] = pieces[i].mask;
        set.propTable[i] = pieces[i].prop;
        set.layerTable[i] = pieces[i].layer;
        set.animTable[i] = 0;
        set.animDelay[i] = 0;
        const int ox = int(i % UInt32(set.piecesH)) * kTile, oy = int(i / UInt32(set.piecesH)) * kTile;
        if (!drawn) pieces[i].look(sheet, ox, oy, pieces[i].rgb, set.GetPieceFromIndex(SInt32(i)));
    }
    set.SetPieceRects();
    set.pixmap = sheet.pm;
    CopyString(key, set.cryptKey);
    OSErr err = set.Save_Resource();
    if (!err) err = set.SavePict_Resource();
    set.pixmap = nullptr;
    set.rect.Dispose();
    if (err) return Fail(where + ": cannot save the set (error " + std::to_string(err) + ")");
    return true;
}

// The mask picture: a tile for every mask number the sets may use.
bool BuildPieceMasks()
{
    Canvas masks(8, kMaskPictureWidth, kMaskPictureHeight);
    if (!masks.Ok()) return Fail("no memory for the piece masks");
    for (SInt16 y = 0; y < kMaskPictureHeight; ++y)
        for (SInt16 x = 0; x < kMaskPictureWidth; ++x) masks.Set8(x, y, 0);
    for (const auto& [number, tile] : MaskTiles()) {
        const int ox = (number % kMaskColumns) * kTile, oy = (number / kMaskColumns) * kTile;
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x) masks.Set8(ox + x, oy + y, tile(x, y));
    }
    return masks.SavePicture(kPieceMasksName);
}

// ---------------------------------------------------------------------------
// Rooms

// The room's extra text: its "Exits" and its pieces' tags ("Pieces") as a
// property list in the engine's form.
Handle ExtraText(PlistTag* source)
{
    PlistTag extra;
    for (const char* key : {"Exits", "Pieces"})
        if (PlistTag* dict = source->FindDictionary(key, 0)) dict->CopyTo(extra.FindDictionary(key, 1));
    TextBuffer text;
    extra.SaveBuffer(&text);
    Handle h = mac::NewHandleClear(text.DataSize());
    if (h && text.DataSize()) std::memcpy(*h, text.Start(), std::size_t(text.DataSize()));
    return h;
}

bool BuildRoom(const fs::path& path, const unsigned char* key)
{
    const std::string where = path.filename().string();
    PlistTag root;
    if (!ReadPlist(path, &root)) return false;
    const SInt16 id = SInt16(Number(&root, "Resource ID", 0));
    const SInt16 layers = SInt16(Number(&root, "Layers", 9));
    if (id < 128 || layers < 1 || layers > 16) return Fail(where + ": needs a resource ID from 128 and 1 to 16 layers");

    std::map<char, UInt16> legend{{'.', 0}};
    if (PlistTag* dict = root.FindDictionary("Legend", 0))
        for (UInt16 i = 0; i < dict->NumChildren(); ++i) {
            PlistTag* entry = dict->GetChild(i);
            Str255 name, value;
            entry->GetName(name);
            entry->GetValue(value);
            unsigned long number = 0;
            if (name[0] != 1) return Fail(where + ": a legend key is not one character");
            if (!ParseWhole(Text(value), 10, 65535, &number))
                return Fail(where + ": the legend's \"" + Text(name) + "\" is not a piece number (0 to 65535)");
            legend[char(name[1])] = UInt16(number);
        }

    // Every layer's rows; all layers given must have one size.
    std::map<SInt16, std::vector<std::string>> rows;
    SInt16 sizeX = 0, sizeY = 0;
    for (SInt16 layer = 0; layer < layers; ++layer) {
        const std::string keyName = "Layer " + std::to_string(layer);
        PlistTag* list = root.FindTag("array", keyName.c_str(), 0);
        if (!list) continue;
        std::vector<std::string>& lines = rows[layer];
        for (UInt16 i = 0; i < list->NumChildren(); ++i) {
            Str255 value;
            list->GetChild(i)->GetValue(value);
            lines.push_back(Text(value));
        }
        if (!sizeY) {
            sizeY = SInt16(lines.size());
            sizeX = lines.empty() ? 0 : SInt16(lines[0].size());
        }
        for (const std::string& line : lines)
            if (SInt16(lines.size()) != sizeY || SInt16(line.size()) != sizeX)
                return Fail(where + ": " + keyName + " is not " + std::to_string(sizeX) + " x " +
                            std::to_string(sizeY) + " cells");
    }
    if (sizeX < 20 || sizeY < 14) return Fail(where + ": a room needs at least 20 x 14 cells");

    if (path.stem().string().size() > 31) return Fail(where + ": a room's name has at most 31 characters");
    Level room;
    room.pieceW = room.pieceH = kTile;
    room.Init(sizeX, sizeY, layers, 0);
    // A room leaves the list of rooms before it goes, on every way out.
    struct Disposer {
        Level& room;
        ~Disposer() { room.Dispose(); }
    } disposer{room};
    CopyText(path.stem().string(), room.name);
    for (const auto& [layer, lines] : rows)
        for (SInt16 y = 0; y < sizeY; ++y)
            for (SInt16 x = 0; x < sizeX; ++x) {
                const char c = lines[std::size_t(y)][std::size_t(x)];
                auto found = legend.find(c);
                if (found == legend.end())
                    return Fail(where + ": '" + std::string(1, c) + "' in layer " + std::to_string(layer) +
                                " is not in the legend");
                room.SetPiece(char(layer), SInt32(y) * sizeX + x, found->second);
            }
    PlistTag* sets = root.FindDictionary("Piece Sets", 0);
    for (UInt16 i = 0; sets && i < sets->NumChildren(); ++i) {
        Str255 name;
        sets->GetChild(i)->GetName(name);
        room.AddPieceSet(name);
    }
    Str255 skyName;
    skyName[0] = 0;
    root.GetString("Sky Map", skyName, 0);
    if (skyName[0] > 31) return Fail(where + ": the sky map's name is longer than 31 characters");
    // The record stores whole Str31s: the bytes after each name must be set too.
    std::memset(room.sky.name, 0, sizeof(room.sky.name));
    CopyString(skyName, room.sky.name);
    for (SInt16 i = 0; i < room.numPsets; ++i) {
        unsigned char* name = room.psetName[UInt32(i)];
        std::memset(name + 1 + name[0], 0, sizeof(Str31) - 1 - name[0]);
    }
    room.version = 2;
    room.compressed = 1;
    room.SetCryptKey(key);
    room.extraData = ExtraText(&root);
    OSErr err = room.extraData ? room.Save_Resource(id) : OSErr(mac::memFullErr);
    if (err) return Fail(where + ": cannot save the room (error " + std::to_string(err) + ")");
    return true;
}

// ---------------------------------------------------------------------------
// Skies and the fireplace

// A vertical gradient from `top` to `bottom` colours.
void Gradient(Canvas& c, UInt32 top, UInt32 bottom)
{
    for (int y = 0; y < c.rect.bottom; ++y) {
        auto mix = [&](int shift) {
            const int a = int((top >> shift) & 0xFF), b = int((bottom >> shift) & 0xFF);
            return UInt32(a + (b - a) * y / std::max(1, c.rect.bottom - 1)) << shift;
        };
        const UInt16 p = Pixel16(mix(16) | mix(8) | mix(0));
        for (int x = 0; x < c.rect.right; ++x) c.Set16(x, y, p);
    }
}

struct SkyColours {
    const char* name;
    UInt32 top, bottom;
};
constexpr SkyColours kSkies[] = {
    {"Day Sky", 0x3870C8, 0xA8D0F0},
    {"Sunset Sky", 0x403070, 0xF09050},
    {"Night Sky", 0x000010, 0x182040},
    {"Sunrise Sky", 0x485890, 0xF0C090},
};

bool BuildSkies()
{
    for (const SkyColours& sky : kSkies) {
        Canvas c(16, kMaskPictureWidth, kMaskPictureHeight);
        if (!c.Ok()) return Fail("no memory for the skies");
        Gradient(c, sky.top, sky.bottom);
        if (!c.SavePicture(PStr(sky.name))) return false;
    }
    // The horizon's alpha: clear at the top, fading to full towards the bottom.
    // Alpha bytes are weights in 32nds, as the blitters read them (32 opaque).
    Canvas horizon(8, kMaskPictureWidth, kMaskPictureHeight - 96);
    if (!horizon.Ok()) return Fail("no memory for the horizon");
    for (int y = 0; y < horizon.rect.bottom; ++y)
        for (int x = 0; x < horizon.rect.right; ++x) horizon.Set8(x, y, UInt8(std::min(32, y * 32 / 200)));
    return horizon.SavePicture(PStr("Horizon (alpha)"));
}

// The fireplace's picture holds what the fireplace room draws by rect
// (game/render/SheetPictures.h), on the key colour: the flames lying on
// their side, the ripple's mask, the rippled flames as they start and the
// back fire. Its alpha picture weighs the rippled flames (32 in the flames,
// 16 in the glow round them, 0 where they never go) and is 32 under the
// other pictures' drawn pixels. The fireplace's frames lie beside them.

// The flames as the room shows them, 144 x 56 with their base at the
// bottom: a row of tongues of different heights. What a point (u, v) of
// that rect is: 0 nothing, 1 the glow round the flames (`glow` pixels
// wide), 2 the flames; *heat is 0 at the tip and 1 at the base. With
// `lifted`, the bottom rows are left empty.
int FlamePoint(double u, double v, double glow, bool lifted, double* heat)
{
    constexpr double w = 144, h = 56;
    const double side = std::min(u, w - u) / 18.0;  // lower towards the ends
    const double tongue = 0.55 + 0.45 * std::abs(std::sin(u * 3.14159265 / 22.0)) * (0.8 + 0.2 * std::cos(u / 7.0));
    const double height = h * tongue * std::min(1.0, 0.35 + side);
    const double up = h - v;  // from the base
    *heat = std::clamp(1.0 - up / std::max(1.0, height), 0.0, 1.0);
    if (u < 2 || u > w - 2 || (lifted && v > h - 6)) return 0;
    if (up <= height) return 2;
    return up <= height + glow ? 1 : 0;
}

UInt16 FlameColour(int point, double heat)
{
    if (point == 1) return Pixel16(0x601008);
    if (heat > 0.7) return Pixel16(0xFFF0A0);
    if (heat > 0.4) return Pixel16(0xF8B030);
    if (heat > 0.15) return Pixel16(0xE86018);
    return Pixel16(0xB02010);
}

bool BuildFireplace()
{
    constexpr SInt16 w = 320, h = 208;
    Canvas picture(16, w, h), alpha(8, w, h);
    if (!picture.Ok() || !alpha.Ok()) return Fail("no memory for the fireplace");
    picture.Fill16(kKeyColour);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) alpha.Set8(x, y, 0);
    // A point of a picture lying on its side: its row y is the room's
    // column 143 - y, its column x the room's row x.
    auto paintFlames = [&](const Rect& r, double glow, bool lifted) {
        for (int y = 0; y < r.bottom - r.top; ++y)
            for (int x = 0; x < r.right - r.left; ++x) {
                double heat = 0;
                const int point = FlamePoint(143 - y + 0.5, x + 0.5, glow, lifted, &heat);
                if (point == 0) continue;
                picture.Set16(r.left + x, r.top + y, FlameColour(point, heat));
                alpha.Set8(r.left + x, r.top + y, UInt8(!lifted || point == 2 ? 32 : 16));
            }
    };
    // The ripple shifts the rows of the flames lying on their side, up and
    // down as they stand: the source reaches 5 pixels further than the mask
    // lets the ripple write (beyond the tips and at the base, where the
    // rippled flames stop short), so that every shifted row reads flames or
    // glow, never the key colour.
    paintFlames(kFlameSourcePict, 8, false);
    paintFlames(kFlameRipplePict, 3, true);
    const Rect& m = kFlameMaskPict;
    for (int y = 0; y < m.bottom - m.top; ++y)
        for (int x = 0; x < m.right - m.left; ++x) {
            double heat = 0;
            if (FlamePoint(143 - y + 0.5, x + 0.5, 3, true, &heat) != 0) continue;
            picture.Set16(m.left + x, m.top + y, Pixel16(0x202020));
            alpha.Set8(m.left + x, m.top + y, 32);
        }
    // The back fire: the glow of the embers on the hearth's back, brightest
    // at the bottom middle, its tones running into each other and its rim
    // thinning out into loose pixels (the room draws it over the back wall
    // with the key colour clear, so the bricks show between them).
    const Rect& b = kBackFirePict;
    const double bw = b.right - b.left, bh = b.bottom - b.top;
    constexpr UInt32 kEmbers[] = {0xF8C048, 0xF09030, 0xD86020, 0xB03818, 0x802010};
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            const double dx = (x + 0.5 - bw / 2) / (bw / 2), dy = (bh - y - 0.5) / bh;
            const double d = std::hypot(dx, dy);
            const double dither = Dither(x, y);
            if (d > 1.0 || (d > 0.7 && (1.0 - d) / 0.3 <= dither)) continue;
            const int tone = std::clamp(int(d * 5.0 + dither - 0.5), 0, 4);
            picture.Set16(b.left + x, b.top + y, Pixel16(kEmbers[tone]));
            alpha.Set8(b.left + x, b.top + y, 32);
        }
    return picture.SavePicture(PStr("Fireplace")) && alpha.SavePicture(PStr("Fireplace (alpha)"));
}

// The forest foreground: a strip of tree trunks, leaves and undergrowth on
// the key colour, drawn over the view's bottom and scrolled faster than the
// room. It repeats every 640 pixels, so both ends meet.
bool BuildForestForeground()
{
    constexpr int w = 640, h = 64;
    Canvas c(16, w, h);
    if (!c.Ok()) return Fail("no memory for the forest foreground");
    constexpr double kTurn = 6.283185307179586 / w;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Undergrowth: a wavy ridge along the bottom.
            const double ridge = 44 + 6 * std::sin(x * kTurn * 8) + 3 * std::sin(x * kTurn * 21);
            // Three trunks, each with a clump of leaves at the strip's top.
            bool trunk = false, leaves = false;
            for (const int centre : {70, 300, 510}) {
                const int dx = std::min(std::abs(x - centre), w - std::abs(x - centre));
                trunk = trunk || dx < 9 + (h - y) / 16;
                leaves = leaves || (dx * dx) / 4 + y * y < 44 * 44 / 4 + dx % 7;
            }
            UInt16 p = kKeyColour;
            if (y > ridge)
                p = Pixel16(0x183010, (x + y) % 5 == 0 ? 12 : 0);
            else if (leaves)
                p = Pixel16(0x204818, (x * 3 + y) % 9 == 0 ? 20 : 0);
            else if (trunk)
                p = Pixel16(0x302018, x % 4 == 0 ? -16 : 0);
            c.Set16(x, y, p);
        }
    return c.SavePicture(PStr("Forest Foreground"));
}

// The mountains strip behind rooms with a view of the hills: 640 x 320,
// 16 bits. The top 40 rows hold the peaks on the key colour (the sky shows
// between them); from row 40 down the range is solid, bluer and hazier
// towards the bottom where the valley lies in mist. Both ends meet.
bool BuildMountains()
{
    constexpr int w = 640, h = 320;
    Canvas c(16, w, h);
    if (!c.Ok()) return Fail("no memory for the mountains");
    constexpr double kTurn = 6.283185307179586 / w;
    for (int x = 0; x < w; ++x) {
        // The ridge: 2 to 38 rows down, whole waves only so that it wraps.
        const double ridge =
            20 + 9 * std::sin(x * kTurn * 3 + 1.0) + 6 * std::sin(x * kTurn * 7) + 3 * std::sin(x * kTurn * 17 + 2.0);
        // A second, nearer range lower down.
        const double near = 120 + 14 * std::sin(x * kTurn * 5 + 0.5) + 5 * std::sin(x * kTurn * 13);
        for (int y = 0; y < h; ++y) {
            UInt16 p = kKeyColour;
            if (y >= 40 || y > ridge) {
                const int haze = std::min(60, y / 6);
                const bool snow = y < ridge + 6 && y < 30;
                if (y > near)
                    p = Pixel16(0x304860, haze - 20 + ((x + y) % 7 == 0 ? 6 : 0));
                else if (snow)
                    p = Pixel16(0xD8E0E8, (x + y) % 5 == 0 ? -12 : 0);
                else
                    p = Pixel16(0x506888, haze / 2 + ((x * 3 + y) % 11 == 0 ? -10 : 0));
            }
            c.Set16(x, y, p);
        }
    }
    return c.SavePicture(PStr("Mountains"));
}

// The hedge maze's backdrop, drawn into the back strip by its stamp 5575:
// 640 x 200, 16 bits, rows of hedges receding towards a line of trees under
// the sky, on the key colour (the sky shows above them). Both ends meet. Its
// alpha weighs the far rows less (the haze) and is 32 under the near ones,
// 0 over the sky.
bool BuildMazeBackdrop()
{
    constexpr int w = 640, h = 200;
    Canvas c(16, w, h), alpha(8, w, h);
    if (!c.Ok() || !alpha.Ok()) return Fail("no memory for the maze backdrop");
    constexpr double kTurn = 6.283185307179586 / w;
    for (int x = 0; x < w; ++x) {
        // The tree line along the horizon: whole waves only, so that it wraps.
        const double trees = 40 + 8 * std::sin(x * kTurn * 11) + 4 * std::sin(x * kTurn * 29 + 1.0);
        for (int y = 0; y < h; ++y) {
            UInt16 p = kKeyColour;
            UInt8 a = 0;
            if (y >= trees) {
                // Hedge rows: each nearer row taller; the lawn between them.
                const double depth = (y - 40.0) / (h - 40.0);  // 0 far, 1 near
                const int row = int(std::sqrt(std::max(0.0, depth)) * 8);
                const double inRow = std::sqrt(std::max(0.0, depth)) * 8 - row;
                const bool hedge = inRow < 0.55 && y >= 48;
                const bool gap = hedge && int(x / (24 + row * 10) + row) % 5 == 0;
                UInt32 rgb = y < 48 ? 0x24401C : (hedge && !gap ? 0x2E5E22 : 0x5A8A3A);
                const int shade = (x * 7 + y * 3) % 11 == 0 ? -14 : (inRow < 0.08 ? 18 : 0);
                p = Pixel16(rgb, shade);
                a = UInt8(std::clamp(12 + int(depth * 40), 12, 32));
            }
            c.Set16(x, y, p);
            alpha.Set8(x, y, a);
        }
    }
    return c.SavePicture(PStr("Maze")) && alpha.SavePicture(PStr("Maze (alpha)"));
}

// The end water (game/frontend/EndScreen.h): "Ocean", the sea from the
// horizon row down to the view's bottom, 640 x 192, 16 bits, pale and hazy
// at the horizon, deep blue in front, with streaks of light that grow longer
// and further apart towards the viewer (the ripple bends them); and "Ocean
// Edges", 40 x 192, the same sea continued 20 columns beyond the picture's
// left edge and then 20 beyond its right edge, for the pads the ripple
// reads when it shifts a row sideways.
UInt16 OceanPixel(int x, int y, int h)
{
    const double t = double(y) / (h - 1);  // 0 at the horizon, 1 in front
    const int haze = int((1.0 - t) * 40);
    const int gap = 3 + int(t * 7);
    const int period = 28 + int(t * 90), dash = 5 + int(t * 26);
    const int shift = (y * 37 + (y / gap) * 53) % period;
    const bool streak = y % gap == 0 && ((x + shift) % period + period) % period < dash;
    // From a lighter blue far out to a deep one in front.
    auto mix = [t](int far, int near) { return UInt32(far + int((near - far) * t)); };
    const UInt32 deep = mix(0x3E, 0x1C) << 16 | mix(0x70, 0x46) << 8 | mix(0x9C, 0x7A);
    return Pixel16(streak ? 0xB8D8F0 : deep, streak ? -haze / 2 : haze + ((x * 5 + y * 3) % 17 == 0 ? 10 : 0));
}

bool BuildOcean()
{
    constexpr int w = 640, pad = oceanRipplePad;
    constexpr int h = kOceanBottom - kOceanTop;
    Canvas ocean(16, w, h), edges(16, 2 * pad, h);
    if (!ocean.Ok() || !edges.Ok()) return Fail("no memory for the ocean");
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) ocean.Set16(x, y, OceanPixel(x, y, h));
        for (int x = 0; x < pad; ++x) {
            edges.Set16(x, y, OceanPixel(x - pad, y, h));
            edges.Set16(pad + x, y, OceanPixel(w + x, y, h));
        }
    }
    return ocean.SavePicture(PStr(kOceanPict)) && edges.SavePicture(PStr(kOceanEdgesPict));
}

// A room's own sky map: one picture, scrolled at a quarter of the view's
// speed and drifting by `drift` pixels a step. `rock` draws a cave wall of
// lighter and darker blocks over the gradient (the labyrinth's backdrop,
// which shows where its shafts clear the background).
bool BuildSkyMap(const char* name, UInt32 top, UInt32 bottom, double drift, bool rock)
{
    Canvas c(16, kMaskPictureWidth, kMaskPictureHeight);
    if (!c.Ok()) return Fail("no memory for a sky map");
    if (!rock) {
        Gradient(c, top, bottom);
    } else {
        for (int y = 0; y < c.rect.bottom; ++y) {
            const double t = double(y) / std::max(1, c.rect.bottom - 1);
            auto mix = [&](int s) {
                const int a = int((top >> s) & 0xFF), b = int((bottom >> s) & 0xFF);
                return UInt32(a + int((b - a) * t)) << s;
            };
            const UInt32 rgb = mix(16) | mix(8) | mix(0);
            // Courses of uneven blocks: joints dark, every third block lighter.
            const int course = y / 24, shift = (course * 37) % 48;
            for (int x = 0; x < c.rect.right; ++x) {
                const bool joint = y % 24 == 0 || (x + shift) % 48 == 0;
                const int lighter = ((x + shift) / 48 + course) % 3 == 0 ? 10 : 0;
                const int speck = (x * 5 + y * 3) % 13 == 0 ? -6 : 0;
                c.Set16(x, y, Pixel16(rgb, joint ? -24 : lighter + speck));
            }
        }
    }
    SkyMap sky;
    sky.pict[0] = c.Picture();
    if (!sky.pict[0]) return Fail("cannot make the sky map's picture");
    sky.multi = 0;
    sky.scrollH = 0.25;
    sky.scrollV = 0.0;
    sky.driftH = drift;
    OSErr err = sky.Save(PStr(name));
    sky.Dispose();
    if (err) return Fail(std::string("cannot save the sky map \"") + name + "\" (error " + std::to_string(err) + ")");
    return true;
}

}  // namespace

bool BuildRooms(BuildContext& ctx)
{
    const fs::path source = fs::path(ctx.resources) / "rooms";
    Str31 key;
    MakeBuiltInCryptKey(key);
    setpieces::UseFiguresFolder(ctx.resources + "/frames/figures");

    PushFile();
    bool ok = SwitchFile(&ctx.levelsFile) == 0 || Fail("cannot make \"GH3 Levels\" current");
    // The sets' sheets take their sets' IDs; the masks then take a free one.
    for (const fs::path& path : Sources(source / "sets")) ok = ok && BuildPieceSet(path, key);
    ok = ok && BuildPieceMasks();
    for (const fs::path& path : Sources(source / "levels")) ok = ok && BuildRoom(path, key);
    ok = ok && BuildSkyMap("Perrin's Sky", 0x5088C0, 0xD8E8C0, -0.25, false);
    ok = ok && BuildSkyMap("Labyrinth", 0x2A2420, 0x16120E, 0.0, true);
    ok = ok && (SwitchFile(&ctx.graphicsFile) == 0 || Fail("cannot make \"GH3 Graphics\" current"));
    ok = ok && BuildSkies() && BuildFireplace() && BuildForestForeground() && BuildMountains() && BuildMazeBackdrop();
    ok = ok && BuildOcean();
    PopFile();
    return ok;
}
