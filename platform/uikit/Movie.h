// A movie instance: its display tree on the stage, its variables reached by
// dotted path ("root.menu.title", "qvl.Scaleform"), methods invoked by name,
// the calls it raises to the game, its viewport and look, its frames and
// captures, and its input (events, hit test, focus). Our movies derive from
// it through MovieScript; tests use RecordingMovie.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/DisplayNode.h"
#include "platform/uikit/Event.h"
#include "platform/uikit/Frame.h"
#include "platform/uikit/Value.h"

namespace uikit {

class Loader;
class Widget;

// How the stage is fitted to the viewport.
enum class ScaleMode : std::uint8_t { kNoScale, kShowAll, kExactFit, kNoBorder };

// Hit-test kinds: bounds of every node, shapes of every node, and the same
// two of visible nodes only.
enum HitTestKind : int {
  kHitBounds = 0,
  kHitShapes = 1,
  kHitVisibleBounds = 2,
  kHitVisibleShapes = 3,
};

class Movie {
 public:
  Movie();
  virtual ~Movie();
  Movie(const Movie&) = delete;
  Movie& operator=(const Movie&) = delete;

  // Joins the movie to its loader and path; the definition calls it once.
  void Attach(Loader* loader, std::string path, float stageWidth, float stageHeight);
  Loader* GetLoader() const { return m_loader; }
  const std::string& GetPath() const { return m_path; }
  float GetStageWidth() const { return m_stageWidth; }
  float GetStageHeight() const { return m_stageHeight; }

  // The stage ("root"), and the objects outside it ("qvl").
  DisplayNode& GetRoot() { return *m_root; }
  const std::shared_ptr<DisplayNode>& GetRootNode() const { return m_root; }
  Object& GetGlobals() { return *m_globals; }

  // A dotted path's first name is "root" (or "_root"), a global, or a member
  // of the root; every further name is a member of the one before.
  virtual bool GetVariable(const std::string& path, Value& result) const;
  virtual bool SetVariable(const std::string& path, const Value& value);
  // The path names the method, on the object its other names reach ("Show"
  // on the root, "root.menu.Show"); false for a missing object or method.
  bool Invoke(const std::string& path, const Value* args, unsigned count, Value* result = nullptr);
  // Calls the function member method of target.
  virtual bool InvokeMethod(const Value& target, const std::string& method, const Value* args,
                            unsigned count, Value* result);

  virtual void CreateArray(Value& out);
  virtual void CreateString(Value& out, const char* utf8);
  // An object of the class, made by the class's constructor when the movie
  // has one (AddClass), else a plain object of that class name.
  virtual void CreateObject(Value& out, const std::string& className, const Value* args,
                            unsigned count);

  void SetUserData(void* data) { m_userData = data; }
  void* GetUserData() const { return m_userData; }

  void SetViewport(const Viewport& viewport) { m_viewport = viewport; }
  const Viewport& GetViewport() const { return m_viewport; }
  void SetBackgroundAlpha(float alpha) { m_backgroundAlpha = alpha; }
  float GetBackgroundAlpha() const { return m_backgroundAlpha; }
  void SetViewScaleMode(ScaleMode mode) { m_scaleMode = mode; }
  ScaleMode GetViewScaleMode() const { return m_scaleMode; }
  // The alignment of the stage in the viewport (4 is right).
  void SetViewAlignment(int alignment) { m_alignment = alignment; }
  int GetViewAlignment() const { return m_alignment; }
  void SetEdgeAntiAliasing(bool on) { m_edgeAntiAliasing = on; }
  bool GetEdgeAntiAliasing() const { return m_edgeAntiAliasing; }
  void SetMouseCursorCount(unsigned count) { m_cursorCount = count; }
  void SetControllerCount(unsigned count) { m_controllerCount = count; }

  // Runs the movie on by seconds; with capture, snapshots the new frame.
  void Advance(float seconds, bool capture = true);
  // Snapshots the tree into a frame of primitives on the display handle.
  void Capture();
  const std::shared_ptr<DisplayHandle>& GetDisplayHandle() const { return m_display; }
  double GetTime() const { return m_time; }
  bool HasStarted() const { return m_started; }

  // True when the event was used.
  virtual bool HandleEvent(const Event& event);
  // Whether the viewport point hits the stage's tree, by the kind.
  bool HitTest(float x, float y, int kind, unsigned controller = 0) const;
  void ResetFocus(unsigned controller = 0);
  Widget* GetFocus() const { return m_focus.lock().get(); }
  // Focuses the widget (null clears the focus).
  void SetFocus(Widget* widget);
  // The enabled, visible widgets in tree order: the focus order.
  std::vector<std::shared_ptr<Widget>> FocusableWidgets() const;

  // The answer to the ExternalInterface call being handled.
  void SetExternalInterfaceReturn(const Value& value) { m_externalReturn = value; }
  // Raises an ExternalInterface call to the game; its answer.
  Value RaiseCall(const std::string& name, const Value* args = nullptr, unsigned count = 0);
  void RaiseFSCommand(const std::string& command, const std::string& args);

  // The viewport point on the stage, as the scale mode fits it.
  Point ViewportToStage(float x, float y) const;

 protected:
  // Builds the movie's tree; called once, when attached.
  virtual void OnAttach() {}
  // Called for every advance, the first with first set.
  virtual void OnFrame(float seconds, bool first) { (void)seconds, (void)first; }
  // A key event before focus and widgets see it; true when used.
  virtual bool OnKey(const Event& event) { (void)event; return false; }
  // Stand-in for a movie class's constructor; the movie's CreateObject uses it.
  void AddClass(const std::string& className,
                std::function<void(Movie&, Value&, const Value*, unsigned)> constructor);

 private:
  void CaptureNode(const DisplayNode& node, const Matrix2D& parent, const ColourTransform& cx,
                   BlendMode blend, Frame& frame) const;
  bool HandlePointer(const Event& event);
  std::shared_ptr<Widget> WidgetAt(Point stage) const;
  bool MoveFocus(int step);

  Loader* m_loader = nullptr;
  std::string m_path;
  float m_stageWidth = 960;
  float m_stageHeight = 544;
  std::shared_ptr<DisplayNode> m_root;
  std::shared_ptr<Object> m_globals;
  std::vector<std::pair<std::string, std::function<void(Movie&, Value&, const Value*, unsigned)>>>
      m_classes;
  void* m_userData = nullptr;
  Viewport m_viewport;
  float m_backgroundAlpha = 1;
  ScaleMode m_scaleMode = ScaleMode::kShowAll;
  int m_alignment = 0;
  bool m_edgeAntiAliasing = true;
  unsigned m_cursorCount = 1;
  unsigned m_controllerCount = 1;
  std::shared_ptr<DisplayHandle> m_display;
  std::uint64_t m_captures = 0;
  std::size_t m_lastPrimitiveCount = 0;
  double m_time = 0;
  bool m_started = false;
  std::weak_ptr<Widget> m_focus;
  std::weak_ptr<Widget> m_pressed;
  Value m_externalReturn;
};

}  // namespace uikit
