/*
 * Checks two tables of voice talkers, a member list keyed by user id and the headset system's
 * talker list, which both stop at eight entries. The tests feed them Talker objects whose
 * references are counted by hand, and read the count after each step to see who still holds one.
 * Members come from a factory that numbers them in creation order, so the id AddMember returns
 * tells which call made the member.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/online/TypedKeyList.h"
#include "engine/online/VoiceHeadsetSystem.h"

namespace {

// Members for every peer, active, numbered from 100.
class Factory : public qvl::VoiceMemberFactory_c {
 public:
  std::unique_ptr<qvl::VoiceMember_s> CreateMember(Talker* peer, bool first) override {
    firsts += first;
    auto member = std::make_unique<qvl::VoiceMember_s>();
    member->key = peer->GetUserId();
    member->active = true;
    member->id = next++;
    return member;
  }
  int next = 100;
  int firsts = 0;
};

qvl::NetworkUserId_s storeId(std::uint64_t id) {
  qvl::NetworkUserId_s user;
  user.SetSteamIdCleared(id);
  return user;
}

TEST(VoiceMembersTest, AtMostEightMembersAndEveryPeerReleased) {
  Factory factory;
  qvl::TypedKeyList members(&factory);
  Talker* peers[9];
  for (int i = 0; i < 9; ++i) {
    peers[i] = new Talker(storeId(static_cast<std::uint64_t>(i + 1)), 0);
    peers[i]->AddRefUnlocked();  // ours
    peers[i]->AddRefUnlocked();  // the one AddMember takes
    const std::int32_t id = members.AddMember(peers[i], false);
    // The ninth add, i = 8, is refused with id 0, yet the count still drops to 1: the reference
    // handed to AddMember is given up on success and on refusal alike.
    EXPECT_EQ(id, i < 8 ? 100 + i : 0) << i;
    EXPECT_EQ(peers[i]->RefCount(), 1) << i;
  }
  EXPECT_EQ(members.GetCount(), 8u);
  EXPECT_EQ(factory.firsts, 1);
  members.RemoveMember(999);
  EXPECT_EQ(members.GetCount(), 8u);
  // Id 103 was made at i = 3 for the peer with user id 4, so key 4 goes and key 5 stays.
  members.RemoveMember(103);
  EXPECT_EQ(members.GetCount(), 7u);
  EXPECT_FALSE(members.contains(storeId(4)));
  EXPECT_TRUE(members.contains(storeId(5)));
  for (Talker* peer : peers) peer->Release();

  Talker* off = new Talker(storeId(77), 0);
  off->AddRefUnlocked();
  EXPECT_EQ(members.AddMember(off, true), 0) << "voice is off";
}

TEST(VoiceMembersTest, MembersAreFoundKindByKind) {
  Factory factory;
  qvl::TypedKeyList members(&factory);
  Talker* peer = new Talker(storeId(0x4142434445464748ull), 0);
  peer->AddRefUnlocked();
  peer->AddRefUnlocked();
  members.AddMember(peer, false);
  EXPECT_NE(members.FindMember(storeId(0x4142434445464748ull)), nullptr);
  // The same 64 bits under another kind are another key; a lookup that compared the id bytes alone
  // would find the member here.
  qvl::NetworkUserId_s sameBytes = storeId(0x4142434445464748ull);
  sameBytes.kind = qvl::NetworkUserId_s::kId16;
  EXPECT_EQ(members.FindMember(sameBytes), nullptr);
  sameBytes.kind = 7;
  EXPECT_EQ(members.FindMember(sameBytes), nullptr);
  peer->Release();
}

TEST(VoiceMembersTest, TheHeadsetsListAtMostEightTalkers) {
  VoiceHeadsetSystem* headsets = VoiceHeadsetSystem::Create();
  Talker* talkers[9];
  for (int i = 0; i < 9; ++i) {
    talkers[i] = new Talker(storeId(static_cast<std::uint64_t>(i + 1)), Talker::kStateActive);
    talkers[i]->AddRefUnlocked();
    headsets->AddTalker(talkers[i]);
    // The second add of a listed talker takes no further reference: talkers[2] stands at 2 below,
    // one ours and one the list's.
    headsets->AddTalker(talkers[i]);
  }
  for (int i = 0; i < 9; ++i) EXPECT_EQ(headsets->Contains(storeId(i + 1)), i < 8) << i;
  EXPECT_EQ(headsets->FindEntry(storeId(3)), talkers[2]);
  EXPECT_EQ(talkers[2]->RefCount(), 2);
  headsets->RemoveEntry(storeId(3));
  EXPECT_EQ(talkers[2]->RefCount(), 1);
  EXPECT_EQ(headsets->FindEntry(storeId(3)), nullptr);
  VoiceHeadsetSystem::Destroy();
  for (Talker* talker : talkers) {
    EXPECT_EQ(talker->RefCount(), 1);
    talker->Release();
  }
}

}  // namespace
