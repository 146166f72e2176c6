#include "engine/audio/AudioDevice.h"

#include "engine/components/ResourceSystem.h"

namespace qvl {

XAUDIO2AudioDevice_c* XAUDIO2AudioDevice_c::Create(const AudioDeviceInit_s& init,
                                                   OutputFactory_t makeOutput) {
  ::audio::Output* output = makeOutput(init.sampleRate, init.channels);
  if (!output) return nullptr;
  XAUDIO2AudioDevice_c* device = new XAUDIO2AudioDevice_c(output);
  device->Register(true);
  if (ResourceSystem_c* resources = ResourceSystem_c::GetInstance()) {
    resources->RegisterResourceType("XAUDIO2Sound_c");
  }
  return device;
}

}  // namespace qvl
