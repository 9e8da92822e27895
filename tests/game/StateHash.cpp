#include "tests/game/StateHash.h"

#include "engine/app/Demo.h"
#include "game/frontend/FrontEnd.h"
#include "game/rooms/PieceTags.h"
#include "game/shell/Camera.h"
#include "game/shell/GameScreen.h"
#include "game/shell/InputHooks.h"

namespace replay {

UInt64 TickHash()
{
    StateHash s;
    s.All(mainSEED, mainDEMO.position, theMOUSE, oldMOUSE);

    s.All(Point(CAM), CAM.limitH, CAM.limitV, CAM.velH, CAM.velV, CAM.stateH, CAM.stateV, CAM.accelH, CAM.accelV,
          CAM.speedLimit, CAM.lookMaxH, CAM.lookMaxV, CAM.lookH, CAM.lookV, CAM.lookGainH, CAM.lookGainV, CAM.bounds);
    SInt16 viewX = 0, viewY = 0;
    mainLEVEL.GetXY(&viewX, &viewY);
    s.All(viewLOC, scrollDIR, mountainsLOC, mountainsOffset, viewX, viewY);

    const InputData& in = heroINPUT;
    s.All(in.left, in.right, in.up, in.down, in.jump, in.shoot, in.action, in.actionLatch, in.duck, in.aimUp,
          in.aimDown, in.aimStep, in.teleport, in.weapon, in.pause, in.escape, in.aimV, in.aimH);

    s.All(gamePLAY, gameOVER, gamePAUSE, gameQUIT, gameSAVE, inputsLOCK, confirmQuit, morvaskDEFEAT, storyMODE,
          shakeCOUNT, shakeDIR, deathExtend);
    // The stories and the ending.
    s.All(mvStartStory, mvEndStory, storyTextNUM, morvaskEndSTAGE, perrinEndSTAGE, endGameTIME, armorChase, whiteFade);
    // The letterbox and the typing of its story.
    s.All(letterboxOn, storyTextSIZE, storyTextDELAY, storyTextPAUSE);
    // The markers: their fades (alpha and fade level), bob speeds and bounds.
    for (const SpriteGH* marker : {&exitMARK, &trainMARK}) {
        s.Add(marker->on);
        if (marker->on) {
            AddSprite(s, *marker);
            s.Add(marker->extraFlags[0]);
        }
    }

    const Hero& hero = HERO;
    s.All(hero.rect, hero.realRect, hero.oldRect, hero.action, hero.prevAction, hero.queuedStep, hero.stepCount,
          hero.frameIndex, hero.facing, hero.flipH, hero.on, hero.alive, hero.health, hero.velH, hero.velV, hero.posH,
          hero.posV, hero.gravity, hero.conditionFlags, hero.actionFlags);

    // His move deltas too (the interpolation's): unlike other sprites' they
    // start from 0 in every room.
    AddSprite(s, hero);
    s.All(hero.fadeAlpha, hero.moveDeltaH, hero.moveDeltaV);
    // The spells' holds and shakes: his action code (5 held by a chant, 356
    // zapped or vanished), the shake's second timer, his queued step.
    s.All(hero.actionCode, hero.timer2, hero.nextAction);
    for (const SpriteGH* single :
         {&SPELL, &ORB, &MORVASK, &SUNMOON[0], &SUNMOON[1], &DOOR, &BOLT, &SWITCH, &BARRIER, &WINCH, &TREE, &WATER}) {
        s.Add(single->on);
        if (single->on) AddSprite(s, *single);
    }
    AddCreaturePool(s, _PEST);
    AddGenerators(s, _GENER);
    AddPool(s, _ITEM);
    AddPool(s, _WEAP);
    AddPool(s, _MUG);
    AddCreaturePool(s, _HENCH);
    AddCreaturePool(s, _CROW);
    AddPool(s, _EXTRA);
    AddPool(s, _TRAP);
    AddCreaturePool(s, _GUARD);
    AddCreaturePool(s, _ARROW);
    AddCreaturePool(s, _GDOOR);
    AddCreaturePool(s, _ENEMY);
    AddCreaturePool(s, _BROOM);
    AddCreaturePool(s, _MUTANT);
    AddCreaturePool(s, _EYE, true);
    AddPool(s, _LIFT);
    AddPool(s, _ROCK);
    AddCreaturePool(s, _FIRE);
    AddPool(s, _BOMB);
    AddPool(s, _POWUP);
    AddPool(s, _BOSS);
    // The bosses' own fields: what the witch's stirring leads to, her stone
    // ball thrown (mode), the spell sprite a wizard or witch holds; the
    // flying bosses' and the skull jaw's attack, carrying and landed flags,
    // state, timers, speeds, heading, descent, clip and what they carry; the
    // room's carried flag, and its bird countdown while it has a big bird
    // (the room entry sets it). The wizard's sparkles are the drawing's and
    // are left out.
    bool bird = false;
    for (UInt32 i = 0; i < _BOSS.Size(); ++i) {
        const Boss& b = _BOSS[i];
        if (!b.on) continue;
        s.All(i, b.prevAction, b.nextAction, b.timer2, b.marked, b.mode, b.burning, b.queuedStep, b.speed, b.angle,
              b.vDirection, b.targetDV, b.zoneFlag, UInt8(b.heldSprite == &SPELL), LinkId(b.heldSprite));
        // A reset keeps the clip; the big bird's entry sets it.
        if (b.action == bigbirdFRAME_ID || b.action == bbirddeadFRAME_ID) s.Add(b.clipRect);
        bird = bird || b.action == bigbirdFRAME_ID || b.action == bbirddeadFRAME_ID || b.action == -2;
    }
    s.Add(levelEXTRA.heroCarried);
    if (bird) s.All(levelEXTRA.bigBirdTimer, levelEXTRA.bigBirdPeriod, levelEXTRA.bigBirdPlaced);
    // The spell sprite's own fields: the fireball's follow flag, the
    // flicker, the zap's toggle, the stone ball's previous action.
    if (SPELL.on) s.All(SPELL.kind, SPELL.wasHit, SPELL.timer2, SPELL.prevAction);
    AddPool(s, _STAR);
    AddPool(s, skyCLOUD);
    AddPool(s, _SPEC);
    AddPool(s, _CLOUD);
    for (UInt32 i = 0; i < _CLOUD.Size(); ++i)
        if (_CLOUD[i].on) s.All(_CLOUD[i].wasHit, _CLOUD[i].timer2);
    // The clouds' shared step counter, and the hero's second timer a bolt on
    // his raised shield sets.
    s.All(levelEXTRA.lightningCount, HERO.timer2);
    AddPool(s, _FLY);
    for (UInt32 i = 0; i < _FLY.Size(); ++i)
        if (_FLY[i].on) s.All(_FLY[i].glow, _FLY[i].mode, _FLY[i].generator);
    // The slot machines' reels clip, switch and prize.
    for (UInt32 i = 0; i < _EXTRA.Size(); ++i)
        if (_EXTRA[i].on && _EXTRA[i].action == slotsFRAME_ID)
            s.All(_EXTRA[i].clipRect, _EXTRA[i].cell, _EXTRA[i].switchNumber, _EXTRA[i].kind);
    AddPool(s, _TORCH);
    // The dragons' own fields, the tipping buckets' cells, the water
    // columns' falling flags and splash waits, and the bucket-busy flag.
    for (UInt32 i = 0; i < _BOSS.Size(); ++i) {
        const Boss& b = _BOSS[i];
        if (b.on && (b.action == dragonFRAME_ID || b.action == dragsleepFRAME_ID))
            s.All(i, b.mode, b.bounced, b.targetSpeed, b.timer2, b.prevAction, b.homeRect, b.auxRect,
                  UInt8(b.channel != nullptr));
    }
    for (UInt32 i = 0; i < _TRAP.Size(); ++i)
        if (_TRAP[i].on && _TRAP[i].action == bucketFRAME_ID) s.All(i, _TRAP[i].homeIndex);
    for (UInt32 i = 0; i < _SPEC.Size(); ++i)
        if (_SPEC[i].on && _SPEC[i].action == pourwaterFRAME_ID) s.All(i, _SPEC[i].marked, _SPEC[i].timer2);
    s.Add(levelEXTRA.bucketPouring);
    AddPool(s, _STALAC);
    AddPool(s, _EXPL);
    AddCreaturePool(s, _BOULD);
    AddCreaturePool(s, _BOSSPOW);
    AddSparks(s, _SPARK);
    AddPool(s, _LASER);
    s.All(laserTIMER.on, laserTIMER.countdown, laserTIMER.cyclePause, laserTIMER.spacing, laserTIMER.current,
          laserTIMER.count, laserTIMER.order, laserTIMER.step);
    const Slaves& slaves = SLAVES;
    s.All(slaves.heads, slaves.trigger, slaves.pose, slaves.poseDir, slaves.countdown, slaves.present, slaves.swing,
          slaves.state);
    for (UInt32 i = 0; i < _ROPE.Size(); ++i) AddFreeSprite(s, _ROPE[i]);
    for (const FreeSprite* f : {&swingBLADE, &CHAND, &CATAPULT, &cataBOWL, &freeCHOP}) AddFreeSprite(s, *f);
    // The wreck's clip (swamp water cuts it off under the surface) and the
    // machine's drift and drift target, which its crash stills.
    if (freeCHOP.active) s.All(freeCHOP.clipRect, UInt8(freeCHOP.clip != nullptr));
    s.All(CHOP.drift, CHOP.driftTarget);

    s.All(gameTIME.hour, gameTIME.minute, gameTIME.second, heroFILE.day, timeINFO.running, timeINFO.starsShown,
          prevSkyNum, nextSkyNum, skyFade, roosterDelay);
    // The end rooms' ocean ripples once a tick.
    for (const RippleInfo& band : endWATER.band) s.All(band.target, band.velocity, band.phase, band.scale);

    // Lives lost rather than lives left: the profile's maximum is not part
    // of the session.
    s.All(SInt8(heroFILE.MaxLives() - heroFILE.info.currentLives), levelEXTRA.fireHeat, levelEXTRA.fireCool,
          statusBAR.blink);
    // The powers the rings light, and the status bar's power sprite, which
    // lets a new power light only once it is still.
    s.All(heroFILE.powers, statPOW.on);
    if (statPOW.on) AddSprite(s, statPOW);
    // The prince (as the hero, with his queued step and action code), his
    // scripted input and the ending script's stages and clocks.
    const Hero& prince = ALDOUS;
    s.Add(prince.on);
    if (prince.on) {
        AddSprite(s, prince);
        s.All(prince.prevAction, prince.nextAction, prince.actionCode, prince.wallOffset, prince.conditionFlags,
              prince.actionFlags);
    }
    const InputData& led = aldousINPUT;
    s.All(led.left, led.right, led.jump, led.down);
    s.All(endGameSTAGE, aldousEndSTAGE, endStageTICKS);
    // The training lesson: its stage, counts, timer, gates and marks.
    const HelpSystem& help = helpSYST;
    s.All(help.active, help.stage, help.subCount, help.delay, help.shown, help.stocked, help.duckDone, help.swingDone,
          help.blockDone, help.standJumpDone, help.runJumpDone, help.duckJumpDone);
    for (int bit = 0; bit < kTrainingGates; ++bit) s.Add(help.*TrainingGate(bit));
    return s.Value();
}

}  // namespace replay
