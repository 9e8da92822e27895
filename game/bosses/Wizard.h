// The wizard and the witch: their chants and their animation.
#pragma once

#include "platform/MacTypes.h"

// The wizard / witch of slot bossNum starts his chant: the hero, caught in
// the zone, stands, is turned to the viewer and held out of play (the
// wizard's near zone holds him where he stands; otherwise he is put on the
// zone's centre column), facing the wizard's way right, the witch's left;
// the wall eyes close. The wizard's chant starts; the witch stirs on towards
// her cast.
void WizardChant();
void WitchChant();
// One animation step of the wizard / witch of slot bossNum, by its action
// (the wizard 352-355, the witch 349-351; any other: nothing). Neither
// conjures while SPELL is on: the wizard's chant holds at frame 2, the
// witch stirs on.
void AnimateWizard();
void AnimateWitch();
