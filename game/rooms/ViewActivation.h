// View activation: the creatures and objects whose markers come near the
// view are handed to their activators as the camera moves.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
// The room-wide creatures that do not wait for the view.
void ActivateLevelSprites();
// A sprite that left the activation band is switched off and its marker
// stamp written back.
void CheckSpriteBounds(SpriteGH* sprite);
