#include "engine/online/VoiceHeadsetSystem.h"

VoiceHeadsetSystem::~VoiceHeadsetSystem() {
  for (Talker* talker : m_talkers) talker->Release();
}

Talker* VoiceHeadsetSystem::FindEntry(const qvl::NetworkUserId_s& userId) const {
  for (Talker* talker : m_talkers) {
    if (talker->GetUserId() == userId) return talker;
  }
  return nullptr;
}

void VoiceHeadsetSystem::RemoveEntry(const qvl::NetworkUserId_s& userId) {
  for (auto it = m_talkers.begin(); it != m_talkers.end(); ++it) {
    if ((*it)->GetUserId() == userId) {
      (*it)->Release();
      m_talkers.erase(it);
      return;
    }
  }
}

void VoiceHeadsetSystem::AddTalker(Talker* talker) {
  if (!talker || Contains(talker->GetUserId())) return;
  talker->AddRefUnlocked();
  m_talkers.push_back(talker);
}
