// vorsk-encounter: inspects, converts and merges encounter files, and writes
// the encounter test fixtures.
//
//   vorsk-encounter dump <file>
//       what the file is: a turn archive with its header record and both
//       turns, or a plain encounter with its version, name and contents
//   vorsk-encounter roundtrip <file>...
//       reads and writes each file and checks the bytes come back the same
//   vorsk-encounter convert <in> <out>
//       reads a file of any version and writes it in the current one
//   vorsk-encounter collate <a> <b> <out>
//       merges two sides' turns into the next turn's encounter
//   vorsk-encounter hash <file>...
//       each file's encounter hash (FNV-1a 64 of its bytes)
//   vorsk-encounter make-fixture <name> <out>
//       writes the named test fixture ("list" prints the names)
//   vorsk-encounter make-tutorial-level <name> <out>
//       writes the level of a tutorial ("list" prints the names)
//
// Files may hold units of the match's five squad kinds. Every failure names
// the file and what was wrong and exits non-zero.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/config/RttiManager.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/StringStream.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/TurnArchive.h"
#include "game/match/MatchSettings.h"
#include "game/match/VorskManager.h"
#include "game/match/diagnostics/EncounterFileHash.h"
#include "game/sim/TurnFileMerge.h"
#include "game/units/PlayerData.h"
#include "platform/script/Sim.h"
#include "tools/vorsk-encounter/Fixtures.h"
#include "tools/vorsk-encounter/TutorialLevels.h"
#include "tools/vorsk-encounter/UnitTypes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

int usage() {
  std::fprintf(stderr,
               "usage: vorsk-encounter dump <file>\n"
               "       vorsk-encounter roundtrip <file>...\n"
               "       vorsk-encounter convert <in> <out>\n"
               "       vorsk-encounter collate <a> <b> <out>\n"
               "       vorsk-encounter hash <file>...\n"
               "       vorsk-encounter make-fixture <name|list> <out>\n"
               "       vorsk-encounter make-tutorial-level <name|list> <out>\n");
  return 2;
}

bool readFile(const std::string& path, Bytes& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "vorsk-encounter: %s: cannot be opened\n", path.c_str());
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (bytes.size() > 0x7FFFFFFF) {
    std::fprintf(stderr, "vorsk-encounter: %s: too large for an encounter\n", path.c_str());
    return false;
  }
  return true;
}

bool writeFile(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  if (!out.flush()) {
    std::fprintf(stderr, "vorsk-encounter: %s: cannot be written\n", path.c_str());
    return false;
  }
  return true;
}

// Reads the file as the live match's encounter, so that its commands, turn
// records and theme are kept for writing it again.
bool readEncounter(const std::string& path, const Bytes& bytes, Encounter& encounter) {
  qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  std::string error;
  if (encounter.read(stream, true, true, false, &error)) return true;
  std::fprintf(stderr, "vorsk-encounter: %s: %s\n", path.c_str(), error.c_str());
  return false;
}

bool writeEncounter(const std::string& path, const Encounter& encounter, Bytes& bytes) {
  qvl::StringStream_c stream;
  if (!encounter.writeToStream(stream)) {
    std::fprintf(stderr, "vorsk-encounter: %s: does not fit an encounter save\n", path.c_str());
    return false;
  }
  bytes.assign(stream.GetData(), stream.GetData() + stream.GetSize());
  return true;
}

// False when the file does not read (the error is printed).
bool printPlain(const std::string& path, const Bytes& bytes, const char* indent) {
  Encounter encounter;
  if (!readEncounter(path, bytes, encounter)) return false;
  std::printf("%sencounter version %d, %zu bytes, name \"%s\"\n", indent, encounter.version,
              bytes.size(), encounter.name);
  std::printf("%s  splits %zu, world objects %zu, triggers %zu, rooms %zu, walls %zu\n", indent,
              encounter.getSplits().size(), encounter.getWorldObjects().size(),
              encounter.getTriggers().size(), encounter.getRooms().size(),
              encounter.getWalls().getWalls().size());
  std::printf("%s  turn start %g, length %g, seed %d, commands %d, turn records %zu\n", indent,
              encounter.turnStartTime, encounter.turnLength, encounter.randomSeed,
              VorskManager::getInstance()->getCommandCount(),
              VorskManager::getInstance()->getTurnRecords().count());
  return true;
}

int dump(const std::string& path) {
  Bytes bytes;
  if (!readFile(path, bytes)) return 1;
  qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  TurnArchive archive;
  if (!archive.load(stream)) return printPlain(path, bytes, "") ? 0 : 1;
  const TurnArchiveHeader header =
      parseTurnArchiveHeader(archive.headerText(TurnArchive::kLoadHeaderLimit));
  std::printf("turn archive: game %d, field 5 = %d, field 7 = \"%s\"\n", header.gameId,
              header.field5, header.field7.c_str());
  int status = 0;
  for (std::int32_t side = 0; side < 2; ++side) {
    std::unique_ptr<qvl::StringStream_c> turn(archive.openTurn(side));
    const Bytes member(turn->GetData(), turn->GetData() + turn->GetSize());
    std::printf("turn %d:\n", side);
    if (!printPlain(path + " turn " + std::to_string(side), member, "  ")) status = 1;
  }
  return status;
}

// What a read leaves with the match for the next write (commands, turn
// records, theme) goes, so that one file's does not reach another's.
void forgetMatchCarry() {
  VorskManager* manager = VorskManager::getInstance();
  manager->setCommands({});
  manager->getTurnRecords().deleteAll();
  manager->getMatchSettings()->theme = 0;
}

int roundtrip(const std::vector<std::string>& paths) {
  int status = 0;
  for (const std::string& path : paths) {
    forgetMatchCarry();
    Bytes bytes, again;
    Encounter encounter;
    if (!readFile(path, bytes) || !readEncounter(path, bytes, encounter) ||
        !writeEncounter(path, encounter, again)) {
      status = 1;
      continue;
    }
    if (again != bytes) {
      std::fprintf(stderr, "vorsk-encounter: %s: writes back as %zu other bytes\n", path.c_str(),
                   again.size());
      status = 1;
      continue;
    }
    std::printf("%s: %zu bytes, the same after reading and writing\n", path.c_str(), bytes.size());
  }
  return status;
}

int convert(const std::string& in, const std::string& out) {
  Bytes bytes, converted;
  Encounter encounter;
  if (!readFile(in, bytes) || !readEncounter(in, bytes, encounter) ||
      !writeEncounter(out, encounter, converted) ||
      !writeFile(out, converted.data(), converted.size())) {
    return 1;
  }
  std::printf("%s: version %d -> %s: version %d\n", in.c_str(), encounter.version, out.c_str(),
              Encounter::kCurrentVersion);
  return 0;
}

int collate(const std::string& a, const std::string& b, const std::string& out) {
  Bytes first, second;
  if (!readFile(a, first) || !readFile(b, second)) return 1;
  qvl::MemStream_c firstStream(first.data(), static_cast<std::int32_t>(first.size()), false);
  qvl::MemStream_c secondStream(second.data(), static_cast<std::int32_t>(second.size()), false);
  qvl::StringStream_c merged;
  std::string error;
  if (!mergeEncounters(firstStream, secondStream, merged, nullptr, true, 1, &error)) {
    std::fprintf(stderr, "vorsk-encounter: %s + %s: %s\n", a.c_str(), b.c_str(), error.c_str());
    return 1;
  }
  return writeFile(out, merged.GetData(), static_cast<std::size_t>(merged.GetSize())) ? 0 : 1;
}

int hash(const std::vector<std::string>& paths) {
  int status = 0;
  for (const std::string& path : paths) {
    Bytes bytes;
    if (!readFile(path, bytes)) {
      status = 1;
      continue;
    }
    std::printf("%s  %s\n",
                formatEncounterHash(encounterBytesHash(bytes.data(), bytes.size())).c_str(),
                path.c_str());
  }
  return status;
}

int makeFixtureFile(const std::string& name, const std::string& out) {
  Bytes bytes;
  if (!makeFixture(name, bytes)) {
    std::fprintf(stderr, "vorsk-encounter: no fixture named \"%s\"\n", name.c_str());
    return 1;
  }
  return writeFile(out, bytes.data(), bytes.size()) ? 0 : 1;
}

int makeTutorialLevelFile(const std::string& name, const std::string& out) {
  Bytes bytes;
  if (!makeTutorialLevel(name, bytes)) {
    std::fprintf(stderr, "vorsk-encounter: no tutorial level named \"%s\"\n", name.c_str());
    return 1;
  }
  return writeFile(out, bytes.data(), bytes.size()) ? 0 : 1;
}

int run(const std::string& command, const std::vector<std::string>& operands) {
  if (command == "dump" && operands.size() == 1) return dump(operands[0]);
  if (command == "roundtrip" && !operands.empty()) return roundtrip(operands);
  if (command == "convert" && operands.size() == 2) return convert(operands[0], operands[1]);
  if (command == "collate" && operands.size() == 3) {
    return collate(operands[0], operands[1], operands[2]);
  }
  if (command == "hash" && !operands.empty()) return hash(operands);
  if (command == "make-fixture" && operands.size() == 1 && operands[0] == "list") {
    for (const std::string& name : fixtureNames()) std::printf("%s\n", name.c_str());
    return 0;
  }
  if (command == "make-fixture" && operands.size() == 2) {
    return makeFixtureFile(operands[0], operands[1]);
  }
  if (command == "make-tutorial-level" && operands.size() == 1 && operands[0] == "list") {
    for (const std::string& name : tutorialLevelNames()) std::printf("%s\n", name.c_str());
    return 0;
  }
  if (command == "make-tutorial-level" && operands.size() == 2) {
    return makeTutorialLevelFile(operands[0], operands[1]);
  }
  return usage();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  // The encounter reader and writer carry the match's commands, turn
  // records and theme through the match manager.
  Sim::init();
  qvl::getRttiManager()->BuildTree();
  auto* manager = new VorskManager;
  if (!manager->registerObject()) {
    std::fprintf(stderr, "vorsk-encounter: the match manager could not be set up\n");
    return 1;
  }
  const std::vector<PlayerData*> types = registerSquadUnitTypes();
  const int status = run(argv[1], std::vector<std::string>(argv + 2, argv + argc));
  for (PlayerData* type : types) type->deleteObject();
  manager->deleteObject();
  Sim::shutdown();
  return status;
}
