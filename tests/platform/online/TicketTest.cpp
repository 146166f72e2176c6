/*
 * Mints tickets for a fixed app and time, then checks them both untouched and with one thing
 * changed, so a refusal can be traced to that change. A key made by keyOf goes into mintTicket,
 * and the resulting text goes on to checkTicket or ticketLogText. The clock is passed in as an
 * argument, so expiry is tested without waiting.
 */
#include "platform/online/Ticket.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint32_t kApp = 481330;
constexpr std::int64_t kNow = 1'800'000'000;

// Fills the key with consecutive bytes from seed, wrapping at 256 through the cast. The same seed
// gives the same key again, while keyOf(1) and keyOf(2) differ at each position: 1, 2, 3 against
// 2, 3, 4.
online::TicketKey keyOf(std::uint8_t seed) {
  online::TicketKey key;
  for (std::size_t i = 0; i < online::kTicketKeySize; ++i)
    key.bytes[i] = static_cast<std::uint8_t>(seed + i);
  return key;
}

TEST(TicketTest, AMintedTicketChecksAndCarriesItsPayload) {
  const online::TicketKey key = keyOf(1);
  const std::string ticket = online::mintTicket(key, kApp, 0x0110000100000042ull, kNow, "VorskTckt");
  // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
  // test.
  ASSERT_EQ(ticket.rfind("VT1.", 0), 0u);
  EXPECT_EQ(ticket.find('='), std::string::npos);
  online::TicketPayload payload;
  // ASSERT stops the test unless the ticket is valid, so the fields below are read only from a
  // payload that was filled in.
  ASSERT_EQ(online::checkTicket(key, ticket, kApp, "VorskTckt", kNow + 10, &payload),
            online::TicketCheck::Valid);
  EXPECT_EQ(payload.userId, 0x0110000100000042ull);
  EXPECT_EQ(payload.appId, kApp);
  EXPECT_EQ(payload.issued, kNow);
  EXPECT_EQ(payload.expires, kNow + online::kTicketLifetime);
  EXPECT_EQ(payload.data, "VorskTckt");
  // Each ticket has its own nonce.
  EXPECT_NE(online::mintTicket(key, kApp, 1, kNow, "VorskTckt"),
            online::mintTicket(key, kApp, 1, kNow, "VorskTckt"));
}

TEST(TicketTest, EveryFlippedBitIsRefused) {
  const online::TicketKey key = keyOf(1);
  const std::string ticket = online::mintTicket(key, kApp, 7, kNow, "VorskTckt");
  for (std::size_t i = 0; i < ticket.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string bad = ticket;
      bad[i] = static_cast<char>(bad[i] ^ (1 << bit));
      // Only "not Valid" is required, because a flipped bit may spoil the format or the signed
      // content, depending on where it falls.
      EXPECT_NE(online::checkTicket(key, bad, kApp, "VorskTckt", kNow, nullptr),
                online::TicketCheck::Valid)
          << i << ":" << bit;
    }
  }
}

TEST(TicketTest, OtherKeysTimesAppsDataAndCutTicketsAreRefused) {
  const online::TicketKey key = keyOf(1);
  const std::string ticket = online::mintTicket(key, kApp, 7, kNow, "VorskTckt");
  using online::TicketCheck;
  EXPECT_EQ(online::checkTicket(keyOf(2), ticket, kApp, "VorskTckt", kNow, nullptr),
            TicketCheck::Forged);
  // The end of the lifetime is exclusive: a check at exactly kNow + kTicketLifetime, the value
  // stored as expires, is already refused.
  EXPECT_EQ(online::checkTicket(key, ticket, kApp, "VorskTckt", kNow + online::kTicketLifetime,
                                nullptr),
            TicketCheck::Expired);
  // A ticket checked one second before its issue time also answers Expired.
  EXPECT_EQ(online::checkTicket(key, ticket, kApp, "VorskTckt", kNow - 1, nullptr),
            TicketCheck::Expired);
  EXPECT_EQ(online::checkTicket(key, ticket, kApp + 1, "VorskTckt", kNow, nullptr),
            TicketCheck::OtherApp);
  // The data has the same length and differs only in its last character, so a comparison by length
  // or prefix would miss it.
  EXPECT_EQ(online::checkTicket(key, ticket, kApp, "VorskTckx", kNow, nullptr),
            TicketCheck::OtherData);
  // Tries each proper prefix, from the empty string to the ticket without its last character.
  for (std::size_t length = 0; length < ticket.size(); ++length) {
    EXPECT_NE(online::checkTicket(key, ticket.substr(0, length), kApp, "VorskTckt", kNow, nullptr),
              TicketCheck::Valid)
        << length;
  }
  EXPECT_EQ(online::checkTicket(key, ticket + "A", kApp, "VorskTckt", kNow, nullptr),
            TicketCheck::Malformed);
}

TEST(TicketTest, DataAboveTheLimitMintsNothing) {
  const online::TicketKey key = keyOf(1);
  // The limit is inclusive: kTicketDataLimit bytes still mint a ticket, and one byte more gives
  // the empty string.
  EXPECT_TRUE(
      online::mintTicket(key, kApp, 7, kNow, std::string(online::kTicketDataLimit + 1, 'x')).empty());
  EXPECT_FALSE(
      online::mintTicket(key, kApp, 7, kNow, std::string(online::kTicketDataLimit, 'x')).empty());
}

TEST(TicketTest, TheLogTextHidesTheTicket) {
  const std::string ticket = online::mintTicket(keyOf(1), kApp, 7, kNow, "VorskTckt");
  const std::string text = online::ticketLogText(ticket);
  // Skips the four characters of "VT1." and looks for the next eight, which belong to this ticket
  // alone.
  EXPECT_EQ(text.find(ticket.substr(4, 8)), std::string::npos);
  EXPECT_EQ(text.rfind(std::to_string(ticket.size()) + " bytes, sha256 ", 0), 0u) << text;
  // The fixed text " bytes, sha256 " is 15 characters and 8 more follow it, so a 200-byte ticket
  // would log 3 + 15 + 8 = 26 characters.
  EXPECT_EQ(text.size(), std::to_string(ticket.size()).size() + 15 + 8);
}

}  // namespace
