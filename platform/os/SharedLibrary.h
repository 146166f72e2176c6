// A shared library loaded at run time, for the parts of the program that
// only some runs use: its libraries are mapped when it is opened, never at
// start. An opened library stays loaded until the process ends.
#pragma once

#include <string>

namespace os {

// Loads the library at the path (all its symbols bound at once); null when
// it cannot be loaded, the reason then in error.
void* openSharedLibrary(const std::string& path, std::string& error);

// The address of the exported symbol, or null when the library has none.
void* findSharedSymbol(void* library, const char* name);

}  // namespace os
