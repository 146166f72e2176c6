// The vorsk-pack tool writes packs that PackFile_c reads back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/MountManager.h"
#include "engine/files/PackFile.h"
#include "platform/os/Process.h"
#include "tests/engine/files/StreamText.h"
#include "tests/engine/files/TempFolder.h"

namespace qvl {
namespace {

// Runs the tool through the shell, which splits the string into arguments and discards stderr, so
// the failures provoked below stay quiet. The result is 0 on success and nonzero otherwise.
int runTool(const std::string& arguments) {
  return std::system((std::string(VORSK_PACK_TOOL) + " " + arguments + " 2>/dev/null").c_str());
}

TEST(PackToolTest, CreatesPacksThatReadBack) {
  // PackFile_c opens its files through this instance, so it has to exist before a pack is opened.
  MountManager_c::Create();
  test::TempFolder source;
  source.WriteFile("main.cs", "exec(\"scripts/init.cs\");");
  source.WriteFile("Scripts/Init.cs", std::string(30000, 'i'));
  source.WriteFile("empty.txt", "");
  // Packs are written below the working folder, where the disk is mounted.
  const std::string folder = "packtool-" + std::to_string(os::processId());
  std::filesystem::create_directory(folder);
  // Each pass writes the pack again under the same name and must read back alike, whatever was
  // compressed.
  for (const char* options : {"", "--compress", "--compress --compress-entries"}) {
    SCOPED_TRACE(options);
    ASSERT_EQ(runTool(std::string("create ") + options + " " + source.Path() + " " + folder + "/p"),
              0);
    PackFile_c pack((folder + "/p").c_str(), false);
    ASSERT_TRUE(pack.IsUsable());
    EXPECT_EQ(test::readAll(pack.OpenRead("main.cs", 1, 0)), "exec(\"scripts/init.cs\");");
    EXPECT_EQ(test::readAll(pack.OpenRead("scripts\\init.cs", 1, 0)), std::string(30000, 'i'));
    EXPECT_TRUE(pack.Exists("empty.txt"));

    EXPECT_EQ(runTool("list " + folder + "/p main.cs scripts/init.cs"), 0);
    // A single name that is not in the pack makes the exit status nonzero.
    EXPECT_NE(runTool("list " + folder + "/p missing.cs"), 0);
    const std::string extracted = folder + "/init.out";
    EXPECT_EQ(runTool("extract " + folder + "/p SCRIPTS/INIT.CS " + extracted), 0);
    // Binary mode keeps the bytes as they are. The lookup above was in upper case though the
    // source file is Scripts/Init.cs.
    std::ifstream in(extracted, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(30000, 'i'));
    EXPECT_NE(runTool("extract " + folder + "/p missing.cs " + extracted), 0);
  }
  EXPECT_NE(runTool("create"), 0);
  EXPECT_NE(runTool("list " + folder + "/none"), 0);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qvl
