// The teams screen: the two squads side by side, one row per unit type with
// its count between arrows (a dash where the type is barred), the squad
// preset's row below, and four buttons (confirm, copy, load, save) raising
// "OPTION_SELECT" with their index. The slot list is a column of ten
// buttons, an empty slot shown as "-"; the slot-name popup shows the name
// with its confirm, rename and cancel buttons.
#include <memory>
#include <string>
#include <vector>

#include "game/ui/menus/SkirmishTeamsInterface.h"
#include "game/ui/movies/CallNames.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"

namespace {

using movieparts::CallButton;
using movieparts::makeText;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

constexpr float kPanelX = 100, kPanelY = 40, kPanelWidth = 760, kPanelHeight = 464;
// A row's label takes the first 180 units of its column and the stepper the other 160.
constexpr float kColumnWidth = 340, kRowHeight = 32, kRowStep = 38, kRowsTop = 100;
// The index is the unit type sent with the count call, in the same order as the values in
// updateValues.
constexpr const char* kUnitNames[] = {"Machine gunner", "Shotgunner", "Sniper", "Rocket", "Grenadier"};

// Gives an empty string for anything that is not a string, so the caller can treat both as an
// empty slot.
std::string text(const Value& value) { return value.IsString() ? value.GetString() : std::string(); }

// The movie keeps no counts. Arrows and buttons raise calls, and updateValues writes the numbers,
// the preset and the squad colours that come back.
class SkirmishTeamsMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto panel = look::makePanel(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    auto title = makeText("$title", "", 20, 18, kPanelWidth - 40, 40, look::kTitleSize);
    m_title = title.get();
    panel->AddChild(title);
    for (int team = 0; team < 2; ++team) {
      // The columns start at 20 and 20 + 340 + 40 = 400, so the second ends at 740, 20 short of
      // the panel's edge.
      const float x = 20.0f + (kColumnWidth + 40.0f) * static_cast<float>(team);
      auto stripe = movieparts::makeBox("stripe" + std::to_string(team + 1), x, kRowsTop - 16,
                                        kColumnWidth, 6, look::kAccentColour);
      m_stripes[team] = stripe.get();
      panel->AddChild(stripe);
      for (int kind = 0; kind < 5; ++kind) {
        const float y = kRowsTop + kRowStep * static_cast<float>(kind);
        const std::string id = std::to_string(team + 1) + "_" + std::to_string(kind);
        panel->AddChild(makeText("unit" + id, kUnitNames[kind], x, y + 6, 180, kRowHeight, look::kTextSize));
        // The squads are sent as 1 and 2, while the arrays here count them from 0. The last
        // argument is where AddStepper stores the text node for updateValues.
        AddStepper(*panel, "count" + id, x + 180, y, team == 0 ? 1 : 2, kind, &m_counts[team][kind]);
      }
    }
    // The preset's row lies below the five unit rows with 10 units more space: 100 + 38 * 5 + 10 =
    // 300.
    const float presetY = kRowsTop + kRowStep * 5 + 10;
    panel->AddChild(makeText("presetLabel", "Squad preset", 20, presetY + 6, 180, kRowHeight, look::kTextSize));
    // The preset shares the count call of the unit rows. A squad of -1 tells it apart, and its
    // unit type is 0. At 200 it lines up with the first squad's steppers.
    AddStepper(*panel, "preset", 200, presetY, -1, 0, &m_preset);
    // These captions stay until setButtonStrings gives others.
    const char* fallback[4] = {"Confirm", "Copy", "Load", "Save"};
    for (int i = 0; i < 4; ++i) {
      auto button = std::make_shared<CallButton>("button" + std::to_string(i), 170, 30, "OPTION_SELECT",
                                                 fallback[i], std::vector<Value>{Value(i)});
      button->matrix = uikit::Matrix2D::Translation(20.0f + 182.0f * static_cast<float>(i), kPanelHeight - 92);
      m_buttons[i] = button.get();
      panel->AddChild(button);
    }
    auto back = std::make_shared<CallButton>("back", 140, 30, "PAGE_BACK", "Back");
    back->matrix = uikit::Matrix2D::Translation(20, kPanelHeight - 46);
    panel->AddChild(back);
    // The popups are added to the panel after everything else in it, as they lie over the rows and
    // the stripes.
    BuildPopups(*panel);
    root.AddChild(panel);
    SetBackKey(true);
    AddMethods();
  }

 private:
  // Adds the two arrows and the text between them, and hands the text node back through value. The
  // pointer given must be that of a member, so that the methods can reach the node after Build.
  void AddStepper(DisplayNode& panel, const std::string& name, float x, float y, int team, int kind,
                  DisplayNode** value) {
    for (int step : {-1, 1}) {
      // Each arrow carries its full message: the less arrow of the second squad's snipers sends 2,
      // 2, -1.
      auto button = std::make_shared<CallButton>(
          name + (step < 0 ? "_less" : "_more"), 36, kRowHeight, callnames::kCountChanged.name,
          step < 0 ? "<" : ">", std::vector<Value>{Value(team), Value(kind), Value(step)});
      // The arrow and the text take 36 + 88 = 124 units, so the right arrow starts just where the
      // text ends.
      button->matrix = uikit::Matrix2D::Translation(step < 0 ? x : x + 124, y);
      panel.AddChild(button);
    }
    auto shown = makeText(name, "", x + 36, y + 6, 88, kRowHeight, look::kTextSize,
                          uikit::TextAlign::kCentre, look::kAccentColour);
    *value = shown.get();
    panel.AddChild(shown);
  }

  // Makes both popups hidden. The slot list is left empty, as startListPopup fills it; the name
  // popup is complete but for its texts.
  void BuildPopups(DisplayNode& panel) {
    auto list = movieparts::makeGroup("slots", kPanelWidth - 260, 60);
    m_slots = list.get();
    list->visible = false;
    panel.AddChild(list);
    // At 180 with a width of 400 the popup is centred in the 760 wide panel.
    auto entry = movieparts::makeGroup("nameEntry", 180, 150);
    m_entry = entry.get();
    entry->visible = false;
    // The background goes in first, so that the texts and buttons added after it are not covered.
    entry->AddChild(movieparts::makeBox("bg", 0, 0, 400, 150, look::kRowColour));
    auto title = makeText("title", "", 16, 12, 368, 28, look::kTextSize);
    m_entryTitle = title.get();
    entry->AddChild(title);
    auto name = makeText("name", "", 16, 48, 368, 28, look::kTextSize, uikit::TextAlign::kLeft,
                         look::kAccentColour);
    m_entryName = name.get();
    entry->AddChild(name);
    const int actions[3] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
      auto button = std::make_shared<CallButton>("action" + std::to_string(i), 116, 30,
                                                 callnames::kTextEntryAction.name, "",
                                                 std::vector<Value>{Value(actions[i])});
      button->matrix = uikit::Matrix2D::Translation(16.0f + 124.0f * static_cast<float>(i), 104);
      m_entryButtons[i] = button.get();
      entry->AddChild(button);
    }
    panel.AddChild(entry);
  }

  void AddMethods() {
    AddMethod("setTitle", [this](const Value* args, unsigned count) {
      m_title->text = movieparts::stringArg(args, count, 0);
      return Value();
    });
    // An empty string leaves the button's present caption alone, so a caller can change some
    // captions and keep the rest.
    AddMethod("setButtonStrings", [this](const Value* args, unsigned count) {
      for (unsigned i = 0; i < 4; ++i) {
        if (!movieparts::stringArg(args, count, i).empty())
          m_buttons[i]->SetText(movieparts::stringArg(args, count, i));
      }
      return Value();
    });
    AddMethod("setTextEntryStrings", [this](const Value* args, unsigned count) {
      m_entryTitle->text = movieparts::stringArg(args, count, 0);
      // Argument 0 is the popup's title, so the captions of the three buttons are arguments 1 to
      // 3.
      for (unsigned i = 0; i < 3; ++i) m_entryButtons[i]->SetText(movieparts::stringArg(args, count, i + 1));
      return Value();
    });
    // Arguments 0 and 1 are the squads' arrays of five counts, 2 is the preset's text, and 3 and 4
    // are the squads' colours.
    AddMethod("updateValues", [this](const Value* args, unsigned count) {
      for (unsigned team = 0; team < 2; ++team) {
        for (unsigned kind = 0; kind < 5; ++kind) {
          Value value;
          if (team < count) args[team].GetElement(kind, value);
          const int n = static_cast<int>(value.ToNumber());
          // A negative count stands for a barred type and shows a dash, while 0 is shown as "0".
          m_counts[team][kind]->text = n < 0 ? "-" : std::to_string(n);
        }
        // The top eight bits are set here, so the colour may come with just its lower 24 bits
        // filled.
        m_stripes[team]->colour = static_cast<std::uint32_t>(movieparts::numberArg(args, count, 3 + team)) | 0xFF000000u;
      }
      m_preset->text = movieparts::stringArg(args, count, 2);
      return Value();
    });
    AddMethod("startListPopup", [this](const Value* args, unsigned count) {
      while (!m_slots->GetChildren().empty()) m_slots->RemoveChild(m_slots->GetChildren().back().get());
      // The old title was removed with the old buttons, so it is made again on each opening, from
      // argument 1.
      m_slots->AddChild(makeText("title", movieparts::stringArg(args, count, 1), 0, 0, 240, 24, look::kTextSize));
      const Value names = count > 0 ? args[0] : Value();
      for (unsigned i = 0; i < names.GetArraySize(); ++i) {
        Value name;
        names.GetElement(i, name);
        // A slot without a name still gets a button, so it can be chosen like the others.
        auto button = std::make_shared<CallButton>(
            "slot" + std::to_string(i), 240, 28, callnames::kSlotChosen.name,
            text(name).empty() ? "-" : text(name), std::vector<Value>{Value(0), Value(static_cast<int>(i))});
        // The title takes the first 24 units. The buttons follow from 30 at a step of 31, so slot
        // 2 lies at 92.
        button->matrix = uikit::Matrix2D::Translation(0, 30.0f + 31.0f * static_cast<float>(i));
        // The list is hidden before the call is raised, so the game gets the choice with the list
        // already closed. The index is captured by value, because the loop variable is gone when
        // the click comes.
        button->SetClick([this, i] {
          m_slots->visible = false;
          const Value chosen[2] = {Value(0), Value(static_cast<int>(i))};
          RaiseCall(callnames::kSlotChosen.name, chosen, 2);
        });
        m_slots->AddChild(button);
      }
      m_slots->visible = true;
      return Value();
    });
    // Sets the name and opens the popup. updateTextEntryText changes only the name, for use while
    // the popup is already open.
    AddMethod("showTextEntryPopup", [this](const Value* args, unsigned count) {
      m_entryName->text = movieparts::stringArg(args, count, 0);
      m_entry->visible = true;
      return Value();
    });
    AddMethod("updateTextEntryText", [this](const Value* args, unsigned count) {
      m_entryName->text = movieparts::stringArg(args, count, 0);
      return Value();
    });
    // The popup's buttons do not close it. It stays open after a press until this is called.
    AddMethod("closeTextEntryPopup", [this](const Value*, unsigned) {
      m_entry->visible = false;
      return Value();
    });
  }

  DisplayNode* m_title = nullptr;
  // Indexed by squad and then by unit type, both from 0. AddStepper fills in the entries during
  // Build.
  DisplayNode* m_counts[2][5] = {};
  DisplayNode* m_stripes[2] = {};
  DisplayNode* m_preset = nullptr;
  CallButton* m_buttons[4] = {};
  DisplayNode* m_slots = nullptr;
  DisplayNode* m_entry = nullptr;
  DisplayNode* m_entryTitle = nullptr;
  DisplayNode* m_entryName = nullptr;
  CallButton* m_entryButtons[3] = {};
};

}  // namespace

void registerSkirmishTeamsMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<SkirmishTeamsMovie>(registry, SkirmishTeamsInterface::kMoviePath);
}
