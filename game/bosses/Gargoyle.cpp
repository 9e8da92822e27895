// The gargoyle: waits in stone, screeches closer, swoops, carries the hero
#include "game/bosses/Gargoyle.h"

#include "game/bosses/Bosses.h"

void MoveGargoyle() {}
void ResetGargoyle(SpriteGH*)
{
    bossCALLS.push_back({"ResetGargoyle", 0, 0});
}
void EnableGargoyle() {}
void DisableGargoyle() {}
void SendGargoyle() {}
