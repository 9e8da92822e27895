// The creatures' drawers: mutants, guards, pests, brooms, eyes, henchmen
// and the bosses.
// Still to come: these bodies draw nothing yet.
#include "game/render/Drawers.h"

void DrawWizard() {}
void DrawSkullJaw() {}
void DrawHenchmen() {}
void DrawEnemies() {}
void DrawGuards() {}
void DrawMutants() {}
void DrawGargoyle() {}
void DrawEyes() {}
void DrawDeathRats(SInt8) {}
void DrawBosses() {}
void DrawBrooms() {}
