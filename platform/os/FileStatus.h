// The file times of a host file's status record, shared by the file and the
// path operations.
#pragma once

#include "platform/os/File.h"

struct stat;

namespace os {

FileTimes fileTimesOfStatus(const struct stat& info);

}  // namespace os
