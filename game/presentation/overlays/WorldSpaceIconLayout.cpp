/*
 * Keeps icons from covering one another on screen. Run gathers the components into one pixel
 * rectangle per group, has overlapping groups pushed apart in passes, and writes fade, scale and
 * offset back into the components it can scale. The rectangles stay as gathered while the passes
 * run; only the records' offsets move, so a pass measures from the first centres plus the pushes
 * so far. The caller hands in the fade, and topDownIconFade derives one from the camera's
 * distance.
 */
#include "game/presentation/overlays/WorldSpaceIconLayout.h"

#include <cmath>

#include "engine/core/memory/Vector.h"
#include "game/presentation/cameras/GameCameraControllers.h"
#include "game/presentation/overlays/WorldSpaceUIComponent.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/scene/ViewCameras.h"

namespace {

struct GroupRecord_s {
  float minX;
  float minY;
  float maxX;
  float maxY;
  std::int32_t group;
  float offsetX;
  float offsetY;
};

GroupRecord_s* findGroup(qvl::Vector_c<GroupRecord_s>& records, std::int32_t group) {
  for (GroupRecord_s& record : records) {
    if (record.group == group) return &record;
  }
  return nullptr;
}

// One separation pass over every pair; false when nothing was pushed.
bool separate(qvl::Vector_c<GroupRecord_s>& records, float step) {
  bool pushed = false;
  const std::int32_t count = records.Count();
  for (std::int32_t i = 0; i < count; ++i) {
    for (std::int32_t j = i + 1; j < count; ++j) {
      // These are references, so a push made for one pair already counts for the later pairs of
      // the same pass.
      GroupRecord_s& a = records[i];
      GroupRecord_s& b = records[j];
      // hx and hy are the centre distances at which the two rectangles just clear each other with
      // the margin. Two 30-pixel icons 20 apart along x have hx = 33 and overlap by 13, so a half
      // step moves each of them by 3.25.
      const float hx = ((a.maxX - a.minX) + (b.maxX - b.minX)) * 0.5f + WorldSpaceIconLayout::kMargin;
      const float hy = ((a.maxY - a.minY) + (b.maxY - b.minY)) * 0.5f + WorldSpaceIconLayout::kMargin;
      const float dx = ((b.minX + b.maxX) * 0.5f + b.offsetX) - ((a.minX + a.maxX) * 0.5f + a.offsetX);
      const float dy = ((b.minY + b.maxY) * 0.5f + b.offsetY) - ((a.minY + a.maxY) * 0.5f + a.offsetY);
      const float ox = hx - std::fabs(dx);
      const float oy = hy - std::fabs(dy);
      if (!(ox > 0.0f && oy > 0.0f)) continue;
      float pushX = 0.0f;
      float pushY = 0.0f;
      const float length = std::sqrt(dx * dx + dy * dy);
      if (length == 0.0f) {
        // Two groups on one centre have no direction between them: they
        // part along x.
        pushX = ox;
      } else if (oy <= ox) {
        // The groups part along the axis with the smaller overlap, which needs the shorter way.
        // For a slanted pair the direction's share on that axis shortens the push further.
        pushY = oy * (dy / length);
      } else {
        pushX = ox * (dx / length);
      }
      if (pushX == 0.0f && pushY == 0.0f) continue;
      const float share = step * 0.5f;
      b.offsetX += pushX * share;
      b.offsetY += pushY * share;
      a.offsetX -= pushX * share;
      a.offsetY -= pushY * share;
      pushed = true;
    }
  }
  return pushed;
}

}  // namespace

void WorldSpaceIconLayout::Run(qvl::Component_c* const* components, std::int32_t count,
                               float fade, const IconLayoutScreen& screen) {
  qvl::Vector_c<GroupRecord_s> records;
  for (std::int32_t i = 0; i < count; ++i) {
    auto& component = static_cast<WorldSpaceUIComponent_c&>(*components[i]);
    if (!(component.m_pixelSize > 0.0f)) continue;
    const qvl::Point2_s centre = screen.WorldToScreen(component.m_position);
    // An icon without a group gets a negative number of its own from the record count: with two
    // records present it becomes -3. It is stored in the component because the last loop finds the
    // record by it.
    if (component.m_group == -1) component.m_group = -1 - records.Count();
    const float half = component.m_pixelSize * 0.5f;
    const GroupRecord_s rectangle{centre.x - half, centre.y - half, centre.x + half,
                                  centre.y + half, component.m_group, 0.0f, 0.0f};
    if (GroupRecord_s* record = findGroup(records, component.m_group)) {
      record->minX = std::fmin(record->minX, rectangle.minX);
      record->minY = std::fmin(record->minY, rectangle.minY);
      record->maxX = std::fmax(record->maxX, rectangle.maxX);
      record->maxY = std::fmax(record->maxY, rectangle.maxY);
    } else {
      records.PushBack(rectangle);
    }
  }

  for (int pass = 1; pass <= kMaxPasses; ++pass) {
    // The last pass takes the full step, which closes the whole overlap of a pair that lies
    // straight along the pushed axis. Groups may still overlap when the passes run out.
    if (!separate(records, pass < kMaxPasses ? 0.5f : 1.0f)) break;
  }

  for (std::int32_t i = 0; i < count; ++i) {
    auto& component = static_cast<WorldSpaceUIComponent_c&>(*components[i]);
    if (!(component.m_pixelSize > 0.0f)) continue;
    const float covered = screen.ScreenSizeOfRadius(component.m_position, component.m_size);
    // An icon that covers no pixels has no scale: it keeps its last layout.
    if (!(covered > 0.0f) || !std::isfinite(covered)) continue;
    // The record is always found: the first loop made or extended one for each component that
    // passes the same m_pixelSize test.
    const GroupRecord_s* record = findGroup(records, component.m_group);
    const float scale = component.m_pixelSize / covered;
    component.m_fade = fade;
    component.m_scale = scale;
    // Screen right becomes negative x and screen down positive z: at a scale of 1.5, a push of 10
    // pixels right and 4 down gives an offset of -15 and 6.
    component.m_offset = qvl::Vector3_s{-scale * record->offsetX, 0.0f, scale * record->offsetY};
  }
}

float topDownIconFadeAt(float distance) {
  // A distance of 500 gives (500 - 400) / 200 = 0.5.
  const float fade = (distance - 400.0f) / 200.0f;
  return fade < 0.0f ? 0.0f : (fade > 1.0f ? 1.0f : fade);
}

float topDownIconFade() {
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  if (view == nullptr || view->GetCameraType() != CAM_TOP_DOWN || !view->PollIntroCamera()) return 0.0f;
  ViewCameras_c* cameras = view->GetCameras();
  TopDownCameraController_c* topDown =
      asTopDownCameraController(cameras != nullptr ? cameras->GetController() : nullptr);
  return topDown != nullptr ? topDownIconFadeAt(topDown->GetSoftenedDistance().GetCurrent()) : 0.0f;
}
