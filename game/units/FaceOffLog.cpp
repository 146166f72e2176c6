// The face-off log: the lines that explain, for the unit the player has
// selected, why its duel with its target goes the way it does (who saw whom
// first, stance changes, cover, moving and aiming). Display only: it is
// rebuilt from the units' state and nothing the simulation reads.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

// The log is kept this long after a target is gone, ms.
constexpr std::int32_t kKeptAfterTarget = 3000;
// Sightings closer together than this count as simultaneous, ms.
constexpr std::int32_t kFirstVisualMargin = 50;
constexpr std::size_t kLineLength = 100;

bool changedStance(const Player& unit) {
  const PlayerData* data = unit.getPlayerData();
  return data != nullptr && unit.timeSinceStanceChange < data->changeStanceTTA;
}

}  // namespace

void Player::addFaceOffLine(const char* line) {
  faceOffLog.PushBack(StringTable::insert(line, true));
}

void Player::updateFaceOffLog() {
  const Player* target = liveTarget();
  if (target != nullptr && target->alive == 0) target = nullptr;
  if ((target == nullptr || alive == 0) && timeSinceFirstSeen > kKeptAfterTarget)
    faceOffLog.RemoveAll();
  const PlanEditor* editor = VorskManager::getPlanEditor();
  if (editor == nullptr || editor->getSelectedPlayer() != this || alive == 0 || target == nullptr)
    return;
  faceOffLog.RemoveAll();
  const PlayerData* theirs = target->getPlayerData();
  std::string name = theirs != nullptr && theirs->displayName != nullptr ? theirs->displayName : "";
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  char line[kLineLength];
  std::snprintf(line, sizeof line, "TARGETING ENEMY %s", name.c_str());
  addFaceOffLine(line);

  if (target->targetId == m_id) {
    const std::int32_t d = timeSinceFirstSeen - target->timeSinceFirstSeen;
    if (std::abs(d) >= kFirstVisualMargin)
      addFaceOffLine(d > 0 ? "+ I HAD FIRST VISUAL" : "- HOSTILE HAD FIRST VISUAL");
  }
  if (changedStance(*this)) addFaceOffLine("- I CHANGED STANCE");
  if (changedStance(*target)) addFaceOffLine("+ HOSTILE CHANGED STANCE");
  if (target->targetCover < targetCover) addFaceOffLine("- HOSTILE HAS SUPERIOR COVER");
  if (target->targetCover > targetCover) addFaceOffLine("+ I HAVE SUPERIOR COVER");
  if (movedInEngagement != target->movedInEngagement) {
    addFaceOffLine(movedInEngagement != 0 ? "- I MOVED DURING ENGAGEMENT"
                                          : "+ I WAS STATIONARY DURING ENGAGEMENT");
    addFaceOffLine(target->movedInEngagement != 0 ? "+ HOSTILE MOVED DURING ENGAGEMENT"
                                                  : "- HOSTILE STATIONARY DURING ENGAGEMENT");
  }
  if (aimedInEngagement != target->aimedInEngagement) {
    addFaceOffLine(aimedInEngagement != 0 ? "+ I WAS AIMING AT HOSTILE"
                                          : "- HOSTILE WAS AIMING AT ME");
  }
}
