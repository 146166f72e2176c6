/*
 * Plays the intro and outro cutscenes with the front end movies and the language files, and checks
 * that the cards change and that the owner hears of the end once. The fixture mounts the language
 * folder, starts the texts, registers the movies and picks the cutscene before it loads the
 * screen; the test then moves time on in fixed frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/system/Localisation.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/ui/menus/CutsceneInterface.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/Movie.h"

namespace {

class Owner : public CutsceneOwner_c {
 public:
  void OnCutsceneFinished(CutsceneInterface&) override { ++finished; }
  int finished = 0;
};

// Our intro and outro on the cutscene screen, with our texts.
class CutsceneMovieTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    qvl::MountManager_c::Create()->Mount("Language/", &m_languageFiles, true);
    m_texts = qvl::Localisation_c::Create();
    m_texts->SetBasePath("Language");
    ASSERT_TRUE(m_texts->Init(qvl::LANGUAGE_EN_GB));
    registerFrontEndMovies(m_registry);
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_handle = m_ui->CreateInterface(CutsceneInterface::kInterfaceName, &m_screen);
    ASSERT_TRUE(m_screen->SetCutscene(GetParam()));
    m_screen->SetOwner(&m_owner);
    ASSERT_TRUE(m_screen->Load(nullptr));
  }
  void TearDown() override {
    m_ui->ReleaseHandle(m_handle);
    delete m_ui;
    delete static_cast<qvl::EngineSystem_c*>(m_texts);
    // The mount was given the address of m_languageFiles, so it has to go before that member does.
    qvl::MountManager_c::GetInstance()->Unmount("Language/");
  }
  std::string Card() const {
    const uikit::DisplayNode* card = m_screen->GetMovie()->GetRoot().FindChild("card");
    return card ? card->text : std::string();
  }
  void Play(float seconds) {
    // Rounding in t can add a frame, so a call plays about the seconds asked for, not exactly.
    for (float t = 0; t < seconds; t += 1.0f / 30.0f) m_ui->Update(1.0f / 30.0f);
  }

  qvl::Win7FileSystem_c m_languageFiles{VORSK_SOURCE_DIR "/data/Language"};
  qvl::Localisation_c* m_texts = nullptr;
  uikit::MovieRegistry m_registry;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  CutsceneInterface* m_screen = nullptr;
  std::uint32_t m_handle = 0;
  Owner m_owner;
};

TEST_P(CutsceneMovieTest, ShowsTheTablesCardsInTurnAndEndsAfterTheLast) {
  Play(1);
  const std::string first = Card();
  EXPECT_FALSE(first.empty());
  EXPECT_NE(first, "BAD_STR");
  Play(5);
  EXPECT_NE(Card(), first);
  // About 6 seconds have run by now. These 13 lead to 19 with the owner not yet told, and the last
  // 2 lead to 21, so the end has to fall in between.
  Play(13);
  EXPECT_EQ(m_owner.finished, 0);
  Play(2);
  EXPECT_EQ(m_owner.finished, 1);
}

INSTANTIATE_TEST_SUITE_P(Cutscenes, CutsceneMovieTest, testing::Values("Intro", "Outro"));

}  // namespace
