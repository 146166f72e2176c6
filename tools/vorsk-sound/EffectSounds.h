// The game's sound effects as we author them: for every effect of the
// game's table, its files (the first named after the effect, variants
// numbered from 1) and how each is made from tones and noise.
#pragma once

#include <string>
#include <vector>

#include "tools/vorsk-sound/Sound.h"

namespace sound {

struct EffectFile {
  // The folder ("Effects" or "WorldEffects") and the file name.
  std::string folder;
  std::string file;
  std::string effect;
  int variant = 0;
};

// Every effect file, in the order of the game's effect table.
std::vector<EffectFile> effectFiles();
Sound makeEffect(const EffectFile& file);

}  // namespace sound
