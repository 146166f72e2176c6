// The multiplayer indicator: a panel at the top right naming the opponent,
// with a light that shows while the opponent speaks. Expanded it also shows
// the opponent's primed state and status; a click on the panel expands or
// collapses it and reports "Expanded". Moved, it sits lower, clear of the
// message panel and the pause page.
#include <memory>
#include <string>

#include "game/ui/hud/MPHudIndicatorInterface.h"
#include "game/ui/movies/HUDMovies.h"
#include "game/ui/movies/MovieParts.h"
#include "platform/uikit/MovieScript.h"

namespace {

using movieparts::addMethod;
using movieparts::boolArg;
using movieparts::numberArg;
using movieparts::stringArg;
using uikit::DisplayNode;
using uikit::Value;

// The right edge is at 708 + 240 = 948, and Layout keeps it there at each scale.
constexpr float kX = 708, kY = 12, kMovedY = 148, kWidth = 240, kHeight = 84, kCollapsedHeight = 32;

// The expanded, moved and scale settings are kept as fields, and Layout works out the whole
// arrangement from them. Methods that change one of them store it and call Layout, so they can
// come in any order. The opponent's details are set through methods on the panel node, the rest
// through methods on the movie.
class MPIndicatorMovie : public uikit::MovieScript {
 protected:
  void Build(DisplayNode& root) override {
    auto panel = movieparts::makeGroup("i_MPIndicator", kX, kY);
    m_panel = panel.get();
    // The background is itself the button, which makes the whole panel area clickable. It has no
    // call name, as SetExpanded does the reporting.
    auto bg = std::make_shared<movieparts::CallButton>("toggle", kWidth, kHeight, "", "");
    m_bg = bg.get();
    m_bg->Background().colour = movieparts::kPanelColour;
    panel->AddChild(bg);
    auto name = movieparts::makeText("name", "", 30, 7, kWidth - 40, 20, 16);
    m_name = name.get();
    panel->AddChild(name);
    auto light = movieparts::makeBox("speaking", 10, 11, 12, 12, 0xFF404850u);
    m_light = light.get();
    panel->AddChild(light);
    auto primed = movieparts::makeText("primed", "", 10, 36, kWidth - 20, 18, 14);
    m_primed = primed.get();
    panel->AddChild(primed);
    auto status = movieparts::makeText("status", "", 10, 58, kWidth - 20, 18, 13,
                                       uikit::TextAlign::kLeft, movieparts::kDimTextColour);
    m_status = status.get();
    panel->AddChild(status);
    root.AddChild(panel);
    // Needs the nodes made above. It puts the panel in its starting state: collapsed, not moved
    // and at scale 1.
    Layout();

    addMethod(*m_panel, "SetOpponentName", [this](const Value* args, unsigned count) {
      m_name->text = stringArg(args, count, 0);
    });
    addMethod(*m_panel, "SetOpponentPrimedString", [this](const Value* args, unsigned count) {
      // The second argument picks green for primed or the normal text colour; the wording comes
      // from the game.
      m_primed->text = stringArg(args, count, 0);
      m_primed->format.colour = boolArg(args, count, 1) ? 0xFF60D080u : movieparts::kTextColour;
    });
    addMethod(*m_panel, "SetOpponentStatus", [this](const Value* args, unsigned count) {
      m_status->text = stringArg(args, count, 0);
    });
    addMethod(*m_panel, "SetOpponentSpeaking", [this](const Value* args, unsigned count) {
      m_light->colour = boolArg(args, count, 0) ? 0xFF60D080u : 0xFF404850u;
    });
    // Accepts the call and changes nothing.
    AddMethod("SetIndicatorStrings", [](const Value*, unsigned) { return Value(); });
    AddMethod("SetMPIndicatorType", [this](const Value* args, unsigned count) {
      // Type 1 marks the opponent's side in its colour.
      m_bg->Background().colour = numberArg(args, count, 0) == 1 ? 0xD0401820u : movieparts::kPanelColour;
      return Value();
    });
    AddMethod("MovedMPIndicator", [this](const Value* args, unsigned count) {
      m_moved = boolArg(args, count, 0);
      Layout();
      return Value();
    });
    // Stops clicks on the panel; the game can still expand or collapse it with "SetExpanded".
    AddMethod("SetInputEnabled", [this](const Value* args, unsigned count) {
      m_bg->enabled = boolArg(args, count, 0);
      return Value();
    });
    AddMethod("SetExpanded", [this](const Value* args, unsigned count) {
      SetExpanded(boolArg(args, count, 0));
      return Value();
    });
    AddMethod("SetScale", [this](const Value* args, unsigned count) {
      m_scale = static_cast<float>(numberArg(args, count, 0, 1));
      Layout();
      return Value();
    });
    m_bg->SetClick([this] { SetExpanded(!m_expanded); });
  }

 private:

  // Clicks and the game's own call both end up here, so the game also gets "Expanded" back for a
  // change it asked for. A call with the present state returns early, which ends the exchange if
  // the game answers by setting the same value.
  void SetExpanded(bool expanded) {
    if (expanded == m_expanded) return;
    m_expanded = expanded;
    Layout();
    Call("Expanded", {Value(expanded)});
  }

  // Scaled about its top right corner.
  void Layout() {
    m_primed->visible = m_expanded;
    m_status->visible = m_expanded;
    m_bg->height = m_expanded ? kHeight : kCollapsedHeight;
    // The button and the box drawn behind it have separate heights, so both must change between 84
    // and 32.
    m_bg->Background().height = m_bg->height;
    // The pivot is 240, 0 in the panel. At scale 0.5 the panel is 120 wide and runs from 828 to
    // 948.
    movieparts::scaleAbout(*m_panel, m_scale, kWidth, 0, kX, m_moved ? kMovedY : kY);
  }

  DisplayNode* m_panel = nullptr;
  movieparts::CallButton* m_bg = nullptr;
  DisplayNode* m_name = nullptr;
  DisplayNode* m_light = nullptr;
  DisplayNode* m_primed = nullptr;
  DisplayNode* m_status = nullptr;
  bool m_expanded = false;
  bool m_moved = false;
  float m_scale = 1;
};

}  // namespace

void registerMPIndicatorMovie(uikit::MovieRegistry& registry) {
  registerHUDMovie<MPIndicatorMovie>(registry, MPHudIndicatorInterface_c::kMoviePath);
}
