#include "game/sound/SoundManager.h"

namespace {

SoundManager_c* g_sound = nullptr;

}  // namespace

SoundManager_c* SoundManager_c::Create() {
  if (!g_sound) g_sound = new SoundManager_c();
  return g_sound;
}

SoundManager_c* SoundManager_c::GetInstance() {
  return g_sound;
}

void SoundManager_c::Destroy() {
  delete g_sound;
  g_sound = nullptr;
}

void* SoundManager_c::PlayEffect(std::uint32_t effectId, std::uint32_t /*flag*/, float /*volume*/) {
  m_lastEffect = effectId;
  ++m_plays;
  return nullptr;
}
