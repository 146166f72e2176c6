/*
 * Works out the ordered list of folders that may hold the game's data, and the default place for
 * saves. findDataFolder and describeDataSearch each build the list anew through dataSearchFolders,
 * so a message names the folders in the order in which they are searched.
 */
#include "app/DataFolders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/os/ChildProcess.h"
#include "platform/os/Process.h"
#include "platform/os/UserFolders.h"

#ifndef VORSK_INSTALL_DATADIR
#define VORSK_INSTALL_DATADIR "/usr/local/share/vorsk"
#endif

std::vector<std::string> dataSearchFolders() {
  std::vector<std::string> folders;
  const auto add = [&folders](const std::filesystem::path& folder) {
    if (folder.empty()) return;
    // Normalising and trimming first makes "/opt/vorsk/" and "/opt/vorsk" count as one folder; a
    // lone "/" is kept.
    const std::string text = folder.lexically_normal().string();
    std::string trimmed = text;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    if (std::find(folders.begin(), folders.end(), trimmed) == folders.end())
      folders.push_back(trimmed);
  };
  const std::string executable = os::executablePath();
  if (!executable.empty()) {
    const std::filesystem::path beside = std::filesystem::path(executable).parent_path();
    add(beside);
    // <prefix>/bin/vorsk reads <prefix>/share/vorsk, wherever the prefix was
    // moved to.
    add(beside.parent_path() / "share" / "vorsk");
  }
  add(VORSK_INSTALL_DATADIR);
  add(os::workingFolder());
  return folders;
}

std::string findDataFolder(const std::string& file) {
  for (const std::string& folder : dataSearchFolders()) {
    // With the error code, a folder that cannot be looked into counts as not holding the file
    // instead of throwing.
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::path(folder) / file, error)) return folder;
  }
  return {};
}

std::string describeDataSearch() {
  std::string text;
  for (const std::string& folder : dataSearchFolders()) {
    if (!text.empty()) text += ", ";
    text += folder;
  }
  return text;
}

std::string defaultSaveFolder() {
  const std::string folder = os::userFolder(os::UserFolder_e::Data);
  return folder.empty() ? std::string("savegame") : folder;
}
