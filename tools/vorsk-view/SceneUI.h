// The "ui" scene: a test card of the UI kit on our renderer, one movie of
// its own over the stage: solid and vertex-colour fills, an image, text in
// three sizes and both weights, aligned and wrapped, colour transforms,
// blend modes and the widgets (buttons, a toggle, a slider, an option row,
// a text field, a progress bar, a popup and an image area), with the focus
// on the first button. In a window the keyboard and the pointer reach the
// movie through the input system: the arrows move the focus, Enter uses
// the focused widget, Escape raises the card's back call; with printCalls
// every call the movie raises is written to stdout.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/MovieRegistry.h"
#include "tools/vorsk-view/ViewScene.h"

namespace qvl {
class DXInputSystem_c;
class InputInterfaceSystem_c;
class ScaleformSystem_c;
}  // namespace qvl

namespace vorsk_view {

class SceneUI_c : public ViewScene_c {
 public:
  // The card's movie path, and the call its back key raises.
  static constexpr const char* kMoviePath = "QVLInterfaces/Viewer/TestCard.gfx";
  static constexpr const char* kBackCall = "CARD_BACK";

  explicit SceneUI_c(bool printCalls);
  ~SceneUI_c() override;
  SceneUI_c(const SceneUI_c&) = delete;
  SceneUI_c& operator=(const SceneUI_c&) = delete;

  void UseWindow(os::SdlWindow* window) override;
  bool Load(std::string& error) override;
  void Draw(float time, int width, int height) override;

 private:
  bool m_printCalls;
  uikit::MovieRegistry m_registry;
  os::SdlWindow* m_window = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  qvl::DXInputSystem_c* m_input = nullptr;
  std::unique_ptr<qvl::InputInterfaceSystem_c> m_events;
  std::uint32_t m_handle = 0;
  float m_lastTime = 0;
};

}  // namespace vorsk_view
