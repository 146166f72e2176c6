// The skirmish settings: a panel with the title, one row per spinner (its
// label on the left, its value on the right between arrows), the focused
// row's description below and the confirm and back buttons. Left and right
// on a row, or a click on its arrows, raise the row's call with -1 or +1; a
// press in its middle raises 0. The friend chooser lists the names as
// buttons that raise "FRIEND_CHOSEN".
#include <memory>
#include <string>
#include <vector>

#include "game/ui/menus/SkirmishSettingsInterface.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"
#include "platform/uikit/Movie.h"

namespace {

using movieparts::CallButton;
using movieparts::makeText;
using movieparts::stringMember;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

constexpr float kPanelX = 160, kPanelY = 40, kPanelWidth = 640, kPanelHeight = 464;
constexpr float kRowWidth = 600, kRowHeight = 34, kRowStep = 40, kRowsTop = 72;
// The less arrow covers 360 to 400 of the row, the value 400 to 560 and the more arrow 560 to 600.
// OnPointer tests against the same constants, so what is drawn and what is clicked stay in line.
constexpr float kArrowWidth = 40, kValueLeft = 360;

// A spinner row: its call with the step the player makes.
class StepRow : public CallButton {
 public:
  // The base is set up before m_call, so it copies the call name while the string is still whole,
  // and only then is it moved into the member. The base gets the argument 0, and Step sends its
  // own argument with m_call.
  StepRow(std::string name, std::string call, const std::string& label, const std::string& value)
      : CallButton(std::move(name), kRowWidth, kRowHeight, call, label, {Value(0)}),
        m_call(std::move(call)) {
    Label().format.align = uikit::TextAlign::kLeft;
    const float top = (kRowHeight - look::kTextSize) / 2;
    AddChild(makeText("less", "<", kValueLeft, top, kArrowWidth, kRowHeight, look::kTextSize,
                      uikit::TextAlign::kCentre, look::kAccentColour));
    AddChild(makeText("value", value, kValueLeft + kArrowWidth, top,
                      kRowWidth - kValueLeft - 2 * kArrowWidth, kRowHeight, look::kTextSize,
                      uikit::TextAlign::kCentre, look::kAccentColour));
    AddChild(makeText("more", ">", kRowWidth - kArrowWidth, top, kArrowWidth, kRowHeight,
                      look::kTextSize, uikit::TextAlign::kCentre, look::kAccentColour));
  }
  // Left and right count as handled even on a disabled row, where Step raises nothing. Other keys
  // are left to the caller.
  bool OnNav(uikit::Movie& movie, uikit::NavKey key) override {
    if (key != uikit::NavKey::kLeft && key != uikit::NavKey::kRight) return false;
    Step(movie, key == uikit::NavKey::kRight ? 1 : -1);
    return true;
  }
  // Acts on the release of the button, by where it happens along the row. At x = 570 it steps by 1
  // and at 380 by -1; at 100 or 450, on the label or the value, it activates the row.
  void OnPointer(uikit::Movie& movie, uikit::Point local, std::uint32_t type) override {
    if (type != uikit::Event::kMouseUp || !enabled || local.y < 0 || local.y > height) return;
    if (local.x >= kRowWidth - kArrowWidth && local.x <= kRowWidth) {
      Step(movie, 1);
    } else if (local.x >= kValueLeft && local.x < kValueLeft + kArrowWidth) {
      Step(movie, -1);
    } else if (local.x >= 0 && local.x < kRowWidth) {
      Activate(movie);
    }
  }
  // Set by UpdateSpinners and copied into the hint line by Tick while this row has the focus.
  std::string description;

 private:
  // The check is needed for the keys, as OnNav does not look at the enabled flag itself. The shown
  // value is not changed here; it changes when the rows are next rebuilt.
  void Step(uikit::Movie& movie, int step) {
    if (!enabled) return;
    const Value args[1] = {Value(step)};
    movie.RaiseCall(m_call, args, 1);
  }
  std::string m_call;
};

// The rows are not fixed. Each updateSpinners call replaces them all, so rows are found again by
// name, which is the name of the call they raise, and pointers to them must not be kept across
// such a call.
class SkirmishSettingsMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto panel = look::makePanel(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    auto title = makeText("$title", "", 20, 18, kPanelWidth - 40, 40, look::kTitleSize);
    m_title = title.get();
    panel->AddChild(title);
    auto rows = movieparts::makeGroup("rows", 20, kRowsTop);
    m_rows = rows.get();
    panel->AddChild(rows);
    auto hint = makeText("hint", "", 20, kPanelHeight - 96, kPanelWidth - 40, 40, look::kSmallSize,
                         uikit::TextAlign::kLeft, look::kDimTextColour);
    m_hint = hint.get();
    panel->AddChild(hint);
    auto back = std::make_shared<CallButton>("back", 140, 32, "PAGE_BACK", "Back");
    back->matrix = uikit::Matrix2D::Translation(20, kPanelHeight - 48);
    panel->AddChild(back);
    auto confirm = std::make_shared<CallButton>("confirm", 180, 32, "CONFIRM", "Confirm",
                                                std::vector<Value>{Value(0)});
    confirm->matrix = uikit::Matrix2D::Translation(kPanelWidth - 200, kPanelHeight - 48);
    panel->AddChild(confirm);
    auto friends = movieparts::makeGroup("friends", kPanelWidth + 16, kRowsTop);
    m_friends = friends.get();
    panel->AddChild(friends);
    root.AddChild(panel);
    SetBackKey(true);

    // Argument 0 is the array of spinners. Argument 1 tells whether this is the first fill, and
    // counts as false when it is left out.
    AddMethod("updateSpinners", [this](const Value* args, unsigned count) {
      UpdateSpinners(count > 0 ? args[0] : Value(), count > 1 && args[1].GetBool());
      return Value();
    });
    AddMethod("setTitle", [this](const Value* args, unsigned count) {
      m_title->text = movieparts::stringArg(args, count, 0);
      return Value();
    });
    AddMethod("selectFriend", [this](const Value* args, unsigned count) {
      SelectFriend(count > 0 ? args[0] : Value());
      return Value();
    });
    // The name is matched against the rows' call names. An unknown name leaves the focus where it
    // is.
    AddMethod("HighlightSpinner", [this](const Value* args, unsigned count) {
      const std::string name = movieparts::stringArg(args, count, 0);
      for (StepRow* row : m_rowWidgets) {
        if (row->GetName() == name) SetFocus(row);
      }
      return Value();
    });
  }

  // The hint is looked up on every tick, so it follows the focus however it was moved. While the
  // focus is on something other than a row, the last description stays.
  void Tick(float seconds) override {
    FrontEndMovie::Tick(seconds);
    uikit::Widget* focus = GetFocus();
    for (StepRow* row : m_rowWidgets) {
      if (row == focus) m_hint->text = row->description;
    }
  }

 private:
  // Rebuilds all rows from the array. Unless this is the first fill, the focus goes back to the
  // row with the same name, so a player stepping a value stays on it.
  void UpdateSpinners(const Value& spinners, bool initial) {
    std::string focused;
    // The name is copied before the rows are removed, because the focused widget may be one of
    // them.
    if (uikit::Widget* focus = GetFocus()) focused = focus->GetName();
    while (!m_rows->GetChildren().empty()) m_rows->RemoveChild(m_rows->GetChildren().back().get());
    // The list holds plain pointers to the rows just removed, so it has to be emptied with them.
    m_rowWidgets.clear();
    for (unsigned i = 0; i < spinners.GetArraySize(); ++i) {
      Value spinner, enabled;
      spinners.GetElement(i, spinner);
      spinner.GetMember("enabled", enabled);
      const std::string msg = stringMember(spinner, "msg");
      auto row = std::make_shared<StepRow>(msg, msg, stringMember(spinner, "label"),
                                           stringMember(spinner, "value"));
      row->matrix = uikit::Matrix2D::Translation(0, kRowStep * static_cast<float>(i));
      // A spinner is enabled unless it says otherwise: a missing "enabled" member counts as true.
      row->SetEnabled(enabled.IsUndefined() || enabled.GetBool());
      const std::string hint = stringMember(spinner, "hint");
      // The hint goes on a line of its own under the description, and no line break is added when
      // it is empty.
      row->description =
          stringMember(spinner, "spinnerDescription") + (hint.empty() ? "" : "\n" + hint);
      m_rowWidgets.push_back(row.get());
      m_rows->AddChild(row);
    }
    // The old focus may have been a removed row, so it is set anew first. If no row has the former
    // name, this default stays.
    ResetFocus(0);
    if (!initial) {
      for (StepRow* row : m_rowWidgets) {
        if (row->GetName() == focused) SetFocus(row);
      }
    }
  }

  // Replaces the whole list of names, so an empty array clears it. Each button sends 0 and the
  // name itself, not its place in the list.
  void SelectFriend(const Value& names) {
    while (!m_friends->GetChildren().empty())
      m_friends->RemoveChild(m_friends->GetChildren().back().get());
    for (unsigned i = 0; i < names.GetArraySize(); ++i) {
      Value name;
      names.GetElement(i, name);
      // An element that is not a string gives a button with an empty caption, which sends an empty
      // name.
      const std::string text = name.IsString() ? name.GetString() : std::string();
      auto button = std::make_shared<CallButton>("friend" + std::to_string(i), 160, 30,
                                                 "FRIEND_CHOSEN", text,
                                                 std::vector<Value>{Value(0), Value(text)});
      button->matrix = uikit::Matrix2D::Translation(0, 36 * static_cast<float>(i));
      m_friends->AddChild(button);
    }
  }

  DisplayNode* m_title = nullptr;
  DisplayNode* m_rows = nullptr;
  DisplayNode* m_hint = nullptr;
  DisplayNode* m_friends = nullptr;
  // The rows in the order shown. The pointers own nothing and are valid only until the next
  // UpdateSpinners.
  std::vector<StepRow*> m_rowWidgets;
};

}  // namespace

void registerSkirmishSettingsMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<SkirmishSettingsMovie>(registry, SkirmishSettingsInterface::kMoviePath);
}
