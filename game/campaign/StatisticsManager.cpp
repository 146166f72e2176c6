/*
 * Keeps a table from name hash to heap-allocated statistic, which the manager owns and deletes.
 * Definitions come from XML text through AddStatistic, and saved values come and go as a binary
 * block. Gameplay changes pass through Changed, which counts them and calls the listeners, while
 * block reads and resets write the values directly. Table access takes the one lock, and since
 * listeners run with it held, they may call back into the manager on the same thread.
 */
#include "game/campaign/StatisticsManager.h"

#include <tinyxml.h>

#include <utility>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/files/XmlHelper.h"
#include "platform/os/DebugLog.h"

namespace qvl {

namespace {

// Bytes of one entry of the value block: the id and the double.
constexpr std::int64_t kValueEntrySize = 4 + 8;

}  // namespace

StatisticsManager_c* StatisticsManager_c::Create() {
  StatisticsManager_c* manager = new StatisticsManager_c();
  manager->Register(true);
  return manager;
}

StatisticsManager_c::~StatisticsManager_c() {
  ClearAll();
}

void StatisticsManager_c::AddStatistic(std::uint32_t id, const char* name, double initialValue) {
  ScopedLock_c lock(&m_lock);
  // The first definition wins: a second one with the same id leaves the value, initial value and
  // listeners as they are.
  if (m_table.Find(id)) return;
  m_table.Insert(id, new Statistic_c(id, name, initialValue));
}

bool StatisticsManager_c::LoadStatistics(const char* path) {
  MountManager_c* mounts = MountManager_c::GetInstance();
  if (!mounts || !path) return false;
  char* text = nullptr;
  const std::int64_t size = mounts->ReadFile(path, &text, true);
  // Text is parsed only when bytes were read. The buffer belongs to this function, which frees it
  // on success and on failure alike.
  const bool read = size > 0 && ParseStatistics(text, path);
  if (size <= 0) os::debugLogLine("%s: the statistics file cannot be read", path);
  delete[] text;
  return read;
}

bool StatisticsManager_c::ParseStatistics(const char* text, const char* fileName) {
  TiXmlDocument document;
  if (!text || !parseXmlDocument(document, text)) {
    os::debugLogLine("%s: the statistics file is not XML", fileName);
    return false;
  }
  XmlHelper_c xml(&document, fileName);
  // Every element entered is popped again, so the search for the next sibling starts from the
  // right level. A statistic without a name stops the loop before anything is added for it.
  while (xml.NextChild("Statistic")) {
    const char* name = xml.GetRequiredString("Name");
    if (!xml.IsOk()) break;
    double initialValue = 0.0;
    if (xml.EnterChild("InitialValue")) {
      // A value without its attribute still defines the statistic, with 0,
      // and ends the file's reading.
      initialValue = xml.GetRequiredFloat("Double");
      xml.PopElement();
    }
    AddStatistic(hashString(name), name, xml.IsOk() ? initialValue : 0.0);
    xml.PopElement();
  }
  if (!xml.IsOk()) os::debugLogLine("%s: %s", fileName, xml.GetError());
  return xml.IsOk();
}

// Callers hold the lock and have already stored the new value, so listeners see it. The count
// rises even when the stored value equals the old one.
void StatisticsManager_c::Changed(Statistic_c* statistic) {
  m_changes.fetch_add(1, std::memory_order_relaxed);
  // By index: a listener may add listeners to the statistic it hears.
  for (std::size_t i = 0; i < statistic->m_listeners.size(); ++i) {
    statistic->m_listeners[i].call(statistic);
  }
}

void StatisticsManager_c::AddToStatistic(std::uint32_t id, double delta) {
  ScopedLock_c lock(&m_lock);
  Statistic_c* statistic = Lookup(id);
  if (!statistic) return;
  statistic->m_value += delta;
  Changed(statistic);
}

void StatisticsManager_c::SetStatistic(std::uint32_t id, double value) {
  ScopedLock_c lock(&m_lock);
  Statistic_c* statistic = Lookup(id);
  if (!statistic) return;
  statistic->m_value = value;
  Changed(statistic);
}

bool StatisticsManager_c::SetStatisticIfLower(std::uint32_t id, double value) {
  ScopedLock_c lock(&m_lock);
  Statistic_c* statistic = Lookup(id);
  // Equal values are refused, and so is NaN, because the comparison is negated as a whole. With
  // 5.0 stored, 5.0 answers false and 4.5 is stored and answers true.
  if (!statistic || !(value < statistic->m_value)) return false;
  statistic->m_value = value;
  Changed(statistic);
  return true;
}

double StatisticsManager_c::GetStatistic(std::uint32_t id) {
  ScopedLock_c lock(&m_lock);
  const Statistic_c* statistic = Lookup(id);
  return statistic ? statistic->m_value : 0.0;
}

// The lock is released on return, but the statistic stays the manager's: the pointer is good only
// until ClearAll deletes it.
Statistic_c* StatisticsManager_c::FindStatistic(std::uint32_t id) {
  ScopedLock_c lock(&m_lock);
  return Lookup(id);
}

Statistic_c* StatisticsManager_c::Lookup(std::uint32_t id) const {
  auto* slot = m_table.Find(id);
  return slot ? slot->value : nullptr;
}

int StatisticsManager_c::GetCount() {
  ScopedLock_c lock(&m_lock);
  return m_table.Count();
}

// The statistic must be defined first; a call for an unknown id is dropped without a sign.
void StatisticsManager_c::AddListenerCall(std::uint32_t id, const void* owner,
                                          std::function<void(const Statistic_c*)> call) {
  ScopedLock_c lock(&m_lock);
  if (Statistic_c* statistic = Lookup(id)) {
    statistic->m_listeners.push_back({owner, std::move(call)});
  }
}

void StatisticsManager_c::AddListenerCallToAll(const void* owner,
                                               std::function<void(const Statistic_c*)> call) {
  ScopedLock_c lock(&m_lock);
  // Each statistic gets its own copy of the call, so it must not be moved here. Statistics added
  // later do not get it.
  for (auto& slot : m_table) slot.value->m_listeners.push_back({owner, call});
}

void StatisticsManager_c::RemoveListener(std::uint32_t id, const void* owner) {
  ScopedLock_c lock(&m_lock);
  Statistic_c* statistic = Lookup(id);
  if (!statistic) return;
  std::erase_if(statistic->m_listeners,
                [owner](const StatisticListener_s& l) { return l.owner == owner; });
}

void StatisticsManager_c::RemoveListenerFromAll(const void* owner) {
  ScopedLock_c lock(&m_lock);
  // RemoveListener takes the lock a second time, which works only because the lock is re-entrant.
  for (auto& slot : m_table) RemoveListener(slot.key, owner);
}

bool StatisticsManager_c::WriteValues(Stream_c* stream) {
  // Holding the lock across the whole block keeps the count in step with the entries. Two
  // statistics give 4 + 2 * 12 = 28 bytes.
  ScopedLock_c lock(&m_lock);
  BinaryWriter_c writer(stream, kLittleEndian);
  writer.WriteU32(static_cast<std::uint32_t>(m_table.Count()));
  for (auto& slot : m_table) {
    writer.WriteU32(slot.key);
    writer.WriteDouble(slot.value->m_value);
  }
  return writer.IsOk();
}

bool StatisticsManager_c::ReadValues(Stream_c* stream) {
  BinaryReader_c reader(stream, kLittleEndian);
  const std::uint32_t count = reader.ReadU32();
  if (!reader.IsOk()) return false;
  const std::int64_t left = reader.GetSize() - reader.Tell();
  // Checked before the reserve, so a damaged count cannot ask for a huge allocation. With 30 bytes
  // left, 30 / 12 = 2 entries fit and a count of 3 is refused; surplus bytes are allowed.
  if (left < 0 || static_cast<std::int64_t>(count) > left / kValueEntrySize) {
    os::debugLogLine("statistics block: %u values do not fit in %lld bytes", count,
                     static_cast<long long>(left));
    return false;
  }
  // Values are gathered here first and applied only once the whole block has been read, so a
  // failed read leaves no statistic half restored.
  std::vector<std::pair<std::uint32_t, double>> values;
  values.reserve(count);
  for (std::uint32_t i = 0; i < count && reader.IsOk(); ++i) {
    const std::uint32_t id = reader.ReadU32();
    const double value = reader.ReadDouble();
    values.emplace_back(id, value);
  }
  if (!reader.IsOk()) {
    os::debugLogLine("statistics block: cut short");
    return false;
  }
  ScopedLock_c lock(&m_lock);
  for (const auto& [id, value] : values) {
    if (Statistic_c* statistic = Lookup(id)) statistic->m_value = value;
  }
  return true;
}

void StatisticsManager_c::ResetValues() {
  ScopedLock_c lock(&m_lock);
  for (auto& slot : m_table) slot.value->m_value = slot.value->m_initialValue;
}

void StatisticsManager_c::ClearAll() {
  ScopedLock_c lock(&m_lock);
  for (auto it = m_table.begin(); it != m_table.end(); ++it) {
    delete it->value;
    m_table.Erase(&*it);
  }
}

}  // namespace qvl
