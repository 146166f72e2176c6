// A scene of the viewer: what it draws into each frame. The viewer starts
// the renderer and runs the frames; a scene makes its materials and fonts
// once, then queues its drawing for each frame.
#pragma once

#include <memory>
#include <string>

namespace os {
class SdlWindow;
}

namespace vorsk_view {

class ViewScene_c {
 public:
  virtual ~ViewScene_c() = default;
  // The viewer's window, given before Load, for scenes that read input.
  virtual void UseWindow(os::SdlWindow* /*window*/) {}
  // Makes what the scene draws with; false, with the reason in error, when
  // something it needs cannot be had.
  virtual bool Load(std::string& error) = 0;
  // Queues the frame's drawing at the time in seconds on a screen of the
  // size. The viewer then flushes the 2D quads and the debug lines.
  virtual void Draw(float time, int width, int height) = 0;
};

// What the camera of a scene on the arena is framed on when it starts: the
// whole arena, or the units scene's effects or its sliced wall up close.
enum class Framing_e { kArena, kEffects, kSlice };

// The scene of the name ("2d", "input", "hud", "ui", "pages", "arena",
// "materials", "units", "screens"), or null for a name the viewer does not
// know, a framing the scene does not have, a screen the screens scene does
// not show (it shows "main-menu" unless told otherwise) or text for a
// scene other than "pages" (text shows its pages as text lines). With
// printEvents the input scene writes its records to stdout, the hud, ui
// and pages scenes their movies' calls (and the pages scene its switches);
// with deferred a 3D scene lights its frame in deferred mode, else in
// forward mode.
std::unique_ptr<ViewScene_c> MakeScene(const std::string& name, bool printEvents,
                                       bool deferred = false,
                                       Framing_e framing = Framing_e::kArena,
                                       const std::string& screen = "main-menu",
                                       bool text = false);
// The names MakeScene knows, for the usage text.
const char* SceneNames();

}  // namespace vorsk_view
