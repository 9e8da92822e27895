// The items, bats and stalactites coming near the view.
//
// An item marker (kinds 1 to 8) becomes an item lying at the bottom of its
// cell, or, when its cell has a "Timing" group, a generator that releases
// items of its kind there (a note, kind 8, is never one). A note shows only
// while it has a text and the hero has not read it in this room yet.
// Bats hang under the ceiling above their marker, stalactites likewise;
// every stalactite marker also thins out the stalactites that overlap.
// SubRandom is drawn in the order written here (demos replay it).
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Sprites.h"
#include "game/creatures/Creatures.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/Activators.h"
#include "game/rooms/PieceTags.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr UInt16 kNoteKind = 8;
constexpr UInt8 kBatKind = 1;
// A bat hangs 8 px above its cell's centre before it is hung on the ceiling.
constexpr SInt16 kBatRise = 8;
// A stalactite is drawn darker than the picture around it.
constexpr UInt16 kStalactiteShade = 24;
// The first stalactite row is 1025, 1026; the next rows follow 256 apart.
constexpr UInt16 kFirstStalactite = 1025;

// A stalactite's kind: the row of its marker (0 all skills, 1 from the
// second skill up, 2 the top skill only).
UInt8 StalactiteKind(UInt16 stamp)
{
    const int row = (int(stamp) - int(kFirstStalactite)) / 256;
    return UInt8(row < 0 ? 0 : row > 2 ? 2 : row);
}
// The second marker of each row shows the second frame.
SInt8 StalactiteFrame(UInt16 stamp)
{
    return SInt8((int(stamp) - int(kFirstStalactite)) % 256 == 1 ? 1 : 0);
}

// Where stalactites overlap, each one still on (from the top slot down)
// switches off the others it overlaps, but for those whose kind is the
// skill level. What is switched off here leaves no marker behind.
void ThinStalactites()
{
    const int skill = ActivatorSkill();
    const SInt32 slots = SInt32(_STALAC.Size());
    for (SInt32 i = slots - 1; i >= 0; --i) {
        const SpriteGH& s = _STALAC[UInt32(i)];
        if (!s.on) continue;
        for (SInt32 j = 0; j < slots; ++j) {
            SpriteGH& t = _STALAC[UInt32(j)];
            if (j == i || !t.on || !RectsOverlap(s.rect, t.rect)) continue;
            if (int(t.kind) != skill) t.on = 0;
        }
    }
}

}  // namespace

void ActivateItem(Rect r, SInt32 cell, UInt16 stamp)
{
    // Without a "Delay" a generator waits the longest a countdown can.
    SInt16 delay = -1;
    CheckOffsetStamp(cell, -1, &r);
    const UInt8 timed = CheckTimingTags(cell, &delay);

    if (timed && stamp != kNoteKind) {
        if (!FindFreeSlot(_GENER, generNum)) return;
        Generator& g = _GENER[UInt32(generNum)];
        g.Reset();
        g.enabled = 1;
        g.pointH = CentreX(r);
        g.pointV = CentreY(r);
        g.spawnType = SInt16(stamp);
        g.countdown = UInt16(delay);
        g.minDelay = g.maxDelay = delay;
        TakeStamp(g, cell, stamp);
        return;
    }

    if (!NewItem(SInt16(stamp), CentreX(r), SInt16(r.bottom - 8), 1)) return;
    ItemGH& item = _ITEM[UInt32(itemNum)];
    if (stamp == kNoteKind) {
        item.homeIndex = cell;
        item.message[0] = 0;
        const UInt8 hasText = GetNoteText(cell, item.message);
        // A note once read (its hint stored) or without a text stays away;
        // its marker stays for the next visit.
        if (!hasText || heroFILE.CheckHint(levelNAME, cell)) {
            item.on = 0;
            return;
        }
    }
    TakeStamp(item, cell, stamp);
}

UInt8 ActivateBat(Rect, SInt32 cell, UInt16 stamp)
{
    SpriteGH* pest = TakePest();
    if (!pest) return 0;
    SpriteGH& bat = *pest;
    // The bat hangs from its own cell, whatever rect it was handed.
    Rect at = mainLEVEL.GetPieceRect(cell);
    CheckOffsetStamp(cell, cell < pieceROW ? SInt8(1) : SInt8(-1), &at);
    StartAction(bat, bathangFRAME_ID);
    CentreOnFrame(bat, CentreX(at), SInt16(CentreY(at) - kBatRise));
    // Out of the rock of the ceiling, a pixel at a time, at most to the
    // room's bottom.
    const SInt16 roomBottom = RoomBounds(mainLEVEL).bottom;
    WalkInRoom(mainLEVEL, [&] {
        if (WallPixel(mainLEVEL, CentreX(bat.rect), bat.rect.top) <= kRopeStopperClass) return false;
        if (bat.rect.top >= roomBottom) return false;
        mac::OffsetRect(&bat.rect, 0, 1);
        return true;
    });
    AdjustSpriteToCeiling(bat, 0, kFloorClass);
    bat.Activate();
    SInt16 delay = SInt16(bat.timer);
    if (CheckTimingTags(cell, &delay)) bat.timer = UInt16(delay);
    bat.alive = 1;
    bat.velH = bat.velV = 0;
    bat.kind = kBatKind;
    bat.wasHit = 0;
    bat.flipH = 0;
    TakeStamp(bat, cell, stamp);
    return 1;
}

void ActivateStalactite(SInt32 cell, Rect r, UInt16 stamp)
{
    if (FindFreeSlot(_STALAC, stalacNum)) {
        SpriteGH& s = _STALAC[UInt32(stalacNum)];
        s.Reset();
        CheckOffsetStamp(cell, -1, &r);
        StartAction(s, stalacFRAME_ID);
        s.frameIndex = StalactiteFrame(stamp);
        CentreOnFrame(s, CentreX(r), CentreY(r));
        AdjustSpriteToCeiling(s, 0, kFloorClass);
        s.Activate();
        // It falls when its timer runs out: 5 to 30 seconds, unless the
        // marker's tags give the time.
        SInt16 delay = SInt16(RandomRange(GameSecs(5.0f), GameSecs(30.0f)));
        CheckTimingTags(cell, &delay);
        s.timer = UInt16(delay);
        s.velH = s.velV = 0;
        s.heldSprite = nullptr;
        s.spriteColor.red = s.spriteColor.green = s.spriteColor.blue = kStalactiteShade;
        s.alive = 1;
        if (IsLevel("Witch's Cave"_p)) s.lookup = purpleTABLE;
        s.kind = StalactiteKind(stamp);
        TakeStamp(s, cell, stamp);
    }
    ThinStalactites();
}
