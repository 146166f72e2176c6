// Script errors the user must see: they go to stderr as "vorsk: FILE:LINE:
// message" whether or not the debug log is on.
#pragma once

#include <string_view>

namespace script {

// A script that does not compile.
void ReportSyntaxError(std::string_view fileName, int line, std::string_view message);

// A call of a function or method that does not exist. Each name is reported the
// first time it is called; later calls of it go to the debug log only. `what` is
// "function" or "method"; names compare without regard to case.
void ReportUnknownCall(std::string_view what, std::string_view name, std::string_view fileName,
                       unsigned line);

}  // namespace script
