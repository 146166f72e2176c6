/*
 * Maps each message type to a handler it owns, and routes received messages by type. Registration
 * creates the map and the last removal frees it.
 */
#include "engine/online/P2PHandlerTable.h"

#include <map>
#include <memory>

namespace qvl {

namespace {

using Table_t = std::map<std::uint32_t, std::unique_ptr<P2PMessageHandler_c>>;
// Peer links run on the main thread only: the table needs no lock.
std::unique_ptr<Table_t> g_table;

}  // namespace

void registerP2PMessageHandler(std::uint32_t type, P2PMessageHandler_c* handler) {
  std::unique_ptr<P2PMessageHandler_c> owned(handler);
  if (!g_table) g_table = std::make_unique<Table_t>();
  // For a type already present emplace inserts nothing, and the new handler dies with its owning
  // pointer.
  g_table->emplace(type, std::move(owned));
}

void unregisterP2PMessageHandler(std::uint32_t type) {
  if (!g_table) return;
  g_table->erase(type);
  if (g_table->empty()) g_table.reset();
}

bool dispatchP2PMessage(P2PMessageRecvData_s* data) {
  if (!g_table || !data || !data->message) return false;
  auto it = g_table->find(data->message->type);
  if (it == g_table->end()) return false;
  // A handler must not unregister its own type here: that would delete it during its call.
  it->second->Call(data);
  return true;
}

bool hasP2PHandlerTable() {
  return g_table != nullptr;
}

}  // namespace qvl
