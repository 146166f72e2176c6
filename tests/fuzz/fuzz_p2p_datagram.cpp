// deps: vorsk_engine_online
// Peer-link datagrams from outside: one that its trailer does not
// authenticate never gets read, and an authenticated one is read message by
// message without reading past its end, whatever its headers claim.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/online/P2PConnectionManager.h"

namespace {

qvl::NetworkUserId_s idOf(std::uint64_t id) {
  qvl::NetworkUserId_s user;
  user.SetSteamIdCleared(id);
  return user;
}

class OnePeer : public qvl::SignalingSystem_c {
 public:
  std::int32_t QueryPeer(const qvl::NetworkUserId_s&, qvl::P2PPeerAddress_s* out) override {
    out->address = 0x7F000001;
    out->port = 9;
    for (std::size_t i = 0; i < sizeof out->key; ++i) out->key[i] = static_cast<std::uint8_t>(i);
    return kKnown;
  }
  void CancelPeer(const qvl::NetworkUserId_s&) override {}
};

struct Counter {
  void OnMessage(qvl::P2PMessageRecvData_s*) { ++messages; }
  int messages = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Counter counter;
  static bool registered = false;
  if (!registered) {
    registered = true;
    for (std::uint32_t type : {0u, 1u, 0x01010101u})
      qvl::registerP2PMessageHandler(
          type, new qvl::CallbackClassP1<Counter>(&counter, &Counter::OnMessage));
  }
  qvl::P2PConnectionManagerImpl_c manager(
      idOf(1), 0, qvl::P2PEndpoint_s{},
      [](const qvl::NetworkUserId_s&, std::uint16_t) { return new OnePeer; });
  qvl::RefPtr_c<qvl::P2PConnection_c> link = manager.GetConnection(idOf(2));
  manager.Update();
  auto* connection = static_cast<qvl::P2PConnectionImpl_c*>(link.Get());

  // As it came: the tag almost never fits, and nothing may be read then.
  std::vector<std::uint8_t> raw(data, data + size);
  const int before = counter.messages;
  manager.ReadDatagram(*connection, raw.data(), raw.size(), 0);
  if (counter.messages != before && size < qvl::P2PConnectionImpl_c::kTrailerSize)
    __builtin_trap();

  // Sealed with the link key: the messages are walked.
  std::uint8_t key[qvl::P2PConnectionImpl_c::kKeySize];
  for (std::size_t i = 0; i < sizeof key; ++i) key[i] = static_cast<std::uint8_t>(i);
  std::vector<std::uint8_t> sealed =
      qvl::P2PConnectionImpl_c::SealDatagram(key, 2, 1000000, data, size);
  manager.ReadDatagram(*connection, sealed.data(), sealed.size(), 0);
  manager.Update();
  return 0;
}
