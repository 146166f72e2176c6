/*
 * Opens streams for writing through the mount manager, and for reading or writing on the file
 * system mounted as "memory:". Both writing paths create the missing folders first, then open the
 * file.
 */
#include "script/ResourceManager.h"

#include <cstring>
#include <string>

#include "engine/files/MountManager.h"

namespace {

qvl::FileSystem_c* memoryFileSystem() {
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  return mounts ? mounts->GetMountedFileSystem("memory:") : nullptr;
}

// Creates every folder named by the text before each '/' of the path.
void makeFolders(qvl::FileSystem_c& fileSystem, const char* path) {
  for (const char* slash = std::strchr(path, '/'); slash; slash = std::strchr(slash + 1, '/')) {
    // A leading '/' has no folder name before it, so there is nothing to create.
    if (slash == path) continue;
    fileSystem.CreateDirectory(std::string(path, slash).c_str());
  }
}

}  // namespace

bool ResourceManager::openForWrite(qvl::StreamHolder_c& holder, const char* path, int32_t mode) {
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  if (!mounts || !path || !std::strchr(path, '/')) return false;
  makeFolders(*mounts, path);
  return holder.Open(path, mode == 2 ? 2 : 1, qvl::SHARE_READ);
}

qvl::Stream_c* ResourceManager::openMemoryFile(const char* name) {
  qvl::FileSystem_c* memory = memoryFileSystem();
  return memory && name ? memory->OpenRead(name, qvl::SHARE_READ, 0) : nullptr;
}

qvl::Stream_c* ResourceManager::createMemoryFile(const char* name) {
  qvl::FileSystem_c* memory = memoryFileSystem();
  if (!memory || !name) return nullptr;
  makeFolders(*memory, name);
  qvl::Stream_c* stream = memory->OpenWrite(name, false, 0);
  // A stream that cannot be written is deleted here, so the caller receives either a writable
  // stream, which it must delete, or null.
  if (stream && !stream->IsWritable()) {
    delete stream;
    stream = nullptr;
  }
  return stream;
}
