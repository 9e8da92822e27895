// Petrification and the small fire blast.
#include "game/creatures/Stone.h"

#include <algorithm>

#include "engine/gfx/Frames.h"
#include "engine/gfx/PixMaps.h"
#include "engine/rooms/Levels.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/HitHandlers.h"
#include "game/creatures/SpriteMovers.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/render/WaterSplash.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr UInt16 kWobbleTicks = 10;
constexpr SInt32 kGravity = 4;
constexpr SInt32 kMaxFall = 48;
// A stone hero breaks when he lands more than this below where his fall
// began.
constexpr SInt16 kHeroBreakingFall = 87;
// The small fire blast's flash is drawn in one colour: 5-5-5 red 28, green
// 24, blue 17.
constexpr UInt16 kFlashColour = 0x7311;

bool IsStone(const SpriteGH& s)
{
    return stoneTABLE && s.lookup == stoneTABLE;
}

// A stone body past the outer action rect: the gargoyle and the big bird
// are put back by their boss code, anything else leaves play.
void RemoveStone(SpriteGH& body)
{
    if (body.action == gargflapFRAME_ID)
        ResetGargoyle(&body);
    else if (body.action == bigbirdFRAME_ID)
        ResetBigBird(&body);
    else
        EnemyOff(&body, -1);
}

void Crumble(SpriteGH& body, SInt16 volume, UInt8 note, SInt16 pieces, UInt8 allSmall)
{
    PlayLevelSound_GH3(&crumbleSND, NextChan(), &body.rect, volume, note, 0, 0);
    DoShatter(&body.rect, stoneFRAME_ID, pieces, allSmall, 0, 1);
}

// What a stone body does where it lands.
void Land(SpriteGH& body)
{
    if (&body == &HERO) {
        if (body.rect.bottom - body.fallTop <= kHeroBreakingFall) return;
        Crumble(body, 255, 60, 16, 0);
        body.on = 0;
        return;
    }
    const SInt16 a = body.action;
    if (a == gargflapFRAME_ID || a == bigbirdFRAME_ID) {
        Crumble(body, 255, 60, 32, 0);
        RemoveStone(body);
    } else if (a == burneyeFRAME_ID) {
        Crumble(body, 255, 60, 16, 0);
        EnemyKill(&body, -1);
    } else if (IsAction(a, {mutwalkFRAME_ID, mutjumpFRAME_ID, mutdieFRAME_ID, mutslideFRAME_ID, mutlandFRAME_ID,
                            mutclimbFRAME_ID, mutfallFRAME_ID, plantpodFRAME_ID})) {
        MutantShatter(&body);
    } else if (IsAction(a, {vultdiveFRAME_ID, vultflapFRAME_ID, vultfallFRAME_ID, crowfaceFRAME_ID, crowsitFRAME_ID,
                            crowflyFRAME_ID})) {
        Crumble(body, 256, 78, 8, 1);
        EnemyKill(&body, 2);
    } else if (IsAction(a, {snaketwistFRAME_ID, snakefallFRAME_ID, snakeFRAME_ID, snakelandFRAME_ID,
                            snakeclimbFRAME_ID, bathangFRAME_ID, batflapFRAME_ID, ratwalkFRAME_ID, ratfallFRAME_ID,
                            mosquitoFRAME_ID, killbirdFRAME_ID, spiderFRAME_ID, spiderdropFRAME_ID,
                            grubfallFRAME_ID})) {
        PestShatter(&body);
    } else {
        body.velV = -body.velV / 4;  // a quarter of the speed back up
    }
}

// The fall of one tick; false when the body left the outer action rect.
bool Fall(SpriteGH& body, SInt32 scale)
{
    for (SInt32 d = SpeedDistance(body.velV); d != 0;) {
        const SInt32 step = MoveStep(d);
        OffsetSprite_GH(body, 0, SInt16(step));
        d -= step;
        if (!InOuterActionRect(body)) {
            RemoveStone(body);
            return false;
        }
        if (CheckWaterSplash_Self(body, 0, scale, nullptr, 1)) return true;
        if (CheckFloors(body, 0, 0, 1)) {
            LiftOntoFloor(body, 1);
            Land(body);
            return true;
        }
    }
    return true;
}

void Slide(SpriteGH& body)
{
    for (SInt32 d = SpeedDistance(body.velH); d != 0;) {
        const SInt32 step = MoveStep(d);
        OffsetSprite_GH(body, SInt16(step), 0);
        d -= step;
        if (!InOuterActionRect(body)) {
            RemoveStone(body);
            return;
        }
    }
}

}  // namespace

UInt8 HitEnemy_Stone(SpriteGH* sprite, UInt8, Rect*)
{
    if (!sprite || IsStone(*sprite)) return 0;
    PlayLevelSound_GH3(&freezeSND, NextChan(), &sprite->rect, 255, 60, 0, 0);
    // Without the colour tables loaded the body only stops living.
    if (stoneTABLE) sprite->lookup = sprite->altLookup = stoneTABLE;
    sprite->alive = 0;
    sprite->wobble = kWobbleTicks;
    return 1;
}

void MoveEnemy_Stoned(SpriteGH* sprite, SInt32 scale)
{
    if (!sprite) return;
    SpriteGH& body = *sprite;
    if (body.wobble) {
        OffsetSprite_GH(body, body.wobble % 2 == 0 ? 1 : -1, 0);
        --body.wobble;
    }
    // A statue of the hero on a stair stays on it.
    if (&body == &HERO && (body.action == downstairFRAME_ID || body.action == upstairFRAME_ID)) return;

    if (!CheckFloors(body, 0, 0, 1)) body.velV = std::min(body.velV + kGravity, kMaxFall);
    if (Fall(body, scale) && body.on) Slide(body);
    body.velH = SInt32(SInt64(body.velH) * 3 / 4);
}

void DoSmallFireBlast(SInt16 h, SInt16 v, MixerChannel* voice)
{
    rectW = rectH = 8;
    Rect r{SInt16(v - 4), SInt16(h - 4), SInt16(v + 4), SInt16(h + 4)};
    Rect dest;
    mainLEVEL.GetDestRect(&dest);
    SInt16 viewH = 0, viewV = 0;
    mainLEVEL.GetXY(&viewH, &viewV);
    mac::OffsetRect(&r, SInt16(dest.left - viewH), SInt16(dest.top - viewV));
    PlaySound_GH3(&flameSND, voice ? voice : NextChan(), &r, 128, 60, 0, 0);

    struct Look {
        SInt16 action;
        SInt8 frame, direction;
        UInt16 delay;
        bool smoke;
    };
    // The smoke cloud first, then the fire flash running backwards.
    static constexpr Look kLooks[] = {{smokecloudFRAME_ID, 0, 1, 1, true}, {bombfireFRAME_ID, 4, -1, 0, false}};
    for (const Look& look : kLooks) {
        if (!FindFreeSlot(_SPEC, specNum)) continue;
        SpriteGH& s = _SPEC[UInt32(specNum)];
        s.Reset();
        StartAction(s, look.action);
        s.frameIndex = look.frame;
        s.animDir = look.direction;
        s.velV = -1;
        s.timer = look.delay;
        s.stepCount = SInt16(look.delay);
        if (look.smoke) {
            s.spriteColor = *TempRGBA(16, 16, 16, 8);
            s.glowColor = 0;
        } else {
            s.glowColor = kFlashColour;
        }
        s.DisableParts();
        CenterRectToFrame(&s.rect, h, v, s.GetFrame(0));
        s.Activate();
        s.velH = 0;
        s.glow = 24;
    }
}
