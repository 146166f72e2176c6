// EncouterLoadSave_c: drives the save-game store for encounter files, one
// blocking operation at a time on the main thread. A slot holds the
// encounter compressed behind its length (SaveSlotCodec); the store adds its
// own header and checksum.
#pragma once

#include <cstdint>

#include "engine/files/SaveGame.h"
#include "game/campaign/SaveStateManager.h"

namespace qvl {
class StringStream_c;
}

class EncouterLoadSave_c {
 public:
  static EncouterLoadSave_c& instance();

  EncouterLoadSave_c();
  EncouterLoadSave_c(const EncouterLoadSave_c&) = delete;
  EncouterLoadSave_c& operator=(const EncouterLoadSave_c&) = delete;

  // Loads slotDesc's stored bytes into dataStream.
  void Load();
  // Compresses dataStream's bytes and stores them in slotDesc, waiting until
  // the store has written them.
  void Save();
  // Runs the state machine until it settles, carrying out the actions it
  // asks for; dataStream is null afterwards.
  void Update();
  // The store's callback when a save job ends.
  static void OnSaveFinished(qvl::SaveGameRequest_c* request);

  // The store's result of the last save (SAVEGAME_FAILED when the bytes
  // could not be compressed or there is no store).
  std::int32_t lastSaveResult() const { return m_lastSaveResult; }
  const SaveStateManager_c& stateManager() const { return m_stateManager; }

  qvl::SaveGameDesc_c slotDesc;
  qvl::StringStream_c* dataStream = nullptr;

 private:
  qvl::SaveGameRequest_c m_request;
  SaveStateManager_c m_stateManager;
  std::int32_t m_lastSaveResult = qvl::SAVEGAME_FAILED;
};
