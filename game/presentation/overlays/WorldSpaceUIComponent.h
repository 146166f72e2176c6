// WorldSpaceUIComponent_c: where an icon-carrying scene object's icon is and
// how large it should look on screen. Once a frame the pool lays every icon
// out in screen space (icons of one group form one rectangle; overlapping
// rectangles are pushed apart) and hands each component the fade, scale and
// world-space offset its icon is drawn with.
#pragma once

#include <cstdint>

#include "engine/components/Component.h"
#include "engine/components/ComponentPool.h"
#include "engine/core/math/MathTypes.h"

class WorldSpaceUIComponent_c : public qvl::Component_c {
 public:
  // The pool: the engine's, with the layout as its update.
  class Pool_t : public qvl::TComponentPool_c<WorldSpaceUIComponent_c> {
   public:
    static Pool_t& Instance() {
      static Pool_t pool;
      return pool;
    }
    // The layout of the live components, while the top-down camera fades
    // icons in (components keep their last layout otherwise).
    void Update(float dt) override;
  };
  static Pool_t& Pool() { return Pool_t::Instance(); }

  WorldSpaceUIComponent_c() = default;
  int GetTypeId() const override { return Pool().GetTypeId(); }

  // The anchor, layout group (-1: a group of its own), size in map units and
  // wanted size in pixels (0: not laid out).
  void Place(const qvl::Vector3_s& position, std::int32_t group, float size, float pixelSize);
  // The values of the last layout.
  void GetLayout(float& fade, float& scale, qvl::Vector3_s& offset) const;

  const qvl::Vector3_s& GetPosition() const { return m_position; }
  std::int32_t GetGroup() const { return m_group; }
  float GetSize() const { return m_size; }
  float GetPixelSize() const { return m_pixelSize; }

 private:
  friend class WorldSpaceIconLayout;

  qvl::Vector3_s m_position;
  float m_size = 0.0f;
  float m_pixelSize = 0.0f;
  std::int32_t m_group = -1;
  float m_fade = 0.0f;
  float m_scale = 1.0f;
  qvl::Vector3_s m_offset;
};
