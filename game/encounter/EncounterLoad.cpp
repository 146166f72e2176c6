/*
 * Loads an encounter from a path and serialises one back out. A load first tries the bytes as a
 * turn archive; bytes that are not one are rewound and read as a plain encounter. An archive holds
 * two turns, and the needsProcessBidding script picks their route: either the first turn becomes
 * this encounter and processBiddingTurn is handed both, or the turns are merged, the result is
 * read and endOfTurnCollation runs on it. A save is serialised completely in memory before its
 * target is touched.
 */
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/StringStream.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/EncounterSource.h"
#include "game/encounter/EncounterWriteStream.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/TurnArchive.h"
#include "game/sim/TurnFileMerge.h"
#include "platform/script/Console.h"
#include "platform/script/RandomGenerator.h"
#include "platform/script/Sim.h"

namespace {

// A registered ScriptEncounter for the length of one script call; the
// scripts must not keep its id.
class ScriptHandle {
 public:
  // When registration fails the object is deleted at once and the handle stays empty, so get()
  // must be tested before use, and idText() then gives the scripts "0".
  ScriptHandle(Encounter* encounter, bool owns) : m_object(new ScriptEncounter) {
    m_object->holdEncounter(encounter, owns);
    if (!m_object->registerObject()) {
      delete m_object;
      m_object = nullptr;
    }
  }
  ScriptHandle(const ScriptHandle&) = delete;
  ScriptHandle& operator=(const ScriptHandle&) = delete;
  ~ScriptHandle() {
    if (m_object) m_object->deleteObject();
  }
  ScriptEncounter* get() const { return m_object; }
  std::string idText() const { return m_object ? std::to_string(m_object->getId()) : "0"; }

 private:
  ScriptEncounter* m_object;
};

}  // namespace

qvl::Stream_c* Encounter::loadFrom(const char* path) {
  return openEncounterSource(path, true);
}

StringTableEntry Encounter::readHeader(const char* path) {
  // With useStore false the save-game store is not consulted: a "savegame/" path that has no
  // memory file goes to the mount manager instead.
  std::unique_ptr<qvl::Stream_c> stream(openEncounterSource(path, false));
  if (!stream) return StringTable::insert("");
  const std::string header = readEncounterHeaderText(*stream);
  return StringTable::insert(header, true);
}

bool Encounter::load(const char* path, bool storeCommands, bool keepTurnRecords, bool sideEncounter,
                     std::string* error) {
  // Always returns false, so a caller can fill in the error and leave in one statement.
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
    // The archive attempt has already read from the stream, so the plain read must start over.
    // failWith runs only when read() returns false, which leaves the error text alone on success.
    stream->Seek(0, qvl::Stream_c::kSeekStart);
    return read(*stream, storeCommands, keepTurnRecords, sideEncounter, &why) || failWith(why);
  }
  const TurnArchiveHeader header =
      parseTurnArchiveHeader(archive.headerText(TurnArchive::kLoadHeaderLimit));
  // Only the exact answer "1" selects the bidding route; a null result or any other text falls
  // through to the merge.
  const char* bidding = Con::executef("needsProcessBidding", header.field7.c_str(),
                                      std::to_string(header.field5).c_str());
  if (bidding && std::strcmp(bidding, "1") == 0) {
    // The bidding phase: the scripts get both turns and this encounter,
    // which holds the first turn.
    std::unique_ptr<qvl::StringStream_c> first(archive.openTurn(0));
    std::unique_ptr<qvl::StringStream_c> second(archive.openTurn(1));
    if (!first || !second) return failWith("the turn archive's turns cannot be opened");
    ScriptHandle turn0(new Encounter, true);
    ScriptHandle turn1(new Encounter, true);
    // Side encounters: the turns are the scripts' to look at, not the match's.
    if (!turn0.get() || !turn0.get()->getEncounter()->read(*first, false, true, true, &why)) {
      return failWith("the first turn: " + why);
    }
    if (!turn1.get() || !turn1.get()->getEncounter()->read(*second, false, true, true, &why)) {
      return failWith("the second turn: " + why);
    }
    // The read into turn0 used up this stream; without the rewind this encounter would not see the
    // first turn's bytes.
    first->Seek(0, qvl::Stream_c::kSeekStart);
    if (!read(*first, storeCommands, keepTurnRecords, sideEncounter, &why)) return failWith(why);
    // Passed with owns false, unlike the two turn encounters above, because this encounter is not
    // the handle's to delete.
    ScriptHandle loaded(this, false);
    Con::executef("processBiddingTurn", header.field7.c_str(),
                  std::to_string(header.field5).c_str(), std::to_string(header.gameId).c_str(),
                  turn0.idText().c_str(), turn1.idText().c_str(), loaded.idText().c_str());
    return true;
  }
  std::unique_ptr<qvl::StringStream_c> first(archive.openTurn(0));
  std::unique_ptr<qvl::StringStream_c> second(archive.openTurn(1));
  qvl::StringStream_c merged;
  if (!first || !second ||
      !mergeEncounters(*first, *second, merged, header.text.c_str(), true, 1, &why)) {
    return failWith("the turn archive's turns do not merge: " + why);
  }
  merged.Seek(0, qvl::Stream_c::kSeekStart);
  if (!read(merged, storeCommands, keepTurnRecords, sideEncounter, &why)) return failWith(why);
  ScriptHandle collated(this, false);
  // Seeding comes before the script call so that draws endOfTurnCollation makes from the game
  // generator start from this encounter's own seed.
  Sim::gameRandom().setSeed(randomSeed);
  Con::executef("endOfTurnCollation", header.field7.c_str(), collated.idText().c_str(),
                std::to_string(header.field5).c_str());
  return true;
}

bool Encounter::writeToStream(qvl::Stream_c& destination) const {
  EncounterWriteStream block;
  qvl::BinaryWriter_c writer(&block, qvl::kLittleEndian);
  // Nothing has reached the destination yet, so a failed or overflowing serialisation leaves it
  // unchanged. An empty block counts as success without a Write call.
  if (!write(writer) || block.overflowed()) return false;
  return block.length() == 0 || destination.Write(block.data(), block.length()) == block.length();
}

bool Encounter::saveTo(const char* path, bool toStore) const {
  if (!path) return false;
  // The bytes are gathered here first, so a failed serialisation returns before saveEncounterBytes
  // can open and replace the file at the path.
  qvl::StringStream_c bytes;
  if (!writeToStream(bytes)) return false;
  return saveEncounterBytes(path, bytes.GetData(), static_cast<std::int32_t>(bytes.GetSize()),
                            toStore);
}
