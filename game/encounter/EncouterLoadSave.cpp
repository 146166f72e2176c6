/*
 * Runs save-game operations so that they look blocking to the caller. Load() and Save() each set
 * the state, hand the work to the store and pass the result to the state manager; Update() then
 * carries out whatever the manager still asks for until it needs nothing more. The caller sets
 * slotDesc and dataStream beforehand and keeps the stream alive until Update() has returned.
 */
#include "game/encounter/EncouterLoadSave.h"

#include <vector>

#include "engine/core/io/StringStream.h"
#include "game/campaign/SaveFramePresenter.h"
#include "game/encounter/SaveSlotCodec.h"
#include "game/ui/DialogManager.h"

namespace {

void showSpinner(bool show) {
  if (DialogManager_c* dialogs = DialogManager_c::GetInstance()) dialogs->ShowSaveSpinner(show);
}

}  // namespace

EncouterLoadSave_c& EncouterLoadSave_c::instance() {
  static EncouterLoadSave_c loadSave;
  return loadSave;
}

EncouterLoadSave_c::EncouterLoadSave_c() : m_stateManager("EncouterLoadSave_c :: m_stateManager") {
  slotDesc.Reset();
}

void EncouterLoadSave_c::Load() {
  showSpinner(true);
  m_stateManager.SetState(SaveStateManager_c::kLoading);
  qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  const std::int32_t result =
      store && dataStream ? store->LoadToReader(slotDesc, dataStream) : qvl::SAVEGAME_FAILED;
  m_stateManager.OnLoadFinished(result);
  showSpinner(false);
}

void EncouterLoadSave_c::Save() {
  // Every save shares m_request, so a job still using it has to end before it is filled again.
  m_request.m_jobCounter.Wait();
  showSpinner(true);
  m_stateManager.SetState(SaveStateManager_c::kSaving);
  qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  std::vector<std::uint8_t> slot;
  const bool packed =
      dataStream &&
      packSaveSlot(dataStream->GetData(), static_cast<std::size_t>(dataStream->GetSize()), slot);
  if (store && packed) {
    store->SaveAsync(slotDesc, slot.data(), static_cast<std::int32_t>(slot.size()),
                     &EncouterLoadSave_c::OnSaveFinished, m_request);
    // The slot buffer is local, so this wait keeps its bytes alive for as long as the job may read
    // them.
    m_request.m_jobCounter.Wait();
  } else {
    // No job was started and no callback will come, so the failure is recorded here in both places
    // OnSaveFinished would have set.
    m_lastSaveResult = qvl::SAVEGAME_FAILED;
    m_stateManager.OnSaveFinished(qvl::SAVEGAME_FAILED);
  }
  showSpinner(false);
}

void EncouterLoadSave_c::OnSaveFinished(qvl::SaveGameRequest_c* request) {
  EncouterLoadSave_c& loadSave = instance();
  loadSave.m_lastSaveResult = request->m_result;
  loadSave.m_stateManager.OnSaveFinished(request->m_result);
}

void EncouterLoadSave_c::Update() {
  SaveFramePresenter::reset();
  while (m_stateManager.NeedsUpdate()) {
    SaveFramePresenter::beginFrame(true);
    switch (m_stateManager.Update()) {
      case SaveStateManager_c::kDeleteThenSave:
        if (qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance()) store->Remove(slotDesc);
        Save();
        break;
      case SaveStateManager_c::kSave:
        Save();
        break;
      case SaveStateManager_c::kLoad:
        Load();
        break;
      default:
        break;
    }
    const std::int32_t state = m_stateManager.GetState();
    // Both outcomes of a load end in idle, ready for the next operation.
    if (state == SaveStateManager_c::kLoaded || state == SaveStateManager_c::kNoData) {
      m_stateManager.SetState(SaveStateManager_c::kIdle);
    }
    SaveFramePresenter::endFrame(true);
  }
  // The stream belongs to the caller; a later Load() or Save() that does not set a new one fails.
  dataStream = nullptr;
  showSpinner(false);
}
