// GameRenderView_c: the game's view of the match: camera type and camera
// controller, the last mouse position and the screen size. It is the match's
// presentation: made, it attaches itself as the one the match tells.
#pragma once

#include <memory>

#include "game/encounter/PlaneTypes.h"
#include "game/match/MatchPresentation.h"
#include "game/presentation/scene/ViewCameras.h"

// The camera types of the game view.
enum CameraType_e : int {
  CAM_NONE = -1,
  CAM_DEBUG = 0,
  CAM_ORBITAL = 1,
  CAM_TOP_DOWN = 2,
  CAM_STANCE = 3,
  CAM_KILL = 4,
};

class GameRenderView_c final : public MatchPresentation {
 public:
  GameRenderView_c();
  ~GameRenderView_c();
  GameRenderView_c(const GameRenderView_c&) = delete;
  GameRenderView_c& operator=(const GameRenderView_c&) = delete;

  // The view, or null before the game scene made it.
  static GameRenderView_c* GetInstance();

  void Init(int mode);
  void LoadShadersAndMaterials() {}
  void ResetCamera() {}
  void Resize(int width, int height);

  int GetCameraType() const { return m_cameraType; }
  void SetCameraType(int type) { m_cameraType = type; }
  // The view's cameras, which it owns; null until the game gives them.
  void SetCameras(std::unique_ptr<ViewCameras_c> cameras);
  ViewCameras_c* GetCameras() const { return m_cameras.get(); }
  // The current controller (null without cameras).
  CameraControllerBase_c* GetCameraController() const;

  void SetLastMouse(float x, float y);
  float GetLastMouseX() const { return m_lastMouse[0]; }
  float GetLastMouseY() const { return m_lastMouse[1]; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }

  // The match's wall edges (16 values per wall); no renderer draws them yet,
  // so only their number is kept. atMatchStart: the playback time is 0.
  void SetWallEdges(const int* values, int edgeCount, bool atMatchStart);
  int GetWallEdgeCount() const { return m_wallEdgeCount; }

  // The box the cameras keep within: its least and greatest corner.
  struct WorldBounds_s {
    float min[3];
    float max[3];
  };
  void SetWorldBounds(const WorldBounds_s& bounds) { m_worldBounds = bounds; }

  // The fade of the whole view: 0 clear, 1 fading in, 2 fading out, 3 black.
  // Nothing is drawn yet, so a fade completes at once.
  void FadeOut(float /*seconds*/) { m_fadeState = 3; }
  void FadeIn(float /*seconds*/) { m_fadeState = 0; }
  int GetFadeState() const { return m_fadeState; }
  // The intro camera of a match's first turn; with nothing drawn it has
  // finished as soon as it starts.
  void StartIntroCamera() {}
  bool IsIntroCameraDone() const { return true; }
  const WorldBounds_s& GetWorldBounds() const { return m_worldBounds; }
  // Whether the player steers the camera (off while a transition runs).
  void SetCameraControlEnabled(bool enabled) { m_cameraControl = enabled; }
  bool IsCameraControlEnabled() const { return m_cameraControl; }
  // The name hash of the visual style in use; no style is loaded yet.
  unsigned int GetVisualStyleNameHash() const { return 0u; }

  // What the match tells and asks of its presentation.
  void fadeOut(float seconds) override { FadeOut(seconds); }
  void fadeIn(float seconds) override { FadeIn(seconds); }
  bool isFadedOut() const override { return m_fadeState == 3; }
  bool isFadedIn() const override { return m_fadeState == 0; }
  void startIntroCamera() override { StartIntroCamera(); }
  bool isIntroCameraDone() const override { return IsIntroCameraDone(); }
  void setCameraControl(bool enabled) override { SetCameraControlEnabled(enabled); }
  bool isKillCameraShown() const override { return m_cameraType == CAM_KILL; }
  std::uint32_t visualStyleHash() const override { return GetVisualStyleNameHash(); }
  void setWorldBounds(const float min[3], const float max[3]) override;
  // There is no camera yet, so the screen is the map: the point itself.
  Vec2 screenToWorld(float screenX, float screenY) const override {
    return Vec2{screenX, screenY};
  }
  void setWallEdges(const std::int32_t* values, int edgeCount, bool atMatchStart) override {
    SetWallEdges(values, edgeCount, atMatchStart);
  }
  // One frame of the loading screen (nothing is drawn yet).
  void DrawLoadingFrame() {}
  // The screen point the pointer is put back to.
  void SetScreenPoint(int x, int y) {
    m_screenPoint[0] = x;
    m_screenPoint[1] = y;
  }
  int GetScreenPointX() const { return m_screenPoint[0]; }
  int GetScreenPointY() const { return m_screenPoint[1]; }

 private:
  WorldBounds_s m_worldBounds = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
  int m_wallEdgeCount = 0;
  int m_fadeState = 0;
  bool m_cameraControl = true;
  int m_screenPoint[2] = {0, 0};
  std::unique_ptr<ViewCameras_c> m_cameras;
  float m_lastMouse[2] = {0.0f, 0.0f};
  int m_cameraType = CAM_DEBUG;
  int m_width = 0;
  int m_height = 0;
};
