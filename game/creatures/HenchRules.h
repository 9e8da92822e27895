// The rules of sprite handling every henchman's step follows: the current
// henchman, fitting his rect to a new frame, switching him to an action,
// holding his weapon in his hand, and his sounds.
#pragma once

#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"

namespace hench {

// The henchman at henchNum; null when henchNum names no slot.
inline Henchman* Current()
{
    return henchNum >= 0 && UInt32(henchNum) < _HENCH.Size() ? &_HENCH[UInt32(henchNum)] : nullptr;
}

// The skill level, 0 to 3.
inline int Skill()
{
    const int skill = heroFILE.SkillLevel();
    return skill >= 0 && skill < 4 ? skill : 0;
}

// Fit to frame: the rect takes the size of the frame shown, keeping its
// bottom and its horizontal centre (`keep` 0), its right edge (-1) or its
// left edge (+1). Fit by direction passes the sprite's facing, the reversed
// fit its negation.
inline void Fit(SpriteClass& s, SInt8 keep = 0)
{
    FitRectToFrame(&s.rect, s.CurrentFrame(), keep, -1);
}

// Switch to an action: its frame 0, no delay, parts off, then fitted.
inline void Switch(SpriteClass& s, SInt16 action, SInt8 keep = 0)
{
    StartAction(s, action);
    Fit(s, keep);
}

// A sound at his draw rect on the next voice, full volume, middle note.
inline void Play(SndCommand2* sound, const SpriteClass& s)
{
    PlaySound_GH3(sound, NextChan(), &s.drawRect, 255, 60, -1, -1);
}

// The weapon in his hand: its align point 0 on his align point 4. Nothing
// without one.
inline void InHand(Weapon* w, const SpriteClass& him)
{
    if (w) AlignSprite(w, 0, &him, 4);
}

}  // namespace hench
