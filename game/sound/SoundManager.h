// SoundManager_c: the game's sound manager with its effect table. No sounds
// are loaded yet: playing an effect counts the request and returns no voice.
#pragma once

#include <cstdint>
#include "engine/core/memory/Singleton.h"

class SoundManager_c : public qvl::TSingleton_c<SoundManager_c> {
 public:
  static SoundManager_c* GetInstance() { return Instance(); }

  void LoadEffectTable() {}
  void Update() {}
  // The voice of the effect with the name hash, or null.
  void* PlayEffect(std::uint32_t effectId, std::uint32_t flag, float volume);
  std::uint32_t GetLastEffectId() const { return m_lastEffect; }
  int GetPlayCount() const { return m_plays; }

 private:
  friend class qvl::TSingleton_c<SoundManager_c>;
  SoundManager_c() = default;

  std::uint32_t m_lastEffect = 0;
  int m_plays = 0;
};
