// FloorStyle_c: the match's look until the visual styles are read from their
// file: starting the match's style spawns the walls effect with white floor
// colours (a style's floor item), and lets the previous one go.
#pragma once

#include "engine/graphics/VfxHandle.h"
#include "game/presentation/scene/ViewStyles.h"

class FloorStyle_c final : public ViewStyles_c {
 public:
  ~FloorStyle_c() override;

  void StartMatchStyle() override;
  void Update(float /*clampedFrameSeconds*/) override {}
  std::uint32_t GetVisualStyleNameHash() const override { return 0u; }

  const qvl::VfxHandle_c& GetWallsEffect() const { return m_walls; }

 private:
  void ReleaseWalls();

  qvl::VfxHandle_c m_walls;
};
