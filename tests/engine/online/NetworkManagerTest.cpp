#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OnlineWorld.h"
#include "platform/online/OfflineService.h"
#include "platform/online/Ticket.h"

namespace {

std::vector<int> g_states;

bool recordState(qvl::NetworkServiceStateEvent_c* event) {
  g_states.push_back(event->GetState());
  return true;
}

class NetworkManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { g_states.clear(); }
  void Listen() {
    auto* states = qvl::NetworkServiceStateEventManager_c::GetInstance();
    ASSERT_NE(states, nullptr);
    states->AddListener(&recordState);
  }
  OnlineWorld world;
};

TEST_F(NetworkManagerTest, WithoutAServiceTheManagerStaysOfflineAndQuiet) {
  std::unique_ptr<qvl::SteamNetworkManager_c> network(
      qvl::SteamNetworkManager_c::Create(new online::OfflineService()));
  ASSERT_NE(network, nullptr);
  Listen();
  for (int i = 0; i < 3; ++i) network->OnServersConnected();
  network->Update(0.016f);
  world.events.Update(0.016f);
  EXPECT_EQ(network->GetServiceState(), 0);
  EXPECT_TRUE(network->IsOffline());
  EXPECT_TRUE(g_states.empty());
  EXPECT_FALSE(network->FetchLocalUserId());
  EXPECT_FALSE(network->GetLocalUserId().HoldsId());
  std::vector<std::uint8_t> ticket;
  EXPECT_FALSE(network->GetAppTicket(ticket));
  network->Shutdown();
}

TEST_F(NetworkManagerTest, EachConnectionPostsAnEventLaterAndAsksForATicket) {
  world.Start();
  Listen();
  world.network->OnServersConnected();
  EXPECT_TRUE(g_states.empty()) << "listeners run in a later event update";
  online::Callback connected;
  connected.kind = online::CallbackKind::ServersConnected;
  world.service->Inject(connected);
  world.Frame();
  world.Frame();
  // Starting posted 0.
  EXPECT_EQ(g_states, (std::vector<int>{0, 3, 3}));
  EXPECT_EQ(world.service->GetTicketRequests(), 2);
  EXPECT_FALSE(world.network->IsOffline());
  EXPECT_EQ(world.network->GetLocalUserId().GetSteamId(), OnlineWorld::kLocal);

  online::Callback lost;
  lost.kind = online::CallbackKind::ServersDisconnected;
  world.service->Inject(lost);
  world.Frame();
  world.Frame();
  EXPECT_EQ(g_states.back(), 4);
  EXPECT_TRUE(world.network->IsOffline());
}

// Counts the first-connection hook.
class CountingNetwork : public qvl::NetworkManager_c {
 public:
  void OnServersConnected() override { SetServiceState(kStateConnected); }
  bool OnFirstConnected() override { return ++hooks > 0; }
  const char* GetStoreLanguage() const override { return ""; }
  int hooks = 0;
};

TEST_F(NetworkManagerTest, TheFirstConnectionHookRunsOnce) {
  CountingNetwork network;
  network.OnServersConnected();
  network.SetServiceState(4);
  network.OnServersConnected();
  EXPECT_EQ(network.hooks, 1);
}

TEST_F(NetworkManagerTest, TheAppTicketIsCopiedWhole) {
  world.Start();
  std::vector<std::uint8_t> ticket;
  EXPECT_FALSE(world.network->GetAppTicket(ticket));
  world.network->SetTicketData("VorskTckt");
  world.network->OnServersConnected();
  EXPECT_FALSE(world.network->GetAppTicket(ticket)) << "the answer comes in the update";
  world.Frame();
  ASSERT_TRUE(world.network->GetAppTicket(ticket));
  const std::string text(ticket.begin(), ticket.end());
  online::TicketPayload payload;
  EXPECT_EQ(online::checkTicket(world.hub.GetTicketKey(), text, online::FakeServiceHub::kAppId,
                                "VorskTckt", world.hub.GetTime(), &payload),
            online::TicketCheck::Valid);
  EXPECT_EQ(payload.userId, OnlineWorld::kLocal);

  // A failed request keeps the ticket there is.
  world.hub.FailNextTicket();
  world.network->OnServersConnected();
  world.Frame();
  std::vector<std::uint8_t> again(3, 0xEE);
  ASSERT_TRUE(world.network->GetAppTicket(again));
  EXPECT_EQ(again, ticket);
  EXPECT_EQ(world.network->GetTicketCount(), 1);
}

std::vector<std::vector<std::int64_t>> g_completions;

// Payloads are pointers; the test passes small numbers as them.
void recordCompletion(std::uint32_t serial, std::uint32_t kind, std::int32_t result,
                      const void* payload) {
  g_completions.push_back({serial, kind, result, reinterpret_cast<std::intptr_t>(payload)});
}

const void* word(std::intptr_t value) { return reinterpret_cast<const void*>(value); }

TEST_F(NetworkManagerTest, RequestsAreNumberedAndForgottenWhenDelivered) {
  g_completions.clear();
  world.Start();
  world.network->SetRequestCompletedCallback(&recordCompletion);
  qvl::NetworkRequest_s handle;
  for (std::uint16_t serial = 1; serial <= 3; ++serial) {
    world.network->TrackRequest(&handle, 0x6001, 100 + serial);
    EXPECT_EQ(handle.serial, serial);
    EXPECT_EQ(handle.kind, 0x6001u);
  }
  world.network->CompleteRequestForCall(102, 7, word(9));
  ASSERT_EQ(g_completions.size(), 1u);
  EXPECT_EQ(g_completions[0], (std::vector<std::int64_t>{2, 0x6001, 7, 9}));
  EXPECT_EQ(world.network->GetTrackedCallCount(), 2u);
  EXPECT_EQ(world.network->GetTrackedRequestCount(), 2u);
  world.network->CompleteRequestForCall(102, 7, word(9));
  EXPECT_EQ(g_completions.size(), 1u) << "an untracked call is ignored";
  const qvl::NetworkRequest_s second{2, 0x6001};
  world.network->DeliverMessage(second, 1, word(1));
  EXPECT_EQ(g_completions.size(), 2u) << "delivering again only calls the callback";
  EXPECT_EQ(world.network->GetTrackedCallCount(), 2u);

  for (int i = 4; i <= 65535; ++i) world.network->TrackRequest(&handle, 0x6002, 1000);
  EXPECT_EQ(handle.serial, 65535);
  world.network->TrackRequest(&handle, 0x6002, 1000);
  EXPECT_EQ(handle.serial, 0);
}

TEST_F(NetworkManagerTest, PersonaNamesAnswerAtOnce) {
  world.hub.AddUser(2002, "Friend");
  world.hub.AnswerUnknown(2002, 1);
  world.Start();
  qvl::NetworkUserId_s id;
  id.SetSteamIdCleared(2002);
  EXPECT_EQ(qvl::getSteamPersonaName(id), "[unknown]");
  EXPECT_EQ(qvl::getSteamPersonaName(id), "Friend");
  qvl::NetworkUserId_s other;
  other.kind = qvl::NetworkUserId_s::kId16;
  EXPECT_EQ(qvl::getSteamPersonaName(other), "[unknown]");
  EXPECT_EQ(qvl::getPlatformGameLanguage(), "english");
}

TEST(NetworkUserIdTest, SteamIdsFormatAsValuesAndKindsNeverMix) {
  const std::string both = std::string(qvl::formatSteamId(1).c_str()) + "/" +
                           qvl::formatSteamId(0x0110000100ABCDEFull).c_str();
  EXPECT_EQ(both, "0000000000000001/0110000100abcdef");

  const qvl::NetworkUserId_s store = qvl::NetworkUserId_s::FromSteamId(0x00ABCDEF, 0x01100001);
  EXPECT_EQ(store.GetSteamId(), 0x0110000100ABCDEFull);
  qvl::NetworkUserId_s same = store;
  same.kind = qvl::NetworkUserId_s::kId16;
  EXPECT_FALSE(same == store);
  EXPECT_FALSE(same.GetSteamId().has_value());

  qvl::NetworkUserId_s kept;
  kept.id[20] = 7;
  kept.SetSteamId(5);
  EXPECT_EQ(kept.id[20], 7);
  kept.SetSteamIdCleared(5);
  EXPECT_EQ(kept.id[20], 0);
}

}  // namespace
