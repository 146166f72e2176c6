// The "materials" scene: the material sheet vorsk-mesh writes into the
// pack's "Meshes/Materials" folder, a sphere for each mix of the feature
// shaders' features on a floor that receives shadows, lit by a low sun with
// its shadow map and two point lights by the front row, seen from a fixed
// camera and labelled with the letters of each row's and column's features.
// The frame is drawn by the arena view in forward mode, or in deferred mode
// when asked.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/vorsk-view/ViewScene.h"

namespace qvl {
class Camera_c;
class Font_c;
class Mesh_c;
class Object_c;
}  // namespace qvl

namespace vorsk_view {

class ArenaView_c;

class SceneMaterials_c : public ViewScene_c {
 public:
  explicit SceneMaterials_c(bool deferred);
  ~SceneMaterials_c() override;
  SceneMaterials_c(const SceneMaterials_c&) = delete;
  SceneMaterials_c& operator=(const SceneMaterials_c&) = delete;

  bool Load(std::string& error) override;
  void Draw(float time, int width, int height) override;

 private:
  // Turns the view's sun to shine low from the left.
  void SetSun();
  // The key, the columns' and the rows' letters and the front row's names
  // over the frame, placed by the camera.
  void DrawLabels(int width, int height);

  bool m_deferred;
  qvl::Mesh_c* m_sheet = nullptr;
  qvl::Font_c* m_font = nullptr;
  std::vector<std::unique_ptr<qvl::Object_c>> m_lights;
  std::unique_ptr<qvl::Camera_c> m_camera;
  std::unique_ptr<ArenaView_c> m_view;
};

}  // namespace vorsk_view
