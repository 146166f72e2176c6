/*
 * Turns a preferences record into a versioned run of bytes and back. visitValues lists the values
 * once, in file order, and runs with either PrefsWriter or PrefsReader, so both directions share
 * one layout. The writer puts out every item; the reader skips those newer than the file's
 * version, which keep what the record already held. The presets follow the values. Reading ends by
 * working out where the statistics and progress blocks lie, and leaves their contents to the
 * caller.
 */
#include "game/campaign/PrefsFile.h"

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"

namespace {

// The size of one entry of the statistics value block: an id and a double.
constexpr std::int64_t kStatisticEntrySize = 12;

// Offers the same method names as PrefsReader, since the visit templates call either; a new kind
// of value needs a method in both.
class PrefsWriter {
 public:
  explicit PrefsWriter(qvl::BinaryWriter_c& writer) : m_writer(writer) {}
  // Every item is written.
  bool since(std::uint32_t) const { return true; }
  // One length byte, then the text without a terminator: "ab" becomes 2, 'a', 'b'. Longer text is
  // cut to what the byte can count.
  void str(const std::string& text) {
    const std::size_t length = prefsStringLength(text);
    m_writer.WriteU8(static_cast<std::uint8_t>(length));
    if (length > 0) m_writer.WriteBytes(text.data(), static_cast<std::int32_t>(length));
  }
  // The password's text is not written; an empty item holds its place so that the items after it
  // stay in step.
  void password(const std::string&) { str(std::string()); }
  void flag(const bool& value) { m_writer.WriteBool(value); }
  void byte(const std::uint8_t& value) { m_writer.WriteU8(value); }
  template <typename T>
  void word(const T& value) {
    // Signed values and enums travel as 32 bits, so -1 goes out as 0xFFFFFFFF and the reader's
    // cast brings it back.
    m_writer.WriteU32(static_cast<std::uint32_t>(value));
  }
  void real(const float& value) { m_writer.WriteFloat(value); }

 private:
  qvl::BinaryWriter_c& m_writer;
};

// The methods report no failure themselves; readPrefsRecord asks the underlying reader afterwards.
class PrefsReader {
 public:
  PrefsReader(qvl::BinaryReader_c& reader, std::uint32_t version)
      : m_reader(reader), m_version(version) {}
  bool since(std::uint32_t version) const { return m_version >= version; }
  void str(std::string& text) {
    const std::uint8_t length = m_reader.ReadU8();
    // A length byte is at most 255, so the buffer holds any string. If the bytes cannot be read,
    // the text stays as it was.
    char buffer[256];
    if (m_reader.ReadBytes(buffer, length)) text.assign(buffer, length);
  }
  void password(std::string& text) { str(text); }
  void flag(bool& value) { value = m_reader.ReadU8() != 0; }
  void byte(std::uint8_t& value) { value = m_reader.ReadU8(); }
  template <typename T>
  void word(T& value) {
    value = static_cast<T>(m_reader.ReadU32());
  }
  void real(float& value) { value = m_reader.ReadFloat(); }

 private:
  qvl::BinaryReader_c& m_reader;
  std::uint32_t m_version;
};

// Visits one group of match settings; visitValues uses it twice. The order of the lines is the
// file format, so moving one makes existing files read wrongly.
template <typename Io, typename Settings>
void visitSettings(Io& io, Settings& s) {
  io.word(s.mapOption2);
  io.word(s.mapOption3);
  io.word(s.flags);
  io.word(s.mapOption1);
  for (auto* v : {&s.levelWidth, &s.levelHeight, &s.roomSize, &s.deterioration}) io.word(*v);
  io.flag(s.symmetrical);
  for (auto* v : {&s.rooms, &s.doors, &s.windows, &s.cover, &s.randomSeed, &s.firstWord}) io.word(*v);
  io.flag(s.firstByte);
  io.flag(s.darkMode);
  io.flag(s.thirdByte);
  for (auto* v : {&s.secondWord, &s.baseSpawning, &s.aiDifficulty, &s.aiStyle}) io.word(*v);
  // The squads alternate, squad1[0], squad2[0], squad1[1] and so on. The count is not stored, so
  // another array size changes the format.
  for (std::size_t kind = 0; kind < s.squad1.size(); ++kind) {
    io.word(s.squad1[kind]);
    io.word(s.squad2[kind]);
  }
}

// The record's values in file order (items 2 to 13), each behind the
// version it first appeared in. Record is a PrefsRecord, const for writing.
template <typename Io, typename Record>
void visitValues(Io& io, Record& r) {
  // Each braced list holds pointers of a single type, as the loop's deduction requires; a value of
  // another type needs its own line.
  for (auto* s : {&r.StartupProject, &r.t1colour, &r.t2colour, &r.speccolour, &r.friendCivColour,
                  &r.enemyCivColour, &r.defaultdarkStatus, &r.level3darkStatus, &r.darkStatus,
                  &r.ignoreGames, &r.currentProfile, &r.profilesList})
    io.str(*s);
  // A name and its settings stand side by side, and the number of pairs is fixed by the array, not
  // stored.
  for (std::size_t i = 0; i < r.savedNames.size(); ++i) {
    io.str(r.savedNames[i]);
    io.str(r.savedSettings[i]);
  }
  for (auto* s : {&r.altServerToUse, &r.hotseatP1, &r.hotseatP2, &r.loginUsername}) io.str(*s);
  io.password(r.loginPw);
  for (auto* b : {&r.waypointMoveColCheck, &r.savePassword, &r.tooltipsDisabled,
                  &r.haventLoggedInBefore, &r.midSaveEnabled, &r.useAIProcess,
                  &r.haventShownIGCWarning})
    io.flag(*b);
  // The version numbers do not rise down the list: an item keeps its place whatever version
  // brought it. A version 16 file goes straight on to altServerPortToUse here.
  if (io.since(17)) io.flag(r.gameListMerged);

  io.word(r.altServerPortToUse);
  if (io.since(2)) io.byte(r.turnOutcomeAllowance);
  if (io.since(7)) io.byte(r.tutorialFlags);
  io.word(r.netPort);
  io.word(r.netRegionMask);
  if (io.since(11)) io.word(r.eulaAcceptedHash);

  io.str(r.audioDriver);
  io.flag(r.forceMaxDistanceUpdate);
  io.flag(r.environmentEnabled);
  for (auto* f : {&r.masterVolume, &r.sfxVolume, &r.musicVolume, &r.menumusicVolume}) io.real(*f);

  for (auto* s : {&r.master0, &r.serverName, &r.playerName}) io.str(*s);
  for (auto* w : {&r.serverPort, &r.serverMaxPlayers, &r.serverRegionMask}) io.word(*w);
  io.str(r.screenShotFormat);
  io.flag(r.fullScreen);

  if (io.since(20))
    for (auto* w : {&r.displayWidth, &r.displayHeight, &r.displayRefreshRate}) io.word(*w);
  if (io.since(3)) {
    io.flag(r.unitIndicators);
    io.flag(r.hintsBar);
  }
  if (io.since(21)) io.flag(r.padHints);
  if (io.since(22)) io.flag(r.reservedFlagB);
  if (io.since(16)) io.word(r.inviteFilter);
  if (io.since(20)) io.word(r.language);

  // Only three components are stored; readPrefsRecord sets the fourth to 1.
  if (io.since(23)) {
    for (std::size_t i = 0; i < 3; ++i) io.real(r.team1Colour[i]);
    for (std::size_t i = 0; i < 3; ++i) io.real(r.team2Colour[i]);
  }

  if (io.since(12)) {
    io.word(r.reservedWordA);
    io.word(r.reservedWordB);
  }
  if (io.since(13))
    for (auto* w : {&r.secureIntroCount, &r.hostageIntroCount, &r.chargeIntroCount}) io.word(*w);
  if (io.since(14)) io.word(r.onlinePlanningHintCount);

  io.str(r.saveIMString);
  for (auto* w : {&r.saveTurn, &r.saveKartboxesCollected1, &r.saveKartboxesCollected2,
                  &r.saveKartescapedScore1, &r.saveKartescapedScore2, &r.saveKartboxesKilled,
                  &r.saveKartMinIMStage, &r.saveKartcurrentIdSeed})
    io.word(*w);
  for (auto* b : {&r.saveHasSave, &r.saveKartFriendlyDied, &r.saveKartenemyDied}) io.flag(*b);

  if (io.since(15)) {
    visitSettings(io, r.skirmishSettings);
    visitSettings(io, r.customGameSettings);
  }
}

}  // namespace

// Gives at most 255 bytes without splitting a UTF-8 character. If byte 254 is 0xC3 and byte 255 is
// 0xA9, the cut at 255 would part them, so the length drops to 254 and the whole character is left
// out.
std::size_t prefsStringLength(const std::string& text) {
  if (text.size() <= 255) return text.size();
  std::size_t length = 255;
  // A byte 10xxxxxx continues a character: cut before its lead byte.
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return length;
}

// Ends after the presets; the statistics and progress blocks are not written here. The one check
// at the end covers all the writes.
bool writePrefsRecord(qvl::BinaryWriter_c& writer, const PrefsRecord& record) {
  writer.WriteU32(kPrefsFileVersion);
  PrefsWriter io(writer);
  visitValues(io, record);
  record.teamPresets.write(writer);
  record.mapPresets.write(writer);
  return writer.IsOk();
}

// On false the record may already be partly overwritten, so a caller must not take it as
// unchanged.
bool readPrefsRecord(qvl::BinaryReader_c& reader, PrefsRecord& record, PrefsFileBlocks& blocks,
                     std::string& error) {
  blocks = PrefsFileBlocks();
  blocks.version = reader.ReadU32();
  if (!reader.IsOk()) {
    error = "no version";
    return false;
  }
  // Refused before any value is read, since the layout of an unknown version cannot be followed.
  if (blocks.version == 0 || blocks.version > kPrefsFileVersion) {
    error = "version " + std::to_string(blocks.version) + " is not one this program reads";
    return false;
  }
  PrefsReader io(reader, blocks.version);
  visitValues(io, record);
  // The flag is switched on whatever the file holds, in both groups of settings.
  if (io.since(15)) {
    record.skirmishSettings.flags |= SavedMatchSettings::kRandomOpponent;
    record.customGameSettings.flags |= SavedMatchSettings::kRandomOpponent;
  }
  record.team1Colour[3] = 1.0f;
  record.team2Colour[3] = 1.0f;
  // Emptied before the version tests, so a file too old to hold presets leaves none from an
  // earlier read.
  record.teamPresets.clear();
  record.mapPresets.clear();
  // IsOk is asked first, so a file that ends among the values reports "cut short" and not a fault
  // of the presets.
  if (reader.IsOk() && io.since(4) && !record.teamPresets.read(reader)) {
    error = "team presets cut short";
    return false;
  }
  if (reader.IsOk() && io.since(9) && !record.mapPresets.read(reader)) {
    error = "map presets cut short";
    return false;
  }
  if (!reader.IsOk()) {
    error = "cut short";
    return false;
  }
  blocks.statisticsOffset = reader.Tell();
  if (io.since(kPrefsStatisticsVersion)) {
    const std::uint32_t count = reader.ReadU32();
    const std::int64_t left = reader.GetSize() - reader.Tell();
    // Division keeps a huge count from overflowing: 30 bytes left hold 2 entries of 12, so a count
    // of 3 is refused.
    if (!reader.IsOk() || static_cast<std::int64_t>(count) > left / kStatisticEntrySize) {
      error = "statistics block cut short";
      return false;
    }
    // The length includes the 4 bytes of the count: 3 entries give 4 + 36 = 40.
    blocks.statisticsLength = 4 + kStatisticEntrySize * count;
  }
  // Only the count has been read, so the reader does not stand here yet; the caller has to move to
  // this offset to read the progress.
  blocks.progressOffset = blocks.statisticsOffset + blocks.statisticsLength;
  return true;
}
