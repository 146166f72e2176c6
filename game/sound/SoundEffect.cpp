/*
 * Plays one sound effect by picking a variant at random, loading it if this is its first use, and
 * starting a voice on it. The settings stored by AddVariant are applied to the sound once, right
 * after loading. Later plays reuse that sound.
 */
#include "game/sound/SoundEffect.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Voice.h"
#include "engine/core/math/Random.h"

void SoundEffect_c::AddVariant(std::string file, bool looping, float volume, float fadeTime) {
  Variant_s variant;
  variant.file = std::move(file);
  variant.looping = looping;
  variant.volume = volume;
  variant.fadeTime = fadeTime;
  m_variants.push_back(std::move(variant));
}

qvl::Voice_c* SoundEffect_c::Play(bool quiet, float pitch, const float* position,
                                  const float* velocity) {
  qvl::AudioDevice_c* device = qvl::AudioDevice_c::GetInstance();
  if (!device || m_variants.empty()) return nullptr;
  const std::size_t index =
      m_variants.size() > 1 ? qvl::Random_c::GetGlobal().NextInt(std::uint32_t(m_variants.size()))
                            : 0;
  Variant_s& chosen = m_variants[index];
  if (!chosen.sound) {
    chosen.sound = device->LoadSound(chosen.file.c_str(), false, chosen.looping);
    if (!chosen.sound) {
      // Erasing invalidates chosen, so the function has to return here. This call stays silent;
      // the next one picks among the remaining variants.
      m_variants.erase(m_variants.begin() + std::ptrdiff_t(index));
      return nullptr;
    }
    chosen.sound->priority = 0;
    chosen.sound->volume = chosen.volume;
    chosen.sound->fadeTime = chosen.fadeTime;
  }
  const qvl::AudioRef_c<qvl::Sound_c>& variant = chosen.sound;
  // The count is per sound, so an effect with three variants and a limit of 1 can still have three
  // voices.
  if (device->CountVoicesUsingSound(variant.Get()) >= m_voiceLimit) return nullptr;
  const float fadeTime = variant->fadeTime;
  qvl::PlayDescription_s description;
  description.sound = variant;
  description.group = m_group;
  description.deferStart = 1;
  description.positional = m_positional;
  // Four floats are copied from each pointer, so both must be non-null and point to at least four.
  std::copy(position, position + 4, description.position);
  std::copy(velocity, velocity + 4, description.velocity);
  description.pitch = pitch;
  description.sendParameter = 1;
  // A fading effect starts at 0 and rises to 1.0 below, whatever quiet says.
  description.volume = fadeTime > 0.0f ? 0.0f : quiet ? 0.1f : 1.0f;
  qvl::Voice_c* voice = device->StartVoice(description);
  if (!voice) return nullptr;
  // There is no bus 1 in the game: such voices keep the master bus.
  if (m_worldBus) voice->RouteToBusId(1, 1);
  if (fadeTime > 0.0f) {
    voice->SetFadeOutTime(fadeTime);
    voice->FadeTo(1.0f, int(fadeTime));
  }
  // Comes last, so that routing and fade are in place first.
  voice->Play();
  return voice;
}
