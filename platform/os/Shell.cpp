#include "platform/os/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>

extern char** environ;

namespace os {

namespace {
std::atomic<bool> g_allowed{false};
}  // namespace

void setShellExecutionAllowed(bool allowed) {
  g_allowed = allowed;
}

bool isShellExecutionAllowed() {
  return g_allowed;
}

bool shellOpen(const char* file) {
  if (!g_allowed || file == nullptr || *file == '\0') return false;
  // The file is one argument of its own, never text for a shell to read.
  char opener[] = "xdg-open";
  char* argv[] = {opener, const_cast<char*>(file), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace os
