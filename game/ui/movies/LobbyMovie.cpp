// The lobby: a panel with the title, the search filters in force, up to
// seven open games (the host with its level and rank, marked when online
// or starred and by how its rank compares with the player's; the match
// type, turns, team sizes, age and code) and four buttons: join, search,
// profile and refresh. "initFirstPage" and "resetList" ask for the first
// rows ("REQUEST_DATA" 0, 7), and the up and down keys past the shown rows
// ask for the rows before or after. The search popup steps each filter
// ("SEARCH_SPINNER_CHANGE" filter, direction); the message popup shows a
// join under way and cancels it ("CANCEL_MESSAGE").
#include <memory>
#include <string>
#include <vector>

#include "game/ui/menus/MultiplayerLobbyInterface.h"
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

// Seven rows from 64 in steps of 54 end at 64 + 324 + 50 = 438, just above the buttons at 440.
// Adding a row or making rows higher needs a higher panel too.
constexpr float kPanelX = 60, kPanelY = 30, kPanelWidth = 840, kPanelHeight = 484;
constexpr float kRowWidth = 800, kRowHeight = 50, kRowStep = 54, kRowsTop = 64;
// Both the number of row widgets and the page size sent with "REQUEST_DATA", so the game is asked
// for as many games as can be shown.
constexpr int kRows = 7;
constexpr int kButtons = 4;
constexpr int kFilters = 3;

// True for a boolean member that is true; a missing member or one of another type, such as the
// number 1, gives false.
bool flag(const Value& object, const char* name) {
  Value value;
  return object.GetMember(name, value) && value.IsBool() && value.GetBool();
}
// Drops any fraction and gives 0 for a missing member, so a caller cannot tell a missing value
// from a real 0.
int number(const Value& object, const char* name) {
  Value value;
  return object.GetMember(name, value) ? static_cast<int>(value.ToNumber()) : 0;
}

// The movie holds one page of games. Request asks for rows, the game answers through
// "dataReceived", and Fill writes them into seven reused row buttons. m_popup decides whether the
// page or a popup takes input, and m_chosen carries the selected game's id to the four buttons.
class LobbyMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto panel = look::makePanel(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    m_title = &panel->AddChild(makeText("title", "", 20, 14, 360, 40, look::kTitleSize));
    for (int i = 0; i < kFilters; ++i) {
      // Columns start at 380, 530 and 680, so the last one ends at 820, level with the right edge
      // of the rows.
      const float x = 380 + 150 * static_cast<float>(i);
      m_summaryLabels[i] = &panel->AddChild(makeText("filter" + std::to_string(i), "", x, 20, 140, 18,
                                                     look::kSmallSize, uikit::TextAlign::kRight, look::kDimTextColour));
      m_summaryValues[i] = &panel->AddChild(makeText("$filter" + std::to_string(i), "", x, 38, 140, 18,
                                                     look::kSmallSize, uikit::TextAlign::kRight, look::kAccentColour));
    }
    for (int i = 0; i < kRows; ++i) {
      // The row has no call name or caption of its own: the three texts added below show the game,
      // and the click handler raises the call with the id the row holds at that moment.
      auto row = std::make_shared<CallButton>("row" + std::to_string(i), kRowWidth, kRowHeight, "", "");
      row->matrix = uikit::Matrix2D::Translation(20, kRowsTop + kRowStep * static_cast<float>(i));
      m_host[i] = &row->AddChild(makeText("host", "", 12, 4, 330, 22, look::kTextSize));
      m_type[i] = &row->AddChild(makeText("type", "", 360, 4, 430, 22, look::kTextSize));
      m_details[i] = &row->AddChild(makeText("details", "", 12, 28, kRowWidth - 24, 20, look::kSmallSize,
                                             uikit::TextAlign::kLeft, look::kDimTextColour));
      row->SetClick([this, i] { Choose(i); });
      // Hidden until Fill finds a game for it.
      row->visible = false;
      m_rows[i] = row.get();
      panel->AddChild(row);
    }
    for (int i = 0; i < kButtons; ++i) {
      auto button = std::make_shared<CallButton>("button" + std::to_string(i), 186, 32, "", "");
      button->matrix = uikit::Matrix2D::Translation(20 + 204 * static_cast<float>(i), kPanelHeight - 44);
      // Sends the button's index and the chosen game's id, which is -1 while no game has been
      // chosen.
      button->SetClick([this, i] {
        const Value args[2] = {Value(i), Value(m_chosen)};
        RaiseCall("BUTTON_SELECTED", args, 2);
      });
      m_buttons[i] = button.get();
      panel->AddChild(button);
    }
    root.AddChild(panel);
    BuildSearch(root);
    BuildMessage(root);
    SetBackKey(true);

    AddMethod("setTitle", [this](const Value* args, unsigned count) {
      m_title->text = stringArg(args, count, 0);
      return Value();
    });
    AddMethod("setButtonStrings", [this](const Value* args, unsigned count) {
      for (unsigned i = 0; i < kButtons; ++i) m_buttons[i]->SetText(stringArg(args, count, i));
      return Value();
    });
    // Argument 0 is the popup's title and 1 to 3 are the filter labels. ShowFilters must follow,
    // as the summary beside the page title holds copies.
    AddMethod("SetSpinnerHeadings", [this](const Value* args, unsigned count) {
      m_searchTitle->text = stringArg(args, count, 0);
      for (unsigned i = 0; i < kFilters; ++i) m_filterLabels[i]->text = stringArg(args, count, i + 1);
      ShowFilters();
      return Value();
    });
    // Sets the three filter values. The arrows change no text themselves, so a step shows up once
    // the game calls this.
    AddMethod("updateWidgets", [this](const Value* args, unsigned count) {
      for (unsigned i = 0; i < kFilters; ++i) m_filterValues[i]->text = stringArg(args, count, i);
      ShowFilters();
      return Value();
    });
    // Both names do the same: they ask for the first page and leave the present rows and the
    // chosen game as they are until the answer comes.
    for (const char* reset : {"initFirstPage", "resetList"}) {
      AddMethod(reset, [this](const Value*, unsigned) {
        Request(0);
        return Value();
      });
    }
    // Works as a toggle. If the message popup is open, the search popup takes its place.
    AddMethod("popSearch", [this](const Value*, unsigned) {
      ShowPopup(m_popup == m_search ? nullptr : m_search);
      return Value();
    });
    AddMethod("popMessage", [this](const Value* args, unsigned count) {
      m_messageTitle->text = stringArg(args, count, 0);
      m_messageText->text = stringArg(args, count, 1);
      ShowPopup(m_message);
      return Value();
    });
    // The test keeps a late call from closing the search popup.
    AddMethod("hideMessage", [this](const Value*, unsigned) {
      if (m_popup == m_message) ShowPopup(nullptr);
      return Value();
    });
    // Argument 0 is the index of the first row, 2 the total number of games and 3 the array of
    // games. Argument 1 is not read.
    AddMethod("dataReceived", [this](const Value* args, unsigned count) {
      Fill(static_cast<int>(numberArg(args, count, 0)), static_cast<int>(numberArg(args, count, 2)),
           count > 3 ? args[3] : Value());
      return Value();
    });
  }

  // Paging is tried before the normal handling, and just while no popup is open. A request of 0 or
  // more is the first row to ask for and uses up the key; a negative one passes the key on to the
  // base class.
  bool OnKey(const uikit::Event& event) override {
    if (event.type == uikit::Event::kKeyDown && !m_popup) {
      // The last row in use may be above the seventh on a short page, and is null when no game is
      // shown.
      const uikit::Widget* last = m_shown > 0 ? m_rows[m_shown - 1] : nullptr;
      const int request = pagedListRequest(uikit::navKeyOf(event.keyCode), GetFocus(), m_rows[0],
                                           last, m_first, kRows, m_total);
      if (request >= 0) {
        Request(request);
        return true;
      }
    }
    return FrontEndMovie::OnKey(event);
  }

 private:
  // Builds the popup with one line per filter: a left arrow at 180, the value from 216 to 344 and
  // a right arrow at 348. It starts hidden, and ShowPopup controls it from then on.
  void BuildSearch(DisplayNode& root) {
    auto popup = look::makePanel(280, 150, 400, 244);
    m_search = popup.get();
    m_searchTitle = &popup->AddChild(makeText("title", "", 20, 14, 360, 30, 22));
    for (int i = 0; i < kFilters; ++i) {
      const float y = 56 + 44 * static_cast<float>(i);
      m_filterLabels[i] = &popup->AddChild(makeText("label" + std::to_string(i), "", 20, y + 8, 160, 24, look::kTextSize));
      for (int direction : {-1, 1}) {
        // Each arrow carries its filter index and a step of -1 or 1. For example the right arrow
        // of the second filter sends 1, 1.
        auto arrow = std::make_shared<CallButton>("step" + std::to_string(i) + (direction < 0 ? "l" : "r"), 32, 32,
                                                  "SEARCH_SPINNER_CHANGE", direction < 0 ? "<" : ">",
                                                  std::vector<Value>{Value(i), Value(direction)});
        arrow->matrix = uikit::Matrix2D::Translation(direction < 0 ? 180 : 348, y);
        popup->AddChild(arrow);
      }
      m_filterValues[i] = &popup->AddChild(makeText("$value" + std::to_string(i), "", 216, y + 8, 128, 24,
                                                    look::kSmallSize, uikit::TextAlign::kCentre, look::kAccentColour));
    }
    auto done = std::make_shared<CallButton>("done", 120, 32, "SEARCH", "");
    done->AddChild(makeText("$caption", "STR_OK", 0, 6, 120, 22, look::kTextSize, uikit::TextAlign::kCentre));
    // The popup closes before the call goes out. In the other order a message opened in answer to
    // "SEARCH" would be closed at once.
    done->SetClick([this] {
      ShowPopup(nullptr);
      RaiseCall("SEARCH");
    });
    done->matrix = uikit::Matrix2D::Translation(260, 196);
    popup->AddChild(done);
    popup->visible = false;
    root.AddChild(popup);
  }
  void BuildMessage(DisplayNode& root) {
    auto popup = look::makePanel(260, 190, 440, 164);
    m_message = popup.get();
    m_messageTitle = &popup->AddChild(makeText("title", "", 20, 14, 400, 30, 22));
    m_messageText = &popup->AddChild(makeText("text", "", 20, 54, 400, 48, look::kTextSize, uikit::TextAlign::kLeft,
                                              look::kDimTextColour));
    // This button gets no click handler that closes the popup, so the message stays up until the
    // game calls "hideMessage" or the search popup replaces it.
    auto cancel = std::make_shared<CallButton>("cancel", 140, 32, "CANCEL_MESSAGE", "");
    cancel->AddChild(makeText("$caption", "STR_CANCEL", 0, 6, 140, 22, look::kTextSize, uikit::TextAlign::kCentre));
    cancel->matrix = uikit::Matrix2D::Translation(150, 116);
    popup->AddChild(cancel);
    popup->visible = false;
    root.AddChild(popup);
  }
  // Copies the popup's labels and values to the summary, so it has to run after either set
  // changes.
  void ShowFilters() {
    for (int i = 0; i < kFilters; ++i) {
      m_summaryLabels[i]->text = m_filterLabels[i]->text;
      m_summaryValues[i]->text = m_filterValues[i]->text;
    }
  }
  // Opens the given popup and closes the other; null closes both. The page's rows and buttons are
  // disabled while a popup is open, which keeps input off them.
  void ShowPopup(DisplayNode* popup) {
    m_popup = popup;
    m_search->visible = popup == m_search;
    m_message->visible = popup == m_message;
    // Rows without a game are hidden and must stay disabled when the popup closes.
    for (CallButton* row : m_rows) row->enabled = !popup && row->visible;
    for (CallButton* button : m_buttons) button->enabled = !popup;
    // Comes last so that the focus is picked from the widgets as they now stand.
    ResetFocus(0);
  }
  // Just raises the call; the rows change when the game answers with "dataReceived".
  void Request(int first) {
    const Value args[2] = {Value(first), Value(kRows)};
    RaiseCall("REQUEST_DATA", args, 2);
  }
  // Shows one page. With first 14, total 17 and three games, rows 0 to 2 are filled, m_shown
  // becomes 3, and rows 3 to 6 are hidden with the id -1.
  void Fill(int first, int total, const Value& games) {
    m_first = first;
    m_total = total;
    m_shown = 0;
    for (int i = 0; i < kRows; ++i) {
      Value game;
      const bool used = static_cast<unsigned>(i) < games.GetArraySize() && games.GetElement(static_cast<unsigned>(i), game);
      m_rows[i]->visible = used;
      // Data may arrive while a popup is open. The rows then stay disabled, and ShowPopup enables
      // the visible ones when it closes.
      m_rows[i]->enabled = used && !m_popup;
      m_ids[i] = used ? number(game, "gameID") : -1;
      if (!used) continue;
      ++m_shown;
      const int delta = number(game, "rankDelta");
      const int rank = number(game, "rank");
      // A starred host "Host" of level "5" with rank 12 and a delta of 3 reads "* Host  (5, #12
      // ^)". A rank of 0 or less is left out, and a delta of 0 shows no arrow.
      m_host[i]->text = std::string(flag(game, "starred") ? "* " : "") + stringMember(game, "playerName") + "  (" +
                        stringMember(game, "level") + (rank > 0 ? ", #" + std::to_string(rank) : std::string()) +
                        (delta > 0 ? " ^" : delta < 0 ? " v" : "") + ")";
      m_host[i]->format.colour = flag(game, "online") ? look::kTextColour : look::kDimTextColour;
      m_type[i]->text = stringMember(game, "matchType") + "   " + textMember(game, "cycles") + "   " +
                        stringMember(game, "teamSizes");
      m_details[i]->text = stringMember(game, "timeCreated") + "   " + stringMember(game, "code");
    }
    // The first game becomes the choice when none has been made, without raising
    // "LIST_ITEM_SELECTED". Later pages keep the earlier choice, even if its row is no longer
    // shown.
    if (m_shown > 0 && m_chosen == -1) m_chosen = m_ids[0];
    ResetFocus(0);
  }
  // Remembers the game by id rather than by row, since the same row shows another game after
  // paging.
  void Choose(int row) {
    m_chosen = m_ids[row];
    const Value id(m_chosen);
    RaiseCall("LIST_ITEM_SELECTED", &id, 1);
  }

  DisplayNode* m_title = nullptr;
  DisplayNode* m_summaryLabels[kFilters] = {};
  DisplayNode* m_summaryValues[kFilters] = {};
  CallButton* m_rows[kRows] = {};
  DisplayNode* m_host[kRows] = {};
  DisplayNode* m_type[kRows] = {};
  DisplayNode* m_details[kRows] = {};
  // Ids of the games in the rows, rewritten by each Fill. The starting zeros cannot be clicked
  // because the rows are still hidden.
  int m_ids[kRows] = {};
  CallButton* m_buttons[kButtons] = {};
  DisplayNode* m_search = nullptr;
  DisplayNode* m_searchTitle = nullptr;
  DisplayNode* m_filterLabels[kFilters] = {};
  DisplayNode* m_filterValues[kFilters] = {};
  DisplayNode* m_message = nullptr;
  DisplayNode* m_messageTitle = nullptr;
  DisplayNode* m_messageText = nullptr;
  // The open popup, or null. OnKey, ShowPopup and Fill rely on it, so popups should be opened and
  // closed through ShowPopup alone.
  DisplayNode* m_popup = nullptr;
  // Position of the top row in the game's full list, which the paging keys count from.
  int m_first = 0;
  int m_total = 0;
  int m_shown = 0;
  // The value -1 stands for no choice; after that it holds a "gameID".
  int m_chosen = -1;
};

}  // namespace

void registerLobbyMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<LobbyMovie>(registry, MultiplayerLobbyInterface::kMoviePath);
}
