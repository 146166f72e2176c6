#include "platform/os/ChildProcess.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>

extern char** environ;

namespace os {
namespace {

// Nice values standing for the two priority classes.
constexpr int kBelowNormalNice = 5;
constexpr int kHighNice = -5;

struct Children_s {
  std::mutex mutex;
  std::vector<pid_t> live;
};

// Never destroyed: a waiter thread may still use it while the program ends.
Children_s& children() {
  static Children_s* s_children = new Children_s;
  return *s_children;
}

// Waits for the child to end, forgets its id, and only then reaps it, all
// under the lock, so the id cannot be reused while it is still kept.
void waitForChild(pid_t child) {
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) != 0 &&
         errno == EINTR) {
  }
  Children_s& all = children();
  std::lock_guard<std::mutex> lock(all.mutex);
  all.live.erase(std::remove(all.live.begin(), all.live.end(), child), all.live.end());
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

int niceOf(ProcessPriority_e priority) {
  return priority == ProcessPriority_e::High ? kHighNice : kBelowNormalNice;
}

// The executable of a process as /proc tells it ("/proc/self/exe" for this
// one); empty when it is not known.
std::string executableOf(const std::string& link) {
  std::vector<char> buffer(4096);
  const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return std::string();
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// Waits until no child is kept or the deadline passes; true when none is.
bool waitUntilNoChild(std::chrono::steady_clock::time_point deadline) {
  Children_s& all = children();
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(all.mutex);
      if (all.live.empty()) return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

std::string executablePath() {
  return executableOf("/proc/self/exe");
}

void waitForChildren(int timeoutMs) {
  const auto timeout = std::chrono::milliseconds(std::max(0, timeoutMs));
  if (waitUntilNoChild(std::chrono::steady_clock::now() + timeout)) return;
  {
    Children_s& all = children();
    std::lock_guard<std::mutex> lock(all.mutex);
    // A kept id is a child not reaped yet, so the signal reaches no stranger.
    for (pid_t child : all.live) ::kill(child, SIGTERM);
  }
  waitUntilNoChild(std::chrono::steady_clock::now() + timeout);
}

bool parentRunsThisProgram() {
  const std::string own = executablePath();
  return !own.empty() && executableOf("/proc/" + std::to_string(::getppid()) + "/exe") == own;
}

int spawnChild(const std::string& program, const std::vector<std::string>& arguments) {
  if (program.empty() || program[0] != '/') return -1;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  Children_s& all = children();
  // The lock keeps a waiter from looking the new id up before it is listed.
  std::lock_guard<std::mutex> lock(all.mutex);
  pid_t child = -1;
  if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return -1;
  all.live.push_back(child);
  try {
    std::thread(waitForChild, child).detach();
  } catch (...) {
    // Without a waiter the child is reaped by whoever outlives us; it stays
    // ours until then.
  }
  return static_cast<int>(child);
}

bool isOwnChild(int processId) {
  Children_s& all = children();
  std::lock_guard<std::mutex> lock(all.mutex);
  return std::find(all.live.begin(), all.live.end(), static_cast<pid_t>(processId)) !=
         all.live.end();
}

bool setOwnPriority(ProcessPriority_e priority) {
  return ::setpriority(PRIO_PROCESS, 0, niceOf(priority)) == 0;
}

bool setChildPriority(int processId, ProcessPriority_e priority) {
  Children_s& all = children();
  std::lock_guard<std::mutex> lock(all.mutex);
  if (processId <= 0 ||
      std::find(all.live.begin(), all.live.end(), static_cast<pid_t>(processId)) == all.live.end())
    return false;
  return ::setpriority(PRIO_PROCESS, static_cast<id_t>(processId), niceOf(priority)) == 0;
}

}  // namespace os
