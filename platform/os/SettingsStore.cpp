/*
 * Maps a value's name to a file and reads, replaces or removes that file whole. Read, Write and
 * Remove start from PathOf, which builds on GetFolder; an empty path makes them return false
 * before any file is touched. No path or value is cached, so each call works the folder out again.
 */
#include "platform/os/SettingsStore.h"

#include "platform/os/File.h"
#include "platform/os/FileOperations.h"
#include "platform/os/UserFolders.h"

namespace os {

namespace {

// Names of values and applications are single path parts.
bool isPlainName(const std::string& name) {
  // A slash or ".." would lead out of the folder, and an embedded NUL would cut the path short at
  // c_str().
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

std::string SettingsStore::GetFolder() const {
  const std::string folder = userFolder(UserFolder_e::Config);
  if (folder.empty() || !isPlainName(m_application)) return {};
  return folder + "/" + m_application;
}

std::string SettingsStore::PathOf(const char* name) const {
  const std::string folder = GetFolder();
  if (folder.empty() || !name || !isPlainName(name)) return {};
  return folder + "/" + name;
}

bool SettingsStore::Read(const char* name, std::vector<std::uint8_t>& bytes,
                         std::size_t maxBytes) const {
  bytes.clear();
  const std::string path = PathOf(name);
  File file;
  if (path.empty() || !file.Open(path.c_str(), File::Mode::kRead)) return false;
  const std::int64_t size = file.Size();
  // Checked before the resize, so an oversized file costs no allocation; bytes is already empty on
  // this return.
  if (size < 0 || static_cast<std::uint64_t>(size) > maxBytes) return false;
  bytes.resize(static_cast<std::size_t>(size));
  if (size > 0 && file.ReadAt(bytes.data(), static_cast<std::int32_t>(size), 0) != size) {
    bytes.clear();
    return false;
  }
  return true;
}

bool SettingsStore::Write(const char* name, const std::vector<std::uint8_t>& bytes) const {
  const std::string path = PathOf(name);
  if (path.empty()) return false;
  // The folders up to the application's own.
  const std::string folder = GetFolder();
  // Starting at 1 skips the leading slash: "/a/b/c" makes "/a", then "/a/b". Results are ignored
  // here, as only the call for the full folder decides.
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    createFolder(folder.substr(0, slash));
  }
  if (!createFolder(folder)) return false;
  const std::string temporary = path + ".new";
  {
    // The inner scope ends the File's lifetime before the rename.
    File file;
    if (!file.Open(temporary.c_str(), File::Mode::kWrite)) return false;
    const auto count = static_cast<std::int32_t>(bytes.size());
    if (count > 0 && file.WriteAt(bytes.data(), count, 0) != count) {
      file.Close();
      removeFile(temporary);
      return false;
    }
    file.Sync();
  }
  if (!renameDurably(temporary, path)) {
    removeFile(temporary);
    return false;
  }
  return true;
}

bool SettingsStore::Remove(const char* name) const {
  const std::string path = PathOf(name);
  if (path.empty()) return false;
  return !hasEntry(path) || removeFile(path);
}

}  // namespace os
