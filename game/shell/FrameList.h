// The frame list: every animation of the game is a global array of frames
// whose name ends in FRAME, and SetupFrames registers the 358 arrays in
// frameLIST in one fixed order. An array's place in that order is its frame
// id: the hero's step, every other sprite's action, and the value the room
// data, the creature tables and the sprite code store. The order below is
// therefore fixed; the layouts find their first frame by the array's name,
// which registration stores in the array's first frame.
#pragma once

#include "engine/gfx/Frames.h"
#include "platform/MacTypes.h"

// X(name, frame count) for every frame array, in registration order (the
// frame id is the position in this list).
#define GH3_FRAME_ARRAYS(X) \
    X(noactionFRAME, 1) \
    X(chandelierFRAME, 1) \
    X(mvsitFRAME, 1) \
    X(mvfingersFRAME, 6) \
    X(mvheadFRAME, 3) \
    X(mvthrowrightFRAME, 1) \
    X(mvreachFRAME, 2) \
    X(mvdrinkFRAME, 3) \
    X(mugFRAME, 2) \
    X(mvreachrightFRAME, 1) \
    X(mvreachdownFRAME, 1) \
    X(mvthrowupFRAME, 1) \
    X(mvthrowupleftFRAME, 1) \
    X(mvreachdownleftFRAME, 1) \
    X(mvthrowuprightFRAME, 1) \
    X(mvwalkFRAME, 8) \
    X(mvdefendFRAME, 5) \
    X(mvthrowknifeFRAME, 8) \
    X(mvknifeFRAME, 2) \
    X(knifestickFRAME, 1) \
    X(firefaceFRAME, 1) \
    X(mvhitFRAME, 1) \
    X(mvlungeFRAME, 3) \
    X(mvshakeFRAME, 2) \
    X(mvarmorFRAME, 12) \
    X(candleFRAME, 4) \
    X(mvalertFRAME, 1) \
    X(mvjumpFRAME, 1) \
    X(mvstandFRAME, 1) \
    X(mvlaughFRAME, 2) \
    X(mvthroneTopFRAME, 1) \
    X(mvthroneFRAME, 1) \
    X(b_henchgrabFRAME, 4) \
    X(b_henchswingFRAME, 5) \
    X(b_henchblockFRAME, 1) \
    X(b_henchhitFRAME, 1) \
    X(b_henchhit2FRAME, 1) \
    X(b_henchfallFRAME, 5) \
    X(b_henchthrowFRAME, 6) \
    X(canceliconFRAME, 1) \
    X(handiconFRAME, 2) \
    X(chopgetFRAME, 4) \
    X(chopstrapFRAME, 12) \
    X(choplandFRAME, 1) \
    X(chopflyFRAME, 1) \
    X(chopturnFRAME, 2) \
    X(chopfallFRAME, 1) \
    X(chopleanFRAME, 3) \
    X(chopdieFRAME, 1) \
    X(armleverFRAME, 2) \
    X(armleanFRAME, 3) \
    X(armbombFRAME, 6) \
    X(choplostFRAME, 1) \
    X(chopcrashFRAME, 1) \
    X(bucketFRAME, 7) \
    X(bulkwaterFRAME, 5) \
    X(pourwaterFRAME, 4) \
    X(dragonFRAME, 3) \
    X(dragsleepFRAME, 2) \
    X(drawbridgeFRAME, 11) \
    X(aldousstandFRAME, 1) \
    X(aldousrunFRAME, 8) \
    X(mvexplodeFRAME, 1) \
    X(aldousdizzyFRAME, 8) \
    X(aldousshakeFRAME, 3) \
    X(aldousturnforwFRAME, 2) \
    X(aldousturnbackFRAME, 2) \
    X(aldousrunjumpFRAME, 5) \
    X(aldouslandFRAME, 1) \
    X(aldousjumpFRAME, 6) \
    X(aldousropeclimbFRAME, 4) \
    X(shipsideFRAME, 1) \
    X(mvglowFRAME, 1) \
    X(aldousstanceFRAME, 2) \
    X(endshipFRAME, 1) \
    X(sailsFRAME, 1) \
    X(hullsplashFRAME, 1) \
    X(shipropesFRAME, 1) \
    X(guardwalkFRAME, 8) \
    X(boulderFRAME, 4) \
    X(broomFRAME, 12) \
    X(mutwalkFRAME, 8) \
    X(mutwaveFRAME, 2) \
    X(mutjumpFRAME, 2) \
    X(mutdieFRAME, 7) \
    X(mutslideFRAME, 1) \
    X(mutlandFRAME, 1) \
    X(mutclimbFRAME, 5) \
    X(mutfallFRAME, 3) \
    X(guardfallFRAME, 4) \
    X(burneyeFRAME, 4) \
    X(eyelookFRAME, 9) \
    X(eyeblinkFRAME, 3) \
    X(eyefireFRAME, 4) \
    X(snaketwistFRAME, 4) \
    X(snakefallFRAME, 1) \
    X(snakeFRAME, 3) \
    X(snakelandFRAME, 1) \
    X(snakeclimbFRAME, 1) \
    X(splatFRAME, 5) \
    X(vultdiveFRAME, 4) \
    X(vultflapFRAME, 6) \
    X(vultsplatFRAME, 5) \
    X(vultfallFRAME, 1) \
    X(gargflapFRAME, 4) \
    X(gargclawFRAME, 2) \
    X(bathangFRAME, 2) \
    X(batflapFRAME, 3) \
    X(batdeadFRAME, 1) \
    X(ratwalkFRAME, 4) \
    X(ratfallFRAME, 2) \
    X(mosquitoFRAME, 2) \
    X(slaveheadFRAME, 5) \
    X(barrelFRAME, 4) \
    X(gargflameFRAME, 5) \
    X(aciddropFRAME, 4) \
    X(acidpuddleFRAME, 4) \
    X(barrsplatFRAME, 5) \
    X(mutthrowFRAME, 4) \
    X(bigbirdFRAME, 2) \
    X(bbirddeadFRAME, 3) \
    X(eyeopenFRAME, 1) \
    X(killbirdFRAME, 2) \
    X(bookFRAME, 4) \
    X(hogrunFRAME, 8) \
    X(mutchuteFRAME, 3) \
    X(mutchutefloatFRAME, 5) \
    X(mutchuteripFRAME, 6) \
    X(plantpodFRAME, 6) \
    X(arrowFRAME, 1) \
    X(arrowstickFRAME, 3) \
    X(whitebirdFRAME, 2) \
    X(medusaFRAME, 4) \
    X(fbringFRAME, 4) \
    X(bansheeFRAME, 4) \
    X(bansharmFRAME, 2) \
    X(logrollFRAME, 4) \
    X(drumFRAME, 4) \
    X(buckethopFRAME, 3) \
    X(bottleFRAME, 4) \
    X(bottleslideFRAME, 4) \
    X(spiderFRAME, 2) \
    X(spiderdropFRAME, 1) \
    X(spiderfallFRAME, 1) \
    X(spiderdeadFRAME, 1) \
    X(crowfaceFRAME, 4) \
    X(crowfallFRAME, 1) \
    X(crowsplatFRAME, 3) \
    X(crowsitFRAME, 4) \
    X(crowflyFRAME, 2) \
    X(grubfallFRAME, 1) \
    X(grubFRAME, 4) \
    X(chandcrashFRAME, 1) \
    X(gianttreeFRAME, 4) \
    X(standFRAME, 1) \
    X(runFRAME, 8) \
    X(runjumpFRAME, 5) \
    X(landFRAME, 1) \
    X(jumpFRAME, 6) \
    X(climbFRAME, 3) \
    X(endclimbFRAME, 4) \
    X(downstairFRAME, 8) \
    X(upstairFRAME, 8) \
    X(midairFRAME, 3) \
    X(fallFRAME, 4) \
    X(deadFRAME, 2) \
    X(dizzyFRAME, 8) \
    X(shakeFRAME, 3) \
    X(fallforwFRAME, 4) \
    X(fallbackFRAME, 4) \
    X(getupFRAME, 3) \
    X(rollFRAME, 1) \
    X(duckFRAME, 3) \
    X(swingFRAME, 5) \
    X(pickupFRAME, 2) \
    X(slideFRAME, 1) \
    X(pullchainFRAME, 3) \
    X(pullswitchFRAME, 5) \
    X(ropeclimbFRAME, 4) \
    X(ropeturnFRAME, 1) \
    X(ropegrabFRAME, 1) \
    X(opendoorFRAME, 2) \
    X(armaimFRAME, 16) \
    X(crawlFRAME, 4) \
    X(dturnforwFRAME, 2) \
    X(dturnbackFRAME, 2) \
    X(crawlenterFRAME, 3) \
    X(herohangFRAME, 2) \
    X(orbgetFRAME, 15) \
    X(turnforwFRAME, 2) \
    X(turnbackFRAME, 2) \
    X(reachFRAME, 2) \
    X(sidestepFRAME, 3) \
    X(swingmstarFRAME, 4) \
    X(putawayFRAME, 3) \
    X(enterdoorFRAME, 5) \
    X(liftFRAME, 2) \
    X(weapstandFRAME, 1) \
    X(armstillFRAME, 1) \
    X(standupFRAME, 2) \
    X(dustoffFRAME, 4) \
    X(reachpocketFRAME, 6) \
    X(giveupFRAME, 2) \
    X(getweapFRAME, 3) \
    X(weaprunFRAME, 8) \
    X(weapswingFRAME, 5) \
    X(weapduckFRAME, 2) \
    X(rockFRAME, 1) \
    X(throwrockFRAME, 4) \
    X(throwemptyFRAME, 4) \
    X(storeweapFRAME, 3) \
    X(rolloffFRAME, 2) \
    X(flyingFRAME, 2) \
    X(duckpickupFRAME, 2) \
    X(shieldstandFRAME, 1) \
    X(shieldgetFRAME, 4) \
    X(shieldholdFRAME, 3) \
    X(hangbarFRAME, 3) \
    X(legshangFRAME, 3) \
    X(legsdangleFRAME, 3) \
    X(bladehangFRAME, 4) \
    X(weapblockFRAME, 2) \
    X(weaphitFRAME, 1) \
    X(hitwallFRAME, 4) \
    X(bumpwallFRAME, 3) \
    X(rolloff_FRAME, 2) \
    X(bumpheadFRAME, 8) \
    X(hitheadFRAME, 3) \
    X(downclimbFRAME, 2) \
    X(shieldturnFRAME, 1) \
    X(usekeyFRAME, 4) \
    X(placebombFRAME, 6) \
    X(stanceFRAME, 10) \
    X(runenterFRAME, 5) \
    X(shielduseFRAME, 4) \
    X(chainFRAME, 3) \
    X(eswitchFRAME, 5) \
    X(fireFRAME, 4) \
    X(splashFRAME, 8) \
    X(doorFRAME, 8) \
    X(stalacFRAME, 2) \
    X(stalcrushFRAME, 4) \
    X(platformFRAME, 2) \
    X(skeletonFRAME, 1) \
    X(bombFRAME, 6) \
    X(fizzleFRAME, 4) \
    X(boltFRAME, 9) \
    X(lockFRAME, 1) \
    X(spikesFRAME, 8) \
    X(chainliftFRAME, 1) \
    X(divideFRAME, 6) \
    X(puffFRAME, 8) \
    X(shockFRAME, 1) \
    X(burnFRAME, 1) \
    X(bonesFRAME, 8) \
    X(teleportFRAME, 12) \
    X(bombfireFRAME, 5) \
    X(bombexplFRAME, 3) \
    X(powerFRAME, 4) \
    X(trapdoorFRAME, 1) \
    X(slideplatFRAME, 7) \
    X(weightFRAME, 1) \
    X(mstarFRAME, 8) \
    X(mstarfloorFRAME, 1) \
    X(bombfallFRAME, 2) \
    X(mothFRAME, 2) \
    X(smokepuffFRAME, 8) \
    X(smokecloudFRAME, 8) \
    X(halforbFRAME, 1) \
    X(platcrushFRAME, 8) \
    X(logfloatFRAME, 1) \
    X(logfallFRAME, 10) \
    X(gateFRAME, 1) \
    X(treeliftFRAME, 1) \
    X(weaponFRAME, 6) \
    X(armorFRAME, 4) \
    X(tombstoneFRAME, 1) \
    X(sidegateFRAME, 1) \
    X(spikewallFRAME, 1) \
    X(wallclockFRAME, 1) \
    X(rockliftFRAME, 1) \
    X(henchstandFRAME, 2) \
    X(henchfallFRAME, 5) \
    X(henchgetupFRAME, 6) \
    X(henchthrowFRAME, 5) \
    X(henchwhipFRAME, 6) \
    X(s_henchrestFRAME, 4) \
    X(s_henchlookFRAME, 4) \
    X(s_henchgrabFRAME, 4) \
    X(s_henchblockFRAME, 1) \
    X(s_henchswingFRAME, 5) \
    X(s_henchhitFRAME, 1) \
    X(s_henchfallFRAME, 5) \
    X(s_henchhit2FRAME, 1) \
    X(s_henchstandFRAME, 2) \
    X(skulljawFRAME, 1) \
    X(sunFRAME, 1) \
    X(moonFRAME, 1) \
    X(cloudFRAME, 3) \
    X(lightCloudFRAME, 3) \
    X(flashFRAME, 1) \
    X(dragfireFRAME, 1) \
    X(glowFRAME, 1) \
    X(orbFRAME, 1) \
    X(orbshineFRAME, 1) \
    X(laserFRAME, 2) \
    X(smallfireFRAME, 1) \
    X(fireballFRAME, 4) \
    X(stoneballFRAME, 4) \
    X(horizonFRAME, 1) \
    X(planetFRAME, 1) \
    X(shipFRAME, 2) \
    X(flagFRAME, 10) \
    X(gearsFRAME, 4) \
    X(boatFRAME, 1) \
    X(hayFRAME, 5) \
    X(whipFRAME, 16) \
    X(ropewinchFRAME, 8) \
    X(dropropeFRAME, 1) \
    X(brickFRAME, 4) \
    X(maceFRAME, 17) \
    X(shovelFRAME, 17) \
    X(ropeFRAME, 1) \
    X(markerFRAME, 16) \
    X(exitmarkFRAME, 1) \
    X(hammerFRAME, 17) \
    X(knifeFRAME, 2) \
    X(steelballFRAME, 4) \
    X(swordFRAME, 17) \
    X(swingbladeFRAME, 1) \
    X(catapultFRAME, 1) \
    X(cogwheelFRAME, 3) \
    X(catabowlFRAME, 1) \
    X(stoneFRAME, 4) \
    X(crossbowFRAME, 5) \
    X(squaredoorFRAME, 8) \
    X(moongateFRAME, 12) \
    X(secretdoorFRAME, 1) \
    X(breakbrickFRAME, 1) \
    X(slotsFRAME, 3) \
    X(treasureFRAME, 1) \
    X(trophyFRAME, 2) \
    X(glassFRAME, 4) \
    X(woodFRAME, 4) \
    X(leafFRAME, 1) \
    X(pounderFRAME, 1) \
    X(tentacleFRAME, 4) \
    X(torchFRAME, 4) \
    X(flameFRAME, 4) \
    X(witchstirFRAME, 5) \
    X(witchcastFRAME, 4) \
    X(witchspoonFRAME, 5) \
    X(wizchantFRAME, 9) \
    X(wizreadFRAME, 3) \
    X(wizpageFRAME, 8) \
    X(wizcastFRAME, 5) \
    X(wizzapFRAME, 1) \
    X(wizmagicFRAME, 4)

#define GH3_DECLARE_FRAME_ARRAY(name, count) extern Frame name[count];
GH3_FRAME_ARRAYS(GH3_DECLARE_FRAME_ARRAY)
#undef GH3_DECLARE_FRAME_ARRAY

// The frame id of every array: noactionFRAME_ID is 0, wizmagicFRAME_ID 357.
enum FrameId : SInt16 {
#define GH3_FRAME_ID(name, count) name##_ID,
    GH3_FRAME_ARRAYS(GH3_FRAME_ID)
#undef GH3_FRAME_ID
    kFrameArrayCount
};

// The frames of all arrays together.
#define GH3_FRAME_COUNT_TERM(name, count) +count
constexpr SInt32 kFrameTotal = 0 GH3_FRAME_ARRAYS(GH3_FRAME_COUNT_TERM);
#undef GH3_FRAME_COUNT_TERM

constexpr SInt16 kFrameListSize = 360;  // slots of frameLIST; the last two stay empty

// The first frame of each registered array, by frame id.
extern Frame* frameLIST[kFrameListSize];
// How many arrays are registered (the next free id): 0 until SetupFrames,
// kFrameArrayCount after it.
extern SInt16 curFrame;

// Registers every frame array in the order of GH3_FRAME_ARRAYS: its first
// frame goes into frameLIST, and it takes its own name, array size and frame
// count; frameLIST becomes the engine's frame list (APPL.frameList). Starts
// again from id 0 when called a second time.
void SetupFrames();
