// Where the program looks for its data, and where a run writes: the packs
// (and, with -dontusepackages, the loose data) are looked for beside the
// executable, then in the installed data folder (<prefix>/share/vorsk, found
// from the executable's place and from the prefix it was built for), then in
// the working folder. Saves go to the user's data folder, the compiled-script
// cache to the user's cache folder.
#pragma once

#include <string>
#include <vector>

// The folders looked in, in order, each once (absolute host paths).
std::vector<std::string> dataSearchFolders();

// The first search folder holding the file (a name below the folder); empty
// when none does.
std::string findDataFolder(const std::string& file);

// The folders as one line for a message: "A, B, C".
std::string describeDataSearch();

// The save folder when SaveGameDir= names none: "<user data folder>/vorsk",
// else "savegame" in the working folder when the user has no home.
std::string defaultSaveFolder();
