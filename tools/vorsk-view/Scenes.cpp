#include "tools/vorsk-view/Scene2D.h"
#include "tools/vorsk-view/SceneInput.h"
#include "tools/vorsk-view/ViewScene.h"

namespace vorsk_view {

std::unique_ptr<ViewScene_c> MakeScene(const std::string& name, bool printEvents) {
  if (name == "2d") return std::make_unique<Scene2D_c>();
  if (name == "input") return std::make_unique<SceneInput_c>(printEvents);
  return nullptr;
}

const char* SceneNames() {
  return "2d, input";
}

}  // namespace vorsk_view
