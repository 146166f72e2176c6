// The options screen: a panel with one row per widget "setWidgets" gives,
// its caption on the left (a localisation tag; a choice's choices follow the
// tag after ":") and its state on the right: an "On"/"Off" or a percentage
// the game sends with "SetOptionText", a bar for a slider, the chosen entry
// of a choice set by "SetOptionIndex". A button raises "BUTTON_PRESS"; a
// switch, a slider's left and right and a choice raise "OPTION_CHANGED"
// (a slider by five hundredths, a choice with the index chosen); a click on
// a slider's bar raises "SLIDER_CHANGE" with the value under the pointer.
// Each row focused raises "BUTTON_FOCUS", and every row asks once for its
// state after the widgets arrive.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/menus/OptionsInterface.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"
#include "platform/uikit/Movie.h"

namespace {

using movieparts::CallButton;
using movieparts::makeText;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

constexpr float kPanelX = 160, kPanelY = 40, kPanelWidth = 640, kPanelHeight = 464;
// Rows don't scroll. The ninth ends at 68 + 8 * 36 + 32 = 388 in the panel; a tenth would end at
// 424, below the top of the back button at 416.
constexpr float kRowWidth = 600, kRowHeight = 32, kRowStep = 36, kRowsTop = 68;
// The state column is 600 - 360 - 16 = 224 wide. A slider gives 60 of that to its percentage,
// which leaves a bar of 164; drawing and pointer handling must use the same 60.
constexpr float kStateLeft = 360, kStateWidth = kRowWidth - kStateLeft - 16;
constexpr int kSliderStep = 5;

// The numbers are those of "widgetType" in the game's widget list, which is cast to int without a
// mapping, so they must not be renumbered.
enum Type_e { kButton = 0, kToggle = 1, kSlider = 2, kChoice = 3 };

double number(const Value& object, const char* name) {
  Value value;
  return object.GetMember(name, value) ? value.ToNumber() : 0;
}

std::string text(const Value& object, const char* name) {
  Value value;
  return object.GetMember(name, value) && value.IsString() ? value.GetString() : std::string();
}

// Cuts at every colon and keeps empty parts: "TAG:Low:High" gives "TAG", "Low" and "High". There
// is at least one part even for an empty label, which OptionRow relies on when it takes parts[0].
std::vector<std::string> split(const std::string& label) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = label.find(':', start);
    parts.push_back(label.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (colon == std::string::npos) return parts;
    start = colon + 1;
  }
}

// One row of the list. Input never changes what the row shows: it only raises a call, and the
// display moves when the game answers through SetText or SetIndex.
class OptionRow : public CallButton {
 public:
  // current: the movie's row the game's answers go to.
  OptionRow(std::string name, int type, std::uint32_t id, std::uint32_t instance, const std::string& label,
            double value, OptionRow*& current)
      : CallButton(std::move(name), kRowWidth, kRowHeight, "", ""),
        m_current(current),
        m_type(type),
        m_id(id),
        m_instance(instance),
        m_value(value) {
    std::vector<std::string> parts = split(label);
    const float top = (kRowHeight - look::kTextSize) / 2;
    AddChild(makeText("$caption", parts[0], 12, top, kStateLeft - 12, kRowHeight, look::kTextSize));
    m_choices.assign(parts.begin() + 1, parts.end());
    // Only a slider has a fill; for other rows m_fill stays null, which SetValue checks. It starts
    // at width 0 and gets its real width from SetValue below.
    if (m_type == kSlider) {
      AddChild(movieparts::makeBox("track", kStateLeft, kRowHeight / 2 - 3, kStateWidth - 60, 6, 0xFF505868u));
      m_fill = &AddChild(movieparts::makeBox("fill", kStateLeft, kRowHeight / 2 - 3, 0, 6, look::kAccentColour));
    }
    // Both layouts end at x 584: a slider's text starts at 360 + 224 - 52 = 532, just right of the
    // bar's end at 524, and other rows use the whole column.
    const float stateX = m_type == kSlider ? kStateLeft + kStateWidth - 52 : kStateLeft;
    m_state = &AddChild(makeText("state", "", stateX, top, m_type == kSlider ? 52 : kStateWidth, kRowHeight,
                                 look::kTextSize, uikit::TextAlign::kRight, look::kAccentColour));
    // For a choice the initial value is the index of the chosen entry.
    if (m_type == kChoice) SetIndex(static_cast<int>(value));
    SetValue(value);
  }

  void SetText(const std::string& shown, double value) {
    m_state->text = m_type == kSlider ? shown + "%" : shown;
    SetValue(value);
  }
  void SetIndex(int index) {
    // Without choices the upper bound below would be -1, under the lower bound 0, which std::clamp
    // does not allow.
    if (m_choices.empty()) return;
    // An index out of range goes to the nearest end: with three choices 7 becomes 2 and -1 becomes
    // 0.
    m_index = std::clamp(index, 0, static_cast<int>(m_choices.size()) - 1);
    m_state->text = "< " + m_choices[static_cast<std::size_t>(m_index)] + " >";
  }
  // Asks the game for the row's state.
  void Refresh(uikit::Movie& movie) { Raise(movie, "BUTTON_FOCUS", {Value(0), Value(m_id), Value(m_instance)}); }

  // Left and right are handled here, other keys by the button. A return of false reports the key
  // as unused, as for a plain button or a choice with no entries.
  bool OnNav(uikit::Movie& movie, uikit::NavKey key) override {
    if (key != uikit::NavKey::kLeft && key != uikit::NavKey::kRight) return CallButton::OnNav(movie, key);
    const int step = key == uikit::NavKey::kRight ? 1 : -1;
    switch (m_type) {
      // Either direction flips a switch, so the step is 1 for both.
      case kToggle: Change(movie, 1); return true;
      case kSlider: Change(movie, step * kSliderStep); return true;
      case kChoice:
        if (m_choices.empty()) return false;
        // Sends the new index, not a step. Adding the size first keeps the left side of % from
        // going negative: with three choices, left from 0 gives (0 - 1 + 3) % 3 = 2.
        Change(movie, (m_index + step + static_cast<int>(m_choices.size())) % static_cast<int>(m_choices.size()));
        return true;
      default: return false;
    }
  }
  void OnPointer(uikit::Movie& movie, uikit::Point local, std::uint32_t type) override {
    if (m_type != kSlider || local.x < kStateLeft) {
      CallButton::OnPointer(movie, local, type);
      return;
    }
    // Right of the bar's start only a release inside the row's height counts; other pointer events
    // there are dropped and don't reach the button.
    if (type != uikit::Event::kMouseUp || local.y < 0 || local.y > kRowHeight) return;
    // The position on the bar as 0 to 1: local.x 442 gives 82 / 164 = 0.5. A click on the
    // percentage beyond the bar clamps to 1.
    const double value = std::clamp((local.x - kStateLeft) / (kStateWidth - 60), 0.0f, 1.0f);
    Raise(movie, "SLIDER_CHANGE", {Value(m_id), Value(m_instance), Value(value)});
  }

 protected:
  // Replaces the button's own Activate, so the row's call name and click handler play no part. A
  // slider does nothing here, since it needs a direction or a position.
  void Activate(uikit::Movie& movie) override {
    if (m_type == kButton) {
      Raise(movie, "BUTTON_PRESS", {Value(m_id), Value(m_instance)});
    } else if (m_type == kToggle) {
      Change(movie, 1);
    } else if (m_type == kChoice && !m_choices.empty()) {
      Change(movie, (m_index + 1) % static_cast<int>(m_choices.size()));
    }
  }

 private:
  void SetValue(double value) {
    m_value = value;
    // Only the drawn width is clamped; a value of 0.5 fills 82 of the 164.
    if (m_fill) m_fill->width = (kStateWidth - 60) * static_cast<float>(std::clamp(value, 0.0, 1.0));
  }
  // What step means depends on the type: 1 for a switch, plus or minus 5 for a slider, the new
  // index for a choice.
  void Change(uikit::Movie& movie, int step) {
    Raise(movie, "OPTION_CHANGED", {Value(0), Value(m_id), Value(m_instance), Value(step)});
  }
  // The game's answers go to the row that asked.
  void Raise(uikit::Movie& movie, const char* call, std::vector<Value> args) {
    // Set before the call, so that an answer given while the call is still running already finds
    // this row.
    m_current = this;
    movie.RaiseCall(call, args.data(), static_cast<unsigned>(args.size()));
  }

  // Refers to the movie's own pointer, shared by all its rows, so a row must not outlive the
  // movie.
  OptionRow*& m_current;
  int m_type;
  std::uint32_t m_id;
  std::uint32_t m_instance;
  double m_value;
  // Index into m_choices, kept in range by SetIndex.
  int m_index = 0;
  std::vector<std::string> m_choices;
  DisplayNode* m_state = nullptr;
  DisplayNode* m_fill = nullptr;
};

class OptionsMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto panel = look::makePanel(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    panel->AddChild(makeText("$title", "STR_OPTIONS_HEADING", 20, 18, kPanelWidth - 40, 40, look::kTitleSize));
    m_rows = &panel->AddChild(movieparts::makeGroup("rows", 20, kRowsTop));
    auto back = std::make_shared<CallButton>("back", 140, 32, "PAGE_BACK", "Back");
    back->matrix = uikit::Matrix2D::Translation(20, kPanelHeight - 48);
    panel->AddChild(back);
    root.AddChild(panel);
    SetBackKey(true);

    AddMethod("SetOptionRepeats", [](const Value*, unsigned) { return Value(); });
    AddMethod("setWidgets", [this](const Value* args, unsigned count) {
      SetWidgets(count > 0 ? args[0] : Value());
      return Value();
    });
    AddMethod("SetOptionText", [this](const Value* args, unsigned count) {
      // There is no current row until one has raised a call since the last "setWidgets"; an answer
      // that comes before that is dropped.
      if (OptionRow* row = Current())
        row->SetText(movieparts::stringArg(args, count, 0), movieparts::numberArg(args, count, 1));
      return Value();
    });
    AddMethod("SetOptionIndex", [this](const Value* args, unsigned count) {
      if (OptionRow* row = Current()) row->SetIndex(static_cast<int>(movieparts::numberArg(args, count, 0)));
      return Value();
    });
  }

  void Tick(float seconds) override {
    FrontEndMovie::Tick(seconds);
    // Each row's state once after the widgets came, then the focused row's
    // whenever the focus moves.
    if (m_unrefreshed) {
      m_unrefreshed = false;
      // Each Refresh makes its row the current one, so the last row is current after the loop.
      // SetWidgets also cleared m_focus, so a focused row asks again below and becomes current in
      // the same tick.
      for (OptionRow* row : m_rowWidgets) row->Refresh(*this);
    }
    uikit::Widget* focus = GetFocus();
    if (focus == m_focus) return;
    // Kept for comparison only and never dereferenced. When the focus goes to something other than
    // a row, such as the back button, no row matches and the current row stays.
    m_focus = focus;
    for (OptionRow* row : m_rowWidgets) {
      if (row == focus) row->Refresh(*this);
    }
  }

 private:
  OptionRow* Current() const { return m_current; }

  void SetWidgets(const Value& widgets) {
    while (!m_rows->GetChildren().empty()) m_rows->RemoveChild(m_rows->GetChildren().back().get());
    // The list and m_current hold plain pointers to rows just removed from the group, so both are
    // cleared before new rows are made.
    m_rowWidgets.clear();
    m_current = nullptr;
    for (unsigned i = 0; i < widgets.GetArraySize(); ++i) {
      Value desc;
      widgets.GetElement(i, desc);
      Value type;
      desc.GetMember("widgetType", type);
      // A missing type makes a plain button, and missing ids and values become 0. m_current is
      // passed by reference, which lets the row set it.
      auto row = std::make_shared<OptionRow>(
          "row" + std::to_string(i), type.IsUndefined() ? kButton : static_cast<int>(type.ToNumber()),
          static_cast<std::uint32_t>(number(desc, "classID")), static_cast<std::uint32_t>(number(desc, "instanceID")),
          text(desc, "text"), number(desc, "value"), m_current);
      row->matrix = uikit::Matrix2D::Translation(0, kRowStep * static_cast<float>(i));
      m_rowWidgets.push_back(row.get());
      m_rows->AddChild(row);
    }
    m_unrefreshed = true;
    // Makes Tick treat the focus as moved even if a new row happens to get the address of an old
    // one.
    m_focus = nullptr;
    ResetFocus(0);
  }

  DisplayNode* m_rows = nullptr;
  // The rows in display order, owned by the m_rows group.
  std::vector<OptionRow*> m_rowWidgets;
  OptionRow* m_current = nullptr;
  uikit::Widget* m_focus = nullptr;
  bool m_unrefreshed = false;
};

}  // namespace

void registerOptionsMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<OptionsMovie>(registry, OptionsInterface::kMoviePath);
}
