/*
 * Runs the icon layout over the pool's live components, with the current game view supplying the
 * projection through a small adapter. Place stores what the layout works from, and GetLayout hands
 * back the fade, scale and offset held since the last run.
 */
#include "game/presentation/overlays/WorldSpaceUIComponent.h"

#include "game/presentation/overlays/WorldSpaceIconLayout.h"
#include "game/presentation/scene/GameRenderView.h"

namespace {

// The layout's screen: the game view's projection.
class ViewScreen final : public IconLayoutScreen {
 public:
  explicit ViewScreen(const GameRenderView_c& view) : m_view(view) {}
  qvl::Point2_s WorldToScreen(const qvl::Vector3_s& point) const override {
    return m_view.WorldToScreen(point);
  }
  float ScreenSizeOfRadius(const qvl::Vector3_s& point, float radius) const override {
    return m_view.ScreenSizeOfRadius(point, radius);
  }

 private:
  const GameRenderView_c& m_view;
};

}  // namespace

void WorldSpaceUIComponent_c::Pool_t::Update(float /*dt*/) {
  const qvl::Vector_c<qvl::Component_c*>* live = GetLive();
  if (live == nullptr || live->Count() == 0) return;
  const float fade = topDownIconFade();
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  // The comparison is negated so that a NaN fade also returns here. The components then keep the
  // values of the run before.
  if (!(fade > 0.0f) || view == nullptr) return;
  const ViewScreen screen(*view);
  WorldSpaceIconLayout::Run(live->begin(), live->Count(), fade, screen);
}

void WorldSpaceUIComponent_c::Place(const qvl::Vector3_s& position, std::int32_t group, float size,
                                    float pixelSize) {
  m_position = position;
  m_group = group;
  m_size = size;
  m_pixelSize = pixelSize;
}

void WorldSpaceUIComponent_c::GetLayout(float& fade, float& scale, qvl::Vector3_s& offset) const {
  fade = m_fade;
  scale = m_scale;
  offset = m_offset;
}
