#include "game/sound/SoundManager.h"

void* SoundManager_c::PlayEffect(std::uint32_t effectId, std::uint32_t /*flag*/, float /*volume*/) {
  m_lastEffect = effectId;
  ++m_plays;
  return nullptr;
}
