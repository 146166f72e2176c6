/*
 * Owns the single FrontEndManager_c: Create makes it once, and GetInstance gives null before that
 * and after Destroy.
 */
#include "game/online/FrontEndManager.h"

namespace {

FrontEndManager_c* g_frontEnd = nullptr;

}  // namespace

FrontEndManager_c* FrontEndManager_c::GetInstance() {
  return g_frontEnd;
}

FrontEndManager_c* FrontEndManager_c::Create() {
  if (!g_frontEnd) g_frontEnd = new FrontEndManager_c();
  return g_frontEnd;
}

void FrontEndManager_c::Destroy() {
  delete g_frontEnd;
  g_frontEnd = nullptr;
}
