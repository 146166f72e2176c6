// The private folder through which the match and its opponent process
// exchange turn files and plans, mounted as "opponent:" in both. The match
// makes it (mode 0700, under $TMPDIR or /tmp) before it starts the opponent
// process, which finds it in its environment; the match removes it when the
// opponent process could not be started and when the program ends.
#pragma once

#include <string>

namespace OpponentFolder {

// The environment variable that names the folder to the opponent process.
inline constexpr const char* kEnvironmentName = "VORSK_OPPONENT_FOLDER";

// Makes and mounts a fresh folder and names it in the environment the
// opponent process inherits; false (with nothing left behind) on failure.
bool create(std::string& error);

// Mounts the folder the environment names (in the opponent process); false
// when it names none or it is no folder.
bool useInherited(std::string& error);

// Unmounts the folder and, when this process made it, removes it with what
// it holds. Nothing when there is none.
void remove();

}  // namespace OpponentFolder
