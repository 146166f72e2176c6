/*
 * Turns a scene's name and the viewer's options into a new scene, handing each constructor just
 * the options it takes. Combinations that are not supported give null, and the guards stand
 * between the name checks, so the order of the checks matters.
 */
#include "tools/vorsk-view/Scene2D.h"
#include "tools/vorsk-view/SceneArena.h"
#include "tools/vorsk-view/SceneHUD.h"
#include "tools/vorsk-view/SceneInput.h"
#include "tools/vorsk-view/SceneMaterials.h"
#include "tools/vorsk-view/ScenePages.h"
#include "tools/vorsk-view/SceneScreens.h"
#include "tools/vorsk-view/SceneUI.h"
#include "tools/vorsk-view/SceneUnits.h"
#include "tools/vorsk-view/ViewScene.h"

namespace vorsk_view {

std::unique_ptr<ViewScene_c> MakeScene(const std::string& name, bool printEvents,
                                       bool deferred, Framing_e framing, const std::string& screen,
                                       bool text) {
  if (name == "screens") {
    if (framing != Framing_e::kArena || !SceneScreens_c::HasScreen(screen)) return nullptr;
    return std::make_unique<SceneScreens_c>(printEvents, screen);
  }
  if (text && name != "pages") return nullptr;
  if (name == "units") return std::make_unique<SceneUnits_c>(deferred, framing);
  // Of the names checked from the top, "units" alone can take another framing, so it must stay
  // above this guard: "arena" with kSlice ends here with null.
  if (framing != Framing_e::kArena) return nullptr;
  if (name == "2d") return std::make_unique<Scene2D_c>();
  if (name == "input") return std::make_unique<SceneInput_c>(printEvents);
  if (name == "hud") return std::make_unique<SceneHUD_c>(printEvents);
  if (name == "ui") return std::make_unique<SceneUI_c>(printEvents);
  if (name == "pages") return std::make_unique<ScenePages_c>(printEvents, text);
  if (name == "arena") return std::make_unique<SceneArena_c>(deferred);
  if (name == "materials") return std::make_unique<SceneMaterials_c>(deferred);
  return nullptr;
}

// Kept by hand: a name added to MakeScene has to be added here too.
const char* SceneNames() {
  return "2d, input, hud, ui, pages, arena, materials, units, screens";
}

}  // namespace vorsk_view
