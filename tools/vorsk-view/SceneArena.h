// The "arena" scene: a 900x900 floor with walls and low cover, ten capsule
// stand-ins for two teams of five, the sun with its shadow map, eight point
// lights and glowing lamp posts. The meshes are those vorsk-mesh writes
// into the pack's "Meshes/Arena" folder. The frame is drawn by the arena view, in
// forward or deferred mode, from the debug camera: in a window the right
// mouse button gives it the keyboard, W, A, S, D, R and F fly it, Shift is
// fast and Ctrl slow.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/vorsk-view/ViewScene.h"

namespace qvl {
class DebugCamera_c;
class DXInputSystem_c;
class Mesh_c;
class Object_c;
}  // namespace qvl

namespace vorsk_view {

class ArenaView_c;

class SceneArena_c : public ViewScene_c {
 public:
  explicit SceneArena_c(bool deferred);
  ~SceneArena_c() override;
  SceneArena_c(const SceneArena_c&) = delete;
  SceneArena_c& operator=(const SceneArena_c&) = delete;

  // In a window the debug camera reads the window's keyboard, mouse and
  // pads.
  void UseWindow(os::SdlWindow* window) override { m_window = window; }
  bool Load(std::string& error) override;
  void Draw(float time, int width, int height) override;

 private:
  // Gives the view's lighting settings the arena's values.
  void SetLighting();
  // The arena's mesh of the name, held until the scene goes; null with the
  // reason when it cannot be loaded.
  qvl::Mesh_c* LoadMesh(const char* name, std::string& error);
  // An object in the render scene that draws the mesh at the position.
  void Place(qvl::Mesh_c* mesh, float x, float y, float z);
  void AddPointLight(float x, float y, float z, float r, float g, float b);

  bool m_deferred;
  os::SdlWindow* m_window = nullptr;
  qvl::DXInputSystem_c* m_input = nullptr;
  float m_lastTime = 0.0f;
  int m_width = 0;
  int m_height = 0;
  std::vector<qvl::Mesh_c*> m_meshes;
  std::vector<std::unique_ptr<qvl::Object_c>> m_lights;
  std::unique_ptr<qvl::DebugCamera_c> m_camera;
  std::unique_ptr<ArenaView_c> m_view;
};

}  // namespace vorsk_view
