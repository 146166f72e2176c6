/*
 * Splits and cuts path texts by scanning for separators and dots, leaving the input untouched and
 * returning fresh strings; the build tag and number are fixed texts.
 */
#include "engine/core/string/Paths.h"

#include <cstring>

namespace qvl {
namespace {

bool isSeparator(char c) {
  return c == '/' || c == '\\';
}

}  // namespace

String_c getDirectoryPart(const char* path) {
  std::int32_t cut = 0;
  for (std::int32_t i = 0; path[i]; ++i) {
    if (isSeparator(path[i])) cut = i + 1;
  }
  // Zero is handled apart because String_c takes count 0 as the whole text.
  return cut == 0 ? String_c() : String_c(path, cut);
}

String_c getFileName(const char* path) {
  const char* last = std::strrchr(path, '/');
  if (!last) last = std::strrchr(path, '\\');
  return last ? String_c(last + 1) : String_c();
}

String_c getFileExtension(const char* path) {
  const char* dot = std::strrchr(path, '.');
  if (!dot || isSeparator(dot[1])) return String_c();
  return String_c(dot + 1);
}

String_c stripFileExtension(const char* path) {
  String_c result(path);
  if (result.HasExtension()) result.Resize(result.FindLastChar('.'));
  return result;
}

String_c getParentDirectory(const char* path) {
  String_c directory = getDirectoryPart(path);
  if (directory.IsEmpty()) return directory;
  // Without its closing separator "a/b/" becomes "a/b", so the second cut gives "a/"; uncut, it
  // would give "a/b/" again.
  directory.Resize(directory.Length() - 1);
  return getDirectoryPart(directory.Data());
}

const char* getPlatformTag() {
  return "win";
}

const char* getBuildNumber() {
  return "10669";
}

}  // namespace qvl
