#include "platform/os/FolderListing.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <time.h>

#include <mutex>
#include <unordered_map>
#include <vector>

namespace os {

FolderListing::FolderListing(const std::string& path)
    : m_path(path), m_handle(path.empty() ? nullptr : ::opendir(path.c_str())) {}

FolderListing::~FolderListing() {
  if (m_handle) ::closedir(static_cast<DIR*>(m_handle));
}

bool FolderListing::Next(FolderEntry& entry) {
  if (!m_handle) return false;
  struct dirent* found = ::readdir(static_cast<DIR*>(m_handle));
  if (!found) return false;
  entry.name = found->d_name;
  entry.isFolder = found->d_type == DT_DIR;
  if (found->d_type == DT_UNKNOWN || found->d_type == DT_LNK) {
    struct stat info;
    const std::string full = m_path + '/' + found->d_name;
    entry.isFolder = ::stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }
  return true;
}

namespace {

// A folder's names as last read, kept while the folder's change time stays
// what it was then. A listing read within a second of that change time is
// not kept: the clock that stamps folders is coarse, and an entry made in
// the same tick as the reading would not move the time.
struct CachedListing {
  struct timespec changed;
  std::vector<std::string> names;
};

std::mutex g_listingsLock;
std::unordered_map<std::string, CachedListing> g_listings;

bool sameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool readNames(const char* folder, std::vector<std::string>& names) {
  DIR* dir = ::opendir(folder);
  if (!dir) return false;
  names.clear();
  while (struct dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  return true;
}

}  // namespace

bool findNameAnyCase(const std::string& folder, const std::string& name, std::string& found) {
  const char* path = folder.empty() ? "/" : folder.c_str();
  struct stat info;
  if (::stat(path, &info) != 0) return false;
  std::vector<std::string> fresh;
  const std::vector<std::string>* names = nullptr;
  std::lock_guard<std::mutex> lock(g_listingsLock);
  auto cached = g_listings.find(folder);
  if (cached != g_listings.end() && sameTime(cached->second.changed, info.st_mtim)) {
    names = &cached->second.names;
  } else {
    if (!readNames(path, fresh)) return false;
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec > info.st_mtim.tv_sec + 1) {
      CachedListing& kept = g_listings[folder];
      kept.changed = info.st_mtim;
      kept.names = std::move(fresh);
      names = &kept.names;
    } else {
      if (cached != g_listings.end()) g_listings.erase(cached);
      names = &fresh;
    }
  }
  bool any = false;
  for (const std::string& entry : *names) {
    if (::strcasecmp(entry.c_str(), name.c_str()) != 0) continue;
    if (!any || found > entry) {
      found = entry;
      any = true;
    }
  }
  return any;
}

}  // namespace os
