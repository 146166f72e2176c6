// Script functions the clock tests count calls of, registered from C++.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/script/Console.h"

class ScriptCallRecorder {
 public:
  // Registers a global function of that name that records its arguments.
  void listen(const char* function) { Con::addCommand(nullptr, function, &record, "", 1, 0); }
  static std::vector<std::vector<std::string>>& calls(const std::string& function) {
    return log()[function];
  }
  static std::size_t count(const std::string& function) { return log()[function].size(); }
  static void clear() { log().clear(); }

 private:
  static std::map<std::string, std::vector<std::vector<std::string>>>& log() {
    static std::map<std::string, std::vector<std::vector<std::string>>> s_log;
    return s_log;
  }
  static const char* record(SimObject*, int argc, const char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    log()[argv[0]].push_back(std::move(args));
    return "";
  }
};
