#include "app/PlatformBackends.h"

#include "engine/core/config/ConfigSystem.h"
#include "engine/system/Engine.h"
#include "platform/animkit/AnimKit.h"
#include "platform/audio/NullOutput.h"
#include "platform/gfx/NullDevice.h"
#include "platform/input/NullInput.h"
#include "platform/online/OfflineService.h"
#include "platform/uikit/NullRuntime.h"

namespace {

bool deviceStartRefused() {
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance();
  if (!config) return false;
  qvl::ConfigVar_c* setting = config->FindVariable("GfxDevice", qvl::getCommandLineArgsNamespace());
  return setting && setting->GetType() == qvl::CONFIGVAR_STRING &&
         setting->GetString().CompareNoCase("fail") == 0;
}

}  // namespace

gfx::Device* makeGraphicsDevice() {
  return gfx::NullDevice::Create(deviceStartRefused());
}

input::Source* makeInputSource() {
  return new input::NullInput();
}

audio::Output* makeAudioOutput(std::uint32_t sampleRate, std::uint32_t channels) {
  return audio::NullOutput::Create(sampleRate, channels);
}

uikit::Runtime* makeUiRuntime() {
  return new uikit::NullRuntime();
}

online::Service* makeOnlineService() {
  return new online::OfflineService();
}

animkit::Kit* makeAnimationKit() {
  return new animkit::AnimKit();
}
