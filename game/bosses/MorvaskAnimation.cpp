// The villain's animation tick and the throne room's two stories.
#include "game/bosses/MorvaskAnimation.h"

#include "engine/app/Demo.h"
#include "engine/core/Appl.h"
#include "engine/core/Geometry.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/Gargoyle.h"
#include "game/bosses/MorvaskMoves.h"
#include "game/bosses/Mugs.h"
#include "game/bosses/Villain.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/InputHooks.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr UInt8 kBlinkCycle = 6;
constexpr UInt16 kHeadPart = 0, kFingersPart = 1;
constexpr SInt8 kLastHeadFrame = 2, kLastFingersFrame = 5;
// The throw sound is played at full volume through the screen rect.
constexpr SInt16 kThrowVolume = 255;

SpriteGH& Villain()
{
    return MORVASK;
}

bool IsStone(const SpriteGH& s)
{
    return stoneTABLE && s.lookup == stoneTABLE;
}

SInt8 AimSector()
{
    return SInt8(Villain().counter);
}

// The next frame by his animation direction, align point p kept.
void NextFrame(SpriteGH& s, SInt8 p)
{
    AlignNextStep(&s, p, -1);
}

// Frame f of `action`, aligned on point 3.
void Aligned(SpriteGH& s, SInt16 action, SInt8 f)
{
    AlignNextAction(&s, action, f, 3, -1);
}

// The throw itself: his throwing frame, and the mug leaves his hand.
void Throw(SpriteGH& s, SInt16 action)
{
    Aligned(s, action, 0);
    s.stepCount = 1;
    ThrowMug(AimSector());
}

// The aim toward the hero while he sits: eight sectors of 45 degrees, the
// first centred on the right.
void Aim(SpriteGH& s)
{
    const SInt16 angle =
        AngleFromCoords(CentreX(s.realRect), CentreY(s.realRect), CentreX(HERO.rect), CentreY(HERO.rect));
    s.counter = UInt16(((angle + 22) % 360) / 45);
}

void OpeningStory()
{
    StoryMode(1);
    storyTextNUM = 0;
    morvaskEndSTAGE = 0;
    perrinEndSTAGE = 0;
    DisableGargoyle();
    morvaskDEFEAT = 0;
    inputsLOCK = 0;
    mvStartStory = 1;
}

void ClosingStory(SpriteGH& s)
{
    if (s.timer > 0) --s.timer;
    if (s.timer != 0) return;
    ClearStoryText();
    if (mainDEMO.GetState() == Demo::kRecording) APPL.SaveDemo();
    StoryMode(1);
    storyTextNUM = 1;
    morvaskEndSTAGE = 0;
    perrinEndSTAGE = 0;
    morvaskDEFEAT = 0;
    inputsLOCK = 0;
    mvEndStory = 1;
}

// While the opening story runs he turns his head once and drums his
// fingers; the first input ends the story and lets the gargoyles fly.
void Idle(SpriteGH& s)
{
    if (AnyInput()) {
        StoryMode(0);
        EnableGargoyle();
        inputsLOCK = 0;
    }
    SpritePart& head = s.parts[kHeadPart];
    if (head.on && head.action == mvheadFRAME_ID) {
        if (head.stepCount > 0)
            --head.stepCount;
        else if (head.frameIndex < kLastHeadFrame)
            ++head.frameIndex;
    }
    SpritePart& fingers = s.parts[kFingersPart];
    if (fingers.on && fingers.action == mvfingersFRAME_ID) {
        if (fingers.stepCount > 0) {
            --fingers.stepCount;
        } else if (fingers.frameIndex < kLastFingersFrame) {
            ++fingers.frameIndex;
        } else {
            fingers.stepCount = GameSecs(float(1 + (UInt32(SubRandom()) & 1)));
            fingers.frameIndex = 0;
        }
    }
}

// The last drinking frame: the throw sound and the wind-up toward the hero.
void WindUp(SpriteGH& s)
{
    PlaySound_GH3(&morvaskSND[5], NextChan(), &s.rect, kThrowVolume, 60, 0, 0);
    switch (AimSector()) {
    case 0:
    case 1:
    case 2: Aligned(s, mvreachFRAME_ID, 1); break;
    case 3:
    case 4: Aligned(s, mvreachrightFRAME_ID, 0); break;
    case 5:
        Aligned(s, mvreachdownFRAME_ID, 0);
        s.timer3 = 1;
        break;
    case 6:
        Aligned(s, mvreachdownFRAME_ID, 0);
        s.timer3 = 0;
        break;
    default: Aligned(s, mvreachdownleftFRAME_ID, 0); break;
    }
    s.mode = 1;
    s.animDir = 1;
    s.stepCount = 1;
}

void Reach(SpriteGH& s)
{
    if (s.mode == 0) {
        if (s.frameIndex > 0)
            Aligned(s, mvdrinkFRAME_ID, 0);
        else
            NextFrame(s, 3);
        s.stepCount = 1;
    } else if (s.prevAction == mvreachrightFRAME_ID) {
        MV_Sit();
    } else {
        Throw(s, mvthrowrightFRAME_ID);
    }
}

void Drink(SpriteGH& s)
{
    if (s.animDir == 1) {
        NextFrame(s, 3);
        s.stepCount = 1;
        if (s.frameIndex == 2) s.animDir = -1;
    } else if (s.frameIndex > 0) {
        NextFrame(s, 3);
        s.stepCount = 1;
    } else {
        WindUp(s);
    }
}

void Walk(SpriteGH& s)
{
    if (s.frameIndex > 6)
        AlignNextStep(&s, 3, 0);
    else
        NextFrame(s, 3);
    if (s.frameIndex == 0)
        PlayLevelSound_GH3(&mvfootstepSND[0], NextChan(), &s.rect, 255, 60, 0, 0);
    else if (s.frameIndex == 4)
        PlayLevelSound_GH3(&mvfootstepSND[1], NextChan(), &s.rect, 255, 60, 0, 0);
    s.stepCount = 1;
}

void Defend(SpriteGH& s)
{
    NextFrame(s, 3);
    if (s.frameIndex == 0 || s.frameIndex == 4) s.animDir = SInt8(-s.animDir);
    s.stepCount = 3;
    MV_AlignFireFace();
}

void ThrowKnife(SpriteGH& s)
{
    if (s.frameIndex > 6) {
        MV_Defend();
        return;
    }
    NextFrame(s, 6);
    if (s.frameIndex == 6) {
        PlayLevelSound_GH3(&arrowSND, NextChan(), &s.rect, 255, 60, 0, 0);
    } else if (s.frameIndex == 7) {
        MV_ThrowKnife();
        s.stepCount = 4;
    }
}

void Lunge(SpriteGH& s)
{
    if (s.frameIndex == 0 && s.animDir == -1) {
        if (Act(kActStunned))
            MV_Defend();
        else
            MV_Walk();
        return;
    }
    NextFrame(s, 6);
    if (s.frameIndex == 2) {
        // He holds the thrust for a second.
        s.animDir = -1;
        s.stepCount = GameSecs(1);
    }
}

void Shake(SpriteGH& s)
{
    if (s.timer == 0) {
        MV_Lunge();
        return;
    }
    s.frameIndex = SInt8(1 - s.frameIndex);
    AlignNextStep(&s, 6, s.frameIndex);
    --s.timer;
}

void Laugh(SpriteGH& s)
{
    s.frameIndex = SInt8(1 - s.frameIndex);
    s.stepCount = 1;
    if (storyMODE && AnyInput()) {
        inputsLOCK = 1;
        SendGargoyle();
    }
}

}  // namespace

void AnimateMorvask()
{
    mvhealthBlink = mvhealthBlink < kBlinkCycle ? UInt8(mvhealthBlink + 1) : 0;
    SpriteGH& s = Villain();
    if (s.on && !mvStartStory) OpeningStory();
    if (s.on && s.action == mvlaughFRAME_ID && !mvEndStory) ClosingStory(s);
    if (!s.on || IsStone(s)) return;
    if (s.action != mvjumpFRAME_ID && !s.marked) Aim(s);
    if (s.action == mvdefendFRAME_ID) MV_FaceHero();
    if (s.stepCount > 0) {
        --s.stepCount;
        return;
    }
    switch (s.action) {
    case mvsitFRAME_ID:
        if (!storyMODE) {
            // The mug cycle starts: he reaches for his mug.
            Aligned(s, mvreachFRAME_ID, 0);
            s.stepCount = 1;
        } else {
            Idle(s);
        }
        break;
    case mvthrowrightFRAME_ID:
    case mvthrowupFRAME_ID:
    case mvthrowupleftFRAME_ID:
    case mvthrowuprightFRAME_ID: MV_Sit(); break;
    case mvreachFRAME_ID: Reach(s); break;
    case mvdrinkFRAME_ID: Drink(s); break;
    case mvreachrightFRAME_ID: Throw(s, mvreachFRAME_ID); break;
    case mvreachdownFRAME_ID: Throw(s, s.timer3 == 1 ? mvthrowupleftFRAME_ID : mvthrowupFRAME_ID); break;
    case mvreachdownleftFRAME_ID: Throw(s, mvthrowuprightFRAME_ID); break;
    case mvwalkFRAME_ID: Walk(s); break;
    case mvdefendFRAME_ID: Defend(s); break;
    case mvthrowknifeFRAME_ID: ThrowKnife(s); break;
    case mvhitFRAME_ID:
        AlignNextAction(&s, mvdefendFRAME_ID, 3, 6, -1);
        // The fire face stays on his face.
        AlignSprite(s.heldSprite, 2, &s, 2);
        break;
    case mvlungeFRAME_ID: Lunge(s); break;
    case mvshakeFRAME_ID: Shake(s); break;
    case mvlaughFRAME_ID: Laugh(s); break;
    default: break;
    }
}
