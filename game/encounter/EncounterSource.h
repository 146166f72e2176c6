// Where encounter bytes are read from and written to. A read tries the
// "memory:" file system first, then, for a path containing "savegame/", the
// save-game store, then the mount manager. A save goes to "memory:", or, when
// asked for, to the opponent process's folder for an "opponent:" path and to
// the store for a path containing "savegame/" (a memory file of the same path
// is then rewritten too), so every save can be loaded again by the path it
// was saved under.
#pragma once

#include <cstdint>

namespace qvl {
class Stream_c;
}

// The mount prefix of the private folder through which the match and its
// opponent process exchange turn files and plans.
inline constexpr const char* kOpponentFolderPrefix = "opponent:";

// A stream over the encounter bytes at the path, or null; the caller deletes
// it and seeks it to its start before reading. The header query passes
// useStore false.
qvl::Stream_c* openEncounterSource(const char* path, bool useStore);

// Writes the bytes to the path's place; true when they were all written.
bool saveEncounterBytes(const char* path, const std::uint8_t* bytes, std::int32_t length,
                        bool toStore);
