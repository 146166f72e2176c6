// The entries of a disk folder, and the search for a name in a folder
// whatever its letter case.
#pragma once

#include <string>

namespace os {

struct FolderEntry {
  std::string name;
  bool isFolder = false;
};

class FolderListing {
 public:
  // Lists the host folder; an empty path or a folder that cannot be read
  // lists nothing.
  explicit FolderListing(const std::string& path);
  ~FolderListing();
  FolderListing(const FolderListing&) = delete;
  FolderListing& operator=(const FolderListing&) = delete;

  // The next entry ("." and ".." included), in the folder's own order; false
  // at the end.
  bool Next(FolderEntry& entry);

 private:
  std::string m_path;
  void* m_handle;
};

// The name of the entry of the folder (the root when folder is empty) that
// equals name apart from ASCII letter case. Among several, the smallest name
// in byte order is taken, so the result never depends on the listing order.
// A folder's listing is read again only when the folder has changed.
bool findNameAnyCase(const std::string& folder, const std::string& name, std::string& found);

}  // namespace os
