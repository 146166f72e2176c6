// The results screen: a panel with the title and one of three layouts:
// the career text with the medal, the player's points, rating change and
// score lines, or the replay's heading with both players side by side;
// below, up to four buttons that raise the results button call with their
// index. The "Points:" and "Rating:" captions are localisation tags the
// game translates.
#include <memory>
#include <string>

#include "game/ui/menus/InGameResults.h"
#include "game/ui/movies/CallNames.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"

namespace {

using movieparts::CallButton;
using movieparts::makeText;
using movieparts::stringArg;
using movieparts::stringMember;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

constexpr float kPanelX = 140, kPanelY = 50, kPanelWidth = 680, kPanelHeight = 444;
// Lines per column. The last starts at 80 + 7 * 30 = 290, well above the buttons at 392.
constexpr int kLines = 8;
constexpr float kCaptionWidth = 90;
// Indexed by the medal number, with an empty text for 0. SetupCareer checks against a written 4,
// so a further medal needs that bound raised too.
constexpr const char* kMedals[] = {"", "Bronze medal", "Silver medal", "Gold medal"};

// Three layouts share one grid of two columns of text lines. Each Setup method first calls Clear
// and then fills the lines it needs, so they can follow each other in any order. The buttons are
// separate: SetButtons and SetButtonText set them, and a new layout does not touch them.
class ResultsMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto panel = look::makePanel(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    auto title = makeText("$title", "", 20, 18, kPanelWidth - 40, 40, look::kTitleSize,
                          uikit::TextAlign::kCentre);
    m_title = title.get();
    panel->AddChild(title);
    for (int i = 0; i < kLines; ++i) {
      for (int column = 0; column < 2; ++column) {
        auto line = makeText("line" + std::to_string(column) + std::to_string(i), "",
                             30.0f + 320.0f * static_cast<float>(column), 80.0f + 30.0f * static_cast<float>(i),
                             300, 28, i == 0 ? 22 : look::kTextSize, uikit::TextAlign::kLeft,
                             i == 0 ? look::kAccentColour : look::kTextColour);
        m_lines[column][i] = line.get();
        // The starting place is stored so that SetCaptioned can shift a line and Clear can put it
        // back.
        m_lineX[column][i] = line->matrix;
        panel->AddChild(line);
        // Lies at the same place as its line. That works because a caption gets text only in
        // SetCaptioned, which moves the line to the right.
        auto caption = makeText("$caption" + std::to_string(column) + std::to_string(i), "",
                                30.0f + 320.0f * static_cast<float>(column), 80.0f + 30.0f * static_cast<float>(i),
                                kCaptionWidth, 28, look::kTextSize, uikit::TextAlign::kLeft, look::kDimTextColour);
        m_captions[column][i] = caption.get();
        panel->AddChild(caption);
      }
    }
    for (int i = 0; i < InGameResults::kButtons; ++i) {
      auto button = std::make_shared<CallButton>("button" + std::to_string(i), 150, 32,
                                                 callnames::kResultsButton.name, "",
                                                 std::vector<Value>{Value(i)});
      // The step of 162 leaves 12 between buttons; a fourth would end at 506 + 150 = 656 in the
      // 680 wide panel.
      button->matrix = uikit::Matrix2D::Translation(20.0f + 162.0f * static_cast<float>(i), kPanelHeight - 52);
      m_buttons[i] = button.get();
      panel->AddChild(button);
    }
    root.AddChild(panel);

    AddMethod("SetupCareer", [this](const Value* args, unsigned count) {
      Clear();
      m_title->text = stringArg(args, count, 0);
      m_lines[0][1]->text = stringArg(args, count, 1);
      const int medal = static_cast<int>(movieparts::numberArg(args, count, 2));
      // A medal number outside 1 to 3 leaves the line empty and does not index the table.
      m_lines[0][2]->text = medal > 0 && medal < 4 ? kMedals[medal] : "";
      return Value();
    });
    AddMethod("SetupVs", [this](const Value* args, unsigned count) {
      Clear();
      m_title->text = stringArg(args, count, 0);
      // The arguments come as rating, then points, but the points are shown first, hence 2 before
      // 1.
      SetCaptioned(0, 1, "STR_RESULTS_POINTS", stringArg(args, count, 2));
      SetCaptioned(0, 2, "STR_RESULTS_RATING", stringArg(args, count, 1));
      // Arguments 3 to 5 go to the lines with the same numbers.
      for (unsigned i = 0; i < 3; ++i) m_lines[0][3 + i]->text = stringArg(args, count, 3 + i);
      return Value();
    });
    // Argument 0 is the heading and arguments 1 and 2 are the players, one per column. Down a
    // column come the name, the status, three score lines, the points and the rating change.
    AddMethod("SetupReplay", [this](const Value* args, unsigned count) {
      Clear();
      m_title->text = stringArg(args, count, 0);
      for (unsigned p = 0; p < 2; ++p) {
        // Player p is argument p + 1. The check against count keeps a call with fewer players from
        // reading past the arguments.
        const Value player = p + 1 < count ? args[p + 1] : Value();
        m_lines[p][0]->text = stringMember(player, "name");
        m_lines[p][1]->text = stringMember(player, "status");
        for (int i = 0; i < 3; ++i)
          m_lines[p][2 + i]->text = stringMember(player, ("scoreLine" + std::to_string(i)).c_str());
        SetCaptioned(p, 5, "STR_RESULTS_POINTS", stringMember(player, "points"));
        SetCaptioned(p, 6, "STR_RESULTS_RATING", stringMember(player, "modifier"));
      }
      return Value();
    });
    // Shows the first buttons up to the given number. Zero or less hides them all, and a number
    // above kButtons simply shows them all.
    AddMethod("SetButtons", [this](const Value* args, unsigned count) {
      const int shown = static_cast<int>(movieparts::numberArg(args, count, 0));
      for (int i = 0; i < InGameResults::kButtons; ++i) {
        m_buttons[i]->visible = i < shown;
        m_buttons[i]->SetEnabled(i < shown);
      }
      // The focused button may just have been hidden, so the focus is reset once the flags are
      // set.
      ResetFocus(0);
      return Value();
    });
    AddMethod("SetButtonText", [this](const Value* args, unsigned count) {
      // The fallback of -1 makes a call without an index do nothing, where 0 would have changed
      // the first button.
      const int index = static_cast<int>(movieparts::numberArg(args, count, 0, -1));
      if (index >= 0 && index < InGameResults::kButtons) m_buttons[index]->SetText(stringArg(args, count, 1));
      return Value();
    });
  }

 private:
  void Clear() {
    for (int column = 0; column < 2; ++column) {
      for (int i = 0; i < kLines; ++i) {
        m_lines[column][i]->text.clear();
        m_lines[column][i]->matrix = m_lineX[column][i];
        m_captions[column][i]->text.clear();
      }
    }
  }
  // A line with its caption before the value.
  void SetCaptioned(unsigned column, int line, const char* caption, std::string value) {
    m_captions[column][line]->text = caption;
    m_lines[column][line]->text = std::move(value);
    // Worked out from the stored place and not the current one, so repeated calls do not add up: a
    // line in column 0 goes from x 30 to 120 each time.
    m_lines[column][line]->matrix =
        m_lineX[column][line] * uikit::Matrix2D::Translation(kCaptionWidth, 0);
  }

  DisplayNode* m_title = nullptr;
  DisplayNode* m_lines[2][kLines] = {};
  DisplayNode* m_captions[2][kLines] = {};
  // Written once in Build and only read afterwards.
  uikit::Matrix2D m_lineX[2][kLines];
  CallButton* m_buttons[InGameResults::kButtons] = {};
};

}  // namespace

// Uses the path constant of the results interface, so the movie is found under the name the game
// asks for.
void registerResultsMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<ResultsMovie>(registry, InGameResults::kMoviePath);
}
