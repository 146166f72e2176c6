#include "game/ui/menus/StatsMenuInterface.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/ScaleformSystem.h"
#include "game/ui/MenuPage.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

constexpr std::uint32_t kValue = 0xD121A8A5u;

// The statistics page's flat list: 'H' a header, 'N' a name, 'V' a value.
class StatsPage : public MenuPage_c {
 public:
  explicit StatsPage(const std::string& layout) : MenuPage_c(nullptr) {
    int i = 0;
    for (const char kind : layout) {
      const std::string label = std::string(1, kind) + std::to_string(i++);
      if (kind == 'H') AddTextItem(StatsMenuInterface::kHeaderItem, i, "");
      if (kind == 'N') AddTextItem(StatsMenuInterface::kNameItem, i, label.c_str());
      if (kind == 'V') AddTextItem(kValue, i, label.c_str());
    }
  }
  void OnEnter() override {}
  void OnLeave() override {}
};

struct Case_s {
  const char* layout;
  std::vector<std::string> sent;
};
void PrintTo(const Case_s& c, std::ostream* out) { *out << c.layout; }

class StatsMenuInterfaceTest : public ::testing::TestWithParam<Case_s> {
 protected:
  void SetUp() override {
    uikit::RecordingMovie::RegisterAt(m_registry, StatsMenuInterface::kMoviePath,
                                      [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_handle = m_ui->CreateInterface(StatsMenuInterface::kInterfaceName, &m_screen);
    ASSERT_TRUE(m_screen->Load(nullptr));
  }
  void TearDown() override {
    m_ui->ReleaseHandle(m_handle);
    delete m_ui;
  }

  uikit::MovieRegistry m_registry;
  uikit::RecordingMovie* m_movie = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  StatsMenuInterface* m_screen = nullptr;
  std::uint32_t m_handle = 0;
};

TEST_P(StatsMenuInterfaceTest, SendsEachSectionWithItsNamesPairedWithTheirValues) {
  StatsPage page(GetParam().layout);
  m_movie->ClearLog();
  m_screen->BindPage(0xA9478B23u, &page);
  // Each call, a section as its title (none without texts) and its lines' "name=value".
  std::vector<std::string> sent;
  for (const auto& entry : m_movie->GetLog()) {
    if (entry.kind != uikit::RecordingMovie::Entry::Kind::kInvoke) continue;
    std::string line = entry.name;
    if (entry.args.size() == 2) {
      line += " " + entry.args[0].GetString() + ":";
      for (unsigned i = 0; i < entry.args[1].GetArraySize(); ++i) {
        uikit::Value widget, name, value;
        entry.args[1].GetElement(i, widget);
        widget.GetMember("m_StatName", name);
        widget.GetMember("m_StatVal", value);
        line += " " + name.GetString() + "=" + value.GetString();
      }
    }
    sent.push_back(line);
  }
  EXPECT_EQ(sent, GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, StatsMenuInterfaceTest,
    testing::Values(
        // Three names and three values: one array of three widgets.
        Case_s{"HNVNVNVH", {"ResetStatSections", "AddStatListSection : N1=V2 N3=V4 N5=V6"}},
        // A header straight after a header sends nothing for the first;
        // lines after the last header are not sent.
        Case_s{"HHNVNV", {"ResetStatSections"}},
        // Lines before the first header are dropped; a name without its
        // value gets an empty one.
        Case_s{"NVHNNVH", {"ResetStatSections", "AddStatListSection : N3=V5 N4="}}),
    [](const testing::TestParamInfo<Case_s>& info) { return std::string(info.param.layout); });

}  // namespace
