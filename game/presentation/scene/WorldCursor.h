// WorldCursor_c: what the render view asks of its world cursor, whose
// component sits on the floor of the unit models: follow a screen point,
// whether moving it may change the window's cursor, and the end of its timed
// move.
#pragma once

class WorldCursor_c {
 public:
  // Moves the cursor to the screen point; unless suppressed, the window's
  // cursor follows the input mode.
  virtual void SetPosition(float x, float y) = 0;
  virtual void SetWindowsCursorSuppressed(bool suppressed) = 0;
  virtual bool IsWindowsCursorSuppressed() const = 0;
  // Ends a timed move the input modes started (the command wheel stops it).
  virtual void StopTimedMove() = 0;

 protected:
  ~WorldCursor_c() = default;
};
