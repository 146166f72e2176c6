// The save-game store as a place for encounter files. A path belongs to the
// store exactly when it contains "savegame/"; every other path is saved to
// and loaded from the "memory:" file system, so each save can be loaded
// again by the path it was saved under.
#pragma once

#include <cstdint>

namespace qvl {
class StringStream_c;
}

bool isStorePath(const char* path);

// The encounter bytes stored for the path, positioned at their start, or
// null when there is no slot or it does not unpack (the caller deletes the
// stream).
qvl::StringStream_c* loadEncounterFromStore(const char* path);

// Stores the bytes in the path's slot; true when the store wrote them.
bool saveEncounterToStore(const char* path, const std::uint8_t* bytes, std::int32_t length);
