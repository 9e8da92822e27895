// Small helpers the hero's units share.
#pragma once

#include <initializer_list>

#include "engine/sound/SoundAndMusic.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/GameView.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "platform/MacTypes.h"

// The centre of a rect on each axis: left + (right - left) / 2, the halving
// toward zero.
inline SInt16 CentreX(const Rect& r)
{
    return SInt16(r.left + SInt16(r.right - r.left) / 2);
}
inline SInt16 CentreY(const Rect& r)
{
    return SInt16(r.top + SInt16(r.bottom - r.top) / 2);
}

// Whether `action` is one of `actions`.
inline bool IsAction(SInt16 action, std::initializer_list<SInt16> actions)
{
    for (SInt16 a : actions)
        if (action == a) return true;
    return false;
}

// The training success signal: the orb being placed, an octave up, at the
// training marker, which starts fading out.
inline void TrainingSignal()
{
    PlayLevelSound_GH3(&orbSND[1], NextChan(), &trainMARK.rect, 255, 72, -1, -1);
    --trainMARK.spriteColor.alpha;
}

// One task of the lesson done, unless `done` says it was counted already:
// the signal, the task marked and counted, and after the third the next
// stage a second later.
inline void CountTrainingTask(UInt8& done)
{
    if (done) return;
    TrainingSignal();
    done = 1;
    if (++helpSYST.subCount == 3) helpSYST.NextStage(GameSecs(1.0f));
}
