// deps: vorsk_platform_online
// App ticket texts from outside: checking one never reads out of bounds and
// never accepts a text the key did not sign.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/online/Ticket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  online::TicketKey key;
  for (std::size_t i = 0; i < online::kTicketKeySize; ++i) key.bytes[i] = static_cast<uint8_t>(i);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  online::TicketPayload payload;
  if (online::checkTicket(key, text, 481330, "VorskTckt", 1'800'000'000, &payload) ==
      online::TicketCheck::Valid)
    __builtin_trap();
  return 0;
}
