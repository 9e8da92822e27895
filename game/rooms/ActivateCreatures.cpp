// The fighting creatures coming near the view and their generators:
// mutants (walking, sliding or hovering in place), mutant and parachute
// generators, wall eyes, enchanted brooms, hopping buckets, the hog and the
// fire-jet emitters. Each takes its stamp out of layer 8 and records it in
// what it made, so that a stamp is made into one thing at a time; the movers
// and the generator code put it back when the thing goes far out of sight.
// A full pool makes nothing and leaves the stamp. SubRandom is drawn in the
// order written here (demos replay it).
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/creatures/Creatures.h"
#include "game/render/GameView.h"
#include "game/hero/HeroShared.h"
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

// The layer-3 piece under which a mutant hovers in place; the layer-8 piece
// that ends a parachute zone.
constexpr UInt16 kHoverPiece = 17866, kParachuteStopper = 2310;
constexpr UInt16 kBossEye = 1294, kFireJetUp = 9795;
// The mutant mover bobs a mutant with this queued step in place.
constexpr SInt16 kHoverStep = 10;
constexpr SInt16 kFireJetAction = -3;  // an emitter with no pictures

// The sprite's rect = r given its current frame's width around r's centre,
// standing on r's bottom.
void StandOn(SpriteClass& sprite, const Rect& r)
{
    sprite.rect = r;
    FitRectToFrame(&sprite.rect, sprite.CurrentFrame(), 0, -1);
}

// The highest free generator, reset and on; null when every one is in use.
Generator* TakeGenerator()
{
    if (!FindFreeSlot(_GENER, generNum)) return nullptr;
    Generator& g = _GENER[UInt32(generNum)];
    g.Reset();
    g.enabled = 1;
    return &g;
}

// A mutant hovering in place under its layer-3 piece: drawn translucent, it
// bobs about its fixed-point position (24.8) and is not counted alive, so no
// bounds test switches it off.
void HoveringMutant(const Rect& at, SInt32 cell, UInt16 stamp)
{
    if (!FindFreeSlot(_MUTANT, mutantNum)) return;
    SpriteGH& m = _MUTANT[UInt32(mutantNum)];
    m.Reset();
    StartAction(m, mutfallFRAME_ID);
    m.frameIndex = 1;
    m.posH = SInt32(CentreX(at)) * 256;
    m.posV = SInt32(at.top) * 256 + 128;
    CentreOnFrame(m, SInt16(m.posH >> 8), SInt16(m.posV >> 8));
    m.queuedStep = kHoverStep;
    m.spriteColor.alpha = 12;
    m.vDirection = 1;
    m.Activate();
    m.alive = 0;
    TakeStamp(m, cell, stamp);
}

}  // namespace

void ActivateMutant(Rect r, SInt32 cell, UInt16 stamp)
{
    SInt8 count = 1;
    UInt8 option = 0;
    const UInt8 tagged = CheckGeneratorTags(cell, &count, &option);
    if (tagged && count == 0) return;
    Rect at = r;
    CheckOffsetStamp(cell, -1, &at);
    const UInt8 onFloor = OnFloorWithin(at, 32) ? 1 : 0;
    const SInt16 type = option ? mutslideFRAME_ID : mutwalkFRAME_ID;
    if (mainLEVEL.GetPiece(3, cell) == kHoverPiece) return HoveringMutant(at, cell, stamp);
    if (type == mutwalkFRAME_ID && onFloor) AdjustRectToFloor(&at, 0, kFloorClass);

    if (!tagged) {
        if (NewMutant(CentreX(at), SInt16(CentreY(at) + 5), -1, type, onFloor))
            TakeStamp(_MUTANT[UInt32(mutantNum)], cell, stamp);
        return;
    }
    Generator* gen = TakeGenerator();
    if (!gen) return;
    Generator& g = *gen;
    // At the room's side the mutants walk in from outside it.
    const Rect& room = RoomBounds(mainLEVEL);
    g.pointH = CentreX(at);
    g.pointV = CentreY(at);
    g.onFloor = onFloor;
    if (at.left == room.left) g.pointH = SInt16(g.pointH - 32);
    if (at.right == room.right) g.pointH = SInt16(g.pointH + 32);
    g.spawnType = type;
    g.countdown = UInt16(RandomRange(GameSecs(2.0f), GameSecs(4.0f)));
    g.maxCount = count;
    // The mutants an earlier generator at this point released are this
    // one's now.
    for (SInt32 i = SInt32(_MUTANT.Size()) - 1; i >= 0; --i) {
        SpriteGH& m = _MUTANT[UInt32(i)];
        if (!m.on || m.generator == -1 || m.genPointH != g.pointH || m.genPointV != g.pointV) continue;
        m.generator = generNum;
        ++g.count;
    }
    TakeStamp(g, cell, stamp);
}

void ActivateMutantParachute(Rect r, SInt32 cell, UInt16 stamp)
{
    Generator* gen = TakeGenerator();
    if (!gen) return;
    Generator& g = *gen;
    g.pointH = CentreX(r);
    g.pointV = CentreY(r);
    g.cellRect = r;
    // The zone runs along the marker's row each way to the room's side, or
    // up to and with a cell holding a stopper. Cells count as 16-bit numbers;
    // one past the room's cells holds no stopper.
    const Rect& room = RoomBounds(mainLEVEL);
    auto stopper = [](UInt16 i) {
        return SInt32(i) < mainLEVEL.NumPieces() && mainLEVEL.GetPiece(kStampLayer, i) == kParachuteStopper;
    };
    UInt16 i = UInt16(cell);
    for (SInt32 p = g.pointH - 32; room.left < p; p -= 32) {
        g.cellRect.left = SInt16(g.cellRect.left - 32);
        if (stopper(--i)) break;
    }
    i = UInt16(cell);
    for (SInt32 p = g.pointH + 32; p < room.right; p += 32) {
        g.cellRect.right = SInt16(g.cellRect.right + 32);
        if (stopper(++i)) break;
    }
    g.spawnType = mutchuteFRAME_ID;
    g.countdown = UInt16(UInt32(SubRandom()) % 10);
    g.count = 0;
    g.maxCount = 8;
    TakeStamp(g, cell, stamp);
}

void ActivateEye(Rect r, SInt32 cell, UInt16 stamp)
{
    struct Look {
        UInt8 kind;
        Ptr lookup, altLookup;
        SInt16 action;
    };
    Look look;
    switch (stamp) {
    case 1027:
    case 1283:
    case 1539: look = {0, nullptr, nullptr, burneyeFRAME_ID}; break;
    case 1029:
    case 1285:
    case 1541: look = {1, slimeTABLE[0], slimeTABLE[1], burneyeFRAME_ID}; break;  // hangs upside down
    case kBossEye: look = {2, bossEyeTABLE[0], bossEyeTABLE[1], burneyeFRAME_ID}; break;
    case 1028:
    case 1284:
    case 1540: look = {3, nullptr, stoneTABLE, medusaFRAME_ID}; break;  // turns the hero to stone
    default: return;
    }
    if (!FindFreeSlot(_EYE, eyeNum)) return;
    SpriteGH& eye = _EYE[UInt32(eyeNum)];
    Rect at = r;
    CheckOffsetStamp(cell, -1, &at);
    eye.Reset();
    eye.pupilState = 1;
    eye.alive = 1;
    eye.kind = look.kind;
    eye.lookup = look.lookup;
    eye.altLookup = look.altLookup;
    if (stamp == kBossEye) {
        // The boss eye looks toward the hero; of the two slots the even one
        // sets off down, the odd one up.
        static constexpr SInt8 kBossEyeHealth[] = {2, 4, 8, 12};
        eye.gazeColumn = 2;
        const bool heroLeft = CentreX(HERO.rect) < CentreX(at);
        eye.facing = heroLeft ? -1 : 1;
        eye.targetColumn = UInt8(SInt8(heroLeft ? -2 : 2));
        if (eyeNum % 2 == 0) {
            eye.vDirection = 1;
            eye.timer2 = UInt16(GameSecs(1.0f));
        } else {
            eye.vDirection = -1;
        }
        eye.velV = 3 * eye.vDirection;
        eye.startDV = eye.velV;
        eye.flipH = eye.facing == -1 ? 1 : 0;
        eye.health = kBossEyeHealth[ActivatorSkill()];
    }
    StartAction(eye, look.action);
    if (stamp != kBossEye) eye.facing = 1;
    eye.targetRow = 1;
    eye.gazeRow = 1;
    StandOn(eye, at);
    eye.homeRect = eye.rect;
    eye.Activate();
    TakeStamp(eye, cell, stamp);
}

void ActivateBroom(Rect r, SInt32 cell, UInt16 stamp)
{
    if (!FindFreeSlot(_BROOM, broomNum)) return;
    SpriteGH& broom = _BROOM[UInt32(broomNum)];
    Rect at = r;
    CheckOffsetStamp(cell, -1, &at);
    broom.Reset();
    StartAction(broom, broomFRAME_ID);
    // It sweeps toward the nearer side of the room.
    const Rect& room = RoomBounds(mainLEVEL);
    broom.facing = CentreX(at) < CentreX(room) ? -1 : 1;
    broom.velH = 2 * broom.facing;
    broom.frameRow = 0;
    broom.frameIndex = SInt8(SubRandom() & 3);
    broom.animDir = (SubRandom() & 1) == 0 ? 1 : -1;
    broom.flipH = UInt16(SubRandom() & 1);
    broom.held = 0;
    broom.alive = 1;
    // Sized to its frame (four to a row) in the marker's cell, 7 px up, then
    // dropped until the mask shows something 23 px under its middle, or
    // until that point reaches the room's last row.
    broom.rect = at;
    FitRectToFrame(&broom.rect, broom.GetFrame(broom.frameRow * 4 + broom.frameIndex), 0, 0);
    mac::OffsetRect(&broom.rect, 0, -7);
    const SInt16 lastRow = SInt16(room.bottom - 1);
    WalkInRoom(mainLEVEL, [&] {
        const SInt16 below = SInt16(CentreY(broom.rect) + 23);
        if (WallPixel(mainLEVEL, CentreX(broom.rect), below) != 0 || below >= lastRow) return false;
        mac::OffsetRect(&broom.rect, 0, 1);
        return true;
    });
    broom.Activate();
    TakeStamp(broom, cell, stamp);
}

void ActivateBucket(Rect, SInt32 cell, UInt16 stamp)
{
    if (!FindFreeSlot(_ENEMY, enemyNum)) return;
    SpriteGH& bucket = _ENEMY[UInt32(enemyNum)];
    bucket.Reset();
    Rect at = mainLEVEL.GetPieceRect(cell);
    CheckOffsetStamp(cell, -1, &at);
    StartAction(bucket, buckethopFRAME_ID);
    bucket.frameIndex = 1;
    StandOn(bucket, at);
    bucket.alive = 1;
    bucket.Activate();
    TakeStamp(bucket, cell, stamp);
}

void ActivateWarthog(Rect r, SInt32 cell, UInt16 stamp)
{
    if (!FindFreeSlot(_BOSS, bossNum)) return;
    Boss& hog = _BOSS[UInt32(bossNum)];
    hog.Reset();
    StartAction(hog, hogrunFRAME_ID);
    StandOn(hog, r);
    hog.facing = CentreX(hog.rect) > CentreX(HERO.rect) ? -1 : 1;
    hog.CalcFlipH();
    hog.velH = 8;
    hog.alive = 1;
    hog.Activate();
    TakeStamp(hog, cell, stamp);
}

void ActivateFireJet(Rect r, SInt32 cell, UInt16 stamp)
{
    if (!FindFreeSlot(_BOSS, bossNum)) return;
    Boss& jet = _BOSS[UInt32(bossNum)];
    Rect at = r;
    CheckOffsetStamp(cell, -1, &at);
    jet.Reset();
    // An emitter without pictures: it is switched on as it stands, not
    // activated for drawing.
    jet.action = kFireJetAction;
    jet.rect = at;
    static constexpr float kPeriodSecs[] = {1.5f, 1.25f, 1.0f, 0.75f};
    jet.period = UInt16(GameSecs(kPeriodSecs[ActivatorSkill()]));
    jet.timer = jet.period;
    jet.vDirection = stamp == kFireJetUp ? -1 : 1;
    jet.on = 1;
    TakeStamp(jet, cell, stamp);
}
