/*
 * Builds the display tree and answers questions about it: extents, world matrices, point hits and
 * script members. Parents own their children through shared pointers and children point back with
 * a raw pointer, so AddChild and RemoveChild have to change both sides together. Extents travel
 * upward, each child's box being mapped by its matrix into its parent's space, while hit points
 * travel downward through inverted matrices. Nothing is cached, so a changed matrix, size or
 * visibility counts from the next call.
 */
#include "platform/uikit/DisplayNode.h"

#include <algorithm>
#include <cmath>

namespace uikit {

// The inner translation passes through this matrix's linear part: Scale(2, 2) * Translation(3, 0)
// has tx = 2 * 3 + 0 = 6, whereas the opposite order gives 3.
Matrix2D Matrix2D::operator*(const Matrix2D& m) const {
  return {a * m.a + c * m.b,        b * m.a + d * m.b,        a * m.c + c * m.d,
          b * m.c + d * m.d,        a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
}

bool Matrix2D::Invert(Matrix2D& inverse) const {
  const float det = a * d - b * c;
  // A node scaled to zero on one axis has det 0; the finite test also stops NaN, which compares
  // unequal to 0.
  if (det == 0 || !std::isfinite(det)) return false;
  const float inv = 1.0f / det;
  // The last two terms undo the translation in the inverted axes: scale 2 with tx 6 has det 4 and
  // gives a = 0.5, tx = -12 * 0.25 = -3, so 10 maps back to 2.
  inverse = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
  return true;
}

bool ColourTransform::IsIdentity() const {
  for (int i = 0; i < 4; ++i) {
    if (mul[i] != 1 || add[i] != 0) return false;
  }
  return true;
}

ColourTransform ColourTransform::operator*(const ColourTransform& inner) const {
  ColourTransform result;
  for (int i = 0; i < 4; ++i) {
    result.mul[i] = inner.mul[i] * mul[i];
    result.add[i] = inner.add[i] * mul[i] + add[i];
  }
  return result;
}

namespace {

const char* className(DisplayNode::Type type) {
  switch (type) {
    case DisplayNode::Type::kContainer: return "MovieClip";
    case DisplayNode::Type::kRectangle:
    case DisplayNode::Type::kShape: return "Shape";
    case DisplayNode::Type::kImage: return "Bitmap";
    case DisplayNode::Type::kText: return "TextField";
  }
  return "DisplayObject";
}

// Whether p lies in the triangle (a, b, c), edges included, either winding.
bool inTriangle(Point p, Point a, Point b, Point c) {
  const auto side = [](Point p, Point q, Point r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  };
  const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
  const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
  // Signs differ only for a point outside; a zero, meaning on an edge's line, counts as neither
  // sign.
  return !(negative && positive);
}

bool isNumeric(const Value& v) { return v.IsInt() || v.IsUInt() || v.IsNumber(); }

// Empty rectangles are skipped, or a container's default box at 0,0 would stretch the result to
// the origin.
Rect unite(const Rect& r, const Rect& s) {
  if (r.IsEmpty()) return s;
  if (s.IsEmpty()) return r;
  return {std::min(r.left, s.left), std::min(r.top, s.top), std::max(r.right, s.right),
          std::max(r.bottom, s.bottom)};
}

// All four corners are mapped because a rotation or flip changes which are extreme: Scale(-1, 1)
// turns 0..10 into -10..0, and taking the minimum and maximum keeps left below right.
Rect transformed(const Matrix2D& m, const Rect& r) {
  if (r.IsEmpty()) return r;
  const Point corners[4] = {m.Apply({r.left, r.top}), m.Apply({r.right, r.top}),
                            m.Apply({r.right, r.bottom}), m.Apply({r.left, r.bottom})};
  Rect out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Point& p : corners) {
    out.left = std::min(out.left, p.x);
    out.top = std::min(out.top, p.y);
    out.right = std::max(out.right, p.x);
    out.bottom = std::max(out.bottom, p.y);
  }
  return out;
}

}  // namespace

// The base is constructed before m_type, so the class name comes from the parameter and not from
// the member.
DisplayNode::DisplayNode(Type type, std::string name)
    : Object(className(type), Kind::kDisplayObject), m_type(type), m_name(std::move(name)) {}

std::shared_ptr<DisplayNode> DisplayNode::MakeContainer(std::string name) {
  return std::make_shared<DisplayNode>(Type::kContainer, std::move(name));
}

std::shared_ptr<DisplayNode> DisplayNode::MakeRectangle(std::string name, float width, float height,
                                                        std::uint32_t colour) {
  auto node = std::make_shared<DisplayNode>(Type::kRectangle, std::move(name));
  node->width = width;
  node->height = height;
  node->colour = colour;
  return node;
}

std::shared_ptr<DisplayNode> DisplayNode::MakeShape(std::string name,
                                                    std::vector<ShapeVertex> vertices,
                                                    std::vector<std::uint16_t> indices,
                                                    bool vertexColours, std::uint32_t colour) {
  auto node = std::make_shared<DisplayNode>(Type::kShape, std::move(name));
  // Only whole triangles whose corners exist are kept.
  indices.resize(indices.size() / 3 * 3);
  // One bad index drops every triangle, though the vertices stay and still give the shape its
  // bounds. HitsOwnShape indexes the vertices unchecked and relies on this.
  for (std::uint16_t index : indices) {
    if (index >= vertices.size()) {
      indices.clear();
      break;
    }
  }
  node->vertices = std::move(vertices);
  node->indices = std::move(indices);
  node->vertexColours = vertexColours;
  node->colour = colour;
  return node;
}

std::shared_ptr<DisplayNode> DisplayNode::MakeImage(std::string name, std::string image,
                                                    float width, float height) {
  auto node = std::make_shared<DisplayNode>(Type::kImage, std::move(name));
  node->image = std::move(image);
  node->width = width;
  node->height = height;
  return node;
}

std::shared_ptr<DisplayNode> DisplayNode::MakeText(std::string name, std::string text, float width,
                                                   float height, TextFormat format) {
  auto node = std::make_shared<DisplayNode>(Type::kText, std::move(name));
  node->text = std::move(text);
  node->width = width;
  node->height = height;
  node->format = std::move(format);
  return node;
}

// The child must not be null. The parameter keeps it alive while the old parent lets go; adding a
// child again to the same parent moves it to the end of the list.
DisplayNode& DisplayNode::AddChild(std::shared_ptr<DisplayNode> child) {
  DisplayNode& added = *child;
  if (child->m_parent) child->m_parent->RemoveChild(child.get());
  child->m_parent = this;
  m_children.push_back(std::move(child));
  return added;
}

// The back pointer is cleared before the erase, which may destroy the node if the list held its
// last reference. A node that is not a child here is ignored.
void DisplayNode::RemoveChild(const DisplayNode* child) {
  for (auto it = m_children.begin(); it != m_children.end(); ++it) {
    if (it->get() == child) {
      (*it)->m_parent = nullptr;
      m_children.erase(it);
      return;
    }
  }
}

DisplayNode* DisplayNode::FindChild(const std::string& name) const {
  for (const auto& child : m_children) {
    if (child->m_name == name) return child.get();
  }
  return nullptr;
}

Rect DisplayNode::OwnBounds() const {
  Rect bounds;
  if (m_type == Type::kShape) {
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      const ShapeVertex& v = vertices[i];
      // The first vertex seeds the box; starting from zeros would pull the origin into a shape
      // lying at 10..20.
      if (i == 0) {
        bounds = {v.x, v.y, v.x, v.y};
      } else {
        bounds = {std::min(bounds.left, v.x), std::min(bounds.top, v.y),
                  std::max(bounds.right, v.x), std::max(bounds.bottom, v.y)};
      }
    }
  } else if (m_type != Type::kContainer) {
    bounds = {0, 0, width, height};
  }
  return bounds;
}

// Recurses through the whole subtree, hidden children included. Each level boxes an already boxed
// child, so under rotation the result can be larger than the tight extent.
Rect DisplayNode::LocalBounds() const {
  Rect bounds = OwnBounds();
  for (const auto& child : m_children) {
    bounds = unite(bounds, transformed(child->matrix, child->LocalBounds()));
  }
  return bounds;
}

Matrix2D DisplayNode::WorldMatrix() const {
  Matrix2D world = matrix;
  // Ancestors multiply from the left while walking up, giving root * ... * parent * own; the
  // root's own matrix is included.
  for (const DisplayNode* p = m_parent; p; p = p->m_parent) world = p->matrix * world;
  return world;
}

bool DisplayNode::HitsOwnShape(Point local) const {
  if (m_type == Type::kShape) {
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
      const ShapeVertex& a = vertices[indices[i]];
      const ShapeVertex& b = vertices[indices[i + 1]];
      const ShapeVertex& c = vertices[indices[i + 2]];
      if (inTriangle(local, {a.x, a.y}, {b.x, b.y}, {c.x, c.y})) return true;
    }
    return false;
  }
  if (m_type == Type::kContainer) return false;
  // The right and bottom edges are outside: a width of 10 accepts x = 0 but not x = 10.
  return Rect{0, 0, width, height}.Contains(local);
}

bool DisplayNode::HitTest(Point p, bool shapes, bool visibleOnly) const {
  if (visibleOnly && !visible) return false;
  Matrix2D inverse;
  // A node that cannot be inverted is never hit, and neither are its children, since the point has
  // no place in its space.
  if (!matrix.Invert(inverse)) return false;
  const Point local = inverse.Apply(p);
  // Bounds of every node: the whole extent, hidden children included.
  if (!shapes && !visibleOnly) return LocalBounds().Contains(local);
  // With visibleOnly each node is tested by its own box, so hidden children drop out and gaps stay
  // gaps: between children spanning 0..10 and 20..30, x = 15 misses here, while LocalBounds would
  // contain it.
  if (shapes ? HitsOwnShape(local) : OwnBounds().Contains(local)) return true;
  for (const auto& child : m_children) {
    // This node's local space is the child's parent space, so the point goes down as it is.
    if (child->HitTest(local, shapes, visibleOnly)) return true;
  }
  return false;
}

// Members found by the base come first, then children, then properties; a child named "x"
// therefore hides the coordinate. Among children sharing a name the first one wins.
bool DisplayNode::GetMember(const std::string& name, Value& result) const {
  if (Object::GetMember(name, result)) return true;
  for (const auto& child : m_children) {
    if (child->m_name == name) {
      result = Value(std::static_pointer_cast<Object>(child));
      return true;
    }
  }
  if (name == "visible") {
    result = Value(visible);
  } else if (name == "x") {
    result = Value(static_cast<double>(matrix.tx));
  } else if (name == "y") {
    result = Value(static_cast<double>(matrix.ty));
  } else if (name == "alpha") {
    // Only the multiplier is reported; an offset in add[3] does not show in "alpha".
    result = Value(static_cast<double>(cxform.mul[3]));
  } else if (name == "text" && m_type == Type::kText) {
    result = Value(text);
  } else if (name == "name") {
    result = Value(m_name);
  } else {
    return false;
  }
  return true;
}

// A property takes only a value of its own type. Anything else, such as a number for "visible",
// goes to the base and leaves the field unchanged, as does "name", so m_name keeps its constructed
// value.
void DisplayNode::StoreMember(const std::string& name, const Value& value) {
  if (name == "visible" && value.IsBool()) {
    visible = value.GetBool();
  } else if (name == "x" && isNumeric(value)) {
    matrix.tx = static_cast<float>(value.ToNumber());
  } else if (name == "y" && isNumeric(value)) {
    matrix.ty = static_cast<float>(value.ToNumber());
  } else if (name == "alpha" && isNumeric(value)) {
    cxform.mul[3] = static_cast<float>(value.ToNumber());
  } else if (name == "text" && m_type == Type::kText && value.IsString()) {
    text = value.GetString();
  } else {
    Object::StoreMember(name, value);
  }
}

}  // namespace uikit
