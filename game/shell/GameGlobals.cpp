// Every global below is constructed before main in the order written here;
// keep it that way (the sprite list follows it).
#include "game/shell/GameGlobals.h"

namespace {
constexpr const unsigned char* kUnnamed = "(unnamed)"_p;
}

Hero HERO;
Hero heroSTART;
Hero ALDOUS;
Array<SpriteGH> _PEST(kPestSlots, kUnnamed);
Array<ItemGH> _ITEM(kItemSlots, kUnnamed);
Array<Weapon> _WEAP(kWeapSlots, kUnnamed);
SpriteGH MORVASK;
Array<SpriteGH> _MUG(kMugSlots, kUnnamed);
SpriteGH SPELL, ORB, statPOW;
SpriteGH statARMOR[4];
SpriteGH DOOR, BOLT, SWITCH, BARRIER, WINCH, WATER, TREE;
SpriteGH SUNMOON[2];
SpriteGH trainMARK, exitMARK;
Array<Spark> _SPARK(kSparkSlots, kUnnamed);
Array<Henchman> _HENCH(kHenchSlots, kUnnamed);
Array<SpriteGH> _CROW(kCrowSlots, kUnnamed);
Array<SpriteGH> _SPEC(kSpecSlots, kUnnamed);
Array<SpriteGH> _CLOUD(kCloudSlots, kUnnamed);
Array<SpriteGH> _EXTRA(kExtraSlots, kUnnamed);
Array<SpriteGH> _TRAP(kTrapSlots, kUnnamed);
Array<SpriteGH> _GUARD(kGuardSlots, kUnnamed);
Array<SpriteGH> _ARROW(kArrowSlots, kUnnamed);
Array<SpriteGH> _GDOOR(kGDoorSlots, kUnnamed);
Array<SpriteGH> _ENEMY(kEnemySlots, kUnnamed);
Array<SpriteGH> _BOULD(kBouldSlots, kUnnamed);
Array<SpriteGH> _BROOM(kBroomSlots, kUnnamed);
Array<SpriteGH> _MUTANT(kMutantSlots, kUnnamed);
Array<SpriteGH> _EYE(kEyeSlots, kUnnamed);
Array<SpriteGH> _LIFT(kLiftSlots, kUnnamed);
Array<SpriteGH> _STALAC(kStalacSlots, kUnnamed);
Array<SpriteGH> _EXPL(kExplSlots, kUnnamed);
Array<SpriteGH> _LASER(kLaserSlots, kUnnamed);
Array<SpriteGH> _ROCK(kRockSlots, kUnnamed);
Array<SpriteGH> _FIRE(kFireSlots, kUnnamed);
Array<SpriteGH> _BOMB(kBombSlots, kUnnamed);
Array<SpriteGH> _POWUP(kPowupSlots, kUnnamed);
Array<SpriteGH> _FLY(kFlySlots, kUnnamed);
Array<Boss> _BOSS(kBossSlots, kUnnamed);
Array<SpriteGH> _BOSSPOW(kBossPowSlots, kUnnamed);
Array<SpriteGH> _STAR(kStarSlots, kUnnamed);
Array<SpriteGH> _TORCH(kTorchSlots, kUnnamed);
Array<SpriteGH> skyCLOUD(kSkyCloudSlots, kUnnamed);
FreeSprite freeCHOP, swingBLADE, CATAPULT, cataBOWL, CHAND;
Array<FreeSprite> _ROPE(kRopeSlots, kUnnamed);
Array<Generator> _GENER(kGenerSlots, kUnnamed);
LevelExtra levelEXTRA;
FilePrefs filePREFS;
Level mainLEVEL;
InputData heroINPUT;
InputData inputTRIG;
InputData aldousINPUT;
FileClass gh3LevelsFILE, grafxFILE, heroFOLD, levelsFOLD, levelsFILE, audioFILE, demoFILE, demoFOLD;
SkyInfo skyINFO[4];
Array<Str255> storyTEXT(0, kUnnamed);

ChopInfo CHOP;
Fireplace FPLACE;

SInt8 pestNum, itemNum, weapNum, mugNum;
SInt16 sparkNum;
SInt8 henchNum, crowNum, specNum, cloudNum, extraNum, trapNum, guardNum, enemyNum, bouldNum, broomNum, mutantNum,
    eyeNum, liftNum, stalacNum, explNum, laserNum, rockNum, fireNum, bombNum, powupNum, flyNum, bossNum, bossPowNum,
    starNum, torchNum, ropeNum, generNum, slaveNum, ladderNum;
