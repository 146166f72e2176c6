// SoundEffect_c: one registered sound effect: its variants (one sound per
// numbered file, loaded at its first play), the voice limit per variant, and
// whether its voices are spatialised or sent to the in-world bus.
#pragma once

#include <cstdint>
#include <string>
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

  // A variant's file, loaded when the variant first plays (so that start-up
  // decodes no sound), with the settings its sound takes.
  void AddVariant(std::string file, bool looping, float volume, float fadeTime);
  // Starts a voice on a random variant, or null: no device, no variant, or
  // the variant already on voiceLimit voices. A variant whose file does not
  // load is left out from then on.
  qvl::Voice_c* Play(bool quiet, float pitch, const float* position, const float* velocity);

  std::size_t GetVariantCount() const { return m_variants.size(); }
  int GetVoiceLimit() const { return m_voiceLimit; }

 private:
  struct Variant_s {
    std::string file;
    bool looping = false;
    float volume = 1.0f;
    float fadeTime = 0.0f;
    qvl::AudioRef_c<qvl::Sound_c> sound;
  };

  std::vector<Variant_s> m_variants;
  int m_voiceLimit;
  bool m_positional;
  bool m_worldBus;
  qvl::AudioRef_c<qvl::AudioGroup_c> m_group;
};
