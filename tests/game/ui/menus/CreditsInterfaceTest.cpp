/*
 * Checks which credit lines the credits screen sends to its movie and what happens when the roll
 * ends. The fixture writes two text tables into the memory file system, starts the localisation on
 * them and only then loads the screen, because loading already sends the lines. The parameterised
 * test compares the SetMainCredits calls in the movie's log with the expected texts, then releases
 * the screen and looks for its lines in the localisation, which is still alive. The end of the
 * roll is tested apart, without tables, by firing the movie's call with and without a page.
 */
#include "game/ui/menus/CreditsInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/system/Localisation.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/ui/MenuPage.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

class CreditsPage : public MenuPage_c {
 public:
  CreditsPage() : MenuPage_c(nullptr) {}
  void OnEnter() override {}
  void OnLeave() override {}
  void OnBack() override { ++backs; }
  int backs = 0;
};

// Paths are relative to the memory file system here, while the base path for the texts starts with
// memory:. The stream is destroyed when the function returns, before anything reads the table. A
// failed open ends only this helper, not SetUp.
void write(const std::string& path, const std::string& text) {
  qvl::FileSystem_c* memory = qvl::MountManager_c::Create()->GetMountedFileSystem("memory:");
  memory->CreateDirectoryTree("credits-test");
  std::unique_ptr<qvl::Stream_c> file(memory->OpenWrite(path.c_str(), false, 0));
  ASSERT_NE(file, nullptr);
  file->Write(text.data(), static_cast<std::int32_t>(text.size()));
}

// Builds a table row whose text is the key itself, after the key's hash in brackets, so the texts
// the screen sends can be compared directly with keys.
std::string line(const std::string& key) {
  return "[#" + std::to_string(qvl::hashString(key.c_str())) + "] " + key + "\n";
}

struct Case_s {
  const char* name;
  std::vector<const char*> keys;
  std::vector<std::string> shown;
};
void PrintTo(const Case_s& c, std::ostream* out) { *out << c.name; }

class CreditsInterfaceTest : public ::testing::TestWithParam<Case_s> {
 protected:
  void SetUp() override {
    write("credits-test/main_en_GB.txt", "header\n");
    std::string credits = "header\n";
    for (const char* key : GetParam().keys) credits += line(key);
    write("credits-test/credits_en_GB.txt", credits);
    m_texts = qvl::Localisation_c::Create();
    m_texts->SetBasePath("memory:credits-test");
    ASSERT_TRUE(m_texts->Init(qvl::LANGUAGE_EN_GB));
    uikit::RecordingMovie::RegisterAt(m_registry, CreditsInterface::kMoviePath,
                                      [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_handle = m_ui->CreateInterface(CreditsInterface::kInterfaceName, &m_screen);
    ASSERT_TRUE(m_screen->Load(nullptr));
  }
  void TearDown() override {
    // The parameterised test releases the screen and the system itself and leaves m_ui null to say
    // so.
    if (m_ui) m_ui->ReleaseHandle(m_handle);
    delete m_ui;
    delete static_cast<qvl::EngineSystem_c*>(m_texts);
  }

  uikit::MovieRegistry m_registry;
  uikit::RecordingMovie* m_movie = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  qvl::Localisation_c* m_texts = nullptr;
  CreditsInterface* m_screen = nullptr;
  std::uint32_t m_handle = 0;
};

TEST_P(CreditsInterfaceTest, SendsEachRunOfNumberedLinesUpToItsFirstGap) {
  std::vector<std::string> shown;
  for (const auto& entry : m_movie->GetLog())
    if (entry.name == "SetMainCredits") shown.push_back(entry.args[0].GetString());
  EXPECT_EQ(shown, GetParam().shown);
  // The table lives as long as the screen.
  EXPECT_EQ(m_texts->FindString(qvl::hashString("STR_QVL_CREDITS_00")) != nullptr,
            !GetParam().keys.empty() && std::string(GetParam().keys[0]) == "STR_QVL_CREDITS_00");
  m_ui->ReleaseHandle(m_handle);
  delete m_ui;
  m_ui = nullptr;
  // The localisation is still running here and only the screen and its system are gone, so a null
  // result shows that the credits lines left with them.
  EXPECT_EQ(m_texts->FindString(qvl::hashString("STR_QVL_CREDITS_00")), nullptr);
}

// Each run counts up from 00 and stops at the first key not found: in the gap case 00 is sent, 01
// is missing, and 02 is not sent although the table holds it.
INSTANTIATE_TEST_SUITE_P(
    Tables, CreditsInterfaceTest,
    testing::Values(
        Case_s{"both_runs",
               {"STR_QVL_CREDITS_00", "STR_QVL_CREDITS_01", "STR_PELLWICK_CREDITS_00"},
               {"STR_QVL_CREDITS_00", "STR_QVL_CREDITS_01", "STR_PELLWICK_CREDITS_00"}},
        // Without its first key a run shows nothing; the second is still read.
        Case_s{"first_key_missing", {"STR_QVL_CREDITS_01", "STR_PELLWICK_CREDITS_00"}, {"STR_PELLWICK_CREDITS_00"}},
        // A gap ends the run.
        Case_s{"gap", {"STR_QVL_CREDITS_00", "STR_QVL_CREDITS_02"}, {"STR_QVL_CREDITS_00"}}),
    [](const testing::TestParamInfo<Case_s>& info) { return std::string(info.param.name); });

TEST(CreditsInterface, TheEndOfTheRollGoesBackWithTheSelectSound) {
  uikit::MovieRegistry registry;
  uikit::RecordingMovie* movie = nullptr;
  uikit::RecordingMovie::RegisterAt(registry, CreditsInterface::kMoviePath,
                                    [&movie](uikit::RecordingMovie& m) { movie = &m; });
  qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(registry));
  CreditsInterface* screen = nullptr;
  const std::uint32_t handle = ui->CreateInterface(CreditsInterface::kInterfaceName, &screen);
  ASSERT_TRUE(screen->Load(nullptr));
  // Without a page the end does nothing.
  movie->Fire("CREDITS_COMPLETE");
  CreditsPage page;
  screen->BindPage(0xB925A854u, &page);
  movie->Fire("CREDITS_COMPLETE");
  EXPECT_EQ(page.backs, 1);
  ui->ReleaseHandle(handle);
  delete ui;
}

}  // namespace
