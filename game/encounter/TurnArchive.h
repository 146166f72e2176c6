// A turn archive: a tar archive of exactly three members, the first side's
// turn (member 0), the second side's turn (member 1) and "Header.txt", the
// game record the turn belongs to. Any other archive, and anything that is
// no tar archive, is a plain encounter file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/files/TarArchive.h"

namespace qvl {
class Stream_c;
class StringStream_c;
}  // namespace qvl

// The three fields of the header's game record that a load hands to the
// scripts: field 0 (the game id), field 5 (the turn) and field 7 (the game
// type). A header that holds no single record gives empty and zero values.
struct TurnArchiveHeader {
  std::string text;
  std::string field7;
  std::int32_t field5 = 0;
  std::int32_t gameId = 0;
};

class TurnArchive {
 public:
  static constexpr std::int32_t kMemberCount = 3;
  // Header bytes read by the header query (its buffer holds 512 with the
  // terminator) and by the load (2048).
  static constexpr std::size_t kQueryHeaderLimit = 511;
  static constexpr std::size_t kLoadHeaderLimit = 2047;

  // Loads the stream as a tar archive from its position; true when it is a
  // turn archive. The stream's position is left wherever the tar reader
  // stopped.
  bool load(qvl::Stream_c& stream);

  // At most limit bytes of "Header.txt", cut at the first zero byte; empty
  // when the archive has no member of that name.
  std::string headerText(std::size_t limit) const;
  // A new stream over turn 0 or 1 (the caller deletes it), or null.
  qvl::StringStream_c* openTurn(std::int32_t side) const;

 private:
  qvl::TarArchive_c m_archive;
};

// The header's record through the game list's header reader.
TurnArchiveHeader parseTurnArchiveHeader(const std::string& text);

// The header of an encounter file: "Header.txt" of a turn archive (at most
// kQueryHeaderLimit bytes), else the encounter's name, which files of
// version 4 and older do not have. The stream is read from its start.
std::string readEncounterHeaderText(qvl::Stream_c& stream);
