// The intros played at start-up: the studio's logo movie and the title.
// Still to come: both return at once.
#include "game/frontend/Intros.h"

void LumbrelMovie() {}
void TitleScreen() {}
