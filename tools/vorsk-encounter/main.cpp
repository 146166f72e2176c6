// vorsk-encounter: inspects encounter files and turn archives.
//
//   vorsk-encounter dump <file>
//       prints what the file is: a turn archive with its header record and
//       the headers of both turns, or a plain encounter with its version and
//       name
//   vorsk-encounter hash <file>...
//       prints each file's encounter hash (FNV-1a 64 of its bytes) and name
//
// Every failure names the file and what was wrong and exits non-zero.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/StringStream.h"
#include "game/encounter/EncounterFileHash.h"
#include "game/encounter/TurnArchive.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: vorsk-encounter dump <file>\n"
               "       vorsk-encounter hash <file>...\n");
  return 2;
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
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

// The version word and the header of a plain encounter stream.
void printPlain(qvl::Stream_c& stream, const char* indent) {
  stream.Seek(0, qvl::Stream_c::kSeekStart);
  qvl::BinaryReader_c reader(&stream, qvl::kLittleEndian);
  const std::uint32_t version = reader.ReadU32();
  if (!reader.IsOk()) {
    std::printf("%sencounter: no version word (%lld bytes)\n", indent,
                static_cast<long long>(stream.GetSize()));
    return;
  }
  std::printf("%sencounter: version %u, %lld bytes, name \"%s\"\n", indent, version,
              static_cast<long long>(stream.GetSize()), readEncounterHeaderText(stream).c_str());
}

int dump(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!readFile(path, bytes)) return 1;
  qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  TurnArchive archive;
  if (!archive.load(stream)) {
    printPlain(stream, "");
    return 0;
  }
  const TurnArchiveHeader header =
      parseTurnArchiveHeader(archive.headerText(TurnArchive::kLoadHeaderLimit));
  std::printf("turn archive: game %d, field 5 = %d, field 7 = \"%s\"\n", header.gameId,
              header.field5, header.field7.c_str());
  for (std::int32_t side = 0; side < 2; ++side) {
    std::unique_ptr<qvl::StringStream_c> turn(archive.openTurn(side));
    std::printf("  turn %d ", side);
    printPlain(*turn, "");
  }
  return 0;
}

int hash(const std::vector<std::string>& paths) {
  int status = 0;
  for (const std::string& path : paths) {
    std::vector<std::uint8_t> bytes;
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string command = argv[1];
  const std::vector<std::string> operands(argv + 2, argv + argc);
  if (command == "dump" && operands.size() == 1) return dump(operands[0]);
  if (command == "hash") return hash(operands);
  return usage();
}
