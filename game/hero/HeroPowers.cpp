// The power-ups and the teleport. A power is shown by the ring of the spell
// sprite, placed at the hero, which the spell mover sweeps over him and back
// before it grants the power; the teleport first turns the hero to the viewer
// and then warps him out of the room.
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/creatures/LooseWeapons.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"

using namespace heroitems;

namespace {

constexpr SInt32 kRingSpeed = 5;  // pixels per tick of the ring's sweep

enum class RingSheet { kFromFrames, kCreatures, kCreaturesWhileCasting };

struct Ring {
    SInt8 frame;
    SInt16 y;  // the point it is centred on, at the hero's centre x
    Ptr lookup;
    SInt32 velV;
    RingSheet sheet;
    SndCommand2* sound;  // null: none
};

// A boss casting a spell, from the top slot down.
bool BossCasting()
{
    for (bossNum = 2; bossNum >= 0; --bossNum) {
        if (UInt32(bossNum) >= _BOSS.Size()) continue;
        const Boss& b = _BOSS[UInt32(bossNum)];
        if (b.on && b.action == wizcastFRAME_ID) return true;
    }
    return false;
}

// The ring at the hero; the hero takes no hits while it sweeps.
void StartRing(const Ring& ring)
{
    SPELL.Reset();
    if (ring.sound) HeroSound(ring.sound);
    StartAction(SPELL, fbringFRAME_ID);
    SPELL.frameIndex = ring.frame;
    FitRectToFrame(&SPELL.rect, SPELL.CurrentFrame(), 0, 0);
    Rect at = SPELL.rect;
    CenterRectToFrame(&at, CentreX(HERO.rect), ring.y, SPELL.CurrentFrame());
    OffsetSprite(SPELL, SInt16(at.left - SPELL.rect.left), SInt16(at.top - SPELL.rect.top));
    const bool creatures =
        ring.sheet == RingSheet::kCreatures || (ring.sheet == RingSheet::kCreaturesWhileCasting && BossCasting());
    if (creatures) SPELL.pixMap = enemyPMAP;
    SPELL.Activate();
    SPELL.timer = 1;
    SPELL.lookup = ring.lookup;
    SPELL.velH = 0;
    SPELL.velV = ring.velV;
    // The sweep's direction: over him first, the spell mover turns it back.
    SPELL.animDir = 1;
    HERO.subFrame = 0;
    HERO.alive = 0;
}

}  // namespace

void HeroGetFireball()
{
    StartRing({0, HERO.rect.top, fireTABLE, kRingSpeed, RingSheet::kCreaturesWhileCasting, &fballgetSND});
}

void HeroGetStoneball()
{
    StartRing({1, SInt16(HERO.rect.bottom - 4), shieldTABLE, -kRingSpeed, RingSheet::kCreatures, &fballgetSND});
}

void HeroGetArmor()
{
    StartRing({1, SInt16(HERO.rect.bottom - 4), purpleTABLE, -kRingSpeed, RingSheet::kCreatures, nullptr});
}

void HeroTeleport()
{
    inMAZE = inLABY = mazeSliceCHANGE = 0;
    // Out of a custom room the hero file goes back to its saved state.
    if (!mainLEVEL.builtIn) heroFILE.Restore();
    if (HERO.action == standFRAME_ID || HERO.action == runFRAME_ID) {
        // He turns to the viewer first; the end of the turn calls again.
        DropWeapon(&HERO, 1, 0, 0);
        SetHeroAction(turnforwFRAME_ID, 0, HERO.facing, -1);
        HERO.animDir = 1;
        HERO.nextAction = teleportFRAME_ID;
        return;
    }
    if (HERO.action != teleportFRAME_ID && HERO.action != shakeFRAME_ID && !Cond(kCondShieldStruck)) return;
    HeroSound(&teleportSND[0]);
    HERO.subFrame = 0;
    HERO.alive = 0;
    HERO.velV = HERO.velH = 0;
    SetHeroAction(teleportFRAME_ID, 0, 0, -1);
    HERO.animDir = 1;
    helpSYST.EndTraining();
}
