// The "hud" scene: the match's HUD movies over a plain backdrop, as a match
// shows them: the main HUD with an in-game message, the command wheel, the
// hint bar, the multiplayer indicator, a versus overlay and the processing
// screen at 0.6. In a window the pointer reaches the movies through the
// input system, as in a match;
// with printCalls every call the movies raise, and what the fakes behind
// the HUD are asked, is written to stdout.
#pragma once

#include <memory>
#include <string>

#include "game/campaign/IMSequence.h"
#include "platform/uikit/MovieRegistry.h"
#include "tools/vorsk-view/ViewScene.h"

namespace qvl {
class DXInputSystem_c;
class ScaleformSystem_c;
}  // namespace qvl

namespace vorsk_view {

class HUDFakes_c;

class SceneHUD_c : public ViewScene_c {
 public:
  explicit SceneHUD_c(bool printCalls);
  ~SceneHUD_c() override;
  SceneHUD_c(const SceneHUD_c&) = delete;
  SceneHUD_c& operator=(const SceneHUD_c&) = delete;

  void UseWindow(os::SdlWindow* window) override;
  bool Load(std::string& error) override;
  void Draw(float time, int width, int height) override;

 private:
  void ShowScreens();

  bool m_printCalls;
  uikit::MovieRegistry m_registry;
  os::SdlWindow* m_window = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  qvl::DXInputSystem_c* m_input = nullptr;
  std::unique_ptr<HUDFakes_c> m_fakes;
  IMMessage m_message;
  float m_lastTime = 0;
};

}  // namespace vorsk_view
