/*
 * Keeps at most one shared folder in a static record, mounted under a fixed prefix. Making a fresh
 * folder and taking over the one named in the environment both end in mount(), which fills the
 * record. remove() undoes that and also runs from the record's destructor at exit. The owned flag
 * decides whether remove() deletes the folder or only unmounts it.
 */
#include "game/match/OpponentFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "game/encounter/EncounterSource.h"

namespace {

struct MountedFolder_s {
  std::string path;
  bool owned = false;
  // Non-null exactly while a folder is mounted; remove() does nothing without it.
  std::unique_ptr<qvl::Win7FileSystem_c> fileSystem;

  // The program's end removes a folder still there, whichever way the match
  // ended.
  ~MountedFolder_s() { OpponentFolder::remove(); }
};

MountedFolder_s& current() {
  static MountedFolder_s folder;
  return folder;
}

void mount(const std::string& path, bool owned) {
  MountedFolder_s& folder = current();
  folder.path = path;
  folder.owned = owned;
  folder.fileSystem = std::make_unique<qvl::Win7FileSystem_c>(path.c_str());
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  if (!mounts) mounts = qvl::MountManager_c::Create();
  mounts->Mount(kOpponentFolderPrefix, folder.fileSystem.get(), false);
}

}  // namespace

bool OpponentFolder::create(std::string& error) {
  remove();
  const char* base = std::getenv("TMPDIR");
  std::string pattern = base && *base ? base : "/tmp";
  // mkdtemp needs the six trailing X's and overwrites them in place, so pattern holds the real
  // path afterwards.
  pattern += "/vorsk-opponent-XXXXXX";
  // mkdtemp makes the folder with mode 0700.
  if (!mkdtemp(pattern.data())) {
    // Cutting at the last slash leaves the base: "/tmp/vorsk-opponent-XXXXXX" is reported as
    // "/tmp".
    error = "cannot make a private folder under " + pattern.substr(0, pattern.rfind('/')) + ": " +
            std::strerror(errno);
    return false;
  }
  if (setenv(kEnvironmentName, pattern.c_str(), 1) != 0) {
    error = std::string("cannot name the private folder to the opponent process: ") +
            std::strerror(errno);
    std::error_code ignored;
    // Nothing is mounted yet, so remove() would not see this folder; it is still empty and is
    // deleted directly.
    std::filesystem::remove(pattern, ignored);
    return false;
  }
  mount(pattern, true);
  return true;
}

bool OpponentFolder::useInherited(std::string& error) {
  const char* path = std::getenv(kEnvironmentName);
  std::error_code code;
  if (!path || !*path || !std::filesystem::is_directory(path, code)) {
    error = std::string("no private folder shared with the match") + (path ? ": " : "") +
            (path ? path : "");
    return false;
  }
  mount(path, false);
  return true;
}

void OpponentFolder::remove() {
  MountedFolder_s& folder = current();
  if (!folder.fileSystem) return;
  // The mount manager was given a raw pointer, so the file system must be unregistered before it
  // is destroyed.
  if (qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance())
    mounts->RemoveFileSystem(folder.fileSystem.get());
  folder.fileSystem.reset();
  if (folder.owned) {
    unsetenv(kEnvironmentName);
    std::error_code ignored;
    std::filesystem::remove_all(folder.path, ignored);
  }
  folder.path.clear();
  folder.owned = false;
}
