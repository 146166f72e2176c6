/*
 * Turns the store's results into questions for the player, and the answers into an action for the
 * owner. The two completion methods only write m_pendingState; Update moves it into m_state, asks
 * at most one question and returns. Longer dialogues therefore spread over several calls, with
 * m_state remembering the place. Returning an action does not change m_state, so the owner sets
 * the state that fits the operation it starts.
 */
#include "game/campaign/SaveStateManager.h"

#include "engine/files/SaveGame.h"
#include "engine/system/Engine.h"
#include "game/campaign/SaveProblemMessages.h"
#include "game/match/VorskManager.h"

namespace {

bool engineQuitting() {
  const qvl::Engine_c* engine = qvl::Engine_c::GetInstance();
  return engine && engine->GetQuit();
}

bool savingAvailable() {
  const qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  return store && store->IsStorageAvailable();
}

void setDeferredSave(bool set) {
  if (VorskManager* manager = VorskManager::getInstance()) manager->deferredSaveFlag = set;
}

}  // namespace

void SaveStateManager_c::OnLoadFinished(std::int32_t result) {
  m_pendingState = result == eSaveGameErrorCodeOK       ? kLoaded
                   : result == eSaveGameErrorCodeNoData ? kNoData
                                                        : kLoadFailed;
}

void SaveStateManager_c::OnSaveFinished(std::int32_t result) {
  if (result == eSaveGameErrorCodeOK) {
    // Cleared on success only: after a failure the flag must survive until Update chooses between
    // boxes 0 and 1.
    m_initialSave = false;
    m_pendingState = kIdle;
  } else {
    m_pendingState = result == eSaveGameErrorCodeNoSpace ? kNoSpace : kSaveFailed;
  }
}

bool SaveStateManager_c::NeedsUpdate() const {
  if (engineQuitting()) return false;
  const qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  // While an operation runs its result is still to come, so no question is due yet.
  if (store && store->IsBusy()) return false;
  if (m_pendingState != kNone) return true;
  return !(m_state == kIdle || m_state == kLoaded || m_state == kSavingUnstepped ||
           m_state == kNoData);
}

SaveStateManager_c::Action_e SaveStateManager_c::Update() {
  // A pending result overrides the state the owner set when it started the operation, and is
  // cleared so that it is applied once.
  if (m_pendingState != kNone) {
    m_state = m_pendingState;
    m_pendingState = kNone;
  }
  switch (m_state) {
    case kNoSpace:
      if (m_initialSave) {
        askSaveProblem(0);
        // The switch has no step for this state, so the question is not repeated.
        m_state = kInitialSaveNoSpace;
      } else if (askSaveProblem(1) == kSaveAnswerOk) {
        // The next Update then asks box 2, which offers another try at the save.
        m_state = kSaveFailed;
      }
      return kNoAction;
    case kLoadFailed:
      // With fallback answers the questions end after three updates: No to box 3 gives state 8, No
      // to box 5 gives 14, OK to box 7 gives idle.
      switch (askSaveProblem(3)) {
        case kSaveAnswerOk:
          return kLoad;
        case kSaveAnswerNo:
          m_state = kAskGiveUpData;
          break;
      }
      return kNoAction;
    case kAskGiveUpData:
      switch (askSaveProblem(5)) {
        case kSaveAnswerOk:
          m_state = kConfirmOverwrite;
          break;
        case kSaveAnswerNo:
          m_state = kAskContinueWithoutSaving;
          break;
      }
      return kNoAction;
    case kNoData:
      // With storage available a missing file needs no question; the owner deals with this state
      // itself.
      if (savingAvailable()) return kNoAction;
      setDeferredSave(false);
      if (askSaveProblem(8) == kSaveAnswerOk) {
        setDeferredSave(true);
        return kSave;
      }
      return kNoAction;
    case kSaveFailed:
      switch (askSaveProblem(2)) {
        case kSaveAnswerOk:
          return kSave;
        case kSaveAnswerNo:
          m_state = kAskContinueWithoutSaving;
          break;
      }
      return kNoAction;
    case kAcknowledge:
      if (askSaveProblem(4) == kSaveAnswerOk) m_state = kIdle;
      return kNoAction;
    case kConfirmOverwrite:
      switch (askSaveProblem(6)) {
        case kSaveAnswerOk:
          // The stored file is given up only here, after Yes to box 5 and OK to box 6.
          return kDeleteThenSave;
        case kSaveAnswerCancel:
          m_state = kAskContinueWithoutSaving;
          break;
      }
      return kNoAction;
    case kAskContinueWithoutSaving:
      switch (askSaveProblem(7)) {
        case kSaveAnswerOk:
          m_state = kIdle;
          break;
        case kSaveAnswerCancel:
          // Cancel goes back to box 5, so the player can move between the two choices until one is
          // settled.
          m_state = kAskGiveUpData;
          break;
      }
      return kNoAction;
    default:
      return kNoAction;
  }
}
