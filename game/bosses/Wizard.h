// The wizard and the witch: their chants and their animation.
#pragma once

#include "platform/MacTypes.h"

// The wizard / witch of slot bossNum starts his chant (still to come: nothing yet).
void WizardChant();
void WitchChant();
// One animation step of the wizard / witch of slot bossNum (still to come: nothing yet).
void AnimateWizard();
void AnimateWitch();
