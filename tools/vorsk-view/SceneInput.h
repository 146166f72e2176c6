// The "input" scene: the input system reads the viewer's window through the
// SDL back end, and every event record of the frame is shown in the window
// with the text typed and the states of six actions (confirm, back, up,
// down, left, right on the keys, the arrows and the left button); with
// printing on, each record also goes to standard output as one line,
// "event <device> <type> <index> <value> <x> <y>", and each piece of typed
// text as "typed <text>".
#pragma once

#include <deque>
#include <string>

#include "engine/input/InputActionSet.h"
#include "tools/vorsk-view/ViewScene.h"

namespace qvl {
class DXInputSystem_c;
class Font_c;
class InputInformation_c;
class InputInterfaceSystem_c;
}  // namespace qvl

namespace vorsk_view {

class SceneInput_c : public ViewScene_c {
 public:
  explicit SceneInput_c(bool printEvents) : m_printEvents(printEvents) {}
  ~SceneInput_c() override;
  SceneInput_c(const SceneInput_c&) = delete;
  SceneInput_c& operator=(const SceneInput_c&) = delete;

  void UseWindow(os::SdlWindow* window) override { m_window = window; }
  bool Load(std::string& error) override;
  void Draw(float time, int width, int height) override;

 private:
  void Receive(const qvl::InputInformation_c* event);
  void Note(const std::string& line);

  bool m_printEvents;
  os::SdlWindow* m_window = nullptr;
  qvl::DXInputSystem_c* m_input = nullptr;
  qvl::InputInterfaceSystem_c* m_events = nullptr;
  qvl::Font_c* m_font = nullptr;
  qvl::InputActionSet_c m_actions;
  std::deque<std::string> m_lines;
  std::string m_typed;
  float m_lastTime = 0.0f;
};

}  // namespace vorsk_view
