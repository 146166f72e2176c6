#include "game/match/VorskManager.h"

#include "platform/script/ConsoleVariables.h"

namespace {

VorskManager* g_manager = nullptr;

bool g_focusAim = false;
bool g_doubleKill = false;
bool g_moveAndShoot = false;

}  // namespace

VorskManager::VorskManager() {
  g_manager = this;
}

VorskManager::~VorskManager() {
  if (g_manager == this) g_manager = nullptr;
}

VorskManager* VorskManager::getInstance() {
  return g_manager;
}

void VorskManager::bindGameRuleVariables() {
  Con::addVariable("gFocusAim", &g_focusAim);
  Con::addVariable("gDoubleKill", &g_doubleKill);
  Con::addVariable("gMoveAndShoot", &g_moveAndShoot);
}

void VorskManager::clearMatch(int /*mode*/) {
  ++m_clearCount;
  m_currentTimeMs = 0.0f;
}

bool VorskManager::pickKillCameraSubject(int /*mode*/, int /*unitParameter*/, bool /*exact*/,
                                         std::uint8_t /*flag*/) {
  return false;
}

void VorskManager::goToPreviousTurn(int /*mode*/) {}

void VorskManager::setSavedCamera(float x, float y, float z, float distance) {
  m_savedCameraTarget.x = x;
  m_savedCameraTarget.y = y;
  m_savedCameraTarget.z = z;
  m_savedCameraDistance = distance;
}
