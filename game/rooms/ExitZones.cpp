// Exit zones and lift stoppers of the room build.
#include "game/rooms/ExitZones.h"

#include "engine/rooms/Levels.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/GameGlobals.h"
#include "platform/QuickDraw.h"

namespace {

constexpr Rect kNoExit{-1000, -1000, -1000, -1000};
constexpr SInt16 kWiden = 16;

// A stopper stamp: which rects it makes and how far each moves.
struct StopperStamp {
    UInt16 stamp;
    bool left, right;
    SInt16 leftShift, rightShift;
};
constexpr StopperStamp kStopperStamps[] = {
    {2312, true, true, 0, 0},    {2313, true, true, -16, 16}, {2568, true, false, 0, 0},
    {2569, false, true, 0, 0},   {2824, true, true, -4, 28},  {2825, true, true, -28, 4},
    {3080, true, true, -8, 24},  {3081, true, true, -24, 8},  {3336, true, true, -12, 20},
    {3337, true, true, -20, 12},
};

bool Barrier(UInt16 piece)
{
    return piece == 541 || piece == 797;
}

}  // namespace

void ClearExitZones()
{
    for (ExitZone* z : {&leftEXIT, &left2EXIT, &rightEXIT, &right2EXIT, &chopLeftEXIT, &chopRightEXIT}) {
        z->rect = kNoExit;
        z->secret = 0;
    }
}

ExitZone* ExitZoneOfStamp(UInt16 stamp)
{
    switch (stamp) {
    case 2048: return &leftEXIT;
    case 2049: return &rightEXIT;
    case 2052: return &left2EXIT;
    case 2053: return &right2EXIT;
    case 2056: return &chopLeftEXIT;
    case 2057: return &chopRightEXIT;
    default: return nullptr;
    }
}

void SetExitRect(Rect* zone, Rect* cellRect, UInt8 fit)
{
    if (!zone || !cellRect) return;
    const SInt32 c = mainLEVEL.GetPieceNumber(SInt16(cellRect->left + (cellRect->right - cellRect->left) / 2),
                                              SInt16(cellRect->top + (cellRect->bottom - cellRect->top) / 2));
    CheckOffsetStamp(c, -1, cellRect);
    if (Barrier(mainLEVEL.GetPiece(4, c))) fit = 0;
    if (mac::EmptyRect(zone))
        *zone = *cellRect;
    else if (cellRect->top < zone->top)
        zone->top = cellRect->top;
    if (fit) AdjustRectToFloor_Water(zone, 0, kFloorClass);
}

void WidenExitZones()
{
    leftEXIT.rect.left -= kWiden;
    left2EXIT.rect.left -= kWiden;
    rightEXIT.rect.right += kWiden;
    right2EXIT.rect.right += kWiden;
}

void ClearStoppers()
{
    while (stopLIST.Count() > 0) {
        Stopper* s = stopLIST.FirstItem();
        stopLIST.RemoveItem(s);
        delete s;
    }
}

void SetupStopper(SInt32 cell)
{
    const UInt16 stamp = mainLEVEL.GetPiece(8, cell);
    const StopperStamp* kind = nullptr;
    for (const StopperStamp& k : kStopperStamps)
        if (k.stamp == stamp) kind = &k;
    // Any other stamp makes both rects, unshifted.
    static constexpr StopperStamp kPlain{0, true, true, 0, 0};
    if (!kind) kind = &kPlain;

    Rect r = mainLEVEL.GetPieceRect(cell);
    auto* stopper = new Stopper;
    CheckOffsetStamp(cell, -1, &r);
    if (kind->left) {
        stopper->leftStop = r;
        mac::OffsetRect(&stopper->leftStop, kind->leftShift, 0);
    }
    if (kind->right) {
        stopper->rightStop = r;
        mac::OffsetRect(&stopper->rightStop, kind->rightShift, 0);
    }
    if (!mac::EmptyRect(&stopper->leftStop)) stopper->leftStop.left = SInt16(stopper->leftStop.left + 16);
    if (!mac::EmptyRect(&stopper->rightStop)) stopper->rightStop.right = SInt16(stopper->rightStop.right - 16);
    stopLIST.AddItem(stopper);
}
