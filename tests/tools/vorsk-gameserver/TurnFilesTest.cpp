/*
 * Packs two turns and a long header into one archive, then loads it back from memory to show that
 * all three come out unchanged. The header is read in two ways, through TurnArchive and through
 * readEncounterHeaderText, each from a fresh stream.
 */
#include "tools/vorsk-gameserver/TurnFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/io/MemStream.h"
#include "engine/core/io/StringStream.h"
#include "game/encounter/TurnArchive.h"

namespace {

std::string contents(qvl::StringStream_c* stream) {
  // Takes ownership, so the stream from openTurn is freed here; a null one becomes text that
  // matches neither turn.
  std::unique_ptr<qvl::StringStream_c> owned(stream);
  if (!owned) return "(none)";
  return std::string(reinterpret_cast<const char*>(owned->GetData()),
                     static_cast<std::size_t>(owned->GetSize()));
}

TEST(TurnFilesTest, AHeaderTooLongForANameTravelsAsATurnArchiveBesideTheTwoTurns) {
  std::string header;
  // 29 fields of 12 letters and a tab make 377 bytes; field 7 is twelve times 'h'.
  for (int field = 0; field < 29; ++field) header += std::string(12, 'a' + field % 26) + "\t";
  ASSERT_GT(header.size(), gameserver::kMaxNameBytes);
  const std::string side1("\x12\0\0\0\x03one-turn", 12);
  // 708 bytes, longer than one 512-byte block.
  const std::string side2 = std::string("\x12\0\0\0\x03two", 8) + std::string(700, 'x');
  EXPECT_EQ(gameserver::withName(side1, header), side1) << "no name holds the header";

  const std::string archive = gameserver::turnArchive(side1, side2, header);
  EXPECT_EQ(archive.size() % 512, 0u);
  TurnArchive turns;
  qvl::MemStream_c stream(archive.data(), static_cast<std::int32_t>(archive.size()), false);
  ASSERT_TRUE(turns.load(stream));
  EXPECT_EQ(turns.headerText(TurnArchive::kLoadHeaderLimit), header);
  EXPECT_EQ(contents(turns.openTurn(0)), side1);
  EXPECT_EQ(contents(turns.openTurn(1)), side2);
  // The client reads the game's record from it as from a match file.
  qvl::MemStream_c again(archive.data(), static_cast<std::int32_t>(archive.size()), false);
  EXPECT_EQ(readEncounterHeaderText(again), header);
  EXPECT_EQ(parseTurnArchiveHeader(header).field7, std::string(12, 'h'));
}

}  // namespace
