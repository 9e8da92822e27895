// The special effects' animation tick.
#pragma once

// One animation tick of _SPEC: smoke, puffs, flames, glows and twinkles, the
// burning face and the status bar's power and armour glows.
void AnimateSpecials();
