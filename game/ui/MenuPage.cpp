/*
 * Each update first serves a pending text entry, then asks the script console for the connection
 * state and shows it. The text target is a borrowed pointer, so its string must outlive the entry
 * or the target must be reset. A relog message queues a box and then sends the owner to the main
 * menu.
 */
#include "game/ui/MenuPage.h"

#include <cstring>

#include "engine/core/string/NameHash.h"
#include "engine/input/InputSystem.h"
#include "engine/input/VirtualKeyboard.h"
#include "game/sound/SoundManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/PageManager.h"
#include "platform/script/Console.h"

void MenuPage_c::PlayTransitionSound() {
  if (!m_transitionSound) return;
  if (SoundManager_c* sounds = SoundManager_c::GetInstance()) {
    sounds->PlayEffect({m_transitionSound});
  }
}

void MenuPage_c::Update() {
  if (m_textTarget) {
    qvl::InputSystem_c* input = qvl::InputSystem_c::GetInstance();
    qvl::VirtualKeyboard_c* keyboard = input ? input->VirtualKeyboard() : nullptr;
    if (keyboard) {
      qvl::TextString_c text;
      // The text is read before the activity check, so what the keyboard still gives in the update
      // it closes reaches the target.
      if (keyboard->GetText(text)) *m_textTarget = text;
      if (!keyboard->IsActive()) m_textTarget = nullptr;
    } else {
      m_textTarget = nullptr;
    }
  }
  // A call that fails (no such function) answers the empty text: not
  // connected either.
  const char* answer = Con::executef("GetIsConnected");
  // Null, "" and "0" mean not connected; any other answer, such as "1", counts as connected.
  const bool connected = answer && *answer && std::strcmp(answer, "0") != 0;
  SetText(kConnectionText, connected ? "connected to HJ server" : "");
}

bool MenuPage_c::OnServerMessage(const char* name, const char* data) {
  if (!name || !data || qvl::hashString(name) != qvl::constHashString("LoggedOut") ||
      std::strcmp(data, "relog on") != 0)
    return false;
  if (DialogManager_c* dialogs = DialogManager_c::GetInstance()) {
    MessageBoxRequest request;
    request.title.id = kRelogTitle;
    request.message.id = kRelogMessage;
    request.addButton(static_cast<std::int32_t>(kRelogButton), kRelogButton);
    request.defaultResult = static_cast<std::int32_t>(kRelogButton);
    dialogs->QueueRequestFor(this, &MenuPage_c::OnRelogBoxClosed, 0, request);
  }
  GetOwner()->LeaveToMainMenu();
  return true;
}

// A null text is stored as empty. With the target cleared, a second delivery does nothing until a
// new one is set.
void MenuPage_c::DeliverText(const char* text) {
  if (!m_textTarget) return;
  *m_textTarget = qvl::String_c(text ? text : "");
  m_textTarget = nullptr;
}
