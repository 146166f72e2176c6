// The skirmish map: on the left the preset and the eight level options as
// rows stepped with left and right (the map spinner call with the row,
// -1 for the preset, and the step), the slot to load ("slot chosen" 0,
// slot) and the save, confirm and new-seed buttons; on the right the
// preview ("placeholderMap", 480 by 272, which the game fills). The name
// popup saves into the chosen slot or closes; the wait popup covers the
// preview while it is rebuilt.
#include <memory>
#include <string>
#include <vector>

#include "game/ui/menus/SkirmishMapInterface.h"
#include "game/ui/movies/CallNames.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"
#include "platform/uikit/Movie.h"

namespace {

using movieparts::CallButton;
using movieparts::makeText;
using movieparts::stringArg;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

constexpr float kPanelX = 20, kPanelY = 30, kPanelWidth = 920, kPanelHeight = 484;
// Each row is 30 high at a step of 34. The label column is 150 wide, and the left arrow begins
// where it ends.
constexpr float kRowsLeft = 20, kRowsTop = 66, kRowStep = 34, kRowHeight = 30, kLabelWidth = 150;
constexpr float kPreviewX = 420, kPreviewY = 96;
// The number of level options without the preset. Arrays with one entry per row have kOptions + 1
// entries, the preset first.
constexpr int kOptions = 8;
constexpr int kSlots = 10;
// The order is the row order, so entry n belongs to the spinner that the game knows as n - 1. A
// new option needs a label here and a higher kOptions.
constexpr const char* kLabels[kOptions + 1] = {
    "STR_MAP_PRESET",  "STR_LEVEL_WIDTH", "STR_LEVEL_HEIGHT", "STR_ROOM_SIZE", "STR_DETERIORATION",
    "STR_ROOMS",       "STR_DOORS",       "STR_WINDOWS",      "STR_COVER"};

// The arrows do not change the shown option values themselves. They raise a call, and the texts
// change only when updateValues is called. The save slot is the exception: the movie keeps its
// number and steps it on its own.
class SkirmishMapMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto panel = look::makePanel(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    m_title = &panel->AddChild(makeText("$title", "", 20, 14, 500, 40, look::kTitleSize));
    // Row 0 is the preset (-1), rows 1 to 8 the options.
    for (int row = 0; row <= kOptions; ++row) {
      const float y = kRowsTop + kRowStep * static_cast<float>(row);
      // The call carries this number and not the row: row 0 sends -1, row 1 sends 0 and row 8
      // sends 7.
      const int spinner = row - 1;
      panel->AddChild(makeText("$label" + std::to_string(row), kLabels[row], kRowsLeft, y + 6, kLabelWidth, 22,
                               look::kSmallSize, uikit::TextAlign::kLeft, look::kDimTextColour));
      for (int step : {-1, 1}) {
        auto arrow = std::make_shared<CallButton>("step" + std::to_string(row) + (step < 0 ? "l" : "r"), 30,
                                                  kRowHeight, callnames::kMapSpinnerStep.name, step < 0 ? "<" : ">",
                                                  std::vector<Value>{Value(spinner), Value(step)});
        // The left arrow covers 170 to 200 and the right one starts at 370. The value text is 170
        // wide from 200, so it fills the space between them exactly.
        arrow->matrix = uikit::Matrix2D::Translation(step < 0 ? kRowsLeft + kLabelWidth : kRowsLeft + 350, y);
        // The arrows are kept so that SetAvailableSpinners can switch them; index 0 is the left
        // one.
        m_arrows[row][step < 0 ? 0 : 1] = arrow.get();
        panel->AddChild(arrow);
      }
      m_values[row] = &panel->AddChild(makeText("$value" + std::to_string(row), "", kRowsLeft + kLabelWidth + 30,
                                                y + 6, 170, 22, look::kSmallSize, uikit::TextAlign::kCentre,
                                                look::kAccentColour));
    }
    // The slot row comes after all nine rows with 8 units more space: 66 + 34 * 9 + 8 = 380.
    const float slotY = kRowsTop + kRowStep * (kOptions + 1) + 8;
    panel->AddChild(makeText("$slotLabel", "STR_MAP_SLOT", kRowsLeft, slotY + 6, kLabelWidth, 22, look::kSmallSize,
                             uikit::TextAlign::kLeft, look::kDimTextColour));
    for (int step : {-1, 1}) {
      // The slot arrows have no call name of their own. Their click goes to StepSlot, which must
      // update the number before it can raise the call with it.
      auto arrow = std::make_shared<CallButton>(std::string("slot") + (step < 0 ? "l" : "r"), 30, kRowHeight, "",
                                                step < 0 ? "<" : ">");
      arrow->matrix = uikit::Matrix2D::Translation(step < 0 ? kRowsLeft + kLabelWidth : kRowsLeft + 350, slotY);
      arrow->SetClick([this, step] { StepSlot(step); });
      panel->AddChild(arrow);
    }
    // The text "1" matches m_chosen starting at 0. No call is raised for this first slot until the
    // player steps.
    m_slot = &panel->AddChild(makeText("slot", "1", kRowsLeft + kLabelWidth + 30, slotY + 6, 170, 22,
                                       look::kSmallSize, uikit::TextAlign::kCentre, look::kAccentColour));
    // Confirm and seed share one call and differ by the index 0 or 1. The save button raises the
    // name popup's call with -1 instead.
    const struct {
      const char* name;
      const char* call;
      int action;
    } buttons[] = {{"confirm", "OPTION_SELECT", 0},
                   {"seed", "OPTION_SELECT", 1},
                   {"save", callnames::kTextEntryAction.name, -1}};
    for (int i = 0; i < 3; ++i) {
      auto button = std::make_shared<CallButton>(buttons[i].name, 180, 32, buttons[i].call, "",
                                                 std::vector<Value>{Value(buttons[i].action)});
      button->matrix = uikit::Matrix2D::Translation(kPreviewX + 200 * static_cast<float>(i) - 100, kPanelHeight - 44);
      // The save button brings its caption as a child node, because setButtonStrings fills only
      // the first two buttons.
      if (i == 2) button->AddChild(makeText("$caption", "STR_MAP_SAVE", 0, 6, 180, 22, look::kTextSize,
                                            uikit::TextAlign::kCentre));
      m_buttons[i] = button.get();
      panel->AddChild(button);
    }
    // The frame is 2 units larger than the 480 by 272 preview on each side. It sits in the panel,
    // so its position is relative to the panel.
    panel->AddChild(movieparts::makeBox("frame", kPreviewX - 2, kPreviewY - 2, 484, 276,
                                        look::kRowColour));
    root.AddChild(panel);
    // The preview is a child of the root, where the game looks for it.
    auto preview = movieparts::makeGroup("placeholderMap", kPanelX + kPreviewX, kPanelY + kPreviewY);
    root.AddChild(preview);
    BuildEntry(root);
    BuildWait(root);
    SetBackKey(true);
    // This comes last, since the methods use the pointers set above and in BuildEntry and
    // BuildWait.
    AddMethods();
  }

 private:
  // Makes the name popup hidden. It is opened by updateTextEntryText and closed by
  // closeTextEntryPopup; its buttons only raise their call and leave it open.
  void BuildEntry(DisplayNode& root) {
    auto entry = look::makePanel(280, 180, 400, 160);
    m_entry = entry.get();
    m_entryTitle = &entry->AddChild(makeText("title", "", 20, 14, 360, 28, look::kTextSize));
    entry->AddChild(movieparts::makeBox("field", 20, 52, 360, 36, look::kRowColour));
    m_entryName = &entry->AddChild(makeText("name", "", 30, 58, 340, 26, look::kTextSize, uikit::TextAlign::kLeft,
                                            look::kAccentColour));
    // The buttons send -1, 0 and 1 from left to right, so the number sent is the array index less
    // one.
    const int actions[3] = {-1, 0, 1};
    for (int i = 0; i < 3; ++i) {
      auto button = std::make_shared<CallButton>("action" + std::to_string(i), 116, 30,
                                                 callnames::kTextEntryAction.name, "",
                                                 std::vector<Value>{Value(actions[i])});
      button->matrix = uikit::Matrix2D::Translation(20.0f + 124.0f * static_cast<float>(i), 112);
      m_entryButtons[i] = button.get();
      entry->AddChild(button);
    }
    entry->visible = false;
    root.AddChild(entry);
  }
  void BuildWait(DisplayNode& root) {
    // The offsets centre the popup on the preview: 90 + 300 + 90 = 480 across and 86 + 100 + 86 =
    // 272 down.
    auto wait = look::makePanel(kPanelX + kPreviewX + 90, kPanelY + kPreviewY + 86, 300, 100);
    m_wait = wait.get();
    m_waitTitle = &wait->AddChild(makeText("title", "", 16, 12, 268, 28, look::kTextSize));
    m_waitText = &wait->AddChild(makeText("text", "", 16, 48, 268, 40, look::kSmallSize, uikit::TextAlign::kLeft,
                                          look::kDimTextColour));
    wait->visible = false;
    root.AddChild(wait);
  }
  // Moves to the neighbouring slot, shows it counted from 1 and tells the game its index counted
  // from 0.
  void StepSlot(int step) {
    // The remainder of a negative number is negative in C++, so kSlots is added before the second
    // remainder. From slot 0 a step of -1 gives -1, then 9, shown as "10"; from 9 a step of 1
    // gives 0.
    m_chosen = ((m_chosen + step) % kSlots + kSlots) % kSlots;
    m_slot->text = std::to_string(m_chosen + 1);
    const Value chosen[2] = {Value(0), Value(m_chosen)};
    RaiseCall(callnames::kSlotChosen.name, chosen, 2);
  }
  void AddMethods() {
    AddMethod("setTitle", [this](const Value* args, unsigned count) {
      m_title->text = stringArg(args, count, 0);
      return Value();
    });
    AddMethod("setButtonStrings", [this](const Value* args, unsigned count) {
      for (unsigned i = 0; i < 2; ++i) m_buttons[i]->SetText(stringArg(args, count, i));
      return Value();
    });
    AddMethod("setTextEntryStrings", [this](const Value* args, unsigned count) {
      m_entryTitle->text = stringArg(args, count, 0);
      m_entryButtons[0]->SetText(stringArg(args, count, 0));
      m_entryButtons[1]->SetText(stringArg(args, count, 1));
      m_entryButtons[2]->SetText(stringArg(args, count, 2));
      return Value();
    });
    AddMethod("SetupWaitPopup", [this](const Value* args, unsigned count) {
      m_waitTitle->text = stringArg(args, count, 0);
      m_waitText->text = stringArg(args, count, 1);
      return Value();
    });
    AddMethod("ShowWaitPopUp", [this](const Value*, unsigned) {
      m_wait->visible = true;
      return Value();
    });
    AddMethod("HideWaitPopUp", [this](const Value*, unsigned) {
      m_wait->visible = false;
      return Value();
    });
    // Argument 0 is the array of option values and argument 1 the preset's text. The options go to
    // rows 1 to 8, hence i + 1, and the preset to row 0.
    AddMethod("updateValues", [this](const Value* args, unsigned count) {
      for (unsigned i = 0; i < kOptions; ++i) {
        // A new value for each round keeps the previous row's text from showing again when an
        // element is absent. A row without a string is blanked.
        Value value;
        if (count > 0) args[0].GetElement(i, value);
        m_values[i + 1]->text = value.IsString() ? value.GetString() : "";
      }
      m_values[0]->text = stringArg(args, count, 1);
      return Value();
    });
    // Dims the value and disables both arrows of each option that is not available. The preset's
    // row is not touched.
    AddMethod("SetAvailableSpinners", [this](const Value* args, unsigned count) {
      for (unsigned i = 0; i < kOptions; ++i) {
        Value value;
        // Only an element that is present and is the boolean false turns an option off. With
        // [true, false] the second option is off and the other seven stay on, and a call without
        // arguments turns all of them on.
        const bool on = count == 0 || !args[0].GetElement(i, value) || !value.IsBool() || value.GetBool();
        for (CallButton* arrow : m_arrows[i + 1]) arrow->SetEnabled(on);
        m_values[i + 1]->format.colour = on ? look::kAccentColour : look::kDimTextColour;
      }
      return Value();
    });
    // Besides setting the name this also opens the popup, so there is no separate call to show it.
    AddMethod("updateTextEntryText", [this](const Value* args, unsigned count) {
      m_entryName->text = stringArg(args, count, 0);
      m_entry->visible = true;
      return Value();
    });
    AddMethod("closeTextEntryPopup", [this](const Value*, unsigned) {
      m_entry->visible = false;
      return Value();
    });
  }

  DisplayNode* m_title = nullptr;
  DisplayNode* m_values[kOptions + 1] = {};
  CallButton* m_arrows[kOptions + 1][2] = {};
  DisplayNode* m_slot = nullptr;
  CallButton* m_buttons[3] = {};
  DisplayNode* m_entry = nullptr;
  DisplayNode* m_entryTitle = nullptr;
  DisplayNode* m_entryName = nullptr;
  CallButton* m_entryButtons[3] = {};
  DisplayNode* m_wait = nullptr;
  DisplayNode* m_waitTitle = nullptr;
  DisplayNode* m_waitText = nullptr;
  // The chosen slot counted from 0, kept within 0 to kSlots - 1 by StepSlot.
  int m_chosen = 0;
};

}  // namespace

void registerSkirmishMapMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<SkirmishMapMovie>(registry, SkirmishMapInterface::kMoviePath);
}
