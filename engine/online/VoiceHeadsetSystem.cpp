/*
 * Looks talkers up by user id in the shared member list and adds or removes them there, with
 * CreateMember as the factory the list is built with.
 */
#include "engine/online/VoiceHeadsetSystem.h"

Talker* VoiceHeadsetSystem::FindEntry(const qvl::NetworkUserId_s& userId) const {
  const qvl::VoiceMember_s* member = m_members.FindMember(userId);
  return member ? member->talker : nullptr;
}

void VoiceHeadsetSystem::RemoveEntry(const qvl::NetworkUserId_s& userId) {
  // RemoveMember works by member id, so the user id is first looked up.
  if (const qvl::VoiceMember_s* member = m_members.FindMember(userId))
    m_members.RemoveMember(member->id);
}

void VoiceHeadsetSystem::AddTalker(Talker* talker) {
  // Checked before the reference is taken, so a talker turned away here keeps its count.
  if (!talker || Contains(talker->GetUserId())) return;
  // The list takes this reference and releases it; the member keeps its own.
  talker->AddRefUnlocked();
  m_members.AddMember(talker, false);
}

std::unique_ptr<qvl::VoiceMember_s> VoiceHeadsetSystem::CreateMember(Talker* peer, bool) {
  if (!peer) return nullptr;
  auto member = std::make_unique<qvl::VoiceMember_s>();
  member->key = peer->GetUserId();
  member->active = true;
  member->id = m_nextMemberId++;
  peer->AddRefUnlocked();
  member->talker = peer;
  return member;
}
