/*
 * Checks the Steam friends manager against a fake service hub: the list it builds, the lookup by
 * identity and how later persona changes reach its entries. The fixture fills the hub with two
 * friends and one user who is not a friend before it creates the manager. The tests then change
 * the hub or inject a callback, and run a frame so that the change is delivered. Name changes
 * forwarded by the network end in a global counter that SetUp clears for each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "OnlineWorld.h"
#include "engine/online/FriendsManager.h"

namespace {

constexpr std::uint64_t kPlaying = 2002;
constexpr std::uint64_t kElsewhere = 3003;
constexpr std::uint64_t kStranger = 4004;

int g_nameChanges = 0;
// The callback has no context argument, so the count has to live in a global.
void countNameChange(qvl::NetworkUserId_s id) {
  if (id.GetSteamId() == OnlineWorld::kLocal) ++g_nameChanges;
}

class FriendsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_nameChanges = 0;
    world.hub.AddUser(kPlaying, "Ana");
    world.hub.AddUser(kElsewhere, "Bo");
    world.hub.AddUser(kStranger, "Cy");
    world.hub.MakeFriends(OnlineWorld::kLocal, kPlaying);
    world.hub.MakeFriends(OnlineWorld::kLocal, kElsewhere);
    world.hub.SetPersonaState(kPlaying, 1);
    world.hub.SetGamePlayed(kPlaying, online::FakeServiceHub::kAppId);
    world.hub.SetPersonaState(kElsewhere, 3);
    world.hub.SetGamePlayed(kElsewhere, 0x05000000u | 99u);
    world.Start();
    world.network->OnServersConnected();
    world.network->SetLocalNameChangedCallback(&countNameChange);
    // Comes after the hub is filled and the servers are connected, so GetFriends can return both
    // friends before a frame has run.
    friends.reset(qvl::SteamFriendsManager_c::Create());
  }
  // The manager has to go while the world it was created in still exists.
  void TearDown() override { friends.reset(); }

  const qvl::FriendEntry_s* find(std::uint64_t id) {
    qvl::NetworkUserId_s user;
    user.SetSteamIdCleared(id);
    return friends->FindFriend(&user);
  }
  // Builds the notice by hand and leaves the hub's own state alone, so a test can pick a mix of
  // flags that one hub change would not give.
  void notify(std::uint64_t id, std::uint32_t flags) {
    online::Callback change;
    change.kind = online::CallbackKind::PersonaStateChange;
    change.userId = id;
    change.flags = flags;
    world.service->Inject(change);
    world.Frame();
  }

  OnlineWorld world;
  std::unique_ptr<qvl::FriendsManager_c> friends;
};

TEST_F(FriendsTest, TheListHoldsPresenceGameAndName) {
  std::vector<qvl::FriendEntry_s> list;
  friends->GetFriends(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].userId.GetSteamId(), kPlaying);
  EXPECT_EQ(list[0].presence, qvl::FriendEntry_s::kOnline);
  EXPECT_EQ(list[0].gameState, qvl::FriendEntry_s::kThisGame);
  EXPECT_EQ(list[0].name, "Ana");
  EXPECT_TRUE(list[0].fromPlatform);
  EXPECT_EQ(list[1].presence, qvl::FriendEntry_s::kAway);
  EXPECT_EQ(list[1].gameState, qvl::FriendEntry_s::kOtherGame);
  EXPECT_STREQ(friends->GetPlatformName(), "Steam");
}

TEST_F(FriendsTest, FindFriendComparesTheWholeIdentity) {
  ASSERT_NE(find(kPlaying), nullptr);
  EXPECT_EQ(find(kStranger), nullptr);
  // The same id under another kind must not match, so a lookup has to compare the kind as well as
  // the bytes.
  qvl::NetworkUserId_s sameBytes;
  sameBytes.SetSteamIdCleared(kPlaying);
  sameBytes.kind = qvl::NetworkUserId_s::kId16;
  EXPECT_EQ(friends->FindFriend(&sameBytes), nullptr);
  EXPECT_EQ(friends->FindFriend(nullptr), nullptr);
}

TEST_F(FriendsTest, ChangesApplyInTheirOrder) {
  // Status (online) first, then went offline: offline wins.
  notify(kPlaying, online::kPersonaStatus | online::kPersonaGoneOffline);
  EXPECT_EQ(find(kPlaying)->presence, qvl::FriendEntry_s::kOffline);
  notify(kPlaying, online::kPersonaComeOnline);
  EXPECT_EQ(find(kPlaying)->presence, qvl::FriendEntry_s::kOnline);

  // The service's own notice as the friend leaves the game.
  world.hub.SetGamePlayed(kPlaying, 0);
  world.Frame();
  EXPECT_EQ(find(kPlaying)->gameState, qvl::FriendEntry_s::kNoGame);
  world.hub.SetPersonaState(kPlaying, 0);
  world.Frame();
  EXPECT_EQ(find(kPlaying)->presence, qvl::FriendEntry_s::kOffline);
}

TEST_F(FriendsTest, OnlyTheLocalUsersNameChangeIsForwarded) {
  // With the low eight flag bits all set, a notice about someone outside the list neither adds an
  // entry nor counts as a local name change.
  notify(kStranger, 0xFFu);
  std::vector<qvl::FriendEntry_s> list;
  friends->GetFriends(list);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(g_nameChanges, 0);

  world.hub.SetPersonaName(kPlaying, "Anna");
  world.Frame();
  EXPECT_EQ(g_nameChanges, 0);
  EXPECT_EQ(find(kPlaying)->name, "Anna");

  world.hub.SetPersonaName(OnlineWorld::kLocal, "Me");
  world.Frame();
  EXPECT_EQ(g_nameChanges, 1);
}

}  // namespace
