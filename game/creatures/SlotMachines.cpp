// Slot machines: the reels' spin, the payout and the secret of six winners.
//
// A machine is an _EXTRA sprite in slotsFRAME started by its switch: timer
// (animation ticks left of the spin), clipRect (the reels still spinning),
// cell (its switch piece), switchNumber, kind (the prize) and counter, read
// as SInt16: 0 spinning, then the ticks since it paid, -1 when it did not.
#include "game/creatures/SlotMachines.h"

#include "engine/core/ProgramUtils.h"
#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/SpriteMovers.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/SwitchActions.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr UInt8 kMachines = 6;  // switches 0 to 5 make the secret
constexpr SInt16 kNoPay = -1;
constexpr UInt16 kWinLeft = 2014, kWinRight = 2015;

// The chance in 100 that a machine paying `kind` pays; 0 never (no draw).
SInt16 PayoutChance(UInt8 kind)
{
    switch (kind) {
    case 1: return 60;
    case 2: return 40;
    case 3: return 20;
    case 5: return 25;
    case 7: return 40;
    case 9: return 20;
    default: return 0;
    }
}

// The two pieces above the machine, over its switch cell and the one left
// of it.
void SetTopPieces(SInt32 cell, UInt16 left, UInt16 right)
{
    SetUpdatePiece(6, cell - 1, -1, left);
    SetUpdatePiece(6, cell, -1, right);
}

void Pay(SpriteGH& machine)
{
    PlayLevelSound_GH3(&slotsSND[1], NextChan(), &machine.rect, 255, 60, -1, -1);
    SetTopPieces(machine.cell, kWinLeft, kWinRight);
    if (NewItem(machine.kind, SInt16(CentreX(machine.rect) + 1), machine.rect.bottom, 1)) {
        // It rises out of the machine, shown only below where it landed.
        ItemGH& prize = _ITEM[UInt32(itemNum)];
        prize.clipRect = prize.rect;
        OffsetSprite_GH(prize, 0, -16);
    }
    Array<UInt8>& ready = levelEXTRA.switchReady;
    if (machine.switchNumber < ready.Size()) ready[machine.switchNumber] = 0;
    if (ready.Size() < kMachines) return;
    for (UInt32 i = 0; i < kMachines; ++i)
        if (ready[i] != 0) return;
    PlaySound(&secretSND, NextChan(), 60);
    // The switch action may start things in _EXTRA: the walk's place is kept.
    const SInt8 walking = extraNum;
    DoSwitchPiece(0, 1);
    extraNum = walking;
    for (UInt32 i = 0; i < kMachines; ++i) ready[i] = 1;
}

}  // namespace

void AnimateSlotMachine()
{
    if (extraNum < 0 || UInt32(extraNum) >= _EXTRA.Size()) return;
    SpriteGH& machine = _EXTRA[UInt32(extraNum)];
    machine.frameIndex = SInt8((machine.frameIndex + 1) % 3);
    if (machine.timer != 0) {
        --machine.timer;
        if (machine.timer == 10 || machine.timer == 5 || machine.timer == 0) {
            // A reel stops: a step an octave up.
            PlayLevelSound_GH3(&stepSND[1], FreeChan(), &machine.rect, 256, 72, -1, -1);
            machine.clipRect.left = SInt16(machine.clipRect.left + 6);
        }
        if (machine.timer != 0) return;
    }
    SInt16 payout = SInt16(SInt16(machine.counter) + 1);
    if (payout == 1) {
        const SInt16 chance = PayoutChance(machine.kind);
        if (chance != 0 && SInt16(UInt32(SubRandom()) % 100) < chance)
            Pay(machine);
        else
            payout = kNoPay;
    }
    machine.counter = UInt16(payout);
    if (payout != kNoPay && payout < GameSecs(0.75f)) return;
    // Kinds 2, 5 and 9 leave the second pair of pieces.
    const bool second = machine.kind == 2 || machine.kind == 5 || machine.kind == 9;
    SetTopPieces(machine.cell, second ? 2268 : 2012, second ? 2269 : 2013);
    machine.on = 0;
}
