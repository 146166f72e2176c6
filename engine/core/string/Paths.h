// Path helpers of the file systems and resource code. A separator is '/' or
// '\\'; each function takes a text pointer and returns a new string.
#pragma once

#include "engine/core/string/String.h"

namespace qvl {

// The path up to and including its last separator; empty when it has none.
String_c getDirectoryPart(const char* path);
// The text after the last '/', or when there is none after the last '\\';
// empty when the path holds neither.
String_c getFileName(const char* path);
// The text after the last '.'; empty when there is none or when a separator
// follows that '.' directly.
String_c getFileExtension(const char* path);
// The path cut at its last '.' when String_c::HasExtension holds for it.
String_c stripFileExtension(const char* path);
// The directory above the path's own directory: "a/b/c.txt" gives "a/".
String_c getParentDirectory(const char* path);
// The tag that names platform-specific files (pack files, compiled scripts).
const char* getPlatformTag();
// The build number that identifies the build in crash dumps and statistics.
const char* getBuildNumber();

}  // namespace qvl
