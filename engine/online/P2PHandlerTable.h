// The process-wide table of peer-link message handlers: one handler per
// message type, binding an owner and its member function. The table exists
// from the first registration until its last handler is removed; a second
// registration for a type keeps the first.
#pragma once

#include <cstdint>

#include "engine/online/P2PConnection.h"

namespace qvl {

struct P2PMessageRecvData_s {
  P2PConnection_c* connection = nullptr;
  const P2PMessage_s* message = nullptr;
};

class P2PMessageHandler_c {
 public:
  virtual ~P2PMessageHandler_c() = default;
  virtual void Call(P2PMessageRecvData_s* data) = 0;
};

// Calls owner->member(data).
template <typename O>
class CallbackClassP1 : public P2PMessageHandler_c {
 public:
  using Member_t = void (O::*)(P2PMessageRecvData_s*);
  CallbackClassP1(O* owner, Member_t member) : m_owner(owner), m_member(member) {}
  void Call(P2PMessageRecvData_s* data) override { (m_owner->*m_member)(data); }

 private:
  O* m_owner;
  Member_t m_member;
};

// Takes the handler; it is deleted when a handler for the type is there.
void registerP2PMessageHandler(std::uint32_t type, P2PMessageHandler_c* handler);
void unregisterP2PMessageHandler(std::uint32_t type);
// Runs the type's handler; false when there is none.
bool dispatchP2PMessage(P2PMessageRecvData_s* data);
bool hasP2PHandlerTable();

}  // namespace qvl
