// SoundEffect_c: one registered sound effect: its variants (one sound per
// numbered file), the voice limit per variant, and whether its voices are
// spatialised or sent to the in-world bus.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioRef.h"
#include "engine/audio/AudioResource.h"
#include "engine/audio/Sound.h"

namespace qvl {
class Voice_c;
}

class SoundEffect_c {
 public:
  SoundEffect_c(int voiceLimit, bool positional, bool worldBus,
                qvl::AudioRef_c<qvl::AudioGroup_c> group)
      : m_voiceLimit(voiceLimit), m_positional(positional), m_worldBus(worldBus),
        m_group(std::move(group)) {}

  void AddVariant(qvl::AudioRef_c<qvl::Sound_c> sound) { m_variants.push_back(std::move(sound)); }
  // Starts a voice on a random variant, or null: no device, no variant, or
  // the variant already on voiceLimit voices.
  qvl::Voice_c* Play(bool quiet, float pitch, const float* position, const float* velocity);

  const std::vector<qvl::AudioRef_c<qvl::Sound_c>>& GetVariants() const { return m_variants; }
  int GetVoiceLimit() const { return m_voiceLimit; }

 private:
  std::vector<qvl::AudioRef_c<qvl::Sound_c>> m_variants;
  int m_voiceLimit;
  bool m_positional;
  bool m_worldBus;
  qvl::AudioRef_c<qvl::AudioGroup_c> m_group;
};
