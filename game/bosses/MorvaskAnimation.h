// The villain's animation tick and the throne room's two stories.
#pragma once

// The villain's animation tick (still to come: does nothing yet).
void AnimateMorvask();
