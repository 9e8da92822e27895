// Stalactites: the room's hanging stalactites (_STALAC, made by the room's
// activation) shake, fall and break on floors, water and moving platforms.
#pragma once

// One logic tick of every stalactite, from the top slot down (stalacNum is
// left at -1). A stalactite whose timer runs shakes for its last 20 ticks
// (1 px right on even values, left on odd) and counts down; then it falls,
// faster by 4 a tick up to 24, in steps of at most 8 pixels. After each step
// it may come down on a lift (the first, from slot 15 down, whose rect holds
// the point 2 pixels above the middle of its bottom): it is crushed on top
// of it, linked to it (platform, heldSprite) and no longer alive; a platform
// loses a point of health and at 0 is crushed; a floating log dips. In water
// it is gone behind a splash. On a floor (wall class above 139 at that
// point) it is lifted back out and crushed there. Every rise stops at the
// room's top. A stalactite past its timer whose top is below the view's
// bottom, or at or below the room's bottom, is switched off.
void MoveStalactites();
