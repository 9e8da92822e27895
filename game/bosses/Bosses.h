// The bosses.
#pragma once

#include <vector>

#include "game/bosses/BossAnimation.h"
#include "game/bosses/BossPool.h"
#include "game/bosses/BossProjectiles.h"
#include "platform/MacTypes.h"

// Disposes the villain's sounds when they are loaded.
void DisposeMorvask();
// The villain's sounds and music are loaded (LoadMorvask sets it,
// DisposeMorvask clears it).
extern UInt8 mvLoaded;
// The villain in his rooms, and his throne in "Morvask 3".
void LoadMorvask();
void LoadMVThrone();
void DisposeMVThrone();
// 1 while the hero is in one of the shield actions (taking, holding, raising
// or using the shield): the bosses and the hero's own tests count him as in
// play then, though he is not alive while he holds the power up.
UInt8 HeroUsingShield();
// The bucket at the cell tips: its piece is cleared and it pours water.
void DoBucket(SInt32 cell);

// The villain and his mugs in the game view, through the draw primitives (so
// they cast shadows in the shadow pass): sitting on his throne, behind the
// hero, in front of him. Still to come: they draw nothing yet.
void DrawMorvask_Sitting();
void DrawMorvask_Back();
void DrawMorvask();
void DrawMugs();
// The villain's health bar over the top-left corner of the view (never
// mirrored). Still to come: it draws nothing yet.
void DrawMVHealth();

// The villain's answer to a throw: 1 when he and the hero are within 40
// pixels of each other vertically; his guard goes up while he walks. Until
// the villain is built he is never in range and does nothing.
UInt8 MV_CheckRangeV();
void MV_Defend();
// The villain turns to face the hero.
void MV_FaceHero();
// The villain's health changes by `delta`; with `flag` 1 (a fireball) the
// blow cannot bring him down, with 5 (the sword) it can.
void MV_Health(SInt8 delta, SInt8 flag);
// The villain's mug at mugNum, or his knife at bossPowNum, bounces off (hard
// when struck by the hero's weapon).
void BounceMug(UInt8 hard);
void BounceKnife(UInt8 hard);

// What a room's placement asks of the villain and the prince. Until they are
// built each call is kept in bossCALLS ("PlaceMorvask" with its cell,
// "PlaceMorvaskArmor", "PlaceAldous" with its point).
// The villain on his throne at the cell (layer-6 piece 12080).
void PlaceMorvask(SInt32 cell);
// The villain's cursed armour in "The End 2".
void PlaceMorvaskArmor();
// The prince at a room point.
void PlaceAldous(SInt16 h, SInt16 v);
// A stone gargoyle or big bird that broke or left the view is put back:
// the gargoyle into its waiting state, the bird off screen. Until the bosses
// are built each call is kept in bossCALLS ("ResetGargoyle", "ResetBigBird").
class SpriteGH;
void ResetGargoyle(SpriteGH* gargoyle);
void ResetBigBird(SpriteGH* bird);
struct BossCall {
    const char* name;
    SInt32 a, b;
};
extern std::vector<BossCall> bossCALLS;

// A thrown cleaver or knife of _WEAP bounces off: pushed out of `rect` (when
// given) against its motion, sparks at its front, with `sound` the drop
// sound, its horizontal speed reversed and cut to a quarter, vertical speed
// -8, bounced (harmless), timer 10, facing reversed. Until the villain's
// projectiles are built it only keeps its calls: the weapon, the rect (empty
// when none) and the sound flag.
class Weapon;
void BounceCleaver(Weapon* weapon, const Rect* rect, UInt8 sound);
struct BounceCleaverCall {
    const Weapon* weapon;
    Rect rect;
    UInt8 sound;
};
extern std::vector<BounceCleaverCall> bounceCleaverCALLS;

// The cook's knife falls from his hand (still to come: does nothing yet).
void DropKnife(Weapon* knife);

// The bosses' logic ticks that MoveBosses runs, each on the slot at bossNum
// (the villain's and the prince's, and the cursed armour's, on their own).
// Still to come: they do nothing yet.
void MoveMorvask();  // the villain's logic tick
void MoveAldous();  // the prince's logic tick
void MoveGargoyle();  // a gargoyle waiting, flying or burning
void MoveBanshee();  // the banshee
void MoveSkullJaw();  // the skull jaw
void MoveDragon();  // the dragon, awake or asleep
void MoveBigBird();  // the big bird flying or falling
UInt8 MoveBigBirdOffScreen();  // the big bird off screen: 1 ends MoveBosses for the tick
void MoveMorvaskArmor();  // the cursed armour's chase
// The villain's animation tick (still to come: does nothing yet).
void AnimateMorvask();
// The wizard / witch of slot bossNum starts his chant (still to come: nothing yet).
void WizardChant();
void WitchChant();
// One animation step of the wizard / witch of slot bossNum (still to come: nothing yet).
void AnimateWizard();
void AnimateWitch();
// The knife of _BOSSPOW at bossPowNum sticks in the wall it met (still to come: nothing yet).
void StickKnife();
// One animation step of the knife at bossPowNum (still to come: nothing yet).
void AnimateKnife();
// One logic tick of the villain's thrown mugs (still to come: does nothing yet).
void MoveMugs();
// One logic tick of the spell sprite SPELL (still to come: does nothing yet).
void MoveSpells();
// One animation tick of the spell sprite and the dragon's water (still to
// come: does nothing yet).
void AnimateSpells();
