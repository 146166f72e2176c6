/*
 * Holds at most one mount manager stream, closing it before deleting it.
 */
#include "script/StreamHolder.h"

#include "engine/files/MountManager.h"

namespace qvl {

bool StreamHolder_c::Open(const char* path, int32_t mode, uint32_t flags) {
  // Releasing before the checks means a null path or a failed open leaves the holder empty.
  Release();
  MountManager_c* mounts = MountManager_c::GetInstance();
  if (!mounts || !path) return false;
  if (mode == 0)
    m_stream = mounts->OpenRead(path, flags, 0);
  else
    m_stream = mounts->OpenWrite(path, mode == 2, flags);
  return m_stream != nullptr;
}

void StreamHolder_c::Release() {
  if (!m_stream) return;
  m_stream->Close();
  delete m_stream;
  m_stream = nullptr;
}

}  // namespace qvl
