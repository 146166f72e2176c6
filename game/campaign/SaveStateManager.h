// SaveStateManager_c: the small state machine of a blocking save or load.
// The store reports how an operation ended; Update then applies the pending
// state and says what the caller must do next. No dialog exists yet, so an
// error takes the dialogs' default answer: give up and go back to idle.
#pragma once

#include <cstdint>
#include <string>

class SaveStateManager_c {
 public:
  enum State_e : std::int32_t {
    kNone = 0,
    kIdle = 1,
    kLoading = 2,
    kLoaded = 3,
    kSaving = 4,
    kSaved = 5,
    kDeviceFull = 6,
    kLoadFailed = 7,
    kNoData = 9,
    kSaveFailed = 10,
  };
  enum Action_e : std::int32_t { kNoAction = 0, kDeleteThenSave = 1, kSave = 2, kLoad = 3 };

  explicit SaveStateManager_c(const char* name) : m_name(name ? name : "") {}

  // Store result 0 loaded, 1 no such save, anything else a failed load.
  void OnLoadFinished(std::int32_t result);
  // Store result 0 saved (idle again), 3 the device is full, anything else
  // a failed save.
  void OnSaveFinished(std::int32_t result);
  // False while the store is busy, or when nothing is pending and the
  // current state is one that needs no step.
  bool NeedsUpdate() const;
  // Applies the pending state, runs the current state's step and returns
  // the action the caller carries out.
  Action_e Update();

  std::int32_t GetState() const { return m_state; }
  void SetState(std::int32_t state) { m_state = state; }
  std::int32_t GetPendingState() const { return m_pending; }
  bool GetRetry() const { return m_retry; }
  const std::string& GetName() const { return m_name; }

 private:
  std::int32_t m_state = kIdle;
  std::int32_t m_pending = kNone;
  std::string m_name;
  bool m_retry = false;
};
