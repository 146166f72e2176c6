// qvl::TrophyManager_c and qvl::SteamTrophyManager_c: the game's trophies
// (the service's achievements), numbered from 0 to 127. UnlockTrophy records
// an unlock at once, from any thread, and queues it; the per-frame update on
// the main thread hands queued unlocks to the service and stores them there.
// Two debug variables in "Trophies" unlock or clear every trophy.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/config/ConfigVar.h"
#include "engine/core/thread/BlockingQueue.h"
#include "engine/core/thread/EngineSystem.h"
#include "platform/online/Service.h"

namespace qvl {

class TrophyManager_c : public TEngineSystem_c<TrophyManager_c> {
 public:
  static constexpr std::uint32_t kTrophyLimit = 128;

  ~TrophyManager_c() override;

  // Records the trophy as unlocked during this run and queues it for the
  // service, once per trophy; false, with one debug-log line, for a number
  // of 128 or more. Any thread may call it. Every caller passes user 0.
  bool UnlockTrophy(std::uint32_t user, std::uint32_t trophy);
  // Whether the service has the trophy achieved.
  virtual bool IsUnlocked(std::uint32_t user, std::uint32_t trophy) = 0;
  virtual std::int32_t CountUnlocked(std::uint32_t user) = 0;
  // Clears every achievement on the service and the run's own record.
  virtual void ClearAll();

  // Whether the trophy was unlocked during this run.
  bool WasUnlockedThisRun(std::uint32_t trophy) const;
  int GetQueuedCount() { return m_unlockQueue.Count(); }

  void SetTrophyName(std::uint32_t trophy, const char* name);
  // The achievement name of the trophy, or the empty text.
  const char* GetTrophyName(std::uint32_t trophy) const;

 protected:
  struct Unlock_s {
    std::uint32_t user = 0;
    std::uint32_t trophy = 0;
  };

  TrophyManager_c() = default;
  // Makes "Unlock All Trophies" and "Clear All Trophies" in "Trophies".
  void CreateDebugItems();
  void ClearRunRecord();

  BlockingQueue_c<Unlock_s> m_unlockQueue;
  // Bit n of word n / 64: trophy n unlocked during this run.
  std::atomic<std::uint64_t> m_unlocked[kTrophyLimit / 64] = {};
  ConfigVar_c* m_unlockAllVar = nullptr;
  ConfigVar_c* m_clearAllVar = nullptr;
  std::map<std::uint32_t, std::string> m_trophyNames;
};

class SteamTrophyManager_c : public TrophyManager_c {
 public:
  // Creates the manager over the running network manager's service; without
  // user statistics it answers false and never delivers an unlock.
  static SteamTrophyManager_c* Create();

  // Hands every queued unlock the service does not have yet to it.
  void Update(float dt) override;
  bool IsUnlocked(std::uint32_t user, std::uint32_t trophy) override;
  std::int32_t CountUnlocked(std::uint32_t user) override;
  void ClearAll() override;

 private:
  explicit SteamTrophyManager_c(::online::Service* service) : m_service(service) {}
  bool HasStats() const { return m_service && m_service->HasUserStats(); }

  ::online::Service* m_service;
};

}  // namespace qvl
