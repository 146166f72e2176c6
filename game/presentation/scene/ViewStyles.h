// ViewStyles_c: the visual styles as the game render view drives them. The
// styles sit on a floor above the scene; the game gives the view its styles
// at start-up (GameRenderView_c::SetStyles).
#pragma once

#include <cstdint>

class ViewStyles_c {
 public:
  virtual ~ViewStyles_c() = default;

  // Applies the match's style as the intro camera starts: its lights and
  // its long-lived items (the walls effect among them).
  virtual void StartMatchStyle() = 0;
  // Once per view update with the clamped frame time.
  virtual void Update(float clampedFrameSeconds) = 0;
  // The name hash of the style in use, 0 for none.
  virtual std::uint32_t GetVisualStyleNameHash() const = 0;
};
