/*
 * Lets scripts drive the lobby manager by hand and read back what happened as lines of text. The
 * script functions only send requests and return whether the manager took them; outcomes, lobby
 * events and chat arrive through the three callbacks that Start sets, and each callback turns them
 * into lines in the one shared DiagnosticLobbyClient. onlineDiagStart therefore has to succeed
 * before any line can appear, and onlineDiagNext then takes the lines out in the order they came.
 * Lobby descriptions and member data have their own small classes here, which the callbacks cast
 * back to.
 */
#include "game/online/DiagnosticLobbyClient.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/online/LobbyManager.h"
#include "engine/online/SteamLobbyManager.h"
#include "engine/online/SteamNetworkManager.h"
#include "game/online/ConsoleRegistration.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerDiagnosticLobbyClient);

namespace {

using qvl::LobbyManager_c;

// An id that holds no Steam id is printed as the id 0, so a line has the same number of fields
// either way.
std::string hexOf(const qvl::NetworkUserId_s& id) {
  return qvl::formatSteamId(id.GetSteamId().value_or(0)).c_str();
}

// The way back from hexOf: the text is read as hexadecimal, with or without "0x". Null, empty or
// unreadable text gives the identity of id 0, so callers get no error from here.
qvl::NetworkUserId_s idOfHex(const char* text) {
  return qvl::lobbyIdentity(text ? std::strtoull(text, nullptr, 16) : 0);
}

// A description of one line of text.
class LineDescription : public qvl::LobbyDescription_c {
 public:
  // The whole content of the description; Write and Read must stay in step on it.
  std::string title;
  void Write(qvl::BinaryWriter_c& writer) override { writer.WriteString(title.c_str()); }
  void Read(qvl::BinaryReader_c& reader) override {
    qvl::String_c text;
    // A failed read leaves the title as it was.
    if (reader.ReadString(&text)) title = text.Data();
  }
  void GetDataEntries(std::vector<qvl::LobbyDataEntry_s>&) override {}
  // The base class fields are copied by hand, so a field added here or needed from the base must
  // be added to this list too. The copy is returned with a reference already added.
  LineDescription* Clone() override {
    auto* copy = new LineDescription;
    copy->m_maxMembers = m_maxMembers;
    copy->m_lobbyType = m_lobbyType;
    copy->title = title;
    copy->AddRefUnlocked();
    return copy;
  }
};

// Member data of one number.
class NumberData : public qvl::LobbyMemberData_c {
 public:
  // Starts at 0, which is what a member publishes on creating or joining a lobby until
  // onlineDiagMemberData sends another number.
  std::uint32_t value = 0;
  NumberData* Clone() override {
    auto* copy = new NumberData;
    copy->value = value;
    copy->AddRefUnlocked();
    return copy;
  }
  NumberData* CreateDefault() override {
    auto* fresh = new NumberData;
    fresh->AddRefUnlocked();
    return fresh;
  }
  // The cast is unchecked: other must be a NumberData and not null. This client hands the manager
  // no other kind of member data.
  bool Equals(qvl::LobbyMemberData_c* other) override {
    return static_cast<NumberData*>(other)->value == value;
  }
  void Write(qvl::BinaryWriter_c& writer) override { writer.WriteU32(value); }
  void Read(qvl::BinaryReader_c& reader) override { value = reader.ReadU32(); }
};

qvl::NetworkManager_c* network() { return qvl::NetworkManager_c::GetInstance(); }

// Gives null both without a network manager and without a lobby manager, so the script functions
// need just one test.
LobbyManager_c* lobbies() {
  qvl::NetworkManager_c* manager = network();
  return manager ? manager->GetLobbyManager() : nullptr;
}

// The kind decides how the payload is read, and only the list request reads it. The request's
// number is ignored, so two requests of the same kind can be told apart only by the order of their
// lines.
void onCompletion(std::uint32_t, std::uint32_t kind, std::int32_t result, const void* payload) {
  DiagnosticLobbyClient& client = DiagnosticLobbyClient::Get();
  const bool ok = result == LobbyManager_c::kOk;
  switch (kind) {
    case LobbyManager_c::kCreateRequest:
      client.Push(ok ? "created" : "create failed");
      break;
    case LobbyManager_c::kJoinRequest:
      client.Push(ok ? "joined" : "join failed");
      break;
    case LobbyManager_c::kListRequest: {
      const auto* entries = static_cast<const std::vector<qvl::LobbyListEntry_s>*>(payload);
      // The count comes first so that a reader knows how many "lobby" lines follow: two lobbies
      // give "listed 2" and then two lines of id, member count and title.
      client.Push("listed " + std::to_string(entries ? entries->size() : 0));
      if (!entries) break;
      for (const qvl::LobbyListEntry_s& entry : *entries) {
        // The cast holds because onlineDiagList passes a LineDescription as the prototype; a lobby
        // without a description gets an empty title.
        const auto* description = static_cast<LineDescription*>(entry.description.Get());
        client.Push("lobby " + hexOf(entry.lobby) + " " + std::to_string(entry.memberCount) + " " +
                    (description ? description->title : ""));
      }
      break;
    }
    case LobbyManager_c::kLeaveRequest:
      client.Push("left lobby");
      break;
    default:
      break;
  }
}

// For the entered, left and member data events the data is read as the id of the member concerned.
// It is dereferenced only in those cases, so other codes may carry something else.
void onLobbyEvent(const qvl::NetworkUserId_s&, std::int32_t code, const void* data) {
  DiagnosticLobbyClient& client = DiagnosticLobbyClient::Get();
  const auto* who = static_cast<const qvl::NetworkUserId_s*>(data);
  switch (code) {
    case LobbyManager_c::kMemberEntered:
      client.Push("entered " + hexOf(*who));
      break;
    case LobbyManager_c::kMemberLeft:
      client.Push("left " + hexOf(*who));
      break;
    case LobbyManager_c::kKicked:
      client.Push("kicked");
      break;
    case LobbyManager_c::kMemberDataChanged: {
      // Stays "?" when there is no current lobby, the member is not in it or has no data. Only the
      // id is taken from the event, so the number is looked up in the lobby's member list.
      std::string value = "?";
      LobbyManager_c* manager = lobbies();
      qvl::Lobby_c* lobby = manager ? manager->GetCurrentLobby() : nullptr;
      for (const qvl::LobbyMember_s& member : lobby ? lobby->GetMembers()
                                                    : std::vector<qvl::LobbyMember_s>()) {
        if (member.member == *who && member.data)
          value = std::to_string(static_cast<NumberData*>(member.data.Get())->value);
      }
      client.Push("memberdata " + hexOf(*who) + " " + value);
      break;
    }
    default:
      break;
  }
}

// The text is built from the length, since onlineDiagChat sends its payload without a terminating
// zero.
void onLobbyChat(const qvl::NetworkUserId_s&, const qvl::NetworkUserId_s& sender, std::int32_t,
                 const void* payload, std::int32_t length) {
  DiagnosticLobbyClient::Get().Push(
      "chat " + hexOf(sender) + " " +
      std::string(static_cast<const char*>(payload), static_cast<std::size_t>(length)));
}

}  // namespace

// The callbacks are plain functions with no client argument, so they and the script functions meet
// in this one object, made on first use.
DiagnosticLobbyClient& DiagnosticLobbyClient::Get() {
  static DiagnosticLobbyClient client;
  return client;
}

// Both managers are tested before anything is set, so a false return leaves the callbacks as they
// were.
bool DiagnosticLobbyClient::Start() {
  qvl::NetworkManager_c* manager = network();
  if (!manager || !manager->GetLobbyManager()) return false;
  manager->SetRequestCompletedCallback(&onCompletion);
  manager->SetLobbyEventCallback(&onLobbyEvent);
  manager->SetLobbyMessageCallback(&onLobbyChat);
  return true;
}

// Reading removes the line, so each is seen once. An empty result means the queue is empty, as the
// callbacks push no empty lines.
std::string DiagnosticLobbyClient::Next() {
  if (m_lines.empty()) return "";
  std::string line = std::move(m_lines.front());
  m_lines.pop_front();
  return line;
}

// (): takes the lobby callbacks; false without online lobbies.
CONSOLE_FUNCTION(onlineDiagStart, bool, 1, 1, "onlineDiagStart()") {
  return DiagnosticLobbyClient::Get().Start();
}

// (): the next line of what happened, "" when there is none.
CONSOLE_FUNCTION(onlineDiagNext, const char*, 1, 1, "onlineDiagNext()") {
  // Static so that the returned pointer outlives the call; the next call overwrites the text, so a
  // caller has to copy it before then.
  static std::string line;
  line = DiagnosticLobbyClient::Get().Next();
  return line.c_str();
}

// (): the first friend's id, name, persona state, 1 when playing this game
// (or 0), and the local user's id, as tab-separated fields; "" without a
// friend.
CONSOLE_FUNCTION(onlineDiagFriend, const char*, 1, 1, "onlineDiagFriend()") {
  static std::string text;
  text.clear();
  qvl::NetworkManager_c* manager = network();
  online::Service* service = manager ? manager->GetService() : nullptr;
  if (!service || service->GetFriendCount() < 1) return "";
  const std::uint64_t id = service->GetFriendByIndex(0);
  std::uint64_t game = 0;
  // The low 24 bits of a Steam game id are the app id; the bits above mark mods and other kinds. A
  // game id of 0x1000001E0 is thus masked to 0x1E0, app 480, before it is compared with our own
  // app id.
  const bool playing = service->GetFriendGamePlayed(id, &game) &&
                       (game & 0xFFFFFF) == service->GetAppId();
  text = std::string(qvl::formatSteamId(id).c_str()) + "\t" + service->GetFriendPersonaName(id) +
         "\t" + std::to_string(service->GetFriendPersonaState(id)) + "\t" + (playing ? "1" : "0") +
         "\t" + qvl::formatSteamId(service->GetLocalUserId()).c_str();
  return text.c_str();
}

// (title): creates a public lobby of two with the title.
CONSOLE_FUNCTION(onlineDiagCreate, bool, 2, 2, "onlineDiagCreate(title)") {
  LobbyManager_c* manager = lobbies();
  if (!manager) return false;
  LineDescription description;
  description.m_maxMembers = 2;
  description.m_lobbyType = 3;
  description.title = argv[1];
  NumberData data;
  // The handle is dropped after the call: the outcome is recognised in onCompletion by the kind of
  // request.
  qvl::NetworkRequest_s handle;
  return manager->CreateLobby(&description, &data, &handle) == LobbyManager_c::kOk;
}

// (): asks for the lobbies there are.
CONSOLE_FUNCTION(onlineDiagList, bool, 1, 1, "onlineDiagList()") {
  LobbyManager_c* manager = lobbies();
  if (!manager) return false;
  qvl::LobbySearch_s search;
  // Its type matters more than its empty title: onCompletion casts the description of each listed
  // lobby to LineDescription.
  LineDescription prototype;
  qvl::NetworkRequest_s handle;
  return manager->RequestLobbyList(search, &prototype, &handle) == LobbyManager_c::kOk;
}

// (lobby id): joins the lobby.
CONSOLE_FUNCTION(onlineDiagJoin, bool, 2, 2, "onlineDiagJoin(lobby id)") {
  LobbyManager_c* manager = lobbies();
  if (!manager) return false;
  LineDescription prototype;
  // Joins with the number 0 as the local member's data.
  NumberData data;
  qvl::NetworkRequest_s handle;
  return manager->JoinLobby(idOfHex(argv[1]), &prototype, &data, &handle) == LobbyManager_c::kOk;
}

// (text): a chat message to every member of the current lobby.
CONSOLE_FUNCTION(onlineDiagChat, bool, 2, 2, "onlineDiagChat(text)") {
  LobbyManager_c* manager = lobbies();
  qvl::Lobby_c* lobby = manager ? manager->GetCurrentLobby() : nullptr;
  if (!lobby) return false;
  // The message only points at this text, so it has to live until SendLobbyMessage returns.
  const std::string text = argv[1];
  qvl::LobbyMessage_s message;
  message.lobby = lobby->GetId();
  message.addressing = qvl::LobbyMessage_s::kForEveryone;
  message.payload = text.data();
  message.payloadLength = static_cast<std::int32_t>(text.size());
  qvl::NetworkRequest_s handle;
  return manager->SendLobbyMessage(message, &handle) == LobbyManager_c::kOk;
}

// (number): publishes the number as the local member's data.
CONSOLE_FUNCTION(onlineDiagMemberData, bool, 2, 2, "onlineDiagMemberData(number)") {
  LobbyManager_c* manager = lobbies();
  if (!manager) return false;
  NumberData data;
  // Text that is no number gives 0. Where long has 64 bits the cast keeps the low 32, so
  // 4294967296 becomes 0 as well.
  data.value = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
  qvl::NetworkRequest_s handle;
  return manager->SetLocalMemberData(&data, &handle) == LobbyManager_c::kOk;
}

// (member id): asks the member to leave the current lobby.
CONSOLE_FUNCTION(onlineDiagKick, bool, 2, 2, "onlineDiagKick(member id)") {
  LobbyManager_c* manager = lobbies();
  if (!manager) return false;
  qvl::NetworkRequest_s handle;
  return manager->KickMember(idOfHex(argv[1]), &handle) == LobbyManager_c::kOk;
}

// (user id): opens a peer link to the user; false without peer links.
CONSOLE_FUNCTION(onlineDiagLinkTo, bool, 2, 2, "onlineDiagLinkTo(user id)") {
  qvl::NetworkManager_c* manager = network();
  qvl::P2PConnectionManager_c* links = manager ? manager->GetP2PConnectionManager() : nullptr;
  if (!links) return false;
  // The client holds the link so that onlineDiagLinkPings can ask about it later. A second call
  // replaces the first link, even when it gets none.
  DiagnosticLobbyClient::Get().Link() = links->GetConnection(idOfHex(argv[1]));
  // True means there is a link object, not that it is connected; onlineDiagLinkPings tells that.
  return static_cast<bool>(DiagnosticLobbyClient::Get().Link());
}

// (): the pings heard on the peer link, -1 while it is not connected.
CONSOLE_FUNCTION(onlineDiagLinkPings, int32_t, 1, 1, "onlineDiagLinkPings()") {
  qvl::RefPtr_c<qvl::P2PConnection_c>& link = DiagnosticLobbyClient::Get().Link();
  // -1 keeps "not connected" apart from a connected link that has heard 0 pings.
  if (!link || link->m_state != qvl::P2PConnection_c::kConnected) return -1;
  return static_cast<int32_t>(static_cast<qvl::P2PConnectionImpl_c*>(link.Get())->m_pingsHeard);
}
