/*
 * Signs one user in through a network manager built on a fake online service, then asks the
 * console's identity functions for the name, the id and the ticket. The expected values come from
 * the hub and the constant id, so script answers are checked against the service's own data.
 */
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/string/NetworkUserId.h"
#include "engine/online/SteamNetworkManager.h"
#include "game/match/IdentityRecords.h"
#include "platform/online/FakeService.h"
#include "platform/online/FakeServiceHub.h"
#include "platform/online/Ticket.h"
#include "platform/script/Console.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

constexpr std::uint64_t kUser = 0x0110000100000042ull;

// The identity functions signed in to a fake service as "Ana".
class OnlineIdentityTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    hub.AddUser(kUser, "Ana");
    // The hub learns of the user before a service is made for that id.
    network.reset(qvl::SteamNetworkManager_c::Create(new online::FakeService(hub, kUser)));
    network->SetTicketData("VorskTckt");
    network->OnServersConnected();
    network->Update(0.016f);
  }
  void TearDown() override {
    network.reset();
    MatchTest::TearDown();
  }

  online::FakeServiceHub hub;
  std::unique_ptr<qvl::SteamNetworkManager_c> network;
};

TEST_F(OnlineIdentityTest, TheSignedInUserHasANameAnIdAndATicket) {
  EXPECT_EQ(std::string(Con::executef("GetSTEAMPlayerName")), "Ana");
  char hex[24];
  // Zero padding keeps the leading 0 of the id: 16 digits and the terminator fit in the 24 bytes.
  std::snprintf(hex, sizeof hex, "%016" PRIx64, kUser);
  EXPECT_EQ(std::string(Con::executef("GetPSNPlayerName")), hex);
  qvl::NetworkUserId_s record;
  ASSERT_TRUE(unescapeIntoBuffer40(Con::executef("GetPSNPlayerID"), record));
  EXPECT_EQ(record.GetSteamId(), kUser);

  const std::string ticket = Con::executef("GetAuthTicket");
  // The ticket must check out against the same key, app id, ticket data and clock that the hub
  // holds.
  EXPECT_EQ(online::checkTicket(hub.GetTicketKey(), ticket, online::FakeServiceHub::kAppId,
                                "VorskTckt", hub.GetTime(), nullptr),
            online::TicketCheck::Valid);
}

}  // namespace
