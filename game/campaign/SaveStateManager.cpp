#include "game/campaign/SaveStateManager.h"

#include "engine/files/SaveGame.h"

void SaveStateManager_c::OnLoadFinished(std::int32_t result) {
  m_pending = result == 0 ? kLoaded : result == 1 ? kNoData : kLoadFailed;
}

void SaveStateManager_c::OnSaveFinished(std::int32_t result) {
  if (result == 0) {
    m_pending = kIdle;
    m_retry = false;
  } else {
    m_pending = result == 3 ? kDeviceFull : kSaveFailed;
  }
}

bool SaveStateManager_c::NeedsUpdate() const {
  const qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  if (store && store->IsBusy()) return false;
  if (m_pending != kNone) return true;
  return !(m_state == kIdle || m_state == kLoaded || m_state == kSaved || m_state == kNoData);
}

SaveStateManager_c::Action_e SaveStateManager_c::Update() {
  if (m_pending != kNone) {
    m_state = m_pending;
    m_pending = kNone;
  }
  switch (m_state) {
    case kLoadFailed:
    case kSaveFailed:
    case kDeviceFull:
      // The error dialog's default answer: give up.
      m_retry = false;
      m_state = kIdle;
      return kNoAction;
    case kLoading:
    case kSaving:
      // An operation that never reported its end cannot be waited for here.
      m_state = kIdle;
      return kNoAction;
    default:
      return kNoAction;
  }
}
