/*
 * Runs the hub screen over the campaign data in the source tree and checks what it sends to its
 * movie. The fixture brings up the campaign systems, registers movies and creates the interface
 * through the Scaleform system; the tests then play the movie's part, firing callbacks by name and
 * reading back root variables, logged calls and the mission manager's state. With recording movies
 * the log is the evidence. A derived fixture loads the front end movies instead and clicks real
 * display nodes, so it has no log to read.
 */
#include "game/ui/menus/HubInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/config/RttiManager.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/system/FlowSystem.h"
#include "engine/system/Localisation.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/campaign/ConsoleRegistration.h"
#include "game/campaign/MissionManager.h"
#include "game/campaign/StatisticsManager.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/MenuPage.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "platform/script/Sim.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

using uikit::Value;

// The hub over our campaign data, on recording movies.
class HubInterfaceTest : public ::testing::Test {
 protected:
  // The steps run from data to screen: the mounts come before the texts, the campaign systems
  // before the interface, and the movies are registered before CreateInterface and Load, whose
  // work leaves m_movie filled for the tests.
  void SetUp() override {
    Con::registerGameCampaignEntries();
    Sim::init();
    qvl::getRttiManager()->BuildTree();
    qvl::MountManager_c* mounts = qvl::MountManager_c::Create();
    mounts->Mount("Missions/", &m_missionFiles, true);
    mounts->Mount("Language/", &m_languageFiles, true);
    m_texts = qvl::Localisation_c::Create();
    m_texts->SetBasePath("Language");
    ASSERT_TRUE(m_texts->Init(qvl::LANGUAGE_EN_GB));
    m_statistics = qvl::StatisticsManager_c::Create();
    qvl::FlowSystem_c::Create();
    m_missions = MissionManager_c::Create();
    // The tests count on a campaign with nothing completed, where M01 is available and M02 is
    // still closed.
    m_missions->ResetProgress(false);

    // In this mode m_movie stays null, so Invoked() and m_movie->Fire() are not for tests of the
    // derived fixture.
    if (m_ourMovies) {
      registerFrontEndMovies(m_registry);
    } else {
      uikit::RecordingMovie::RegisterAt(m_registry, HubInterface::kMoviePath,
                                        [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
    }
    // Both cutscenes report to one pointer, which therefore names whichever was created last.
    for (const char* name : {"Intro", "Outro"}) {
      uikit::RecordingMovie::RegisterAt(
          m_registry, std::string("QVLInterfaces/Cutscenes/") + name + ".gfx",
          [this](uikit::RecordingMovie& movie) { m_cutsceneMovie = &movie; });
    }
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_handle = m_ui->CreateInterface(HubInterface::kInterfaceName, &m_hub);
    ASSERT_TRUE(m_hub->Load(nullptr));
  }
  void TearDown() override {
    // The step is static and outlives the test. One test installs a lambda that captures a local
    // by reference, so it has to go before another fixture can run it.
    HubInterface::SetCampaignEndStep(nullptr);
    // The handle is given back while the system that issued it still exists; the systems the hub
    // reads from are torn down only after the UI is gone.
    m_ui->ReleaseHandle(m_handle);
    destroyInterfaceLayerManager();
    delete m_ui;
    MissionManager_c::Destroy();
    // Deleting through the base type depends on EngineSystem_c having a virtual destructor.
    delete static_cast<qvl::EngineSystem_c*>(qvl::FlowSystem_c::GetInstance());
    delete static_cast<qvl::EngineSystem_c*>(m_statistics);
    delete static_cast<qvl::EngineSystem_c*>(m_texts);
    qvl::MountManager_c::GetInstance()->Unmount("Language/");
    qvl::MountManager_c::GetInstance()->Unmount("Missions/");
    Sim::shutdown();
  }
  // The lookup's result is dropped, so a member that is missing comes back as a default Value and
  // fails in the caller's check instead.
  Value Root(const char* member) {
    Value value;
    m_hub->GetRoot().GetMember(member, value);
    return value;
  }
  static std::string Member(const Value& object, const char* name) {
    Value value;
    if (!object.GetMember(name, value)) return "<none>";
    return value.IsString() ? value.GetString() : value.Describe();
  }
  static Value Element(const Value& array, unsigned index) {
    Value element;
    array.GetElement(index, element);
    return element;
  }
  // Counts calls since the log was last cleared, so a test that pushes twice without ClearLog
  // expects 2.
  int Invoked(const char* method) {
    const auto& log = m_movie->GetLog();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const auto& entry) {
      return entry.kind == uikit::RecordingMovie::Entry::Kind::kInvoke && entry.name == method;
    }));
  }
  // Steps the whole UI system, not just the cutscene, by 16 ms a frame; two frames are 0.032 s.
  void PlayCutsceneTo(int frames) {
    for (int frame = 0; frame < frames; ++frame) m_ui->Update(0.016f);
  }

  // Mounted by address, so these must outlive their mounts. Being members they are destroyed after
  // TearDown, which unmounts them.
  qvl::Win7FileSystem_c m_missionFiles{VORSK_SOURCE_DIR "/data/Missions"};
  qvl::Win7FileSystem_c m_languageFiles{VORSK_SOURCE_DIR "/data/Language"};
  qvl::Localisation_c* m_texts = nullptr;
  qvl::StatisticsManager_c* m_statistics = nullptr;
  MissionManager_c* m_missions = nullptr;
  uikit::MovieRegistry m_registry;
  uikit::RecordingMovie* m_movie = nullptr;
  uikit::RecordingMovie* m_cutsceneMovie = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  HubInterface* m_hub = nullptr;
  std::uint32_t m_handle = 0;
  bool m_ourMovies = false;
};

// The hub on our movie.
class HubMovieTest : public HubInterfaceTest {
 protected:
  void SetUp() override {
    // The base SetUp reads this flag while it registers movies, so setting it afterwards would
    // have no effect.
    m_ourMovies = true;
    HubInterfaceTest::SetUp();
  }
};

// A page with the hub's mission buttons' item.
class MissionsPage : public MenuPage_c {
 public:
  // The five items share one id and differ only in their parameter, 0 to 4. Each callback captures
  // its own index by value, so played shows which one the hub selected.
  MissionsPage() : MenuPage_c(nullptr) {
    for (std::int32_t i = 0; i < 5; ++i)
      AddItem(0x0EA4AF3Bu, i, "", [this, i](std::uint32_t, double) { played.push_back(i); });
  }
  void OnEnter() override {}
  void OnLeave() override {}
  std::vector<std::int32_t> played;
};

TEST_F(HubMovieTest, TheMovieListsTheMissionsAndAClickPlaysTheOneChosen) {
  MissionsPage page;
  m_hub->BindPage(0x57E180F8u, &page);
  m_hub->SetAcceptsInput(true);
  // Shown, the hub sends its data.
  m_hub->Hide();
  m_hub->Show();
  uikit::Movie& movie = *m_hub->GetMovie();
  // The flow's missions less the intro; the other listing test derives the same count from the
  // flow itself.
  ASSERT_EQ(Root("m_Missions").GetArraySize(), 4u);
  Value button;
  ASSERT_TRUE(movie.GetVariable("root.panel.missions.mission0", button));
  auto* node = dynamic_cast<uikit::DisplayNode*>(button.GetObject().get());
  ASSERT_NE(node, nullptr);
  // Mouse events carry stage coordinates while the node's size is local, so the centre goes
  // through the world matrix first. This keeps the click on the button wherever the movie lays it
  // out.
  const uikit::Point at = node->WorldMatrix().Apply({node->width / 2, node->height / 2});
  movie.HandleEvent(uikit::Event::Mouse(uikit::Event::kMouseDown, at.x, at.y));
  movie.HandleEvent(uikit::Event::Mouse(uikit::Event::kMouseUp, at.x, at.y));
  // M01 is the flow's second entry, after the intro.
  EXPECT_EQ(page.played, (std::vector<std::int32_t>{1}));
  // M02 is not open yet: its button takes no click.
  ASSERT_TRUE(movie.GetVariable("root.panel.missions.mission1", button));
  node = dynamic_cast<uikit::DisplayNode*>(button.GetObject().get());
  const uikit::Point second = node->WorldMatrix().Apply({node->width / 2, node->height / 2});
  movie.HandleEvent(uikit::Event::Mouse(uikit::Event::kMouseDown, second.x, second.y));
  movie.HandleEvent(uikit::Event::Mouse(uikit::Event::kMouseUp, second.x, second.y));
  EXPECT_EQ(page.played.size(), 1u);
}

TEST_F(HubInterfaceTest, TheMissionsAreListedOnceWithoutTheIntroAndTheirStateIsRefreshed) {
  const int flowMissions = qvl::FlowSystem_c::GetInstance()->GetMissions().Count();
  ASSERT_GT(flowMissions, 1);
  m_movie->Fire("UPDATE_MISSIONS");
  Value missions = Root("m_Missions");
  ASSERT_TRUE(missions.IsArray());
  ASSERT_EQ(missions.GetArraySize(), static_cast<unsigned>(flowMissions - 1));
  // Kept across the second push below, where it serves to show that the hub updates the object it
  // already sent.
  const Value first = Element(missions, 0);
  EXPECT_EQ(Member(first, "code"), "M01");
  EXPECT_EQ(Member(first, "id"), Value(qvl::hashString("M01")).Describe());
  // The index is the position in the flow, not in this list: the intro holds 0, so the first
  // listed mission has 1, the same number the click test sees played.
  EXPECT_EQ(Member(first, "buttonIndex"), Value(1).Describe());
  EXPECT_EQ(Member(first, "location"), "Docks");
  EXPECT_EQ(Member(first, "completed"), Value(false).Describe());
  EXPECT_EQ(Member(first, "available"), Value(true).Describe());
  EXPECT_EQ(Member(Element(missions, 1), "available"), Value(false).Describe());
  for (unsigned i = 0; i < missions.GetArraySize(); ++i)
    EXPECT_NE(Member(Element(missions, i), "id"), Value(HubInterface::kIntroMission).Describe());

  // A second push refreshes the state of the same objects.
  m_missions->SetMissionComplete(*m_missions->GetMissionByIdText("M01"), true, 2, false);
  m_movie->Fire("UPDATE_MISSIONS");
  missions = Root("m_Missions");
  EXPECT_EQ(missions.GetArraySize(), static_cast<unsigned>(flowMissions - 1));
  EXPECT_EQ(Element(missions, 0), first);
  // Read through the value fetched before the second push; it would still say false had the hub
  // built new objects.
  EXPECT_EQ(Member(first, "completed"), Value(true).Describe());
  // Completing M01 is what opens the mission after it.
  EXPECT_EQ(Member(Element(missions, 1), "available"), Value(true).Describe());
  // The log was not cleared, so this is one call for each of the two pushes.
  EXPECT_EQ(Invoked("onMissionsUpdated"), 2);
  for (const char* method : {"onStatsUpdated", "onTickersUpdated", "onDossiersUpdated",
                             "onCharChatsUpdated", "onWarfareUpdated"})
    EXPECT_EQ(Invoked(method), 2) << method;
}

TEST_F(HubInterfaceTest, ANewMissionIsAnnouncedUntilTheMovieHasSeenIt) {
  // No active mission and nothing remembered.
  m_movie->Fire("UPDATE_MISSIONS");
  EXPECT_EQ(Invoked("onNewMissionCompleted"), 1);
  m_movie->Fire("NEW_MISSION_SEEN");
  // With no mission active, the intro's id is what gets remembered as seen.
  EXPECT_EQ(m_missions->GetLastSeenMissionId(), HubInterface::kIntroMission);
  // Drops the first announcement, so the zero below speaks for the second push alone.
  m_movie->ClearLog();
  m_movie->Fire("UPDATE_MISSIONS");
  EXPECT_EQ(Invoked("onNewMissionCompleted"), 0);
}

TEST_F(HubInterfaceTest, ADossierIsReadOnceAndOnlyListedDossiersAndChatsAnswer) {
  m_movie->Fire("UPDATE_MISSIONS");
  const Value dossiers = Root("m_Dossiers");
  ASSERT_EQ(dossiers.GetArraySize(), 2u);  // the intro's two, the newest first
  EXPECT_EQ(Member(Element(dossiers, 0), "id"), Value(2).Describe());
  EXPECT_EQ(Member(Element(dossiers, 1), "id"), Value(1).Describe());
  EXPECT_EQ(Member(Element(dossiers, 1), "title"), "Arrival");
  EXPECT_EQ(Member(Element(dossiers, 1), "unread"), Value(true).Describe());

  // The second read has to return the text again without adding another entry to readIds, which is
  // compared with exactly one 1 afterwards.
  for (int read = 0; read < 2; ++read) {
    const Value text = m_movie->Fire("FETCH_DOSSIER_TEXT", {Value(1)});
    EXPECT_TRUE(text.IsString() && !text.GetString().empty());
  }
  EXPECT_EQ(m_missions->GetDossierTable().readIds, (std::vector<std::int32_t>{1}));
  // The array is fetched again from the root, and dossier 1 is still at index 1 because reading
  // does not reorder the list.
  EXPECT_EQ(Member(Element(Root("m_Dossiers"), 1), "unread"), Value(false).Describe());
  // Dossier 3 is not unlocked yet; chat 99 does not exist.
  EXPECT_TRUE(m_movie->Fire("FETCH_DOSSIER_TEXT", {Value(3)}).IsUndefined());
  EXPECT_TRUE(m_movie->Fire("FETCH_DOSSIER_TEXT", {Value(-4)}).IsUndefined());
  EXPECT_TRUE(m_movie->Fire("FETCH_CHAR_CHAT", {Value(99)}).IsUndefined());

  // The argument is the mission's hashed name. Its dossier 3 joins at the front, since the newest
  // comes first.
  m_movie->Fire("UNLOCK_DOSSIERS", {Value(qvl::hashString("M01"))});
  EXPECT_EQ(Root("m_Dossiers").GetArraySize(), 3u);
  EXPECT_EQ(Member(Element(Root("m_Dossiers"), 0), "id"), Value(3).Describe());
}

TEST_F(HubInterfaceTest, TheIntroCutsceneCoversTheHubOnceAndIsSeenWhenItEnds) {
  bool ended = false;
  // Installed only to prove that the end of the intro does not count as the end of the campaign;
  // ended must stay false.
  HubInterface::SetCampaignEndStep([&] { ended = true; });
  const int before = m_ui->GetInterfaceCount();
  // Input is on beforehand, so the test can tell that the cutscene takes it away and its end gives
  // it back.
  m_hub->SetAcceptsInput(true);
  m_hub->OnActivated();
  const std::uint32_t cutscene = m_hub->GetCutsceneHandle();
  ASSERT_NE(cutscene, 0u);
  ASSERT_NE(m_cutsceneMovie, nullptr);
  EXPECT_FALSE(m_hub->IsVisible());
  EXPECT_FALSE(m_hub->AcceptsInput());
  // A second request while it plays is ignored.
  m_hub->OnActivated();
  EXPECT_EQ(m_hub->GetCutsceneHandle(), cutscene);
  EXPECT_EQ(m_ui->GetInterfaceCount(), before + 1);

  m_cutsceneMovie->Fire("END_CUTSCENE");
  EXPECT_EQ(m_hub->GetCutsceneHandle(), 0u);
  EXPECT_TRUE(m_hub->IsVisible());
  EXPECT_TRUE(m_hub->AcceptsInput());
  EXPECT_TRUE(m_missions->GetFlowProgress().IsFlagSet(HubInterface::kIntroSeenFlag));
  // The hub forgets its handle as soon as the cutscene ends, but the interface count is only
  // compared after the system has been updated.
  PlayCutsceneTo(2);
  EXPECT_EQ(m_ui->GetInterfaceCount(), before);
  EXPECT_FALSE(ended);
  // Seen: the hub opens no cutscene while no mission ends the campaign.
  m_hub->OnActivated();
  EXPECT_EQ(m_hub->GetCutsceneHandle(), 0u);
}

TEST_F(HubInterfaceTest, TheCutscenesStringsComeFromIdsOrKeysWithoutTheirCarriageReturns) {
  // A number is looked up as a text id and a string as a key. An unknown key and a negative number
  // both end in "BAD_STR".
  const struct {
    Value argument;
    std::string text;
  } cases[] = {
      {Value(4531u), "Arrival"},
      {Value("BAD KEY\r"), "BAD_STR"},
      {Value(-1), "BAD_STR"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CutsceneInterface::LookUpString(c.argument), c.text) << c.argument.Describe();
  // The key used below belongs to the "ui" table, so that table is added before the lookups.
  ASSERT_NE(m_texts->AddTable("ui"), nullptr);
  const std::string key = "STR_MAIN_MENU_TITLE";
  EXPECT_EQ(CutsceneInterface::LookUpString(Value(key)), "Main Menu");
  EXPECT_EQ(CutsceneInterface::LookUpString(Value(key + "\r\r")), "Main Menu");
  // Only carriage returns are dropped, however many trail the key. A line feed stays part of it,
  // and the key no longer matches.
  EXPECT_EQ(CutsceneInterface::LookUpString(Value(key + "\n")), "BAD_STR");

  CutsceneInterface cutscene;
  // A cutscene is a bare name: one that holds a path, whether upwards or into a subfolder, is
  // refused.
  EXPECT_FALSE(cutscene.SetCutscene("../Hub/Hub"));
  EXPECT_FALSE(cutscene.SetCutscene("Sub/Intro"));
  EXPECT_TRUE(cutscene.SetCutscene("Intro"));
  EXPECT_EQ(cutscene.GetCutscene(), "Intro");
}

}  // namespace
