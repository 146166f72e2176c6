/*
 * Answers questions about processes directly from POSIX calls, keeping no state.
 */
#include "platform/os/Process.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace os {

int processId() {
  return static_cast<int>(::getpid());
}

std::string workingFolder() {
  std::vector<char> buffer(4096);
  // ERANGE means the path did not fit, so 4096 bytes become 8192 and so on; other errors give up.
  while (!::getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

void exitProcess(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

bool isProcessRunning(int processId) {
  // To kill(), zero and negative ids mean process groups, not one process.
  if (processId <= 0) return false;
  return ::kill(processId, 0) == 0 || errno == EPERM;
}

}  // namespace os
