// The game's global sprites, fixed-capacity pools and records. All of them
// are constructed before main in the order listed here (one translation
// unit defines them), so the engine's list of all sprites holds the hero
// first, then his start copy, the prince, the pests and so on.
//
// A pool is an Array that never grows or shrinks. Its index global is the
// current slot of a walk: walks run from the top slot down to 0, a slot is in
// use while its sprite is on, and a spawn takes the highest free slot or
// makes nothing when the pool is full (FindFreeSlot).
#pragma once

#include "engine/core/Files.h"
#include "engine/rooms/Levels.h"
#include "engine/core/LinkedList.h"
#include "engine/core/Templates.h"
#include "game/shell/GameRecords.h"
#include "game/shell/SpritesGH.h"
#include "platform/MacTypes.h"

// Pool capacities.
constexpr UInt32 kPestSlots = 36;
constexpr UInt32 kItemSlots = 32;
constexpr UInt32 kWeapSlots = 10;
constexpr UInt32 kMugSlots = 4;
constexpr UInt32 kSparkSlots = 1024;
constexpr UInt32 kHenchSlots = 2;
constexpr UInt32 kCrowSlots = 16;
constexpr UInt32 kSpecSlots = 32;
constexpr UInt32 kCloudSlots = 2;
constexpr UInt32 kExtraSlots = 32;
constexpr UInt32 kTrapSlots = 32;
constexpr UInt32 kGuardSlots = 8;
constexpr UInt32 kArrowSlots = 8;
constexpr UInt32 kGDoorSlots = 8;
constexpr UInt32 kEnemySlots = 16;
constexpr UInt32 kBouldSlots = 8;
constexpr UInt32 kBroomSlots = 12;
constexpr UInt32 kMutantSlots = 8;
constexpr UInt32 kEyeSlots = 2;
constexpr UInt32 kLiftSlots = 16;
constexpr UInt32 kStalacSlots = 24;
constexpr UInt32 kExplSlots = 32;
constexpr UInt32 kLaserSlots = 6;
constexpr UInt32 kRockSlots = 8;
constexpr UInt32 kFireSlots = 16;
constexpr UInt32 kBombSlots = 4;
constexpr UInt32 kPowupSlots = 8;
constexpr UInt32 kFlySlots = 16;
constexpr UInt32 kBossSlots = 3;
constexpr UInt32 kBossPowSlots = 100;
constexpr UInt32 kStarSlots = 50;
constexpr UInt32 kTorchSlots = 8;
constexpr UInt32 kSkyCloudSlots = 16;
constexpr UInt32 kRopeSlots = 2;
constexpr UInt32 kGenerSlots = 16;

// Sprites and pools, in construction order.
extern Hero HERO;
extern Hero heroSTART;  // the hero as he entered the room (the restart state)
extern Hero ALDOUS;     // the prince
extern Array<SpriteGH> _PEST;
extern Array<ItemGH> _ITEM;
extern Array<Weapon> _WEAP;
extern SpriteGH MORVASK;  // the villain
extern Array<SpriteGH> _MUG;
extern SpriteGH SPELL, ORB, statPOW;
extern SpriteGH statARMOR[4];
extern SpriteGH DOOR, BOLT, SWITCH, BARRIER, WINCH, WATER, TREE;
extern SpriteGH SUNMOON[2];
extern SpriteGH trainMARK, exitMARK;
// stopLIST, the room's stoppers, is the engine's (engine/Levels.h).
extern Array<Spark> _SPARK;
extern Array<Henchman> _HENCH;
extern Array<SpriteGH> _CROW;
extern Array<SpriteGH> _SPEC;
extern Array<SpriteGH> _CLOUD;
extern Array<SpriteGH> _EXTRA;
extern Array<SpriteGH> _TRAP;
extern Array<SpriteGH> _GUARD;
extern Array<SpriteGH> _ARROW;  // one per guard: walked with guardNum
extern Array<SpriteGH> _GDOOR;  // one per guard: walked with guardNum
extern Array<SpriteGH> _ENEMY;
extern Array<SpriteGH> _BOULD;
extern Array<SpriteGH> _BROOM;
extern Array<SpriteGH> _MUTANT;
extern Array<SpriteGH> _EYE;
extern Array<SpriteGH> _LIFT;
extern Array<SpriteGH> _STALAC;
extern Array<SpriteGH> _EXPL;
extern Array<SpriteGH> _LASER;
extern Array<SpriteGH> _ROCK;
extern Array<SpriteGH> _FIRE;
extern Array<SpriteGH> _BOMB;
extern Array<SpriteGH> _POWUP;
extern Array<SpriteGH> _FLY;
extern Array<Boss> _BOSS;
extern Array<SpriteGH> _BOSSPOW;
extern Array<SpriteGH> _STAR;
extern Array<SpriteGH> _TORCH;
extern Array<SpriteGH> skyCLOUD;  // walked with a local counter
extern FreeSprite freeCHOP, swingBLADE, CATAPULT, cataBOWL, CHAND;
extern Array<FreeSprite> _ROPE;
extern Array<Generator> _GENER;
extern LevelExtra levelEXTRA;
// The options record of the custom levels file in use.
extern FilePrefs filePREFS;
extern Level mainLEVEL;
extern InputData heroINPUT;
extern InputData inputTRIG;
extern InputData aldousINPUT;
extern FileClass gh3LevelsFILE, grafxFILE, heroFOLD, levelsFOLD, levelsFILE, audioFILE, demoFILE, demoFOLD;
extern SkyInfo skyINFO[4];
extern Array<Str255> storyTEXT;  // sized by the story text

// Plain records, zeroed at start.
extern ChopInfo CHOP;
extern Fireplace FPLACE;

// Pool index globals.
extern SInt8 pestNum, itemNum, weapNum, mugNum;
extern SInt16 sparkNum;
extern SInt8 henchNum, crowNum, specNum, cloudNum, extraNum, trapNum, guardNum, enemyNum, bouldNum, broomNum,
    mutantNum, eyeNum, liftNum, stalacNum, explNum, laserNum, rockNum, fireNum, bombNum, powupNum, flyNum, bossNum,
    bossPowNum, starNum, torchNum, ropeNum, generNum, slaveNum, ladderNum;

// Whether a pool slot is in use: a sprite or spark that is on, a free sprite
// that is active, a generator that is enabled.
template <typename T>
inline bool SlotInUse(const T& slot)
{
    return slot.on != 0;
}
inline bool SlotInUse(const FreeSprite& slot) { return slot.active != 0; }
inline bool SlotInUse(const Generator& slot) { return slot.enabled != 0; }

// A spawn's slot: the highest slot of the pool that is not in use, left in
// the pool's index global. False, with the index at -1, when every slot is in
// use (a full pool makes nothing).
template <typename T, typename Index>
bool FindFreeSlot(Array<T>& pool, Index& index)
{
    for (SInt32 i = SInt32(pool.Size()) - 1; i >= 0; --i) {
        if (!SlotInUse(pool[UInt32(i)])) {
            index = Index(i);
            return true;
        }
    }
    index = Index(-1);
    return false;
}
