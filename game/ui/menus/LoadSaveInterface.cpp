/*
 * Keeps the spinner's countdown: a busy frame refills it, and idle frames use it up while the
 * spinner is visible.
 */
#include "game/ui/menus/LoadSaveInterface.h"

#include "engine/core/string/NameHash.h"
#include "engine/files/SaveGame.h"

void LoadSaveInterface_c::Show(bool show) {
  if (!show) return;
  SetVisible(true);
  m_countdown = kHoldSeconds;
}

bool LoadSaveInterface_c::HandleCallback(std::uint32_t hash, const uikit::Value*, unsigned) {
  if (hash != qvl::constHashString("Finished")) return false;
  SetVisible(false);
  return true;
}

void LoadSaveInterface_c::OnUpdate(float dt) {
  const qvl::SaveGame_c* saves = qvl::SaveGame_c::GetInstance();
  if (saves && saves->IsBusy()) {
    if (m_countdown <= 0) SetVisible(true);
    m_countdown = kHoldSeconds;
  } else if (IsVisible()) {
    // The update that takes the countdown to zero or below still shows the spinner; the next idle
    // one hides it.
    if (m_countdown <= 0)
      SetVisible(false);
    else
      m_countdown -= dt;
  }
}
