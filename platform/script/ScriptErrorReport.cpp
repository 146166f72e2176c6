/*
 * Writes script errors to stderr and flushes after each one; an unknown call first goes through a
 * set shared by all callers, which decides between stderr and the debug log.
 */
#include "platform/script/ScriptErrorReport.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "platform/os/DebugLog.h"
#include "platform/script/AsciiCase.h"

namespace script {

namespace {

// The precision of "%.*s" must be an int; it also bounds the read, as a string_view need not end
// in a null.
int Length(std::string_view text) {
  return static_cast<int>(text.size());
}

}  // namespace

void ReportSyntaxError(std::string_view fileName, int line, std::string_view message) {
  std::fprintf(stderr, "vorsk: %.*s:%d: syntax error: %.*s\n", Length(fileName), fileName.data(),
               line, Length(message), message.data());
  std::fflush(stderr);
}

void ReportUnknownCall(std::string_view what, std::string_view name, std::string_view fileName,
                       unsigned line) {
  static std::mutex lock;
  static std::set<std::string> reported;
  bool first;
  {
    std::lock_guard<std::mutex> guard(lock);
    // The kind is part of the key: "function" and "Foo" give "function foo", apart from "method
    // foo".
    first = reported.insert(Con::lowerAscii(what) + ' ' + Con::lowerAscii(name)).second;
  }
  if (!first) {
    os::debugLogLine("%.*s (%u): unknown %.*s '%.*s'", Length(fileName), fileName.data(), line,
                     Length(what), what.data(), Length(name), name.data());
    return;
  }
  std::fprintf(stderr, "vorsk: %.*s:%u: unknown %.*s '%.*s'\n", Length(fileName), fileName.data(),
               line, Length(what), what.data(), Length(name), name.data());
  std::fflush(stderr);
}

}  // namespace script
