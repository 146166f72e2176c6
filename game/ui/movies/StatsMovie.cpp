// The stats screen: a panel whose sections flow down columns, each a title
// in the accent colour over its lines, the name on the left and the value
// on the right. Two columns show at a time; when there are more, the left
// and right (or up and down) keys turn to the previous or next two.
#include <memory>
#include <string>
#include <vector>

#include "game/ui/menus/StatsMenuInterface.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"
#include "platform/uikit/Event.h"

namespace {

using movieparts::makeText;
using movieparts::stringMember;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

// Lays the statistics out as they arrive: AddStatListSection hands a section to AddSection, which
// asks Place for the height of the title and of each line, and Place opens a new column group when
// the current one is full. ShowColumns then shows the pair of columns starting at m_first and
// writes the page label; the turning keys change m_first alone. ResetStatSections has to come
// before a fresh fill, as sections are otherwise added after those already there.
constexpr float kPanelX = 40, kPanelY = 30, kPanelWidth = 880, kPanelHeight = 484;
constexpr float kColumnWidth = 400, kColumnGap = 40, kTop = 64, kBottom = kPanelHeight - 24;
constexpr float kTitleStep = 28, kLineStep = 19, kSectionGap = 10;
constexpr int kShown = 2;

class StatsMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto panel = look::makePanel(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    panel->AddChild(makeText("$heading", "STR_STATS_HEADING", 24, 16, kPanelWidth - 48, 40,
                             look::kTitleSize, uikit::TextAlign::kLeft));
    m_more = &panel->AddChild(makeText("more", "", 24, kPanelHeight - 24, kPanelWidth - 48, 20,
                                       look::kSmallSize, uikit::TextAlign::kRight, look::kAccentColour));
    m_sections = &panel->AddChild(movieparts::makeGroup("sections", 24, 0));
    root.AddChild(panel);
    SetBackKey(true);

    // m_columns holds plain pointers to the nodes removed here, so the two are emptied together.
    // ShowColumns then blanks the page label, since no columns means zero pages.
    AddMethod("ResetStatSections", [this](const Value*, unsigned) {
      while (!m_sections->GetChildren().empty())
        m_sections->RemoveChild(m_sections->GetChildren().back().get());
      m_columns.clear();
      m_count = 0;
      m_first = 0;
      m_y = kBottom;
      ShowColumns();
      return Value();
    });
    AddMethod("AddStatListSection", [this](const Value* args, unsigned count) {
      AddSection(movieparts::stringArg(args, count, 0), count > 1 ? args[1] : Value());
      ShowColumns();
      return Value();
    });
  }

  bool OnKey(const uikit::Event& event) override {
    if (event.type == uikit::Event::kKeyDown) {
      const uikit::NavKey key = uikit::navKeyOf(event.keyCode);
      const int step = key == uikit::NavKey::kRight || key == uikit::NavKey::kDown  ? kShown
                       : key == uikit::NavKey::kLeft || key == uikit::NavKey::kUp ? -kShown
                                                                                   : 0;
      if (step != 0) {
        // m_first stays a multiple of kShown. With five columns it goes 0, 2, 4; a further step to
        // 6 fails the test, so the last page stays. The key counts as handled even then.
        if (m_first + step >= 0 && m_first + step < static_cast<int>(m_columns.size())) m_first += step;
        ShowColumns();
        return true;
      }
    }
    return FrontEndMovie::OnKey(event);
  }

 private:
  // The next line's place in the current column, starting a column when it
  // has no room for the height asked for.
  float Place(float step, float room) {
    // A title and 19 lines take a column from 64 to 453; a twentieth line would end at 472, past
    // 460, and so starts the next column at 64.
    if (m_columns.empty() || m_y + room > kBottom) {
      const int index = static_cast<int>(m_columns.size());
      // Columns 0 and 2 share x 0, columns 1 and 3 share x 440, so the visible flags set in
      // ShowColumns are what keeps pages from overlapping.
      auto column = movieparts::makeGroup("column" + std::to_string(index),
                                          static_cast<float>(index % kShown) * (kColumnWidth + kColumnGap), 0);
      m_columns.push_back(&m_sections->AddChild(column));
      m_y = kTop;
    }
    const float y = m_y;
    m_y += step;
    return y;
  }

  void AddSection(const std::string& title, const Value& lines) {
    const std::string tag = std::to_string(m_count++);
    // The gap is dropped when the title moves to a new column, as Place then resets m_y: 410
    // becomes 420, 420 + 47 passes 460, and the title lands at 64.
    if (m_y > kTop) m_y += kSectionGap;
    // A title stays with its first line.
    const float titleY = Place(kTitleStep, kTitleStep + kLineStep);
    m_columns.back()->AddChild(makeText("title" + tag, title, 0, titleY, kColumnWidth, kTitleStep, 22,
                                        uikit::TextAlign::kLeft, look::kAccentColour));
    for (unsigned i = 0; i < lines.GetArraySize(); ++i) {
      Value line;
      lines.GetElement(i, line);
      const float y = Place(kLineStep, kLineStep);
      const std::string name = tag + "_" + std::to_string(i);
      // Read after Place, which may just have added the column this line belongs to.
      DisplayNode& column = *m_columns.back();
      column.AddChild(makeText("name" + name, stringMember(line, "m_StatName"), 0, y,
                               kColumnWidth * 0.7f, kLineStep, look::kSmallSize,
                               uikit::TextAlign::kLeft, look::kDimTextColour));
      column.AddChild(makeText("value" + name, stringMember(line, "m_StatVal"), kColumnWidth * 0.7f,
                               y, kColumnWidth * 0.3f, kLineStep, look::kSmallSize,
                               uikit::TextAlign::kRight));
    }
  }

  void ShowColumns() {
    for (std::size_t i = 0; i < m_columns.size(); ++i)
      m_columns[i]->visible = static_cast<int>(i) >= m_first && static_cast<int>(i) < m_first + kShown;
    // Rounds up, so five columns make three pages and m_first 4 reads "3 / 3".
    const int pages = (static_cast<int>(m_columns.size()) + kShown - 1) / kShown;
    m_more->text = pages > 1 ? std::to_string(m_first / kShown + 1) + " / " + std::to_string(pages) : "";
  }

  DisplayNode* m_sections = nullptr;
  DisplayNode* m_more = nullptr;
  std::vector<DisplayNode*> m_columns;
  int m_count = 0;
  int m_first = 0;
  float m_y = kBottom;
};

}  // namespace

void registerStatsMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<StatsMovie>(registry, StatsMenuInterface::kMoviePath);
}
