// Child processes this program starts. Each is started with posix_spawn and
// its id kept until it has ended; a waiter thread reaps it as it ends, so no
// ended child lingers and a kept id always names our own live child. Only a
// kept id can be reached through these functions: a number from elsewhere
// never is.
#pragma once

#include <string>
#include <vector>

namespace os {

enum class ProcessPriority_e { BelowNormal, High };

// The running executable as an absolute path; empty when the system does not
// tell.
std::string executablePath();

// Starts the program (an absolute path) with the arguments, which do not
// include the program itself; the child inherits the environment, the
// working folder and the standard streams. The child's id, or -1 when it
// could not be started.
int spawnChild(const std::string& program, const std::vector<std::string>& arguments);

// True while the id is a child started by spawnChild that has not ended.
bool isOwnChild(int processId);

// Waits until every child started by spawnChild has ended, at most the
// milliseconds given; the children still running then are sent SIGTERM and
// waited for once more as long. The program calls it before it exits, so that
// it reaps its own children instead of leaving them to the system.
void waitForChildren(int timeoutMs);

// True when this process's parent is a copy of this program (the running
// executable is the same file).
bool parentRunsThisProgram();

// Sets this process's priority; false when the system refuses (raising it
// needs rights an ordinary user does not have).
bool setOwnPriority(ProcessPriority_e priority);
// Sets the priority of one of our children; false when the id is not a live
// child of ours or the system refuses.
bool setChildPriority(int processId, ProcessPriority_e priority);

}  // namespace os
