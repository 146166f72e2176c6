/*
 * Runs a countdown for each unit in one shared list: add starts or restarts it, and update runs
 * all of them down and plays the sound at the stored place, even if the unit has moved since.
 */
#include "game/units/ShellSoundList.h"

#include <algorithm>

#include "game/encounter/CombatSound.h"
#include "game/units/Player.h"

namespace {

constexpr float kReloadDelay = 0.75f;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kSoundHeight = 30.0f;

}  // namespace

ShellSoundList& ShellSoundList::instance() {
  static ShellSoundList list;
  return list;
}

void ShellSoundList::add(const Player& unit) {
  const Vec2 at = unit.getPosition();
  for (Entry& entry : m_entries) {
    if (entry.unitId != unit.getId()) continue;
    entry = {unit.getId(), kReloadDelay, at.x, at.y};
    return;
  }
  m_entries.push_back({unit.getId(), kReloadDelay, at.x, at.y});
}

void ShellSoundList::update() {
  for (Entry& entry : m_entries) {
    // 0.75 s lasts about 45 calls, whatever the real frame time.
    entry.remaining -= kFrameSeconds;
    if (entry.remaining > 0.0f) continue;
    const float position[4] = {entry.x, kSoundHeight, entry.y, 0.0f};
    playCombatSound("ShotGunReload", 1.0f, position);
  }
  // Removed after the loop, since erasing inside it would break the iteration.
  std::erase_if(m_entries, [](const Entry& entry) { return entry.remaining <= 0.0f; });
}
