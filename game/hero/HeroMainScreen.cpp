// The hero of the main screen: he stands before the castle looking about;
// when the player starts the game he turns to the castle door and, once it is
// open, runs in, shrinking and darkening into the distance, and the game
// begins in "Ante Room ll"; when the player chooses training he turns left
// and runs off the screen into "Perrin's House".
#include <algorithm>

#include "engine/app/Screens.h"
#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomLinks.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/Startup.h"

namespace {

constexpr UInt8 kChoseGame = 1;
constexpr UInt8 kChoseTraining = 2;
constexpr SInt8 kDoorOpenFrame = 10;    // the castle door's open frame
constexpr SInt16 kCastleRunSteps = 48;  // steps of the run before the game starts
constexpr SInt16 kFootstepsFade = 40;   // step of the run his footsteps fall silent at
constexpr SInt16 kRunDarkens = 328;     // bottom above which he darkens
constexpr SInt16 kRunOffFades = 128;    // right edge left of which he fades

// The brightness into the colour's red, green and blue.
void SetBrightness(Hero& hero, SInt8 level)
{
    hero.fadeLevel = UInt8(level);
    hero.spriteColor.SetBright(level);
}

// The game screen opens in `room`.
void OpenGameIn(const unsigned char* room)
{
    CopyString(room, gotoLevelNAME);
    OpenScreen(&gameSCREEN, false);
}

}  // namespace

void HeroSteps_Stance()
{
    Hero& h = HERO;
    if (h.timer) {
        --h.timer;
    } else {
        h.stanceTarget = h.entryChoice == kChoseTraining ? 0 : 2;
        // Idle, he now and then looks to one side for a while.
        const bool roll = UInt32(SubRandom()) % 10 == 0;
        if (roll && h.frameIndex == 2 && h.entryChoice == 0) {
            h.stanceTarget = (SubRandom() & 1) ? 4 : 0;
            h.timer = 20;
        }
    }
    if (h.frameIndex < h.stanceTarget)
        ++h.frameIndex;
    else if (h.frameIndex > h.stanceTarget)
        --h.frameIndex;
    if (h.frameIndex == 1 || h.frameIndex == 3) {
        h.facing = 0;
    } else {
        // A resting frame shows two ticks.
        h.facing = h.facing == 0 ? 1 : 0;
        h.stepCount = 1;
    }
    if (h.entryChoice == kChoseGame && h.frameIndex == 2 && DOOR.on && DOOR.frameIndex == kDoorOpenFrame)
        EnterCastle();
    else if (h.entryChoice == kChoseTraining && h.frameIndex == 0)
        EnterTraining();
}

void HeroSteps_CastleRun()
{
    Hero& h = HERO;
    const SInt16 n = SInt16(h.counter);
    if (h.rect.bottom < kRunDarkens) {
        const SInt8 level = SInt8(h.fadeLevel);
        SetBrightness(h, level >= 21 ? SInt8(20) : SInt8(std::max(level > 0 ? level - 2 : level, 0)));
    }
    // The run's frames 0 to 4 played back and forth.
    if (h.animDir < 0) {
        if (h.frameIndex == 0) {
            ++h.frameIndex;
            h.animDir = 1;
        } else {
            --h.frameIndex;
        }
    } else if (h.frameIndex > 3) {
        --h.frameIndex;
        h.animDir = -1;
    } else {
        ++h.frameIndex;
    }
    h.stepVolume = UInt16(std::max((kFootstepsFade - n) * 255 / kFootstepsFade, 0));
    if (h.frameIndex == 2) {
        // Wood on the bridge, dirt before and after it.
        const bool bridge = h.rect.bottom >= 305 && h.rect.bottom < 353;
        heroitems::HeroSound(&stepSND[bridge ? 2 : 4], SInt16(h.stepVolume));
    }
    if (n < 8) h.centreX8 += 270;
    if (n < 34) {
        h.centreX8 += (32 - n) * 256 / 64;
        h.centreY8 -= (34 - n) * 256 / 4;
    }
    h.scalePct = (128 - n) * 100 / 128;
    if (const Frame* f = frameLIST[runenterFRAME_ID]) {
        const SInt32 w = (f->frameRect.right - f->frameRect.left) * h.scalePct / 100;
        const SInt32 ht = (f->frameRect.bottom - f->frameRect.top) * h.scalePct / 100;
        const SInt32 x = h.centreX8 >> 8, y = h.centreY8 >> 8;
        h.rect.left = SInt16(x - w / 2);
        h.rect.top = SInt16(y - ht / 2);
        h.rect.right = SInt16(h.rect.left + w);
        h.rect.bottom = SInt16(h.rect.top + ht);
    }
    CalculateMoveDelta(h);
    if (n < kCastleRunSteps) {
        ++h.counter;
        return;
    }
    // Through the door: the picture goes black and the game begins.
    FadeOut_GH(1);
    if (buildPMAP) {
        static constexpr mac::RGBColor kBlack{0, 0, 0};
        PushPort();
        SetPort_PixMap(buildPMAP, nullptr);
        mac::RGBForeColor(&kBlack);
        mac::PaintRect(&mainRECT);
        FlushToScreen_GH();
        PopPort();
    }
    helpSYST.EnableAll();
    OpenGameIn(kStartRoom);
}

void HeroRunOff(Hero& hero)
{
    hero.velH = hero.velH < 0 ? -9 : -4;
    OffsetSprite_GH(hero, SInt16(hero.velH), 0);
    if (hero.rect.right < kRunOffFades) SetBrightness(hero, SInt8(std::max(SInt8(hero.fadeLevel) - 1, 0)));
    hero.stepVolume = UInt16(std::clamp(hero.rect.right + 96, 0, 255));
    SetChanVolume(heroCHAN, SInt16(hero.stepVolume), SInt16(hero.stepVolume));
    if (hero.stepVolume) return;
    // Off the screen: the training room opens.
    FadeOut_GH(1);
    helpSYST.StartTraining();
    OpenGameIn("Perrin's House"_p);
}
