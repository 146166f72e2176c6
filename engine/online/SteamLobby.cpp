/*
 * Keeps the lobby's member list and description in step with the service. Callbacks for this
 * lobby's id rebuild the member list, re-read the description or handle a chat message, while
 * Update polls member data and compares it with what is stored. A rebuilt list passes through
 * SetMembers, which sorts it and publishes ids and names as lobby data. Changes are reported
 * through the manager's network object. The lobby id must be set before the members are, since
 * publishing writes to that id.
 */
#include "engine/online/SteamLobby.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/online/LobbyValue.h"
#include "engine/online/SteamLobbyManager.h"

namespace qvl {

namespace {

// SteamLobbyManager.cpp declares the same three keys. It writes the first two, which are read
// here, and reads the third, which is written here, so a key must change in both places.
constexpr const char* kNameKey = "qvlname5";
constexpr const char* kMemberDataKey = "qvlmemberdata5";
constexpr const char* kPublicMembersKey = "qvlmemberdatapublic5";

}  // namespace

SteamLobby_c::SteamLobby_c(SteamLobbyManager_c& manager, LobbyDescription_c* description,
                           LobbyMemberData_c* memberTemplate)
    : Lobby_c(manager, description, memberTemplate), m_manager(manager) {
  m_manager.GetService().AddListener(this);
}

SteamLobby_c::~SteamLobby_c() {
  m_manager.GetService().RemoveListener(this);
}

void SteamLobby_c::Update() {
  if (m_manager.GetUpdateCount() % SteamLobbyManager_c::kMemberDataPeriod != 0) return;
  ::online::Service& service = m_manager.GetService();
  const std::uint64_t lobby = lobbyIdOf(m_lobbyId);
  for (LobbyMember_s& member : m_members) {
    if (!member.data) continue;
    const char* text = service.GetLobbyMemberData(lobby, lobbyIdOf(member.member), kMemberDataKey);
    if (!text || !*text) continue;
    // Reading goes into a clone, so the stored data stays whole for the Equals check and is
    // replaced only by a real change; unchanged text raises no event.
    RefPtr_c<LobbyMemberData_c> copy(member.data->Clone());
    LobbyMemberData_c* data = copy.Get();
    deserialiseLobbyValue(text, [data](BinaryReader_c& reader) { data->Read(reader); });
    if (data->Equals(member.data.Get())) continue;
    member.data = copy;
    const NetworkUserId_s changed = member.member;
    m_manager.GetNetwork().NotifyLobbyEvent(LobbyManager_c::kMemberDataChanged, &changed);
  }
}

void SteamLobby_c::SetMembers(std::vector<LobbyMember_s> members) {
  m_members = std::move(members);
  if (m_members.empty()) return;
  std::stable_sort(m_members.begin(), m_members.end(),
                   [](const LobbyMember_s& a, const LobbyMember_s& b) {
                     return lobbyIdOf(a.member) < lobbyIdOf(b.member);
                   });
  PublishMemberList();
}

void SteamLobby_c::PublishMemberList() {
  const std::vector<LobbyMember_s>& sorted = m_members;
  bool unknown = false;
  const std::string text = serialiseLobbyValue([&sorted, &unknown](BinaryWriter_c& writer) {
    writer.WriteU32(static_cast<std::uint32_t>(sorted.size()));
    for (const LobbyMember_s& member : sorted) {
      const std::uint64_t id = lobbyIdOf(member.member);
      // The 64-bit id goes out low half first: 0x0110000100000005 becomes 0x00000005, then
      // 0x01100001. A reader must take the halves in that order.
      writer.WriteU32(static_cast<std::uint32_t>(id));
      writer.WriteU32(static_cast<std::uint32_t>(id >> 32));
      const std::string name = getSteamPersonaName(member.member);
      unknown = unknown || name == kUnknownPersonaName;
      writer.WriteString(name.c_str());
    }
  });
  // One unknown name marks the whole list for another round; a later publish with all names known
  // clears the flag.
  m_namesPending = unknown;
  m_manager.GetService().SetLobbyData(lobbyIdOf(m_lobbyId), kPublicMembersKey, text.c_str());
}

std::int32_t SteamLobby_c::GetOwnerIndex() {
  const std::uint64_t owner = m_manager.GetService().GetLobbyOwner(lobbyIdOf(m_lobbyId));
  for (std::size_t i = 0; i < m_members.size(); ++i) {
    if (lobbyIdOf(m_members[i].member) == owner) return static_cast<std::int32_t>(i);
  }
  // An owner missing from the list, or an empty list, also gives 0, so 0 does not prove that the
  // first member is the owner.
  return 0;
}

void SteamLobby_c::OnOnlineCallback(const ::online::Callback& callback) {
  // A name the list went out without has come: the list goes out again.
  if (callback.kind == ::online::CallbackKind::PersonaStateChange) {
    const bool member =
        std::any_of(m_members.begin(), m_members.end(), [&callback](const LobbyMember_s& m) {
          return lobbyIdOf(m.member) == callback.userId;
        });
    if (m_namesPending && member) PublishMemberList();
    return;
  }
  if (callback.handle != lobbyIdOf(m_lobbyId)) return;
  switch (callback.kind) {
    case ::online::CallbackKind::LobbyChatUpdate:
      OnMemberChange(callback);
      break;
    case ::online::CallbackKind::LobbyDataUpdate: {
      if (!m_description) break;
      LobbyDescription_c* description = m_description.Get();
      deserialiseLobbyValue(m_manager.GetService().GetLobbyData(callback.handle, kNameKey),
                            [description](BinaryReader_c& reader) { description->Read(reader); });
      break;
    }
    case ::online::CallbackKind::LobbyChatMessage:
      // May close this lobby: nothing may follow it here.
      OnChatMessage(callback);
      break;
    default:
      break;
  }
}

// The list is rebuilt from the service rather than patched. Data already held for a member is
// carried over as a clone, and a newcomer starts with the template's default until Update reads
// its own.
void SteamLobby_c::OnMemberChange(const ::online::Callback& callback) {
  if (callback.flags != ::online::kLobbyMemberEntered &&
      callback.flags != ::online::kLobbyMemberLeft)
    return;
  ::online::Service& service = m_manager.GetService();
  std::vector<LobbyMember_s> members;
  const int count = service.GetNumLobbyMembers(callback.handle);
  for (int i = 0; i < count; ++i) {
    LobbyMember_s member;
    member.member = lobbyIdentity(service.GetLobbyMemberByIndex(callback.handle, i));
    for (const LobbyMember_s& known : m_members) {
      if (known.member == member.member && known.data) member.data.Reset(known.data->Clone());
    }
    if (!member.data && m_memberTemplate) member.data.Reset(m_memberTemplate->CreateDefault());
    members.push_back(member);
  }
  const NetworkUserId_s changed = lobbyIdentity(callback.userId);
  // On entry the list is replaced before the event, on leaving after it, so in both cases a
  // listener can still find the changed member in the list.
  if (callback.flags == ::online::kLobbyMemberEntered) {
    SetMembers(std::move(members));
    m_manager.GetNetwork().NotifyLobbyEvent(LobbyManager_c::kMemberEntered, &changed);
  } else {
    m_manager.GetNetwork().NotifyLobbyEvent(LobbyManager_c::kMemberLeft, &changed);
    SetMembers(std::move(members));
  }
}

void SteamLobby_c::OnChatMessage(const ::online::Callback& callback) {
  ::online::Service& service = m_manager.GetService();
  std::uint8_t buffer[kChatBufferSize];
  std::uint64_t sender = 0;
  const int size =
      service.GetLobbyChatEntry(callback.handle, callback.values[0], &sender, buffer, sizeof buffer);
  // A short or failed read ends here; otherwise the header fields would come from unset buffer
  // bytes and the payload length could be negative.
  if (size < kChatHeaderSize) return;
  std::uint64_t target = 0;
  std::int32_t addressing = 0, kind = 0, command = 0;
  // The layout is the one SteamLobbyManager_c::SendLobbyMessage builds: target at 0, addressing at
  // 8, kind at 12, command at 16. Bytes 20 to 23 are not read, and the payload starts at 24.
  std::memcpy(&target, buffer, 8);
  std::memcpy(&addressing, buffer + 8, 4);
  std::memcpy(&kind, buffer + 12, 4);
  std::memcpy(&command, buffer + 16, 4);
  const std::uint64_t local = service.GetLocalUserId();
  if (command == LobbyMessage_s::kChat) {
    if (target != local && addressing != LobbyMessage_s::kForEveryone) return;
    m_manager.GetNetwork().NotifyLobbyChatMessage(lobbyIdentity(sender), kind,
                                                  buffer + kChatHeaderSize,
                                                  size - kChatHeaderSize);
  } else if (command == LobbyMessage_s::kKick) {
    // Only the owner may send a member away.
    if (target != local || sender != service.GetLobbyOwner(callback.handle)) return;
    static const std::int32_t kKickedData[2] = {LobbyManager_c::kKicked, 0};
    // The event comes first because NotifyLobbyEvent takes the lobby id from the current lobby,
    // which may be gone after CloseLobby.
    m_manager.GetNetwork().NotifyLobbyEvent(LobbyManager_c::kKicked, kKickedData);
    service.LeaveLobby(callback.handle);
    m_manager.CloseLobby();
  }
}

}  // namespace qvl
