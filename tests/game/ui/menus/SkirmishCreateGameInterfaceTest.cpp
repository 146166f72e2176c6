/*
 * Tests the create-game screen with a page that holds match settings and four selectable items.
 * Binding the page makes the screen send the summary, team icons, title and button strings to a
 * recording movie, and the tests read their order and arguments from its log. Firing OPTION_SELECT
 * goes the other way and must run the callback of the matching page item. Real language files are
 * mounted, because the summary and buttons are compared as English text.
 */
#include "game/ui/menus/SkirmishCreateGameInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math/Colour.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/system/Localisation.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/VorskManager.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/MatchSettingsHolder.h"
#include "platform/script/Sim.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

using uikit::Value;

// A create page: its settings and the items its buttons select.
class CreatePage : public MenuPage_c, public MatchSettingsHolder_c {
 public:
  CreatePage() : MenuPage_c(nullptr) {
    for (std::uint32_t item : {SkirmishCreateGameInterface::kLaunchItem, SkirmishCreateGameInterface::kMapCreationItem,
                               SkirmishCreateGameInterface::kTeamSettingsItem,
                               SkirmishCreateGameInterface::kMatchSettingsItem}) {
      // The callback captures this page and notes the item's id, so a test can see which item a
      // button reached and in what order.
      AddItem(item, 0, "", [this](std::uint32_t id, double) { selected.push_back(id); });
    }
  }
  void OnEnter() override {}
  void OnLeave() override {}
  MatchSettings& GetSettings() override { return settings; }
  bool IsMultiplayer() const override { return online; }
  MatchSettings settings;
  bool online = false;
  std::vector<std::uint32_t> selected;
};

class SkirmishCreateGameInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Con::registerGameMatchEntries();
    Sim::init();
    // Must come before Init, which reads from the "Language" path. The mount points at a member of
    // the fixture, so TearDown unmounts it before that member is destroyed.
    qvl::MountManager_c::Create()->Mount("Language/", &m_languageFiles, true);
    m_texts = qvl::Localisation_c::Create();
    m_texts->SetBasePath("Language");
    ASSERT_TRUE(m_texts->Init(qvl::LANGUAGE_EN_GB));
    // The texts compared below come from this table; stopping here gives a clearer failure than a
    // list of wrong strings.
    ASSERT_NE(m_texts->AddTable("ui"), nullptr);
    uikit::RecordingMovie::RegisterAt(m_registry, SkirmishCreateGameInterface::kMoviePath,
                                      [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_handle = m_ui->CreateInterface(SkirmishCreateGameInterface::kInterfaceName, &m_screen);
    ASSERT_TRUE(m_screen->Load(nullptr));
  }
  void TearDown() override {
    m_ui->ReleaseHandle(m_handle);
    delete m_ui;
    delete static_cast<qvl::EngineSystem_c*>(m_texts);
    qvl::MountManager_c::GetInstance()->Unmount("Language/");
    Sim::shutdown();
  }
  // Returns the first call of that name, or null. A test that binds twice has to clear the log in
  // between or it would read the older call, and a returned pointer must not be kept across
  // ClearLog.
  const uikit::RecordingMovie::Entry* Call(const char* name) {
    for (const auto& entry : m_movie->GetLog()) {
      if (entry.name == name) return &entry;
    }
    return nullptr;
  }
  // Flattens a movie array to ints so it can be compared with a plain vector.
  static std::vector<int> Ints(const Value& array) {
    std::vector<int> out;
    for (unsigned i = 0; i < array.GetArraySize(); ++i) {
      Value element;
      array.GetElement(i, element);
      out.push_back(static_cast<int>(element.ToNumber()));
    }
    return out;
  }

  qvl::Win7FileSystem_c m_languageFiles{VORSK_SOURCE_DIR "/data/Language"};
  qvl::Localisation_c* m_texts = nullptr;
  uikit::MovieRegistry m_registry;
  uikit::RecordingMovie* m_movie = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  SkirmishCreateGameInterface* m_screen = nullptr;
  std::uint32_t m_handle = 0;
  CreatePage m_page;
};

TEST_F(SkirmishCreateGameInterfaceTest, TheSummaryTitleIconsAndButtonsComeInTheirOrder) {
  // Two units of type 0 and one of type 3 are sent as one icon each, {0, 0, 3}, not as pairs of
  // type and count. The second squad is left alone and gives an empty array.
  m_page.settings.squad1.set(0, 2);
  m_page.settings.squad1.set(3, 1);
  // 10 selects a custom map, whose summary starts with "Custom map: "; further down, 2 is a named
  // preset.
  m_page.settings.selection2 = 10;
  m_movie->ClearLog();
  m_screen->BindPage(0x060A8DE5u, &m_page);
  std::vector<std::string> order;
  for (const auto& entry : m_movie->GetLog()) {
    // Other kinds of log entry are skipped, so the order covers function calls on the movie alone.
    if (entry.kind == uikit::RecordingMovie::Entry::Kind::kInvoke) order.push_back(entry.name);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"setSummary", "setTeamIcons", "setTitle", "setButtonStrings"}));
  const auto* summary = Call("setSummary");
  ASSERT_EQ(summary->args.size(), 4u);
  // rfind with position 0 is a prefix test: it gives 0 when the text starts with the prefix. The
  // rest of the line is left open.
  EXPECT_EQ(summary->args[1].GetString().rfind("Custom map: ", 0), 0u) << summary->args[1].GetString();
  EXPECT_EQ(summary->args[2], Value("Extermination against the computer"));
  const auto* icons = Call("setTeamIcons");
  ASSERT_EQ(icons->args.size(), 5u);
  EXPECT_EQ(Ints(icons->args[0]), (std::vector<int>{0, 0, 3}));
  EXPECT_TRUE(Ints(icons->args[1]).empty());  // a team without units
  EXPECT_EQ(icons->args[2], Value(7));
  const Colour4 team1 = VorskManager::getDefaultTeam1Colour();
  // The game's colour is rebuilt as an engine colour and packed to ARGB, the form the movie gets,
  // so the check follows the default team colour if that changes.
  EXPECT_EQ(icons->args[3], Value(qvl::Colour_c(team1.r, team1.g, team1.b, team1.a).ToARGB()));
  // The title goes out as a string key, while the button text below is already looked up.
  EXPECT_EQ(Call("setTitle")->args[0], Value("STR_CREATE_SKIRMISH"));
  EXPECT_EQ(Call("setButtonStrings")->args[0], Value("Launch"));

  // A named preset is its name; online the title and match type change.
  m_page.settings.selection2 = 2;
  m_page.online = true;
  // Call finds the first match, so the offline calls have to go before the online ones are read.
  m_movie->ClearLog();
  m_screen->BindPage(0xC6E10782u, &m_page);
  EXPECT_EQ(Call("setSummary")->args[1], Value("Long Corridors"));
  EXPECT_EQ(Call("setSummary")->args[2].GetString().rfind("Match type: ", 0), 0u);
  EXPECT_EQ(Call("setTitle")->args[0], Value("STR_CREATE_MATCH"));
}

TEST_F(SkirmishCreateGameInterfaceTest, EachButtonSelectsItsItemAndOthersNothing) {
  m_screen->BindPage(0x060A8DE5u, &m_page);
  // Indexes 0 to 3 map to the items in the order listed below; 4 and -1 lie just outside and must
  // select nothing.
  for (int index : {0, 1, 2, 3, 4, -1}) m_movie->Fire("OPTION_SELECT", {Value(index)});
  EXPECT_EQ(m_page.selected, (std::vector<std::uint32_t>{
                                 SkirmishCreateGameInterface::kLaunchItem,
                                 SkirmishCreateGameInterface::kMapCreationItem,
                                 SkirmishCreateGameInterface::kTeamSettingsItem,
                                 SkirmishCreateGameInterface::kMatchSettingsItem}));
}

TEST(ColourPacking, AHalfChannelPacksTo0x7F) {
  // 0.5 times 255 is 127.5 and the fraction is dropped, giving 0x7F and not 0x80. The bytes run
  // alpha, red, green, blue: FF, 7F, 00, FF.
  EXPECT_EQ(qvl::Colour_c(0.5f, 0.0f, 1.0f, 1.0f).ToARGB(), 0xFF7F00FFu);
}

}  // namespace
