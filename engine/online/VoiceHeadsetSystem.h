// VoiceHeadsetSystem: the talkers whose voices are played, one per user id.
// It holds a reference on each talker it lists.
#pragma once

#include <vector>

#include "engine/core/memory/Singleton.h"
#include "engine/core/string/NetworkUserId.h"
#include "engine/online/Talker.h"

class VoiceHeadsetSystem : public qvl::TSingleton_c<VoiceHeadsetSystem> {
 public:
  static VoiceHeadsetSystem* GetInstance() { return Instance(); }

  bool IsAvailable() const { return m_available; }
  void SetAvailable(bool available) { m_available = available; }

  // The listed talker of the user, or null.
  Talker* FindEntry(const qvl::NetworkUserId_s& userId) const;
  void RemoveEntry(const qvl::NetworkUserId_s& userId);
  bool Contains(const qvl::NetworkUserId_s& userId) const { return FindEntry(userId) != nullptr; }
  void AddTalker(Talker* talker);

 private:
  friend class qvl::TSingleton_c<VoiceHeadsetSystem>;
  VoiceHeadsetSystem() = default;
  ~VoiceHeadsetSystem();

  std::vector<Talker*> m_talkers;
  bool m_available = true;
};
