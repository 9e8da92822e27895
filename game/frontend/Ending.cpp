// The ending: the prince's animation and drawing, and the script that leads
// him and the hero from the throne room through "The End 2" into "The End".
#include "game/frontend/Ending.h"

#include <algorithm>

#include "engine/core/Appl.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/frontend/Story.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/render/HeroDraw.h"
#include "game/render/SpriteDraw.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomLinks.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"

UInt32 endGameTIME = 0;
UInt8 perrinEndSTAGE = 0, aldousEndSTAGE = 0, endGameSTAGE = 0;
UInt16 endStageTICKS = 0;
UInt8 morvaskEndSTAGE = 0;
UInt8 mvStartStory = 0, mvEndStory = 0;
UInt8 armorChase = 0;

namespace {

// The prince's own frame array for each of his actions (the hero's action
// numbers, which the shared hero steps set); standing while he stares is his
// stance.
struct AldousLook {
    SInt16 action;
    SInt16 frames;
};
constexpr AldousLook kLooks[] = {
    {standFRAME_ID, aldousstandFRAME_ID},       {runFRAME_ID, aldousrunFRAME_ID},
    {dizzyFRAME_ID, aldousdizzyFRAME_ID},       {shakeFRAME_ID, aldousshakeFRAME_ID},
    {turnforwFRAME_ID, aldousturnforwFRAME_ID}, {turnbackFRAME_ID, aldousturnbackFRAME_ID},
    {runjumpFRAME_ID, aldousrunjumpFRAME_ID},   {landFRAME_ID, aldouslandFRAME_ID},
    {jumpFRAME_ID, aldousjumpFRAME_ID},         {ropeclimbFRAME_ID, aldousropeclimbFRAME_ID},
};

// The frame the prince shows: that of his action's array at his frame
// index, the index held inside the array; null for an action he has no
// pictures for.
const Frame* AldousFrame(const Hero& prince)
{
    SInt16 frames = -1;
    if (prince.action == standFRAME_ID && prince.actionCode == kCodeStare) {
        frames = aldousstanceFRAME_ID;
    } else {
        for (const AldousLook& look : kLooks)
            if (look.action == prince.action) frames = look.frames;
    }
    if (frames < 0 || !frameLIST[frames]) return nullptr;
    const Frame* first = frameLIST[frames];
    return FrameAt(first, std::clamp<SInt32>(prince.frameIndex, 0, first->ArraySize() - 1));
}

bool StoryTyped()
{
    const unsigned char* text = StoryText(storyTextNUM);
    return !text || storyTextSIZE >= text[0];
}

// The story `num` typed from its start, after the reader's moment.
void Tell(SInt16 num)
{
    ClearStoryText();
    storyTextNUM = num;
    StoryMode(1);
}

// The next room of the ending, its story and the script's stage; a room the
// entry refuses ends the game instead.
void EnterEndRoom(const unsigned char* room, UInt8 stage, SInt16 story)
{
    heroINPUT.left = heroINPUT.right = 0;
    aldousINPUT = InputData{};
    if (GoToLevel(room, 0, 0) == 0) {
        endGameSTAGE = kEndStopped;
        gameOVER = 1;
        return;
    }
    endGameSTAGE = stage;
    endStageTICKS = 0;
    aldousEndSTAGE = kAldousFreed;
    Tell(story);
}

// The hero stops staring at the viewer: the turn plays back to standing,
// and he is in play again.
void EndStare()
{
    if (HERO.actionCode != kCodeStare) return;
    HERO.actionCode = 0;
    HERO.nextAction = standFRAME_ID;
    HERO.animDir = -1;
    HERO.alive = 1;
    Cond(kCondScriptedScene) = 0;
}

bool HeroStands()
{
    return HERO.action == standFRAME_ID || HERO.action == weapstandFRAME_ID;
}

void HeroStanding(void (*pose)())
{
    if (HeroStands()) pose();
}

// "The End": after 8 s the hero walks to the room's left part, past the
// prince, who then follows him to his side; later the hero shrugs off the
// long road, and as the armour gathers he looks up at it.
void LastRoom()
{
    const SInt16 heroX = CentreX(HERO.rect);
    if (endGameTIME >= kWalkLeftAt && perrinEndSTAGE == 0) {
        heroINPUT.left = heroX > kLeftPart ? 1 : 0;
        if (!heroINPUT.left) {
            perrinEndSTAGE = 1;
            aldousEndSTAGE = kAldousFollows;
        }
    }
    if (aldousEndSTAGE == kAldousFollows) {
        // He stops a run's length short: a stop from full speed carries
        // him on by up to 13 px.
        constexpr SInt16 kRunOn = 13;
        aldousINPUT.left = CentreX(ALDOUS.rect) > heroX + kAldousBeside + kRunOn ? 1 : 0;
        if (!aldousINPUT.left && ALDOUS.action == standFRAME_ID) aldousEndSTAGE = kAldousAtHisSide;
    }
    if (endGameTIME == kRestAt) HeroStanding(HeroGiveUp);
    if (endGameTIME == kArmorStoryAt) Tell(kArmorStory);
    if (endGameTIME == kLookUpAt) HeroStanding(HeroStareUp);
}

}  // namespace

void EndGameProcess()
{
    if (!morvaskDEFEAT || endGameSTAGE == kEndStopped) return;
    if (endGameSTAGE == kEndNotBegun) {
        endGameSTAGE = kEndThrone;
        // The freed prince's input, whatever an earlier ending left held
        // (InputData::Reset keeps the directions).
        aldousINPUT = InputData{};
        endGameTIME = 0;
        endStageTICKS = 0;
        aldousEndSTAGE = kAldousFreed;
        Tell(kThroneEndStory);
        return;
    }
    ++endGameTIME;
    if (endStageTICKS < 0xFFFF) ++endStageTICKS;
    switch (endGameSTAGE) {
    case kEndThrone:
        // Once the prince has shaken off the spell and stands.
        if (endStageTICKS >= kThroneStay && StoryTyped() && ALDOUS.action == standFRAME_ID)
            EnterEndRoom(kEndSeaWallRoom, kEndSeaWall, kSeaWallStory);
        break;
    case kEndSeaWall:
        // The hero looks out to sea; the prince stands in his stance.
        if (endStageTICKS == kSeaWallStare) {
            HeroStanding(HeroStareUp);
            if (ALDOUS.action == standFRAME_ID) ALDOUS.actionCode = kCodeStare;
        }
        if (endStageTICKS >= kSeaWallStay - kSeaWallStare) EndStare();
        if (endStageTICKS >= kSeaWallStay && StoryTyped() && HeroStands()) {
            EnterEndRoom(kEndRoom, kEndLastRoom, kLastRoomStory);
            if (endGameSTAGE == kEndLastRoom) endGameTIME = 0;
        }
        break;
    case kEndLastRoom: LastRoom(); break;
    default: break;
    }
}

void AnimateAldous()
{
    Hero& prince = ALDOUS;
    if (!prince.on) return;
    Act(prince, kActJustLanded) = 0;
    if (prince.stepCount) {
        --prince.stepCount;
    } else {
        switch (prince.action) {
        case runFRAME_ID: AnimateHero_Run(prince); break;
        case runjumpFRAME_ID:
        case landFRAME_ID:
        case jumpFRAME_ID: AnimateHero_Jump(prince); break;
        case dizzyFRAME_ID: AnimateHero_Dizzy(prince); break;
        case shakeFRAME_ID: AnimateHero_Shake(prince); break;
        case ropeclimbFRAME_ID: AnimateHero_RopeClimb(prince); break;
        case turnforwFRAME_ID: AnimateHero_TurnForw(prince); break;
        default: break;
        }
    }
    // His stars turn through pictures 0 to 2, flipped at every wrap.
    if (!Cond(prince, kCondDizzyStars)) return;
    UInt8& star = Cond(prince, kCondStarsFrame);
    const bool wrap = SInt8(star) >= 2;
    star = wrap ? 0 : UInt8(star + 1);
    if (wrap) Cond(prince, kCondStarsFlip) ^= 1;
}
static_assert(runFRAME_ID == 155 && runjumpFRAME_ID == 156 && landFRAME_ID == 157 && jumpFRAME_ID == 158 &&
              dizzyFRAME_ID == 166 && shakeFRAME_ID == 167 && ropeclimbFRAME_ID == 178 && turnforwFRAME_ID == 189);

void DrawAldous()
{
    Hero& prince = ALDOUS;
    if (!prince.on || !aldousPMAP) return;
    const Frame* frame = AldousFrame(prince);
    if (!frame) return;
    // His picture stands on his rect's bottom centre, whatever size the
    // shared steps fitted the rect to.
    Rect at = prince.drawRect;
    FitRectToFrame(&at, frame, 0, -1);
    DrawSpriteAlpha(aldousPMAP, buildPMAP, nullptr, &frame->frameRect, &at, &viewRECT, 1, -1, nullptr,
                    &prince.spriteColor, UInt8(prince.flipH), 0, 0, &frame->frameRect, AlphaOf(aldousPMAP));
    if (!shadowMode && Cond(prince, kCondDizzyStars)) DrawDizzyStars(prince);
}

void AldousStand()
{
    Hero& prince = ALDOUS;
    if (!SetHeroActionUnsized(prince, standFRAME_ID, 0)) return;
    FitRectToFrame(&prince.rect, &aldousstandFRAME[0], 0, -1);
    prince.quarterTurns = 0;
}

void AldousTurnForward()
{
    Hero& prince = ALDOUS;
    prince.facing = CentreX(HERO.rect) < CentreX(prince.rect) ? -1 : 1;
    prince.flipH = prince.facing < 0 ? 1 : 0;
    SetHeroAction(prince, turnforwFRAME_ID, 1, 0, -1);
}
