// ViewStyles_c: the visual styles as the game render view drives them. The
// styles sit on a floor above the scene; the game gives the view its styles
// at start-up (GameRenderView_c::SetStyles).
#pragma once

#include <cstdint>

class ViewStyles_c {
 public:
  virtual ~ViewStyles_c() = default;

  // Names the styles file, when the view is initialised; it is read when a
  // style is first applied.
  virtual void Load(const char* fileName) = 0;
  // Chooses the match's style and applies its lights, fog and colours as the
  // intro camera starts; its elements are spawned later.
  virtual void ApplyCurrentStyle() = 0;
  // Once per view update with the clamped frame time: spawns the elements
  // that are due.
  virtual void Update(float clampedFrameSeconds) = 0;
  // Spawns every element not spawned yet.
  virtual void FireAll() = 0;
  // Ends the current style's elements; no style is current after it.
  virtual void Stop() = 0;
  // Whether a spawned element (the sky dome) covers the whole background.
  virtual bool IsBackgroundCovered() const = 0;
  // The name hash of the style in use, 0 for none.
  virtual std::uint32_t GetVisualStyleNameHash() const = 0;
};
