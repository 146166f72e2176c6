#include "tools/vorsk-view/Scene2D.h"
#include "tools/vorsk-view/ViewScene.h"

namespace vorsk_view {

std::unique_ptr<ViewScene_c> MakeScene(const std::string& name) {
  if (name == "2d") return std::make_unique<Scene2D_c>();
  return nullptr;
}

const char* SceneNames() {
  return "2d";
}

}  // namespace vorsk_view
