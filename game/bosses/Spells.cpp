// The spell sprite SPELL: the wizard's and the witch's spells in flight.
//
// One sprite serves four uses, told apart by its action: the wizard's
// fireball (it floats over the hero and grants the fireball power when it
// touches him), the witch's stone ball (thrown, it falls and slides until it
// reaches him: the stone-ball power), the wizard's zap (it stays and fades)
// and the power ring of a pick-up, which sweeps over the hero and back and
// then shakes him and lights the power's icon.
//
//   SPELL field  role
//   kind         1: the fireball follows the hero's column
//   animDir      the ring's phase: +1 sweeping over him, -1 on the way back
//   wasHit       the fireball's and stone ball's flicker (toggled, from 4)
//   lookup       the ring's colour: fire, shield (stone ball) or purple (armour)
#include "game/bosses/Spells.h"

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/bosses/Dragon.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr UInt16 kOpaque = 32;
// The stone ball falls at most this fast, and in steps no longer, so that
// no floor is passed unseen; on a floor it is lifted out in steps of 5.
constexpr SInt32 kBallStep = 8;
constexpr SInt8 kBallLift = 5;
constexpr UInt16 kZapFade = 12;
constexpr UInt8 kRingSplashAlpha = 16;

bool IsTallRing()
{
    return SPELL.lookup == shieldTABLE || SPELL.lookup == purpleTABLE;
}

// The wizard's fireball: the hero touching it catches it (it becomes the
// ring, moved on at once by the ring's speeds); it moves, snaps onto the
// hero's column when it would pass him, and fades in while a boss holds it.
void MoveFireball()
{
    if (RectsOverlap(SPELL.rect, HERO.realRect)) HeroGetFireball();
    OffsetSprite_GH(SPELL, SInt16(SPELL.velH), SInt16(SPELL.velV));
    const SInt16 heroH = CentreX(HERO.rect);
    if (SPELL.kind == 1 && CentreX(SPELL.rect) < heroH) {
        OffsetSprite_GH(SPELL, SInt16(heroH - CentreX(SPELL.rect)), 0);
        SPELL.velH = 0;
    }
    for (bossNum = SInt8(SInt32(_BOSS.Size()) - 1); bossNum >= 0; --bossNum) {
        const Boss& b = _BOSS[UInt32(bossNum)];
        if (b.on && b.heldSprite == &SPELL && SPELL.spriteColor.alpha < kOpaque) SPELL.spriteColor.alpha += 4;
    }
}

// The witch's stone ball: caught by a hero it has passed the middle of,
// otherwise it falls in steps of at most 8 px until a floor or a lift
// stops it (and lifts it out), and is gone once out of the outer action
// rect. Its speeds are never cleared: one that misses slides on.
void MoveStoneball()
{
    OffsetSprite_GH(SPELL, SInt16(SPELL.velH), 0);
    if (RectsOverlap(SPELL.rect, HERO.rect) && CentreX(SPELL.rect) > CentreX(HERO.rect)) {
        HeroGetStoneball();
        return;
    }
    if (!CheckFloors(SPELL, 0, -4, 1) && SPELL.velV < kBallStep) ++SPELL.velV;
    SInt32 left = SPELL.velV;
    bool stopped = false;
    while (left != 0) {
        const SInt32 step = left > kBallStep ? kBallStep : left < -kBallStep ? -kBallStep : left;
        OffsetSprite_GH(SPELL, 0, SInt16(step));
        left -= step;
        if (!RectsOverlap(SPELL.rect, mainLEVEL.liveRect)) SPELL.on = 0;
        if (CheckFloors(SPELL, 0, -4, 1)) {
            stopped = true;
            break;
        }
    }
    if (!stopped) return;
    // Out of the floor; a walk that finds no end (solid to the room's top)
    // leaves it where it got to.
    WalkInRoom(mainLEVEL, [] {
        if (!CheckFloors(SPELL, 0, -kBallLift, 0)) return false;
        OffsetSprite_GH(SPELL, 0, -kBallLift);
        return true;
    });
}

// The splash of the ring's turn, in the ring's colour, 4 px above the
// hero's middle; none when _EXTRA is full.
void RingSplash()
{
    if (!FindFreeSlot(_EXTRA, extraNum)) return;
    SpriteGH& s = _EXTRA[UInt32(extraNum)];
    s.Reset();
    StartAction(s, splashFRAME_ID);
    CenterRectToFrame(&s.rect, CentreX(HERO.rect), SInt16(CentreY(HERO.rect) - 4), s.CurrentFrame());
    s.lookup = SPELL.lookup;
    s.Activate();
    s.kind = 2;
    s.scale = 0;
    s.spriteColor.alpha = kRingSplashAlpha;
}

// The ring is back: it goes out, the hero shakes (the chant's hold ends)
// and the power it brought lights its icon.
void EndRing()
{
    SPELL.on = 0;
    PlaySound_GH3(&shakeSND, heroCHAN, &HERO.drawRect, 255, 60, 0, 0);
    SetHeroAction(shakeFRAME_ID, 0, 0, -1);
    HERO.animDir = 1;
    HERO.actionCode = 0;
    const bool armour = SPELL.lookup == purpleTABLE;
    Act(kActShakeCount) = armour ? 3 : 30;
    HERO.timer2 = UInt16(GameSecs(1.5f));
    if (armour) return;
    if (SPELL.lookup == shieldTABLE)
        StatusPower(2, 1);
    else if (SPELL.lookup == fireTABLE)
        StatusPower(1, 1);
}

// The power ring: over the hero and back. Every ring turns once its bottom
// is below his; the stone-ball and armour rings, which rise from his feet,
// also once their top is above his. On the way back the same with 4 px to
// spare ends it.
void MoveRing()
{
    OffsetSprite_GH(SPELL, SInt16(SPELL.velH), SInt16(SPELL.velV));
    const Rect& ring = SPELL.rect;
    const Rect& hero = HERO.rect;
    if (SPELL.animDir == 1) {
        if (ring.bottom > hero.bottom || (IsTallRing() && ring.top < hero.top)) {
            SPELL.velV = -SPELL.velV;
            SPELL.animDir = -1;
            RingSplash();
        }
    } else if (SPELL.animDir == -1) {
        if (ring.top < hero.top - 4 || (IsTallRing() && ring.bottom > hero.bottom + 4)) EndRing();
    }
}

static_assert(fireballFRAME_ID == 307 && stoneballFRAME_ID == 308 && wizzapFRAME_ID == 356 && fbringFRAME_ID == 133);
static_assert(snakefallFRAME_ID == 95 && splashFRAME_ID == 238 && shakeFRAME_ID == 167);

}  // namespace

void MoveSpells()
{
    if (!SPELL.on) return;
    switch (SPELL.action) {
    case fireballFRAME_ID: MoveFireball(); break;
    case stoneballFRAME_ID: MoveStoneball(); break;
    case wizzapFRAME_ID: OffsetSprite_GH(SPELL, SInt16(SPELL.velH), SInt16(SPELL.velV)); break;
    case fbringFRAME_ID: MoveRing(); break;
    default: break;  // the witch carries her cauldron spell herself
    }
}

void AnimateSpells()
{
    if (SPELL.on) {
        if (SPELL.stepCount > 0) {
            --SPELL.stepCount;
        } else {
            switch (SPELL.action) {
            case wizzapFRAME_ID: {
                const SInt32 alpha = SInt32(SPELL.spriteColor.alpha) - kZapFade;
                SPELL.spriteColor.alpha = UInt16(alpha > 0 ? alpha : 0);
                if (alpha < 1) SPELL.on = 0;
                break;
            }
            case fireballFRAME_ID:
            case stoneballFRAME_ID:
                SPELL.frameIndex = SInt8((SPELL.frameIndex + 1) & 3);
                SPELL.wasHit ^= 1;
                break;
            case snakefallFRAME_ID: SPELL.wasHit ^= 1; break;
            default: break;
            }
        }
    }
    AnimateWaterColumns();
}
