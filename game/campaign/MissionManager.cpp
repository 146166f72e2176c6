#include "game/campaign/MissionManager.h"

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/ByteOrder.h"
#include "engine/core/io/Stream.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "platform/os/DebugLog.h"

namespace {

// True when `count` entries of `size` bytes fit in what the stream holds
// behind the reader.
bool fits(qvl::BinaryReader_c& reader, std::uint32_t count, std::int64_t size) {
  const std::int64_t left = reader.GetSize() - reader.Tell();
  return reader.IsOk() && left >= 0 && static_cast<std::int64_t>(count) <= left / size;
}

}  // namespace

void MissionManager_c::ResetProgress(bool clearSavedMission) {
  m_progress.Reset(false);
  m_gameEnded = false;
  m_lastSeenMissionId = 0;
  m_imState.reset();
  m_dossierTable.clearDossierLists();
  if (clearSavedMission) {
    if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) prefs->ClearSavedIMString();
  }
}

bool MissionManager_c::WriteProgress(qvl::Stream_c* stream) const {
  if (!m_progress.Save(stream)) return false;
  qvl::BinaryWriter_c writer(stream, qvl::kLittleEndian);
  writer.WriteU32(kProgressVersion);
  writer.WriteBool(m_gameEnded);
  writer.WriteU32(m_lastSeenMissionId);
  m_dossierTable.writeDossierLists(writer);
  m_imState.write(writer);
  writer.WriteU32(static_cast<std::uint32_t>(m_completedMissionIds.size()));
  for (std::uint32_t id : m_completedMissionIds) writer.WriteU32(id);
  return writer.IsOk();
}

bool MissionManager_c::ReadProgress(qvl::Stream_c* stream) {
  ResetProgress(false);
  m_completedMissionIds.clear();
  if (!m_progress.Load(stream)) {
    os::debugLogLine("mission progress: flow progress refused");
    return false;
  }
  qvl::BinaryReader_c reader(stream, qvl::kLittleEndian);
  const std::uint32_t version = reader.ReadU32();
  if (version >= 1) m_gameEnded = reader.ReadBool();
  if (version >= 2) m_lastSeenMissionId = reader.ReadU32();
  bool whole = reader.IsOk();
  if (whole && version >= 3) whole = m_dossierTable.readDossierLists(reader);
  if (whole) whole = m_imState.read(reader, version);
  if (whole && version >= 6) {
    const std::uint32_t count = reader.ReadU32();
    whole = fits(reader, count, 4);
    for (std::uint32_t i = 0; whole && i < count; ++i) m_completedMissionIds.push_back(reader.ReadU32());
    whole = whole && reader.IsOk();
  }
  if (!whole) os::debugLogLine("mission progress: block of version %u cut short", version);
  return whole;
}
