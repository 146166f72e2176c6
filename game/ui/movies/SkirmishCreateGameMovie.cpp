// The create-game screen: a panel with the title, the summary lines, the
// two squads as rows of unit icons in their team colours (the unit type's
// initials framed in the colour) and four buttons that raise "OPTION_SELECT" with
// their index; a button without a caption is hidden.
#include <memory>
#include <string>

#include "game/ui/menus/SkirmishCreateGameInterface.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"

namespace {

using movieparts::CallButton;
using movieparts::makeText;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

constexpr float kPanelX = 120, kPanelY = 40, kPanelWidth = 720, kPanelHeight = 464;
// Icons 34 wide at a step of 40 leave a gap of 6 between neighbours.
constexpr float kIcon = 34, kIconStep = 40;
// Indexed by the unit type number. The check against 5 in SetIcons must change together with the
// length of this table.
constexpr const char* kUnitInitials[] = {"MG", "SG", "SN", "RK", "GR"};

// Build makes the fixed nodes once and keeps pointers to those that change. The methods then
// rewrite their text, while the contents of the two icon rows are thrown away and made anew on
// each setTeamIcons call.
class SkirmishCreateGameMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto panel = look::makePanel(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    auto title = makeText("$title", "", 20, 18, kPanelWidth - 40, 40, look::kTitleSize);
    m_title = title.get();
    panel->AddChild(title);
    auto titleSummary = makeText("titleSummary", "", 20, 60, kPanelWidth - 40, 24, look::kSmallSize,
                                 uikit::TextAlign::kLeft, look::kDimTextColour);
    m_titleSummary = titleSummary.get();
    panel->AddChild(titleSummary);
    for (int i = 0; i < 4; ++i) {
      // The lines start at 92, 122, 152 and 182. The last one is set apart by the small size and
      // the dim colour.
      auto line = makeText("summary" + std::to_string(i), "", 20, 92.0f + 30.0f * static_cast<float>(i),
                           kPanelWidth - 40, 28, i == 3 ? look::kSmallSize : look::kTextSize,
                           uikit::TextAlign::kLeft, i == 3 ? look::kDimTextColour : look::kTextColour);
      m_summary[i] = line.get();
      panel->AddChild(line);
    }
    auto squadTitle = makeText("squadTitle", "", 20, 218, kPanelWidth - 40, 24, look::kSmallSize,
                               uikit::TextAlign::kLeft, look::kAccentColour);
    m_squadTitle = squadTitle.get();
    panel->AddChild(squadTitle);
    for (int team = 0; team < 2; ++team) {
      // The groups are named "team1" and "team2" although the array counts from 0. They start
      // empty at heights 246 and 292, so a 34 high icon in the first row ends 12 above the second.
      auto icons = movieparts::makeGroup("team" + std::to_string(team + 1), 20,
                                         246.0f + 46.0f * static_cast<float>(team));
      m_teams[team] = icons.get();
      panel->AddChild(icons);
    }
    for (int i = 0; i < 4; ++i) {
      // The buttons start without a caption and get one from setButtonStrings. They are 164 wide
      // at a step of 172, so the last runs from 536 to 700, which leaves the same margin of 20 as
      // on the left.
      auto button = std::make_shared<CallButton>("button" + std::to_string(i), 164, 30,
                                                 "OPTION_SELECT", "", std::vector<Value>{Value(i)});
      button->matrix = uikit::Matrix2D::Translation(20.0f + 172.0f * static_cast<float>(i),
                                                    kPanelHeight - 100);
      m_buttons[i] = button.get();
      panel->AddChild(button);
    }
    auto back = std::make_shared<CallButton>("back", 140, 30, "PAGE_BACK", "Back");
    back->matrix = uikit::Matrix2D::Translation(20, kPanelHeight - 46);
    panel->AddChild(back);
    root.AddChild(panel);
    SetBackKey(true);

    // The methods are added after the nodes are made, because each of them uses a member pointer
    // without checking it for null.
    AddMethod("setTitle", [this](const Value* args, unsigned count) {
      m_title->text = movieparts::stringArg(args, count, 0);
      return Value();
    });
    AddMethod("setTitleSummary", [this](const Value* args, unsigned count) {
      m_titleSummary->text = movieparts::stringArg(args, count, 0);
      return Value();
    });
    AddMethod("setSquadTitle", [this](const Value* args, unsigned count) {
      m_squadTitle->text = movieparts::stringArg(args, count, 0);
      return Value();
    });
    // All four lines are written on every call, so the caller passes the full set and not just the
    // line that changed.
    AddMethod("setSummary", [this](const Value* args, unsigned count) {
      for (unsigned i = 0; i < 4; ++i) m_summary[i]->text = movieparts::stringArg(args, count, i);
      return Value();
    });
    AddMethod("setButtonStrings", [this](const Value* args, unsigned count) {
      for (unsigned i = 0; i < 4; ++i) {
        const std::string caption = movieparts::stringArg(args, count, i);
        m_buttons[i]->SetText(caption);
        // A button with an empty caption is disabled as well as hidden, and both are undone as
        // soon as a later call gives it a caption.
        m_buttons[i]->visible = !caption.empty();
        m_buttons[i]->SetEnabled(!caption.empty());
      }
      // The button that had the focus may just have been hidden, so the focus is set anew once all
      // four are up to date.
      ResetFocus(0);
      return Value();
    });
    // Arguments 0 and 1 are the two squads' arrays of unit types, and 3 and 4 are their colours;
    // argument 2 is not read here. A squad beyond the argument count is passed on as an undefined
    // value instead of reading past the arguments.
    AddMethod("setTeamIcons", [this](const Value* args, unsigned count) {
      for (unsigned team = 0; team < 2; ++team) {
        const auto colour = static_cast<std::uint32_t>(movieparts::numberArg(args, count, 3 + team));
        // The top eight bits are forced on, so the caller only needs to give the lower 24:
        // 0x00336699 becomes 0xFF336699.
        SetIcons(*m_teams[team], team < count ? args[team] : Value(), colour | 0xFF000000u);
      }
      return Value();
    });
  }

 private:
  // Empties the row before filling it, so icons never pile up over repeated calls and a shorter
  // squad leaves none of the old ones behind.
  static void SetIcons(DisplayNode& row, const Value& kinds, std::uint32_t colour) {
    while (!row.GetChildren().empty()) row.RemoveChild(row.GetChildren().back().get());
    for (unsigned i = 0; i < kinds.GetArraySize(); ++i) {
      Value kind;
      kinds.GetElement(i, kind);
      const auto type = static_cast<std::size_t>(kind.ToNumber());
      // The third icon, i = 2, starts at 2 * 40 = 80.
      const float x = kIconStep * static_cast<float>(i);
      row.AddChild(movieparts::makeBox("icon" + std::to_string(i), x, 0, kIcon, kIcon, colour));
      // The inner box is 28 wide and set in by 3, so a frame 3 units thick is left of the coloured
      // box added before it. The order matters, as the inner box has to cover the middle of the
      // outer one.
      row.AddChild(movieparts::makeBox("inner" + std::to_string(i), x + 3, 3, kIcon - 6, kIcon - 6,
                                       look::kBackdropColour));
      // A type number of 5 or more shows "?" instead of reading past the table: type 2 gives "SN",
      // type 7 gives "?".
      row.AddChild(makeText("kind" + std::to_string(i), type < 5 ? kUnitInitials[type] : "?", x,
                            (kIcon - look::kSmallSize) / 2, kIcon, kIcon, look::kSmallSize,
                            uikit::TextAlign::kCentre, colour));
    }
  }

  // These point into the tree that Build made and own nothing. They are null until Build has run.
  DisplayNode* m_title = nullptr;
  DisplayNode* m_titleSummary = nullptr;
  DisplayNode* m_squadTitle = nullptr;
  DisplayNode* m_summary[4] = {};
  DisplayNode* m_teams[2] = {};
  CallButton* m_buttons[4] = {};
};

}  // namespace

void registerSkirmishCreateGameMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<SkirmishCreateGameMovie>(registry, SkirmishCreateGameInterface::kMoviePath);
}
