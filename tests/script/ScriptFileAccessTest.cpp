// Script file access over the mount manager, and the caret-name preprocessor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/io/Stream.h"
#include "engine/files/FileSystem.h"
#include "engine/files/MountManager.h"
#include "platform/os/Process.h"
#include "platform/script/Console.h"
#include "platform/script/Sim.h"
#include "script/CompiledScriptCache.h"
#include "script/ConsoleRegistration.h"
#include "script/ScriptFileAccess.h"

namespace {

// Each test works in a fresh folder of its own under the working folder, which is where
// the mount manager's disk file system is rooted.
class ScriptFileAccess : public ::testing::Test {
 protected:
  // The folder name joins the process id and a counter, so tests running in parallel processes do
  // not share one. It is removed first in case an earlier process with the same id left it behind.
  void SetUp() override {
    Con::registerScriptHostEntries();
    qvl::ScriptMounts();
    static int counter = 0;
    m_dir = "sfa-" + std::to_string(os::processId()) + "-" + std::to_string(counter++);
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
  }
  // The resource manager is shared by the whole process, so memory files left here would show up
  // in the next test's count.
  void TearDown() override {
    ResourceManager::get().removeAllMemoryFiles();
    std::filesystem::remove_all(m_dir);
  }
  // Gives a path relative to the working folder, the form that the file functions under test
  // accept.
  std::string P(const char* name) const { return m_dir + "/" + name; }
  // Reads through the standard library, not the mount manager, so the result shows what is really
  // on the disk. Binary mode keeps line ends as they are.
  static std::string ReadDisk(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Releasing the stream lets ReadDisk see the text at once and frees the holder for the next
  // open.
  static void Write(qvl::StreamHolder_c& holder, const char* text) {
    holder.Get()->Write(text, static_cast<int32_t>(std::strlen(text)));
    holder.Release();
  }

  std::string m_dir;
};

TEST_F(ScriptFileAccess, MemoryFilesAreRecordedOnceAndRemovedTogether) {
  ResourceManager& rm = ResourceManager::get();
  // The second round creates the same name again. It must not add a second entry to the list, and
  // the size of 2 checked below shows that the text was not appended to.
  for (int i = 0; i < 2; ++i) {
    qvl::Stream_c* s = rm.createMemoryFile("notes/a.txt");
    ASSERT_TRUE(s);
    s->Write("hi", 2);
    delete s;
  }
  // A file counts as created even when nothing is written to it; the caller has to delete the
  // stream it gets.
  delete rm.createMemoryFile("b.txt");
  ASSERT_EQ(rm.memoryFiles().Count(), 2);
  EXPECT_STREQ(rm.memoryFiles()[0].Data(), "notes/a.txt");
  qvl::Stream_c* read = rm.openMemoryFile("notes/a.txt");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetSize(), 2);
  delete read;

  // Removal takes the name off the list and the file out of the memory: file system, so opening it
  // again gives null.
  rm.removeMemoryFile("notes/a.txt");
  ASSERT_EQ(rm.memoryFiles().Count(), 1);
  EXPECT_STREQ(rm.memoryFiles()[0].Data(), "b.txt");
  EXPECT_FALSE(rm.openMemoryFile("notes/a.txt"));

  rm.removeAllMemoryFiles();
  EXPECT_EQ(rm.memoryFiles().Count(), 0);
  EXPECT_FALSE(qvl::ScriptMounts()->GetMountedFileSystem("memory:")->Exists("b.txt"));
}

TEST_F(ScriptFileAccess, OpenForWriteEmptiesOrAppends) {
  ResourceManager& rm = ResourceManager::get();
  qvl::StreamHolder_c holder;
  const std::string file = P("out/deep/file.txt");
  // Mode 1 starts with an empty file and creates the missing folders out/deep on the way.
  ASSERT_TRUE(rm.openForWrite(holder, file.c_str(), 1));
  Write(holder, "first");
  ASSERT_TRUE(rm.openForWrite(holder, file.c_str(), 2));
  // Mode 2 keeps the old bytes. The test moves to the end itself before it writes, so +second
  // follows first.
  holder.Get()->Seek(0, qvl::Stream_c::kSeekEnd);
  Write(holder, "+second");
  EXPECT_EQ(ReadDisk(file), "first+second");
  ASSERT_TRUE(rm.openForWrite(holder, file.c_str(), 1));
  Write(holder, "new");
  EXPECT_EQ(ReadDisk(file), "new");
  ResourceObject* object = rm.lookUp(file.c_str());
  ASSERT_TRUE(object);
  // The resource object holds the folder and the file name apart, without the slash between them.
  EXPECT_EQ(std::string(object->path), P("out/deep"));
  EXPECT_STREQ(object->name, "file.txt");
}

TEST_F(ScriptFileAccess, WritesOutsideTheDataFoldersAreRefused) {
  qvl::StreamHolder_c holder;
  // A path needs at least one folder and may not climb out, be absolute, hold an empty part, name
  // a drive or use backslashes. In a/../../x.txt the first .. cancels a and the second leaves the
  // working folder.
  const char* refused[] = {"rootfile.txt", "../escape/x.txt", "a/../../x.txt", "/abs/x.txt",
                           "a//b.txt",     "c:/x/y.txt",      "a\\b/c.txt",    ""};
  for (const char* path : refused) {
    EXPECT_FALSE(ResourceManager::get().openForWrite(holder, path, 1)) << path;
  }
  // A refused write leaves nothing behind, not even the folder it would have needed.
  EXPECT_FALSE(std::filesystem::exists("../escape"));
  EXPECT_FALSE(std::filesystem::exists("rootfile.txt"));
}

TEST_F(ScriptFileAccess, LookUpAndOpenResourceStream) {
  ResourceManager& rm = ResourceManager::get();
  EXPECT_FALSE(rm.lookUp(P("nothing/here.cs").c_str()));
  EXPECT_FALSE(rm.lookUp(nullptr));
  // The temporary stream is closed at the end of this statement, so all 5 bytes are on the disk
  // before the lookup.
  std::ofstream(P("x.cs")) << "12345";
  ResourceObject* object = rm.lookUp(P("x.cs").c_str());
  ASSERT_TRUE(object);
  EXPECT_EQ(object->fileSize, 5u);
  EXPECT_EQ(object->flags, static_cast<uint32_t>(ResourceObject::kPlainFile));
  // A second lookup gives the same object, so the manager keeps it and the caller must not delete
  // it. The stream opened from it does belong to the caller.
  EXPECT_EQ(rm.lookUp(P("x.cs").c_str()), object);
  std::unique_ptr<qvl::Stream_c> stream(rm.openResourceStream(object));
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->GetSize(), 5);
  EXPECT_FALSE(rm.openResourceStream(nullptr));
}

TEST_F(ScriptFileAccess, PlatformFileLayer) {
  // Makes the folders up to the last slash; the part after it is taken as a file name and not
  // created.
  PlatformFiles::makeFolders(P("a/b/c.txt").c_str());
  EXPECT_TRUE(std::filesystem::is_directory(P("a/b")));
  EXPECT_FALSE(std::filesystem::exists(P("a/b/c.txt")));
  EXPECT_TRUE(PlatformFiles::folderExists(P("a").c_str()));
  EXPECT_TRUE(PlatformFiles::subFolderExists(P("a").c_str(), "b"));
  EXPECT_FALSE(PlatformFiles::subFolderExists(P("a").c_str(), ""));
  EXPECT_FALSE(PlatformFiles::subFolderExists(nullptr, "b"));
  EXPECT_FALSE(PlatformFiles::fileExists(""));
  EXPECT_FALSE(PlatformFiles::fileExists(nullptr));

  // A path of 260 characters is not deleted; one of 259 is.
  std::string folder = P(std::string(150, 'f').c_str());
  std::filesystem::create_directories(folder);
  // Pads the name so that folder, slash and name make 260. With a folder path of 161 characters
  // the name gets 260 - 161 - 1 = 98. The long folder keeps the file name itself below the 255
  // bytes that common file systems allow.
  std::string full = folder + "/" + std::string(260 - folder.size() - 1, 'n');
  // The same path without its last n, so the two files differ only in length.
  std::string shorter = full.substr(0, 259);
  ASSERT_EQ(full.size(), 260u);
  std::ofstream(full) << "x";
  std::ofstream(shorter) << "x";
  EXPECT_FALSE(PlatformFiles::removeFile(full.c_str()));
  EXPECT_TRUE(std::filesystem::exists(full));
  EXPECT_TRUE(PlatformFiles::removeFile(shorter.c_str()));
  EXPECT_FALSE(std::filesystem::exists(shorter));
  EXPECT_FALSE(PlatformFiles::removeFile(nullptr));

  qvl::Vector_c<StringTableEntry> folders;
  EXPECT_FALSE(PlatformFiles::listFolders(".", folders, 1, false));
  EXPECT_EQ(folders.Count(), 0);
  EXPECT_STREQ(PlatformFiles::workingFolder(), PlatformFiles::workingFolder());
}

// CVS and rec are left out together with what is in them, and so are plain files. A folder comes
// right before its own subfolders.
TEST_F(ScriptFileAccess, FoldersAreListedInByteOrderToTheGivenDepth) {
  for (const char* folder : {"b/deep/deeper", "a", "CVS", "rec/inner", "c"}) {
    std::filesystem::create_directories(P(folder));
  }
  std::ofstream(P("file.txt")) << "x";
  struct Case {
    int depth;
    bool noBase;
    std::string expected;
  };
  const std::string d = m_dir + "/";
  // Depth 0 gives the direct subfolders, 1 goes one level further and -1 has no limit. With noBase
  // false each entry starts with the folder that was asked for.
  for (const Case& c : {Case{0, true, "a|b|c"}, Case{1, true, "a|b|b/deep|c"},
                        Case{-1, true, "a|b|b/deep|b/deep/deeper|c"},
                        Case{0, false, d + "a|" + d + "b|" + d + "c"}}) {
    qvl::Vector_c<StringTableEntry> folders;
    EXPECT_TRUE(PlatformFiles::listFolders(m_dir.c_str(), folders, c.depth, c.noBase));
    std::string joined;
    for (int i = 0; i < folders.Count(); ++i) joined += (i ? "|" : "") + std::string(folders[i]);
    EXPECT_EQ(joined, c.expected) << c.depth << " " << c.noBase;
  }
  // Only folders inside the working folder are listed.
  for (const char* refused : {"/tmp", "..", "a/../..", ""}) {
    qvl::Vector_c<StringTableEntry> folders;
    EXPECT_FALSE(PlatformFiles::listFolders(refused, folders, 0, true)) << refused;
    EXPECT_EQ(folders.Count(), 0) << refused;
  }
}

TEST_F(ScriptFileAccess, ScriptsDeleteFilesAndListFoldersInsideTheWorkingFolder) {
  // Started here because the fixture registers the console entries but does not start Sim.
  Sim::init();
  std::filesystem::create_directories(P("one/two"));
  std::filesystem::create_directories(P("three"));
  // Scripts get the names separated by tabs and without the base folder; with no depth given it is
  // 0, so one/two is missing here.
  EXPECT_STREQ(Con::executef("getDirectoryList", m_dir.c_str()), "one\tthree");
  EXPECT_STREQ(Con::executef("getDirectoryList", m_dir.c_str(), "1"), "one\tone/two\tthree");
  EXPECT_STREQ(Con::executef("getDirectoryList", "/"), "");

  std::ofstream(P("gone.txt")) << "x";
  EXPECT_STREQ(Con::executef("fileDelete", P("gone.txt").c_str()), "1");
  EXPECT_FALSE(std::filesystem::exists(P("gone.txt")));
  // The file is already gone, so the second call reports failure.
  EXPECT_STREQ(Con::executef("fileDelete", P("gone.txt").c_str()), "0");
  // A path that leaves the working folder deletes nothing.
  std::ofstream(P("kept.txt")) << "x";
  // The file does lie inside the working folder, but an absolute path is refused for its form. The
  // same goes for the next path, which steps out with .. and comes back in.
  const std::string outside = std::filesystem::absolute(P("kept.txt")).string();
  EXPECT_STREQ(Con::executef("fileDelete", outside.c_str()), "0");
  EXPECT_STREQ(
      Con::executef("fileDelete", ("../" + std::filesystem::current_path().filename().string() +
                                   "/" + P("kept.txt"))
                                      .c_str()),
      "0");
  EXPECT_TRUE(std::filesystem::exists(P("kept.txt")));
  // A memory file of the name goes too.
  delete ResourceManager::get().createMemoryFile("memo.txt");
  // There is no memo.txt on the disk, and the memory file is removed all the same.
  Con::executef("fileDelete", "memo.txt");
  EXPECT_EQ(ResourceManager::get().memoryFiles().Count(), 0);
  Sim::shutdown();
}

TEST_F(ScriptFileAccess, FileTimes) {
  FileTime_s older{5, 5}, newer{9, 9}, same{5, 5};
  EXPECT_EQ(PlatformFiles::orderFileTimes(older, same), 0);
  EXPECT_EQ(PlatformFiles::orderFileTimes(newer, older), 1);
  EXPECT_EQ(PlatformFiles::orderFileTimes(older, newer), -1);
  // By the first number the answer would be 1, as 9 is more than 1; by the second it is -1, as 5
  // is less than 6.
  EXPECT_EQ(PlatformFiles::orderFileTimes({9, 5}, {1, 6}), -1);  // the second time decides

  // Start at 1 so that the zeros below can only come from the failed call, which clears its
  // outputs.
  FileTime_s created{1, 1}, modified{1, 1};
  EXPECT_FALSE(PlatformFiles::readFileTimes(P("missing.txt").c_str(), &created, &modified));
  EXPECT_EQ(created.first, 0u);
  EXPECT_EQ(modified.second, 0u);
  std::ofstream(P("t.txt")) << "x";
  // Either output may be null when the caller does not need it.
  EXPECT_TRUE(PlatformFiles::readFileTimes(P("t.txt").c_str(), nullptr, &modified));
  EXPECT_NE(modified.first, 0u);
  EXPECT_EQ(modified.first, modified.second);
}

// A name between two carets is replaced by its hash as 0x and eight hex digits. Carets without a
// partner stay, and so does a name of one character, while an empty name is hashed. In ^x^ab^ the
// middle caret fails to close x and then opens ab.
TEST(CaretNames, Cases) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"^ab^", "0x70772d38"},
      {"x ^ab^ y", "x 0x70772d38 y"},
      {"^x^", "^x^"},
      {"^x^ab^", "^x0x70772d38"},
      {"^^", "0x811c9dc5"},
      {"a^b", "a^b"},
      {"^", "^"},
      {"", ""},
  };
  for (const Case& c : cases) {
    char out[256];
    // Goes in as the size of the buffer and comes back as the length of the result without its
    // terminator, so it has to be set again before each call.
    uint32_t capacity = sizeof out;
    ASSERT_TRUE(Con::preprocessCaretNames(c.in, out, capacity)) << c.in;
    EXPECT_STREQ(out, c.out) << c.in;
    EXPECT_EQ(capacity, std::strlen(c.out));
  }
  // 127 characters is the longest name that is replaced; with 128 the text is copied unchanged,
  // carets included.
  std::string near = "^" + std::string(127, 'n') + "^";
  std::string far = "^" + std::string(128, 'n') + "^";
  std::vector<char> out(512);
  uint32_t capacity = static_cast<uint32_t>(out.size());
  ASSERT_TRUE(Con::preprocessCaretNames(near.c_str(), out.data(), capacity));
  EXPECT_EQ(std::string(out.data()).substr(0, 2), "0x");
  capacity = static_cast<uint32_t>(out.size());
  ASSERT_TRUE(Con::preprocessCaretNames(far.c_str(), out.data(), capacity));
  EXPECT_EQ(std::string(out.data()), far);
  // The result and its terminator must fit.
  char small[11];
  // The result has 2 + 8 = 10 characters, so with the terminator it needs 11 bytes.
  capacity = 10;
  EXPECT_FALSE(Con::preprocessCaretNames("^^", small, capacity));
  capacity = 11;
  EXPECT_TRUE(Con::preprocessCaretNames("^^", small, capacity));
}

// The cache keeps the folder path under dso/ and adds an ending to the full script name. The .ed.
// mark gives the editor ending in either case of letters under tools/, but not under my.tools/.
TEST(CacheNames, EditorScriptsAndFolders) {
  EXPECT_EQ(ScriptCache::cacheFileName("scripts/main.cs"), "dso/scripts/main.cs.dsowin");
  EXPECT_EQ(ScriptCache::cacheFileName("tools/x.ED.cs"), "dso/tools/x.ED.cs.edsowin");
  EXPECT_EQ(ScriptCache::cacheFileName("tools/x.ed.gui"), "dso/tools/x.ed.gui.edsowin");
  EXPECT_EQ(ScriptCache::cacheFileName("my.tools/x.ed.cs"), "dso/my.tools/x.ed.cs.dsowin");
}

// Long names keep their whole text: two scripts never share one cache file.
TEST(CacheNames, LongNamesAreNotCut) {
  const std::string folder(600, 'f');
  // The names differ only after 600 equal characters, so cutting them at any shorter length would
  // make them the same.
  const std::string a = folder + "/a.cs", b = folder + "/b.cs";
  EXPECT_EQ(ScriptCache::cacheFileName(a), "dso/" + a + ".dsowin");
  EXPECT_NE(ScriptCache::cacheFileName(a), ScriptCache::cacheFileName(b));
}

}  // namespace
