/*
 * Sends the active side's split and trigger names to the script's lists, then collects the timed
 * triggers of team 0 and gives triggers their colour index by name.
 */
#include <strings.h>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "platform/script/Console.h"

void VorskManager::rebuildScriptTriggerList() {
  // The list holds plain pointers to the encounter's triggers, so it is emptied even when there is
  // no encounter.
  m_scriptTriggers.clear();
  for (Plan* split : m_splits) {
    if (split->team == activeTeam) Con::executef("addSplitToList", split->name ? split->name : "");
  }
  Con::executef("clearTriggerList");
  if (!m_encounter) return;
  for (Trigger* trigger : m_encounter->getTriggers()) {
    if (trigger->team == activeTeam)
      Con::executef("addTriggerToList", trigger->name ? trigger->name : "");
  }
  for (Trigger* trigger : m_encounter->getTriggers()) {
    if (trigger->timedEvent && trigger->team == 0) m_scriptTriggers.push_back(trigger);
  }
  for (Trigger* trigger : m_encounter->getTriggers()) {
    if (trigger->name == nullptr) continue;
    for (std::size_t i = 0; i < m_zoneColourNames.size(); ++i) {
      // Case is ignored, and the last matching name wins; a trigger without a match keeps its
      // index.
      if (strcasecmp(m_zoneColourNames[i].c_str(), trigger->name) == 0)
        trigger->colourIndex = static_cast<std::int32_t>(i);
    }
  }
}
