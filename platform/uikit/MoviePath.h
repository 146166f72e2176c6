// Movie paths: "/.." segments removed, and the key a path is registered
// under (case folded, '\\' as '/').
#pragma once

#include <string>

namespace uikit {

// Removes each "/.." with the segment before it: "a/b/../c" gives "a/c".
// An occurrence at position 2 or less, or one right after another "/..",
// stays, so a path never climbs above its own start.
std::string removeDotDotSegments(const std::string& path);

// The registry key of a path: '\\' as '/', "/.." removed, ASCII lower case.
std::string moviePathKey(const std::string& path);

}  // namespace uikit
