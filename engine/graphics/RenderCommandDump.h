// The command dump: a recorded list as text, one call per line, for reading a
// frame in the debug log.
#pragma once

#include "engine/core/string/String.h"
#include "engine/graphics/RenderCommandList.h"

namespace qvl {

// Appends one line per command from the read position to the write position
// (or opcode 43) to out, then sets the read position to 0. Commands without
// a printed form are stepped over exactly as the replay reads them.
void dumpCommandList(RenderCommandList_c& list, String_c& out);

}  // namespace qvl
