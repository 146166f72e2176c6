// The pause menu: a dimmed match behind a panel with the title and one
// button per option row (raising the row's item id and instance), a block
// with the match's title, map, sides and turn, the mission's objective
// with its speaker, and a "Save map" button that opens a column of the ten
// map slots. A slot picked raises its index (a cancel raises the cancelled
// flag); the slot-name popup shows the name with its rename, save and
// cancel buttons.
#include <memory>
#include <string>
#include <vector>

#include "game/ui/menus/PauseMenuInterface.h"
#include "game/ui/menus/PauseMenuTarget.h"
#include "game/ui/movies/CallNames.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"

namespace {

using movieparts::CallButton;
using movieparts::makeText;
using movieparts::stringArg;
using movieparts::textMember;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

// The save button sits at y 404 (448 - 44) inside the panel, so changing the height moves it with
// the bottom edge.
constexpr float kPanelX = 60, kPanelY = 48, kPanelWidth = 400, kPanelHeight = 448;
// Row i starts at 72 + 38 * i in the panel. Eight rows end at 370; a ninth would end at 408, past
// the save button's top at 404, and BuildRows sets no limit on the count.
constexpr float kRowWidth = 360, kRowHeight = 32, kRowStep = 38, kRowsTop = 72;
constexpr float kInfoX = 500, kInfoWidth = 400;
constexpr std::uint32_t kDimColour = 0x90000000u;

// Build makes the fixed nodes once and keeps plain pointers to them; the game then drives the
// screen through the methods that AddMethods registers, which mostly just set text or visibility.
// Only the option rows are thrown away and made again, by buildScreen. Input goes the other way as
// calls: rows and popup buttons carry their call and arguments from construction, while the slot
// buttons go through PickSlot.
class PauseMenuMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto dim = movieparts::makeBox("dim", 0, 0, look::kStageWidth, look::kStageHeight, kDimColour);
    m_dim = dim.get();
    root.AddChild(dim);
    auto panel = look::makePanel(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    auto title = makeText("$title", "", 20, 18, kPanelWidth - 40, 40, look::kTitleSize);
    m_title = title.get();
    panel->AddChild(title);
    auto rows = movieparts::makeGroup("rows", 20, kRowsTop);
    m_rows = rows.get();
    panel->AddChild(rows);
    auto save = std::make_shared<CallButton>("saveMap", 160, 30, "", "Save map");
    save->matrix = uikit::Matrix2D::Translation(20, kPanelHeight - 44);
    // Opening the column is local to the movie and raises no call. m_slots is read at click time,
    // so it may be set later, by BuildSlots.
    save->SetClick([this] { m_slots->visible = true; });
    panel->AddChild(save);
    root.AddChild(panel);
    BuildInfo(root);
    BuildSlots(root);
    BuildEntry(root);
    SetBackKey(true);
    // The registered methods use the member pointers without null checks, so the nodes must exist
    // before any of them is called.
    AddMethods();
  }

 private:
  void BuildInfo(DisplayNode& root) {
    auto info = look::makePanel(kInfoX, kPanelY, kInfoWidth, 170);
    // The order matches the argument order of setGameInfo, which fills m_info by index.
    const char* names[] = {"gameTitle", "map", "versus", "turn"};
    for (int i = 0; i < 4; ++i) {
      auto line = makeText(names[i], "", 20, 16.0f + 36.0f * static_cast<float>(i), kInfoWidth - 40, 30,
                           i == 0 ? 22 : look::kTextSize, uikit::TextAlign::kLeft,
                           i == 0 ? look::kTextColour : look::kDimTextColour);
      m_info[i] = line.get();
      info->AddChild(line);
    }
    root.AddChild(info);
    // Starts at y 238, 20 below the bottom of the info block (48 + 170 = 218).
    auto mission = look::makePanel(kInfoX, kPanelY + 190, kInfoWidth, 180);
    m_mission = mission.get();
    auto speaker = makeText("$speaker", "", 20, 14, kInfoWidth - 40, 26, look::kTextSize,
                            uikit::TextAlign::kLeft, look::kAccentColour);
    m_speaker = speaker.get();
    mission->AddChild(speaker);
    auto objective = makeText("objective", "", 20, 46, kInfoWidth - 40, 120, look::kSmallSize);
    // The objective can run over several lines, so it wraps inside its 360 by 120 box.
    objective->format.wrap = true;
    m_objective = objective.get();
    mission->AddChild(objective);
    root.AddChild(mission);
  }

  void BuildSlots(DisplayNode& root) {
    // Takes the same corner as the info block and is 400 high, so it spans both that block and the
    // mission panel, which end 370 below the same top.
    auto slots = look::makePanel(kInfoX, kPanelY, kInfoWidth, 400);
    m_slots = slots.get();
    // Stays hidden until "Save map" is clicked; PickSlot hides it again.
    slots->visible = false;
    for (int i = 0; i < PauseMenuTarget_c::kSlots; ++i) {
      // Node names and raised indices count from 0 and the labels from 1: "slot0" reads "Slot 1"
      // and raises 0.
      auto button = std::make_shared<CallButton>("slot" + std::to_string(i), 170, 28, "",
                                                 "Slot " + std::to_string(i + 1));
      // Two columns, filled left to right. The division is on integers on purpose: slot 3 gives
      // column 1, row 1, so x 210 and y 54.
      button->matrix = uikit::Matrix2D::Translation(20.0f + 190.0f * static_cast<float>(i % 2),
                                                    20.0f + 34.0f * static_cast<float>(i / 2));
      button->SetClick([this, i] { PickSlot(false, i); });
      slots->AddChild(button);
    }
    auto cancel = std::make_shared<CallButton>("cancel", 170, 28, "", "Cancel");
    // Works out at y 200, below five rows of 34. The 5 is written out and does not follow kSlots,
    // so a change to the slot count needs a change here.
    cancel->matrix = uikit::Matrix2D::Translation(20, 20 + 34 * 5 + 10);
    // With the cancelled flag set, -1 stands in for the slot index.
    cancel->SetClick([this] { PickSlot(true, -1); });
    slots->AddChild(cancel);
    root.AddChild(slots);
  }

  void BuildEntry(DisplayNode& root) {
    auto entry = movieparts::makeGroup("nameEntry", 280, 190);
    m_entry = entry.get();
    entry->visible = false;
    entry->AddChild(movieparts::makeBox("bg", 0, 0, 400, 150, look::kRowColour));
    auto title = makeText("title", "", 16, 12, 368, 28, look::kTextSize);
    m_entryTitle = title.get();
    entry->AddChild(title);
    auto name = makeText("name", "", 16, 48, 368, 28, look::kTextSize, uikit::TextAlign::kLeft,
                         look::kAccentColour);
    m_entryName = name.get();
    entry->AddChild(name);
    // The value each button sends with the text entry call, by position. setTextEntryStrings
    // labels the buttons in this same order, so the two must change together.
    const int actions[3] = {-1, 0, 1};
    for (int i = 0; i < 3; ++i) {
      auto button = std::make_shared<CallButton>("action" + std::to_string(i), 116, 30,
                                                 callnames::kTextEntryAction.name, "",
                                                 std::vector<Value>{Value(actions[i])});
      // The buttons land at x 16, 140 and 264; the last ends at 380 in the 400 wide box.
      button->matrix = uikit::Matrix2D::Translation(16.0f + 124.0f * static_cast<float>(i), 104);
      m_entryButtons[i] = button.get();
      entry->AddChild(button);
    }
    root.AddChild(entry);
  }

  // Shared end of both ways out of the slot column. It hides the column before raising the call,
  // so the handler already finds it closed, and sends the cancelled flag first and the slot
  // second.
  void PickSlot(bool cancelled, int slot) {
    m_slots->visible = false;
    const Value args[2] = {Value(cancelled), Value(slot)};
    RaiseCall(callnames::kSaveSlotPicked.name, args, 2);
  }

  // Replaces the option rows. The old ones are removed first, so buildScreen can be called again
  // without rows piling up. Argument 0 is the array of rows and argument 1 the title.
  void BuildRows(const Value* args, unsigned count) {
    while (!m_rows->GetChildren().empty()) m_rows->RemoveChild(m_rows->GetChildren().back().get());
    // The count is checked first so that args is not read when the call came without arguments.
    const Value rows = count > 0 ? args[0] : Value();
    CallButton* first = nullptr;
    for (unsigned i = 0; i < rows.GetArraySize(); ++i) {
      // Declared inside the loop so that a member absent from one row cannot keep the value of the
      // row before.
      Value row, classId, instanceId, enabled;
      rows.GetElement(i, row);
      row.GetMember("classID", classId);
      row.GetMember("instanceID", instanceId);
      row.GetMember("enabled", enabled);
      // The two ids are fixed in the button here and sent when it is chosen, so a changed id needs
      // a new buildScreen.
      auto button = std::make_shared<CallButton>(
          "row" + std::to_string(i), kRowWidth, kRowHeight, callnames::kRowChosen.name, "",
          std::vector<Value>{Value(static_cast<std::uint32_t>(classId.ToNumber())),
                             Value(static_cast<std::uint32_t>(instanceId.ToNumber()))});
      button->matrix = uikit::Matrix2D::Translation(0, kRowStep * static_cast<float>(i));
      // The row's label is a text tag, translated as it is drawn.
      button->AddChild(
          makeText("$label", textMember(row, "text"), 12, 6, kRowWidth - 24, 22, look::kTextSize));
      // A row that does not give "enabled" counts as enabled; only a value that reads as false
      // turns it off.
      button->SetEnabled(enabled.IsUndefined() || enabled.GetBool());
      // Row 0 is taken whether it is enabled or not.
      if (!first) first = button.get();
      m_rows->AddChild(button);
    }
    m_title->text = stringArg(args, count, 1);
    // The focus is reset after the old rows have been removed, then put on the new first row. With
    // an empty list there is no such row and the reset stands alone.
    ResetFocus(0);
    if (first) SetFocus(first);
  }

  void AddMethods() {
    AddMethod("buildScreen", [this](const Value* args, unsigned count) {
      BuildRows(args, count);
      return Value();
    });
    // Argument 0 is the popup's title and arguments 1 to 3 are the button labels, hence the i + 1.
    AddMethod("setTextEntryStrings", [this](const Value* args, unsigned count) {
      m_entryTitle->text = stringArg(args, count, 0);
      for (unsigned i = 0; i < 3; ++i) m_entryButtons[i]->SetText(stringArg(args, count, i + 1));
      return Value();
    });
    AddMethod("setGameInfo", [this](const Value* args, unsigned count) {
      for (unsigned i = 0; i < 4; ++i) m_info[i]->text = stringArg(args, count, i);
      return Value();
    });
    // Argument 0 is not used; the speaker is argument 1 and the objective argument 2. Calling this
    // also brings back a panel that hideMissionInfo has hidden.
    AddMethod("setMissionInfo", [this](const Value* args, unsigned count) {
      m_speaker->text = stringArg(args, count, 1);
      m_objective->text = stringArg(args, count, 2);
      m_mission->visible = true;
      return Value();
    });
    AddMethod("hideMissionInfo", [this](const Value*, unsigned) {
      m_mission->visible = false;
      return Value();
    });
    AddMethod("DoBackGroundTransition", [this](const Value* args, unsigned count) {
      // Without an argument the dimming is turned on.
      m_dim->visible = movieparts::boolArg(args, count, 0, true);
      return Value();
    });
    AddMethod("showTextEntryPopup", [this](const Value* args, unsigned count) {
      // The name is set before the popup is shown, so it does not open with the text of an earlier
      // entry.
      m_entryName->text = stringArg(args, count, 0);
      m_entry->visible = true;
      return Value();
    });
    // Changes the text only and leaves the popup open or closed as it was.
    AddMethod("updateTextEntryText", [this](const Value* args, unsigned count) {
      m_entryName->text = stringArg(args, count, 0);
      return Value();
    });
    AddMethod("closeTextEntryPopup", [this](const Value*, unsigned) {
      m_entry->visible = false;
      return Value();
    });
  }

  // These pointers do not own their nodes. The tree under the root holds them, so a node removed
  // from it must not be reached through its pointer afterwards.
  DisplayNode* m_dim = nullptr;
  DisplayNode* m_title = nullptr;
  DisplayNode* m_rows = nullptr;
  DisplayNode* m_info[4] = {};
  DisplayNode* m_mission = nullptr;
  DisplayNode* m_speaker = nullptr;
  DisplayNode* m_objective = nullptr;
  DisplayNode* m_slots = nullptr;
  DisplayNode* m_entry = nullptr;
  DisplayNode* m_entryTitle = nullptr;
  DisplayNode* m_entryName = nullptr;
  CallButton* m_entryButtons[3] = {};
};

}  // namespace

// Ties the class to the path that the pause menu's interface names, so both sides share one
// constant.
void registerPauseMenuMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<PauseMenuMovie>(registry, PauseMenuInterface_c::kMoviePath);
}
