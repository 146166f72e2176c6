// The console functions of the player's online identity and of user names,
// read from the network manager: the signed-in user (the empty record, kind
// 0, offline), the persona name and the app ticket for the game server. User
// id records travel through the scripts as the escaped text of their 40
// bytes.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/ConfigVar.h"
#include "engine/core/string/Escape.h"
#include "engine/core/string/NetworkUserId.h"
#include "engine/online/SteamNetworkManager.h"
#include "engine/system/Engine.h"
#include "game/frontend/FrontEndManager.h"
#include "game/match/IdentityRecords.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/sim/ConsoleTable.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerIdentityConsoleFunctions);

namespace {

constexpr std::size_t kEscapedTextLimit = 512;

// The signed-in user of the online service; none offline.
qvl::NetworkUserId_s localUserId() {
  if (const qvl::NetworkManager_c* network = qvl::NetworkManager_c::GetInstance())
    return network->GetLocalUserId();
  qvl::NetworkUserId_s id;
  return qvl::clearNetworkUserId(id);
}

std::uint64_t id64(const qvl::NetworkUserId_s& id) {
  std::uint64_t value = 0;
  std::memcpy(&value, id.id, sizeof value);
  return value;
}

const char* getPSNPlayerName(int, const char**) {
  if (qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance()) {
    if (qvl::ConfigVar_c* fake =
            config->FindVariable("FakePSNUsername", qvl::getCommandLineArgsNamespace()))
      return Con::copyToReturnBuffer(fake->GetString().Data());
  }
  char* buffer = Con::allocateReturnBuffer(24);
  std::snprintf(buffer, 24, "%016" PRIx64, id64(localUserId()));
  return buffer;
}

const char* getSTEAMPlayerName(int, const char**) {
  const qvl::NetworkUserId_s id = localUserId();
  if (id.kind == qvl::NetworkUserId_s::kStoreId64)
    return Con::copyToReturnBuffer(qvl::getSteamPersonaName(id).c_str());
  return Con::copyToReturnBuffer(typedValueText(id));
}

const char* getPSNPlayerID(int, const char**) {
  return Con::copyToReturnBuffer(escapeUserIdRecord(localUserId()));
}

// The app ticket as text (it is plain text already); empty while the
// service has issued none.
const char* getAuthTicket(int, const char**) {
  qvl::NetworkManager_c* network = qvl::NetworkManager_c::GetInstance();
  std::vector<std::uint8_t> ticket;
  if (!network || !network->GetAppTicket(ticket)) return "";
  return Con::copyToReturnBuffer(std::string(ticket.begin(), ticket.end()).c_str());
}

// (user id text): the front end's display name of the user; "Unknown"
// without a front end.
const char* convertName(int, const char** argv) {
  const FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance();
  if (frontEnd == nullptr) return "Unknown";
  return Con::copyToReturnBuffer(frontEnd->GetPlayerName(argv[1]).c_str());
}

const ConsoleRow kIdentityRows[] = {
    {"convertName", 1, "(userId)", &convertName},
    {"GetPSNPlayerName", 0, "()", &getPSNPlayerName},
    {"GetSTEAMPlayerName", 0, "()", &getSTEAMPlayerName},
    {"GetPSNPlayerID", 0, "()", &getPSNPlayerID},
    {"GetAuthTicket", 0, "()", &getAuthTicket},
};

}  // namespace

std::string typedValueText(const qvl::NetworkUserId_s& id) {
  switch (id.kind) {
    case qvl::NetworkUserId_s::kId16:
    case qvl::NetworkUserId_s::kId32: {
      const std::size_t length = id.kind == qvl::NetworkUserId_s::kId16 ? 16 : 32;
      const char* text = reinterpret_cast<const char*>(id.id);
      return std::string(text, strnlen(text, length));
    }
    case qvl::NetworkUserId_s::kStoreId64: {
      char text[24];
      std::snprintf(text, sizeof text, "%" PRIu64, id64(id));
      return text;
    }
    default:
      return "Unknown";
  }
}

std::string escapeUserIdRecord(const qvl::NetworkUserId_s& id) {
  qvl::String_c text;
  const char* bytes = reinterpret_cast<const char*>(&id);
  qvl::escapeString(text, bytes, bytes + sizeof id, false);
  return std::string(text.Data(), static_cast<std::size_t>(text.Length()));
}

bool unescapeIntoBuffer40(const char* text, qvl::NetworkUserId_s& out) {
  if (text == nullptr) return false;
  const char* end = text + strnlen(text, kEscapedTextLimit);
  char decoded[sizeof out + 1] = {};
  const std::int32_t written =
      qvl::unescapeString(decoded, static_cast<std::int32_t>(sizeof decoded), text, end, false);
  if (written <= 0) return false;
  // At most the record's 40 bytes, whatever the text's length.
  qvl::NetworkUserId_s id;
  qvl::clearNetworkUserId(id);
  std::memcpy(&id, decoded,
              std::min<std::size_t>(static_cast<std::size_t>(written - 1), sizeof id));
  out = id;
  return true;
}

CONSOLE_FILE_STEP(identityRowsStep, registerConsoleRows(kIdentityRows));
