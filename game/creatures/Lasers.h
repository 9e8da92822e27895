// Lasers: the beams of _LASER fire in their room's order and timing.
#pragma once

// One logic tick of the lasers, from MoveTraps: laserTIMER fires its next
// beam when its countdown runs out (one laserSND a shot), then every placed
// beam, slot 0 up, grows toward the emitter opposite or draws its tail after
// it, four steps a tick, and takes its hit rect (rect inset 4 by 6). A timer
// with no lasers counted is switched off; an order entry naming a slot the
// room did not place fires nothing.
void MoveLasers();
