// Save slots for file paths: a path the game saves to names one slot of the
// save-game store.
#pragma once

#include "engine/files/SaveGame.h"

// The slot of the path: text 1 "enc", text 0 the path with every character
// other than a letter, a digit, '.' or '-' written as '_' and two hex digits
// ('_' itself too), so that distinct paths give distinct file names and no
// path can name a file outside the store's folder.
qvl::SaveGameDesc_c savePathToDescriptor(const char* path);
