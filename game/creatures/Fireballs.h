// The projectiles of _FIRE: fireballs, acid drops and their puddles, thrown rocks, stone balls.
//
//   field        role
//   kind         a fireball's flight: 255 along its angle, 1 straight and
//                dropping onto the hero's column once past him, else straight
//   angle, speed the flight angle (degrees) and step (px a tick along it)
//   posH, posV   the centre, 24.8, of what flies along an angle
//   velH, velV   the straight speed; added a quarter a sub-step to an angle
//   floatSpeed   a rock's lob (1/256 px a sub-step, -175 at the release),
//                growing by 10 a tick (100 with variant 1)
//   timer        a rock's wait before it flies; the frame steps of
//                fireballs and puddles (every second tick)
//   timer3       a puddle's life in ticks; its alpha follows the last 31
//   wasHit       a fireball's glow flicker, toggled with its frame
//   fireLink     the thrower; cleared with the projectile
#pragma once

#include "platform/MacTypes.h"

// One logic tick of every projectile of _FIRE, from slot 15 down: its
// motion (flight, water, the acid's landing), its animation, and its end
// once it has left the room's action rect (an angle flier already when it
// leaves the view). A landed acid drop becomes a puddle (AcidPuddle) that
// slides onto the ground or the lift it fell on. Leaves fireNum at -1, and
// liftNum on a lift an acid drop landed on.
void MoveFireballs();
