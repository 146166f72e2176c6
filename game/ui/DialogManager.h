// DialogManager_c: the engine system through which any part of the game
// asks the player something in a modal box. Callers queue a request with
// its completion callback, from any thread; each frame the manager shows
// the oldest on the confirm dialog when none is up. While boxes are up the
// camera is locked and the input level is 0; both come back when the last
// queued box is answered. It also owns the save spinner and lends the
// text-entry popup.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/thread/EngineSystem.h"
#include "game/ui/dialogs/MessageBoxCallback.h"
#include "game/ui/dialogs/MessageBoxRequest.h"

class LoadSaveInterface_c;
class MenuPage_c;
class QVLConfirmDialogInterface_c;
class TextEntryInterface_c;
struct TextEntryRequest;

class DialogManager_c : public qvl::TEngineSystem_c<DialogManager_c> {
 public:
  // Layers of the three popups.
  static constexpr std::uint32_t kSpinnerLayer = 0;
  static constexpr std::uint32_t kConfirmLayer = 1014;
  static constexpr std::uint32_t kTextEntryLayer = 10;

  // Creates the manager with its save spinner and registers it.
  static DialogManager_c* Create();
  ~DialogManager_c() override;

  // Makes the confirm dialog when it is missing.
  void CreateConfirmDialog();
  // Queues a box; the manager owns the callback (may be null).
  void QueueRequest(MessageBoxCallback* callback, const MessageBoxRequest& request);
  template <typename T, typename A>
  void QueueRequestFor(T* target, void (T::*member)(bool, std::int32_t, A), A argument,
                       const MessageBoxRequest& request) {
    QueueRequest(MessageBoxCallback::Bind(target, member, argument), request);
  }
  // The spinner, told to show or hide; null without one.
  LoadSaveInterface_c* ShowSaveSpinner(bool show);
  // Starts the text-entry popup (made on first use); it owns the callback.
  void ShowTextEntry(TextEntryCallback* callback, const TextEntryRequest& request);
  template <typename T, typename A>
  void ShowTextEntryFor(T* target, void (T::*member)(bool, const std::string&, A), A argument,
                        const TextEntryRequest& request) {
    ShowTextEntry(TextEntryCallback::Bind(target, member, argument), request);
  }

  void Update(float dt) override;
  // Drops the queued boxes and lets go of the three popups.
  void Shutdown() override;
  // The bookkeeping every answered box runs before its callback.
  void OnDialogClosed();

  // Without the confirm screen (a run without UI movies) the text page
  // renderer shows a box as text once it has asked for that; until then
  // such a box counts as cancelled.
  void SetTextBoxes(bool enabled) { m_textBoxes = enabled; }
  // The box shown as text; null when none is.
  const MessageBoxRequest* GetTextBox() const { return m_textBox ? &m_textBox->request : nullptr; }
  // Closes the box shown as text with the answer; the next box follows at
  // the next update.
  void AnswerTextBox(bool cancelled, std::int32_t result);

  std::size_t GetQueuedCount() const;
  std::int32_t GetSavedInputLevel() const { return m_savedInputLevel; }
  QVLConfirmDialogInterface_c* GetConfirmDialog() const { return m_confirmDialog; }

 private:
  struct Entry_s {
    std::unique_ptr<MessageBoxCallback> callback;
    MessageBoxRequest request;
  };

  DialogManager_c() = default;
  void ShowRequest(std::unique_ptr<MessageBoxCallback> callback, const MessageBoxRequest& request);

  std::vector<Entry_s> m_queue;
  std::int32_t m_savedInputLevel = -1;
  std::uint32_t m_spinnerHandle = 0;
  std::uint32_t m_textEntryHandle = 0;
  std::uint32_t m_confirmHandle = 0;
  QVLConfirmDialogInterface_c* m_confirmDialog = nullptr;
  bool m_textBoxes = false;
  std::unique_ptr<Entry_s> m_textBox;
  mutable std::mutex m_queueMutex;
};

// Queues an OK box over the page with the two text ids; its answer reaches
// the page's OnPopupClosed.
void showPageOkMessageBox(MenuPage_c* page, std::uint32_t titleId, std::uint32_t messageId);
