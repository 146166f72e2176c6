/*
 * Checks how an encounter stream is told apart as a turn archive or a plain file, and what header
 * text each one yields. Helpers build both kinds in memory: a tar with two turns and Header.txt,
 * or the opening bytes of a plain encounter. TurnArchive loads a whole archive and then hands out
 * its turns and header, while readEncounterHeaderText takes a stream of either kind and returns
 * just the text. parseTurnArchiveHeader splits the archive's text into fields.
 */
#include "game/encounter/TurnArchive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/io/MemStream.h"
#include "engine/core/io/StringStream.h"
#include "tests/engine/files/StreamText.h"
#include "tests/engine/files/TarFixture.h"

namespace {

using qvl::test::readAll;
using qvl::test::tarEnd;
using qvl::test::tarMember;

// A plain encounter file's first bytes: the version and, from version 5,
// the name.
std::string plainStart(std::uint32_t version, const std::string& name) {
  std::string bytes(reinterpret_cast<const char*>(&version), 4);
  // The name is preceded by its length in a single byte, so "one" becomes 3 followed by three
  // letters. Older versions go straight on to the zero bytes.
  if (version > 4) bytes += static_cast<char>(name.size()) + name;
  return bytes + std::string(40, '\0');
}

// Builds 29 fields separated by tabs, counted from zero: the game id is field 0, and fields 5 and
// 7 carry the given values. The others hold "x", so a parser that is off by one reads the wrong
// text.
std::string header(int gameId, int field5, const std::string& field7) {
  std::string text = std::to_string(gameId);
  for (int i = 1; i < 29; ++i) {
    text += '\t';
    text += i == 5 ? std::to_string(field5) : i == 7 ? field7 : "x";
  }
  return text;
}

std::string turnArchive(const std::string& headerText) {
  return tarMember("side1.enc", plainStart(18, "one")) +
         tarMember("side2.enc", plainStart(18, "two")) + tarMember("Header.txt", headerText) +
         tarEnd();
}

std::string headerOf(const std::string& bytes) {
  qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  return readEncounterHeaderText(stream);
}

TEST(TurnArchiveTest, ThreeMembersAreATurnArchiveWithHeaderAndBothTurns) {
  const std::string bytes = turnArchive(header(77, 2, "Charge"));
  qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  TurnArchive archive;
  ASSERT_TRUE(archive.load(stream));
  EXPECT_EQ(readAll(archive.openTurn(0)), plainStart(18, "one"));
  EXPECT_EQ(readAll(archive.openTurn(1)), plainStart(18, "two"));
  // Index 2 is refused although the archive has a third member, since that one is the header and
  // not a turn.
  EXPECT_EQ(archive.openTurn(2), nullptr);
  const TurnArchiveHeader parsed =
      parseTurnArchiveHeader(archive.headerText(TurnArchive::kLoadHeaderLimit));
  EXPECT_EQ(parsed.gameId, 77);
  EXPECT_EQ(parsed.field5, 2);
  EXPECT_EQ(parsed.field7, "Charge");
}

// Exactly three members make a turn archive. The four-member case includes a Header.txt, so having
// that name is not enough.
TEST(TurnArchiveTest, TwoOrFourMembersAreNoTurnArchive) {
  const std::string member = tarMember("a.enc", plainStart(18, "a"));
  for (const std::string& bytes :
       {member + member + tarEnd(),
        member + member + tarMember("Header.txt", "h") + member + tarEnd()}) {
    qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
    TurnArchive archive;
    EXPECT_FALSE(archive.load(stream));
  }
}

TEST(TurnArchiveTest, AMissingHeaderMemberGivesEmptyValues) {
  const std::string member = tarMember("a.enc", plainStart(18, "a"));
  // The member count is right, so the load succeeds even though no member is called Header.txt.
  // The empty text then parses to zeros and an empty field.
  const std::string bytes = member + member + member + tarEnd();
  qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  TurnArchive archive;
  ASSERT_TRUE(archive.load(stream));
  EXPECT_EQ(archive.headerText(TurnArchive::kLoadHeaderLimit), "");
  const TurnArchiveHeader parsed = parseTurnArchiveHeader("");
  EXPECT_EQ(parsed.field7, "");
  EXPECT_EQ(parsed.field5, 0);
  EXPECT_EQ(parsed.gameId, 0);
  EXPECT_EQ(headerOf(bytes), "");
}

TEST(TurnArchiveTest, HeaderReadsStopAtTheirLimits) {
  std::string text(600, 'h');
  const std::string bytes = turnArchive(text);
  // The two readers have different limits: 511 characters here, 2047 through the loaded archive. A
  // text of 600 lies between them, so it is cut by the first and whole in the second.
  EXPECT_EQ(headerOf(bytes), text.substr(0, 511));
  qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  TurnArchive archive;
  ASSERT_TRUE(archive.load(stream));
  EXPECT_EQ(archive.headerText(TurnArchive::kLoadHeaderLimit), text);
  // Asked a second time to show that reading the header does not use it up.
  EXPECT_EQ(archive.headerText(TurnArchive::kLoadHeaderLimit).size(), 600u);
  const std::string longer = turnArchive(std::string(3000, 'k'));
  qvl::MemStream_c longStream(longer.data(), static_cast<std::int32_t>(longer.size()), false);
  TurnArchive longArchive;
  ASSERT_TRUE(longArchive.load(longStream));
  EXPECT_EQ(longArchive.headerText(TurnArchive::kLoadHeaderLimit).size(), 2047u);
}

TEST(TurnArchiveTest, AHeaderEndsAtItsFirstZeroByte) {
  EXPECT_EQ(headerOf(turnArchive(std::string("abc\0def", 7))), "abc");
}

TEST(TurnArchiveTest, APlainFileGivesItsNameFromVersionFive) {
  struct Case {
    std::uint32_t version;
    // Version 5 is the first with a name. For 4 and 1 the bytes after the version are zeros, and
    // the header is empty.
    const char* name;
    const char* header;
  } cases[] = {{18, "Docks at night", "Docks at night"}, {5, "v5", "v5"}, {4, "", ""}, {1, "", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(headerOf(plainStart(c.version, c.name)), c.header) << c.version;
  EXPECT_EQ(headerOf(""), "");
  EXPECT_EQ(headerOf("\x12"), "") << "a cut version word";
}

}  // namespace
