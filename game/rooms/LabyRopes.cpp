// The labyrinth's ropes and shaft ledges, and random pick-up items.
#include "game/rooms/LabyRopes.h"

#include <initializer_list>

#include "engine/core/ProgramUtils.h"
#include "game/rooms/AutoPiece.h"
#include "game/rooms/Labyrinth.h"

UInt8 itemPlaceDelay = 0;

namespace {

constexpr UInt16 kRock = 15501, kInterior = 15757, kLedge = 15503;

// The door frame's right column, top to bottom: ropes skip it.
bool FrameRight(UInt16 piece) { return piece == 3143 || piece == 3399 || piece == 3655; }

// The strip of background cleared along a shaft at row y, columns cx .. cx+4,
// one wider on each side where the shaft crosses a chamber interior (whose
// background beside the strip then gets its edges).
struct Strip {
    SInt16 left, right;
    bool wide;
};

Strip WidenAt(SInt16 cx, SInt16 y)
{
    const UInt16 beside = LabyPiece(kLabyBack, SInt16(cx - 1), y);
    const bool wide = beside == kInterior || beside == 33 || beside == 15756;
    if (wide) TexturePiece(SInt16(cx - 2), y, 15758);
    return wide ? Strip{SInt16(cx - 1), SInt16(cx + 5), true} : Strip{cx, SInt16(cx + 4), false};
}

void ClearStrip(const Strip& s, SInt16 y)
{
    for (SInt16 x = s.left; x <= s.right; ++x) SetLabyPiece(kLabyBack, x, y, 0);
}

void EdgeRight(const Strip& s, SInt16 cx, SInt16 y)
{
    if (s.wide) TexturePiece(SInt16(cx + 6), y, 15756);
}

// The beam, the pest stamps and the ropes hung at the top of the chain of
// shafts that starts in chamber (h, v).
void HangRopes(SInt16 h, SInt16 v)
{
    const SInt16 cx = SInt16(21 * h + 8), top = SInt16(14 * v);
    const char pest = labyPestType[UInt32(h)];
    const bool rats = pest == 2;
    for (SInt16 x : {cx, SInt16(cx + 4)}) SetAutoPiece(x, SInt16(top + 1), 3611);
    if (pest == 2 || pest == 4)
        for (SInt16 x : {cx, SInt16(cx + 4)}) SetAutoPiece(x, SInt16(top + 1), rats ? 265 : 266);

    SetLabyPiece(kLabyBack, SInt16(cx - 1), top, 15500);
    SetLabyPiece(kLabyBack, SInt16(cx - 1), SInt16(top + 1), 15500);
    for (SInt16 x = cx; x <= cx + 5; ++x) SetLabyPiece(kLabyBack, x, top, 15500);
    SetLabyPiece(kLabyLedge, cx, SInt16(top + 1), 30);
    for (SInt16 x = SInt16(cx + 1); x <= cx + 5; ++x) SetLabyPiece(kLabyLedge, x, SInt16(top + 1), 31);
    for (SInt16 x = cx; x <= cx + 4; ++x) SetLabyPiece(kLabyRock, x, SInt16(top + 2), 15502);
    SetLabyPiece(kLabyLedge, SInt16(cx - 1), SInt16(top + 2), 15502);
    SetLabyPiece(kLabyLedge, SInt16(cx + 5), SInt16(top + 2), 15502);
    for (SInt16 x = SInt16(cx + 1); x <= cx + 3; ++x)
        if (LabyPiece(kLabyRock, x, SInt16(top + 3)) != 3143) SetAutoPiece(x, SInt16(top + 2), 20);

    const bool bottomDoor = h == doorRoom[1];
    SInt16 y = SInt16(top + 3);
    // The rope runs down until rock lies two rows below (the room's edge
    // ends it too).
    while (y + 2 < labyHeight && LabyPiece(kLabyRock, cx, SInt16(y + 2)) != kRock) {
        for (SInt16 x = SInt16(cx + 1); x <= cx + 3; ++x) {
            if (FrameRight(LabyPiece(kLabyRock, x, y))) continue;
            if (LabyPiece(kLabyRock, x, SInt16(y - 1)) == 3655) {
                SetAutoPiece(x, y, 20);
            } else if (LabyPiece(kLabyRock, x, SInt16(y + 2)) == 3143) {
                SetAutoPiece(x, y, 532);
            } else if (LabyPiece(kLabyRock, x, SInt16(y + 1)) != 3143) {
                SetAutoPiece(x, y, 276);
                SetLabyPiece(kLabyStamps, x, y, rats ? 1545 : 1546);
            }
        }
        if ((h == doorRoom[0] && y < 6) || LabyPiece(kLabyRock, cx, y) == kLedge) {
            ++y;
            continue;
        }
        const Strip s = WidenAt(cx, y);
        if (!(bottomDoor && y >= labyHeight - 8)) {
            if (bottomDoor && y == labyHeight - 9)
                SetAutoPiece(SInt16(s.left - 1), y, 15500);
            else
                ClearStrip(s, y);
        }
        EdgeRight(s, cx, y);
        ++y;
    }
    for (SInt16 x = SInt16(cx + 1); x <= cx + 3; ++x)
        if (!FrameRight(LabyPiece(kLabyRock, x, y))) SetAutoPiece(x, y, 532);
    for (int k = 0; k < 2; ++k) {
        if (LabyPiece(kLabyRock, cx, y) == kLedge) continue;
        const Strip s = WidenAt(cx, y);
        if (!(bottomDoor && y >= labyHeight - 18)) ClearStrip(s, y);
        EdgeRight(s, cx, y);
        ++y;
    }
}

}  // namespace

void MakeLabyRopes()
{
    for (SInt16 v = 0; v < labySizeV; ++v)
        for (SInt16 h = 0; h < labySizeH; ++h) {
            const SInt16 x = SInt16(21 * h), y = SInt16(14 * v);
            if (LabyPiece(kLabyRock, x + 10, y) == kRock && LabyPiece(kLabyBack, x + 10, y + 13) == kInterior)
                HangRopes(h, v);
            if (v > 0 && LabyPiece(kLabyRock, x + 10, y + 13) != kRock) {
                SetAutoPiece(x + 8, y + 10, kLedge);
                for (SInt16 c = x + 9; c < labyWidth; ++c) {
                    const SInt16 below = SInt16(y + 11);
                    if (LabyPiece(kLabyRock, c, below) != 0 && LabyPiece(kLabyBack, c, below) != kInterior) break;
                    SetAutoPiece(c, y + 10, kLedge);
                }
            }
        }
}

void PlaceLabyItem(SInt16 x, SInt16 y, UInt8* delay)
{
    if (*delay) {
        --*delay;
        return;
    }
    if (LabyPiece(kLabyStamps, x, y) != 0) return;
    static constexpr struct {
        UInt32 odds;
        UInt16 stamp;
    } kItems[7] = {{40, 1}, {40, 2}, {50, 5}, {50, 7}, {70, 6}, {80, 4}, {100, 3}};
    for (const auto& item : kItems)
        if (UInt32(SubRandom()) % item.odds == 0) {
            SetLabyPiece(kLabyStamps, x, y, item.stamp);
            *delay = 8;
        }
}
