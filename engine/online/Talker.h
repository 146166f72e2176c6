// Talker and qvl::VoiceService_c: voice chat with one other player. A talker
// is reference-counted and carries the player's user id and its state
// (2 while it is active); the network manager's voice service hands them
// out.
#pragma once

#include "engine/core/memory/RefCounted.h"
#include "engine/core/string/NetworkUserId.h"

class Talker : public qvl::RefCounted_c {
 public:
  static constexpr int kStateActive = 2;

  Talker(const qvl::NetworkUserId_s& userId, int state) : m_userId(userId), m_state(state) {}

  const qvl::NetworkUserId_s& GetUserId() const { return m_userId; }
  int GetState() const { return m_state; }
  void SetState(int state) { m_state = state; }

 private:
  qvl::NetworkUserId_s m_userId;
  int m_state;
};

namespace qvl {

class VoiceService_c {
 public:
  virtual ~VoiceService_c() = default;
  // A new talker for the user (without a reference yet), or null.
  virtual Talker* RequestTalker(const NetworkUserId_s& userId) = 0;
};

}  // namespace qvl
