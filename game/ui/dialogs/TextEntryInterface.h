// TextEntryInterface_c: the popup a line of text is typed into. It shows
// the request's title and initial text and keeps the completion callback
// that is told the text when the entry ends.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/QVLScaleformInterface.h"
#include "game/ui/MenuPage.h"
#include "game/ui/dialogs/MessageBoxCallback.h"

class TextEntryInterface_c : public qvl::QVLScaleformInterface_c {
 public:
  static constexpr const char* kMoviePath = "QVLInterfaces/TextEntryPopup/TextEntryPopup.gfx";

  // Starts an entry; the popup owns the callback (may be null).
  void StartBox(TextEntryCallback* callback, const TextEntryRequest& request);
  bool HasCallback() const { return m_callback != nullptr; }
  const std::string& GetInitialText() const { return m_initialText; }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }

 private:
  std::unique_ptr<TextEntryCallback> m_callback;
  std::string m_initialText;
  std::string m_currentText;
};
