#include "game/ui/MenuPage.h"

#include "engine/input/InputSystem.h"
#include "engine/input/VirtualKeyboard.h"
#include "game/sound/SoundManager.h"

void MenuPage_c::PlayTransitionSound() {
  if (!m_transitionSound) return;
  if (SoundManager_c* sounds = SoundManager_c::GetInstance()) {
    sounds->PlayEffect({m_transitionSound});
  }
}

void MenuPage_c::Update() {
  if (!m_textTarget) return;
  qvl::InputSystem_c* input = qvl::InputSystem_c::GetInstance();
  qvl::VirtualKeyboard_c* keyboard = input ? input->VirtualKeyboard() : nullptr;
  if (!keyboard) {
    m_textTarget = nullptr;
    return;
  }
  qvl::TextString_c text;
  if (keyboard->GetText(text)) *m_textTarget = text;
  if (!keyboard->IsActive()) m_textTarget = nullptr;
}

void MenuPage_c::DeliverText(const char* text) {
  if (!m_textTarget) return;
  *m_textTarget = qvl::String_c(text ? text : "");
  m_textTarget = nullptr;
}
