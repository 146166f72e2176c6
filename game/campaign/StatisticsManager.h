// qvl::StatisticsManager_c: the player's named statistics, double values
// keyed by the FNV-1 hash of their names. Each statistic calls its listeners
// after every change; the award tests listen there. Every operation holds
// the manager's re-entrant lock, so a listener may read other statistics.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/core/string/HashTable.h"
#include "engine/core/string/String.h"
#include "engine/core/thread/CriticalSection.h"
#include "engine/core/thread/EngineSystem.h"

namespace qvl {

class Statistic_c;

// One listener of a statistic: the owner it is bound to and what it calls.
struct StatisticListener_s {
  const void* owner = nullptr;
  std::function<void(const Statistic_c*)> call;
};

class Statistic_c {
 public:
  Statistic_c(std::uint32_t id, const char* name, double initialValue)
      : m_value(initialValue), m_initialValue(initialValue), m_id(id), m_name(name ? name : "") {}

  double GetValue() const { return m_value; }
  std::uint32_t GetId() const { return m_id; }
  const char* GetName() const { return m_name.Data(); }

 private:
  friend class StatisticsManager_c;

  std::vector<StatisticListener_s> m_listeners;
  double m_value;
  double m_initialValue;
  std::uint32_t m_id;
  String_c m_name;
};

class StatisticsManager_c : public TEngineSystem_c<StatisticsManager_c> {
 public:
  // Creates the manager and registers it for per-frame update.
  static StatisticsManager_c* Create();
  ~StatisticsManager_c() override;

  void Shutdown() override { ClearAll(); }

  // Creates the statistic; nothing when the id exists.
  void AddStatistic(std::uint32_t id, const char* name, double initialValue);
  // Reads a statistics file through the mount manager: top-level "Statistic"
  // elements with "Name" and an optional "InitialValue" "Double". True when
  // the whole file was read; what was read before an error stays.
  bool LoadStatistics(const char* path);
  // The same over the file's text; the name is only used in the log.
  bool ParseStatistics(const char* text, const char* fileName);

  // Each changes the value and calls the statistic's listeners; an id that
  // names no statistic changes nothing.
  void AddToStatistic(std::uint32_t id, double delta);
  void SetStatistic(std::uint32_t id, double value);
  // Stores the value only when it is below the current one.
  bool SetStatisticIfLower(std::uint32_t id, double value);
  // The value, or 0 for an id that names no statistic.
  double GetStatistic(std::uint32_t id);
  // How many changes the three operations above have made, from any thread.
  std::uint64_t GetChangeCount() const { return m_changes.load(std::memory_order_relaxed); }
  Statistic_c* FindStatistic(std::uint32_t id);
  int GetCount();

  template <typename T>
  void AddListener(std::uint32_t id, T* owner, void (T::*member)(const Statistic_c*)) {
    AddListenerCall(id, owner, [owner, member](const Statistic_c* s) { (owner->*member)(s); });
  }
  template <typename T>
  void AddListenerToAll(T* owner, void (T::*member)(const Statistic_c*)) {
    AddListenerCallToAll(owner, [owner, member](const Statistic_c* s) { (owner->*member)(s); });
  }
  void AddListenerCall(std::uint32_t id, const void* owner,
                       std::function<void(const Statistic_c*)> call);
  void AddListenerCallToAll(const void* owner, std::function<void(const Statistic_c*)> call);
  // Removes every listener bound to the owner from one statistic or from all.
  void RemoveListener(std::uint32_t id, const void* owner);
  void RemoveListenerFromAll(const void* owner);

  // The value block: uint32 count, then per statistic in the table's order
  // uint32 id and a double, little-endian.
  bool WriteValues(Stream_c* stream);
  // Reads a value block and sets the values without calling listeners; an
  // id that names no statistic is skipped. A block that is cut short, or
  // whose count the bytes behind it cannot hold, changes nothing and
  // answers false.
  bool ReadValues(Stream_c* stream);
  // Every statistic back to the initial value its definition gave, without
  // calling listeners.
  void ResetValues();

  // Deletes every statistic with its listeners.
  void ClearAll();

 private:
  StatisticsManager_c() = default;
  void Changed(Statistic_c* statistic);
  // The statistic of the id, or null; the caller holds the lock.
  Statistic_c* Lookup(std::uint32_t id) const;

  THashTable_c<std::uint32_t, Statistic_c*, PreHashedKeyHash_s> m_table;
  CriticalSection_c m_lock;
  std::atomic<std::uint64_t> m_changes{0};
};

}  // namespace qvl
