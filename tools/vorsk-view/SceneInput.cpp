/*
 * Shows what the input system makes of a window's devices. Load opens a font, sets the input
 * system on an SDL back end, subscribes Receive to the event records and binds six actions; Draw
 * then updates both systems and paints typed text, action states and recent records. Receive and
 * Draw hand their lines to Note, which prints them on request and keeps a short backlog. UseWindow
 * must come before Load, and Draw needs a Load that succeeded.
 */
#include "tools/vorsk-view/SceneInput.h"

#include <cstdio>

#include "engine/graphics/FontSystem.h"
#include "engine/input/DXInputSystem.h"
#include "engine/input/InputInformation.h"
#include "engine/input/InputInterfaceSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/os/sdl/SdlWindow.h"

namespace vorsk_view {

namespace {

constexpr std::size_t kShownLines = 24;
// Receive is registered at this level and Load makes the same level the active one, so the two
// uses have to agree.
constexpr int kLevel = 2;

// kActionCount sizes the name table and the set handed to the event system; a new action goes
// before it, with its name at the same position.
enum Action_e { kConfirm, kBack, kUp, kDown, kLeft, kRight, kActionCount };
const char* const kActionNames[kActionCount] = {"confirm", "back", "up", "down", "left", "right"};

// The actions' keys: scan codes, W, S, A and D by their positions.
void BindActions(qvl::InputActionSet_c& actions) {
  qvl::InputToActionMap_c keys(1);
  // Each pair is an action and a key. Twelve pairs give every action two keys, such as 0x11 (W)
  // and the up arrow for kUp.
  const int bindings[][2] = {
      {kConfirm, qvl::KEY_RETURN}, {kConfirm, qvl::KEY_NUMPADENTER}, {kBack, qvl::KEY_ESCAPE},
      {kBack, qvl::KEY_BACK},      {kUp, 0x11},                      {kUp, qvl::KEY_UP},
      {kDown, 0x1F},               {kDown, qvl::KEY_DOWN},           {kLeft, 0x1E},
      {kLeft, qvl::KEY_LEFT},      {kRight, 0x20},                   {kRight, qvl::KEY_RIGHT}};
  for (const auto& binding : bindings) keys.AddBinding(binding[0], binding[1], 0, 0.0f);
  qvl::InputToActionMap_c mouse(2);
  mouse.AddBinding(kConfirm, qvl::MOUSE_LEFT, 0, 0.0f);
  actions.SetKeyboardMap(keys);
  actions.SetMouseMap(mouse);
  for (int action = 0; action < kActionCount; ++action) actions.DeclareDigital(action, 0, 0);
  actions.keyboardEnabled = true;
  actions.mouseEnabled = true;
}

}  // namespace

SceneInput_c::~SceneInput_c() {
  // The event system holds pointers to this scene and to m_actions, so both are withdrawn before
  // it is deleted. After a failed Load it may not exist.
  if (m_events) {
    qvl::InputInterfaceSystem_c::RemoveCallersOf(this, qvl::InputInterfaceSystem_c::kNoLevel);
    m_events->SetActionSet(nullptr, 0);
  }
  delete m_events;
  delete m_input;
  if (m_font) m_font->Release();
}

bool SceneInput_c::Load(std::string& error) {
  if (!m_window || !m_window->GetSdlWindow()) {
    error = "the input scene needs a window (--window)";
    return false;
  }
  m_font = new qvl::Font_c();
  // The reference is taken before loading, so the destructor's Release matches it even when the
  // font fails to load.
  m_font->AddRef();
  if (!m_font->LoadFromFile("Fonts/Courier New_10.fnt") || !m_font->GetMaterial()) {
    error = "the font Fonts/Courier New_10.fnt cannot be read";
    return false;
  }
  m_input = qvl::DXInputSystem_c::Create(new input::SdlInput(m_window->GetSdlWindow()));
  m_events = qvl::InputInterfaceSystem_c::Create();
  // Every record of every device, the digital and the analogue ones.
  for (const bool analogue : {false, true}) {
    m_events->AddCaller(this, &SceneInput_c::Receive, kLevel, qvl::INPUT_DEVICE_ANY, -1,
                        qvl::INPUT_TYPE_ANY, analogue);
  }
  m_events->activeLevel = kLevel;
  BindActions(m_actions);
  m_events->SetActionSet(&m_actions, kActionCount);
  return true;
}

void SceneInput_c::Note(const std::string& line) {
  if (m_printEvents) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
  m_lines.push_back(line);
  while (m_lines.size() > kShownLines) m_lines.pop_front();
}

void SceneInput_c::Receive(const qvl::InputInformation_c* event) {
  char line[160];
  std::snprintf(line, sizeof(line), "event %d %d %d %g %g %g", event->device, event->type,
                event->index, static_cast<double>(event->value), static_cast<double>(event->x),
                static_cast<double>(event->y));
  Note(line);
}

void SceneInput_c::Draw(float time, int /*width*/, int /*height*/) {
  const float dt = time > m_lastTime ? time - m_lastTime : 0.0f;
  m_lastTime = time;
  m_input->Update(dt);
  m_events->Update(dt);
  if (m_input->typedText.Length() > 0) {
    // The piece is copied before the buffer is emptied; m_typed collects the pieces, while Note
    // gets just the new one.
    const std::string typed = m_input->typedText.Data();
    m_input->typedText = "";
    m_typed += typed;
    Note("typed " + typed);
  }
  qvl::FontSystem_c* fonts = qvl::FontSystem_c::GetInstance();
  const int lineHeight = m_font->GetLineHeight() + 2;
  fonts->DrawText(16, 12, 0xFFFFFF80u, m_font, qvl::FontSystem_c::kAlignLeft,
                  ("typed: " + m_typed).c_str());
  std::string states = "actions:";
  for (int action = 0; action < kActionCount; ++action) {
    states += std::string(" ") + kActionNames[action] +
              ((m_actions.GetDigital(action) & qvl::ACTION_HELD) ? " held" : " -");
  }
  fonts->DrawText(16, 12 + lineHeight, 0xFF80FFFFu, m_font, qvl::FontSystem_c::kAlignLeft,
                  states.c_str());
  // One row stays empty above the records: at a line height of 16 the headings sit at 12 and 28
  // and the list starts at 60.
  int y = 12 + 3 * lineHeight;
  for (const std::string& line : m_lines) {
    fonts->DrawText(16, y, 0xFFFFFFFFu, m_font, qvl::FontSystem_c::kAlignLeft, line.c_str());
    y += lineHeight;
  }
}

}  // namespace vorsk_view
