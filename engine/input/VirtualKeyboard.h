// qvl::VirtualKeyboard_c: one line of text entry for a popup (a name, a
// search, a number). The popup shows a request, then reads the text each
// frame until the entry ends. The base class has no keyboard at all.
// qvl::DXVirtualKeyboard_c first offers the entry to the store's text-input
// overlay; without it, it edits the text itself from key releases:
// printable characters are added, Backspace deletes, Enter accepts, Escape
// or the pad's B button cancels back to the initial text.
#pragma once

#include "engine/core/string/TextString.h"
#include "platform/online/Service.h"

namespace qvl {

struct TextEntryRequest_s {
  static constexpr int kNumbersOnly = 1;

  int kind = 0;
  int password = 0;  // non-zero: the overlay hides the text
  TextString_c title;
  TextString_c initialText;
  int maximumLength = 256;  // characters
};

class VirtualKeyboard_c {
 public:
  virtual ~VirtualKeyboard_c() = default;

  virtual bool Show(const TextEntryRequest_s& request) {
    (void)request;
    return false;
  }
  virtual bool Hide() { return false; }
  virtual bool IsActive() const { return false; }
  virtual bool GetText(TextString_c& out) {
    (void)out;
    return false;
  }
  // Once per frame, from the input system.
  virtual void Update() { UpdateEntry(); }
  virtual bool UpdateEntry() { return true; }
};

class DXVirtualKeyboard_c : public VirtualKeyboard_c, private ::online::TextInputListener {
 public:
  DXVirtualKeyboard_c() = default;
  ~DXVirtualKeyboard_c() override;
  DXVirtualKeyboard_c(const DXVirtualKeyboard_c&) = delete;
  DXVirtualKeyboard_c& operator=(const DXVirtualKeyboard_c&) = delete;

  // Starts an entry; true, and nothing changes, while one is active.
  bool Show(const TextEntryRequest_s& request) override;
  // Ends the entry and frees its text.
  bool Hide() override;
  bool IsActive() const override { return m_active; }
  // The entry's text: false while the overlay is up; during built-in editing
  // the current text; on the first call after the entry ended its final
  // text, after which the entry's text is freed.
  bool GetText(TextString_c& out) override;
  // One frame of built-in editing from the keyboard's released keys and the
  // pad's pressed buttons; false when no entry is active.
  bool UpdateEntry() override;

 private:
  static constexpr int kOverlayTextSize = 256;

  void OnGamepadTextInputDismissed(bool submitted) override;
  void FreeBuffers();
  void StopListening();

  char16_t* m_text = nullptr;
  char16_t* m_savedText = nullptr;
  char16_t* m_title = nullptr;
  int m_capacity = 0;  // maximum length + 1
  int m_length = 0;
  bool m_active = false;
  bool m_overlayShown = false;
  bool m_overlayDismissed = false;
  int m_overlayMaximumLength = 0;
  char m_overlayText[kOverlayTextSize] = {};
  // The service whose overlay took the entry, while it may still report.
  ::online::Service* m_listeningTo = nullptr;
  bool m_numbersOnly = false;
};

}  // namespace qvl
