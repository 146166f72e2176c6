/*
 * Fills a play record from a name's hash, a pitch and an optional place, and passes it to the
 * sound manager.
 */
#include "game/encounter/CombatSound.h"

#include <algorithm>

#include "engine/core/string/NameHash.h"
#include "game/sound/SoundManager.h"

qvl::Voice_c* playCombatSound(const char* effectName, float pitch, const float* position) {
  SoundManager_c* sounds = SoundManager_c::GetInstance();
  if (!sounds) return nullptr;
  PlayRecord_s record;
  record.effectId = qvl::hashString(effectName);
  record.pitch = pitch;
  // position must hold four floats.
  if (position) std::copy(position, position + 4, record.position);
  return sounds->PlayEffect(record);
}
