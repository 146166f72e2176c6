/*
 * Opens a stream as a turn archive and takes the header text or one side's turn out of it. A
 * header query tries the archive form first and falls back to the name stored in a plain encounter
 * file. The parsed header keeps its raw text even when its record is refused.
 */
#include "game/encounter/TurnArchive.h"

#include <cstring>
#include <memory>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/StringStream.h"
#include "game/online/MPGameList.h"

namespace {

// The first version whose files carry the encounter name.
constexpr std::uint32_t kFirstNamedVersion = 5;

}  // namespace

bool TurnArchive::load(qvl::Stream_c& stream) {
  return m_archive.Load(&stream) && m_archive.GetCount() == kMemberCount;
}

std::string TurnArchive::headerText(std::size_t limit) const {
  std::unique_ptr<qvl::StringStream_c> member(m_archive.OpenEntry(qvl::String_c("Header.txt")));
  if (!member) return std::string();
  const std::size_t size = static_cast<std::size_t>(member->GetSize());
  const std::size_t count = size < limit ? size : limit;
  std::string text(count, '\0');
  if (count > 0) member->Read(text.data(), static_cast<std::int32_t>(count));
  // The text ends at its first zero byte, as a terminated buffer would.
  text.resize(std::strlen(text.c_str()));
  return text;
}

qvl::StringStream_c* TurnArchive::openTurn(std::int32_t side) const {
  // Member 2 would also open by index, but it is not a turn, so only 0 and 1 pass.
  if (side < 0 || side > 1) return nullptr;
  return m_archive.OpenEntry(side);
}

TurnArchiveHeader parseTurnArchiveHeader(const std::string& text) {
  TurnArchiveHeader header;
  header.text = text;
  MPGameList_c list;
  // Text with no record or with several leaves the three fields at their defaults.
  if (list.ParseGameHeader(text) && list.Count() == 1) {
    const MPGameRecord& game = list.Games()[0];
    header.field7 = game.mGameType;
    header.field5 = game.mTurn;
    header.gameId = game.mGameId;
  }
  return header;
}

std::string readEncounterHeaderText(qvl::Stream_c& stream) {
  stream.Seek(0, qvl::Stream_c::kSeekStart);
  {
    TurnArchive archive;
    if (archive.load(stream)) return archive.headerText(TurnArchive::kQueryHeaderLimit);
  }
  // The failed load may have moved the stream anywhere, so the version is read from the start
  // again.
  stream.Seek(0, qvl::Stream_c::kSeekStart);
  qvl::BinaryReader_c reader(&stream, qvl::kLittleEndian);
  const std::uint32_t version = reader.ReadU32();
  if (!reader.IsOk() || version < kFirstNamedVersion) return std::string();
  char name[256];
  reader.ReadShortString(name);
  return name;
}
