// The gargoyle: waits in stone, screeches closer, swoops, carries the hero
// off or drops him into a pit, and burns when hit.
#pragma once

class SpriteGH;

// One logic tick of the gargoyle at bossNum (still to come: nothing yet).
void MoveGargoyle();
// A stone gargoyle that broke or left the view is put back into its waiting
// state. Until the gargoyle is built each call is kept in bossCALLS
// ("ResetGargoyle").
void ResetGargoyle(SpriteGH* gargoyle);
// The room's gargoyles may fly / may not; one is sent for the hero at the
// end of the villain's closing story (still to come: nothing yet).
void EnableGargoyle();
void DisableGargoyle();
void SendGargoyle();
