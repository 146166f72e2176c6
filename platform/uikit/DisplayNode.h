// The display tree of a movie: containers with a matrix, a colour transform,
// a blend mode and visibility, and the things they hold (rectangles, shapes
// as triangle lists, images, text fields). A node is an object of its movie:
// its named children and its properties ("visible", "x", "y", "alpha",
// "text") are members, so dotted paths reach them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/Value.h"

namespace uikit {

struct Point {
  float x = 0;
  float y = 0;
};

struct Rect {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Matrix2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix2D Translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Matrix2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  Point Apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This matrix after inner: Apply(inner.Apply(p)).
  Matrix2D operator*(const Matrix2D& inner) const;
  // False for a matrix that cannot be inverted.
  bool Invert(Matrix2D& inverse) const;
  bool operator==(const Matrix2D&) const = default;
};

// Colour channels (r, g, b, a, in 0..1) become channel × mul + add.
struct ColourTransform {
  float mul[4] = {1, 1, 1, 1};
  float add[4] = {0, 0, 0, 0};

  bool IsIdentity() const;
  // This transform applied after inner.
  ColourTransform operator*(const ColourTransform& inner) const;
  bool operator==(const ColourTransform&) const = default;
};

// The movies' blend modes, numbered as the renderer's blend-mode table.
enum class BlendMode : std::uint8_t {
  kNormal = 0,
  kLayer,
  kMultiply,
  kScreen,
  kLighten,
  kDarken,
  kDifference,
  kAdd,
  kSubtract,
  kInvert,
  kAlpha,
  kErase,
  kOverlay,
  kHardLight,
};

enum class TextAlign : std::uint8_t { kLeft, kCentre, kRight };

// A text field's look and layout settings.
struct TextFormat {
  std::string font = "$NormalFont";
  float size = 16;
  std::uint32_t colour = 0xFFFFFFFFu;  // 0xAARRGGBB
  TextAlign align = TextAlign::kLeft;
  bool wrap = false;
  // Shrinks the size until the text fits the field.
  bool autoFit = false;
  bool bold = false;
  bool italic = false;
  bool outline = false;
};

class DisplayNode : public Object {
 public:
  enum class Type : std::uint8_t { kContainer, kRectangle, kShape, kImage, kText };

  // One corner of a shape: position in the node's space and its colour.
  struct ShapeVertex {
    float x = 0;
    float y = 0;
    std::uint32_t colour = 0xFFFFFFFFu;
  };

  DisplayNode(Type type, std::string name);

  static std::shared_ptr<DisplayNode> MakeContainer(std::string name);
  static std::shared_ptr<DisplayNode> MakeRectangle(std::string name, float width, float height,
                                                    std::uint32_t colour);
  static std::shared_ptr<DisplayNode> MakeShape(std::string name, std::vector<ShapeVertex> vertices,
                                                std::vector<std::uint16_t> indices,
                                                bool vertexColours, std::uint32_t colour);
  static std::shared_ptr<DisplayNode> MakeImage(std::string name, std::string image, float width,
                                                float height);
  static std::shared_ptr<DisplayNode> MakeText(std::string name, std::string text, float width,
                                               float height, TextFormat format);

  Type GetType() const { return m_type; }
  const std::string& GetName() const { return m_name; }
  DisplayNode* GetParent() const { return m_parent; }

  // Appends the child (taking it away from any earlier parent).
  DisplayNode& AddChild(std::shared_ptr<DisplayNode> child);
  void RemoveChild(const DisplayNode* child);
  const std::vector<std::shared_ptr<DisplayNode>>& GetChildren() const { return m_children; }
  // The first direct child of that instance name, or null.
  DisplayNode* FindChild(const std::string& name) const;

  Matrix2D matrix;
  ColourTransform cxform;
  BlendMode blend = BlendMode::kNormal;
  bool visible = true;

  // Rectangles, images and text fields: their size; shapes: their corners.
  float width = 0;
  float height = 0;
  std::uint32_t colour = 0xFFFFFFFFu;
  bool vertexColours = false;
  std::vector<ShapeVertex> vertices;
  std::vector<std::uint16_t> indices;
  std::string image;
  std::string text;
  TextFormat format;

  // The node's own content's extent in its space, without its children.
  Rect OwnBounds() const;
  // The node's extent in its space, its children included.
  Rect LocalBounds() const;
  // The node's matrix combined with every ancestor's.
  Matrix2D WorldMatrix() const;
  // Whether the point (in the node's parent's space) hits the node or a
  // child: by bounds or by shapes; with visibleOnly, hidden nodes and their
  // children never hit.
  bool HitTest(Point p, bool shapes, bool visibleOnly) const;

  bool GetMember(const std::string& name, Value& result) const override;

 protected:
  void StoreMember(const std::string& name, const Value& value) override;

 private:
  bool HitsOwnShape(Point local) const;

  Type m_type;
  std::string m_name;
  DisplayNode* m_parent = nullptr;
  std::vector<std::shared_ptr<DisplayNode>> m_children;
};

}  // namespace uikit
