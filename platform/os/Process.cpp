#include "platform/os/Process.h"

#include <cstdio>
#include <cstdlib>

namespace os {

void exitProcess(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace os
