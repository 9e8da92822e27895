// The bosses' animation tick; the door animation ends with it, every tick.
#pragma once

// One animation tick of everything boss-related, reported step by step to
// gameStepTRACE: the villain (AnimateMorvask), then each boss slot of _BOSS
// that is on from 2 down to 0 with bossNum on it, then the projectile
// animation pass (AnimateBossProjectiles).
//
// Each slot takes three steps in turn:
// - a dragon showing frame 2 of its breath breathes four flames ahead of its
//   mouth, each with a smoke cloud while its delay is 10 or less, whatever
//   the delay;
// - a wizard or witch (sub-kind 12, 13) starts its chant when the hero stands
//   or runs inside its zone rect, within 20 px of the zone's centre column,
//   or (the wizard only) inside its near zone (the spare rect);
// - then, when the delay has run out (otherwise it only drops by 1), the
//   frame step of its action: a splash steps on, the wizard and witch
//   animate, the tentacle waves back and forth with its flash fading (a
//   killed one slowing down and pulsing red), a dragon ends its breath and
//   recoils, a burning gargoyle grows its flames, darkens, fades and waits
//   again, a falling big bird drops through its three frames.
void AnimateBosses();
