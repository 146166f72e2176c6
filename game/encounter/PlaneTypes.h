// The match plane's value types: points, rectangles (x, y, width, height) and
// RGBA colours, all 32-bit floats. x grows to the right and y downwards.
#pragma once

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
};

struct RectF {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  float right() const { return x + width; }
  float bottom() const { return y + height; }
  // True when the point lies strictly inside.
  bool containsStrictly(float px, float py) const {
    return px > x && px < x + width && py > y && py < y + height;
  }
  // True when every value is finite and the size is not negative.
  bool isWellFormed() const;
};

struct Colour4 {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
};

// A grid cell: column and row.
struct CellRef {
  int column = 0;
  int row = 0;
  bool operator==(const CellRef& other) const = default;
};
