#include "engine/graphics/D3DGraphicsSystem.h"

#include "engine/core/config/ConfigSystem.h"
#include "engine/system/Engine.h"

namespace qvl {

namespace {

bool deviceStartRefused() {
  ConfigSystem_c* config = ConfigSystem_c::GetInstance();
  if (!config) return false;
  ConfigVar_c* setting = config->FindVariable("GfxDevice", getCommandLineArgsNamespace());
  return setting && setting->GetType() == CONFIGVAR_STRING &&
         setting->GetString().CompareNoCase("fail") == 0;
}

}  // namespace

D3DGraphicsSystem_c* D3DGraphicsSystem_c::Create() {
  ::gfx::NullDevice* device = ::gfx::NullDevice::Create(deviceStartRefused());
  if (!device) return nullptr;
  D3DGraphicsSystem_c* system = new D3DGraphicsSystem_c(device);
  system->Register(true);
  return system;
}

}  // namespace qvl
