// Dressing the carved labyrinth: edges, tunnel mouths, pillars, texture, the
// key, and the variants of long runs of edge pieces.
#include "game/rooms/LabyTexture.h"

#include <initializer_list>

#include "engine/core/Alerts.h"
#include "engine/core/ProgramUtils.h"
#include "engine/core/TextUtils.h"
#include "game/rooms/AutoPiece.h"
#include "game/rooms/Labyrinth.h"

namespace {

constexpr UInt16 kRock = 15501, kInterior = 15757, kTunnelTop = 17558;
// Edge pieces of the rock: floor, ceiling, wall open to the right, wall open
// to the left, and the ends of ceilings and floors.
constexpr UInt16 kFloor = 16785, kCeiling = 15505, kWallRight = 15760, kWallLeft = 15765;
constexpr UInt16 kCeilingLeftEnd = 15504, kCeilingRightEnd = 15509, kFloorLeftEnd = 16784, kFloorRightEnd = 16789;

UInt32 Draw() { return UInt32(SubRandom()); }

UInt16 Rock(SInt16 x, SInt16 y) { return LabyPiece(kLabyRock, x, y); }
UInt16 Back(SInt16 x, SInt16 y) { return LabyPiece(kLabyBack, x, y); }

template <typename Visit>
void EachCell(Visit visit)
{
    for (SInt16 y = 0; y < labyHeight; ++y)
        for (SInt16 x = 0; x < labyWidth; ++x) visit(x, y);
}

// Pass 1: the edge piece of a rock cell by its open sides.
void EdgeCell(SInt16 x, SInt16 y)
{
    if (Rock(x, y) != kRock) return;
    const UInt16 up = Rock(x, SInt16(y - 1)), down = Rock(x, SInt16(y + 1));
    const UInt16 left = Rock(SInt16(x - 1), y), right = Rock(SInt16(x + 1), y);
    if (up == 0 || up == 3654 || up == 3655) {
        SetLabyPiece(kLabyRock, x, y, kFloor);
        PlaceLabyItem(x, SInt16(y - 1), &itemPlaceDelay);
    }
    if (down == 0) SetLabyPiece(kLabyRock, x, y, kCeiling);
    if (right != kRock && right != kLabyOutside) {
        if (down != 0) {
            if (up != 0) {
                if (right != 18071) SetLabyPiece(kLabyRock, x, y, kWallRight);
            } else {
                SetLabyPiece(kLabyRock, x, y, 16019);
            }
        } else {
            SetLabyPiece(kLabyRock, x, y, 16275);
        }
    }
    if (left == 0 || left == 15502 || left == 15503) {
        if (down != 0)
            SetLabyPiece(kLabyRock, x, y, up == 0 ? 16018 : kWallLeft);
        else
            SetLabyPiece(kLabyRock, x, y, 16274);
    }
}

// The three-piece post beside a tunnel stair.
void Post(SInt16 x, SInt16 y)
{
    SetAutoPiece(x, y, 2936);
    SetAutoPiece(x, SInt16(y + 1), 3192);
    SetAutoPiece(x, SInt16(y + 2), 3448);
}

// Two rows of stairs at column x, below the tunnel row y.
void Stair(SInt16 x, SInt16 y, UInt16 upper, UInt16 lower)
{
    SetLabyPiece(kLabyRock, x, SInt16(y + 1), upper);
    SetLabyPiece(kLabyRock, x, SInt16(y + 2), lower);
}

void LeftMouth(SInt16 x, SInt16 y)
{
    SetLabyPiece(kLabyRock, x, y, 17557);
    SetLabyPiece(kLabyRock, x, SInt16(y + 1), 17813);
    SetLabyPiece(kLabyBack, x, SInt16(y + 1), 17048);
    SetLabyPiece(kLabyBack, x, SInt16(y + 2), 17304);
    for (SInt16 k = 0; k < 3; ++k) {
        Stair(SInt16(x - 1 - k), y, UInt16(17047 - k), UInt16(17303 - k));
        PlaceLabyItem(SInt16(x - 1 - k), y, &itemPlaceDelay);
    }
    Stair(SInt16(x - 4), y, 17044, 17300);
    PlaceLabyItem(SInt16(x - 4), y, &itemPlaceDelay);
    Post(SInt16(x - 3), y);
}

void RightMouth(SInt16 x, SInt16 y)
{
    SetLabyPiece(kLabyRock, x, y, 17561);
    SetLabyPiece(kLabyRock, x, SInt16(y + 1), 17817);
    SetLabyPiece(kLabyRock, SInt16(x + 1), y, 15756);
    SetLabyPiece(kLabyBack, x, SInt16(y + 1), 15500);
    SetLabyPiece(kLabyBack, x, SInt16(y + 2), 15500);
    SetLabyPiece(kLabyShade, SInt16(x + 1), SInt16(y + 1), 801);
    SetLabyPiece(kLabyShade, SInt16(x + 1), SInt16(y + 2), 801);
    for (SInt16 k = 0; k < 3; ++k) {
        Stair(SInt16(x + 1 + k), y, UInt16(17046 + k), UInt16(17302 + k));
        PlaceLabyItem(SInt16(x + 1 + k), y, &itemPlaceDelay);
    }
    Stair(SInt16(x + 4), y, 17049, 17305);
    PlaceLabyItem(SInt16(x + 4), y, &itemPlaceDelay);
    SetLabyPiece(kLabyBack, SInt16(x + 4), SInt16(y + 1), 15500);
    SetLabyPiece(kLabyBack, SInt16(x + 4), SInt16(y + 2), 15500);
    Post(SInt16(x + 3), y);
}

// Pass 2: trim, tunnel mouths and the ends of ceilings and floors.
void TrimCell(SInt16 x, SInt16 y)
{
    const UInt16 p = Rock(x, y);
    const SInt16 l = SInt16(x - 1), r = SInt16(x + 1), u = SInt16(y - 1), d = SInt16(y + 1);
    if ((p == 16019 || p == 17049) && Rock(r, y) == 0) SetAutoPiece(r, y, 33);
    if (p == 17305 && Back(r, y) == kInterior) SetAutoPiece(r, y, 286);
    if (p == kTunnelTop && Rock(l, y) == 0) LeftMouth(x, y);
    if (p == kTunnelTop && Rock(x, y) == kTunnelTop && Rock(r, y) == 0) RightMouth(x, y);
    if (p == 16275) TexturePiece(r, y, 15756);
    if (p == kWallRight) {
        if (Back(r, y) == kInterior) {
            SetAutoPiece(x, y, 15500);
            TexturePiece(r, y, 15756);
        }
        if (Rock(r, u) == kCeiling) {
            SetAutoPiece(x, u, 15500);
            SetLabyPiece(kLabyRock, x, u, kCeilingLeftEnd);
        }
        if (Rock(r, d) == kFloor && Rock(x, u) != 16019) SetLabyPiece(kLabyRock, x, d, kFloorLeftEnd);
    }
    if (p == kWallLeft) {
        if (Back(l, y) == kInterior && Back(x, y) == 0) SetAutoPiece(x, y, kInterior);
        if (Rock(l, u) == kCeiling) {
            SetAutoPiece(x, u, 15500);
            SetLabyPiece(kLabyRock, x, u, kCeilingRightEnd);
            SetLabyPiece(kLabyLedge, x, y, 31);
        }
        if (Rock(l, d) == kFloor && Rock(x, u) != 16018) SetLabyPiece(kLabyRock, x, d, kFloorRightEnd);
    }
    if (p == kCeiling) {
        SetAutoPiece(x, y, 15500);
        SetLabyPiece(kLabyLedge, x, d, 31);
    }
}

// Pass 3: a pillar at chamber columns 5 and 15 between ceiling and floor.
void Pillar(SInt16 x, SInt16 top)
{
    SetAutoPiece(x, SInt16(top + 4), 16012);
    bool ornament = false;
    for (SInt16 y = SInt16(top + 5); Back(x, y) == kInterior; ++y) {
        if (Draw() % 6 == 0)
            ornament = true;
        else if (Draw() % 3 == 0)
            ornament = false;
        UInt16 above = Back(x, SInt16(y - 1));
        const bool inRun = [&] {
            if (ornament && above == 16014) {
                SetAutoPiece(x, SInt16(y - 1), 16015);
                above = 16015;
            }
            return above == 16015 || above == 16270;
        }();
        SetAutoPiece(x, y, ornament ? (inRun ? 16270 : 16014) : (inRun ? 16271 : 16268));
    }
}

// Pass 4: the key, on row 8 of a chamber of row keysRoomV.
void PlaceKey()
{
    if (labySizeH < 1) return;
    keysRoomH = SInt8(Draw() % UInt32(labySizeH));
    const SInt8 first = keysRoomH;
    for (;;) {
        const SInt16 y = SInt16(14 * keysRoomV + 8), x0 = SInt16(21 * keysRoomH);
        Draw();  // decides nothing
        if (Rock(SInt16(x0 + 4), y) == 0) {
            SetLabyPiece(kLabyShade, SInt16(x0 + 4), y, 1561);
            return;
        }
        if (Rock(SInt16(x0 + 16), y) == 0) {
            SetLabyPiece(kLabyShade, SInt16(x0 + 16), y, 1560);
            return;
        }
        keysRoomH = SInt8(keysRoomH + 1 >= labySizeH ? 0 : keysRoomH + 1);
        if (keysRoomH == first) {
            AlertDialog("Failed to place keys in the labyrinth."_p, nullptr, "OK"_p);
            return;
        }
    }
}

// Pass 5: the edges left inside full passages go.
void CleanPassages()
{
    for (SInt16 v = 0; v < labySizeV; ++v)
        for (SInt16 h = 0; h + 1 < labySizeH; ++h) {
            const SInt16 x = SInt16(21 * h), y = SInt16(14 * v + 4);
            if (Rock(x + 13, y) != 0 || Rock(x + 19, y) == kRock || Rock(x + 34, y) != 0) continue;
            for (SInt16 r = y; r <= y + 5; ++r)
                for (SInt16 c = x + 13; c <= x + 27; ++c) SetLabyPiece(kLabyRock, c, r, 0);
        }
}

bool WallDecoration(UInt16 piece) { return piece == 16524 || piece == 16525 || piece == 16780 || piece == 16781; }

// Pass 6: wall decorations, pillar ornaments, tunnel variants and the texture
// of inner rock.
void DecorateCell(SInt16 x, SInt16 y)
{
    const UInt16 above = Back(x, SInt16(y - 1)), here = Back(x, y), below = Back(x, SInt16(y + 1));
    const UInt16 left = Back(SInt16(x - 1), y);
    if (here == kInterior) {
        if (Draw() % 7 == 0 && !WallDecoration(left)) {
            const bool tall = below == kInterior && (Draw() & 3) == 0;
            if (tall) {
                const bool second = (Draw() & 3) == 0;
                SetAutoPiece(x, y, second ? 16525 : 16524);
                SetAutoPiece(x, SInt16(y + 1), second ? 16781 : 16780);
            } else if (above == kInterior) {
                const bool second = (Draw() & 3) == 0;
                const UInt32 d = Draw() & 3;
                if (d == 0) SetAutoPiece(x, y, second ? 16525 : 16524);
                if (d == 1) SetAutoPiece(x, y, second ? 16781 : 16780);
            }
        }
    } else if (here == 16268) {
        if (Draw() % 7 == 0)
            SetAutoPiece(x, y, 16013);
        else if (Draw() % 6 == 0)
            SetAutoPiece(x, y, 16269);
    }
    const UInt16 rock = Rock(x, y);
    if (rock == kTunnelTop) {
        if ((Draw() & 3) == 0) SetLabyPiece(kLabyRock, x, y, (Draw() & 1) ? 17560 : 17559);
    } else if (rock == kRock) {
        static constexpr UInt16 kTexture[4] = {16526, 16527, 16782, 16783};
        SetLabyPiece(kLabyRock, x, y, kTexture[Draw() & 3]);
    }
}

}  // namespace

void TexturePiece(SInt16 x, SInt16 y, UInt16 piece)
{
    if (Back(x, y) == kInterior) SetLabyPiece(kLabyBack, x, y, piece);
}

void TextureLabyrinth()
{
    itemPlaceDelay = 0;
    EachCell(EdgeCell);
    EachCell(TrimCell);
    for (SInt16 v = 0; v < labySizeV; ++v)
        for (SInt16 h = 0; h < labySizeH; ++h)
            for (SInt16 k : {6, 16}) {
                const SInt16 x = SInt16(21 * h + k - 1);
                if (Rock(x, SInt16(14 * v + 3)) == kCeiling && Rock(x, SInt16(14 * v + 10)) == kFloor)
                    Pillar(x, SInt16(14 * v));
            }
    PlaceKey();
    CleanPassages();
    EachCell(DecorateCell);
}

void CycleLabyPieces()
{
    for (SInt16 y = 0; y < labyHeight; ++y) {
        UInt32 a = 0, b = 0;
        for (SInt16 x = 0; x < labyWidth; ++x, ++a, ++b) {
            const UInt16 p = Rock(x, y);
            if (p == kCeilingLeftEnd) a = 3;
            if (p == kFloorLeftEnd) b = 3;
            if (p == kCeiling) SetLabyPiece(kLabyRock, x, y, UInt16(kCeiling + a % 4));
            if (p == kFloor) SetLabyPiece(kLabyRock, x, y, UInt16(kFloor + b % 4));
        }
    }
    static constexpr UInt16 kRightVariants[4] = {15760, 16016, 16272, 16528};
    static constexpr UInt16 kLeftVariants[4] = {15765, 16021, 16277, 16533};
    for (SInt16 x = 0; x < labyWidth; ++x) {
        UInt32 c = 0, d = 0;
        for (SInt16 y = 0; y < labyHeight; ++y, ++c, ++d) {
            const UInt16 p = Rock(x, y);
            if (p == kCeilingLeftEnd) c = 3;
            if (p == kCeilingRightEnd) d = 2;
            if (p == kWallRight) SetLabyPiece(kLabyRock, x, y, kRightVariants[c % 4]);
            if (p == kWallLeft) SetLabyPiece(kLabyRock, x, y, kLeftVariants[d % 4]);
        }
    }
}
