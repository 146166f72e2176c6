#include "game/encounter/CombatSound.h"

#include "engine/core/string/NameHash.h"
#include "game/sound/SoundManager.h"

void playCombatSound(const char* effectName, float volume) {
  if (SoundManager_c* sounds = SoundManager_c::GetInstance())
    sounds->PlayEffect(qvl::hashString(effectName), 0, volume);
}
