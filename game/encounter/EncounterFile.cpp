// The encounter file: version 18 is written; versions 1 to 18 are read, each
// with the fields it holds. Little-endian throughout; short strings are one
// length byte and at most 255 characters. A true "term" byte ends a file
// early: everything after it keeps its constructed value.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/FileMatchData.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldObjectFactory.h"
#include "game/match/MatchSettings.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanRecordReader.h"
#include "game/sim/TurnLength.h"
#include "game/sim/TurnRecordBlock.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/os/DebugLog.h"
#include "platform/script/RandomGenerator.h"

namespace {

// Each constant is the first version that holds the field it is named for, so a version 13 file
// has the replay start and the rooms but no mirrored flag.
constexpr std::int32_t kFirstVersion = 1;
constexpr std::int32_t kNamedVersion = 5;
constexpr std::int32_t kAttributesVersion = 6;
constexpr std::int32_t kTriggerEndVersion = 10;
constexpr std::int32_t kReplayStartVersion = 12;
constexpr std::int32_t kRoomsVersion = 13;
constexpr std::int32_t kMirroredVersion = 14;
constexpr std::int32_t kTurnFlowVersion = 15;
constexpr std::int32_t kTriggerTagWordVersion = 16;
constexpr std::int32_t kThemeVersion = 17;
constexpr std::int32_t kOrderKindVersion = 18;

// The least bytes of the records, for bounding counts by what is left.
constexpr std::int64_t kMinSplitRecord = 1;
// The kind word and the length byte of the datablock name. The attributes' length byte is left out
// because files before version 6 lack it.
constexpr std::int64_t kMinUnitRecord = 4 + 1;
constexpr std::int64_t kMinObjectRecord = 4;
constexpr std::int64_t kMinRoom = 16;
constexpr std::int64_t kMinCommand = 1;
// Four floats and the byte for a low wall.
constexpr std::int64_t kMinInlineWall = 17;

// Gives 25 bytes before version 10, 31 for versions 10 to 15, 34 for 16 and 17, and 38 for 18. It
// must stay a lower bound: too large a value would make countFits refuse sound files.
std::int64_t minTriggerRecord(std::int32_t version) {
  std::int64_t size = 4 + 4 + 16 + 1;  // team, start, rectangle, name length
  // The ended flag, the end time and a one-byte order zone tag.
  if (version >= kTriggerEndVersion) size += 1 + 4 + 1;
  // The tag grows from one byte to a four-byte word.
  if (version >= kTriggerTagWordVersion) size += 3;
  if (version >= kOrderKindVersion) size += 4;
  return size;
}

// Exact comparison is intended for rooms copied from a trigger's rectangle, which carry the same
// four values. A near miss counts as a different room.
bool sameRect(const RectF& a, const RectF& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Reads one file in a single forward pass. Lists and scalars go straight into the encounter, while
// commands, turn records and the theme wait in members until the whole file has proved readable.
// After a failure the encounter is half filled, and Encounter::read clears it.
class EncounterFileReader {
 public:
  EncounterFileReader(Encounter& encounter, qvl::Stream_c& stream, bool storeCommands,
                      bool keepTurnRecords, bool sideEncounter)
      : m_encounter(encounter),
        m_reader(&stream, qvl::kLittleEndian),
        m_storeCommands(storeCommands),
        m_keepTurnRecords(keepTurnRecords),
        m_side(sideEncounter),
        m_manager(VorskManager::getInstance()) {}

  // The sections have no offsets: each starts where the one before it ended, so the order of these
  // calls is the file format. The version read first decides which fields the later steps expect.
  bool read() {
    if (!readLists()) return false;
    if (!readScalarsAndBlocks()) return false;
    adoptIntoMatch();
    return true;
  }

  const std::string& error() const { return m_error; }

 private:
  // The first reason is kept, so a precise message from deep inside is not replaced by a general
  // one further out.
  bool fail(const std::string& what) {
    if (m_error.empty()) m_error = what;
    return false;
  }
  // Callers read a group of fields and test once afterwards, so values from the group must not be
  // relied on before this check.
  bool readsOk(const char* what) {
    return m_reader.IsOk() || fail(std::string("the file ends inside ") + what);
  }
  std::int64_t bytesLeft() const { return m_reader.GetSize() - m_reader.Tell(); }
  // Stops a damaged count before it drives a long loop. With 100 bytes left and units of at least
  // 5 bytes, 20 units pass and 21 are refused. Passing does not prove that the records are
  // complete, so each reader still checks its own.
  bool countFits(std::uint32_t count, std::int64_t minSize, const char* what) {
    if (!readsOk(what)) return false;
    if (static_cast<std::int64_t>(count) <= bytesLeft() / minSize) return true;
    return fail(std::string("the ") + what + " count " + std::to_string(count) +
                " exceeds what the file holds");
  }
  // A true term byte ends the file; false when it could not be read.
  bool term(bool& stop) {
    stop = m_reader.ReadBool();
    return readsOk("the file's sections");
  }
  std::string readShortString() {
    // Room for 255 characters and the terminator. The result is built as a C string, so a zero
    // byte inside the text ends it.
    char text[256];
    m_reader.ReadShortString(text);
    return text;
  }

  bool readLists() {
    const std::uint32_t version = m_reader.ReadU32();
    if (!readsOk("the version")) return false;
    // The version is compared unsigned, so a negative number in the file appears as a huge one and
    // is refused too.
    if (version < kFirstVersion || version > Encounter::kCurrentVersion) {
      return fail("unknown format version " + std::to_string(version));
    }
    m_version = static_cast<std::int32_t>(version);
    // Records the format the file came in; write puts out kCurrentVersion whatever stands here.
    m_encounter.version = m_version;
    if (m_version >= kNamedVersion) {
      m_encounter.name = StringTable::insert(readShortString());
      if (!readsOk("the name")) return false;
    }
    // Set before the first split is read, so that clear() frees the splits already listed if a
    // later record fails.
    m_encounter.ownsSplits = 1;
    return readSplits() && readUnits() && readWorldObjects() && refreshTriggerList() &&
           readTriggers() && readRooms();
  }

  bool readSplits() {
    const std::uint32_t count = m_reader.ReadU32();
    PlanRecordReader plans(m_reader, m_version);
    if (!countFits(count, kMinSplitRecord, "split")) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
      // The split stays with the unique_ptr until its record is complete, so a failed one is freed
      // here and is not listed.
      auto split = std::make_unique<Plan>();
      if (!split->read(plans)) return fail("split " + std::to_string(i) + ": " + plans.error());
      split->isSplit = 1;
      m_encounter.getSplits().push_back(split.release());
    }
    return true;
  }

  bool readUnits() {
    const std::uint32_t count = m_reader.ReadU32();
    if (!countFits(count, kMinUnitRecord, "unit")) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t kind = m_reader.ReadU32();
      const std::string datablock = readShortString();
      const std::string attributes = m_version >= kAttributesVersion ? readShortString() : "";
      if (!readsOk("a unit record")) return false;
      // A unit record has no length: the rest of the file cannot be found
      // without a unit to read its state and plan.
      if (kind != 0) {
        return fail("unit " + std::to_string(i) + " has the unknown kind " + std::to_string(kind));
      }
      // Without a match manager no unit type can be found, so a file with units fails while one
      // without units can still be read.
      PlayerData* data = m_manager ? m_manager->findPlayerData(datablock.c_str()) : nullptr;
      if (!data) {
        return fail("unit " + std::to_string(i) + " names the unknown unit type \"" + datablock +
                    "\"");
      }
      auto entry = std::make_unique<EncounterPlayerEntry>();
      entry->unit = new Player(data, attributes.c_str());
      entry->plan = new Plan;
      // Listed before its state and plan are read, so a failure from here on leaves the unit and
      // plan to clear(). Until pushPlan runs the plan is not on the unit's stack, and clearUnits
      // then deletes it separately.
      m_encounter.getPlayerEntries().push_back(entry.get());
      EncounterPlayerEntry* held = entry.release();
      if (!held->unit->readHeader(m_reader, m_version)) return readsOk("a unit's state");
      // Works on the same reader, so the plan is taken from right behind the unit's state.
      PlanRecordReader plans(m_reader, m_version);
      if (!held->plan->read(plans)) {
        return fail("the plan of unit " + std::to_string(i) + ": " + plans.error());
      }
      // As for a unit added to an encounter, the entry's plan is the first on
      // the unit's plan stack, where the plan functions of scripts find it.
      held->unit->pushPlan(held->plan);
    }
    return true;
  }

  bool readWorldObjects() {
    const std::uint32_t count = m_reader.ReadU32();
    if (!countFits(count, kMinObjectRecord, "world-object")) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::int32_t type = static_cast<std::int32_t>(m_reader.ReadU32());
      if (!readsOk("a world-object record")) return false;
      // The type word picks the class to build, and that object then reads its own record.
      std::unique_ptr<WorldObject> object(createWorldObject(type));
      if (!object) {
        return fail("world object " + std::to_string(i) + " has the unknown type " +
                    std::to_string(type));
      }
      if (!object->read(m_reader) || !m_reader.IsOk()) {
        return fail("world object " + std::to_string(i) + " of type " + std::to_string(type) +
                    " is damaged");
      }
      // The record can set the type again. Both must agree, because the class was chosen by the
      // first one.
      if (object->getType() != type) {
        return fail("world object " + std::to_string(i) + " is stored as type " +
                    std::to_string(type) + " but its record says " +
                    std::to_string(object->getType()));
      }
      m_encounter.getWorldObjects().push_back(object.release());
    }
    return true;
  }

  // The match's lists are refreshed from its own encounter before this
  // file's triggers arrive.
  bool refreshTriggerList() {
    // A side read skips this to leave the match's list alone. The result is true in either case,
    // so that the step fits into the chain in readLists.
    if (!m_side && m_manager) m_manager->rebuildScriptTriggerList();
    return true;
  }

  // Gives the tag in one form for all versions, with -1 for none. Before version 10 nothing is
  // read; versions 10 to 14 hold a flag that becomes 1 or -1; from 16 on the word is taken as it
  // stands.
  std::int32_t readOrderZoneTag() {
    if (m_version < kTriggerEndVersion) return -1;
    if (m_version < kTurnFlowVersion) return m_reader.ReadBool() ? 1 : -1;
    if (m_version >= kTriggerTagWordVersion) {
      return static_cast<std::int32_t>(m_reader.ReadU32());
    }
    // Version 15 stored a flag byte, or, in some files, the whole word.
    const std::uint8_t flag = m_reader.ReadU8();
    if (flag == 0) return -1;
    if (flag == 1) return 1;
    // Steps back over the byte just read, which is the lowest byte of a little-endian word. For
    // the bytes 05 00 00 00 the flag reads 5, the position returns by one, and the word gives 5.
    m_reader.Seek(m_reader.Tell() - 1);
    return static_cast<std::int32_t>(m_reader.ReadU32());
  }

  bool readTriggers() {
    const std::uint32_t count = m_reader.ReadU32();
    if (!countFits(count, minTriggerRecord(m_version), "trigger")) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
      // The reads follow the record's field order, with the name last, although the trigger can be
      // built only once the name is known. The values therefore wait in locals.
      const std::int32_t team = static_cast<std::int32_t>(m_reader.ReadU32());
      const float startTime = m_reader.ReadFloat();
      RectF rect;
      rect.x = m_reader.ReadFloat();
      rect.y = m_reader.ReadFloat();
      rect.width = m_reader.ReadFloat();
      rect.height = m_reader.ReadFloat();
      bool ended = false;
      float endTime = 0.0f;
      if (m_version >= kTriggerEndVersion) {
        ended = m_reader.ReadBool();
        endTime = m_reader.ReadFloat();
      }
      const std::int32_t tag = readOrderZoneTag();
      const std::int32_t orderKind =
          m_version >= kOrderKindVersion ? static_cast<std::int32_t>(m_reader.ReadU32()) : 0;
      const std::string name = readShortString();
      if (!readsOk("a trigger record")) return false;
      // Built without registering with the match: a live read hands the
      // zones over only once the whole file has been read.
      auto trigger = std::make_unique<Trigger>(StringTable::insert(name), true);
      // The box number is already known here, straight after construction from the name. The
      // record has been read to its end, so leaving this zone out keeps the stream in step for the
      // next one.
      if (trigger->targetBox && trigger->boxIndex > Trigger::kLastBoxNumber) {
        os::debugLogLine("encounter file: the zone \"%s\" names box %d, above the last box %d; "
                         "it is left out",
                         name.c_str(), trigger->boxIndex, Trigger::kLastBoxNumber);
        continue;
      }
      trigger->startTime = startTime;
      // A refused rectangle fails the whole file, unlike the box number above, which costs just
      // the one zone.
      if (!trigger->setRect(rect))
        return fail("trigger \"" + name + "\" has a malformed rectangle");
      trigger->team = team;
      if (ended) {
        trigger->end(false);
        // Set after end(), so the time from the file stands whatever end() itself puts there.
        trigger->endTime = endTime;
      }
      trigger->setOrderZoneTag(tag);
      // Kind 0, which also stands for files before version 18, keeps the constructed defaults;
      // another kind starts switched off but shown.
      if (orderKind != 0) {
        trigger->orderKind = orderKind;
        trigger->defaultOn = false;
        trigger->shown = true;
      }
      m_encounter.addTrigger(trigger.release());
    }
    return true;
  }

  // Stored rooms exist from version 13 on. The arena step below runs for older files as well,
  // whose room list is empty at that point.
  bool readRooms() {
    if (m_version >= kRoomsVersion) {
      const std::uint32_t count = m_reader.ReadU32();
      if (!countFits(count, kMinRoom, "room")) return false;
      for (std::uint32_t i = 0; i < count; ++i) {
        const float x = m_reader.ReadFloat();
        const float y = m_reader.ReadFloat();
        const float width = m_reader.ReadFloat();
        const float height = m_reader.ReadFloat();
        m_encounter.addRoom(x, y, width, height);
      }
      if (!readsOk("the rooms")) return false;
    }
    // An arena's hotspot rooms join the rooms once: a file saved from an
    // arena already holds them.
    if (m_manager && m_manager->arenaNumber != 0) {
      for (const Trigger* trigger : m_encounter.getTriggers()) {
        // strstr takes the asterisks as plain characters, not wildcards, and finds the text
        // anywhere in the name.
        if (!std::strstr(trigger->name, "hotspot*room*")) continue;
        bool stored = false;
        // The list already includes rooms added by earlier rounds of this loop, so two triggers
        // with the same rectangle give one room.
        for (const RectF& room : m_encounter.getRooms())
          stored = stored || sameRect(room, trigger->rect);
        if (!stored) {
          m_encounter.addRoom(trigger->rect.x, trigger->rect.y, trigger->rect.width,
                              trigger->rect.height);
        }
      }
    }
    return true;
  }

  // A term byte stands before each of six sections. Stopping at one is success, not an error, and
  // adoptIntoMatch still runs with what was gathered up to there.
  bool readScalarsAndBlocks() {
    bool stop = false;
    if (!term(stop)) return false;
    if (stop) return true;
    m_encounter.turnStartTime = m_reader.ReadFloat();
    const float turnLength = m_reader.ReadFloat();
    if (m_version >= kReplayStartVersion) m_encounter.replayStartTime = m_reader.ReadFloat();
    const std::int32_t seed = static_cast<std::int32_t>(m_reader.ReadU32());
    if (!readsOk("the turn clock")) return false;
    // Tested before the length is converted below, so that infinity or NaN does not reach
    // wholeTickTurnLength.
    if (!std::isfinite(turnLength) || !std::isfinite(m_encounter.turnStartTime)) {
      return fail("the turn clock is not a number");
    }
    m_encounter.turnLength = wholeTickTurnLength(turnLength);
    // A stored seed of 0 means none was set; the game generator's current seed is taken instead.
    m_encounter.randomSeed = seed != 0 ? seed : Sim::gameRandom().getSeed();

    if (!term(stop)) return false;
    if (stop) return true;
    const std::uint32_t commands = m_reader.ReadU32();
    if (!countFits(commands, kMinCommand, "command")) return false;
    for (std::uint32_t i = 0; i < commands; ++i) {
      std::string command = readShortString();
      // Commands beyond the match's slots are still read, as the sections behind them can be
      // reached no other way, but they are dropped.
      if (m_commands.size() < static_cast<std::size_t>(VorskManager::kCommandSlots)) {
        m_commands.push_back(std::move(command));
      }
    }
    if (!readsOk("the commands")) return false;

    if (!term(stop)) return false;
    if (stop) return true;
    // An older place for walls, ahead of the wall records; write sets this flag to false.
    const bool inlineWalls = m_reader.ReadBool();
    if (inlineWalls && !readInlineWalls()) return false;

    if (!term(stop)) return false;
    if (stop) return true;
    if (!m_encounter.getWalls().read(m_reader)) return fail("the wall records are damaged");

    if (!term(stop)) return false;
    if (stop) return true;
    // This word is skipped to reach the next section; write puts 0 here.
    m_reader.ReadU32();

    if (!term(stop)) return false;
    if (stop) return true;
    if (!readTurnRecordBlock(m_reader, &m_turnRecords, true)) {
      return fail("the turn-record block is damaged");
    }

    // These flags have no term byte between them, so the version alone tells which are present. A
    // version 15 file has mirrored and the turn flow flag but no theme.
    if (m_version >= kMirroredVersion) m_encounter.mirrored = m_reader.ReadBool() ? 1 : 0;
    if (m_version >= kTurnFlowVersion) m_encounter.turnFlowFlag = m_reader.ReadBool() ? 1 : 0;
    if (m_version >= kThemeVersion) {
      m_theme = static_cast<std::int32_t>(m_reader.ReadU32());
      m_hasTheme = true;
    }
    // The value is not used, but the byte must be there: a file cut off before it fails.
    m_reader.ReadBool();
    return readsOk("the closing flags");
  }

  bool readInlineWalls() {
    const std::uint32_t count = m_reader.ReadU32();
    if (!countFits(count, kMinInlineWall, "inline wall")) return false;
    WallSet& walls = m_encounter.getWalls();
    // The inline list replaces the walls the encounter held, even when its count is 0.
    walls.clearAndNotify();
    for (std::uint32_t i = 0; i < count; ++i) {
      RectF box;
      box.x = m_reader.ReadFloat();
      box.y = m_reader.ReadFloat();
      box.width = m_reader.ReadFloat();
      box.height = m_reader.ReadFloat();
      const bool low = m_reader.ReadBool();
      if (!readsOk("an inline wall")) return false;
      auto wall = std::make_unique<WallBlock>(low);
      // The box is set before the wall joins the set, so addWall receives it in its final place.
      wall->setRect(box);
      walls.addWall(wall.release());
    }
    return true;
  }

  // What a successful read hands to the match: commands, turn records, the
  // theme and, for a live read, the game and target zones.
  void adoptIntoMatch() {
    if (!m_manager) return;
    // A side read leaves the match's commands alone even when storeCommands is set.
    if (m_storeCommands && !m_side) m_manager->setCommands(m_commands);
    // A file without turn records leaves those of the match in place.
    if (m_keepTurnRecords && m_turnRecords.count() > 0) {
      std::vector<std::unique_ptr<TurnRecord>> records;
      for (std::size_t i = 0; i < m_turnRecords.count(); ++i) {
        // Copied, not moved, because a side read still hands the list itself to the encounter
        // below.
        records.push_back(std::make_unique<TurnRecord>(*m_turnRecords.at(i)));
      }
      m_manager->getTurnRecords().replaceAll(std::move(records));
    }
    if (m_side) {
      auto kept = std::make_unique<FileMatchData>();
      // Moving is possible because the reader has no further use for the lists. The theme is 0
      // when the file held none.
      kept->commands = std::move(m_commands);
      kept->turnRecords = std::move(m_turnRecords);
      kept->theme = m_theme;
      m_encounter.keepFileMatchData(std::move(kept));
      return;
    }
    if (m_hasTheme) {
      if (MatchSettings* settings = m_manager->getMatchSettings()) settings->theme = m_theme;
    }
    // Reached by live reads alone. The triggers already belong to the encounter, so the match gets
    // pointers to zones that the encounter later deletes.
    for (Trigger* trigger : m_encounter.getTriggers()) {
      if (trigger->targetZone) m_manager->setTargetZone(trigger);
      if (trigger->gameZone) m_manager->setGameZone(trigger);
    }
  }

  Encounter& m_encounter;
  qvl::BinaryReader_c m_reader;
  const bool m_storeCommands;
  const bool m_keepTurnRecords;
  const bool m_side;
  // Null when no match manager exists; nothing is then adopted, and a side read keeps no file data
  // either.
  VorskManager* m_manager;
  std::int32_t m_version = 0;
  std::vector<std::string> m_commands;
  TurnRecordList m_turnRecords;
  std::int32_t m_theme = 0;
  // Tells a stored theme of 0 from no theme at all, so that a file before version 17, or one that
  // ended early, does not overwrite the match's theme.
  bool m_hasTheme = false;
  std::string m_error;
};

}  // namespace

// Replaces what an earlier side read left. With null, write goes back to the live match's values.
void Encounter::keepFileMatchData(std::unique_ptr<FileMatchData> data) {
  m_fileMatchData = std::move(data);
}

// Puts out the sections in the order EncounterFileReader takes them, so a change here needs the
// same change there and a new version number. Commands, turn records and theme each come from the
// kept file data if there is any, else from the match.
bool Encounter::write(qvl::BinaryWriter_c& writer) const {
  const VorskManager* manager = VorskManager::getInstance();
  const FileMatchData* own = m_fileMatchData.get();
  writer.WriteU32(static_cast<std::uint32_t>(kCurrentVersion));
  writer.WriteShortString(name ? name : "");
  writer.WriteU32(static_cast<std::uint32_t>(m_splits.size()));
  for (const Plan* split : m_splits) split->write(writer);
  writer.WriteU32(static_cast<std::uint32_t>(m_playerEntries.size()));
  for (const EncounterPlayerEntry* entry : m_playerEntries) {
    const PlayerData* data = entry->unit->getPlayerData();
    // Kind 0, the one kind readUnits accepts.
    writer.WriteU32(0);
    writer.WriteShortString(data && data->name ? data->name : "");
    writer.WriteShortString(entry->unit->attributeString ? entry->unit->attributeString : "");
    entry->unit->write(writer);
    entry->plan->write(writer);
  }
  writer.WriteU32(static_cast<std::uint32_t>(m_worldObjects.size()));
  for (const WorldObject* object : m_worldObjects) {
    writer.WriteU32(static_cast<std::uint32_t>(object->getType()));
    object->write(writer);
  }
  writer.WriteU32(static_cast<std::uint32_t>(m_triggers.size()));
  for (const Trigger* trigger : m_triggers) trigger->write(writer);
  writer.WriteU32(static_cast<std::uint32_t>(m_rooms.size()));
  for (const RectF& room : m_rooms) {
    writer.WriteFloat(room.x);
    writer.WriteFloat(room.y);
    writer.WriteFloat(room.width);
    writer.WriteFloat(room.height);
  }
  // The first of six false term bytes, one ahead of each section that the reader may stop at.
  // Leaving one out would shift everything behind it.
  writer.WriteBool(false);
  writer.WriteFloat(turnStartTime);
  writer.WriteFloat(turnLength);
  writer.WriteFloat(replayStartTime);
  writer.WriteU32(static_cast<std::uint32_t>(randomSeed));
  writer.WriteBool(false);
  if (own != nullptr) {
    writer.WriteU32(static_cast<std::uint32_t>(own->commands.size()));
    for (const std::string& command : own->commands) writer.WriteShortString(command.c_str());
  } else {
    const int commands = manager ? manager->getCommandCount() : 0;
    writer.WriteU32(static_cast<std::uint32_t>(commands));
    for (int i = 0; i < commands; ++i) writer.WriteShortString(manager->getCommand(i).c_str());
  }
  writer.WriteBool(false);
  writer.WriteBool(false);  // no inline wall list
  writer.WriteBool(false);
  m_walls.write(writer);
  writer.WriteBool(false);
  writer.WriteU32(0);
  writer.WriteBool(false);
  // A reversed copy, while the match asks for it, has an empty block.
  const bool emptyRecords = manager ? manager->getTurnRecordsEmpty() : own == nullptr;
  // The pointer is null only without both kept data and a manager, and in that case emptyRecords
  // is true.
  const TurnRecordList* records =
      own != nullptr ? &own->turnRecords : manager ? &manager->getTurnRecords() : nullptr;
  writeTurnRecordBlock(writer, records, emptyRecords);
  writer.WriteBool(mirrored != 0);
  writer.WriteBool(turnFlowFlag != 0);
  const MatchSettings* settings = manager ? manager->getMatchSettings() : nullptr;
  const std::int32_t theme = own != nullptr ? own->theme : settings ? settings->theme : 0;
  writer.WriteU32(static_cast<std::uint32_t>(theme));
  // The closing byte that the reader consumes last, without using its value.
  writer.WriteBool(true);
  // Checked once for the whole output, so a false result can leave a partly written file behind.
  return writer.IsOk();
}

bool Encounter::read(qvl::Stream_c& stream, bool storeCommands, bool keepTurnRecords,
                     bool sideEncounter, std::string* error) {
  EncounterFileReader reader(*this, stream, storeCommands, keepTurnRecords, sideEncounter);
  if (reader.read()) return true;
  // Removes whatever the encounter listed before the call as well, which is why it should be
  // freshly made. Scalars such as the name and the turn times keep what was read. The reason lives
  // in the reader, so it outlasts the clearing.
  clear();
  if (error) *error = reader.error();
  return false;
}
