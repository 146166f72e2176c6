/*
 * Mirrors one configuration variable in a bool, read once in Create and then kept current by a
 * listener. The listener is a static function and reaches the object through the global pointer.
 * The configuration system must exist before Create, or nothing is read or followed.
 */
#include "engine/core/BuildFlagSystem.h"

#include "engine/core/ConfigSystem.h"

namespace {
BuildFlagSystem* g_buildFlags = nullptr;
}

BuildFlagSystem* BuildFlagSystem::Create() {
  BuildFlagSystem* system = new BuildFlagSystem();
  g_buildFlags = system;
  if (qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance()) {
    system->m_variable = config->FindVariable("GDC_Build", "Game");
  }
  if (qvl::ConfigVar_c* variable = system->m_variable) {
    system->m_gdcBuild = variable->GetType() == qvl::CONFIGVAR_FLOAT ? variable->GetFloat() != 0.0f
                                                                     : variable->GetInt() != 0;
    variable->SetListener(new qvl::CallbackP1<bool>(OnGdcBuildChanged));
  }
  system->Register(false);
  return system;
}

BuildFlagSystem* BuildFlagSystem::GetInstance() {
  return g_buildFlags;
}

BuildFlagSystem::~BuildFlagSystem() {
  // Shutdown clears m_variable, so running it again here after an earlier call does nothing. The
  // variable must still exist when the listener is detached.
  Shutdown();
  if (g_buildFlags == this) g_buildFlags = nullptr;
}

void BuildFlagSystem::Shutdown() {
  if (m_variable) m_variable->SetListener(nullptr);
  m_variable = nullptr;
}

void BuildFlagSystem::OnGdcBuildChanged(bool value) {
  if (g_buildFlags) g_buildFlags->m_gdcBuild = value;
}
