#include "game/presentation/scene/GameRenderView.h"

namespace {

GameRenderView_c* g_view = nullptr;

}  // namespace

GameRenderView_c::GameRenderView_c() {
  g_view = this;
  MatchPresentation::attach(this);
}

GameRenderView_c::~GameRenderView_c() {
  if (g_view == this) g_view = nullptr;
  MatchPresentation::detach(this);
}

GameRenderView_c* GameRenderView_c::GetInstance() {
  return g_view;
}

void GameRenderView_c::Init(int /*mode*/) {
  m_cameraType = CAM_DEBUG;
}

void GameRenderView_c::Resize(int width, int height) {
  m_width = width;
  m_height = height;
}

void GameRenderView_c::SetCameras(std::unique_ptr<ViewCameras_c> cameras) {
  m_cameras = std::move(cameras);
}

CameraControllerBase_c* GameRenderView_c::GetCameraController() const {
  return m_cameras ? m_cameras->GetController() : nullptr;
}


void GameRenderView_c::SetLastMouse(float x, float y) {
  m_lastMouse[0] = x;
  m_lastMouse[1] = y;
}

void GameRenderView_c::SetWallEdges(const int* /*values*/, int edgeCount, bool /*atMatchStart*/) {
  m_wallEdgeCount = edgeCount;
}

void GameRenderView_c::setWorldBounds(const float min[3], const float max[3]) {
  for (int i = 0; i < 3; ++i) {
    m_worldBounds.min[i] = min[i];
    m_worldBounds.max[i] = max[i];
  }
}
