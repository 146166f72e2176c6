/*
 * Checks the localisation code at three levels: parsing one table from text in memory, reordering
 * numbered blocks in one string, and the work of Localisation_c on whole sets of files. The file
 * tests write tables into a RAM file system, load them with Init or AddTable, and then read them
 * back by id, where an id is often the hash of a tag. Because lookups depend on load order,
 * enabled flags and the current language, the order of calls inside each test matters. The last
 * tests cover the language and region numbers of Location_c and the creation and deletion of the
 * two singletons.
 */
#include "engine/system/Localisation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/core/io/Stream.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/system/Location.h"

namespace qvl {
namespace {

std::string textOf(const LocalisationTable_c& table, std::uint32_t id) {
  const TextString_c* text = table.Find(id);
  return text ? text->Data() : "<none>";
}

// Parse gets the length along with the pointer, so a zero byte inside the file does not hide the
// lines after it.
std::unique_ptr<LocalisationTable_c> parsedTable(const std::string& file) {
  auto table = std::make_unique<LocalisationTable_c>("t");
  table->Parse(file.data(), static_cast<std::int64_t>(file.size()));
  return table;
}

// The first line is dropped even when it looks like an entry, and a last line counts only if a
// newline ends it. Of the three lines here only id 2 is stored.
TEST(LocalisationTableTest, FirstLineAndUnfinishedLastLineAreNotRead) {
  EXPECT_EQ(parsedTable("[ 1] only line")->Count(), 0);
  const auto table = parsedTable("[ 1] header\n[ 2] two\n[ 3] three");
  EXPECT_EQ(table->Count(), 1);
  EXPECT_EQ(textOf(*table, 2), "two");
  EXPECT_EQ(textOf(*table, 1), "<none>");
  EXPECT_EQ(textOf(*table, 3), "<none>");
}

TEST(LocalisationTableTest, EntryLines) {
  struct Case {
    const char* line;  // without its newline
    std::uint32_t id;
    const char* text;
  };
  // The id is read as a number and brought to 32 bits: 12.9 is cut to 12, -1 becomes 0xFFFFFFFF,
  // 4294967297 is 2^32 + 1 and wraps to 1, and 1e30 ends up as 0. In the text a backslash followed
  // by n becomes a newline, while a doubled backslash becomes a single one and leaves the next
  // letter alone. One space or "=" after the bracket is not part of the text.
  const Case cases[] = {
      {"[#42]=Hello", 42, "Hello"},
      {"[ 7] two words ", 7, "two words "},
      {"[ 8] cr kept\r", 8, "cr kept\r"},
      {"[ 9] a\\nb", 9, "a\nb"},
      {"[ 10] a\\\\nb", 10, "a\\nb"},
      {"[ 11] c:\\\\dir", 11, "c:\\dir"},
      {"[ 12.9] float id", 12, "float id"},
      {"[ -1] minus one", 0xFFFFFFFFu, "minus one"},
      {"[ 4294967297] wraps", 1, "wraps"},
      {"[ 1e30] too large", 0, "too large"},
      {"junk [ 13] after junk", 13, "after junk"},
      {"[ 14]", 14, ""},
      {"[ 15]=", 15, ""},
      {"[ 16] a ] b [ c", 16, "a ] b [ c"},
  };
  for (const Case& c : cases) {
    // The header line and the closing newline are both needed, or the parser would drop the line
    // under test.
    const auto table = parsedTable(std::string("header\n") + c.line + "\n");
    ASSERT_EQ(table->Count(), 1) << c.line;
    EXPECT_EQ(textOf(*table, c.id), c.text) << c.line;
  }
}

TEST(LocalisationTableTest, LinesOutsideTheFormatAreSkipped) {
  const char* lines[] = {"no brackets", "[ 5 no close", "] 5 [ wrong order", "[ 0]", "[]", ""};
  for (const char* line : lines) {
    EXPECT_EQ(parsedTable(std::string("header\n") + line + "\n")->Count(), 0) << line;
  }
  // Id zero is dropped only when no text follows it: "[ 0]" above is skipped, while this line is
  // stored.
  EXPECT_EQ(parsedTable("header\n[ 0] id zero kept\n")->Count(), 1);
}

TEST(LocalisationTableTest, ZeroByteEndsTheLineAndLaterIdsWin) {
  std::string file = "header\n[ 1] first\n[ 2] cut";
  // The zero byte is added as a char, since a string literal holding it would count as empty and
  // append nothing.
  file += '\0';
  file += "hidden\n[ 1] second\n";
  const auto table = parsedTable(file);
  // The parser drops "hidden" with the rest of the cut line and resumes after the next newline, so
  // the second entry for id 1 is still reached and replaces the first.
  EXPECT_EQ(textOf(*table, 1), "second");
  EXPECT_EQ(textOf(*table, 2), "cut");
  const TextString_c* text = table->Find(1);
  EXPECT_EQ(text->CharCount(), 6);
}

TEST(LocalisationTableTest, CountsUtf8Characters) {
  // The text is six bytes but four characters, as the two accented letters take two bytes each.
  const auto table = parsedTable("header\n[ 1] d\xC3\xA9j\xC3\xA0\n");
  EXPECT_EQ(table->Find(1)->CharCount(), 4);
  TextString_c copy;
  EXPECT_TRUE(table->CopyTo(1, copy));
  EXPECT_EQ(copy.CharCount(), 4);
  EXPECT_FALSE(table->CopyTo(2, copy));
}

// The text around the blocks stays in place and only the block contents move, lowest number first.
// In the second case block 1 holds "Bert", so it goes to the first slot and "Anna" to the second.
// A block with no leading digit leaves nothing behind, and an opening pair that is never closed
// stays as it was.
TEST(LocalisationTest, ReordersNumberedBlocks) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"{{1Anna}} hits {{2Bert}}", "Anna hits Bert"},
      {"{{2Anna}} hits {{1Bert}}", "Bert hits Anna"},
      {"a{{3x}}b{{1y}}c", "abxc"},  // 3 is out of range: the first slot stays empty
      {"{{}} and {{x1}}", " and "},
      {"open {{1 no close", "open {{1 no close"},
      {"plain", "plain"},
      {"{{2\xC3\xA9}}{{1b}}", "b\xC3\xA9"},
  };
  for (const Case& c : cases) {
    TextString_c text(c.in);
    Localisation_c::ReorderBlocks(text);
    EXPECT_STREQ(text.Data(), c.out) << c.in;
    // Removing braces shortens the text, so the stored character count has to be renewed as well.
    // Comparing with a freshly built string shows that it was.
    EXPECT_EQ(text.CharCount(), TextString_c(c.out).CharCount());
  }
  std::string many;
  // The blocks all carry the number 1, which shows that equal numbers do not overwrite one
  // another: nine blocks give nine x.
  for (int i = 0; i < 11; ++i) many += "{{1x}}";
  TextString_c text(many.c_str());
  Localisation_c::ReorderBlocks(text);
  EXPECT_STREQ(text.Data(), "xxxxxxxxx{{1x}}{{1x}}");  // at most nine blocks
}

// A RAM file system of the test's own, mounted at "loc:".
class LocalisationFilesTest : public ::testing::Test {
 protected:
  // The mount has to come first, because the directory tree and the base path both lie on "loc:".
  void SetUp() override {
    m_mounts = MountManager_c::Create();
    m_mounts->Mount("loc:", &m_files, false);
    m_mounts->CreateDirectoryTree("loc:Language/en_GB");
    m_localisation.SetBasePath("loc:Language");
  }
  // The mount was given the address of m_files, so it is removed here, before the fixture and its
  // file system are destroyed.
  void TearDown() override { m_mounts->Unmount("loc:"); }

  // Deleting the stream ends the write before a test reads the file. A failed ASSERT_NE returns
  // from this helper only, so the calling test still goes on.
  void Write(const char* path, const std::string& text) {
    Stream_c* out = m_mounts->OpenWrite((std::string("loc:") + path).c_str(), false, 0);
    ASSERT_NE(out, nullptr) << path;
    out->Write(text.data(), static_cast<std::int32_t>(text.size()));
    delete out;
  }

  // Hashes the tag in the same way as the tests do when they write a table, so both sides agree on
  // the id.
  std::string Get(const char* tag) { return m_localisation.GetString(hashString(tag)).Data(); }

  MountManager_c* m_mounts = nullptr;
  RamFileSystem_c m_files;
  Localisation_c m_localisation;
};

// Builds the smallest file the parser accepts: a first line to be dropped and one finished entry.
// The result ends in a newline, so a test can append further lines to it.
std::string table(std::uint32_t id, const char* text) {
  return "header\n[ " + std::to_string(id) + "] " + text + "\n";
}

TEST_F(LocalisationFilesTest, InitLoadsMainAndLookupsFollowLoadOrder) {
  Write("Language/main_en_GB.txt", table(hashString("TAG"), "from main"));
  // Both tables hold TAG, so the text that comes back tells which table answered. Id 5 is only in
  // the second one, which shows that a miss in main passes on to the next table.
  Write("Language/Controls_en_GB.txt", table(hashString("TAG"), "from controls") + "[ 5] five\n");
  ASSERT_TRUE(m_localisation.Init(LANGUAGE_EN_GB));
  ASSERT_NE(m_localisation.GetMainTable(), nullptr);
  ASSERT_NE(m_localisation.AddTable("Controls"), nullptr);
  EXPECT_EQ(Get("TAG"), "from main");
  EXPECT_STREQ(m_localisation.GetString(5).Data(), "five");
  EXPECT_STREQ(m_localisation.GetString(6).Data(), "{Unknown String}");

  m_localisation.SetTableEnabled("main", false);
  EXPECT_EQ(Get("TAG"), "from controls");
  m_localisation.SetTableEnabled("Controls", false);
  // The old text makes it visible that a failed CopyString leaves its output alone, whereas
  // GetString answers a miss with a placeholder.
  TextString_c out("kept");
  EXPECT_FALSE(m_localisation.CopyString(hashString("TAG"), out));
  EXPECT_STREQ(out.Data(), "kept");
  m_localisation.SetTableEnabled("main", true);
  EXPECT_TRUE(m_localisation.CopyString(hashString("TAG"), out));
  EXPECT_STREQ(out.Data(), "from main");

  m_localisation.RemoveTable("main");
  EXPECT_EQ(m_localisation.GetMainTable(), nullptr);
  // Controls is still disabled at this point, so the count includes disabled tables.
  EXPECT_EQ(m_localisation.TableCount(), 1);
  m_localisation.UnloadAll();
  EXPECT_EQ(m_localisation.TableCount(), 0);
}

TEST_F(LocalisationFilesTest, MissingOrEmptyTablesDoNotLoad) {
  // Init fails because no main table has been written yet. An empty file is refused just like a
  // missing one, and language numbers beyond either end of the range are rejected.
  EXPECT_FALSE(m_localisation.Init(LANGUAGE_EN_GB));
  Write("Language/Empty_en_GB.txt", "");
  EXPECT_EQ(m_localisation.AddTable("Empty"), nullptr);
  EXPECT_EQ(m_localisation.AddTable("Missing"), nullptr);
  EXPECT_EQ(m_localisation.TableCount(), 0);
  EXPECT_FALSE(m_localisation.Init(99));
  EXPECT_FALSE(m_localisation.Init(-1));
}

TEST_F(LocalisationFilesTest, PlatformTablesArePreferredWhenEnGbHasThem) {
  Write("Language/Menu_en_GB.txt", table(1, "generic"));
  Write("Language/Menu_win_en_GB.txt", table(1, "windows"));
  Write("Language/main_fr_FR.txt", table(1, "principal"));
  Write("Language/Menu_fr_FR.txt", table(1, "generique"));
  // There is no Init before this call, so the default language applies and the en_GB files are
  // read. With both variants present, the "_win" one wins.
  ASSERT_NE(m_localisation.AddTable("Menu"), nullptr);
  EXPECT_STREQ(m_localisation.GetString(1).Data(), "windows");
  m_localisation.UnloadAll();
  // In French the "_win" stem is chosen from the en_GB file, and has no
  // French file: nothing loads.
  ASSERT_TRUE(m_localisation.Init(LANGUAGE_FR_FR));
  EXPECT_EQ(m_localisation.AddTable("Menu"), nullptr);
  EXPECT_STREQ(m_localisation.GetTable(0)->GetName().Data(), "main");
}

TEST_F(LocalisationFilesTest, SetLanguageReloadsTablesWithTheirFlags) {
  Write("Language/main_en_GB.txt", table(1, "one"));
  Write("Language/A_en_GB.txt", table(2, "two"));
  Write("Language/B_en_GB.txt", table(3, "three"));
  Write("Language/main_de_DE.txt", table(1, "eins"));
  Write("Language/A_de_DE.txt", table(2, "zwei"));
  Write("Language/B_de_DE.txt", table(3, "drei"));
  ASSERT_TRUE(m_localisation.Init(LANGUAGE_EN_GB));
  m_localisation.AddTable("A");
  m_localisation.AddTable("B");
  m_localisation.SetTableEnabled("A", false);

  // The tables are loaded again in their old order and keep their enabled flags. A is still second
  // and still off, so id 2 gives the placeholder although the German file has a text for it.
  ASSERT_TRUE(m_localisation.SetLanguage(LANGUAGE_DE_DE));
  EXPECT_EQ(m_localisation.GetLanguage(), LANGUAGE_DE_DE);
  ASSERT_EQ(m_localisation.TableCount(), 3);
  EXPECT_STREQ(m_localisation.GetTable(1)->GetName().Data(), "A");
  EXPECT_FALSE(m_localisation.IsTableEnabled(1));
  EXPECT_STREQ(m_localisation.GetString(1).Data(), "eins");
  EXPECT_STREQ(m_localisation.GetString(2).Data(), "{Unknown String}");
  EXPECT_STREQ(m_localisation.GetString(3).Data(), "drei");

  // Italian has no "main": nothing stays loaded.
  EXPECT_FALSE(m_localisation.SetLanguage(LANGUAGE_IT_IT));
  EXPECT_EQ(m_localisation.TableCount(), 0);
  EXPECT_FALSE(m_localisation.SetLanguage(LANGUAGE_COUNT));
  // The failed switch to Italian did change the current language, while the out-of-range
  // LANGUAGE_COUNT was refused without touching it.
  EXPECT_EQ(m_localisation.GetLanguage(), LANGUAGE_IT_IT);
}

TEST_F(LocalisationFilesTest, SetLanguageReportsATableThatDidNotReload) {
  Write("Language/main_en_GB.txt", table(1, "one"));
  Write("Language/A_en_GB.txt", table(2, "two"));
  Write("Language/main_es_ES.txt", table(1, "uno"));
  ASSERT_TRUE(m_localisation.Init(LANGUAGE_EN_GB));
  m_localisation.AddTable("A");
  // False does not have to mean that nothing is loaded. Here main was found in Spanish and can be
  // used, and only A is lost.
  EXPECT_FALSE(m_localisation.SetLanguage(LANGUAGE_ES_ES));
  EXPECT_EQ(m_localisation.TableCount(), 1);
  EXPECT_STREQ(m_localisation.GetString(1).Data(), "uno");
}

TEST_F(LocalisationFilesTest, FormatsFillTheTextsConversionsWithTypedArguments) {
  Write("Language/main_en_GB.txt",
        "header\n"
        "[ 1] %s scored %d points\n"
        "[ 2] %s %s %n %x\n"
        "[ 3] {{2%s}} before {{1%s}}\n"
        "[ 4] 100%% sure\n");
  ASSERT_TRUE(m_localisation.Init(LANGUAGE_EN_GB));
  TextString_c out;
  EXPECT_TRUE(m_localisation.FormatString(1, out, "Anna", 12));
  EXPECT_STREQ(out.Data(), "Anna scored 12 points");
  // Conversions left over when the arguments run out stay in the text as written, including %n.
  EXPECT_TRUE(m_localisation.FormatString(2, out, "only"));
  EXPECT_STREQ(out.Data(), "only %s %n %x");
  EXPECT_TRUE(m_localisation.FormatString(4, out));
  EXPECT_STREQ(out.Data(), "100% sure");
  // Arguments are filled in before the blocks are sorted. The text first becomes "{{2first}}
  // before {{1second}}", and then block 1 moves to the front.
  EXPECT_TRUE(m_localisation.FormatStringOrdered(3, out, "first", "second"));
  EXPECT_STREQ(out.Data(), "second before first");

  TextString_c untouched("{{2b}}{{1a}}");
  EXPECT_FALSE(m_localisation.FormatString(9, untouched, 1));
  EXPECT_STREQ(untouched.Data(), "{{2b}}{{1a}}");
  // With an unknown id nothing is formatted, but the ordering step still runs on what the output
  // already holds, so "{{2b}}{{1a}}" turns into "ab".
  EXPECT_FALSE(m_localisation.FormatStringOrdered(9, untouched, 1));
  EXPECT_STREQ(untouched.Data(), "ab");
}

TEST_F(LocalisationFilesTest, LanguageTextFiles) {
  Write("Language/en_GB/tutorial.txt", "Line one\nLine \xC3\xA9");
  String_c path;
  m_localisation.GetLanguageFilePath("tutorial.txt", path);
  EXPECT_STREQ(path.Data(), "loc:Language/en_GB/tutorial.txt");
  TextString_c text;
  ASSERT_TRUE(m_localisation.LoadTextFile("tutorial.txt", text));
  EXPECT_STREQ(text.Data(), "Line one\nLine \xC3\xA9");
  // Eight characters, a newline and six more make 15. The accented letter counts once although it
  // takes two bytes.
  EXPECT_EQ(text.CharCount(), 15);
  EXPECT_FALSE(m_localisation.LoadTextFile("missing.txt", text));
  // The file exists for en_GB only, and asking for another language does not fall back to it.
  EXPECT_FALSE(m_localisation.LoadTextFileForLanguage("tutorial.txt", LANGUAGE_FR_FR, text));
  EXPECT_FALSE(m_localisation.LoadTextFileForLanguage("tutorial.txt", 12, text));
}

TEST_F(LocalisationFilesTest, LocationMapsLanguagesAndFindsFiles) {
  Write("Language/main_ja_JP.txt", table(1, "ichi"));
  EXPECT_TRUE(m_localisation.HasLanguage(LANGUAGE_JA_JP));
  EXPECT_FALSE(m_localisation.HasLanguage(LANGUAGE_EN_US));
  EXPECT_FALSE(m_localisation.HasLanguage(40));
  // These are the language numbers of Location_c, not LANGUAGE_ indexes: 0 maps to Japanese, whose
  // main table was just written, and 18 to en_GB, which has none in this test.
  EXPECT_TRUE(Location_c::HasLanguageFiles(0));
  EXPECT_FALSE(Location_c::HasLanguageFiles(18));

  // Numbers without an entry of their own, such as 7 and -3, fall back to en_GB.
  const int mapped[][2] = {{0, LANGUAGE_JA_JP},  {1, LANGUAGE_EN_US}, {2, LANGUAGE_FR_FR},
                           {3, LANGUAGE_ES_ES},  {4, LANGUAGE_DE_DE}, {5, LANGUAGE_IT_IT},
                           {18, LANGUAGE_EN_GB}, {7, LANGUAGE_EN_GB}, {-3, LANGUAGE_EN_GB}};
  for (const auto& pair : mapped) {
    EXPECT_EQ(Location_c::LocalisationIndexForLanguage(pair[0]), pair[1]) << pair[0];
  }
  // Regions lead to Location_c language numbers, which then need the mapping above: region 2 gives
  // 1, and 1 maps to LANGUAGE_EN_US.
  EXPECT_EQ(Location_c::LanguageForRegion(1), 18);
  EXPECT_EQ(Location_c::LanguageForRegion(2), 1);
  EXPECT_EQ(Location_c::LanguageForRegion(14), 0);
  EXPECT_EQ(Location_c::LanguageForRegion(3), 18);
}

TEST(LocationTest, CreateShutdownAndDefaults) {
  Location_c* location = Location_c::Create();
  EXPECT_EQ(Location_c::GetInstance(), location);
  EXPECT_EQ(location->IsActive(), 1);
  EXPECT_EQ(location->GetSystemLanguage(), 18);
  EXPECT_STREQ(location->GetCountryCode(), "gb");
  // Any value other than the default 18 will do here, so that ResetDefaults has something to undo.
  location->SetOnlineLanguage(3);
  location->ResetDefaults();
  EXPECT_EQ(location->GetOnlineLanguage(), 18);
  EXPECT_STREQ(location->GetRegionName(), "UK");
  EXPECT_EQ(location->GetRegion(), 1);
  // Shutdown only has to clear the active flag. It is after the delete that GetInstance is
  // expected to be null.
  location->Shutdown();
  EXPECT_EQ(location->IsActive(), 0);
  delete location;
  EXPECT_EQ(Location_c::GetInstance(), nullptr);
}

TEST(LocalisationSystemTest, CreateMakesOneInstance) {
  Localisation_c* localisation = Localisation_c::Create();
  // A second Create returns the existing object, so there is one instance to delete.
  EXPECT_EQ(Localisation_c::Create(), localisation);
  EXPECT_EQ(localisation->GetLanguage(), 0);
  EXPECT_EQ(localisation->TableCount(), 0);
  delete localisation;
  EXPECT_EQ(Localisation_c::GetInstance(), nullptr);
}

}  // namespace
}  // namespace qvl
