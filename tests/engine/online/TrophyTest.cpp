/*
 * Checks how trophy unlocks travel from a call to the online service: an unlock is marked and
 * queued at once, and an update later passes the queue to the service and stores it. The fixture
 * signs a local user in to a fake service with 30 named achievements, so a test can look at both
 * ends, the queue and the service. Other cases cover the number limit, unlocks from several
 * threads, the debug switches, and a service that is offline.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "OnlineWorld.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/online/TrophyManager.h"
#include "platform/online/OfflineService.h"

namespace {

class TrophyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 30; ++i) names.push_back("TROPHY_" + std::to_string(i));
    world.hub.SetAchievementNames(names);
    world.hub.AddUser(OnlineWorld::kLocal, "Local");
    world.Start();
    trophies.reset(qvl::SteamTrophyManager_c::Create());
    // Only trophies 0 to 29 get a name; 30 to 127 are valid numbers that the service does not
    // know.
    for (std::uint32_t i = 0; i < names.size(); ++i) trophies->SetTrophyName(i, names[i].c_str());
  }
  void TearDown() override { trophies.reset(); }

  // Declared first so that it exists when the trophy manager is made and outlives it; the debug
  // switches are looked up here.
  qvl::ConfigSystem_c config;
  OnlineWorld world;
  std::vector<std::string> names;
  std::unique_ptr<qvl::TrophyManager_c> trophies;
};

TEST_F(TrophyTest, AnUnlockIsQueuedOnceAndStoredInTheUpdate) {
  EXPECT_TRUE(trophies->UnlockTrophy(0, 4));
  // A repeated unlock also returns true, but the queue stays at one entry.
  EXPECT_TRUE(trophies->UnlockTrophy(0, 4));
  EXPECT_EQ(trophies->GetQueuedCount(), 1);
  EXPECT_TRUE(trophies->WasUnlockedThisRun(4));
  EXPECT_FALSE(trophies->IsUnlocked(0, 4)) << "the service has it only after the update";
  trophies->Update(0.016f);
  EXPECT_TRUE(trophies->IsUnlocked(0, 4));
  EXPECT_EQ(trophies->CountUnlocked(0), 1);
  EXPECT_EQ(world.service->GetStores(), 1);
  EXPECT_EQ(trophies->GetQueuedCount(), 0);
}

TEST_F(TrophyTest, NumbersEndAt127) {
  EXPECT_TRUE(trophies->UnlockTrophy(0, 127));
  // There are 128 numbers, so 128 is the first one refused, and it leaves no trace in the queue.
  EXPECT_FALSE(trophies->UnlockTrophy(0, 128));
  EXPECT_FALSE(trophies->UnlockTrophy(0, 0xFFFFFFFFu));
  EXPECT_EQ(trophies->GetQueuedCount(), 1);
  EXPECT_TRUE(trophies->WasUnlockedThisRun(127));
  EXPECT_FALSE(trophies->WasUnlockedThisRun(128));
  // 127 has no achievement name: the service refuses it and it is dropped.
  trophies->Update(0.016f);
  EXPECT_EQ(trophies->GetQueuedCount(), 0);
  EXPECT_EQ(world.service->GetStores(), 0);
}

TEST_F(TrophyTest, ThreadsUnlockingEveryTrophyQueueEachOnce) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this] {
      for (std::uint32_t trophy = 0; trophy < 128; ++trophy) trophies->UnlockTrophy(0, trophy);
    });
  }
  for (std::thread& thread : threads) thread.join();
  // The four threads make 512 calls between them, racing for the same numbers, and each number is
  // queued by just one. The count is read after the joins, when nobody is adding any more.
  EXPECT_EQ(trophies->GetQueuedCount(), 128);
  for (std::uint32_t trophy = 0; trophy < 128; ++trophy)
    EXPECT_TRUE(trophies->WasUnlockedThisRun(trophy));
}

TEST_F(TrophyTest, TheDebugSwitchesActOnceAndTurnThemselvesOff) {
  qvl::ConfigVar_c* unlockAll = config.FindVariable("Unlock All Trophies", "Trophies");
  qvl::ConfigVar_c* clearAll = config.FindVariable("Clear All Trophies", "Trophies");
  ASSERT_NE(unlockAll, nullptr);
  ASSERT_NE(clearAll, nullptr);
  EXPECT_TRUE(unlockAll->IsEditable());
  EXPECT_TRUE(unlockAll->IsVisible());

  unlockAll->SetBool(true);
  unlockAll->Notify();
  EXPECT_FALSE(unlockAll->GetBool());
  EXPECT_EQ(trophies->GetQueuedCount(), 0) << "no TrophyCount, nothing to unlock";

  // Asking for a variable that does not exist yet creates it with the default, 3, which the switch
  // then uses as the number of trophies.
  config.GetInt("TrophyCount", "Trophies/Items", 3, false, false);
  unlockAll->SetBool(true);
  unlockAll->Notify();
  EXPECT_EQ(trophies->GetQueuedCount(), 3);
  trophies->Update(0.016f);
  EXPECT_EQ(trophies->CountUnlocked(0), 3);

  clearAll->SetBool(true);
  clearAll->Notify();
  EXPECT_FALSE(clearAll->GetBool());
  for (std::uint32_t trophy = 0; trophy < 30; ++trophy)
    EXPECT_FALSE(trophies->IsUnlocked(0, trophy)) << trophy;
  EXPECT_EQ(trophies->CountUnlocked(0), 0);
  // Cleared, a trophy unlocks again.
  EXPECT_TRUE(trophies->UnlockTrophy(0, 1));
  EXPECT_EQ(trophies->GetQueuedCount(), 1);
}

TEST(OfflineTrophyTest, WithoutTheServiceUnlocksWaitOnceEach) {
  std::unique_ptr<qvl::SteamNetworkManager_c> network(
      qvl::SteamNetworkManager_c::Create(new online::OfflineService()));
  std::unique_ptr<qvl::TrophyManager_c> trophies(qvl::SteamTrophyManager_c::Create());
  // The 1000 calls cover only the numbers 0 to 4, 200 times each, so five entries wait.
  for (int i = 0; i < 1000; ++i) trophies->UnlockTrophy(0, static_cast<std::uint32_t>(i % 5));
  EXPECT_EQ(trophies->GetQueuedCount(), 5);
  EXPECT_FALSE(trophies->IsUnlocked(0, 1));
  EXPECT_EQ(trophies->CountUnlocked(0), 0);
}

}  // namespace
