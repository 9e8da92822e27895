// The wizard and the witch: their chants and their animation.
#include "game/bosses/Wizard.h"

void WizardChant() {}
void WitchChant() {}
void AnimateWizard() {}
void AnimateWitch() {}
