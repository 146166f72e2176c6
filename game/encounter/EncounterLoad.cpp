#include <cstring>
#include <memory>
#include <string>

#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/StringStream.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/EncounterSource.h"
#include "game/encounter/EncounterWriteStream.h"
#include "game/encounter/TurnArchive.h"
#include "game/match/TurnFileMerge.h"
#include "platform/script/Console.h"

qvl::Stream_c* Encounter::loadFrom(const char* path) {
  return openEncounterSource(path, true);
}

StringTableEntry Encounter::readHeader(const char* path) {
  std::unique_ptr<qvl::Stream_c> stream(openEncounterSource(path, false));
  if (!stream) return StringTable::insert("");
  const std::string header = readEncounterHeaderText(*stream);
  return StringTable::insert(header, true);
}

bool Encounter::load(const char* path, bool storeCommands, bool keepTurnRecords, bool sideEncounter,
                     std::string* error) {
  auto failWith = [&](const std::string& what) {
    if (error) *error = std::string(path ? path : "(no path)") + ": " + what;
    return false;
  };
  std::unique_ptr<qvl::Stream_c> stream(loadFrom(path));
  if (!stream) return failWith("cannot be opened");
  stream->Seek(0, qvl::Stream_c::kSeekStart);
  std::string why;
  TurnArchive archive;
  if (!archive.load(*stream)) {
    stream->Seek(0, qvl::Stream_c::kSeekStart);
    return read(*stream, storeCommands, keepTurnRecords, sideEncounter, &why) || failWith(why);
  }
  const TurnArchiveHeader header =
      parseTurnArchiveHeader(archive.headerText(TurnArchive::kLoadHeaderLimit));
  const char* bidding = Con::executef("needsProcessBidding", header.field7.c_str(),
                                      std::to_string(header.field5).c_str());
  if (bidding && std::strcmp(bidding, "1") == 0) {
    return failWith(
        "a bidding turn archive needs the script encounter objects, which are not built yet");
  }
  std::unique_ptr<qvl::StringStream_c> first(archive.openTurn(0));
  std::unique_ptr<qvl::StringStream_c> second(archive.openTurn(1));
  qvl::StringStream_c merged;
  if (!first || !second ||
      !mergeEncounters(*first, *second, merged, header.text.c_str(), true, 1, &why)) {
    return failWith("the turn archive's turns do not merge: " + why);
  }
  merged.Seek(0, qvl::Stream_c::kSeekStart);
  return read(merged, storeCommands, keepTurnRecords, sideEncounter, &why) || failWith(why);
}

bool Encounter::writeToStream(qvl::Stream_c& destination) const {
  EncounterWriteStream block;
  qvl::BinaryWriter_c writer(&block, qvl::kLittleEndian);
  if (!write(writer) || block.overflowed()) return false;
  return block.length() == 0 || destination.Write(block.data(), block.length()) == block.length();
}

bool Encounter::saveTo(const char* path, bool toStore) const {
  if (!path) return false;
  qvl::StringStream_c bytes;
  if (!writeToStream(bytes)) return false;
  return saveEncounterBytes(path, bytes.GetData(), static_cast<std::int32_t>(bytes.GetSize()),
                            toStore);
}
