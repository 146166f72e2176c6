#include "engine/core/config/BuildFlagSystem.h"

#include "engine/core/config/ConfigSystem.h"

namespace {
BuildFlagSystem* g_buildFlags = nullptr;

// A float variable compares its float value, any other type its integer.
bool isSet(const qvl::ConfigVar_c& variable) {
  return variable.GetType() == qvl::CONFIGVAR_FLOAT ? variable.GetFloat() != 0.0f
                                                    : variable.GetInt() != 0;
}
}  // namespace

BuildFlagSystem* BuildFlagSystem::Create() {
  BuildFlagSystem* system = new BuildFlagSystem();
  g_buildFlags = system;
  if (qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance()) {
    system->m_variable = config->FindVariable("GDC_Build", "Game");
  }
  if (qvl::ConfigVar_c* variable = system->m_variable) {
    system->m_gdcBuild = isSet(*variable);
    variable->SetListener(new qvl::CallbackP1<bool>(OnGdcBuildChanged));
  }
  system->Register(false);
  return system;
}

BuildFlagSystem* BuildFlagSystem::GetInstance() {
  return g_buildFlags;
}

BuildFlagSystem::~BuildFlagSystem() {
  Shutdown();
  if (g_buildFlags == this) g_buildFlags = nullptr;
}

void BuildFlagSystem::Shutdown() {
  if (m_variable) m_variable->SetListener(nullptr);
  m_variable = nullptr;
}

void BuildFlagSystem::OnGdcBuildChanged(bool value) {
  if (!g_buildFlags) return;
  // The byte handed over is only the first of the new value (a float of 1.0
  // begins with a zero byte), so the variable itself is read.
  const qvl::ConfigVar_c* variable = g_buildFlags->m_variable;
  g_buildFlags->m_gdcBuild = variable ? isSet(*variable) : value;
}
