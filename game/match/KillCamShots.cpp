// Choosing the kill the camera shows and writing its script from the kill
// log of the turn being watched.
#include <algorithm>
#include <memory>

#include "game/encounter/KillLog.h"
#include "game/match/KillCamShot.h"
#include "game/match/VorskManager.h"

namespace {

// The kill log's code of a shot fired at the victim.
constexpr std::int32_t kShotAtCode = 8;

bool isKill(std::int32_t code) {
  return code == KillLogEntry::kKill || code == KillLogEntry::kClaimedKill;
}

// The kill log's events as the camera reads them: a kill's kind rides in cut.
std::vector<KillCamEvent> cameraEvents(const KillLogEntry& entry) {
  std::vector<KillCamEvent> events;
  events.reserve(entry.events.size());
  for (const KillLogEvent& logged : entry.events)
    events.push_back({logged.time, logged.code, logged.value, isKill(logged.code) ? logged.value : 0});
  return events;
}

bool hasShot(const std::vector<KillCamEvent>& events) {
  return std::any_of(events.begin(), events.end(),
                     [](const KillCamEvent& e) { return KillLogEntry::isHit(e.code); });
}

// The index of the last shot, or -1.
int lastShot(const std::vector<KillCamEvent>& events) {
  for (int i = static_cast<int>(events.size()) - 1; i >= 0; --i)
    if (KillLogEntry::isHit(events[static_cast<std::size_t>(i)].code)) return i;
  return -1;
}

bool isOpenKill(const KillCamEvent& e) {
  return e.code == KillLogEntry::kKill && (e.cut == 1 || e.cut == 2);
}

// An open kill that a shot follows.
bool hasShotAfterOpenKill(const std::vector<KillCamEvent>& events) {
  bool open = false;
  for (const KillCamEvent& e : events) {
    if (open && KillLogEntry::isHit(e.code)) return true;
    open = open || isOpenKill(e);
  }
  return false;
}

}  // namespace

float VorskManager::killCamBackTime(float t, bool snapToRecords) const {
  float back = t < static_cast<float>(m_killCamLeadTime) ? 0.0f : t - static_cast<float>(m_killCamLeadTime);
  if (snapToRecords && m_turnRecords.count() > 0) back = m_turnRecords.nearestTime(back);
  return back;
}

void VorskManager::buildShotScript(const KillLogEntry& entry, KillCamShot& shot, float from, float to,
                                   bool snapToRecords) const {
  // The camera claims kills in its own copy: the world's log stays as the
  // simulation left it.
  std::vector<KillCamEvent> events = cameraEvents(entry);
  const bool victim = entry.victimId != -1;
  std::vector<KillCamEvent>& out = shot.events;
  if (hasShot(events)) {
    const KillCamEvent k = events[static_cast<std::size_t>(lastShot(events))];
    if (!(from <= k.time && k.time <= to)) return;
    const KillCamEvent message{0.0f, KillCamEvent::kKillMessage, 0, 0};
    const KillCamEvent seek{0.0f, KillCamEvent::kSeek, 0, static_cast<std::int32_t>(killCamBackTime(k.time, snapToRecords))};
    const KillCamEvent closeUp{k.time, KillCamEvent::kCloseUp, 0, 0};
    const KillCamEvent end{k.time, KillCamEvent::kEnd, 0, 0};
    if (victim && hasShotAfterOpenKill(events)) {
      // The newest open kill is claimed; the cut goes behind the shooter at
      // the first kill.
      KillCamEvent claimed;
      for (auto e = events.rbegin(); e != events.rend(); ++e) {
        if (!isOpenKill(*e)) continue;
        e->code = KillLogEntry::kClaimedKill;
        claimed = *e;
        break;
      }
      const KillCamEvent first = *std::find_if(events.begin(), events.end(),
                                               [](const KillCamEvent& e) { return isKill(e.code); });
      out.push_back(message);
      out.push_back(seek);
      out.push_back({first.time, KillCamEvent::kBehindShooter, 0, 1});
      if (first.code != KillLogEntry::kClaimedKill) out.push_back(first);
      out.push_back(claimed);
    } else {
      KillCamEvent cutTo = k;
      cutTo.cut = 1;
      out.push_back(message);
      out.push_back(seek);
      out.push_back(cutTo);
    }
    out.push_back(closeUp);
    out.push_back(end);
    return;
  }
  if (!victim) {
    for (const KillCamEvent& e : events)
      if (from <= e.time && e.time < to) out.push_back(e);
    return;
  }
  // A victim without a shot: its first kill in the window, the kills up to
  // the claimed one, a seek back before it, then the shots at it.
  auto first = std::find_if(events.begin(), events.end(),
                            [&](const KillCamEvent& e) { return isKill(e.code) && from <= e.time && e.time < to; });
  if (first == events.end()) return;
  auto e = first;
  for (; e != events.end(); ++e) {
    if (e->code == KillLogEntry::kKill) out.push_back(*e);
    if (e->code == KillLogEntry::kClaimedKill) {
      out.push_back(*e);
      ++e;
      break;
    }
  }
  const float last = out.empty() ? first->time : out.back().time;
  const float seekAt = to > last + 500.0f ? last + 500.0f : to - 1.0f;
  out.push_back({seekAt, KillCamEvent::kSeek, 0, static_cast<std::int32_t>(killCamBackTime(first->time, snapToRecords))});
  for (; e != events.end(); ++e)
    if (e->code == kShotAtCode) out.push_back(*e);
}

bool VorskManager::chooseKillCamShot(std::int32_t mode, std::int32_t victimId, bool fromZero,
                                     bool snapToRecords) {
  float start = 0.0f, end = 0.0f;
  const std::vector<KillLogEntry>* log = findKillLogForTime(playbackTime - 1.0f, &start, &end);
  m_killCamShot.reset();
  m_killCamEventIndex = 0;
  if (fromZero) start = 0.0f;
  if (log == nullptr || log->empty()) {
    m_killCamShotIndex = -1;
    return false;
  }
  const auto count = static_cast<std::int32_t>(log->size());
  const auto shotOf = [&](std::int32_t i) { return hasShot(cameraEvents((*log)[static_cast<std::size_t>(i)])); };
  const KillLogEntry* entry = nullptr;
  if (mode == 0) {
    m_killCamShotIndex = m_killCamShotIndex + 1 >= count || m_killCamShotIndex < 0 ? 0 : m_killCamShotIndex + 1;
    if (victimId >= 0) {
      for (std::int32_t tried = 1; tried < count && !shotOf(m_killCamShotIndex); ++tried)
        m_killCamShotIndex = (m_killCamShotIndex + 1) % count;
    }
    if (!shotOf(m_killCamShotIndex)) return false;
    entry = &(*log)[static_cast<std::size_t>(m_killCamShotIndex)];
  } else if (mode == 1) {
    for (std::int32_t i = 0; i < count && entry == nullptr; ++i) {
      if ((*log)[static_cast<std::size_t>(i)].victimId == victimId && shotOf(i)) {
        entry = &(*log)[static_cast<std::size_t>(i)];
        m_killCamShotIndex = i;
      }
    }
    if (entry == nullptr) return false;
  } else {
    return false;
  }
  auto shot = std::make_unique<KillCamShot>();
  shot->shooterId = entry->shooterId;
  shot->victimId = entry->victimId;
  buildShotScript(*entry, *shot, start, end, snapToRecords);
  if (shot->events.empty()) return false;
  m_killCamShot = std::move(shot);
  return true;
}
