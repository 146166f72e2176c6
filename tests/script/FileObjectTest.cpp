/*
 * Exercises the script FileObject on memory files and on disk files, covering line reading,
 * writing, appending and in-place compression. The fixture mounts a temporary folder as "hosttmp":
 * paths with that prefix reach the disk, and the tests check the results there through the folder
 * directly. One FileObject holds one open file and its buffer at a time, so what a method does
 * depends on how the file was last opened.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleClass.h"
#include "platform/script/Sim.h"
#include "platform/script/SimSet.h"
#include "script/ConsoleRegistration.h"
#include "script/FileObject.h"
#include "tests/engine/files/TempFolder.h"

namespace {

class FileObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Con::registerScriptHostEntries();
    Sim::init();
    // The mount receives a plain pointer, so the fixture keeps ownership of the file system and
    // has to unmount it before m_disk is destroyed.
    m_mounts = qvl::MountManager_c::Create();
    m_disk = std::make_unique<qvl::Win7FileSystem_c>(m_folder.Path().c_str());
    m_mounts->Mount("hosttmp", m_disk.get(), false);
  }
  void TearDown() override {
    // Sim goes first: deleting a FileObject releases its open file, which still needs the mount
    // and the memory files.
    Sim::shutdown();
    ResourceManager::get().removeAllMemoryFiles();
    m_mounts->Unmount("hosttmp");
  }

  FileObject* make() {
    SimObject* object = ConsoleClass::createObject("FileObject");
    EXPECT_TRUE(object && object->registerObject());
    Sim::getRootGroup()->addObject(object);
    return static_cast<FileObject*>(object);
  }
  // The length is passed explicitly, because compressed data may contain zero bytes that would end
  // a C string early.
  std::string bytesOf(FileObject* file) {
    return std::string(reinterpret_cast<const char*>(file->getBuffer()),
                       static_cast<size_t>(file->getSize()));
  }

  // Declared before m_disk, which is built on its path, so the folder also outlives the file
  // system when the fixture is destroyed.
  qvl::test::TempFolder m_folder;
  std::unique_ptr<qvl::Win7FileSystem_c> m_disk;
  qvl::MountManager_c* m_mounts = nullptr;
};

TEST_F(FileObjectTest, MemoryFileRoundTrip) {
  FileObject* file = make();
  ASSERT_STREQ(Con::executef(file, "openForMemoryWrite", "notes/today.txt"), "1");
  Con::executef(file, "writeLine", "first");
  Con::executef(file, "writeLine", "second");
  // The count limits what is written: only xyz of the text goes in. The total is 7 + 8 + 3 = 18
  // bytes, as each line gains a carriage return and a newline.
  Con::executef(file, "writeBinary", "3", "xyz-ignored");
  Con::executef(file, "close");

  ASSERT_STREQ(Con::executef(file, "openForRead", "notes/today.txt"), "1");
  EXPECT_EQ(bytesOf(file), "first\r\nsecond\r\nxyz");
  EXPECT_STREQ(Con::executef(file, "getSize"), "18");
  EXPECT_STREQ(Con::executef(file, "readLine"), "first");
  EXPECT_STREQ(Con::executef(file, "readLine"), "second");
  EXPECT_STREQ(Con::executef(file, "isEOF"), "0");
  // The last line has no line end and is still returned whole; only then does isEOF turn true, and
  // further reads give an empty string.
  EXPECT_STREQ(Con::executef(file, "readLine"), "xyz");
  EXPECT_STREQ(Con::executef(file, "isEOF"), "1");
  EXPECT_STREQ(Con::executef(file, "readLine"), "");

  // Opened for reading: writes do nothing.
  Con::executef(file, "writeLine", "more");
  EXPECT_EQ(file->getSize(), 18);
  Con::executef(file, "close");
  EXPECT_STREQ(Con::executef(file, "getSize"), "0");
}

TEST_F(FileObjectTest, LineEnds) {
  struct Case {
    const char* bytes;
    std::vector<std::string> lines;
  };
  // A lone carriage return, a lone newline and the pair each end one line. An end at the very end
  // of the file adds no extra empty line, so "\r\n\r" gives two lines, and an empty file is at its
  // end from the start.
  const Case cases[] = {{"a\r\nb", {"a", "b"}},
                        {"a\rb\nc", {"a", "b", "c"}},
                        {"a\n\nb\r\n", {"a", "", "b"}},
                        {"\r\n\r", {"", ""}},
                        {"", {}}};
  for (const Case& c : cases) {
    m_folder.WriteFile("lines.txt", c.bytes);
    FileObject* file = make();
    ASSERT_STREQ(Con::executef(file, "openForRead", "hosttmp/lines.txt"), "1") << c.bytes;
    std::vector<std::string> lines;
    while (!file->isEOF()) lines.push_back(Con::executef(file, "readLine"));
    EXPECT_EQ(lines, c.lines) << c.bytes;
  }
}

TEST_F(FileObjectTest, WriteAndAppendToDisk) {
  FileObject* file = make();
  ASSERT_STREQ(Con::executef(file, "openForWrite", "hosttmp/out/log.txt"), "1");
  Con::executef(file, "writeLine", "one");
  Con::executef(file, "close");
  ASSERT_STREQ(Con::executef(file, "openForAppend", "hosttmp/out/log.txt"), "1");
  Con::executef(file, "writeLine", "two");
  Con::executef(file, "close");
  EXPECT_EQ(m_folder.ReadFile("out/log.txt"), "one\r\ntwo\r\n");
  // Opening for write discards the two earlier lines, whereas opening for append kept the first.
  ASSERT_STREQ(Con::executef(file, "openForWrite", "hosttmp/out/log.txt"), "1");
  Con::executef(file, "writeLine", "three");
  file->deleteObject();  // deleting releases the file like close
  EXPECT_EQ(m_folder.ReadFile("out/log.txt"), "three\r\n");

  FileObject* other = make();
  // This path lies outside the mount, and openForWrite refuses it; memory files are written
  // through openForMemoryWrite.
  EXPECT_STREQ(Con::executef(other, "openForWrite", "rootfile.txt"), "0");
  EXPECT_STREQ(Con::executef(other, "openForRead", "hosttmp/missing.txt"), "0");
  EXPECT_STREQ(Con::executef(other, "openForRead", "no-such-memory-file"), "0");
}

TEST_F(FileObjectTest, CompressionRoundTrip) {
  std::string contents;
  // Only 17 different lines repeat, so the 37058 bytes must pack to less than a quarter of their
  // size.
  for (int i = 0; i < 5000; ++i) contents += "line " + std::to_string(i % 17) + "\n";
  m_folder.WriteFile("big.txt", contents);
  FileObject* file = make();
  ASSERT_STREQ(Con::executef(file, "openForRead", "hosttmp/big.txt"), "1");
  // The original size has to be kept by the caller, since decompress takes it as an argument and
  // compress replaces the buffer.
  const std::string size = Con::executef(file, "getSize");
  ASSERT_STREQ(Con::executef(file, "compress"), "1");
  EXPECT_LT(file->getSize(), static_cast<int32_t>(contents.size()) / 4);
  const std::string packed = bytesOf(file);

  // A wrong size or damaged data is refused and leaves the buffer as it was.
  for (const char* wrong : {"0", "-1", "100", "9999999"}) {
    EXPECT_STREQ(Con::executef(file, "decompress", wrong), "0") << wrong;
    EXPECT_EQ(bytesOf(file), packed);
  }
  ASSERT_STREQ(Con::executef(file, "decompress", size), "1");
  EXPECT_EQ(Con::executef(file, "getSize"), size);
  EXPECT_EQ(bytesOf(file), contents);

  // Truncated and corrupted raw deflate data.
  m_folder.WriteFile("cut.bin", packed.substr(0, packed.size() / 2));
  ASSERT_STREQ(Con::executef(file, "openForRead", "hosttmp/cut.bin"), "1");
  EXPECT_STREQ(Con::executef(file, "decompress", size), "0");
  // In raw deflate, the low bits of FF announce a block of the reserved type 3, so decoding fails
  // at the first byte. The buffer keeps its 64 bytes.
  m_folder.WriteFile("junk.bin", std::string(64, '\xff'));
  ASSERT_STREQ(Con::executef(file, "openForRead", "hosttmp/junk.bin"), "1");
  EXPECT_STREQ(Con::executef(file, "decompress", "64"), "0");
  EXPECT_EQ(file->getSize(), 64);

  Con::executef(file, "close");
  // After close there is no buffer to work on, so both calls report failure.
  EXPECT_STREQ(Con::executef(file, "compress"), "0");
  EXPECT_STREQ(Con::executef(file, "decompress", "10"), "0");
}

}  // namespace
