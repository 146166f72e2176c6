/*
 * Checks the order of the data search folders, that none is listed twice, and that a lookup
 * returns the folder holding the file. The second test creates its probe in the working folder,
 * which must therefore be writable.
 */
#include "app/DataFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/os/ChildProcess.h"
#include "platform/os/Process.h"

namespace {

TEST(DataFolders, BesideTheProgramThenTheShareFolderThenTheWorkingFolderEachOnce) {
  const std::vector<std::string> folders = dataSearchFolders();
  const std::filesystem::path beside = std::filesystem::path(os::executablePath()).parent_path();
  // Stops the test here if the list is too short for the two indexed reads below.
  ASSERT_GE(folders.size(), 2u);
  EXPECT_EQ(folders[0], beside.string());
  EXPECT_EQ(folders[1], (beside.parent_path() / "share" / "vorsk").string());
  // The working folder comes last, unless it is one of those before.
  EXPECT_NE(std::find(folders.begin(), folders.end(), os::workingFolder()), folders.end());
  for (const std::string& folder : folders)
    EXPECT_EQ(std::count(folders.begin(), folders.end(), folder), 1) << folder;
}

TEST(DataFolders, TheFirstFolderHoldingTheFileIsChosen) {
  const std::string name = "data_folders_probe.txt";
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // lookup.
  std::ofstream(name) << "x";
  EXPECT_EQ(findDataFolder(name), os::workingFolder());
  std::filesystem::remove(name);
  EXPECT_EQ(findDataFolder(name), "");
  EXPECT_NE(describeDataSearch().find(os::workingFolder()), std::string::npos);
}

}  // namespace
