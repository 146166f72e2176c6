#include "game/encounter/EncounterSource.h"

#include <cstring>
#include <memory>
#include <string>

#include "engine/core/io/Stream.h"
#include "engine/core/io/StringStream.h"
#include "engine/files/FileSystem.h"
#include "engine/files/MountManager.h"
#include "game/encounter/EncounterStore.h"

namespace {

// The program's mount manager, made on first use as the scripts' file
// access makes it, so encounter files and the scripts' files share it.
qvl::MountManager_c* mountManager() {
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  return mounts ? mounts : qvl::MountManager_c::Create();
}

// The file system mounted at "memory:", which holds files by their whole
// path as the scripts name them.
qvl::FileSystem_c* memoryFileSystem() {
  return mountManager()->GetMountedFileSystem("memory:");
}

qvl::Stream_c* openMemoryFile(const char* path) {
  qvl::FileSystem_c* memory = memoryFileSystem();
  return memory ? memory->OpenRead(path, qvl::SHARE_READ, 0) : nullptr;
}

qvl::Stream_c* createMemoryFile(const char* path) {
  qvl::FileSystem_c* memory = memoryFileSystem();
  if (!memory) return nullptr;
  const std::string full(path);
  const std::size_t slash = full.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    memory->CreateDirectoryTree(full.substr(0, slash).c_str());
  }
  return memory->OpenWrite(path, false, 0);
}

bool writeMemoryFile(const char* path, const std::uint8_t* bytes, std::int32_t length) {
  std::unique_ptr<qvl::Stream_c> file(createMemoryFile(path));
  if (!file) return false;
  const bool written = length == 0 || file->Write(bytes, length) == length;
  return file->Close() && written;
}

bool isOpponentFolderPath(const char* path) {
  return std::strncmp(path, kOpponentFolderPrefix, std::strlen(kOpponentFolderPrefix)) == 0;
}

// Writes the file through the mount of the opponent process's folder.
bool writeMountedFile(const char* path, const std::uint8_t* bytes, std::int32_t length) {
  std::unique_ptr<qvl::Stream_c> file(mountManager()->OpenWrite(path, false, 0));
  if (!file) return false;
  const bool written = length == 0 || file->Write(bytes, length) == length;
  return file->Close() && written;
}

}  // namespace

bool saveEncounterBytes(const char* path, const std::uint8_t* bytes, std::int32_t length,
                        bool toStore) {
  if (!path || length < 0 || (length > 0 && !bytes)) return false;
  if (toStore && isOpponentFolderPath(path)) return writeMountedFile(path, bytes, length);
  if (!toStore || !isStorePath(path)) return writeMemoryFile(path, bytes, length);
  // A memory copy of the path would be found first by a load: keep it current.
  if (std::unique_ptr<qvl::Stream_c> memory{openMemoryFile(path)}) {
    memory.reset();
    if (!writeMemoryFile(path, bytes, length)) return false;
  }
  return saveEncounterToStore(path, bytes, length);
}

qvl::Stream_c* openEncounterSource(const char* path, bool useStore) {
  if (!path) return nullptr;
  if (qvl::Stream_c* memory = openMemoryFile(path)) return memory;
  if (useStore && isStorePath(path)) return loadEncounterFromStore(path);
  return mountManager()->OpenRead(path, qvl::SHARE_READ, 0);
}
