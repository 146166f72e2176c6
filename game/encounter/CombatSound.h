// Sound effects of the combat objects that play at a place rather than
// attached to an object. Callers decide whether the match is watched.
#pragma once

// Asks the sound manager for the effect with that name.
void playCombatSound(const char* effectName, float volume);
