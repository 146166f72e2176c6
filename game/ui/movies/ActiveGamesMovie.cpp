// The active games: a panel of up to seven game rows (the opponent, the
// match type and turn, whether the opponent is online, and below them the game's state, last activity,
// teams and code) and the four buttons below: play, give up, profile and
// refresh. "initFirstPage" asks for the rows with "REQUEST_DATA" (0, 7);
// "dataReceived" (first, count, total, games) fills them and the up and
// down keys past the shown rows scroll through the rest. Choosing a row
// raises "LIST_ITEM_SELECTED" with its game id; a button raises
// "BUTTON_SELECTED" with its action and the chosen game's id.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/menus/MultiplayerActiveGamesInterface.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"
#include "platform/uikit/Movie.h"

namespace {

using movieparts::CallButton;
using movieparts::makeText;
using movieparts::numberArg;
using movieparts::stringMember;
using movieparts::textMember;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

constexpr float kPanelX = 60, kPanelY = 30, kPanelWidth = 840, kPanelHeight = 484;
// The last of the seven rows starts at 64 + 6 * 54 = 388 and ends at 438, just above the buttons
// at 484 - 44 = 440. One more row or a larger step would run into them.
constexpr float kRowWidth = 800, kRowHeight = 50, kRowStep = 54, kRowsTop = 64;
constexpr int kRows = 7;
constexpr int kButtons = 4;

// True only for a member that exists and is a boolean; a number such as 1 counts as false.
bool flag(const Value& object, const char* name) {
  Value value;
  return object.GetMember(name, value) && value.IsBool() && value.GetBool();
}

// Holds the received games in m_games and shows a window of kRows of them starting at m_first.
// m_chosen is an index into the whole list, not a row number, so it can lie outside the window.
// The row widgets are made once and reused: a change to the list or to m_first needs Show to
// refill them, while a new choice alone needs only Mark.
class ActiveGamesMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto panel = look::makePanel(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    panel->AddChild(makeText("$title", "STR_MP_ACTIVE_GAMES", 20, 14, 500, 40, look::kTitleSize));
    m_status = &panel->AddChild(makeText("status", "", 520, 28, kPanelWidth - 540, 24, look::kSmallSize,
                                         uikit::TextAlign::kRight, look::kDimTextColour));
    m_empty = &panel->AddChild(makeText("$empty", "STR_MP_NO_ACTIVE_GAMES", 20, kRowsTop + 12, kRowWidth, 24,
                                        look::kTextSize, uikit::TextAlign::kLeft, look::kDimTextColour));
    for (int i = 0; i < kRows; ++i) {
      auto row = std::make_shared<CallButton>("row" + std::to_string(i), kRowWidth, kRowHeight, "", "");
      row->matrix = uikit::Matrix2D::Translation(20, kRowsTop + kRowStep * static_cast<float>(i));
      row->Label().format.align = uikit::TextAlign::kLeft;
      row->Label().format.size = look::kTextSize;
      // Adds a text to the row being built and returns a plain pointer to it; the row owns the
      // node. The capture by reference is good only within this pass of the loop, where the lambda
      // is used.
      const auto field = [&row](const char* name, const char* text, float x, float y, float width, float size,
                                std::uint32_t colour, uikit::TextAlign align = uikit::TextAlign::kLeft) {
        return &row->AddChild(makeText(name, text, x, y, width, 22, size, align, colour));
      };
      m_opponent[i] = field("opponent", "", 12, 4, 240, look::kTextSize, look::kTextColour);
      m_type[i] = field("type", "", 260, 4, 200, look::kTextSize, look::kTextColour);
      field("$turn", "STR_MP_TURN", 470, 6, 60, look::kSmallSize, look::kDimTextColour);
      m_turn[i] = field("cycle", "", 530, 4, 60, look::kTextSize, look::kTextColour);
      m_details[i] = field("details", "", 12, 28, kRowWidth - 24, look::kSmallSize, look::kDimTextColour);
      m_online[i] = field("$online", "", kRowWidth - 132, 6, 120, look::kSmallSize, look::kAccentColour,
                          uikit::TextAlign::kRight);
      // m_first is read when the click comes, not when the row is built, so row 2 chooses game 2
      // at the top of the list and game 7 once m_first is 5.
      row->SetClick([this, i] { Choose(m_first + i); });
      // Rows stay hidden until Show finds a game for them.
      row->visible = false;
      m_rows[i] = row.get();
      panel->AddChild(row);
    }
    for (int i = 0; i < kButtons; ++i) {
      auto button = std::make_shared<CallButton>("button" + std::to_string(i), 186, 32, "", "");
      // The four buttons start at 20, 224, 428 and 632, each 186 wide with a gap of 18, so the
      // last ends at 818 inside the 840 wide panel.
      button->matrix = uikit::Matrix2D::Translation(20 + 204 * static_cast<float>(i), kPanelHeight - 44);
      button->SetClick([this, i] {
        // The game is looked up at the time of the click. With no game to choose from, the id sent
        // is -1, so the receiver has to expect that value.
        const Value args[2] = {Value(i), Value(SelectedGame())};
        RaiseCall("BUTTON_SELECTED", args, 2);
      });
      m_buttons[i] = button.get();
      panel->AddChild(button);
    }
    root.AddChild(panel);
    SetBackKey(true);

    AddMethod("setButtonStrings", [this](const Value* args, unsigned count) {
      for (unsigned i = 0; i < kButtons; ++i) m_buttons[i]->SetText(movieparts::stringArg(args, count, i));
      return Value();
    });
    AddMethod("initFirstPage", [this](const Value*, unsigned) {
      const Value args[2] = {Value(0), Value(kRows)};
      RaiseCall("REQUEST_DATA", args, 2);
      return Value();
    });
    AddMethod("dataReceived", [this](const Value* args, unsigned count) {
      m_games.clear();
      // The array in the fourth argument replaces the whole list, and the window and the choice go
      // back to the first game. A call with fewer arguments leaves the list empty.
      if (count > 3)
        for (unsigned i = 0; i < args[3].GetArraySize(); ++i) {
          Value game;
          if (args[3].GetElement(i, game)) m_games.push_back(game);
        }
      m_first = 0;
      m_chosen = 0;
      Show();
      return Value();
    });
    AddMethod("EnableButton", [this](const Value* args, unsigned count) {
      // A missing index falls back to -1, which the range check below turns away.
      const int button = static_cast<int>(numberArg(args, count, 0, -1));
      if (button >= 0 && button < kButtons) m_buttons[button]->SetEnabled(movieparts::boolArg(args, count, 1));
      return Value();
    });
    AddMethod("goToIndex", [this](const Value* args, unsigned count) {
      const int row = static_cast<int>(numberArg(args, count, 0));
      if (row >= 0 && row < static_cast<int>(m_games.size())) {
        m_chosen = row;
        // Places the wanted game on the bottom row where it can. For game 9 of 12 this gives 9 - 7
        // + 1 = 3, showing games 3 to 9; for game 2 it gives -4, which is clamped to 0. The inner
        // max keeps the upper bound from going negative when there are fewer than seven games.
        m_first = std::clamp(row - kRows + 1, 0, std::max(0, static_cast<int>(m_games.size()) - kRows));
        m_first = std::min(m_first, row);
        Show();
      }
      return Value();
    });
  }

  bool OnKey(const uikit::Event& event) override {
    if (event.type == uikit::Event::kKeyDown) {
      const uikit::NavKey key = uikit::navKeyOf(event.keyCode);
      const uikit::Widget* focus = GetFocus();
      // The number of rows in use, which makes m_rows[shown - 1] the last visible one; the test
      // for shown > 0 keeps an empty list from indexing row -1. With 9 games and m_first at 2, all
      // seven rows are in use but 2 + 7 < 9 fails, so scrolling stops there and the key goes on to
      // the base class.
      const int shown = std::min(kRows, static_cast<int>(m_games.size()) - m_first);
      if (key == uikit::NavKey::kDown && shown > 0 && focus == m_rows[shown - 1] &&
          m_first + kRows < static_cast<int>(m_games.size())) {
        ++m_first;
        Show();
        Choose(m_first + kRows - 1);
        return true;
      }
      if (key == uikit::NavKey::kUp && focus == m_rows[0] && m_first > 0) {
        --m_first;
        Show();
        Choose(m_first);
        return true;
      }
    }
    return FrontEndMovie::OnKey(event);
  }

 private:
  // Gives -1 when the list is empty, the index is out of range or the game has no "gameID" member.
  std::int32_t SelectedGame() const {
    if (m_chosen < 0 || m_chosen >= static_cast<int>(m_games.size())) return -1;
    Value id;
    return m_games[static_cast<std::size_t>(m_chosen)].GetMember("gameID", id)
               ? static_cast<std::int32_t>(id.ToNumber())
               : -1;
  }
  void Choose(int index) {
    if (index < 0 || index >= static_cast<int>(m_games.size())) return;
    // The choice is stored before the id is read, because SelectedGame finds the game through
    // m_chosen.
    m_chosen = index;
    Mark();
    const Value id(SelectedGame());
    RaiseCall("LIST_ITEM_SELECTED", &id, 1);
  }
  // Refills the rows from the window, then updates the counter, the colours and the focus. It
  // raises no "LIST_ITEM_SELECTED" itself; that comes from Choose.
  void Show() {
    for (int i = 0; i < kRows; ++i) {
      const int index = m_first + i;
      const bool used = index < static_cast<int>(m_games.size());
      m_rows[i]->visible = used;
      m_rows[i]->enabled = used;
      // An unused row keeps its old texts, which do not show because the row is hidden.
      if (!used) continue;
      const Value& game = m_games[static_cast<std::size_t>(index)];
      m_opponent[i]->text = stringMember(game, "playerName");
      m_type[i]->text = stringMember(game, "matchType");
      m_turn[i]->text = textMember(game, "cycle");
      m_details[i]->text = stringMember(game, "status") + "   " + stringMember(game, "activity") + "   " +
                           stringMember(game, "teams") + "   " + stringMember(game, "code");
      m_online[i]->text = flag(game, "online") ? "STR_MP_ONLINE" : "";
    }
    m_empty->visible = m_games.empty();
    // Positions count from one for the reader: with 12 games and m_first at 3 the text is "4-10 /
    // 12". The min shortens the range when fewer than seven games remain.
    m_status->text = m_games.empty() ? ""
                                     : std::to_string(m_first + 1) + "-" +
                                           std::to_string(std::min(m_first + kRows, static_cast<int>(m_games.size()))) +
                                           " / " + std::to_string(m_games.size());
    Mark();
    // The chosen game may have left the window: m_chosen 0 with m_first 1 gives row -1, and the
    // focus is then reset instead of indexing outside m_rows.
    const int row = m_chosen - m_first;
    if (row >= 0 && row < kRows && m_rows[row]->visible) {
      SetFocus(m_rows[row]);
    } else {
      ResetFocus(0);
    }
  }
  // The chosen game's opponent in the accent colour.
  void Mark() {
    // Compares list indices, so no row is accented while the chosen game is outside the window.
    for (int i = 0; i < kRows; ++i)
      m_opponent[i]->format.colour = m_first + i == m_chosen ? look::kAccentColour : look::kTextColour;
  }

  DisplayNode* m_status = nullptr;
  DisplayNode* m_empty = nullptr;
  // Plain pointers into the node tree that Build hands to the root; they are null before Build and
  // own nothing.
  CallButton* m_rows[kRows] = {};
  DisplayNode* m_opponent[kRows] = {};
  DisplayNode* m_type[kRows] = {};
  DisplayNode* m_turn[kRows] = {};
  DisplayNode* m_details[kRows] = {};
  DisplayNode* m_online[kRows] = {};
  CallButton* m_buttons[kButtons] = {};
  std::vector<Value> m_games;
  int m_first = 0;
  int m_chosen = 0;
};

}  // namespace

void registerActiveGamesMovie(uikit::MovieRegistry& registry) {
  // The path comes from the menu's own constant, so the movie is registered under the same name
  // the menu uses.
  registerFrontEndMovie<ActiveGamesMovie>(registry, MultiplayerActiveGamesInterface::kMoviePath);
}
