// The campaign hub: the campaign's missions as buttons (a finished one
// marked, one not yet open dimmed) that raise the mission button call with
// the mission's place in the campaign, the completion, the newest ticker
// line, the unlocked dossiers' titles and a back button. It reads them
// from the root's members whenever the hub says they changed.
#include <memory>
#include <string>

#include "game/ui/menus/HubInterface.h"
#include "game/ui/movies/CallNames.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"

namespace {

using movieparts::CallButton;
using movieparts::makeText;
using movieparts::stringMember;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

constexpr float kPanelX = 60, kPanelY = 48, kPanelWidth = 420, kPanelHeight = 448;
constexpr float kSideX = 520, kSideWidth = 380;

// A missing member counts as false, so mission and dossier entries may leave their flags out.
bool flag(const Value& object, const char* name) {
  Value value;
  return object.GetMember(name, value) && value.GetBool();
}

// The on...Updated methods carry no data themselves: each is a signal to read the matching member
// of the root again and redraw that part. The game must therefore set the member before it makes
// the call.
class HubMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    // The base comes first because it stores the root that Root() returns and adds the fade
    // methods.
    FrontEndMovie::Build(root);
    auto panel = look::makePanel(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    panel->AddChild(makeText("$title", "Campaign", 20, 18, kPanelWidth - 40, 40, look::kTitleSize));
    auto missions = movieparts::makeGroup("missions", 20, 72);
    m_missions = missions.get();
    panel->AddChild(missions);
    auto back = std::make_shared<CallButton>("back", 120, 30, "PAGE_BACK", "Back");
    back->matrix = uikit::Matrix2D::Translation(20, kPanelHeight - 44);
    panel->AddChild(back);
    root.AddChild(panel);

    auto side = movieparts::makeGroup("side", kSideX, kPanelY);
    side->AddChild(movieparts::makeBox("bg", 0, 0, kSideWidth, kPanelHeight, look::kPanelColour));
    side->AddChild(movieparts::makeBox("accent", 0, 0, kSideWidth, 4, look::kAccentColour));
    auto stats = makeText("stats", "", 20, 18, kSideWidth - 40, 28, look::kTextSize);
    m_stats = stats.get();
    side->AddChild(stats);
    auto ticker = makeText("ticker", "", 20, 54, kSideWidth - 40, 60, look::kSmallSize,
                           uikit::TextAlign::kLeft, look::kDimTextColour);
    ticker->format.wrap = true;
    m_ticker = ticker.get();
    side->AddChild(ticker);
    side->AddChild(makeText("dossiersTitle", "Dossiers", 20, 128, kSideWidth - 40, 24, look::kSmallSize,
                            uikit::TextAlign::kLeft, look::kAccentColour));
    auto dossiers = movieparts::makeGroup("dossiers", 20, 156);
    m_dossiers = dossiers.get();
    side->AddChild(dossiers);
    root.AddChild(side);
    // The back key now raises the same "PAGE_BACK" as the back button, so the game handles both in
    // one place.
    SetBackKey(true);

    AddMethod("onMissionsUpdated", [this](const Value*, unsigned) {
      ShowMissions();
      return Value();
    });
    AddMethod("onStatsUpdated", [this](const Value*, unsigned) {
      Value stats, percent;
      // The percentage is cut, not rounded: 42.9 shows as "Campaign 42% complete". If either
      // member is missing, the text before it stays.
      if (Root().GetMember("m_Stats", stats) && stats.GetMember("percentageComplete", percent))
        m_stats->text = "Campaign " + std::to_string(static_cast<int>(percent.ToNumber())) + "% complete";
      return Value();
    });
    AddMethod("onTickersUpdated", [this](const Value*, unsigned) {
      Value tickers, line;
      // Only element 0 is shown. The checks run left to right and stop at the first failure, and
      // any failure clears the line, unlike the stats, which keep their old text.
      m_ticker->text = Root().GetMember("m_Tickers", tickers) && tickers.GetElement(0, line) && line.IsString()
                           ? line.GetString()
                           : std::string();
      return Value();
    });
    AddMethod("onDossiersUpdated", [this](const Value*, unsigned) {
      ShowDossiers();
      return Value();
    });
    // These calls are accepted but change nothing on this screen.
    for (const char* method : {"EnableButtonIcons", "onNewMissionCompleted", "onMissionInfoUpdated",
                               "onCharChatsUpdated", "onWarfareUpdated"}) {
      AddMethod(method, [](const Value*, unsigned) { return Value(); });
    }
  }

 private:
  // Rebuilds the list from nothing. The old buttons go first, so a missing "m_Missions" leaves an
  // empty list rather than an outdated one, and repeated updates do not pile up buttons.
  void ShowMissions() {
    while (!m_missions->GetChildren().empty()) m_missions->RemoveChild(m_missions->GetChildren().back().get());
    Value missions;
    if (!Root().GetMember("m_Missions", missions)) return;
    for (unsigned i = 0; i < missions.GetArraySize(); ++i) {
      Value mission, index;
      missions.GetElement(i, mission);
      mission.GetMember("buttonIndex", index);
      std::string name = stringMember(mission, "missionName");
      // A mission without a name is shown by its code, so its button is not left blank.
      if (name.empty()) name = stringMember(mission, "code");
      if (flag(mission, "completed")) name += "  (done)";
      // The click sends the mission's own buttonIndex, not its position i in the array, so the
      // array may be in another order or leave missions out. The value is fixed when the button is
      // made; a changed index needs another "onMissionsUpdated".
      auto button = std::make_shared<CallButton>("mission" + std::to_string(i), kPanelWidth - 40, 32,
                                                 callnames::kPlayMission.name, name,
                                                 std::vector<Value>{Value(static_cast<int>(index.ToNumber()))});
      // Buttons are 32 high and 38 apart, which leaves a gap of 6; the third one starts at 76.
      button->matrix = uikit::Matrix2D::Translation(0, 38.0f * static_cast<float>(i));
      button->Label().format.align = uikit::TextAlign::kLeft;
      // A completed mission stays enabled even when it is not flagged available, so it can be
      // chosen again.
      button->SetEnabled(flag(mission, "available") || flag(mission, "completed"));
      m_missions->AddChild(button);
    }
    // The button that had the focus may be among those removed above, so the focus is set afresh
    // on the new ones.
    ResetFocus(0);
  }

  // Clears and rebuilds as ShowMissions does, but the entries are plain text that takes no focus,
  // so there is nothing to reset.
  void ShowDossiers() {
    while (!m_dossiers->GetChildren().empty()) m_dossiers->RemoveChild(m_dossiers->GetChildren().back().get());
    Value dossiers;
    if (!Root().GetMember("m_Dossiers", dossiers)) return;
    for (unsigned i = 0; i < dossiers.GetArraySize(); ++i) {
      Value dossier;
      dossiers.GetElement(i, dossier);
      // Lines are 26 apart, so the third starts at 52 within the group. Unread dossiers get the
      // bright text colour and read ones the dim one.
      m_dossiers->AddChild(
          makeText("dossier" + std::to_string(i), stringMember(dossier, "title"), 0,
                   26.0f * static_cast<float>(i), kSideWidth - 40, 24, look::kSmallSize,
                   uikit::TextAlign::kLeft,
                   flag(dossier, "unread") ? look::kTextColour : look::kDimTextColour));
    }
  }

  // These point into the tree made by Build, which holds the nodes by shared pointer. The groups
  // stay for the movie's life and only their children are replaced, so the pointers remain good
  // across updates.
  DisplayNode* m_missions = nullptr;
  DisplayNode* m_stats = nullptr;
  DisplayNode* m_ticker = nullptr;
  DisplayNode* m_dossiers = nullptr;
};

}  // namespace

void registerHubMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<HubMovie>(registry, HubInterface::kMoviePath);
}
