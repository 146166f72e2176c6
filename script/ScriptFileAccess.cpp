/*
 * Gives the scripts their file access, mostly through the mount manager: streams, folder creation
 * and listing, and "memory:" files. ResourceManager keeps a dictionary of known files keyed by
 * interned folder and file name; lookUp fills it from the mounts, and openForWrite adds or resets
 * entries. openResourceStream turns such an entry into a stream. A second list holds the names of
 * memory files created here, so that they can be removed together.
 */
#include "script/ScriptFileAccess.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/files/FileSystem.h"
#include "engine/files/MountManager.h"
#include "platform/os/FolderListing.h"
#include "platform/os/Process.h"

namespace qvl {

// Creates the manager on first use, and callers in these functions use the result without a null
// test.
MountManager_c* ScriptMounts() {
  MountManager_c* mounts = MountManager_c::GetInstance();
  return mounts ? mounts : MountManager_c::Create();
}

StreamHolder_c::~StreamHolder_c() {
  Release();
}

void StreamHolder_c::Release() {
  delete m_stream;
  m_stream = nullptr;
}

// The held stream is closed before anything else, so reopening the same path does not meet its own
// open handle, and a failed open leaves the holder empty. A mode other than the three known ones
// opens nothing and gives false.
bool StreamHolder_c::Open(const char* path, int32_t mode, uint32_t flags) {
  Release();
  if (!path) return false;
  MountManager_c* mounts = ScriptMounts();
  if (mode == kRead) {
    m_stream = mounts->OpenRead(path, flags, 0);
  } else if (mode == kWrite || mode == kAppend) {
    m_stream = mounts->OpenWrite(path, mode == kAppend, flags);
  }
  return m_stream != nullptr;
}

}  // namespace qvl

namespace {

qvl::FileSystem_c* MemoryFileSystem() {
  return qvl::ScriptMounts()->GetMountedFileSystem("memory:");
}

// Splits at the last '/': "a/b/c.txt" gives "a/b" and "c.txt", and "c.txt" gives an empty folder.
// Both views point into the caller's text, and the folder view has no terminator of its own, so it
// is copied before being passed as a C string.
std::pair<std::string_view, std::string_view> SplitPath(std::string_view path) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {std::string_view(""), path};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

namespace PlatformFiles {

// The path goes straight to the C library, not through the mounts, and one of 260 characters or
// more is refused.
bool removeFile(const char* path) {
  if (!path || std::strlen(path) >= 260) return false;
  return std::remove(path) == 0;
}

bool readFileTimes(const char* path, FileTime_s* created, FileTime_s* modified) {
  uint64_t c = 0, a = 0, w = 0;
  bool ok = path && qvl::ScriptMounts()->GetFileTimes(path, &c, &a, &w);
  // A failed read may have filled some of the values, so both reported times are set to 0.
  if (!ok) c = w = 0;
  if (created) *created = FileTime_s{c, c};
  if (modified) *modified = FileTime_s{w, w};
  return ok;
}

// The second field decides and the first only breaks a tie: second 5 against second 4 gives 1
// whatever the first fields hold.
int orderFileTimes(const FileTime_s& a, const FileTime_s& b) {
  if (a.second != b.second) return a.second < b.second ? -1 : 1;
  if (a.first != b.first) return a.first < b.first ? -1 : 1;
  return 0;
}

// Parents come before children: "a/b/c.txt" creates "a/" and then "a/b/", and the text after the
// last slash is taken as a file name. The result is true even if a folder could not be made; a
// caller notices when it opens the file.
bool makeFolders(const char* path) {
  if (!path) return true;
  std::string_view p(path);
  for (size_t slash = p.find('/'); slash != std::string_view::npos;
       slash = p.find('/', slash + 1)) {
    if (slash == 0 || slash > 2048) continue;
    // With its slash, the folder reaches the file system mounted at its name
    // ("dso/"), not the one holding the name.
    std::string folder(p.substr(0, slash + 1));
    qvl::ScriptMounts()->CreateDirectory(folder.c_str());
  }
  return true;
}

// Determined once, on the first call, so a later change of the process's working folder does not
// show here.
StringTableEntry workingFolder() {
  static StringTableEntry folder = [] {
    std::string folder = os::workingFolder();
    for (char& c : folder) {
      if (c == '\\') c = '/';
    }
    return StringTable::insert(folder.c_str());
  }();
  return folder;
}

bool fileExists(const char* path) {
  return path && *path && qvl::ScriptMounts()->Exists(path);
}

bool folderExists(const char* path) {
  return path && qvl::ScriptMounts()->IsDirectory(path);
}

bool subFolderExists(const char* parent, const char* name) {
  if (!parent || !name || !*name) return false;
  std::string joined = std::string(parent) + "/" + name;
  return folderExists(joined.c_str());
}

namespace {

// Folders of these names are never listed, so the scripts never index the
// game's own data folders of those names.
constexpr const char* kExcludedFolders = ".svn;CVS;multiturns;compose;rec;pages;cupPlays;trnyFiles";
// How deep a listing without a depth limit goes at most.
constexpr int kDeepestListing = 32;

bool isExcludedFolder(const qvl::Vector_c<qvl::String_c>& excluded, const std::string& name) {
  // Following these two entries would list the same folder or its parent again at every level.
  if (name == "." || name == "..") return true;
  for (int i = 0; i < excluded.Count(); ++i) {
    if (name == excluded[i].Data()) return true;
  }
  return false;
}

// Adds the sub-folders of the disk folder base/relative (relative empty: base
// itself), in byte order, each followed by its own sub-folders while levels
// remain.
void addFolders(const std::string& base, const std::string& relative, int levels,
                const qvl::Vector_c<qvl::String_c>& excluded, std::vector<std::string>& out) {
  std::vector<std::string> names;
  os::FolderListing listing(relative.empty() ? base : base + "/" + relative);
  os::FolderEntry entry;
  while (listing.Next(entry)) {
    if (entry.isFolder && !isExcludedFolder(excluded, entry.name)) names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = relative.empty() ? name : relative + "/" + name;
    out.push_back(path);
    // A level count of 0 lists direct sub-folders only. With a/x/y on disk and 1 level, a and a/x
    // are added but a/x/y is not.
    if (levels > 0) addFolders(base, path, levels - 1, excluded, out);
  }
}

}  // namespace

// Returns false both for a refused path and when no sub-folder is found; out is then unchanged.
// With noBase, listing "maps" yields "a" instead of "maps/a".
bool listFolders(const char* path, qvl::Vector_c<StringTableEntry>& out, int depth, bool noBase) {
  if (!path) return false;
  std::string folder(path);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  // A script lists only folders inside the working folder.
  if (!ResourceManager::isValidWriteFileName(folder.c_str())) return false;
  qvl::Vector_c<qvl::String_c> excluded;
  std::string_view list(kExcludedFolders);
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(';', start);
    if (end == std::string_view::npos) end = list.size();
    std::string part(list.substr(start, end - start));
    excluded.PushBack(qvl::String_c(part.c_str()));
    start = end + 1;
  }
  const std::string base = std::string(workingFolder()) + "/" + folder;
  std::vector<std::string> found;
  // A negative depth means no limit asked for, and larger depths are capped too, so recursion
  // stays within 32 levels.
  addFolders(base, "", depth < 0 ? kDeepestListing : std::min(depth, kDeepestListing), excluded,
             found);
  for (const std::string& name : found) {
    out.PushBack(StringTable::insert(noBase ? name : folder + "/" + name));
  }
  return !found.empty();
}

}  // namespace PlatformFiles

ResourceManager& ResourceManager::get() {
  static ResourceManager manager;
  return manager;
}

// Accepts relative paths with forward slashes only. The colon test rules out drive letters and
// mount names such as "memory:". Parts are compared whole, so "a/../b" is refused while "a/..b"
// passes.
bool ResourceManager::isValidWriteFileName(const char* path) {
  if (!path || !*path || path[0] == '/') return false;
  std::string_view p(path);
  if (p.find('\\') != std::string_view::npos || p.find(':') != std::string_view::npos) return false;
  // The loop also runs when start equals the size, so the empty part after a trailing slash is
  // seen: "a/" is refused, as is "a//b".
  for (size_t start = 0; start <= p.size();) {
    size_t end = p.find('/', start);
    if (end == std::string_view::npos) end = p.size();
    std::string_view part = p.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// A known entry is returned without asking the mounts again. A miss is not stored, so a file that
// appears later is still found. The dictionary owns the object.
ResourceObject* ResourceManager::lookUp(const char* path) {
  if (!path) return nullptr;
  auto [folder, file] = SplitPath(path);
  auto key = std::make_pair(StringTable::insert(folder), StringTable::insert(file));
  auto it = m_dictionary.find(key);
  if (it != m_dictionary.end()) return it->second.get();
  qvl::MountManager_c* mounts = qvl::ScriptMounts();
  if (!mounts->Exists(path) || mounts->IsDirectory(path)) return nullptr;
  auto object = std::make_unique<ResourceObject>();
  object->path = key.first;
  object->name = key.second;
  object->flags = ResourceObject::kPlainFile;
  int64_t size = mounts->GetSize(path);
  // A size that is unknown, or too large for a signed 32-bit number, is recorded as 0.
  object->fileSize = object->storedSize =
      size > 0 && size < INT32_MAX ? static_cast<uint32_t>(size) : 0;
  ResourceObject* result = object.get();
  m_dictionary.emplace(key, std::move(object));
  return result;
}

qvl::Stream_c* ResourceManager::openResourceStream(ResourceObject* object) {
  if (!object) return nullptr;
  qvl::MountManager_c* mounts = qvl::ScriptMounts();
  if (object->flags & ResourceObject::kPlainFile) {
    std::string path =
        *object->path ? std::string(object->path) + "/" + object->name : std::string(object->name);
    qvl::Stream_c* stream = mounts->OpenRead(path.c_str(), qvl::SHARE_READ, 0);
    if (stream) {
      // The file may have changed since lookUp, so the recorded size is refreshed on opening.
      int64_t size = stream->GetSize();
      object->fileSize = size > 0 && size < INT32_MAX ? static_cast<uint32_t>(size) : 0;
    }
    return stream;
  }
  if ((object->flags & ResourceObject::kArchiveMember) && object->archivePath &&
      object->archiveName) {
    std::string path = std::string(object->archivePath) + "/" + object->archiveName;
    qvl::Stream_c* stream = mounts->OpenRead(path.c_str(), qvl::SHARE_READ, 0);
    // An archive member is read from the archive's own stream, positioned at the member's offset.
    // If the seek lands elsewhere the stream is deleted, since the caller would read the wrong
    // bytes.
    if (stream && stream->Seek(object->fileOffset, 0) != object->fileOffset) {
      delete stream;
      return nullptr;
    }
    return stream;
  }
  return nullptr;
}

bool ResourceManager::openForWrite(qvl::StreamHolder_c& holder, const char* path, int32_t mode) {
  if (!isValidWriteFileName(path) || !std::strchr(path, '/')) return false;
  PlatformFiles::makeFolders(path);
  if (!holder.Open(path, mode == 2 ? qvl::StreamHolder_c::kAppend : qvl::StreamHolder_c::kWrite, 1))
    return false;
  auto [folder, file] = SplitPath(path);
  auto key = std::make_pair(StringTable::insert(folder), StringTable::insert(file));
  // The dictionary is touched only after the open has succeeded. An existing object is reused, not
  // replaced, so pointers handed out by lookUp stay good. Its sizes are set to 0;
  // openResourceStream records fileSize when the file is next read.
  auto& slot = m_dictionary[key];
  if (!slot) slot = std::make_unique<ResourceObject>();
  slot->path = key.first;
  slot->name = key.second;
  slot->flags = ResourceObject::kPlainFile;
  slot->fileSize = slot->storedSize = 0;
  return true;
}

qvl::Stream_c* ResourceManager::openMemoryFile(const char* name) {
  qvl::FileSystem_c* memory = MemoryFileSystem();
  return memory && name ? memory->OpenRead(name, qvl::SHARE_READ, 0) : nullptr;
}

qvl::Stream_c* ResourceManager::createMemoryFile(const char* name) {
  qvl::FileSystem_c* memory = MemoryFileSystem();
  if (!memory || !name) return nullptr;
  auto [folder, file] = SplitPath(name);
  if (!folder.empty()) memory->CreateDirectoryTree(std::string(folder).c_str());
  // Names are kept once each, so writing a file repeatedly does not lengthen the list. The name is
  // recorded before the open, even if no stream results.
  bool known = false;
  for (const qvl::String_c& n : m_memoryFiles) known = known || std::strcmp(n.Data(), name) == 0;
  if (!known) m_memoryFiles.PushBack(qvl::String_c(name));
  return memory->OpenWrite(name, false, 0);
}

void ResourceManager::removeMemoryFile(const char* name) {
  qvl::FileSystem_c* memory = MemoryFileSystem();
  if (!name) return;
  if (memory) memory->Remove(name);
  for (qvl::String_c* it = m_memoryFiles.begin(); it != m_memoryFiles.end();) {
    if (std::strcmp(it->Data(), name) == 0) {
      // Erase gives the position after the removed name, so the iterator advances only in the
      // other branch.
      it = m_memoryFiles.Erase(it);
    } else {
      ++it;
    }
  }
}

// Removes only files whose names createMemoryFile recorded; the folders made for them are not
// touched here.
void ResourceManager::removeAllMemoryFiles() {
  qvl::FileSystem_c* memory = MemoryFileSystem();
  if (memory) {
    for (const qvl::String_c& n : m_memoryFiles) memory->Remove(n.Data());
  }
  m_memoryFiles.RemoveAll();
}
