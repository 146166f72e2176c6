/*
 * Runs one text entry along one of two paths. Show offers it to the store's overlay first; if that
 * takes it, the result comes back through OnGamepadTextInputDismissed, and otherwise UpdateEntry
 * edits wide-character buffers from key releases. Both paths leave the final text for GetText,
 * which hands it out, clears the entry and frees the buffers. m_active spans the entry, and a
 * non-null m_text marks the built-in path.
 */
#include "engine/input/VirtualKeyboard.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/string/Utf8.h"
#include "engine/input/InputSystem.h"
#include "engine/online/SteamNetworkManager.h"

namespace qvl {

namespace {

constexpr char16_t kFullStop = u'.';

// The store of the online service the program runs on, or null.
::online::Service* currentStore() {
  NetworkManager_c* network = NetworkManager_c::GetInstance();
  return network ? network->GetService() : nullptr;
}

// Cuts a terminated UTF-8 text to at most maxCharacters characters, never
// inside a character (a sequence running past the end goes too).
void cutUtf8(char* text, int maxCharacters) {
  const std::size_t size = std::strlen(text);
  std::size_t at = 0;
  for (int characters = 0; at < size && characters < maxCharacters; ++characters) {
    const std::size_t length =
        static_cast<std::size_t>(utf8SequenceLength(static_cast<unsigned char>(text[at])));
    // The position counts bytes while the loop counts characters: "é" takes two bytes, so "aé" cut
    // to one character ends at byte 1.
    if (at + length > size) break;
    at += length;
  }
  text[at] = '\0';
}

bool acceptable(std::uint16_t character, bool numbersOnly) {
  // Control characters, 0 included, and DEL are refused. A numeric entry takes digits and the full
  // stop, so a minus sign is refused too.
  if (character < 32 || character == 127) return false;
  return !numbersOnly || character == kFullStop || (character >= u'0' && character <= u'9');
}

}  // namespace

DXVirtualKeyboard_c::~DXVirtualKeyboard_c() {
  // Comes first so that the service keeps no pointer to a destroyed listener.
  StopListening();
  FreeBuffers();
}

void DXVirtualKeyboard_c::StopListening() {
  // The service goes with the network manager: only a service still there
  // is told.
  if (m_listeningTo && m_listeningTo == currentStore())
    m_listeningTo->UnregisterTextInputListener(this);
  m_listeningTo = nullptr;
}

void DXVirtualKeyboard_c::FreeBuffers() {
  delete[] m_text;
  delete[] m_savedText;
  delete[] m_title;
  // The nulls matter: GetText and UpdateEntry take a non-null m_text as a built-in entry, and a
  // second call here deletes nothing.
  m_text = m_savedText = m_title = nullptr;
  m_capacity = 0;
  m_length = 0;
  m_numbersOnly = false;
}

bool DXVirtualKeyboard_c::Show(const TextEntryRequest_s& request) {
  if (m_active) return true;
  const int maximumLength = std::max(request.maximumLength, 0);

  StopListening();
  ::online::Service* store = currentStore();
  // The registration lasts only while the overlay has the entry: a refusal takes it back below.
  if (store) store->RegisterTextInputListener(this);
  m_overlayShown = store && store->ShowGamepadTextInput(request.password != 0, request.title.Data(),
                                                        static_cast<unsigned>(maximumLength),
                                                        request.initialText.Data());
  if (m_overlayShown) {
    m_listeningTo = store;
    // A dismissal without a text gives back the initial text.
    std::memset(m_overlayText, 0, sizeof m_overlayText);
    std::strncpy(m_overlayText, request.initialText.Data(), kOverlayTextSize - 1);
    // The copy stops at 255 bytes, which can split a character. A two-byte character starting at
    // byte 254 has lost its second byte, so the text is cut back to 254 bytes.
    cutUtf8(m_overlayText, kOverlayTextSize - 1);
    m_overlayMaximumLength = maximumLength;
    m_overlayDismissed = false;
    m_active = true;
    return true;
  }
  if (store) store->UnregisterTextInputListener(this);

  // A built-in entry that ended without a GetText still owns its buffers.
  FreeBuffers();
  // One unit more for the terminator: a maximum of 20 gives 21, and a negative maximum, raised to
  // 0 above, gives 1.
  m_capacity = maximumLength + 1;
  const int titleSize = std::max(request.title.CharCount() + 1, m_capacity);
  m_text = new char16_t[m_capacity]();
  m_savedText = new char16_t[m_capacity]();
  m_title = new char16_t[titleSize]();
  request.initialText.ToWide(m_text, m_capacity);
  request.initialText.ToWide(m_savedText, m_capacity);
  request.title.ToWide(m_title, titleSize);
  m_length = static_cast<int>(std::char_traits<char16_t>::length(m_text));
  m_numbersOnly = request.kind == TextEntryRequest_s::kNumbersOnly;
  m_active = true;
  return true;
}

bool DXVirtualKeyboard_c::Hide() {
  StopListening();
  m_active = false;
  m_overlayShown = false;
  m_overlayDismissed = false;
  FreeBuffers();
  return true;
}

void DXVirtualKeyboard_c::OnGamepadTextInputDismissed(bool submitted) {
  if (!m_overlayShown || m_overlayDismissed) return;
  if (submitted && m_listeningTo) {
    char entered[kOverlayTextSize] = {};
    if (m_listeningTo->GetEnteredGamepadTextInput(entered, kOverlayTextSize)) {
      entered[kOverlayTextSize - 1] = '\0';
      // The overlay may hand back more than the entry allows.
      cutUtf8(entered, m_overlayMaximumLength);
      std::memcpy(m_overlayText, entered, sizeof m_overlayText);
    }
  }
  // m_active stays set until GetText collects the text, so the popup sees the entry as active up
  // to then.
  m_overlayDismissed = true;
}

bool DXVirtualKeyboard_c::GetText(TextString_c& out) {
  bool result = false;
  if (m_overlayShown && m_overlayDismissed) {
    out = m_overlayText;
    m_active = false;
    result = true;
  }
  if (m_text) {
    out.FromWide(m_text, static_cast<std::int32_t>(std::char_traits<char16_t>::length(m_text)));
    result = true;
  }
  if (m_active) return result;
  // The entry is over: its text is handed out once.
  StopListening();
  m_overlayShown = false;
  m_overlayDismissed = false;
  FreeBuffers();
  return result;
}

bool DXVirtualKeyboard_c::UpdateEntry() {
  if (!m_active) return false;
  if (m_overlayShown) return true;
  InputSystem_c* input = InputSystem_c::GetInstance();
  Keyboard_c* keyboard = input ? input->keyboard : nullptr;
  if (!keyboard || !m_text) return true;
  const Gamepad_c* pad = input->GetGamepad(0);

  if (keyboard->released[KEY_ESCAPE] || (pad && pad->pressed[PAD_B])) {
    std::memcpy(m_text, m_savedText, sizeof(char16_t) * static_cast<std::size_t>(m_capacity));
    m_length = static_cast<int>(std::char_traits<char16_t>::length(m_text));
    m_active = false;
  } else if (keyboard->released[KEY_RETURN] || keyboard->released[KEY_NUMPADENTER]) {
    m_active = false;
  } else if (keyboard->released[KEY_BACK] && m_length > 0) {
    m_text[--m_length] = 0;
  }
  // Keys let go in the frame that ended the entry type nothing into it.
  if (!m_active) return true;

  // Keys released in the same frame are added in key-code order. The loop stops at m_capacity - 1
  // characters to keep room for the terminator: with a capacity of 4, a fourth character is
  // dropped.
  for (int code = 0; code < Keyboard_c::kKeyCount && m_length < m_capacity - 1; ++code) {
    if (!keyboard->released[code]) continue;
    const std::uint16_t character = keyboard->KeyToChar(code);
    if (!acceptable(character, m_numbersOnly)) continue;
    m_text[m_length++] = static_cast<char16_t>(character);
    m_text[m_length] = 0;
  }
  return true;
}

}  // namespace qvl
