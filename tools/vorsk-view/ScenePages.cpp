/*
 * Runs a page manager over three small pages and draws them with either the screens renderer or
 * the text renderer. Load picks the renderer, registers a factory for each page and goes to the
 * first; Step lets the manager update against the renderer, and Draw puts input before it and
 * drawing after it. The pages share one class and differ by their index into kPages, whose hashes
 * serve both as registration keys and as link targets. The UI system exists only in the screens
 * mode, so its uses are guarded.
 */
#include "tools/vorsk-view/ScenePages.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "engine/core/string/NameHash.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/RenderInterface.h"
#include "engine/input/DXInputSystem.h"
#include "engine/input/InputInterfaceSystem.h"
#include "engine/system/Localisation.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/ui/FrontEndScreenRenderer.h"
#include "game/ui/FrontEndTextRenderer.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/PageManager.h"
#include "game/ui/menus/FrontEndScreens.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/os/sdl/SdlWindow.h"
#include "tools/vorsk-view/ViewerUI.h"

namespace vorsk_view {

namespace {

constexpr float kSettleSeconds = 1.0f;
constexpr float kSettleStep = 1.0f / 30.0f;
constexpr int kFrontEndGroup = 1;
constexpr const char* kFontName = "Textures/Arial_11.fnt";

struct PageInfo {
  const char* name;
  std::uint32_t hash;
};

// The first and third are list-menu pages of the screens table; the second
// has no screen of its own.
const PageInfo kPages[] = {
    {"first", PageManager_c::kMainMenuPage},
    {"second", qvl::constHashString("ViewerSecondPage")},
    {"third", qvl::constHashString("MultiplayerPage")},
};

class ViewerPage_c : public FrontEndPage_c {
 public:
  ViewerPage_c(PageManager_c* owner, int index, bool print)
      : FrontEndPage_c(owner), m_index(index), m_print(print) {}
  void OnEnter() override {
    Note(std::string("page ") + kPages[m_index].name);
    // A row for each other page: a link item, whose instance is the page
    // it leads to.
    for (int other = 0; other < 3; ++other) {
      if (other == m_index) continue;
      // The instance carries the target page's hash, whose bits survive the signed cast. On the
      // second page (index 1) the loop makes rows for the first and the third.
      AddTextItem(qvl::hashString(kPages[other].name), static_cast<std::int32_t>(kPages[other].hash),
                  (std::string("To the ") + kPages[other].name + " page").c_str());
    }
    SetText(qvl::hashString("TITLE"), (std::string("The ") + kPages[m_index].name + " page").c_str());
  }
  void OnLeave() override {}
  void OnBack() override {
    Note(std::string("back from ") + kPages[m_index].name);
    // The first page is the root: back is printed there but leads nowhere.
    if (m_index != 0) GetOwner()->GotoPage(kPages[0].hash);
  }

 private:
  void Note(const std::string& line) const {
    if (!m_print) return;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
  int m_index;
  bool m_print;
};

}  // namespace

ScenePages_c::ScenePages_c(bool printCalls, bool text) : m_printCalls(printCalls), m_text(text) {}

ScenePages_c::~ScenePages_c() {
  // The pages and their screens go while the UI system is there.
  m_pages.reset();
  m_renderer.reset();
  destroyInterfaceLayerManager();
  delete m_ui;
  m_events.reset();
  delete m_input;
  m_texts.reset();
}

void ScenePages_c::UseWindow(os::SdlWindow* window) { m_window = window; }

bool ScenePages_c::Load(std::string& error) {
  if (!qvl::Localisation_c::GetInstance()) {
    // Texts are made only when none exist yet, and m_texts stays empty otherwise, so the
    // destructor frees just what this scene created.
    m_texts.reset(qvl::Localisation_c::Create());
    m_texts->SetBasePath("Language");
    if (!m_texts->Init(qvl::LANGUAGE_EN_GB) || !m_texts->AddTable("ui")) {
      error = "the English texts cannot be read";
      return false;
    }
  }
  SDL_Window* window = m_window ? m_window->GetSdlWindow() : nullptr;
  // A hidden window gets no input: m_input and m_events stay null and Draw skips them.
  if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) == 0) {
    m_input = qvl::DXInputSystem_c::Create(new input::SdlInput(window));
    m_events.reset(qvl::InputInterfaceSystem_c::Create());
  }
  if (m_text) {
    // The font is set through the concrete type, before the pointer moves into the base-class
    // member.
    auto text = std::make_unique<FrontEndTextRenderer_c>();
    text->SetFont(kFontName, kFrontEndGroup);
    m_renderer = std::move(text);
  } else {
    m_ui = startViewerUI(m_registry, m_printCalls ? makePrintingCalls() : nullptr, error);
    // Failure is told by the error text, so error must be empty when Load is called.
    if (!error.empty()) return false;
    registerFrontEndScreens();
    m_renderer = std::make_unique<FrontEndScreenRenderer_c>();
  }
  m_pages = std::make_unique<PageManager_c>();
  for (int i = 0; i < 3; ++i) {
    const bool print = m_printCalls;
    // The factory can run after the loop has moved on, so it captures the index and the flag by
    // value.
    m_pages->RegisterPage(kPages[i].hash, [i, print](PageManager_c& owner) {
      return std::make_unique<ViewerPage_c>(&owner, i, print);
    });
  }
  m_pages->GotoPage(kPages[0].hash);
  // About thirty steps without input let the first page appear before the first Draw.
  for (float t = 0; t < kSettleSeconds; t += kSettleStep) Step(kSettleStep);
  return true;
}

void ScenePages_c::Step(float dt) {
  // The pages update first, so that the screens and movies then advance with this frame's content.
  // The cast below gives null for the text renderer, which needs no time step here.
  m_pages->Update(*m_renderer);
  if (auto* screens = dynamic_cast<FrontEndScreenRenderer_c*>(m_renderer.get()))
    screens->AdvanceTime(dt);
  if (m_ui) m_ui->Update(dt);
}

void ScenePages_c::Draw(float time, int width, int height) {
  const float dt = time > m_lastTime ? time - m_lastTime : 0.0f;
  m_lastTime = time;
  if (m_input) m_input->Update(dt);
  if (m_events) m_events->Update(dt);
  Step(dt);
  if (m_ui) m_ui->DrawFrame();
  // The text renderer lays its lines out in the viewport.
  if (qvl::RenderInterface_c* render = qvl::GraphicsSystem_c::GetRenderInterface())
    render->SetViewport(0, width, 0, height, 0.0f, 1.0f);
  m_pages->Draw(*m_renderer);
}

}  // namespace vorsk_view
