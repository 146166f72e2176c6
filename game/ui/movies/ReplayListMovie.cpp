// The replay list: a panel with the channel's title, the current filter,
// sort and favourites settings, eight rows of matches (both players with
// their levels, the winner marked, the match type, when and the code) and
// the buttons below. The first page is asked for with "REQUEST_DATA" (0,
// 8); "dataReceived" (first, total, count, entries) fills the rows and the
// up and down keys past the ends ask for the page before or after. A row
// raises the entry-selected call with its code. The options popup steps
// the filter, the sort and the favourites with "OPTION_SPINNER_MODIFY"; the
// search popup shows the code typed and raises the search popup call with
// 1 (search), 0 (cancel) or 2 (type).
#include <memory>
#include <string>
#include <vector>

#include "game/ui/menus/ReplayListInterface.h"
#include "game/ui/movies/CallNames.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"
#include "platform/uikit/Movie.h"

namespace {

using movieparts::CallButton;
using movieparts::makeText;
using movieparts::stringArg;
using movieparts::stringMember;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

constexpr float kPanelX = 60, kPanelY = 30, kPanelWidth = 840, kPanelHeight = 484;
// Eight rows end at 90 + 7 * 42 + 38 = 422, which leaves 18 above the buttons at 440.
constexpr float kRowWidth = 800, kRowHeight = 38, kRowStep = 42, kRowsTop = 90;
// Both the number of row widgets and the page size sent with "REQUEST_DATA", so a change affects
// the layout and the paging together.
constexpr int kRows = 8;

// A missing member counts as 0, so callers cannot tell it from a real 0.
double number(const Value& object, const char* name) {
  Value value;
  return object.GetMember(name, value) ? value.ToNumber() : 0;
}
// Only a real boolean true counts; a number such as 1 gives false.
bool flag(const Value& object, const char* name) {
  Value value;
  return object.GetMember(name, value) && value.IsBool() && value.GetBool();
}

// Shows one page at a time in eight fixed row buttons. Request only raises a call; the page
// changes when the game answers with "dataReceived" and Fill writes the rows, their codes and the
// paging numbers. OnKey uses those numbers to ask for a neighbouring page, and Select uses the
// codes. The popups share m_popup, which decides whether the rows and buttons can be used.
class ReplayListMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto panel = look::makePanel(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    panel->AddChild(makeText("$title", "", 20, 16, 400, 40, look::kTitleSize));
    // AddChild returns a reference to the node it was given, so its address can be kept while the
    // panel holds the node.
    m_settings = &panel->AddChild(makeText("settings", "", 420, 28, kPanelWidth - 440, 24, look::kSmallSize,
                                           uikit::TextAlign::kRight, look::kDimTextColour));
    m_status = &panel->AddChild(makeText("status", "", 20, 64, kRowWidth, 24, look::kSmallSize,
                                         uikit::TextAlign::kLeft, look::kDimTextColour));
    for (int i = 0; i < kRows; ++i) {
      auto row = std::make_shared<CallButton>("row" + std::to_string(i), kRowWidth, kRowHeight, "", "");
      row->matrix = uikit::Matrix2D::Translation(20, kRowsTop + kRowStep * static_cast<float>(i));
      row->Label().format.align = uikit::TextAlign::kLeft;
      row->Label().format.size = look::kSmallSize;
      // The handler keeps only the row index. Select looks up the code at click time, so the same
      // button serves every page.
      row->SetClick([this, i] { Select(i); });
      // Hidden until Fill has an entry for it.
      row->visible = false;
      m_rows[i] = row.get();
      panel->AddChild(row);
    }
    for (int i = 0; i < 3; ++i) {
      // The index 0 to 2 goes out with the call and is also the argument position of the label in
      // "setButtonStrings".
      auto button = std::make_shared<CallButton>("button" + std::to_string(i), 180, 32, "BUTTON_SELECTED", "",
                                                 std::vector<Value>{Value(i)});
      button->matrix = uikit::Matrix2D::Translation(20 + 196 * static_cast<float>(i), kPanelHeight - 44);
      m_buttons[i] = button.get();
      panel->AddChild(button);
    }
    root.AddChild(panel);
    BuildOptions(root);
    BuildSearch(root);
    SetBackKey(true);

    // Captures a plain pointer, since the tree holds the panel. The name looked up must stay the
    // same as the one given to the title above, as the result is used unchecked.
    AddMethod("setTitle", [panel = panel.get()](const Value* args, unsigned count) {
      panel->FindChild("$title")->text = stringArg(args, count, 0);
      return Value();
    });
    AddMethod("setButtonStrings", [this](const Value* args, unsigned count) {
      for (unsigned i = 0; i < 3; ++i) {
        const std::string text = stringArg(args, count, i);
        m_buttons[i]->SetText(text);
        // An empty label means the button is not wanted: it is hidden and disabled as well.
        // ShowPopup later reads this visibility to decide which buttons to enable again.
        m_buttons[i]->visible = !text.empty();
        m_buttons[i]->SetEnabled(!text.empty());
      }
      return Value();
    });
    AddMethod("updateWidgets", [this](const Value* args, unsigned count) {
      // Arguments 0 to 2 are the filter, the sort and the favourites value. ShowSettings builds
      // its line from these texts, so it has to run after them.
      for (unsigned i = 0; i < 3; ++i) m_optionValues[i]->text = stringArg(args, count, i);
      ShowSettings();
      return Value();
    });
    AddMethod("SetOptionsSpinnerStrings", [this](const Value* args, unsigned count) {
      m_optionsTitle->text = stringArg(args, count, 0);
      for (unsigned i = 0; i < 3; ++i) m_optionLabels[i]->text = stringArg(args, count, i + 1);
      // Argument 3 is used twice: as the label of the third option and as the caption in the
      // settings line. The OK text follows as argument 4.
      m_favouritesLabel = stringArg(args, count, 3);
      m_optionsOk->SetText(stringArg(args, count, 4));
      ShowSettings();
      return Value();
    });
    // The labels come as title, cancel, type, search, which is the buttons' order from left to
    // right and not the order of their action numbers.
    AddMethod("SetSearchCodeStrings", [this](const Value* args, unsigned count) {
      m_searchTitle->text = stringArg(args, count, 0);
      m_searchCancel->SetText(stringArg(args, count, 1));
      m_searchType->SetText(stringArg(args, count, 2));
      m_searchGo->SetText(stringArg(args, count, 3));
      return Value();
    });
    AddMethod("HidePopups", [this](const Value*, unsigned) {
      ShowPopup(nullptr);
      return Value();
    });
    AddMethod("initFirstPage", [this](const Value*, unsigned) {
      // The rows on screen stay as they are until the answer arrives through "dataReceived".
      Request(0);
      return Value();
    });
    AddMethod("resetList", [this](const Value*, unsigned) {
      Request(0);
      return Value();
    });
    AddMethod("popOptions", [this](const Value*, unsigned) {
      // Works as a toggle: a second call closes the popup. If the search popup is up, it gives way
      // to this one.
      ShowPopup(m_popup == m_options ? nullptr : m_options);
      return Value();
    });
    AddMethod("popSearch", [this](const Value*, unsigned) {
      ShowPopup(m_popup == m_search ? nullptr : m_search);
      return Value();
    });
    AddMethod("updateSearchCode", [this](const Value* args, unsigned count) {
      m_searchCode->text = stringArg(args, count, 0);
      return Value();
    });
    AddMethod("dataReceived", [this](const Value* args, unsigned count) {
      // Argument 2, the count, is not read; Fill counts the rows from the entries array itself.
      Fill(static_cast<int>(movieparts::numberArg(args, count, 0)),
           static_cast<int>(movieparts::numberArg(args, count, 1)), count > 3 ? args[3] : Value());
      return Value();
    });
  }

  // Returns true when the key led to a page request, so the base class does not also handle it.
  // While a popup is up the paging is skipped and keys go straight to the base class.
  bool OnKey(const uikit::Event& event) override {
    // Past the last row the next page comes, before the first the page
    // before.
    if (event.type == uikit::Event::kKeyDown && !m_popup) {
      // The last row in use, not the last widget: with 5 rows shown it is row 4. With none shown
      // the index is held at 0 so that it does not become -1.
      const uikit::Widget* last = m_rows[m_shown - 1 < 0 ? 0 : m_shown - 1];
      const int request = pagedListRequest(uikit::navKeyOf(event.keyCode), GetFocus(), m_rows[0],
                                           last, m_first, kRows, m_total);
      // A first index of 0 is a valid request, so only a negative result means that no page is
      // wanted.
      if (request >= 0) {
        Request(request);
        return true;
      }
    }
    return FrontEndMovie::OnKey(event);
  }

 private:
  // Lays out one line per option at y 56, 100 and 144, with the value between two arrows. An arrow
  // sends the option's index and -1 or 1 and changes nothing itself; the new value text comes back
  // through "updateWidgets".
  void BuildOptions(DisplayNode& root) {
    auto popup = look::makePanel(280, 150, 400, 244);
    m_options = popup.get();
    m_optionsTitle = &popup->AddChild(makeText("title", "", 20, 14, 360, 30, 22));
    for (int i = 0; i < 3; ++i) {
      const float y = 56 + 44 * static_cast<float>(i);
      m_optionLabels[i] = &popup->AddChild(makeText("label" + std::to_string(i), "", 20, y + 8, 160, 24, look::kTextSize));
      for (int direction : {-1, 1}) {
        auto arrow = std::make_shared<CallButton>("step" + std::to_string(i) + (direction < 0 ? "l" : "r"), 32, 32,
                                                  "OPTION_SPINNER_MODIFY", direction < 0 ? "<" : ">",
                                                  std::vector<Value>{Value(i), Value(direction)});
        // The left arrow spans 180 to 212 and the right one starts at 348, leaving 216 to 344 for
        // the value.
        arrow->matrix = uikit::Matrix2D::Translation(direction < 0 ? 180 : 348, y);
        popup->AddChild(arrow);
      }
      m_optionValues[i] = &popup->AddChild(makeText("value" + std::to_string(i), "", 216, y + 8, 128, 24,
                                                    look::kSmallSize, uikit::TextAlign::kCentre, look::kAccentColour));
    }
    auto ok = std::make_shared<CallButton>("ok", 120, 32, "", "");
    // Closes the popup first, which enables the visible rows and buttons again, and then reports
    // the change. The call carries no values.
    ok->SetClick([this] {
      ShowPopup(nullptr);
      Call("OPTIONS_CHANGED");
    });
    ok->matrix = uikit::Matrix2D::Translation(260, 196);
    m_optionsOk = ok.get();
    popup->AddChild(ok);
    root.AddChild(popup);
  }
  void BuildSearch(DisplayNode& root) {
    auto popup = look::makePanel(280, 170, 400, 200);
    m_search = popup.get();
    m_searchTitle = &popup->AddChild(makeText("title", "", 20, 14, 360, 30, 22));
    popup->AddChild(movieparts::makeBox("field", 20, 60, 360, 40, look::kRowColour));
    m_searchCode = &popup->AddChild(makeText("code", "", 32, 68, 336, 28, look::kTextSize));
    // One line per button, with the member that is to receive its pointer, so a single loop can
    // build all three. The actions are not in screen order: type, in the middle, is 2 and search,
    // on the right, is 1.
    const struct {
      const char* name;
      int action;
      float x;
      CallButton** out;
    } buttons[] = {{"cancel", 0, 20, &m_searchCancel}, {"type", 2, 150, &m_searchType}, {"search", 1, 280, &m_searchGo}};
    for (const auto& b : buttons) {
      auto button = std::make_shared<CallButton>(b.name, 100, 32, callnames::kSearchPopup.name, "",
                                                 std::vector<Value>{Value(b.action)});
      button->matrix = uikit::Matrix2D::Translation(b.x, 150);
      *b.out = button.get();
      popup->AddChild(button);
    }
    root.AddChild(popup);
  }
  // The filter, the sort and the favourites setting, as the options popup
  // shows them.
  void ShowSettings() {
    // With values "A", "B" and "On" and the label "Fav" this gives "A   B   Fav: On". The parts
    // come from two methods, and both call this, so they may arrive in either order.
    m_settings->text = m_optionValues[0]->text + "   " + m_optionValues[1]->text + "   " + m_favouritesLabel +
                       ": " + m_optionValues[2]->text;
  }
  // Opens the given popup and closes the other; null closes both, as neither member is null once
  // Build has run.
  void ShowPopup(DisplayNode* popup) {
    m_popup = popup;
    m_options->visible = popup == m_options;
    m_search->visible = popup == m_search;
    // Only the popup's widgets take the focus while it is up.
    for (CallButton* row : m_rows) row->enabled = !popup && row->visible;
    // Visibility is kept apart from being enabled, so closing the popup brings back only the
    // buttons that have a label.
    for (CallButton* button : m_buttons) button->enabled = !popup && button->visible;
    // Comes last so that the focus is reset against the new enabled flags.
    ResetFocus(0);
  }
  // Sends the index of the first entry wanted and the page size. m_first is left alone, as Fill
  // sets it from the answer.
  void Request(int first) {
    const Value args[2] = {Value(first), Value(kRows)};
    RaiseCall("REQUEST_DATA", args, 2);
  }
  // Writes one page into the rows. Rows without an entry are hidden, so a short last page leaves
  // nothing of the page before.
  void Fill(int first, int total, const Value& entries) {
    m_first = first;
    m_total = total;
    m_shown = 0;
    // Keeps eight entries whatever the page holds, so Select can index it with any row number;
    // unused rows get an empty code.
    m_codes.assign(kRows, "");
    for (int i = 0; i < kRows; ++i) {
      Value entry;
      const bool used = static_cast<unsigned>(i) < entries.GetArraySize() && entries.GetElement(static_cast<unsigned>(i), entry);
      m_rows[i]->visible = used;
      // If the page arrives while a popup is up, the rows stay disabled; ShowPopup(nullptr)
      // enables the visible ones later.
      m_rows[i]->enabled = used && !m_popup;
      if (!used) continue;
      // OnKey takes row m_shown - 1 as the last one, which holds as long as the used rows follow
      // each other from row 0.
      ++m_shown;
      // 0 marks player A and 1 player B; another number marks neither.
      const int winner = static_cast<int>(number(entry, "winner"));
      // A winner "P1" at level 12 becomes "* P1 (12)".
      const std::string a = (winner == 0 ? "* " : "") + stringMember(entry, "playerA") + " (" +
                            stringMember(entry, "playerA_level") + ")";
      const std::string b = (winner == 1 ? "* " : "") + stringMember(entry, "playerB") + " (" +
                            stringMember(entry, "playerB_level") + ")";
      m_rows[i]->SetText((flag(entry, "favourite") ? "+ " : "") + a + "  v  " + b + "    " +
                         stringMember(entry, "matchType") + "    " + stringMember(entry, "date") +
                         "    " + stringMember(entry, "code"));
      m_codes[static_cast<std::size_t>(i)] = stringMember(entry, "code");
    }
    // The first index counts from 0 and the display from 1: first 8 with 3 rows of 11 gives "9-11
    // / 11". An empty list shows no text.
    m_status->text = total > 0 ? std::to_string(first + 1) + "-" + std::to_string(first + m_shown) + " / " +
                                     std::to_string(total)
                               : "";
    ResetFocus(0);
  }
  // The row must be 0 to 7. The code is the one Fill stored for that row on the latest page.
  void Select(int row) {
    const Value code(m_codes[static_cast<std::size_t>(row)]);
    RaiseCall(callnames::kReplaySelected.name, &code, 1);
  }

  DisplayNode* m_settings = nullptr;
  DisplayNode* m_status = nullptr;
  CallButton* m_rows[kRows] = {};
  CallButton* m_buttons[3] = {};
  DisplayNode* m_options = nullptr;
  DisplayNode* m_optionsTitle = nullptr;
  DisplayNode* m_optionLabels[3] = {};
  DisplayNode* m_optionValues[3] = {};
  CallButton* m_optionsOk = nullptr;
  std::string m_favouritesLabel;
  DisplayNode* m_search = nullptr;
  DisplayNode* m_searchTitle = nullptr;
  DisplayNode* m_searchCode = nullptr;
  CallButton* m_searchCancel = nullptr;
  CallButton* m_searchType = nullptr;
  CallButton* m_searchGo = nullptr;
  // Null, m_options or m_search; set only by ShowPopup, which keeps the visibility and the enabled
  // flags in step with it.
  DisplayNode* m_popup = nullptr;
  // Has its full size from the start, so the row index is valid even before the first page.
  std::vector<std::string> m_codes = std::vector<std::string>(kRows);
  // Index of the page's first entry in the whole list, counted from 0.
  int m_first = 0;
  int m_total = 0;
  int m_shown = 0;
};

}  // namespace

// Registers the movie under the path the replay list's interface gives.
void registerReplayListMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<ReplayListMovie>(registry, ReplayListInterface::kMoviePath);
}
