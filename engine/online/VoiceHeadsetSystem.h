// VoiceHeadsetSystem: the talkers whose voices are played, one per user id,
// kept as the members of a TypedKeyList (at most eight, matched kind by
// kind). Each member holds a reference on its talker.
#pragma once

#include "engine/core/memory/Singleton.h"
#include "engine/core/string/NetworkUserId.h"
#include "engine/online/Talker.h"
#include "engine/online/TypedKeyList.h"

class VoiceHeadsetSystem : public qvl::TSingleton_c<VoiceHeadsetSystem>,
                           private qvl::VoiceMemberFactory_c {
 public:
  static VoiceHeadsetSystem* GetInstance() { return Instance(); }

  bool IsAvailable() const { return m_available; }
  void SetAvailable(bool available) { m_available = available; }

  // The listed talker of the user, or null.
  Talker* FindEntry(const qvl::NetworkUserId_s& userId) const;
  void RemoveEntry(const qvl::NetworkUserId_s& userId);
  bool Contains(const qvl::NetworkUserId_s& userId) const { return m_members.contains(userId); }
  // Lists the talker unless its user is listed or the list is full.
  void AddTalker(Talker* talker);

 private:
  friend class qvl::TSingleton_c<VoiceHeadsetSystem>;
  VoiceHeadsetSystem() = default;
  ~VoiceHeadsetSystem() override = default;
  // A member for the talker, active, with the next member id.
  std::unique_ptr<qvl::VoiceMember_s> CreateMember(Talker* peer, bool first) override;

  qvl::TypedKeyList m_members{this};
  std::int32_t m_nextMemberId = 1;
  bool m_available = true;
};
