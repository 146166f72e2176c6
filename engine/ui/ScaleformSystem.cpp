#include "engine/ui/ScaleformSystem.h"

#include "engine/files/MountManager.h"

ScaleformSystem_c* ScaleformSystem_c::Create(::uikit::Runtime* runtime) {
  ScaleformSystem_c* system = new ScaleformSystem_c(runtime);
  if (!runtime || !runtime->Init()) {
    delete system;
    return nullptr;
  }
  system->Register(true);
  return system;
}

bool ScaleformSystem_c::LoadFontConfig(const char* path) {
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  return mounts && mounts->Exists(path);
}

QVLScaleformInterface_c* ScaleformSystem_c::FindInterface(std::uint32_t nameHash) const {
  for (const auto& entry : m_interfaces) {
    if (entry->GetNameHash() == nameHash) return entry.get();
  }
  return nullptr;
}

QVLScaleformInterface_c* ScaleformSystem_c::FindOrCreateInterface(std::uint32_t nameHash) {
  if (QVLScaleformInterface_c* found = FindInterface(nameHash)) return found;
  m_interfaces.push_back(std::make_unique<QVLScaleformInterface_c>(nameHash));
  return m_interfaces.back().get();
}

void ScaleformSystem_c::SetPadConnectedOverride(bool overrideOn, bool connected) {
  m_padOverride = overrideOn;
  m_padConnected = connected;
}
