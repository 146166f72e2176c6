/*
 * Sends one play record per call, with its other fields left at their defaults.
 */
#include "game/ui/UISound.h"

#include "game/sound/SoundManager.h"

void playUIEffect(std::uint32_t effectId) {
  SoundManager_c* sounds = SoundManager_c::GetInstance();
  if (!sounds) return;
  PlayRecord_s record;
  record.effectId = effectId;
  sounds->PlayEffect(record);
}
