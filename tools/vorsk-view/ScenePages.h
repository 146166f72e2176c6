// The "pages" scene: a page manager over three pages of its own, shown by
// the front end's screens renderer on our screens (the first and third on
// the list menu, the second, which has no screen, on the basic text list)
// or, with text, by the text page renderer. Each page's rows lead to the
// other two; back leads to the first. In a window the keyboard and the
// pointer reach the screens, or the text renderer, through the input
// system; with printCalls every page entered ("page NAME"), every page
// backed out of and every call the movies raise is written to stdout.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/MovieRegistry.h"
#include "tools/vorsk-view/ViewScene.h"

namespace qvl {
class DXInputSystem_c;
class InputInterfaceSystem_c;
class Localisation_c;
class ScaleformSystem_c;
}  // namespace qvl

class PageManager_c;
class PageRenderer_c;

namespace vorsk_view {

class ScenePages_c : public ViewScene_c {
 public:
  ScenePages_c(bool printCalls, bool text);
  ~ScenePages_c() override;
  ScenePages_c(const ScenePages_c&) = delete;
  ScenePages_c& operator=(const ScenePages_c&) = delete;

  void UseWindow(os::SdlWindow* window) override;
  bool Load(std::string& error) override;
  void Draw(float time, int width, int height) override;

 private:
  void Step(float dt);

  bool m_printCalls;
  bool m_text;
  uikit::MovieRegistry m_registry;
  os::SdlWindow* m_window = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  qvl::DXInputSystem_c* m_input = nullptr;
  std::unique_ptr<qvl::InputInterfaceSystem_c> m_events;
  std::unique_ptr<qvl::Localisation_c> m_texts;
  std::unique_ptr<PageManager_c> m_pages;
  std::unique_ptr<PageRenderer_c> m_renderer;
  float m_lastTime = 0;
};

}  // namespace vorsk_view
