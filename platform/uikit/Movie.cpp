/*
 * Keeps a display tree playing: script values go in and out by dotted path, and Advance runs the
 * frame hook and then flattens the tree into a frame for the display handle. Pointer events come
 * in as viewport points, are mapped to the stage and matched against the focusable widgets; key
 * events go to the movie, then the focused widget, then focus navigation. Focus and press are held
 * as weak pointers, so a destroyed widget simply reads as none. Attach comes before use, since it
 * supplies the loader and stage size.
 */
#include "platform/uikit/Movie.h"

#include <algorithm>

#include "platform/uikit/Loader.h"
#include "platform/uikit/Widget.h"

namespace uikit {

namespace {

// Gives at least one name, so callers may read the first without a check: "a.b" gives "a" and "b",
// "a." gives "a" and an empty name, and an empty path gives one empty name.
std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t dot = path.find('.', start);
    const std::size_t end = dot == std::string::npos ? path.size() : dot;
    names.push_back(path.substr(start, end - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return names;
}

// Visible widgets under node in tree order; a widget's own children come
// after it. Hidden subtrees are skipped.
void collectWidgets(const std::shared_ptr<DisplayNode>& node,
                    std::vector<std::shared_ptr<Widget>>& widgets,
                    std::shared_ptr<Popup>& topPopup) {
  if (!node->visible) return;
  // Each visible popup replaces the one found before, so the last in tree order wins, even one
  // nested in another popup.
  if (auto popup = std::dynamic_pointer_cast<Popup>(node)) topPopup = popup;
  if (auto widget = std::dynamic_pointer_cast<Widget>(node)) widgets.push_back(widget);
  for (const auto& child : node->GetChildren()) collectWidgets(child, widgets, topPopup);
}

// A node counts as inside itself, so a popup that is focusable stays among its own widgets.
bool isInside(const DisplayNode* node, const DisplayNode* ancestor) {
  for (; node; node = node->GetParent()) {
    if (node == ancestor) return true;
  }
  return false;
}

}  // namespace

Movie::Movie()
    : m_root(DisplayNode::MakeContainer("root")),
      m_globals(std::make_shared<Object>("global")),
      m_display(std::make_shared<DisplayHandle>()) {}

Movie::~Movie() = default;

void Movie::Attach(Loader* loader, std::string path, float stageWidth, float stageHeight) {
  m_loader = loader;
  m_path = std::move(path);
  m_stageWidth = stageWidth;
  m_stageHeight = stageHeight;
  m_viewport.width = m_viewport.bufferWidth = static_cast<int>(stageWidth);
  m_viewport.height = m_viewport.bufferHeight = static_cast<int>(stageHeight);
  // Runs last, so a derived movie can already use the loader, path, stage size and viewport while
  // it builds its tree.
  OnAttach();
}

bool Movie::GetVariable(const std::string& path, Value& result) const {
  result.SetUndefined();
  const std::vector<std::string> names = splitPath(path);
  Value current;
  // The root names are tested first, then a global hides a root member of the same name. On
  // failure the result stays undefined, as it is filled only after the whole path resolves.
  if (names[0] == "root" || names[0] == "_root") {
    current = Value(std::static_pointer_cast<Object>(m_root));
  } else if (!m_globals->GetMember(names[0], current) && !m_root->GetMember(names[0], current)) {
    return false;
  }
  for (std::size_t i = 1; i < names.size(); ++i) {
    Value next;
    if (!current.GetMember(names[i], next)) return false;
    current = next;
  }
  result = current;
  return true;
}

// A bare name overwrites a global that exists and otherwise lands on the root, so no new global is
// made here. For "root.menu.title" the owner "root.menu" must already resolve; missing objects on
// the way are not created.
bool Movie::SetVariable(const std::string& path, const Value& value) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) {
    Value existing;
    if (m_globals->GetMember(path, existing)) {
      m_globals->SetMember(path, value);
    } else {
      m_root->SetMember(path, value);
    }
    return true;
  }
  Value owner;
  if (!GetVariable(path.substr(0, dot), owner)) return false;
  return owner.SetMember(path.substr(dot + 1), value);
}

bool Movie::Invoke(const std::string& path, const Value* args, unsigned count, Value* result) {
  if (result) result->SetUndefined();
  const std::size_t dot = path.rfind('.');
  // A name without a dot is a method of the root. "root.menu.Show" splits at the last dot into the
  // target "root.menu" and the method "Show".
  Value target(std::static_pointer_cast<Object>(m_root));
  if (dot != std::string::npos && !GetVariable(path.substr(0, dot), target)) return false;
  return InvokeMethod(target, dot == std::string::npos ? path : path.substr(dot + 1), args, count,
                      result);
}

bool Movie::InvokeMethod(const Value& target, const std::string& method, const Value* args,
                         unsigned count, Value* result) {
  Value function;
  if (!target.GetMember(method, function) || !function.IsFunction()) return false;
  // The function writes to a local value, so it has somewhere to answer even when the caller
  // passes no result.
  Value answer;
  function.GetFunction()->Call(*this, args, count, answer);
  if (result) *result = answer;
  return true;
}

void Movie::CreateArray(Value& out) {
  out = Value(std::make_shared<Object>("Array", Object::Kind::kArray));
}

void Movie::CreateString(Value& out, const char* utf8) { out = Value(utf8); }

void Movie::CreateObject(Value& out, const std::string& className, const Value* args,
                         unsigned count) {
  // The plain object is made first and handed to the constructor to fill. The first constructor
  // added under the name wins, as the loop returns after it.
  out = Value(std::make_shared<Object>(className));
  for (const auto& entry : m_classes) {
    if (entry.first == className) {
      entry.second(*this, out, args, count);
      return;
    }
  }
}

void Movie::AddClass(const std::string& className,
                     std::function<void(Movie&, Value&, const Value*, unsigned)> constructor) {
  m_classes.emplace_back(className, std::move(constructor));
}

void Movie::Advance(float seconds, bool capture) {
  const bool first = !m_started;
  // Set before OnFrame, so HasStarted is already true inside the first frame's hook.
  m_started = true;
  // Zero or negative seconds leave the clock alone but still reach OnFrame. The capture comes
  // afterwards and so shows what the hook changed.
  if (seconds > 0) m_time += seconds;
  OnFrame(seconds, first);
  if (capture) Capture();
}

// Appends the node's own primitive and then its children's, depth first, so later primitives
// belong in front. Matrix, colour transform and blend are handed down; a hidden node drops its
// whole subtree.
void Movie::CaptureNode(const DisplayNode& node, const Matrix2D& parent,
                        const ColourTransform& parentCx, BlendMode parentBlend,
                        Frame& frame) const {
  if (!node.visible) return;
  const Matrix2D world = parent * node.matrix;
  const ColourTransform cx = parentCx * node.cxform;
  // Normal means "take the parent's": under an additive parent, a normal child is additive too,
  // while a child with its own mode replaces the parent's.
  const BlendMode blend = node.blend == BlendMode::kNormal ? parentBlend : node.blend;
  Primitive prim;
  prim.matrix = world;
  prim.cxform = cx;
  prim.blend = blend;
  switch (node.GetType()) {
    case DisplayNode::Type::kRectangle:
    case DisplayNode::Type::kImage: {
      // This break leaves only the switch, so children of a node without size are still captured
      // below.
      if (node.width <= 0 || node.height <= 0) break;
      const bool image = node.GetType() == DisplayNode::Type::kImage;
      // Images get white vertices and ignore the node's colour. A rectangle whose top byte, the
      // alpha, is 0 is left out: 0x00FF0000 draws nothing, 0x80FF0000 does.
      const std::uint32_t c = image ? 0xFFFFFFFFu : node.colour;
      if (!image && (c >> 24) == 0) break;
      prim.fillType = image ? kFillTextureFromVertices : kFillVertexColour;
      prim.texture = node.image;
      // The reserve is in bytes, hence the vertex size as a factor.
      prim.vertices.reserve(4 * sizeof(ColourUVVertex));
      prim.AppendVertex({0, 0, c, 0, 0});
      prim.AppendVertex({node.width, 0, c, 1, 0});
      prim.AppendVertex({node.width, node.height, c, 1, 1});
      prim.AppendVertex({0, node.height, c, 0, 1});
      // Two triangles share the diagonal from corner 0 to corner 2, which covers the rectangle
      // with four vertices.
      prim.indices = {0, 1, 2, 0, 2, 3};
      frame.primitives.push_back(std::move(prim));
      break;
    }
    case DisplayNode::Type::kShape: {
      // The indices decide whether a shape draws; vertices alone add no primitive.
      if (node.indices.empty()) break;
      prim.fillType = kFillVertexColour;
      prim.vertices.reserve(node.vertices.size() * sizeof(ColourUVVertex));
      for (const auto& v : node.vertices) {
        prim.AppendVertex({v.x, v.y, node.vertexColours ? v.colour : node.colour, 0, 0});
      }
      prim.indices = node.indices;
      frame.primitives.push_back(std::move(prim));
      break;
    }
    case DisplayNode::Type::kText: {
      if (node.text.empty()) break;
      prim.kind = Primitive::Kind::kText;
      prim.fillType = kFillAlphaTexture;
      prim.rect = {0, 0, node.width, node.height};
      prim.textFormat = node.format;
      prim.text = node.text;
      std::string translated;
      Translator* translator = m_loader ? m_loader->GetTranslator() : nullptr;
      // The translator is asked by node name and text. Without a loader or translator, or when it
      // declines, the node's own text stays.
      if (translator && translator->Translate(node.GetName(), node.text, translated)) {
        prim.text = translated;
      }
      frame.primitives.push_back(std::move(prim));
      break;
    }
    case DisplayNode::Type::kContainer: break;
  }
  for (const auto& child : node.GetChildren()) CaptureNode(*child, world, cx, blend, frame);
}

void Movie::Capture() {
  // Each capture fills a new frame, so one already published is not changed by the next.
  auto frame = std::make_shared<Frame>();
  frame->stageWidth = m_stageWidth;
  frame->stageHeight = m_stageHeight;
  frame->viewport = m_viewport;
  frame->backgroundAlpha = m_backgroundAlpha;
  frame->edgeAntiAliasing = m_edgeAntiAliasing;
  frame->serial = ++m_captures;
  // Most frames hold what the last one held.
  frame->primitives.reserve(m_lastPrimitiveCount);
  CaptureNode(*m_root, Matrix2D(), ColourTransform(), BlendMode::kNormal, *frame);
  // The count is read before the frame is moved to the display handle, after which the pointer is
  // empty.
  m_lastPrimitiveCount = frame->primitives.size();
  m_display->Publish(std::move(frame));
}

Point Movie::ViewportToStage(float x, float y) const {
  const float vx = x - static_cast<float>(m_viewport.left);
  const float vy = y - static_cast<float>(m_viewport.top);
  // At least 1, so an empty viewport does not lead to a division by zero in the scaling modes.
  const float w = static_cast<float>(std::max(m_viewport.width, 1));
  const float h = static_cast<float>(std::max(m_viewport.height, 1));
  switch (m_scaleMode) {
    case ScaleMode::kExactFit: return {vx * m_stageWidth / w, vy * m_stageHeight / h};
    case ScaleMode::kNoScale: return {vx, vy};
    case ScaleMode::kShowAll:
    case ScaleMode::kNoBorder: {
      const float sx = w / m_stageWidth, sy = h / m_stageHeight;
      // Show-all takes the smaller scale and leaves bars; no-border takes the larger and crops.
      // With a 960x544 stage in a 1920x1188 viewport, show-all picks 2, leaving 100 spare rows, 50
      // on each side, so viewport y 594 becomes (594 - 50) / 2 = 272.
      const float s = m_scaleMode == ScaleMode::kShowAll ? std::min(sx, sy) : std::max(sx, sy);
      return {(vx - (w - m_stageWidth * s) * 0.5f) / s, (vy - (h - m_stageHeight * s) * 0.5f) / s};
    }
  }
  return {vx, vy};
}

bool Movie::HitTest(float x, float y, int kind, unsigned) const {
  if (kind < kHitBounds || kind > kHitVisibleShapes) return false;
  const Point p = ViewportToStage(x, y);
  // Bit 0 of the kind asks for shapes and values from 2 up for visible nodes only, so kind 3 asks
  // for both. This relies on the numbering of HitTestKind.
  return m_root->HitTest(p, (kind & 1) != 0, kind >= kHitVisibleBounds);
}

std::vector<std::shared_ptr<Widget>> Movie::FocusableWidgets() const {
  std::vector<std::shared_ptr<Widget>> all;
  std::shared_ptr<Popup> popup;
  collectWidgets(m_root, all, popup);
  std::vector<std::shared_ptr<Widget>> focusable;
  for (auto& widget : all) {
    // An open popup keeps the focus among its own widgets.
    if (!widget->enabled || !widget->IsFocusable()) continue;
    if (popup && !isInside(widget.get(), popup.get())) continue;
    focusable.push_back(std::move(widget));
  }
  return focusable;
}

void Movie::SetFocus(Widget* widget) {
  // The old widget is told first, even if the new one turns out not to be focusable; then nothing
  // has the focus.
  if (auto old = m_focus.lock()) old->SetFocused(false);
  m_focus.reset();
  if (!widget) return;
  for (auto& candidate : FocusableWidgets()) {
    // The pointer is only compared, and the focus is taken from the list's own shared pointer. A
    // hidden or disabled widget, or one outside an open popup, is not found.
    if (candidate.get() == widget) {
      candidate->SetFocused(true);
      m_focus = candidate;
      return;
    }
  }
}

void Movie::ResetFocus(unsigned) {
  SetFocus(nullptr);
  // The press goes too, so a later move or release is no longer sent to the widget that was held.
  m_pressed.reset();
}

bool Movie::MoveFocus(int step) {
  const auto widgets = FocusableWidgets();
  if (widgets.empty()) return false;
  const auto current = m_focus.lock();
  const auto it = std::find(widgets.begin(), widgets.end(), current);
  std::size_t next;
  // With no focus, or a focus no longer in the list, a forward step starts at the first widget and
  // a backward step at the last.
  if (it == widgets.end()) {
    next = step > 0 ? 0 : widgets.size() - 1;
  } else {
    const std::size_t at = static_cast<std::size_t>(it - widgets.begin());
    // Adding size - 1 stands for stepping back without going below zero in unsigned arithmetic.
    // With 3 widgets, back from 0 gives (0 + 3 + 2) % 3 = 2, and forward from 2 gives (2 + 3 + 1)
    // % 3 = 0.
    next = (at + widgets.size() + static_cast<std::size_t>(step > 0 ? 1 : widgets.size() - 1)) %
           widgets.size();
  }
  SetFocus(widgets[next].get());
  return true;
}

std::shared_ptr<Widget> Movie::WidgetAt(Point stage) const {
  std::shared_ptr<Widget> hit;
  for (const auto& widget : FocusableWidgets()) {
    Matrix2D inverse;
    // A widget whose matrix has no inverse, such as one scaled to zero, cannot be hit. For the
    // others the point is taken into widget space, so rotated or scaled widgets need only a plain
    // rectangle test.
    if (!widget->WorldMatrix().Invert(inverse)) continue;
    const Point local = inverse.Apply(stage);
    // The last widget in tree order lies in front.
    if (Rect{0, 0, widget->width, widget->height}.Contains(local)) hit = widget;
  }
  return hit;
}

bool Movie::HandlePointer(const Event& event) {
  std::uint32_t type = event.type;
  if (type == Event::kTouchBegin) type = Event::kMouseDown;
  if (type == Event::kTouchEnd) type = Event::kMouseUp;
  if (type == Event::kTouchMove) type = Event::kMouseMove;
  const Point stage = ViewportToStage(event.x, event.y);
  const auto hit = WidgetAt(stage);
  // Read before the press changes below, so the release still goes to the widget that was pressed.
  const auto pressed = m_pressed.lock();
  // A press held on a widget keeps the pointer's moves and its release.
  const auto target = pressed ? pressed : hit;
  // Hovering moves the focus, but not during a press. Skipping the widget already focused avoids
  // telling it of a loss and a gain on every move.
  if (type == Event::kMouseMove && !pressed && hit && hit != m_focus.lock()) SetFocus(hit.get());
  if (type == Event::kMouseDown) {
    m_pressed = hit;
    if (hit) SetFocus(hit.get());
  }
  if (type == Event::kMouseUp) m_pressed.reset();
  // A move without a press is not passed to the widget; it counts as used when it is over one.
  if (!target || (type == Event::kMouseMove && !pressed)) return hit != nullptr;
  Matrix2D inverse;
  // The widget gets the point in its own coordinates and touch types as mouse types. The shared
  // pointer keeps it alive through its handler.
  if (target->WorldMatrix().Invert(inverse)) target->OnPointer(*this, inverse.Apply(stage), type);
  return true;
}

bool Movie::HandleEvent(const Event& event) {
  switch (event.type) {
    case Event::kKeyDown: {
      // The movie sees the key first, then the focused widget; only a key both leave unused moves
      // the focus. Navigation follows tree order, not positions on the stage.
      if (OnKey(event)) return true;
      if (auto focus = m_focus.lock(); focus && focus->OnKey(*this, event)) return true;
      const NavKey nav = navKeyOf(event.keyCode);
      if (nav == NavKey::kUp || nav == NavKey::kLeft) return MoveFocus(-1);
      if (nav == NavKey::kDown || nav == NavKey::kRight) return MoveFocus(1);
      return false;
    }
    case Event::kKeyUp: return OnKey(event);
    case Event::kMouseMove:
    case Event::kMouseDown:
    case Event::kMouseUp:
    case Event::kTouchBegin:
    case Event::kTouchEnd:
    case Event::kTouchMove: return HandlePointer(event);
    default: return false;
  }
}

Value Movie::RaiseCall(const std::string& name, const Value* args, unsigned count) {
  // The handler answers through SetExternalInterfaceReturn while Callback runs. Clearing before
  // the call makes an unanswered one return undefined, and clearing after the copy lets go of the
  // answer.
  m_externalReturn.SetUndefined();
  ExternalInterfaceHandler* handler = m_loader ? m_loader->GetExternalInterfaceHandler() : nullptr;
  if (handler) handler->Callback(*this, name.c_str(), args, count);
  Value answer = m_externalReturn;
  m_externalReturn.SetUndefined();
  return answer;
}

void Movie::RaiseFSCommand(const std::string& command, const std::string& args) {
  FSCommandHandler* handler = m_loader ? m_loader->GetFSCommandHandler() : nullptr;
  // The command is dropped when there is no handler. The character pointers are good only until
  // the strings go, so a handler that keeps them must copy.
  if (handler) handler->Callback(*this, command.c_str(), args.c_str());
}

}  // namespace uikit
