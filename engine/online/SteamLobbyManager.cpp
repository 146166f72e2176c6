/*
 * Turns lobby requests into service calls and reports their outcome through the network manager.
 * List, create and join pass through Await, which binds the request to a call handle until the
 * matching callback brings the result. The other tracked requests go into a queue that Update
 * works off in order, stopping at an entry whose lobby data is still missing. A successful create
 * or join builds a SteamLobby_c, gives it its id and then its members. Descriptions and member
 * data handed in are cloned, since they are needed after the request has returned.
 */
#include "engine/online/SteamLobbyManager.h"

#include <chrono>
#include <cstring>
#include <string>

#include "engine/online/LobbyValue.h"
#include "engine/online/SteamLobby.h"

namespace qvl {

namespace {

constexpr const char* kNameKey = "qvlname5";
constexpr const char* kMemberDataKey = "qvlmemberdata5";
constexpr const char* kPublicMembersKey = "qvlmemberdatapublic5";
constexpr const char* kUnknownMember = "[Unknown]";

// Wraps after about 49.7 days, which Complete tolerates because it subtracts unsigned values: from
// 0xFFFFFF00 to 0x00000100 still comes out as 512 ms.
std::uint32_t steadyMs() {
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// The service's lobby type for a description's (1 private, 2 friends only,
// 3 public, 4 invisible).
int serviceLobbyType(std::int32_t type) {
  switch (type) {
    case 1:
      return ::online::kLobbyPrivate;
    case 2:
      return ::online::kLobbyFriendsOnly;
    case 4:
      return ::online::kLobbyInvisible;
    default:
      return ::online::kLobbyPublic;
  }
}

template <typename T>
T* cloneOf(T* object) {
  return object ? object->Clone() : nullptr;
}

}  // namespace

std::uint64_t lobbyIdOf(const NetworkUserId_s& id) {
  return id.GetSteamId().value_or(0);
}

NetworkUserId_s lobbyIdentity(std::uint64_t id) {
  NetworkUserId_s identity;
  identity.SetSteamIdCleared(id);
  return identity;
}

SteamLobbyManager_c::SteamLobbyManager_c(NetworkManager_c& network, ::online::Service& service)
    : m_network(network), m_service(service), m_clock(&steadyMs) {
  m_service.AddListener(this);
}

SteamLobbyManager_c::~SteamLobbyManager_c() {
  m_service.RemoveListener(this);
  // A SteamLobby_c destructor asks this manager for the service, so the lobby is closed while the
  // manager is still whole.
  CloseLobby();
}

void SteamLobbyManager_c::Await(CallResult& binding, ::online::CallHandle call,
                                std::uint32_t kind, NetworkRequest_s* out) {
  // Only one call of a kind is awaited: the older one gets its failure now
  // rather than never.
  if (binding.call != 0) m_network.CompleteRequestForCall(binding.call, kFailed, nullptr);
  binding.call = call;
  const NetworkRequest_s request = m_network.TrackRequest(out, kind, call);
  // No callback will come for call 0, so Update delivers the failure. Waiting until then lets the
  // caller receive the request in out before its completion is reported.
  if (call == 0) m_refusedRequests.push_back(request);
}

void SteamLobbyManager_c::Queue(std::uint32_t kind, NetworkRequest_s* out, bool refused) {
  Pending pending;
  pending.refused = refused;
  pending.request = m_network.TrackRequest(out, kind, kPlaceholderCall);
  pending.since = m_clock();
  m_pendingRequests.push_back(pending);
}

std::int32_t SteamLobbyManager_c::RequestLobbyList(const LobbySearch_s& search,
                                                   LobbyDescription_c* prototype,
                                                   NetworkRequest_s* out) {
  // The service applies the filters added so far to the next list request, so they have to be in
  // place before RequestLobbyList below. A filter whose value is neither text nor integer is
  // skipped.
  for (const LobbySearchFilter_s& filter : search.filters) {
    const int comparison = filter.comparison == LobbySearchFilter_s::kAtLeast
                               ? ::online::kLobbyAtLeast
                               : ::online::kLobbyEqual;
    if (filter.valueKind == LobbySearchFilter_s::kTextValue) {
      m_service.AddLobbyListStringFilter(filter.key.Data(), filter.textValue.Data(), comparison);
    } else if (filter.valueKind == LobbySearchFilter_s::kIntValue) {
      m_service.AddLobbyListNumericalFilter(filter.key.Data(), filter.intValue, comparison);
    }
  }
  if (search.maxResults != -1) m_service.AddLobbyListResultCountFilter(search.maxResults);
  m_searchPrototype.Reset(cloneOf(prototype));
  Await(m_listCall, m_service.RequestLobbyList(), kListRequest, out);
  // kOk means only that the request is tracked; a refused call shows up as a failed completion at
  // the next update. CreateLobby and JoinLobby answer the same way.
  return kOk;
}

std::int32_t SteamLobbyManager_c::CreateLobby(LobbyDescription_c* description,
                                              LobbyMemberData_c* memberData,
                                              NetworkRequest_s* out) {
  const int type = serviceLobbyType(description ? description->m_lobbyType : 3);
  const int maxMembers = description ? description->m_maxMembers : 0;
  m_description.Reset(cloneOf(description));
  m_localMemberData.Reset(cloneOf(memberData));
  Await(m_createCall, m_service.CreateLobby(type, maxMembers), kCreateRequest, out);
  return kOk;
}

std::int32_t SteamLobbyManager_c::JoinLobby(const NetworkUserId_s& lobby,
                                            LobbyDescription_c* prototype,
                                            LobbyMemberData_c* memberData,
                                            NetworkRequest_s* out) {
  m_localMemberData.Reset(cloneOf(memberData));
  m_description.Reset(cloneOf(prototype));
  Await(m_joinCall, m_service.JoinLobby(lobbyIdOf(lobby)), kJoinRequest, out);
  return kOk;
}

std::int32_t SteamLobbyManager_c::LeaveLobby(const NetworkUserId_s& lobby,
                                             NetworkRequest_s* out) {
  m_service.LeaveLobby(lobbyIdOf(lobby));
  // The service is left at once, but the local lobby is closed only when Complete reaches this
  // entry.
  Queue(kLeaveRequest, out);
  return kOk;
}

std::int32_t SteamLobbyManager_c::SendLobbyMessage(const LobbyMessage_s& message,
                                                   NetworkRequest_s* out) {
  // A null payload is accepted only with length 0. The upper bound keeps the copy below inside
  // body. A message rejected here is not tracked, so out is left untouched.
  if (message.payloadLength < 0 || message.payloadLength > LobbyMessage_s::kPayloadLimit ||
      (message.payloadLength > 0 && !message.payload))
    return kFailed;
  // Zeroing gives bytes 20 to 23, which no field covers, a defined value when sent. A 10-byte
  // payload goes out as 34 bytes.
  std::uint8_t body[SteamLobby_c::kChatHeaderSize + LobbyMessage_s::kPayloadLimit] = {};
  const std::uint64_t target = message.target.HoldsId() ? lobbyIdOf(message.target) : 0;
  std::memcpy(body, &target, 8);
  std::memcpy(body + 8, &message.addressing, 4);
  std::memcpy(body + 12, &message.kind, 4);
  std::memcpy(body + 16, &message.command, 4);
  if (message.payloadLength > 0)
    std::memcpy(body + SteamLobby_c::kChatHeaderSize, message.payload,
                static_cast<std::size_t>(message.payloadLength));
  if (!m_service.SendLobbyChatMsg(lobbyIdOf(message.lobby), body,
                                  message.payloadLength + SteamLobby_c::kChatHeaderSize))
    return kFailed;
  // Tracked only after the service took the message, so a completion with kOk says that it was
  // sent, not that it was received.
  Queue(message.kind == LobbyMessage_s::kKickKind ? kKickRequest : kMessageRequest, out);
  return kOk;
}

std::int32_t SteamLobbyManager_c::SetLocalMemberData(LobbyMemberData_c* memberData,
                                                     NetworkRequest_s*) {
  if (!m_currentLobby) return kFailed;
  // Kept so that Update can publish it again. Passing null stops the repeats but leaves the text
  // already on the service. No request is tracked here; the return value alone gives the result.
  m_publishedMemberData.Reset(cloneOf(memberData));
  PublishMemberData(lobbyIdOf(m_currentLobby->GetId()), m_publishedMemberData.Get());
  return kOk;
}

std::int32_t SteamLobbyManager_c::RequestMemberList(const NetworkUserId_s& lobby,
                                                    NetworkRequest_s* out) {
  const bool asked = m_service.RequestLobbyData(lobbyIdOf(lobby));
  // Queued even when refused, so the caller gets a failed completion as well as the kFailed
  // returned here.
  Queue(kMemberListRequest, out, !asked);
  m_memberListLobby = lobby;
  return asked ? kOk : kFailed;
}

// The kick is only a chat message to its target: the member's own client leaves on reading it,
// after checking in SteamLobby_c::OnChatMessage that the sender owns the lobby.
std::int32_t SteamLobbyManager_c::KickMember(const NetworkUserId_s& member,
                                             NetworkRequest_s* out) {
  if (!m_currentLobby) return kFailed;
  LobbyMessage_s kick;
  kick.lobby = m_currentLobby->GetId();
  kick.addressing = LobbyMessage_s::kForTarget;
  kick.kind = LobbyMessage_s::kKickKind;
  kick.command = LobbyMessage_s::kKick;
  kick.target = member;
  return SendLobbyMessage(kick, out);
}

std::int32_t SteamLobbyManager_c::RequestLobbyName(NetworkRequest_s* out) {
  if (!m_currentLobby) return kFailed;
  Queue(kNameRequest, out);
  return kOk;
}

std::int32_t SteamLobbyManager_c::RequestLobbyInfo(const LobbyInfoRequest_s& request,
                                                   NetworkRequest_s* out) {
  m_infoLobbies = request.lobbies;
  m_infoPrototype.Reset(cloneOf(request.prototype.Get()));
  Queue(kInfoRequest, out);
  for (const NetworkUserId_s& lobby : m_infoLobbies) m_service.RequestLobbyData(lobbyIdOf(lobby));
  return kOk;
}

// Results 5 to 78 map to consecutive codes, 5 to 0x80043002 and 78 to 0x8004304B. 3 takes the slot
// before that run and 4 the one after it, 0x8004304C, so no two of these share a code.
std::int32_t SteamLobbyManager_c::MapPlatformResult(std::int32_t result) {
  if (result == 2) return kFailed;
  if (result == 3) return static_cast<std::int32_t>(0x80043001u);
  if (result == 4) return static_cast<std::int32_t>(0x8004304Cu);
  if (result >= 5 && result <= 78) return static_cast<std::int32_t>(0x80043000u + (result - 3));
  return kOk;
}

void SteamLobbyManager_c::CloseLobby() {
  LobbyManager_c::CloseLobby();
  // Otherwise Update would go on publishing this lobby's member data into the next one.
  m_publishedMemberData.Reset(nullptr);
}

void SteamLobbyManager_c::PublishMemberData(std::uint64_t lobby, LobbyMemberData_c* data) {
  if (!data) return;
  const std::string text = serialiseLobbyValue([data](BinaryWriter_c& writer) { data->Write(writer); });
  m_service.SetLobbyMemberData(lobby, kMemberDataKey, text.c_str());
}

void SteamLobbyManager_c::Update() {
  // Counted before anything else, so that all the work of one update sees the same number.
  ++m_updateCount;
  LobbyManager_c::Update();
  if (m_currentLobby && m_publishedMemberData && m_updateCount % kMemberDataPeriod == 0)
    PublishMemberData(lobbyIdOf(m_currentLobby->GetId()), m_publishedMemberData.Get());
  std::vector<NetworkRequest_s> refused;
  // Taken out first because a listener may start another call that is refused, which would grow
  // the vector during the loop; that one fails at the next update.
  refused.swap(m_refusedRequests);
  for (const NetworkRequest_s& request : refused) m_network.DeliverMessage(request, kFailed, nullptr);
  // In order; a request still waiting for lobby data holds back those after
  // it, so completions keep the order of the requests.
  const std::uint32_t now = m_clock();
  std::size_t done = 0;
  while (done < m_pendingRequests.size()) {
    // A copy, since a listener called from Complete may queue a request and make the vector
    // reallocate.
    const Pending pending = m_pendingRequests[done];
    if (!Complete(pending, now)) break;
    ++done;
  }
  m_pendingRequests.erase(m_pendingRequests.begin(),
                          m_pendingRequests.begin() + static_cast<std::ptrdiff_t>(done));
}

bool SteamLobbyManager_c::DataArrived(std::uint64_t lobby, const char* key) {
  const char* text = m_service.GetLobbyData(lobby, key);
  return text && *text;
}

bool SteamLobbyManager_c::Complete(const Pending& pending, std::uint32_t now) {
  // Being late does not fail a request: from 3000 ms on it completes with whatever data has
  // arrived.
  const bool late = now - pending.since >= kDataWaitMs;
  switch (pending.request.kind) {
    case kLeaveRequest:
      // Reported before the close, so a listener still finds the current lobby.
      m_network.DeliverMessage(pending.request, kOk, nullptr);
      CloseLobby();
      return true;
    case kMemberListRequest:
      if (pending.refused) {
        m_network.DeliverMessage(pending.request, kFailed, nullptr);
        return true;
      }
      if (!late && !DataArrived(lobbyIdOf(m_memberListLobby), kPublicMembersKey)) return false;
      CompleteMemberList(pending.request);
      return true;
    case kInfoRequest:
      for (const NetworkUserId_s& lobby : m_infoLobbies) {
        // One lobby without data holds up the whole request. With lobbies A and B and only A's
        // data in, this returns false until B's comes or 3000 ms have passed. An empty list
        // completes at once.
        if (!late && !DataArrived(lobbyIdOf(lobby), kNameKey)) return false;
      }
      CompleteInfo(pending.request);
      return true;
    case kMessageRequest:
    case kKickRequest:
    case kNameRequest:
      m_network.DeliverMessage(pending.request, kOk, nullptr);
      return true;
    default:
      return true;
  }
}

void SteamLobbyManager_c::CompleteMemberList(const NetworkRequest_s& request) {
  const std::uint64_t lobby = lobbyIdOf(m_memberListLobby);
  std::vector<LobbyPublicMember_s> members;
  if (DataArrived(lobby, kPublicMembersKey)) {
    // Never more members than the lobby can hold.
    const std::int32_t limit = std::min(m_service.GetLobbyMemberLimit(lobby), 250);
    members = readPublicMemberList(m_service.GetLobbyData(lobby, kPublicMembersKey), limit);
  } else {
    // When the wait ran out, one entry with the placeholder name is delivered with kOk instead of
    // an empty list.
    LobbyPublicMember_s unknown;
    unknown.name = kUnknownMember;
    members.push_back(unknown);
  }
  m_network.DeliverMessage(request, kOk, &members);
}

void SteamLobbyManager_c::CompleteInfo(const NetworkRequest_s& request) {
  std::vector<LobbyInfoEntry_s> entries;
  for (const NetworkUserId_s& lobby : m_infoLobbies) {
    const std::uint64_t id = lobbyIdOf(lobby);
    if (!DataArrived(id, kNameKey) || !m_infoPrototype) continue;
    RefPtr_c<LobbyDescription_c> description(m_infoPrototype->Clone());
    deserialiseLobbyValue(m_service.GetLobbyData(id, kNameKey),
                          [&description](BinaryReader_c& reader) { description->Read(reader); });
    LobbyInfoEntry_s entry;
    entry.lobby = lobby;
    entry.description.Reset(description->Clone());
    entry.memberCount = m_service.GetNumLobbyMembers(id);
    entries.push_back(entry);
  }
  // Cleared before the delivery: a listener may ask for lobby information again from its callback,
  // and clearing afterwards would wipe out the new request's lobbies and prototype.
  m_infoLobbies.clear();
  m_infoPrototype.Reset(nullptr);
  m_network.DeliverMessage(request, kOk, &entries);
}

void SteamLobbyManager_c::OnOnlineCallback(const ::online::Callback& callback) {
  switch (callback.kind) {
    case ::online::CallbackKind::LobbyMatchList:
      OnLobbyList(callback);
      break;
    case ::online::CallbackKind::LobbyCreated:
      OnLobbyCreated(callback);
      break;
    case ::online::CallbackKind::LobbyEntered:
      OnLobbyEntered(callback);
      break;
    default:
      break;
  }
}

void SteamLobbyManager_c::OnLobbyList(const ::online::Callback& callback) {
  // An idle binding also holds 0, so a callback without a call must be turned away before the
  // comparison. A call that a newer one replaced no longer matches and is dropped.
  if (callback.call == 0 || callback.call != m_listCall.call) return;
  m_listCall.call = 0;
  std::vector<LobbyListEntry_s> entries;
  const int count = callback.ioFailure ? 0 : callback.values[0];
  for (int i = 0; i < count; ++i) {
    const std::uint64_t lobby = m_service.GetLobbyByIndex(i);
    const char* text = m_service.GetLobbyData(lobby, kNameKey);
    if (!text || !*text || !m_searchPrototype) continue;
    LobbyListEntry_s entry;
    entry.lobby = lobbyIdentity(lobby);
    entry.memberCount = m_service.GetNumLobbyMembers(lobby);
    entry.description.Reset(m_searchPrototype->Clone());
    LobbyDescription_c* description = entry.description.Get();
    deserialiseLobbyValue(text, [description](BinaryReader_c& reader) { description->Read(reader); });
    entries.push_back(entry);
  }
  m_network.CompleteRequestForCall(callback.call, kOk, &entries);
  m_searchPrototype.Reset(nullptr);
}

void SteamLobbyManager_c::OnLobbyCreated(const ::online::Callback& callback) {
  if (callback.call == 0 || callback.call != m_createCall.call) return;
  m_createCall.call = 0;
  const std::int32_t code = callback.ioFailure ? kFailed : MapPlatformResult(callback.result);
  if (code != kOk) {
    m_network.CompleteRequestForCall(callback.call, code, nullptr);
    return;
  }
  const std::uint64_t id = callback.handle;
  SteamLobby_c* lobby = new SteamLobby_c(*this, m_description.Get(), m_localMemberData.Get());
  // SetMembers publishes under the lobby's own id, so the id has to be set before it.
  lobby->SetId(lobbyIdentity(id));
  if (m_description) {
    LobbyDescription_c* description = m_description.Get();
    const std::string name =
        serialiseLobbyValue([description](BinaryWriter_c& writer) { description->Write(writer); });
    m_service.SetLobbyData(id, kNameKey, name.c_str());
    std::vector<LobbyDataEntry_s> entries;
    // The description goes out a second time as separate plain entries, because search filters
    // compare single keys and cannot look inside the serialised text. Integers are stored as
    // decimal text, so 42 becomes "42".
    description->GetDataEntries(entries);
    for (const LobbyDataEntry_s& entry : entries) {
      if (entry.kind == LobbyDataEntry_s::kText) {
        m_service.SetLobbyData(id, entry.key.Data(), entry.textValue.Data());
      } else if (entry.kind == LobbyDataEntry_s::kInteger) {
        m_service.SetLobbyData(id, entry.key.Data(), std::to_string(entry.intValue).c_str());
      }
    }
  }
  const NetworkUserId_s creator = lobbyIdentity(m_service.GetLobbyMemberByIndex(id, 0));
  // Sent once; Update repeats only the data given to SetLocalMemberData.
  PublishMemberData(id, m_localMemberData.Get());
  LobbyMember_s member;
  member.member = creator;
  member.data.Reset(cloneOf(m_localMemberData.Get()));
  lobby->SetMembers({member});
  m_network.CompleteRequestForCall(callback.call, kOk, &creator);
}

void SteamLobbyManager_c::OnLobbyEntered(const ::online::Callback& callback) {
  if (callback.call == 0 || callback.call != m_joinCall.call) return;
  m_joinCall.call = 0;
  if (callback.ioFailure || callback.result != ::online::kLobbyEntered) {
    const std::int32_t code =
        !callback.ioFailure && callback.result == ::online::kLobbyFull ? kLobbyFull : kFailed;
    m_network.CompleteRequestForCall(callback.call, code, nullptr);
    return;
  }
  const std::uint64_t id = callback.handle;
  // The description is still a copy of the caller's prototype here; SteamLobby_c reads the real
  // one when a lobby data update arrives.
  SteamLobby_c* lobby = new SteamLobby_c(*this, m_description.Get(), m_localMemberData.Get());
  lobby->SetId(lobbyIdentity(id));
  const std::uint64_t local = m_service.GetLocalUserId();
  std::vector<LobbyMember_s> members;
  const int count = m_service.GetNumLobbyMembers(id);
  for (int i = 0; i < count; ++i) {
    LobbyMember_s member;
    const std::uint64_t memberId = m_service.GetLobbyMemberByIndex(id, i);
    member.member = lobbyIdentity(memberId);
    // The local data serves as an object of the right type to read into. A member whose text has
    // not arrived keeps this copy until a poll in SteamLobby_c::Update replaces it.
    member.data.Reset(cloneOf(m_localMemberData.Get()));
    if (memberId == local) {
      PublishMemberData(id, member.data.Get());
    } else if (member.data) {
      const char* text = m_service.GetLobbyMemberData(id, memberId, kMemberDataKey);
      LobbyMemberData_c* data = member.data.Get();
      if (text && *text)
        deserialiseLobbyValue(text, [data](BinaryReader_c& reader) { data->Read(reader); });
    }
    members.push_back(member);
  }
  lobby->SetMembers(std::move(members));
  const NetworkUserId_s localId = lobbyIdentity(local);
  m_network.CompleteRequestForCall(callback.call, kOk, &localId);
}

}  // namespace qvl
