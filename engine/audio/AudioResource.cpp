/*
 * Builds a volume group and passes later volume changes to the update thread as commands.
 */
#include "engine/audio/AudioResource.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"

namespace qvl {

AudioGroup_c::AudioGroup_c(const char* name, float volume)
    : m_name(name), m_volume(std::clamp(volume, 0.0f, 1.0f)), m_requestedVolume(m_volume.load()) {}

void AudioGroup_c::SetVolume(float volume) {
  // Stored before the device check, so GetVolume returns it even without a device.
  m_requestedVolume.store(volume, std::memory_order_relaxed);
  AudioDevice_c* device = AudioDevice_c::GetInstance();
  if (!device) return;
  AudioCommandBuffer_c& buffer = device->BeginCommand(23);
  buffer.WriteCounted(this);
  buffer.WriteFloat(volume);
}

}  // namespace qvl
