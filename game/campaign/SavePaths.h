// Save-store descriptors for file paths the game saves to, and the escape
// that keeps every text naming a store file inside the store's folder.
#pragma once

#include <string>

#include "engine/files/SaveGame.h"

// True when the path contains "savegame/".
bool isSaveGamePath(const char* path);

// The path read as folder "/" base "_" profile "." extension, each part up
// to its delimiter (a missing delimiter leaves the parts after it empty):
// text 0 is the base, a dot and the extension, text 1 the profile. Both go
// through escapeSaveName.
qvl::SaveGameDesc_c makeSaveDescriptorFromPath(const char* path);

// Letters lower-cased (paths are case-insensitive in the game's view),
// digits, '.' and '-' kept, any other byte written as '_' and two hex
// digits, so distinct texts give distinct names and none leaves the folder.
std::string escapeSaveName(const char* text);
