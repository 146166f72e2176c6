// Where encounter bytes are read from and written to. A read tries the
// "memory:" file system first, then, for a path containing "savegame/", the
// save-game store, then the mount manager. A save goes to "memory:", or to
// the store when asked for and the path contains "savegame/" (a memory file
// of the same path is then rewritten too), so every save can be loaded again
// by the path it was saved under.
#pragma once

#include <cstdint>

namespace qvl {
class Stream_c;
}

// A stream over the encounter bytes at the path, or null; the caller deletes
// it and seeks it to its start before reading. The header query passes
// useStore false.
qvl::Stream_c* openEncounterSource(const char* path, bool useStore);

// Writes the bytes to the path's place; true when they were all written.
bool saveEncounterBytes(const char* path, const std::uint8_t* bytes, std::int32_t length,
                        bool toStore);
