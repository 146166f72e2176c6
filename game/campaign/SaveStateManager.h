// SaveStateManager_c: the state machine every user of the save-game store
// owns. The store's completions only set a pending state (they may run on a
// job worker); Update, on the main thread, applies it, asks the player what
// to do about a failure (SaveProblemMessages) and says which operation the
// owner carries out next.
#pragma once

#include <cstdint>
#include <string>

// The store's result codes as the save states read them; any other value
// is an unknown failure.
enum eSaveGameErrorCode : std::int32_t {
  eSaveGameErrorCodeOK = 0,
  eSaveGameErrorCodeNoData = 1,
  eSaveGameErrorCodeCorrupt = 2,
  eSaveGameErrorCodeNoSpace = 3,
  eSaveGameErrorCodeNotOK = 4,
  eSaveGameErrorCodeUnknown = 5,
};

class SaveStateManager_c {
 public:
  enum State_e : std::int32_t {
    kNone = 0,
    kIdle = 1,
    kLoading = 2,
    kLoaded = 3,
    kSaving = 4,
    kSavingUnstepped = 5,
    kNoSpace = 6,
    kLoadFailed = 7,
    kAskGiveUpData = 8,
    kNoData = 9,
    kSaveFailed = 10,
    kInitialSaveNoSpace = 11,
    kAcknowledge = 12,
    kConfirmOverwrite = 13,
    kAskContinueWithoutSaving = 14,
  };
  enum Action_e : std::int32_t { kNoAction = 0, kDeleteThenSave = 1, kSave = 2, kLoad = 3 };

  explicit SaveStateManager_c(const char* name) : m_name(name ? name : "") {}

  // Pending 3 for OK, 9 for no data, 7 for any other code.
  void OnLoadFinished(std::int32_t result);
  // OK clears m_initialSave and goes back to idle; no space pends 6, any
  // other code 10.
  void OnSaveFinished(std::int32_t result);
  // False while the engine is quitting or the store is busy; true with a
  // pending state; otherwise false only in states 1, 3, 5 and 9.
  bool NeedsUpdate() const;
  // Applies the pending state, runs the current state's step and returns
  // the action the owner carries out.
  Action_e Update();

  std::int32_t GetState() const { return m_state; }
  // Owners set 2 when a load starts, 4 for a stepped save, 5 for a save
  // nobody steps, and 1 after handling 3 or 9 themselves.
  void SetState(std::int32_t state) { m_state = state; }
  std::int32_t GetPendingState() const { return m_pendingState; }
  const std::string& GetName() const { return m_name; }

  // True only for the save that creates the file after a load found none.
  bool m_initialSave = false;

 private:
  std::int32_t m_state = kIdle;
  std::int32_t m_pendingState = kNone;
  std::string m_name;
};
