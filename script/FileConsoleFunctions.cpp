// The scripts' console functions that delete files, list folders and drop
// the "memory:" files made through the resource manager. The first two take
// script paths, confined to the working folder like every path a script
// writes.
#include <cstdlib>
#include <string>

#include "engine/core/memory/Vector.h"
#include "platform/script/Console.h"
#include "script/CompiledScriptCache.h"
#include "script/ConsoleRegistration.h"
#include "script/ScriptFileAccess.h"

CONSOLE_FILE(Con::registerFileConsoleFunctions);

CONSOLE_FUNCTION(fileDelete, bool, 2, 2, "fileDelete(path)") {
  std::string name;
  if (!ScriptCache::expandScriptFilename(argv[1], name)) return false;
  ResourceManager::get().removeMemoryFile(name.c_str());
  if (!ResourceManager::isValidWriteFileName(name.c_str())) return false;
  const std::string path = std::string(PlatformFiles::workingFolder()) + "/" + name;
  return PlatformFiles::removeFile(path.c_str());
}

CONSOLE_FUNCTION(removeAllMemoryFiles, void, 1, 1, "removeAllMemoryFiles()") {
  ResourceManager::get().removeAllMemoryFiles();
}

CONSOLE_FUNCTION(getDirectoryList, const char*, 2, 3, "getDirectoryList(path, depth)") {
  std::string folder;
  if (!ScriptCache::expandScriptFilename(argv[1], folder)) return "";
  const int depth = argc > 2 ? std::atoi(argv[2]) : 0;
  qvl::Vector_c<StringTableEntry> folders;
  if (!PlatformFiles::listFolders(folder.c_str(), folders, depth, true)) return "";
  std::string list;
  for (int i = 0; i < folders.Count(); ++i) {
    if (i > 0) list += '\t';
    list += folders[i];
  }
  return Con::copyToReturnBuffer(list);
}
