// QVLConfirmDialogInterface_c: the screen every message box shows on. It
// shows one request at a time, keeps the box's completion callback, and
// when the movie reports the box closed tells the callback the answer (the
// pressed button's value, or a cancel) and hides.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/ui/QVLScaleformInterface.h"
#include "game/ui/dialogs/MessageBoxCallback.h"
#include "game/ui/dialogs/MessageBoxRequest.h"

class QVLConfirmDialogInterface_c : public qvl::QVLScaleformInterface_c {
 public:
  static constexpr const char* kMoviePath = "QVLInterfaces/GenericOptionsDlg/GenericOptionsDlg.gfx";

  // Shows the request; the screen owns the callback (may be null).
  void StartBox(const MessageBoxRequest& request, MessageBoxCallback* callback);
  bool HasCallback() const { return m_callback != nullptr; }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnMovieLoaded() override;
  void SetupInput() override;

 private:
  std::unique_ptr<MessageBoxCallback> m_callback;
  bool m_cancelled = false;
  std::int32_t m_result = 0;
};
