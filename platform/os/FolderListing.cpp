#include "platform/os/FolderListing.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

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

bool findNameAnyCase(const std::string& folder, const std::string& name, std::string& found) {
  DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
  if (!dir) return false;
  bool any = false;
  while (struct dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, name.c_str()) != 0) continue;
    if (!any || found > entry->d_name) {
      found = entry->d_name;
      any = true;
    }
  }
  ::closedir(dir);
  return any;
}

}  // namespace os
