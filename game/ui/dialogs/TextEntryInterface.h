// TextEntryInterface_c: the popup a short line of text is typed into (a
// search code, a slot name). It shows the request's title and the text as
// it is typed on the input system's keyboard, and when the keyboard closes
// it hands the caller's callback the text and whether it is unchanged.
// While it is up the input level is 0.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/QVLScaleformInterface.h"
#include "game/ui/MenuPage.h"
#include "game/ui/dialogs/MessageBoxCallback.h"

class TextEntryInterface_c : public qvl::QVLScaleformInterface_c {
 public:
  static constexpr const char* kMoviePath = "QVLInterfaces/TextEntryPopup/TextEntryPopup.gfx";
  // Frames from the keyboard's closing to the box's closing and to the
  // callback.
  static constexpr int kCloseFrames = 5;

  // Starts an entry; the popup owns the callback (may be null). Without a
  // keyboard to type on the entry ends at once, unchanged.
  void StartBox(TextEntryCallback* callback, const TextEntryRequest& request);
  bool HasCallback() const { return m_callback != nullptr; }
  const std::string& GetInitialText() const { return m_initialText; }
  const std::string& GetCurrentText() const { return m_currentText; }
  // -1 while no entry closes.
  int GetCloseCountdown() const { return m_countdown; }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnMovieLoaded() override;
  void SetupInput() override;
  void OnUpdate(float dt) override;

 private:
  void SetBoxText();
  void Complete();

  std::unique_ptr<TextEntryCallback> m_callback;
  std::function<std::string(const std::string&)> m_filter;
  std::string m_initialText;
  std::string m_currentText;
  bool m_masked = false;
  bool m_cancelled = false;
  int m_countdown = -1;
  int m_savedInputLevel = -1;
};
