/*
 * Moves encounter bytes between memory and the save slot derived from a path. Both directions lend
 * a local stream to the shared EncouterLoadSave_c, start the operation and then run Update(),
 * which settles the state machine and clears the borrowed pointer before the stream goes out of
 * scope. Loading unpacks the slot here, while saving leaves the packing to Save().
 */
#include "game/encounter/EncounterStore.h"

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/io/StringStream.h"
#include "game/campaign/SavePaths.h"
#include "game/encounter/EncouterLoadSave.h"
#include "game/encounter/SaveSlotCodec.h"

bool isStorePath(const char* path) {
  return path && std::strstr(path, "savegame/") != nullptr;
}

qvl::StringStream_c* loadEncounterFromStore(const char* path) {
  if (!path) return nullptr;
  qvl::StringStream_c slot;
  EncouterLoadSave_c& loadSave = EncouterLoadSave_c::instance();
  loadSave.slotDesc.Assign(makeSaveDescriptorFromPath(path));
  loadSave.dataStream = &slot;
  loadSave.Load();
  loadSave.Update();
  // No bytes means no slot was read, which is reported as null and not as an empty encounter.
  if (slot.GetSize() == 0) return nullptr;
  std::vector<std::uint8_t> bytes;
  if (!unpackSaveSlot(slot.GetData(), static_cast<std::size_t>(slot.GetSize()), bytes)) {
    return nullptr;
  }
  auto stream = std::make_unique<qvl::StringStream_c>();
  if (!bytes.empty() && stream->Write(bytes.data(), static_cast<std::int32_t>(bytes.size())) !=
                            static_cast<std::int32_t>(bytes.size())) {
    return nullptr;
  }
  stream->Seek(0, qvl::Stream_c::kSeekStart);
  return stream.release();
}

bool saveEncounterToStore(const char* path, const std::uint8_t* bytes, std::int32_t length) {
  if (!path || length < 0 || (length > 0 && !bytes)) return false;
  qvl::StringStream_c data;
  if (length > 0 && data.Write(bytes, length) != length) return false;
  EncouterLoadSave_c& loadSave = EncouterLoadSave_c::instance();
  loadSave.slotDesc.Assign(makeSaveDescriptorFromPath(path));
  loadSave.dataStream = &data;
  loadSave.Save();
  loadSave.Update();
  // Read after Update(), which may have repeated the save and replaced the first result.
  return loadSave.lastSaveResult() == qvl::SAVEGAME_OK;
}
