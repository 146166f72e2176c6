/*
 * Takes unlocks in through a bit set and a queue, and turns them into achievement calls when the
 * per-frame update drains that queue. The service knows a trophy only by its achievement name, so
 * SetTrophyName has to run for a number before Update reaches it. The debug switches use the same
 * methods: unlocking everything goes through the queue, while clearing acts on the service at
 * once. Without user statistics the manager still records unlocks for the run, but Update discards
 * what it pops.
 */
#include "engine/online/TrophyManager.h"

#include "engine/core/config/ConfigSystem.h"
#include "engine/online/SteamNetworkManager.h"
#include "platform/os/DebugLog.h"

namespace qvl {

namespace {

constexpr const char* kTrophiesPath = "Trophies";
constexpr const char* kItemsPath = "Trophies/Items";
constexpr const char* kUnlockAllName = "Unlock All Trophies";
constexpr const char* kClearAllName = "Clear All Trophies";

// A debug switch: sets itself back to false, then acts once when it was
// switched on.
class TrophySwitch_c : public ConfigVarListener_c {
 public:
  TrophySwitch_c(TrophyManager_c* trophies, bool unlockAll)
      : m_trophies(trophies), m_unlockAll(unlockAll) {}

  // Reads the value before resetting the variable, so the reset cannot change what this call
  // decides. Switching off ends after the reset.
  void Notify(const void* value) override {
    const bool on = *static_cast<const std::uint8_t*>(value) != 0;
    ConfigSystem_c* config = ConfigSystem_c::GetInstance();
    if (!config) return;
    if (ConfigVar_c* self =
            config->FindVariable(m_unlockAll ? kUnlockAllName : kClearAllName, kTrophiesPath))
      self->SetBool(false);
    if (!on || !config->FindNamespace(kTrophiesPath)) return;
    if (!m_unlockAll) {
      m_trophies->ClearAll();
      return;
    }
    ConfigVar_c* count = config->FindVariable("TrophyCount", kItemsPath);
    // Without a TrophyCount variable the count is 0 and the loop unlocks nothing.
    const std::int32_t trophies = count ? count->GetInt() : 0;
    for (std::int32_t trophy = 0; trophy < trophies; ++trophy) {
      const auto number = static_cast<std::uint32_t>(trophy);
      // This only queues the unlock; the service gets it when Update next drains the queue.
      if (!m_trophies->IsUnlocked(0, number)) m_trophies->UnlockTrophy(0, number);
    }
  }

 private:
  TrophyManager_c* m_trophies;
  bool m_unlockAll;
};

}  // namespace

// The switches hold a plain pointer to this manager, so they are detached before it goes; a later
// change of either variable would otherwise call into a deleted object.
TrophyManager_c::~TrophyManager_c() {
  // Found again by name: the configuration may have gone first.
  if (ConfigSystem_c* config = ConfigSystem_c::GetInstance()) {
    for (const char* name : {kUnlockAllName, kClearAllName}) {
      if (ConfigVar_c* variable = config->FindVariable(name, kTrophiesPath))
        variable->SetListener(nullptr);
    }
  }
}

bool TrophyManager_c::UnlockTrophy(std::uint32_t user, std::uint32_t trophy) {
  if (trophy >= kTrophyLimit) {
    os::debugLogLine("trophies: refused trophy %u, the numbers end at %u", trophy,
                     kTrophyLimit - 1);
    return false;
  }
  // Trophy 70, for example, is bit 6 of word 1.
  const std::uint64_t bit = std::uint64_t{1} << (trophy % 64);
  // fetch_or sets the bit and returns the old word in one step, so when two threads unlock the
  // same trophy only one sees the bit clear and queues it.
  const std::uint64_t before = m_unlocked[trophy / 64].fetch_or(bit);
  // A trophy already recorded is queued already: the queue never grows
  // beyond one entry per trophy, also while no service takes them.
  if ((before & bit) == 0) m_unlockQueue.Push({user, trophy});
  // A repeated unlock also answers true; only a number out of range gives false.
  return true;
}

void TrophyManager_c::ClearAll() {
  ClearRunRecord();
}

bool TrophyManager_c::WasUnlockedThisRun(std::uint32_t trophy) const {
  if (trophy >= kTrophyLimit) return false;
  return (m_unlocked[trophy / 64].load() >> (trophy % 64) & 1) != 0;
}

void TrophyManager_c::SetTrophyName(std::uint32_t trophy, const char* name) {
  m_trophyNames[trophy] = name ? name : "";
}

// The pointer leads into the stored string, so it holds only until that trophy's name is set again
// or the manager is deleted.
const char* TrophyManager_c::GetTrophyName(std::uint32_t trophy) const {
  auto it = m_trophyNames.find(trophy);
  return it == m_trophyNames.end() ? "" : it->second.c_str();
}

void TrophyManager_c::CreateDebugItems() {
  ConfigSystem_c* config = ConfigSystem_c::GetInstance();
  if (!config) return;
  m_unlockAllVar = config->GetBool(kUnlockAllName, kTrophiesPath, false, true, true);
  m_clearAllVar = config->GetBool(kClearAllName, kTrophiesPath, false, true, true);
  m_unlockAllVar->SetListener(new TrophySwitch_c(this, true));
  m_clearAllVar->SetListener(new TrophySwitch_c(this, false));
}

// With its bit cleared, a trophy can be queued again in the same run.
void TrophyManager_c::ClearRunRecord() {
  for (std::atomic<std::uint64_t>& word : m_unlocked) word.store(0);
}

SteamTrophyManager_c* SteamTrophyManager_c::Create() {
  NetworkManager_c* network = NetworkManager_c::GetInstance();
  auto* trophies = new SteamTrophyManager_c(network ? network->GetService() : nullptr);
  // This also covers a missing network manager or service, since HasStats checks the pointer
  // first; past this point m_service is not null.
  if (!trophies->HasStats()) {
    trophies->Register(false);
    return trophies;
  }
  trophies->m_service->RequestCurrentStats();
  trophies->CreateDebugItems();
  trophies->Register(true);
  return trophies;
}

void SteamTrophyManager_c::Update(float) {
  Unlock_s unlock;
  while (m_unlockQueue.TryPop(unlock)) {
    // Dropped when the service has it already or cannot take it; a failed
    // set is not tried again.
    if (!HasStats() || IsUnlocked(0, unlock.trophy)) continue;
    // Stores after each successful set, so three new unlocks in one frame make three StoreStats
    // calls.
    if (m_service->SetAchievement(GetTrophyName(unlock.trophy))) m_service->StoreStats();
  }
}

bool SteamTrophyManager_c::IsUnlocked(std::uint32_t, std::uint32_t trophy) {
  bool achieved = false;
  // The order matters: HasStats guards the pointer, and the flag counts only when the service
  // could read the achievement.
  return HasStats() && m_service->GetAchievement(GetTrophyName(trophy), &achieved) && achieved;
}

std::int32_t SteamTrophyManager_c::CountUnlocked(std::uint32_t) {
  if (!HasStats()) return 0;
  std::int32_t count = 0;
  // Walks the service's own list, so achievements without a trophy number count too; one that
  // cannot be read is left out.
  for (unsigned i = 0; i < m_service->GetNumAchievements(); ++i) {
    bool achieved = false;
    if (m_service->GetAchievement(m_service->GetAchievementName(i), &achieved) && achieved)
      ++count;
  }
  return count;
}

void SteamTrophyManager_c::ClearAll() {
  ClearRunRecord();
  if (!HasStats()) return;
  for (unsigned i = 0; i < m_service->GetNumAchievements(); ++i)
    m_service->ClearAchievement(m_service->GetAchievementName(i));
}

}  // namespace qvl
