// Walls, ladders and staircases of the room build.
#include "game/rooms/RoomStructures.h"

#include "engine/rooms/Levels.h"
#include "game/rooms/PieceTags.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/HeroFile.h"
#include "game/shell/PieceHash.h"

namespace {

constexpr UInt16 kStairGuardStamp = 3343;
constexpr UInt16 kWallCover = 13461;

bool Floor(Level& level, SInt32 x, SInt32 y)
{
    return WallPixel(level, SInt16(x), SInt16(y)) >= kFloorClass;
}

// One piece of a wall: its column (0 or 1) and row (-1 .. 1) from the
// wall's cell, and whether a solid cap above the wall leaves it out.
struct WallPiece {
    SInt8 dx, dy;
    UInt16 piece;
    bool uncapped;
};

// The pieces of one case of a wall: up to six, a zero piece number ends the
// list where `count` says.
struct WallShape {
    UInt8 count;
    WallPiece pieces[6];
};

// Indexed [wide][case]: open high, open low, closed high, closed low, the
// recorded wall high.
constexpr WallShape kWallShapes[2][5] = {
    {
        {2, {{0, -1, 1413, true}, {0, 0, 1669, false}}},
        {3, {{0, -1, 1415, false}, {0, 0, 1669, false}, {0, 1, 1671, false}}},
        {2, {{0, -1, 1152, true}, {0, 0, 1408, false}}},
        {3, {{0, -1, 1664, false}, {0, 0, 1920, false}, {0, 1, 2176, false}}},
        {2, {{0, -1, 896, true}, {0, 0, 896, false}}},
    },
    {
        {4, {{0, -1, 1414, true}, {0, 0, 1670, false}, {1, -1, 0, true}, {1, 0, 0, false}}},
        {6,
         {{0, -1, 1416, false},
          {0, 0, 1670, false},
          {0, 1, 1672, false},
          {1, -1, 0, false},
          {1, 0, 0, false},
          {1, 1, 0, false}}},
        {4, {{0, -1, 1153, true}, {0, 0, 1409, false}, {1, -1, 1154, true}, {1, 0, 1410, false}}},
        {6,
         {{0, -1, 1665, false},
          {0, 0, 1921, false},
          {0, 1, 2177, false},
          {1, -1, 1666, false},
          {1, 0, 1410, false},
          {1, 1, 2178, false}}},
        {2, {{0, -1, 897, true}, {0, 0, 897, false}}},
    },
};

bool WideWall(UInt16 s)
{
    return s == 19 || s == 275 || s == 531 || s == 787 || s == 1043;
}

bool WallOpen(UInt16 s, SInt32 cell, UInt8 enabled)
{
    const SInt8 skill = heroFILE.SkillLevel();
    if (s == 18 || s == 19) return true;
    if ((s == 530 || s == 531) && skill < 2) return true;
    if ((s == 786 || s == 787) && skill < 3) return true;
    const Array<UInt8>& blasted = levelEXTRA.bombWall;
    return (cell >= 0 && UInt32(cell) < blasted.Size() && blasted[UInt32(cell)]) || !enabled;
}

// Whether (column + k) of the cell's row is a column of the room.
bool OnRow(const Level& level, SInt32 cell, SInt32 k)
{
    const SInt32 column = cell % level.sizeX + k;
    return column >= 0 && column < level.sizeX;
}

}  // namespace

void BuildWall(Level& level, UInt16 stamp, SInt32 cell, UInt8 recorded)
{
    const SInt32 row = level.sizeX, cells = level.NumPieces();
    if (row <= 0 || cell < 0 || cell >= cells) return;
    const bool wide = WideWall(stamp);
    const SInt32 dx = wide ? 24 : 8;
    UInt8 enabled = 1;
    CheckOptionTags(cell, "Bomb Wall", "Enabled", &enabled);
    const bool open = WallOpen(stamp, cell, enabled);

    SInt32 n = cell;
    Rect r = level.GetPieceRect(n);
    while (!Floor(level, r.left + dx, r.bottom + 4) && !Floor(level, r.left + dx, r.bottom + 20)) {
        n += row;
        if (n >= cells) return;
        r = level.GetPieceRect(n);
    }
    if (recorded && heroFILE.CheckWall(levelNAME, n)) {
        if (level.GetPiece(6, n) == kWallCover) {
            SetPiece_Safe(6, n, 0, 0, 0, 0);
            SetPiece_Safe(6, n, 0, -1, 0, 0);
        }
        return;
    }
    const bool low = !Floor(level, r.left + dx, r.bottom + 4);
    bool capped = false;
    if (!low) {
        const auto solid = [&](SInt32 x) {
            const SInt16 c = WallPixel(level, SInt16(x), SInt16(r.top - 8));
            return c >= kFloorClass || c == 4;
        };
        capped = solid(r.left + 8) || solid(r.right - 8);
    }
    if (recorded && low) return;
    const int shape = recorded ? 4 : (open ? 0 : 2) + (low ? 1 : 0);
    const WallShape& s = kWallShapes[wide ? 1 : 0][shape];
    for (UInt8 i = 0; i < s.count; ++i) {
        const WallPiece& p = s.pieces[i];
        if (p.uncapped && capped) continue;
        SetPiece_Safe(4, n, p.dx, p.dy, p.piece, 0);
    }
}

void BuildLadder(Level& level, UInt16 stamp, SInt32 cell)
{
    const SInt32 row = level.sizeX, cells = level.NumPieces();
    if (row <= 0 || cell < 0 || cell >= cells) return;
    const bool wide = stamp == 2817 || stamp == 2819;
    const bool up = stamp == 2818 || stamp == 2819;
    const SInt32 dx = wide ? 32 : 16, lift = up ? 32 : 0;
    const UInt16 o = up ? 6 : 0;
    const bool topRow = cell < row;
    SInt32 n = cell;
    Rect r = level.GetPieceRect(n);
    const auto probe = [&](SInt32 dy) { return Floor(level, r.left + dx, r.bottom + dy); };
    if (!topRow) {
        while (!Floor(level, r.left + dx, r.bottom - lift + 4) && !Floor(level, r.left + dx, r.bottom - lift + 20)) {
            n += row;
            if (n >= cells) return;
            r = level.GetPieceRect(n);
        }
    }
    const bool half = !up && !topRow && !probe(4);
    // A piece into an empty cell of layer 4; the wide ladder's right column
    // only while it stays on the ladder's row.
    const auto putEmpty = [&](SInt32 at, SInt32 k, UInt16 piece) {
        if (!OnRow(level, at, k) || level.GetPiece(4, at + k) != 0) return;
        level.SetPiece(4, at + k, piece);
    };
    if (!half) {
        if (topRow || up) {
            n -= row;
        } else if (!wide) {
            if (level.GetPiece(4, n) == 8096)
                level.SetPiece(4, n, 8099);
            else
                putEmpty(n, 0, 2936);
        } else if (level.GetPiece(4, n) == 8097 && OnRow(level, n, 1) && level.GetPiece(4, n + 1) == 8098) {
            level.SetPiece(4, n, 8100);
            level.SetPiece(4, n + 1, 8101);
        } else {
            putEmpty(n, 0, 2937);
            putEmpty(n, 1, 2938);
        }
    } else {
        n += row;
        if (n >= cells) return;
        putEmpty(n, 0, wide ? 2940 : 2939);
        if (wide) putEmpty(n, 1, 2941);
    }

    // Body and foot pieces by phase: sheet rows 0, 1, 2 of columns 3192 ..
    // 3197; a half ladder starts two phases on.
    UInt32 phase = 0;
    const auto sheetRow = [&]() { return UInt16(256 * ((phase + (half ? 2 : 0)) % 3)); };
    do {
        n += row;
        if (n >= cells) return;
        r = level.GetPieceRect(n);
        putEmpty(n, 0, UInt16(3192 + sheetRow() + (wide ? 1 : 0) + o));
        if (wide) putEmpty(n, 1, UInt16(3194 + sheetRow() + o));
        phase = (phase + 1) % 3;
    } while (!probe(4) && !probe(20));

    if (probe(4)) return;
    n += row;
    if (n >= cells) return;
    level.SetPiece(4, n, UInt16(3195 + sheetRow() + (wide ? 1 : 0)));
    if (wide && OnRow(level, n, 1)) level.SetPiece(4, n + 1, UInt16(3197 + sheetRow()));
}

void SetPiece_Stairs(Level& level, SInt32 cell, UInt16 piece, SInt8 kind, SInt8 direction, SInt32 base)
{
    UInt16 shift = 0;
    if (base)
        piece = UInt16(base + piece - (direction != -1 ? 124 : 123));
    else if (kind == 1) {
        shift = 8;
        piece = UInt16(piece + 8);
    }
    if (level.GetPiece(8, cell) == kStairGuardStamp) return;
    if (cell < 0 || cell >= level.NumPieces()) return;
    const UInt16 old = level.GetPiece(4, cell);
    const HashLink* merged = FindHashPiece(UInt16(old - shift), UInt16(piece - shift));
    level.SetPiece(4, cell, merged ? UInt16(merged->c + shift) : piece);
}

void BuildStairs(Level& level, LevelExtra& extra, SInt32 cell, SInt8 d, SInt8 kind, UInt8 raised)
{
    const SInt32 row = level.sizeX, cells = level.NumPieces();
    if (row <= 0 || cell < 0 || cell >= cells || (d != -1 && d != 1)) return;
    const Rect& bounds = RoomBounds(level);
    const SInt32 L = d == -1 ? 1 : 0, P = 124 - L, Q = 380 - L;
    const SInt32 base = kind == -1 ? extra.stairPiece[d == -1 ? 0 : 1] : 0;
    level.SetPiece(4, cell, 0);

    SInt32 n = cell;
    Rect r = level.GetPieceRect(n);
    const auto wall = [&](const Rect& at, SInt32 dxc, SInt32 y) {
        return WallPixel(level, SInt16(at.left + (at.right - at.left) / 2 + dxc), SInt16(y));
    };
    const SInt32 reach = raised ? 20 : 4;
    if (r.top > bounds.top) {
        while (wall(r, -12 * d, r.top + reach) < kFloorClass && wall(r, -16 * d, r.top - reach) < kFloorClass) {
            n += row;
            if (n >= cells) return;
            r = level.GetPieceRect(n);
        }
    }
    // The first test of a raised staircase reads the cell before its step
    // back.
    const Rect firstRect = r;
    if (raised) {
        if (!OnRow(level, n, -d)) return;
        n -= d;
    }
    // Cells k columns along the stairs and `down` rows below `at`; -1 when
    // the column leaves the room or the row runs out of it.
    const auto along = [&](SInt32 at, SInt32 k, SInt32 down) -> SInt32 {
        if (!OnRow(level, at, k * d)) return -1;
        const SInt32 c = at + k * d + down * row;
        return c >= 0 && c < cells ? c : -1;
    };
    // A piece laid where the cell's right edge is left of the room's.
    const auto inside = [&](SInt32 c) { return c >= 0 && level.GetPieceRect(c).right < bounds.right; };
    const auto put = [&](SInt32 c, SInt32 piece) {
        if (c >= 0) SetPiece_Stairs(level, c, UInt16(piece), kind, d, base);
    };
    const auto below = [&](SInt32 c) { return c < 0 || level.GetPieceRect(c).top >= bounds.bottom; };

    bool first = true;
    for (SInt32 guard = cells; guard > 0; --guard) {
        const Rect start = first ? firstRect : level.GetPieceRect(n);
        if (wall(start, 12 * d, start.bottom - 4) >= kFloorClass) {
            put(n, 890 - L);
            put(along(n, 1, 0), d == -1 ? 888 : 891);
            return;
        }
        put(n, first && raised ? 893 - L : P);
        if (const SInt32 c = along(n, 1, 0); inside(c)) put(c, P + d);

        const SInt32 down1 = along(n, 0, 1);
        if (below(down1)) return;
        Rect at = level.GetPieceRect(down1);
        if (level.GetPiece(4, down1) == 0 && wall(at, 12 * d, at.top + 4) < kFloorClass) put(down1, Q);

        const SInt32 side1 = along(n, 1, 1);
        if (side1 < 0) return;
        at = level.GetPieceRect(side1);
        if (wall(at, 12 * d, at.top + 4) >= kFloorClass) {
            if (wall(at, -4 * d, at.top + 4) >= kFloorClass) return;
            put(side1, 636 - L);
            put(down1, Q);
            return;
        }
        for (SInt32 k = 1; k <= 3; ++k) {
            const SInt32 c = along(n, k, 1);
            if (inside(c) && level.GetPiece(4, c) == 0 && level.GetPiece(8, c) != kStairGuardStamp) put(c, Q + k * d);
        }

        const SInt32 side2 = along(n, 1, 2);
        if (below(side2)) return;
        at = level.GetPieceRect(side2);
        if (const SInt32 c = along(n, 2, 2); inside(c) && wall(at, 12 * d, at.top + 4) < kFloorClass)
            put(c, Q + 256 + 2 * d);

        const SInt32 next = along(n, 3, 2);
        if (next < 0) return;
        at = level.GetPieceRect(next);
        if (wall(at, -12 * d, at.top + 4) >= kFloorClass) return;
        if (wall(at, 12 * d, at.top + 20) >= kFloorClass) {
            put(next, 639 - 7 * L);
            return;
        }
        n = next;
        first = false;
    }
}
