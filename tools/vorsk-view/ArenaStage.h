// The ground the viewer's 3D scenes stand on: a 900x900 floor with walls and
// low cover, the sun with its shadow map, eight point lights and glowing lamp
// posts, under a dim ambient and fill light so that the sun's shadows and
// the lamps' colours show. The meshes are those vorsk-mesh writes into the pack's
// "Meshes/Arena" folder. The frame is drawn by the arena view, in forward or
// deferred mode, from the debug camera: in a window the right mouse button
// gives it the keyboard, W, A, S, D, R and F fly it, Shift is fast and Ctrl
// slow. A scene on the arena makes its own content in LoadContent and moves
// it in UpdateContent before each frame is drawn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/MathTypes.h"
#include "tools/vorsk-view/ViewScene.h"

namespace qvl {
class DebugCamera_c;
class DXInputSystem_c;
class GameObject_c;
class Mesh_c;
class Object_c;
class PointLight_c;
class ViewComponent_c;
}  // namespace qvl

namespace vorsk_view {

class ArenaView_c;

class ArenaStage_c : public ViewScene_c {
 public:
  explicit ArenaStage_c(bool deferred);
  ~ArenaStage_c() override;
  ArenaStage_c(const ArenaStage_c&) = delete;
  ArenaStage_c& operator=(const ArenaStage_c&) = delete;

  // In a window the debug camera reads the window's keyboard, mouse and
  // pads.
  void UseWindow(os::SdlWindow* window) final { m_window = window; }
  // Places the floor, the walls and the cover, then the scene's content,
  // then the lamps with their lights and the camera.
  bool Load(std::string& error) final;
  void Draw(float time, int width, int height) final;

 protected:
  // The scene's own objects on the arena; false, with the reason in error,
  // when something it needs cannot be had.
  virtual bool LoadContent(std::string& error) = 0;
  // Moves the content to the time in seconds, dt after the last frame.
  virtual void UpdateContent(float /*time*/, float /*dt*/) {}

  bool IsDeferred() const { return m_deferred; }
  // The arena's mesh of the name, held until the stage goes; null with the
  // reason when it cannot be loaded.
  qvl::Mesh_c* LoadArenaMesh(const char* name, std::string& error);
  // An object in the render scene that draws the mesh at the position.
  qvl::GameObject_c* Place(qvl::Mesh_c* mesh, float x, float y, float z);
  // A point light of the colour at the position, with the lamps' radii;
  // null when the light pool cannot make one.
  qvl::PointLight_c* AddPointLight(float x, float y, float z, float r, float g, float b);
  // Where the camera starts and which way it looks, for a scene framed on
  // part of its content: set in LoadContent, before the camera is made.
  void SetCameraStart(const qvl::Vector3_s& position, const qvl::Vector3_s& direction) {
    m_cameraPosition = position;
    m_cameraDirection = direction;
  }
  // The camera the frames are drawn from; null before Load has made it.
  qvl::ViewComponent_c* GetCamera() const;
  // Deletes the render scene's objects and the lights, then releases the
  // meshes: what the destructor does first, for a scene whose own members
  // must outlive the objects.
  void ClearStage();

 private:
  // Gives the view's lighting settings the arena's values.
  void SetLighting();

  bool m_deferred;
  os::SdlWindow* m_window = nullptr;
  qvl::DXInputSystem_c* m_input = nullptr;
  float m_lastTime = 0.0f;
  std::vector<qvl::Mesh_c*> m_meshes;
  std::vector<std::unique_ptr<qvl::Object_c>> m_lights;
  qvl::Vector3_s m_cameraPosition{0.0f, 620.0f, -860.0f};
  qvl::Vector3_s m_cameraDirection{0.0f, -0.58f, 0.81f};
  std::unique_ptr<qvl::DebugCamera_c> m_camera;
  std::unique_ptr<ArenaView_c> m_view;
};

}  // namespace vorsk_view
