// Operations on host paths: whether a path names something, its kind and
// times, removing and renaming files, making and removing folders.
#pragma once

#include <string>

#include "platform/os/File.h"

namespace os {

// Whether the folder holds an entry of this path; a link counts even when
// what it points at is gone.
bool hasEntry(const std::string& path);
// Whether the path names an existing file or folder, links followed.
bool exists(const std::string& path);
bool isFolder(const std::string& path);
bool fileTimes(const std::string& path, FileTimes& times);

// Removes a file or link; never a folder.
bool removeFile(const std::string& path);
// Renames and makes the new name itself durable: the folder that holds it is
// flushed to disk, so a file replaced this way survives a crash right after.
bool renameDurably(const std::string& from, const std::string& to);
// Makes the folder; true also when it is there already.
bool createFolder(const std::string& path);
// Removes an empty folder.
bool removeFolder(const std::string& path);

}  // namespace os
