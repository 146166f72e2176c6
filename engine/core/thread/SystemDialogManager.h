// The queue of system dialogs: dialogs run one at a time in queue order; any
// thread may queue one, the main thread's update runs them.
#pragma once

#include "engine/core/thread/BlockingQueue.h"
#include "engine/core/thread/EngineSystem.h"

namespace qvl {

class SystemDialog_c {
 public:
  SystemDialog_c() = default;
  SystemDialog_c(const SystemDialog_c&) = delete;
  SystemDialog_c& operator=(const SystemDialog_c&) = delete;
  virtual ~SystemDialog_c() = default;
  // Shows the dialog; false to be tried again at the next update.
  virtual bool Start() = 0;
  // Looks at the dialog once per update; sets closed when the user closed it.
  virtual void Poll() = 0;
  // Called once after the dialog was closed.
  virtual void OnClosed() {}

  bool started = false;
  bool closed = false;
  bool finished = false;
};

class SystemDialogManager_c : public TEngineSystem_c<SystemDialogManager_c> {
 public:
  // Makes the manager and registers it for per-frame update.
  static SystemDialogManager_c* Create();
  SystemDialogManager_c() = default;
  ~SystemDialogManager_c() override;

  // Takes the dialog; any thread may queue.
  void QueueDialog(SystemDialog_c* dialog);
  void Update(float dt) override;
  // Deletes the current dialog and every queued one.
  void Shutdown() override;

  SystemDialog_c* GetCurrent() const { return m_current; }

 private:
  SystemDialog_c* m_current = nullptr;
  BlockingQueue_c<SystemDialog_c*> m_queue;
};

}  // namespace qvl
