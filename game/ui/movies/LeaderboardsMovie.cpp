// The leaderboards: a panel with the leaderboard type and view, a header
// and eight rows of ranked players (rank, name, points, level, wins, draws,
// losses; the player's own row in the accent colour, friends' dimmed
// differently) and the view and profile buttons. "initFirstPage" and
// "resetList" ask for the first rows ("REQUEST_DATA" 0, 8), "goToListIndex"
// for the page of a row, and the up and down keys past the shown rows for
// the page before or after. The view popup steps the type and the view
// ("OPTION_SPINNER_MODIFY" is-type, 0, step).
#include <memory>
#include <string>
#include <vector>

#include "game/ui/menus/MultiplayerLeaderboardsInterface.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"
#include "platform/uikit/Movie.h"

namespace {

using movieparts::CallButton;
using movieparts::makeText;
using movieparts::numberArg;
using movieparts::stringArg;
using movieparts::stringMember;
using movieparts::textMember;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

constexpr float kPanelX = 60, kPanelY = 30, kPanelWidth = 840, kPanelHeight = 484;
// The last of the eight rows starts at 96 + 7 * 40 = 376 and ends at 412, clear of the buttons at
// 440.
constexpr float kRowWidth = 800, kRowHeight = 36, kRowStep = 40, kRowsTop = 96;
// The page size in every sense: the row widgets made, the count sent with a request and the step
// of the paging keys.
constexpr int kRows = 8;
constexpr std::uint32_t kFriendColour = 0xFF90C8F0u;
// Column lefts and widths: rank, name, points, level, wins, draws, losses.
constexpr float kColumnX[7] = {12, 100, 420, 520, 600, 670, 740};
constexpr float kColumnWidth[7] = {80, 310, 90, 70, 60, 60, 60};
// These serve both as the cells' node names and as the members read from each entry. The column
// arrays share one index, so a column must be moved in all of them together.
constexpr const char* kColumns[7] = {"rank", "playerName", "points", "level", "wins", "draws", "losses"};
constexpr const char* kHeadings[7] = {"STR_LB_RANK", "STR_LB_PLAYER", "STR_LB_POINTS", "STR_LB_LEVEL",
                                      "STR_LB_WINS", "STR_LB_DRAWS", "STR_LB_LOSSES"};

// Rows arrive in a round trip: Request asks the game for a page, and the game answers with
// "dataReceived", which goes to Fill. Until then the old page stays up, and m_first, m_total and
// m_shown describe it. m_chosen is a place in the whole leaderboard, not on the page, so it can
// name a row that is still to come.
class LeaderboardsMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto panel = look::makePanel(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    panel->AddChild(makeText("$title", "STR_MP_LEADERBOARDS", 20, 14, 400, 40, look::kTitleSize));
    m_type = &panel->AddChild(makeText("type", "", 420, 18, kPanelWidth - 440, 20, look::kTextSize,
                                       uikit::TextAlign::kRight, look::kAccentColour));
    m_view = &panel->AddChild(makeText("view", "", 420, 42, kPanelWidth - 440, 20, look::kSmallSize,
                                       uikit::TextAlign::kRight, look::kDimTextColour));
    // The extra 20 is the rows' own left edge, which lines the headings up with the cells inside
    // the rows.
    for (int c = 0; c < 7; ++c)
      panel->AddChild(makeText("$heading" + std::to_string(c), kHeadings[c], 20 + kColumnX[c], 72, kColumnWidth[c],
                               20, look::kSmallSize, c == 1 ? uikit::TextAlign::kLeft : uikit::TextAlign::kCentre,
                               look::kDimTextColour));
    for (int i = 0; i < kRows; ++i) {
      auto row = std::make_shared<CallButton>("row" + std::to_string(i), kRowWidth, kRowHeight, "", "");
      row->matrix = uikit::Matrix2D::Translation(20, kRowsTop + kRowStep * static_cast<float>(i));
      for (int c = 0; c < 7; ++c)
        m_cells[i][c] = &row->AddChild(makeText(kColumns[c], "", kColumnX[c], 8, kColumnWidth[c], 22, look::kTextSize,
                                                c == 1 ? uikit::TextAlign::kLeft : uikit::TextAlign::kCentre));
      // Only remembers the player and raises no call; the buttons below send the choice. Row 3 of
      // the page starting at 16 stores 19.
      row->SetClick([this, i] { m_chosen = m_first + i; });
      row->visible = false;
      m_rows[i] = row.get();
      panel->AddChild(row);
    }
    for (int i = 0; i < 2; ++i) {
      auto button = std::make_shared<CallButton>("button" + std::to_string(i), 186, 32, "", "");
      button->matrix = uikit::Matrix2D::Translation(20 + 204 * static_cast<float>(i), kPanelHeight - 44);
      // The arguments are put together at the click, because m_chosen changes after the button is
      // made; arguments given to the constructor would be fixed.
      button->SetClick([this, i] {
        const Value args[2] = {Value(i), Value(m_chosen)};
        RaiseCall("BUTTON_SELECTED", args, 2);
      });
      m_buttons[i] = button.get();
      panel->AddChild(button);
    }
    root.AddChild(panel);
    BuildOptions(root);
    SetBackKey(true);

    AddMethod("setButtonStrings", [this](const Value* args, unsigned count) {
      for (unsigned i = 0; i < 2; ++i) m_buttons[i]->SetText(stringArg(args, count, i));
      return Value();
    });
    AddMethod("SetOptionsSpinnerStrings", [this](const Value* args, unsigned count) {
      for (unsigned i = 0; i < 2; ++i) m_optionLabels[i]->text = stringArg(args, count, i);
      m_ok->SetText(stringArg(args, count, 2));
      return Value();
    });
    AddMethod("updateWidgets", [this](const Value* args, unsigned count) {
      // The same two strings feed the panel's header and the popup's values, so both agree. The
      // popup's arrows only raise a call, and what they show changes when the game calls this.
      m_type->text = m_optionValues[0]->text = stringArg(args, count, 0);
      m_view->text = m_optionValues[1]->text = stringArg(args, count, 1);
      return Value();
    });
    // Both names do the same: choose the first player and ask for the first page.
    for (const char* reset : {"initFirstPage", "resetList"}) {
      AddMethod(reset, [this](const Value*, unsigned) {
        m_chosen = 0;
        Request(0);
        return Value();
      });
    }
    AddMethod("goToListIndex", [this](const Value* args, unsigned count) {
      const int index = static_cast<int>(numberArg(args, count, 0));
      if (index < 0) return Value();
      m_chosen = index;
      // Rounds down to the start of the page: index 19 gives 19 - 3 = 16. m_chosen keeps the 19,
      // so Fill can focus that row once the page arrives.
      Request(index - index % kRows);
      return Value();
    });
    AddMethod("popView", [this](const Value*, unsigned) {
      m_options->visible = !m_options->visible;
      // Rows are disabled while the popup is open, which keeps them out of use behind it. On
      // closing, only the visible ones come back, so unused rows of a short page stay disabled.
      for (CallButton* row : m_rows) row->enabled = !m_options->visible && row->visible;
      ResetFocus(0);
      return Value();
    });
    AddMethod("dataReceived", [this](const Value* args, unsigned count) {
      // Argument 0 is the first row's index, 2 the total and 3 the array of entries; argument 1 is
      // not read.
      Fill(static_cast<int>(numberArg(args, count, 0)), static_cast<int>(numberArg(args, count, 2)),
           count > 3 ? args[3] : Value());
      return Value();
    });
  }

  bool OnKey(const uikit::Event& event) override {
    // With the popup open the keys do not page the list behind it and go straight to the base.
    if (event.type == uikit::Event::kKeyDown && !m_options->visible) {
      // On a short page this is the last filled row, not the eighth widget; with no rows it is
      // null, which rules out paging down.
      const uikit::Widget* last = m_shown > 0 ? m_rows[m_shown - 1] : nullptr;
      const int request = pagedListRequest(uikit::navKeyOf(event.keyCode), GetFocus(), m_rows[0],
                                           last, m_first, kRows, m_total);
      if (request >= 0) {
        Request(request);
        return true;
      }
    }
    // Other keys, the back key among them, are left to the base.
    return FrontEndMovie::OnKey(event);
  }

 private:
  void BuildOptions(DisplayNode& root) {
    auto popup = look::makePanel(280, 170, 400, 200);
    m_options = popup.get();
    for (int i = 0; i < 2; ++i) {
      const float y = 30 + 48 * static_cast<float>(i);
      m_optionLabels[i] = &popup->AddChild(makeText("label" + std::to_string(i), "", 20, y + 8, 150, 24, look::kTextSize));
      for (int step : {-1, 1}) {
        // The first argument is true on the type's line and false on the view's; the last is -1 or
        // 1 for the arrow's direction.
        auto arrow = std::make_shared<CallButton>("step" + std::to_string(i) + (step < 0 ? "l" : "r"), 32, 32,
                                                  "OPTION_SPINNER_MODIFY", step < 0 ? "<" : ">",
                                                  std::vector<Value>{Value(i == 0), Value(0), Value(step)});
        arrow->matrix = uikit::Matrix2D::Translation(step < 0 ? 170 : 348, y);
        popup->AddChild(arrow);
      }
      m_optionValues[i] = &popup->AddChild(makeText("value" + std::to_string(i), "", 206, y + 8, 138, 24,
                                                    look::kSmallSize, uikit::TextAlign::kCentre, look::kAccentColour));
    }
    auto ok = std::make_shared<CallButton>("ok", 120, 32, "", "");
    // Closes the popup and raises no call, since each step was sent as it was made. The rows are
    // enabled again just as "popView" does it.
    ok->SetClick([this] {
      m_options->visible = false;
      for (CallButton* row : m_rows) row->enabled = row->visible;
      ResetFocus(0);
    });
    ok->matrix = uikit::Matrix2D::Translation(140, 150);
    m_ok = ok.get();
    popup->AddChild(ok);
    popup->visible = false;
    root.AddChild(popup);
  }
  void Request(int first) {
    const Value args[2] = {Value(first), Value(kRows)};
    RaiseCall("REQUEST_DATA", args, 2);
  }
  // Shows one page and records where it lies. With a total of 20 and a first row of 16, four
  // entries fill the top rows and the other four widgets are hidden.
  void Fill(int first, int total, const Value& entries) {
    m_first = first;
    m_total = total;
    m_shown = 0;
    for (int i = 0; i < kRows; ++i) {
      Value entry;
      const bool used =
          static_cast<unsigned>(i) < entries.GetArraySize() && entries.GetElement(static_cast<unsigned>(i), entry);
      m_rows[i]->visible = used;
      // A page can arrive while the popup is open, for instance after a step in it; its rows are
      // then shown but stay disabled until the popup closes.
      m_rows[i]->enabled = used && !m_options->visible;
      if (!used) continue;
      ++m_shown;
      Value style;
      entry.GetMember("style", style);
      const int kind = static_cast<int>(style.ToNumber());
      // Style 1 gets the accent colour, 2 the friends' colour, and other values the normal text
      // colour. It is set on each fill because the widgets are reused and would keep the last
      // player's colour.
      const std::uint32_t colour = kind == 1 ? look::kAccentColour : kind == 2 ? kFriendColour : look::kTextColour;
      for (int c = 0; c < 7; ++c) {
        // Rank and name are read as strings, the five figures after them through textMember.
        m_cells[i][c]->text = c <= 1 ? stringMember(entry, kColumns[c]) : textMember(entry, kColumns[c]);
        m_cells[i][c]->format.colour = colour;
      }
    }
    // Focus goes to the chosen player if this page holds them: 19 on the page from 16 is row 3.
    // After paging from 0 to 8 with player 3 chosen the result is -5, so the focus is reset
    // instead.
    const int row = m_chosen - m_first;
    if (row >= 0 && row < m_shown) {
      SetFocus(m_rows[row]);
    } else {
      ResetFocus(0);
    }
  }

  DisplayNode* m_type = nullptr;
  DisplayNode* m_view = nullptr;
  CallButton* m_rows[kRows] = {};
  DisplayNode* m_cells[kRows][7] = {};
  CallButton* m_buttons[2] = {};
  DisplayNode* m_options = nullptr;
  DisplayNode* m_optionLabels[2] = {};
  DisplayNode* m_optionValues[2] = {};
  CallButton* m_ok = nullptr;
  int m_first = 0;
  int m_total = 0;
  int m_shown = 0;
  // Paging with the keys leaves this as it is, so the buttons go on sending the last chosen player
  // even when another page is shown.
  int m_chosen = 0;
};

}  // namespace

void registerLeaderboardsMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<LeaderboardsMovie>(registry, MultiplayerLeaderboardsInterface::kMoviePath);
}
