// Reads our kit container from memory or from a file (name + ".hkx"); a
// refusal writes one debug-log line with the name and the reason.
#pragma once

#include <cstddef>

#include "platform/animkit/Container.h"

namespace qvl {

bool readKitContainer(const char* name, const void* data, std::size_t size,
                      ::animkit::Container& out);
bool readKitContainerFile(const char* name, ::animkit::Container& out);
// Writes "<name>: <reason>" to the debug log.
void logKitLoadFailure(const char* name, const char* reason);

}  // namespace qvl
