/*
 * Checks how paths are split at forward slashes, backslashes and dots, using the text alone. One
 * table runs each path through four functions, so their different treatment of the same path shows
 * side by side.
 */
#include "engine/core/string/Paths.h"

#include <gtest/gtest.h>

using qvl::String_c;

TEST(PathsTest, PartsOfPaths) {
  struct Case {
    const char* path;
    const char* directory;
    const char* fileName;
    const char* extension;
    const char* stripped;
  };
  // getFileName goes by the last forward slash and turns to backslashes when there is none:
  // "a/b\c" gives "b\c". stripFileExtension leaves a path whole when its last dot lies in a
  // directory name.
  const Case cases[] = {
      {"a/b/c.txt", "a/b/", "c.txt", "txt", "a/b/c"},
      {"file.txt", "", "", "txt", "file"},
      {"a/b\\c", "a/b\\", "b\\c", "", "a/b\\c"},
      {"a\\b/c", "a\\b/", "c", "", "a\\b/c"},
      {"dir.old/file", "dir.old/", "file", "old/file", "dir.old/file"},
      {"dir./file", "dir./", "file", "", "dir./file"},
      {"x.y/z", "x.y/", "z", "y/z", "x.y/z"},
      {"win\\dir\\f.cs.dso", "win\\dir\\", "f.cs.dso", "dso", "win\\dir\\f.cs"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qvl::getDirectoryPart(c.path), c.directory) << c.path;
    EXPECT_EQ(qvl::getFileName(c.path), c.fileName) << c.path;
    EXPECT_EQ(qvl::getFileExtension(c.path), c.extension) << c.path;
    EXPECT_EQ(qvl::stripFileExtension(c.path), c.stripped) << c.path;
  }
}

TEST(PathsTest, ParentDirectory) {
  // Drops the file name and then one directory: "a/b/c.txt" loses "c.txt" and "b/".
  EXPECT_EQ(qvl::getParentDirectory("a/b/c.txt"), "a/");
  EXPECT_EQ(qvl::getParentDirectory("a\\b\\c"), "a\\");
  EXPECT_EQ(qvl::getParentDirectory("a/c"), "");
  EXPECT_EQ(qvl::getParentDirectory("plain"), "");
}

TEST(PathsTest, BuildIdentity) {
  EXPECT_STREQ(qvl::getPlatformTag(), "win");
  // The number is fixed text, so changing it means changing this line too.
  EXPECT_STREQ(qvl::getBuildNumber(), "10669");
}
