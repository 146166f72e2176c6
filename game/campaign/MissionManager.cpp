#include "game/campaign/MissionManager.h"

namespace {

MissionManager_c* g_missions = nullptr;

}  // namespace

MissionManager_c* MissionManager_c::Create() {
  if (!g_missions) g_missions = new MissionManager_c();
  return g_missions;
}

MissionManager_c* MissionManager_c::GetInstance() {
  return g_missions;
}

void MissionManager_c::Destroy() {
  delete g_missions;
  g_missions = nullptr;
}
