/*
 * Runs queued dialogs through start, poll, close and delete, taking at most one of these
 * transitions per Update. The flags on the dialog hold its state between updates, and the manager
 * owns a dialog from QueueDialog until it deletes it.
 */
#include "engine/core/thread/SystemDialogManager.h"

namespace qvl {

SystemDialogManager_c* SystemDialogManager_c::Create() {
  SystemDialogManager_c* manager = new SystemDialogManager_c();
  manager->Register(true);
  return manager;
}

SystemDialogManager_c::~SystemDialogManager_c() {
  Shutdown();
}

void SystemDialogManager_c::QueueDialog(SystemDialog_c* dialog) {
  if (dialog) m_queue.Push(dialog);
}

void SystemDialogManager_c::Update(float /*dt*/) {
  if (!m_current) {
    if (m_queue.Count() == 0 || !m_queue.TryPop(m_current)) return;
    m_current->started = m_current->Start();
    return;
  }
  if (!m_current->started) {
    m_current->started = m_current->Start();
    return;
  }
  m_current->Poll();
  if (m_current->closed && !m_current->finished) {
    m_current->OnClosed();
    m_current->finished = true;
    return;
  }
  // Reached one update after OnClosed; the next queued dialog starts an update later still.
  if (m_current->finished) {
    delete m_current;
    m_current = nullptr;
  }
}

void SystemDialogManager_c::Shutdown() {
  delete m_current;
  m_current = nullptr;
  SystemDialog_c* queued;
  while (m_queue.TryPop(queued)) delete queued;
}

}  // namespace qvl
