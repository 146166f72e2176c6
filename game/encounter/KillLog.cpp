/*
 * Searches an entry's events for hits and kills, mostly from the newest back, and marks a kill as
 * claimed by rewriting its code in place. The pointers returned lead into the entry's own list.
 */
#include "game/encounter/KillLog.h"

namespace {

bool isOpenKill(const KillLogEvent& event) {
  return event.code == KillLogEntry::kKill && (event.value == 1 || event.value == 2);
}

}  // namespace

bool KillLogEntry::hasHitEvent() const {
  return lastHitEvent() != nullptr;
}

const KillLogEvent* KillLogEntry::lastHitEvent() const {
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (isHit(it->code)) return &*it;
  }
  return nullptr;
}

bool KillLogEntry::hasClaimableKill() const {
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    // The newest open or claimed kill decides; older ones are not examined.
    if (isOpenKill(*it)) return hasHitEvent();
    if (it->code == kClaimedKill) return true;
  }
  return false;
}

KillLogEvent* KillLogEntry::claimLastOpenKill() {
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (isOpenKill(*it)) {
      // An open kill without any hit event in the entry cannot be claimed.
      if (!hasHitEvent()) return nullptr;
      it->code = kClaimedKill;
      return &*it;
    }
    // An already claimed kill is returned again, so repeating the call changes nothing.
    if (it->code == kClaimedKill) return &*it;
  }
  return nullptr;
}

const KillLogEvent* KillLogEntry::firstKillEvent() const {
  for (const KillLogEvent& event : events) {
    if (event.code == kKill || event.code == kClaimedKill) return &event;
  }
  return nullptr;
}

const KillLogEvent* KillLogEntry::lastEventOfKind14() const {
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (it->code == kTurnFlowEvent) return &*it;
  }
  return nullptr;
}
