// The layout of the preferences file "HJSGPrefs.sav" (inside the store's
// compressed slot), little-endian: the version, the record's values in one
// fixed order with the version each first appeared in, the statistics
// value block, the mission progress block and the back-buffer width (never
// read). A string is an 8-bit length and its bytes, cut at the last UTF-8
// character boundary at or below 255 bytes; a bool is one byte.
#pragma once

#include <cstdint>
#include <string>

#include "game/campaign/PrefsRecord.h"

namespace qvl {
class BinaryReader_c;
class BinaryWriter_c;
}  // namespace qvl

constexpr std::uint32_t kPrefsFileVersion = 23;
// The first version that holds the statistics value block.
constexpr std::uint32_t kPrefsStatisticsVersion = 8;

// Writes the version and the record's values (everything before the
// statistics block); loginPw is always written empty. False when the
// writer failed.
bool writePrefsRecord(qvl::BinaryWriter_c& writer, const PrefsRecord& record);

// Where the blocks behind the record lie in the data.
struct PrefsFileBlocks {
  std::uint32_t version = 0;
  // The statistics value block (length 0 for a version without one).
  std::int64_t statisticsOffset = 0;
  std::int64_t statisticsLength = 0;
  // The mission progress block, to the end of the data.
  std::int64_t progressOffset = 0;
};

// Reads the version and the values into record: values the file's version
// does not hold keep what record had, the preset lists are emptied before
// theirs are read, both settings records keep bit 16 of their flags set,
// and both colours take alpha 1. Then checks that the statistics block's
// count fits the bytes behind it. False, with the reason in `error`, for a
// version of 0 or above 23, data cut short or a statistics count that does
// not fit; record may then hold part of the file.
bool readPrefsRecord(qvl::BinaryReader_c& reader, PrefsRecord& record, PrefsFileBlocks& blocks,
                     std::string& error);

// The length of text written for a string: at most 255 bytes, ending on a
// UTF-8 character boundary.
std::size_t prefsStringLength(const std::string& text);
