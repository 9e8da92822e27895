// The villain's animation tick and the throne room's two stories.
#pragma once

// The villain's animation tick: the throne room's two stories, his aim while
// he sits, his frames, footsteps and throws, and the ends of his actions.
void AnimateMorvask();
