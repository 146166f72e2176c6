// TypedKeyList: the voice-chat members, the peers the player can talk to,
// at most eight. Each member is keyed by its peer's user id (matched kind by
// kind), carries the id callers address it by and gets a headset when it
// first needs one. Members come from the platform's member factory; on this
// build the headset is qvl::WinVoipHeadset_c, which does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/string/NetworkUserId.h"
#include "engine/online/Talker.h"

namespace qvl {

class VoipHeadset_c {
 public:
  virtual ~VoipHeadset_c() = default;
  virtual void SetVolume(int volume) = 0;
  virtual float GetLevel() = 0;
  virtual void StartCapture() = 0;
  virtual void StopCapture() = 0;
  virtual bool IsSpeaking() = 0;
  virtual bool Open() = 0;
  // Tells the headset of a new member it may hear.
  virtual void AddListener(std::int32_t memberId) = 0;

 protected:
  std::uint8_t m_state = 255;
};

class WinVoipHeadset_c : public VoipHeadset_c {
 public:
  // Makes the headset and opens it.
  static WinVoipHeadset_c* Create();
  void SetVolume(int) override {}
  float GetLevel() override { return 0.0f; }
  void StartCapture() override {}
  void StopCapture() override {}
  bool IsSpeaking() override { return false; }
  bool Open() override { return true; }
  void AddListener(std::int32_t) override {}
};

struct VoiceMember_s {
  VoiceMember_s() = default;
  VoiceMember_s(const VoiceMember_s&) = delete;
  VoiceMember_s& operator=(const VoiceMember_s&) = delete;
  ~VoiceMember_s();

  NetworkUserId_s key;
  bool active = false;
  std::int32_t id = 0;
  std::unique_ptr<VoipHeadset_c> headset;
  // The peer, with a reference the member holds.
  Talker* talker = nullptr;
};

// Makes the member of a peer, or null when the platform has no voice.
class VoiceMemberFactory_c {
 public:
  virtual ~VoiceMemberFactory_c() = default;
  virtual std::unique_ptr<VoiceMember_s> CreateMember(Talker* peer, bool first) = 0;
};

class TypedKeyList {
 public:
  static constexpr std::size_t kMaxMembers = 8;

  // The factory stays the caller's.
  explicit TypedKeyList(VoiceMemberFactory_c* factory) : m_factory(factory) {}

  // The new member's id, or 0 when voice is off, the list is full or the
  // factory makes no member. The caller's reference on the peer is released
  // either way.
  std::int32_t AddMember(Talker* peer, bool voiceOff);
  // Tells every active member's headset of the new member.
  void AnnounceMember(const VoiceMember_s& member);
  // The first member whose key equals the id, kind by kind; null for none.
  VoiceMember_s* FindMember(const NetworkUserId_s& userId) const;
  bool contains(const NetworkUserId_s& userId) const { return FindMember(userId) != nullptr; }
  // Deletes the member with the id; nothing when none has it.
  void RemoveMember(std::int32_t memberId);
  void EnsureHeadset(VoiceMember_s& member);
  std::size_t GetCount() const { return m_members.size(); }

 private:
  VoiceMemberFactory_c* m_factory;
  std::vector<std::unique_ptr<VoiceMember_s>> m_members;
};

}  // namespace qvl
