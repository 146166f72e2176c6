// What a lobby client hands the lobby manager and what comes back: the
// reference-counted lobby description and member data that the manager
// writes into the platform's lobby data, and the request and result records
// of the lobby operations.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/memory/RefCounted.h"
#include "engine/core/string/NetworkUserId.h"
#include "engine/core/string/String.h"

namespace qvl {

// One plain lobby data entry published beside the description.
struct LobbyDataEntry_s {
  static constexpr std::int32_t kText = 0;
  static constexpr std::int32_t kInteger = 1;
  std::int32_t kind = kText;
  String_c key;
  std::int32_t intValue = 0;
  String_c textValue;
};

// A lobby's description. CreateLobby reads the member limit and the type (1
// private, 2 friends only, 3 public, 4 invisible).
class LobbyDescription_c : public RefCounted_c {
 public:
  std::int32_t m_maxMembers = 0;
  std::int32_t m_lobbyType = 0;

  virtual void Write(BinaryWriter_c& writer) = 0;
  virtual void Read(BinaryReader_c& reader) = 0;
  // Appends the plain entries to publish with the description.
  virtual void GetDataEntries(std::vector<LobbyDataEntry_s>& entries) = 0;
  // A copy holding one reference.
  virtual LobbyDescription_c* Clone() = 0;
};

// One member's data.
class LobbyMemberData_c : public RefCounted_c {
 public:
  // A copy holding one reference.
  virtual LobbyMemberData_c* Clone() = 0;
  // A new default instance of the same kind, holding one reference.
  virtual LobbyMemberData_c* CreateDefault() = 0;
  virtual bool Equals(LobbyMemberData_c* other) = 0;
  virtual void Write(BinaryWriter_c& writer) = 0;
  virtual void Read(BinaryReader_c& reader) = 0;
};

struct LobbySearchFilter_s {
  static constexpr std::int32_t kAtLeast = 1;
  static constexpr std::int32_t kTextValue = 0;
  static constexpr std::int32_t kIntValue = 1;
  String_c key;
  // kAtLeast: the lobby's value at least the filter's; anything else equal.
  std::int32_t comparison = 0;
  std::int32_t intValue = 0;
  String_c textValue;
  // kTextValue or kIntValue; any other kind adds no filter.
  std::int32_t valueKind = kTextValue;
};

struct LobbySearch_s {
  // -1: no limit.
  std::int32_t maxResults = -1;
  std::vector<LobbySearchFilter_s> filters;
};

struct LobbyMessage_s {
  static constexpr std::int32_t kForTarget = 0x5002;
  static constexpr std::int32_t kForEveryone = 0x5003;
  static constexpr std::int32_t kKickKind = 0x4001;
  static constexpr std::int32_t kChat = 0;
  static constexpr std::int32_t kKick = 1;
  static constexpr std::int32_t kPayloadLimit = 4072;
  NetworkUserId_s lobby;
  std::int32_t addressing = kForEveryone;
  std::int32_t kind = 0;
  std::int32_t command = kChat;
  NetworkUserId_s target;
  const void* payload = nullptr;
  std::int32_t payloadLength = 0;
};

struct LobbyInfoRequest_s {
  std::vector<NetworkUserId_s> lobbies;
  RefPtr_c<LobbyDescription_c> prototype;
};

struct LobbyListEntry_s {
  NetworkUserId_s lobby;
  std::int32_t memberCount = 0;
  RefPtr_c<LobbyDescription_c> description;
};

struct LobbyInfoEntry_s {
  NetworkUserId_s lobby;
  RefPtr_c<LobbyDescription_c> description;
  std::int32_t memberCount = 0;
};

struct LobbyPublicMember_s {
  NetworkUserId_s member;
  String_c name;
};

struct LobbyMember_s {
  NetworkUserId_s member;
  RefPtr_c<LobbyMemberData_c> data;
};

}  // namespace qvl
