#include "game/encounter/CombatSound.h"

#include "engine/core/string/NameHash.h"
#include "game/sound/SoundManager.h"

qvl::Voice_c* playCombatSound(const char* effectName, float pitch) {
  SoundManager_c* sounds = SoundManager_c::GetInstance();
  if (!sounds) return nullptr;
  PlayRecord_s record;
  record.effectId = qvl::hashString(effectName);
  record.pitch = pitch;
  return sounds->PlayEffect(record);
}
