// The command line the process was started with, as the system keeps it.
#pragma once

#include <string>
#include <vector>

namespace os {

// Every argument of the process, the program path first. Empty when the
// system does not report it.
std::vector<std::string> processCommandLine();

}  // namespace os
