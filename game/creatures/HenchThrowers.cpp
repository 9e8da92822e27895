// The henchmen who throw: the two rock henchmen (kinds 1 and 3) with their
// piles and throws, and the cook (kind 4) with his knives.
//
// Field roles (docs/names.md): `frameStep` is `animDir`, `delay`
// `stepCount`, `direction` `facing`, `throwDelay` `cooldown`, the object
// he carries `heldSprite`; a rolling object's bounce is `floatFactor` and
// its pass-floors flag `mode`; the knife's rotation is `quarterTurns`, its
// spent flag `Weapon::harmless`, its front flag `Weapon::drawPass`.
#include "game/creatures/HenchThrowers.h"

#include "engine/core/Alerts.h"
#include "engine/core/ProgramUtils.h"
#include "game/creatures/Boulders.h"
#include "game/creatures/HenchFighters.h"
#include "game/creatures/HenchRules.h"
#include "game/creatures/Henchmen.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/shell/FrameList.h"

namespace {

using hench::Fit;

constexpr UInt16 kNoPile = 65535;
constexpr SInt16 kGoingForWeapon = b_henchgrabFRAME_ID;  // nextAction of a kind 3 who gave up throwing

// What a pile of layer-4 pieces gives to throw.
struct Pile {
    UInt16 piece;
    UInt16 object;
};
constexpr Pile kPiles[] = {{3092, boulderFRAME_ID},   {3348, barrelFRAME_ID},  {1940, barrelFRAME_ID},
                           {3094, steelballFRAME_ID}, {3606, logrollFRAME_ID}, {3609, logrollFRAME_ID},
                           {3604, drumFRAME_ID}};

// The pile probe: 40 px beside his centre column, 16 px above his feet.
constexpr SInt16 kPileReach = 40, kPileHeight = 16;

bool IsBarrel(SInt16 a)
{
    return a == barrelFRAME_ID;
}

// The object the pile on `side` of him gives, or kNoPile; a probe outside
// the room finds nothing.
UInt16 PileAt(const SpriteClass& him, SInt8 side)
{
    const Point p{SInt16(him.rect.bottom - kPileHeight), SInt16(CentreX(him.rect) + kPileReach * side)};
    if (!mac::PtInRect(p, &mainLEVEL.bounds)) return kNoPile;
    const UInt16 piece = mainLEVEL.GetPiece(4, mainLEVEL.GetPieceNumber(p.h, p.v));
    for (const Pile& pile : kPiles)
        if (pile.piece == piece) return pile.object;
    return kNoPile;
}

// Logic ticks before the next throw, set as a throw begins: a draw in a
// range (seconds lo to hi) or, for kind 3 at the two easiest skills, a
// fixed wait with no draw.
struct Wait {
    float lo, hi;
};
constexpr Wait kRockWaits[4] = {{4.3f, 6.3f}, {3.3f, 5.3f}, {2.45f, 4.45f}, {2.0f, 4.0f}};
constexpr Wait kBreweryWaits[4] = {{8.5f, 0}, {6.5f, 0}, {5.15f, 5.4f}, {4.0f, 4.3f}};

SInt16 ThrowDelay(UInt8 kind, int skill)
{
    const Wait w = (kind == 3 ? kBreweryWaits : kRockWaits)[skill];
    if (w.hi == 0) return GameSecs(w.lo);
    return SInt16(RandomRange(GameSecs(w.lo), GameSecs(w.hi)));
}

bool Chance()
{
    return SubRandom() % 3 == 0;
}

// Speeds in 1/256 px per tick scaled by a direction, truncated toward zero.
SInt32 Times(float speed, SInt8 d)
{
    return SInt32(speed * float(d));
}

// The object in his hands follows his hand.
void Carry(Henchman& h)
{
    if (h.heldSprite) AlignSprite(h.heldSprite, 0, &h, 4);
}

// Standing (281): back to rest after a throw, or waiting for a pile, a free
// rolling object and the end of throwDelay, then the pose and the pick-up.
void StandStep(Henchman& h)
{
    if (h.animDir == -1) {
        if (h.frameIndex > 0) {
            --h.frameIndex;
            Fit(h);
            if (h.frameIndex == 0) h.flipH = 0;
            h.stepCount = 1;
        } else {
            Fit(h, SInt8(-h.facing));
            h.animDir = 1;
        }
        return;
    }
    if (h.animDir != 1) return;
    UInt16 type = kNoPile;
    h.facing = 0;
    HenchCheckThrowType(&h, &h.facing, &type);
    if (!FreeBoulder() || h.facing == 0) return;
    if (h.frameIndex == 0) {
        if (h.cooldown > 0) return;
        h.frameIndex = 1;
        Fit(h);
        h.flipH = h.facing == -1 ? 1 : 0;
        h.cooldown = ThrowDelay(h.kind, hench::Skill());
        h.stepCount = 1;
        return;
    }
    hench::Switch(h, henchthrowFRAME_ID, h.facing);
    OffsetSprite(h, h.facing, 0);
    h.animDir = 1;
    h.heldSprite = NewBoulder(0, 0);
    if (!h.heldSprite) {
        ErrorDialog("NewBoulder() couldn't find a boulder to throw!"_p, "MoveHenchmen()"_p, 0, 1);
        return;
    }
    Carry(h);
    if (h.kind == 3) {
        // He has moved: a second probe that finds no pile keeps what the
        // first one found.
        SInt8 side = 0;
        UInt16 again = kNoPile;
        HenchCheckThrowType(&h, &side, &again);
        if (again == kNoPile) again = type;
        if (again != boulderFRAME_ID) StartAction(*h.heldSprite, SInt16(again));
    }
    h.stepCount = 1;
}

// The throw (284): the swing through frames 1 to 4 (turning about at 3),
// the object carried out, and the release back in the standing action.
void ThrowStep(Henchman& h)
{
    if (h.animDir == 1 && h.frameIndex < 4) {
        ++h.frameIndex;
        Fit(h);
        const SInt8 d = h.facing;
        switch (h.frameIndex) {
        case 1:
            OffsetSprite(h, SInt16(5 * d), 0);
            hench::Play(&hthrowSND, h);
            break;
        case 2: OffsetSprite(h, SInt16(-5 * d), 0); break;
        case 3:
            h.facing = SInt8(-d);
            h.flipH = 0;
            OffsetSprite(h, SInt16(5 * h.facing), 0);
            break;
        default:
            h.flipH = h.facing == -1 ? 1 : 0;
            OffsetSprite(h, SInt16(8 * h.facing), 0);
            break;
        }
        Carry(h);
    } else if (h.animDir == 1) {
        h.animDir = -1;
        h.flipH = h.facing == -1 ? 1 : 0;
        h.frameIndex = 1;
        Fit(h, SInt8(-h.facing));
        OffsetSprite(h, h.facing, 0);
        if (SpriteGH* o = h.heldSprite) OffsetSprite(*o, SInt16(16 * h.facing), IsBarrel(o->action) ? 0 : 20);
    } else if (h.animDir == -1) {
        StartAction(h, henchstandFRAME_ID);
        h.frameIndex = 1;
        Fit(h, SInt8(-h.facing));
        OffsetSprite(h, SInt16(-15 * h.facing), 0);
        HenchThrowBoulder(&h);
    }
    h.stepCount = 1;
}

// ---------------------------------------------------------------------------
// The cook

// The knife in the cook's hand, if he has one.
Weapon* KnifeOf(const Henchman& h)
{
    return h.HasWeapon(knifeFRAME_ID);
}

// The knife in his hand (not yet thrown) follows his hand.
void AlignKnife(const Henchman& h)
{
    Weapon* knife = KnifeOf(h);
    if (knife && knife->marked == 0) hench::InHand(knife, h);
}

// Stand frame 0: he faces the middle of the view and draws a knife from a
// free weapon record. With none free he stays at frame 0 and tries again.
void DrawKnife(Henchman& h)
{
    const Rect& view = mainLEVEL.viewRect;
    h.facing = CentreX(h.realRect) < CentreX(view) ? 1 : -1;
    h.flipH = h.facing == -1 ? 1 : 0;
    h.stepCount = 1;
    if (!FindFreeSlot(_WEAP, weapNum)) return;
    h.marked = 1;
    AlignNextStep(&h, 6, 1);
    Weapon& knife = _WEAP[UInt32(weapNum)];
    knife.Reset();
    StartAction(knife, knifeFRAME_ID);
    knife.Activate();
    CenterRectToFrame(&knife.rect, CentreX(h.rect), CentreY(h.rect), knife.CurrentFrame());
    knife.drawPass = 1;
    h.LinkWeapon(&knife);
    knife.Activate();
    knife.frameIndex = 1;
    knife.flipH = h.flipH;
    knife.quarterTurns = 0;
    knife.marked = 0;
    knife.harmless = 0;
    AlignKnife(h);
}

void CookStand(Henchman& h)
{
    if (h.frameIndex == 0) {
        DrawKnife(h);
        return;
    }
    if (h.marked) {
        AlignNextAction(&h, b_henchthrowFRAME_ID, 0, 1, -1);
        h.stepCount = 1;
    } else {
        // Back from a throw: 30 ticks before the next knife.
        AlignNextStep(&h, 6, 0);
        h.stepCount = 30;
        h.marked = 1;
    }
    AlignKnife(h);
}

// The throw: forward through frames 0 to 5 (marked set), the knife turned
// back, swung and let go at frame 4, then back through 2, 1 and 0 to the
// stand.
void CookThrow(Henchman& h)
{
    Weapon* knife = KnifeOf(h);
    const bool forward = h.marked != 0;
    switch (h.frameIndex) {
    case 0:
        if (forward) {
            AlignNextStep(&h, 6, 1);
            h.stepCount = 1;
        } else {
            AlignNextAction(&h, henchstandFRAME_ID, 1, 1, -1);
        }
        break;
    case 1:
        AlignNextStep(&h, 6, forward ? 2 : 0);
        if (forward && knife) knife->quarterTurns = 3;
        h.stepCount = 1;
        break;
    case 2:
        if (forward) {
            AlignNextStep(&h, 6, 3);
            h.stepCount = 1;
            if (knife) knife->frameIndex = 0;
        } else {
            AlignNextStep(&h, 6, 1);
        }
        break;
    case 3:
        h.channel = NextChan();
        PlaySound_GH3(&whipSND[0], h.channel, &h.drawRect, 255, 60, -1, -1);
        AlignNextStep(&h, 6, 4);
        h.stepCount = 1;
        if (knife) {
            knife->frameIndex = 1;
            knife->quarterTurns = 0;
        }
        break;
    case 4:
        AlignNextStep(&h, 6, 5);
        h.stepCount = 1;
        if (knife) {
            // The release: the knife flies level at 16 px per tick.
            OffsetSprite(*knife, 0, 8);
            knife->marked = 1;
            knife->velH = 16 * h.facing;
            knife->velV = 0;
            h.UnlinkWeapon();
        }
        break;
    case 5:
        AlignNextStep(&h, 6, 2);
        h.stepCount = 1;
        h.marked = 0;
        break;
    default: break;
    }
    AlignKnife(h);
    SetSpriteReal(&h, 0);
}

}  // namespace

void AnimateHenchmen_Throwing()
{
    Henchman* h = hench::Current();
    if (!h) return;
    if (h->action == henchstandFRAME_ID) {
        if (h->nextAction == kGoingForWeapon)
            HenchPickUpWeapon();
        else
            StandStep(*h);
    } else if (h->action == henchthrowFRAME_ID) {
        ThrowStep(*h);
    }
}

void HenchCheckThrowType(SpriteGH* sprite, SInt8* side, UInt16* type)
{
    *type = kNoPile;
    if (!sprite) return;
    for (SInt8 s : {SInt8(-1), SInt8(1)}) {
        const UInt16 object = PileAt(*sprite, s);
        if (object == kNoPile) continue;
        *type = object;
        *side = s;
        return;
    }
}

void HenchThrowBoulder(Henchman* henchman)
{
    if (!henchman || !henchman->heldSprite) return;
    SpriteGH& o = *henchman->heldSprite;
    const SInt8 d = henchman->facing;
    const int skill = hench::Skill();
    o.facing = d;
    o.velH = 2560 * d;
    // A lobbing henchman's throw is slower, higher and bouncier.
    auto lob = [&] {
        if (!henchman->lobBoulders) return;
        o.velH -= 1280 * d;
        o.gravity = 200.0f;
        o.floatFactor = 0.74f;
    };
    if (o.action == steelballFRAME_ID) {
        o.gravity = 256.0f;
        o.floatFactor = 0.8f;
        o.velV = -2048;
        o.velH = 1280 * d;
        if (Chance() && skill >= 2)
            o.velH = 1036 * d;
        else if (Chance() && skill == 3)
            o.velH = 1536 * d;
    } else if (o.action == barrelFRAME_ID || o.action == drumFRAME_ID) {
        o.velV = -1024;
        o.gravity = 170.0f;
        o.floatFactor = 0.65f;
        o.velH = Times(2611.2f, d);
        if (Chance() && skill >= 2) {
            o.gravity = 170.0f;
            o.floatFactor = 0.65f;
            o.velH = Times(3123.2f, d);
        }
        if (Chance() && skill == 3) {
            o.gravity = 155.0f;
            o.floatFactor = 0.57f;
            o.velH = Times(2355.2f, d);
        }
        lob();
    } else {
        o.velV = -512;
        o.gravity = 200.0f;
        o.floatFactor = 0.65f;
        if (SubRandom() % 2 == 0) {
            o.velH = 2432 * d;
        } else if (Chance() && skill >= 2) {
            o.velH = 2112 * d;
            o.floatFactor = 0.62f;
        } else if (Chance() && skill == 3) {
            o.velH = 2816 * d;
            o.velV = -256;
            o.floatFactor = 0.62f;
        }
        lob();
    }
    o.mode = henchman->passFloors ? 1 : 0;
    o.posH = SInt32(CentreX(o.rect)) * 256;
    o.posV = SInt32(CentreY(o.rect)) * 256;
    henchman->heldSprite = nullptr;
}

void HenchDropBoulder(Henchman* henchman)
{
    if (!henchman || !henchman->heldSprite) return;
    // Whatever he holds, a steel ball too, gets the full launch and then
    // rolls off slowly his way; he holds nothing afterwards.
    SpriteGH& o = *henchman->heldSprite;
    HenchThrowBoulder(henchman);
    o.velH = 1024 * henchman->facing;
    o.facing = henchman->facing;
}

void AnimateCookHenchmen()
{
    Henchman* h = hench::Current();
    if (!h) return;
    if (h->action == henchstandFRAME_ID)
        CookStand(*h);
    else if (h->action == b_henchthrowFRAME_ID)
        CookThrow(*h);
    else if (h->action == b_henchfallFRAME_ID)
        HenchFall();
}
