// The match's turn records of its current world: built at the playback
// time, appended to the list once per time, the record of the paused
// position, and the record the display reads at the playback time.
#include "game/match/VorskManager.h"
#include "game/sim/TurnRecordBuilder.h"

std::unique_ptr<TurnRecord> VorskManager::buildTurnRecord(bool kept) const {
  if (m_currentWorld == nullptr) return nullptr;
  return buildTurnRecordOf(*m_currentWorld, playbackTime, activeTeam, kept);
}

void VorskManager::addTurnRecordNow(bool kept) {
  if (m_turnRecords.hasRecordAt(playbackTime)) return;
  if (std::unique_ptr<TurnRecord> record = buildTurnRecord(kept))
    m_turnRecords.add(std::move(record));
}

void VorskManager::makeCurrentTurnRecord() {
  m_currentTurnRecord = buildTurnRecord(true);
}

const TurnRecord* VorskManager::findTurnRecordAtPlaybackTime(std::size_t* index) const {
  if (m_currentTurnRecord != nullptr && m_currentTurnRecord->time == playbackTime)
    return m_currentTurnRecord.get();
  if (playbackTime <= 0.0f) return nullptr;
  std::size_t found = 0;
  const TurnRecord* record = m_turnRecords.findAtOrAfter(playbackTime, &found);
  if (index != nullptr) *index = found;
  return record;
}
