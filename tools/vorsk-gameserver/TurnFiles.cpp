/*
 * Takes apart and builds the byte strings of a game's turns: uploads split into a game id and an
 * encounter, names read and replaced behind the version, and match headers. Two sides' turns end
 * up either packed unmerged in a ustar archive or merged into one match file. The simulation
 * setup, kept to one run by a flag, is the only state that lasts between calls, and it has to come
 * before a merge, since the encounter reader depends on it.
 */
#include "tools/vorsk-gameserver/TurnFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/config/RttiManager.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/StringStream.h"
#include "game/match/VorskManager.h"
#include "game/sim/TurnFileMerge.h"
#include "game/units/PlayerData.h"
#include "platform/script/Sim.h"

namespace gameserver {

namespace {

constexpr std::uint32_t kFirstNamedVersion = 5;

// Needs at least four bytes; both callers check for five first. The bytes 05 00 00 00 give 5.
std::uint32_t versionOf(std::string_view bytes) {
  std::uint32_t version = 0;
  for (int i = 3; i >= 0; --i) version = (version << 8) | static_cast<unsigned char>(bytes[i]);
  return version;
}

// One ustar member: a 512-byte header, the data and the fill to the next
// block.
std::string tarMember(const std::string& name, std::string_view data) {
  char header[512] = {};
  name.copy(header, std::min<std::size_t>(name.size(), 99));
  std::snprintf(header + 100, 8, "%07o", 0644);
  std::snprintf(header + 108, 8, "%07o", 0);
  std::snprintf(header + 116, 8, "%07o", 0);
  std::snprintf(header + 124, 12, "%011llo", static_cast<unsigned long long>(data.size()));
  std::snprintf(header + 136, 12, "%011o", 0);
  header[156] = '0';
  std::memcpy(header + 257, "ustar", 6);
  std::memcpy(header + 263, "00", 2);
  // ustar counts the checksum's own eight bytes as spaces, so they are set before the sum, and the
  // other fields before that. The digits and NUL written later leave the last space standing.
  std::memset(header + 148, ' ', 8);
  unsigned sum = 0;
  for (const char c : header) sum += static_cast<unsigned char>(c);
  std::snprintf(header + 148, 8, "%06o", sum);
  std::string member(header, sizeof header);
  member.append(data);
  // The outer remainder spares a full block from extra fill: 700 bytes get 324, 1024 get none.
  member.append((512 - data.size() % 512) % 512, '\0');
  return member;
}

}  // namespace

bool splitTurnUpload(std::string_view upload, std::int64_t& gameId, std::string& encounter) {
  if (upload.size() < 5 || versionOf(upload) < kFirstNamedVersion) return false;
  const std::size_t length = static_cast<unsigned char>(upload[4]);
  if (upload.size() < 5 + length) return false;
  const std::string_view header = upload.substr(5, length);
  constexpr std::string_view kTag = "MT_TURN\t";
  if (header.substr(0, kTag.size()) != kTag) return false;
  const std::string_view digits = header.substr(kTag.size());
  // Twelve digits keep the id well inside 64 bits. gameId may already be changed when a later
  // letter fails the upload, so it counts only after true.
  if (digits.empty() || digits.size() > 12) return false;
  gameId = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    gameId = gameId * 10 + (c - '0');
  }
  encounter.assign(upload.substr(0, 4));
  encounter.append(upload.substr(5 + length));
  return true;
}

bool encounterName(std::string_view encounter, std::string& name) {
  if (encounter.size() < 5 || versionOf(encounter) < kFirstNamedVersion) return false;
  const std::size_t length = static_cast<unsigned char>(encounter[4]);
  if (encounter.size() < 5 + length) return false;
  name.assign(encounter.substr(5, length));
  return true;
}

std::string withName(std::string_view encounter, const std::string& name) {
  std::string old;
  // The length has to fit one byte. The old name is read only for its size, which tells where the
  // rest begins.
  if (name.size() > 255 || !encounterName(encounter, old)) return std::string(encounter);
  std::string out(encounter.substr(0, 4));
  out += static_cast<char>(name.size());
  out += name;
  out.append(encounter.substr(5 + old.size()));
  return out;
}

std::string turnArchive(std::string_view side1, std::string_view side2,
                        const std::string& header) {
  // Two zero blocks of 512 bytes end a tar archive.
  return tarMember("side1.enc", side1) + tarMember("side2.enc", side2) +
         tarMember("Header.txt", header) + std::string(1024, '\0');
}

std::string matchHeader(std::int64_t gameId, int side, const std::string& opponent, int turn,
                        const std::string& type) {
  std::string header;
  // Unset fields still get their TAB, so the positions hold: field 4 is empty between the opponent
  // and the turn.
  for (int field = 0; field < 29; ++field) {
    switch (field) {
      case 0: header += std::to_string(gameId); break;
      case 1: header += std::to_string(side); break;
      case 2: case 3: header += opponent; break;
      case 5: header += std::to_string(turn); break;
      case 7: header += type; break;
      case 9: case 27: header += '0'; break;
      default: break;
    }
    header += '\t';
  }
  return header;
}

bool collateTurns(const std::string& side1, const std::string& side2, const std::string& name,
                  std::string& merged, std::string& error) {
  qvl::MemStream_c first(side1.data(), static_cast<std::int32_t>(side1.size()), false);
  qvl::MemStream_c second(side2.data(), static_cast<std::int32_t>(side2.size()), false);
  qvl::StringStream_c out;
  // merged is left alone when the merge fails.
  if (!mergeEncounters(first, second, out, name.c_str(), true, 1, &error)) return false;
  merged.assign(reinterpret_cast<const char*>(out.GetData()),
                static_cast<std::size_t>(out.GetSize()));
  return true;
}

void initialiseSimulation() {
  static bool done = false;
  if (done) return;
  done = true;
  Sim::init();
  qvl::getRttiManager()->BuildTree();
  auto* manager = new VorskManager;
  // Without the manager the process ends; a unit type that cannot be registered is deleted and the
  // loop goes on.
  if (!manager->registerObject()) std::abort();
  // A unit record has no length: the reader must know the type of every
  // unit, the five squad kinds. They live as long as the process.
  for (const char* name : {"MachineGunner", "ShotGunner", "Sniper", "RocketMan", "Grenadier"}) {
    auto* type = new PlayerData;
    type->name = StringTable::insert(name);
    if (!type->registerObject()) delete type;
  }
}

}  // namespace gameserver
