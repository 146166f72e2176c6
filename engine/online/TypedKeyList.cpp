/*
 * Keeps the voice members in the order they joined and tells active members' headsets of each
 * later arrival. The list owns its members, so removing one deletes its headset and releases its
 * peer. Headsets are made only when an announcement first needs them.
 */
#include "engine/online/TypedKeyList.h"

namespace qvl {

WinVoipHeadset_c* WinVoipHeadset_c::Create() {
  auto* headset = new WinVoipHeadset_c();
  headset->Open();
  return headset;
}

VoiceMember_s::~VoiceMember_s() {
  if (talker) talker->Release();
}

std::int32_t TypedKeyList::AddMember(Talker* peer, bool voiceOff) {
  std::unique_ptr<VoiceMember_s> member;
  if (!voiceOff && m_members.size() < kMaxMembers && m_factory)
    member = m_factory->CreateMember(peer, m_members.empty());
  // Released only after the factory has run, so the caller's reference still keeps the peer alive
  // while the member is made.
  if (peer) peer->Release();
  if (!member) return 0;
  const bool first = m_members.empty();
  // Stays valid after the move below, which hands over the pointer and leaves the member where it
  // is.
  VoiceMember_s& added = *member;
  m_members.push_back(std::move(member));
  if (!first) AnnounceMember(added);
  return added.id;
}

void TypedKeyList::AnnounceMember(const VoiceMember_s& member) {
  for (const std::unique_ptr<VoiceMember_s>& other : m_members) {
    if (!other->active) continue;
    EnsureHeadset(*other);
    other->headset->AddListener(member.id);
  }
}

VoiceMember_s* TypedKeyList::FindMember(const NetworkUserId_s& userId) const {
  for (const std::unique_ptr<VoiceMember_s>& member : m_members) {
    if (member->key == userId) return member.get();
  }
  return nullptr;
}

void TypedKeyList::RemoveMember(std::int32_t memberId) {
  for (auto it = m_members.begin(); it != m_members.end(); ++it) {
    if ((*it)->id == memberId) {
      m_members.erase(it);
      return;
    }
  }
}

void TypedKeyList::EnsureHeadset(VoiceMember_s& member) {
  if (!member.headset) member.headset.reset(WinVoipHeadset_c::Create());
}

}  // namespace qvl
