// WorldCursor_c: what the render view asks of its world cursor, whose
// component sits on the floor of the unit models: follow a screen point, and
// whether moving it may change the window's cursor.
#pragma once

class WorldCursor_c {
 public:
  // Moves the cursor to the screen point; unless suppressed, the window's
  // cursor follows the input mode.
  virtual void SetPosition(float x, float y) = 0;
  virtual void SetWindowsCursorSuppressed(bool suppressed) = 0;
  virtual bool IsWindowsCursorSuppressed() const = 0;

 protected:
  ~WorldCursor_c() = default;
};
