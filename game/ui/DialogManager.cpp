/*
 * Turns box requests from other code into one modal box at a time. A request waits in a
 * mutex-guarded queue until Update finds no box up; ShowRequest then hands it to the confirm
 * dialog, keeps it as a text box, or answers it as cancelled when neither can show it.
 * OnDialogClosed is the counterpart of ShowRequest and gives input and camera back once the queue
 * is empty. Popups are held by handle, 0 meaning none, so a movie that fails to load leaves the
 * manager running without that screen.
 */
#include "game/ui/DialogManager.h"

#include <utility>

#include "engine/input/InputInterfaceSystem.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/match/VorskManager.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/ui/HUDManager.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/MenuPage.h"
#include "game/ui/dialogs/TextEntryInterface.h"
#include "game/ui/menus/LoadSaveInterface.h"
#include "game/ui/menus/QVLConfirmDialogInterface.h"
#include "platform/os/DebugLog.h"

namespace {

constexpr std::int32_t kHUDInputGroup = 2;

// The screen made (or found) under the name with its movie loaded and put
// on the layer; its handle, 0 (nothing kept) when the movie does not load.
template <typename T>
std::uint32_t createPopup(const char* name, std::uint32_t layer, T** out) {
  *out = nullptr;
  qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance();
  if (!ui) return 0;
  T* screen = nullptr;
  const std::uint32_t handle = ui->CreateInterface(name, &screen);
  // A failed load gives the handle back and leaves *out null, so callers can test either the
  // handle or the pointer.
  if (!screen->Load(nullptr)) {
    ui->ReleaseHandle(handle);
    return 0;
  }
  getInterfaceLayerManager()->SetLayer(handle, layer);
  *out = screen;
  return handle;
}

// Zeroes the caller's handle, which makes a second release of the same popup do nothing.
void releasePopup(std::uint32_t& handle) {
  if (handle == 0) return;
  // After the UI system's own shutdown nothing is left to let go of.
  if (qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance()) {
    getInterfaceLayerManager()->RemoveInterface(handle);
    ui->ReleaseHandle(handle);
  }
  handle = 0;
}

qvl::InputInterfaceSystem_c* inputSystem() { return qvl::InputInterfaceSystem_c::GetInstance(); }

void setCameraControl(bool enabled) {
  if (GameRenderView_c* view = GameRenderView_c::GetInstance())
    view->SetCursorEnabled(enabled);
}

// The boxes' hold on the multiplayer indicator, unless the match locks it.
void setIndicatorState(std::uint32_t priority) {
  VorskManager* match = VorskManager::getInstance();
  if (match && match->indicatorLock) return;
  if (HUDManager_c* hud = getHUDManager()) hud->SetMPIndicatorState(MPIndicatorState{true, priority, 0});
}

}  // namespace

DialogManager_c* DialogManager_c::Create() {
  DialogManager_c* manager = new DialogManager_c();
  manager->m_queue.reserve(10);
  LoadSaveInterface_c* spinner = nullptr;
  // The spinner is only ever made here. If its movie does not load, the manager is still created
  // and ShowSaveSpinner returns null from then on.
  manager->m_spinnerHandle = createPopup("LoadSaveInterface_c", kSpinnerLayer, &spinner);
  manager->Register(true);
  return manager;
}

// Shutdown may have run before; with the handles at 0 and the queue empty, the second run finds
// nothing to release.
DialogManager_c::~DialogManager_c() { Shutdown(); }

void DialogManager_c::CreateConfirmDialog() {
  if (m_confirmDialog) return;
  m_confirmHandle = createPopup("QVLConfirmDialogInterface_c", kConfirmLayer, &m_confirmDialog);
}

// Takes ownership of the callback at once and copies the request, so callers may pass a local one.
// Nothing is shown here; that waits for Update.
void DialogManager_c::QueueRequest(MessageBoxCallback* callback, const MessageBoxRequest& request) {
  std::lock_guard<std::mutex> lock(m_queueMutex);
  m_queue.push_back(Entry_s{std::unique_ptr<MessageBoxCallback>(callback), request});
}

std::size_t DialogManager_c::GetQueuedCount() const {
  std::lock_guard<std::mutex> lock(m_queueMutex);
  return m_queue.size();
}

LoadSaveInterface_c* DialogManager_c::ShowSaveSpinner(bool show) {
  qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance();
  if (!ui || m_spinnerHandle == 0) return nullptr;
  auto* spinner = static_cast<LoadSaveInterface_c*>(ui->GetInterface(m_spinnerHandle, false));
  if (spinner) spinner->Show(show);
  return spinner;
}

void DialogManager_c::ShowTextEntry(TextEntryCallback* callback, const TextEntryRequest& request) {
  // Owns the callback until StartBox takes it over, so the early return below frees it after its
  // one call.
  std::unique_ptr<TextEntryCallback> owned(callback);
  qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance();
  TextEntryInterface_c* popup = nullptr;
  if (ui && m_textEntryHandle != 0)
    popup = static_cast<TextEntryInterface_c*>(ui->GetInterface(m_textEntryHandle, false));
  if (!popup) m_textEntryHandle = createPopup("TextEntryInterface_c", kTextEntryLayer, &popup);
  if (!popup) {
    // Without the popup the entry ends at once with the text unchanged.
    if (owned) owned->call(true, request.initialText.Data());
    return;
  }
  popup->StartBox(owned.release(), request);
}

void DialogManager_c::Update(float) {
  // A text box stays up until AnswerTextBox takes it, and the queue waits behind it.
  if (m_textBox) return;
  if (m_confirmDialog && m_confirmDialog->IsVisible()) {
    // Other code may raise the input level while the box is up. The new level becomes the one to
    // restore and input is shut off again: if 2 was saved and 3 is set meanwhile, 3 comes back at
    // the end.
    if (qvl::InputInterfaceSystem_c* input = inputSystem(); input && input->activeLevel != 0) {
      m_savedInputLevel = input->activeLevel;
      input->activeLevel = 0;
    }
    return;
  }
  // The entry is moved out under the lock but shown after it is released. ShowRequest can reach
  // OnDialogClosed, which locks the same non-recursive mutex through GetQueuedCount, and a
  // callback may queue another box.
  Entry_s entry;
  {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_queue.empty()) return;
    entry = std::move(m_queue.front());
    m_queue.erase(m_queue.begin());
  }
  ShowRequest(std::move(entry.callback), entry.request);
}

void DialogManager_c::ShowRequest(std::unique_ptr<MessageBoxCallback> callback,
                                  const MessageBoxRequest& request) {
  // Tried again for each box as long as the dialog is missing, so an earlier failed load is not
  // final.
  CreateConfirmDialog();
  if (!m_confirmDialog && m_textBoxes) {
    // Text boxes leave camera and input level alone and only count as an open dialog.
    m_textBox = std::make_unique<Entry_s>(Entry_s{std::move(callback), request});
    if (VorskManager* match = VorskManager::getInstance())
      match->setOpenDialogCount(match->getOpenDialogCount() + 1);
    return;
  }
  if (!m_confirmDialog) {
    // Nowhere to show it: the box counts as cancelled, so that its caller
    // does not wait for ever.
    os::debugLogLine("message box not shown: \"%s\": \"%s\"", request.title.Resolve().c_str(),
                     request.message.Resolve().c_str());
    // With no callback there is nothing to call, so the bookkeeping is run directly.
    if (callback)
      callback->call(true, 0);
    else
      OnDialogClosed();
    return;
  }
  setCameraControl(false);
  m_confirmDialog->StartBox(request, callback.release());
  if (qvl::InputInterfaceSystem_c* input = inputSystem()) {
    // Saved only when nothing is held (-1). With level 2 active, the first box saves 2 and sets 0;
    // a second box following it would otherwise save that 0 and input would stay off after the
    // last answer.
    if (m_savedInputLevel == -1) m_savedInputLevel = input->activeLevel;
    input->activeLevel = 0;
  }
  setIndicatorState(0);
  if (VorskManager* match = VorskManager::getInstance())
    match->setOpenDialogCount(match->getOpenDialogCount() + 1);
}

void DialogManager_c::AnswerTextBox(bool cancelled, std::int32_t result) {
  // The callback may queue the next box; the box is let go of first.
  std::unique_ptr<Entry_s> box = std::move(m_textBox);
  if (!box) return;
  if (box->callback)
    box->callback->call(cancelled, result);
  else
    OnDialogClosed();
}

void DialogManager_c::OnDialogClosed() {
  // With another box waiting, camera and input stay locked, so control does not flicker back
  // between two boxes.
  if (GetQueuedCount() == 0) {
    // -1 means no level was taken, as after a text box; the indicator then gets the HUD's group
    // and the input level is not touched.
    if (m_savedInputLevel != -1) {
      if (qvl::InputInterfaceSystem_c* input = inputSystem()) input->activeLevel = m_savedInputLevel;
      setIndicatorState(static_cast<std::uint32_t>(m_savedInputLevel));
      m_savedInputLevel = -1;
    } else {
      setIndicatorState(kHUDInputGroup);
    }
    setCameraControl(true);
  }
  // Runs for each closed box, even with more queued; the test keeps the count from going below
  // zero.
  if (VorskManager* match = VorskManager::getInstance(); match && match->getOpenDialogCount() > 0)
    match->setOpenDialogCount(match->getOpenDialogCount() - 1);
}

// Boxes still queued or shown as text are destroyed without an answer: their callbacks are not
// called.
void DialogManager_c::Shutdown() {
  {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    while (!m_queue.empty()) m_queue.pop_back();
  }
  releasePopup(m_spinnerHandle);
  releasePopup(m_textEntryHandle);
  releasePopup(m_confirmHandle);
  // The pointer refers to the screen whose handle was just released, so it must not outlive it.
  m_confirmDialog = nullptr;
  m_textBox.reset();
}

void showPageOkMessageBox(MenuPage_c* page, std::uint32_t titleId, std::uint32_t messageId) {
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if (!dialogs) return;
  MessageBoxRequest request;
  request.title.id = titleId;
  request.message.id = messageId;
  request.addButton(static_cast<std::int32_t>(kStrOk), kStrOk);
  // The default result is the same value as the only button's.
  request.defaultResult = static_cast<std::int32_t>(kStrOk);
  MessageBoxCallback* callback = nullptr;
  // Without a page the box is still queued, with a null callback, and its answer goes nowhere.
  if (page) {
    callback = new MessageBoxCallback(page->refList(), [page](bool cancelled, std::int32_t result) {
      page->OnPopupClosed(cancelled, result);
    });
  }
  dialogs->QueueRequest(callback, request);
}
