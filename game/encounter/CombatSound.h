// Sound effects of the combat objects that play at a place rather than
// attached to an object. Callers decide whether the match is watched.
#pragma once

namespace qvl {
class Voice_c;
}

// Asks the sound manager for the effect with that name at the pitch (a
// frequency ratio), at a 3-D position (x, height, y, 0) when one is given;
// the voice, or null when nothing plays.
qvl::Voice_c* playCombatSound(const char* effectName, float pitch,
                              const float* position = nullptr);
