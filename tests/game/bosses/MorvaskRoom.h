// The throne room for the tests of the villain's behaviour and animation:
// ThroneRoom, with every frame of the villain's own arrays 48 x 64, all
// alike, so that a change of action or frame leaves his rect where it was:
//
//   hot rect 0 (his body)  x 8..40, y 0..64
//   hot rect 1 (his fist)  x 40..48, y 16..40
//   align point 1, 4       (44, 24), his hand
//   align point 2          (24, 8), his face
//   align points 3, 6      (24, 63), his feet (6: his foot point)
//
// Seat() puts him on his throne as the room's placement does (the throne's
// cell 9 of row 12, moved 18 px right: his centre column 322, his feet on
// the floor at y 416); Fight() puts him down in the room, fighting.
//
// Also: the sounds the villain plays given short samples and the test's own
// voices (loop voice 1 among them), the pests and sparks off, a stand-in
// stone table, and batDelay, heroINPUT, the demo recorder's state and the
// save-demo hook put back.
#pragma once

#include <memory>

#include "engine/app/Demo.h"
#include "engine/core/Appl.h"
#include "game/bosses/MorvaskAnimation.h"
#include "game/bosses/MorvaskMoves.h"
#include "game/bosses/Villain.h"
#include "game/hero/HeroShared.h"
#include "game/shell/DataFiles.h"
#include "tests/game/TestVoices.h"
#include "tests/game/bosses/ThroneRoom.h"
#include "tests/game/creatures/SparkBursts.h"

namespace throne {

constexpr SInt16 kSeatCentre = 322;
constexpr SInt16 kFeet = kFloorTop;  // 416

// The hero standing with his feet at `feet`, his centre column at `centre`.
inline void HeroAt(SInt16 centre, SInt16 feet)
{
    HERO.rect = Rect{SInt16(feet - 48), SInt16(centre - 16), feet, SInt16(centre + 16)};
    HERO.realRect = HERO.rect;
}

// Every frame of the villain's own arrays 48 wide and `height` high, all
// alike, with the hot rects and align points above (his feet on his bottom
// row).
inline void ShapeVillainFrames(SInt16 height)
{
    for (Frame* first :
         {mvsitFRAME, mvthrowrightFRAME, mvreachFRAME, mvdrinkFRAME, mvreachrightFRAME, mvreachdownFRAME,
          mvthrowupFRAME, mvthrowupleftFRAME, mvreachdownleftFRAME, mvthrowuprightFRAME, mvwalkFRAME, mvdefendFRAME,
          mvthrowknifeFRAME, mvhitFRAME, mvlungeFRAME, mvshakeFRAME, mvjumpFRAME, mvstandFRAME, mvlaughFRAME})
        for (SInt32 i = 0; i < first->FrameCount(); ++i) {
            Frame& f = first[i];
            f.setFrame(0, 0, kVillainW, height);
            f.InitHotRects(2);
            f.setHotRect(0, 8, 0, 40, height);
            f.setHotRect(1, 40, 16, 48, 40);
            f.SetAlignPoint(1, 44, 24);
            f.SetAlignPoint(4, 44, 24);
            f.SetAlignPoint(2, 24, 8);
            f.SetAlignPoint(3, 24, SInt16(height - 1));
            f.SetAlignPoint(6, 24, SInt16(height - 1));
        }
}

class MorvaskRoom : public ThroneRoom {
protected:
    void SetUp() override
    {
        ThroneRoom::SetUp();
        ShapeVillainFrames(kVillainH);
        herotest::AllOff(_PEST);
        herotest::AllOff(_ROCK);
        sparktest::AllOff();
        savedStone = stoneTABLE;
        if (!stoneTABLE) stoneTABLE = reinterpret_cast<Ptr>(stoneStandIn);
        savedLoop = loopCHAN[1];
        loopCHAN[1] = &loopVoice;
        savedDemoState = mainDEMO.state;
        savedSaveDemo = APPL.saveDemo;
        batDelay = 0;
        mvhealthBlink = 0;
    }
    void TearDown() override
    {
        loopVoice.Stop();
        loopCHAN[1] = savedLoop;
        stoneTABLE = savedStone;
        mainDEMO.state = savedDemoState;
        APPL.saveDemo = savedSaveDemo;
        herotest::AllOff(_PEST);
        herotest::AllOff(_ROCK);
        sparktest::AllOff();
        heroINPUT.Reset();
        batDelay = 0;
        mvhealthBlink = 0;
        ThroneRoom::TearDown();
    }

    // The villain on his throne, as the room's placement leaves him (his
    // head and fingers drawn as parts, the input locked until the opening
    // story starts).
    static SpriteGH& Seat()
    {
        SpriteGH& mv = MORVASK;
        mv.Reset();
        StartAction(mv, mvsitFRAME_ID);
        mv.rect = Rect{SInt16(kFeet - kVillainH), SInt16(kSeatCentre - kVillainW / 2), kFeet,
                       SInt16(kSeatCentre + kVillainW / 2)};
        mv.Activate();
        mv.alive = 1;
        mv.health = 100;
        mv.facing = 1;
        for (UInt32 i : {0u, 1u}) {
            SpritePart& part = mv.parts[i];
            part.SetFrame(i == 0 ? mvheadFRAME : mvfingersFRAME);
            part.action = i == 0 ? mvheadFRAME_ID : mvfingersFRAME_ID;
            part.frameIndex = 0;
            part.rect = Rect{SInt16(kFeet - 40), SInt16(kSeatCentre - 20), SInt16(kFeet - 24), SInt16(kSeatCentre - 4)};
            part.on = 1;
            part.stepCount = i == 0 ? 45 : 15;
        }
        SetSpriteReal(&mv, 0);
        if (!mvStartStory) inputsLOCK = 1;
        return mv;
    }
    // The villain fighting (the opening story long over), in `action`, his
    // centre column at `centre`, his feet on the floor, facing `facing` with
    // the matching speed.
    static SpriteGH& Fight(SInt16 action, SInt16 centre, SInt8 facing = 1, SInt32 speed = 4)
    {
        SpriteGH& mv = MORVASK;
        mv.Reset();
        StartAction(mv, action);
        mv.rect =
            Rect{SInt16(kFeet - kVillainH), SInt16(centre - kVillainW / 2), kFeet, SInt16(centre + kVillainW / 2)};
        mv.Activate();
        mv.alive = 1;
        mv.health = 100;
        mv.marked = 1;
        mv.frontFlag = 1;
        mv.facing = facing;
        mv.flipH = facing == 1 ? 0 : 1;
        mv.velH = facing * speed;
        SetSpriteReal(&mv, 0);
        mvStartStory = 1;
        return mv;
    }
    TestVoices sounds{
        {&morvaskSND[5], &mvfootstepSND[0], &mvfootstepSND[1], &mvarmorSND, &arrowSND, &weapdropSND[1], &freezeSND}};
    MixerChannel loopVoice;

private:
    UInt8 stoneStandIn[16]{};
    Ptr savedStone = nullptr;
    MixerChannel* savedLoop = nullptr;
    SInt16 savedDemoState = 0;
    ApplInfo::SaveDemoProc savedSaveDemo = nullptr;
};

}  // namespace throne
