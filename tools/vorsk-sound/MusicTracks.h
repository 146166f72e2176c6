// The game's music as we author it: each track a piece of a simple chord
// progression in a key, mode and tempo of its own, 20 to 30 s long, so that
// a change of track is heard.
#pragma once

#include <string>

#include "tools/vorsk-sound/Sound.h"

namespace sound {

// The track with that index among the game's music tracks, in stereo.
Sound makeTrack(int index);

}  // namespace sound
