// Runs one script test file in the interpreter, with assertion functions for the script.
//   script_test_runner <file.cs>
// The script runs in a fresh temporary working folder; the exit code is 0 when every
// assertion held and the file compiled.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/script/Console.h"
#include "platform/script/ScriptCompiler.h"
#include "platform/script/ScriptInterpreter.h"
#include "platform/script/Sim.h"
#include "script/CompiledScriptCache.h"
#ifdef VORSK_SCRIPT_TESTS_WITH_MATCH
#include "game/encounter/ConsoleRegistration.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/match/diagnostics/ConsoleRegistration.h"
#include "game/units/ConsoleRegistration.h"
#endif
#include "script/ConsoleRegistration.h"

namespace {

// Both counts cover the whole run: Report raises them and main reads them at the end to choose the
// exit code.
int g_passed = 0;
int g_failed = 0;

// A failure is printed with the script's current location and counted, but the script runs on, so
// one run shows every failed assertion it reaches.
void Report(bool ok, const std::string& what) {
  if (ok) {
    ++g_passed;
    return;
  }
  ++g_failed;
  std::fprintf(stderr, "%s: %s\n", script::CurrentScriptLocation().c_str(), what.c_str());
}

// Gives the script's optional message in brackets, or an empty text when it passed none. argv[0]
// is the function's name, so the third argument of assertEq has the index 3.
std::string Message(int argc, const char** argv, int at) {
  return argc > at ? std::string(" (") + argv[at] + ")" : std::string();
}

// Compares the two values as text, so "1" and "1.0" differ here, while assertTrue and assertFalse
// convert their value to a number first.
void AssertEq(SimObject*, int argc, const char** argv) {
  bool ok = std::string(argv[1]) == argv[2];
  Report(ok, std::string("assertEq: got \"") + argv[1] + "\", expected \"" + argv[2] + "\"" +
                 Message(argc, argv, 3));
}

void AssertTrue(SimObject*, int argc, const char** argv) {
  Report(Con::toFloat(argv[1]) != 0,
         std::string("assertTrue: got \"") + argv[1] + "\"" + Message(argc, argv, 2));
}

void AssertFalse(SimObject*, int argc, const char** argv) {
  Report(Con::toFloat(argv[1]) == 0,
         std::string("assertFalse: got \"") + argv[1] + "\"" + Message(argc, argv, 2));
}

void AdvanceSimTime(SimObject*, int, const char** argv) {
  Sim::advanceTime(static_cast<uint32_t>(Con::toInt(argv[1])));
}

// Writes a text file (creating its folders), for tests of file-based functions.
void WriteTestFile(SimObject*, int, const char** argv) {
  std::filesystem::path p(argv[1]);
  // A bare file name has no parent path, and then there is no folder to make.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << argv[2];
}

// Sets a file's modification time to now + seconds (negative: in the past).
void SetFileAge(SimObject*, int, const char** argv) {
  std::error_code ec;
  auto t =
      std::filesystem::file_time_type::clock::now() + std::chrono::seconds(Con::toInt(argv[2]));
  // With the error code a failure, such as a missing file, is passed over instead of ending the
  // run with an exception.
  std::filesystem::last_write_time(argv[1], t, ec);
}

bool FileExists(SimObject*, int, const char** argv) {
  return std::filesystem::exists(argv[1]);
}

void DeleteTestFile(SimObject*, int, const char** argv) {
  std::error_code ec;
  std::filesystem::remove(argv[1], ec);
}

// Writes the cache of a source in big-endian order, as another machine would have.
bool WriteSwappedCache(SimObject*, int, const char** argv) {
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return ScriptCache::compileToFile(ScriptCache::cacheFileName(argv[1]).c_str(), argv[1],
                                    text.str(), 1);
}

// Overwrites the version word of a cache file (little-endian).
void SetCacheVersion(SimObject*, int, const char** argv) {
  // Opened for reading and writing together, which keeps the rest of the file; opened for output
  // alone it would be emptied.
  std::fstream f(argv[1], std::ios::binary | std::ios::in | std::ios::out);
  uint32_t v = static_cast<uint32_t>(Con::toInt(argv[2]));
  // Lowest byte first, whatever the order of the machine: 258 becomes 2, 1, 0, 0.
  unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                            static_cast<unsigned char>(v >> 16),
                            static_cast<unsigned char>(v >> 24)};
  // The version word is the second word of the file, after its first four bytes.
  f.seekp(4);
  f.write(reinterpret_cast<const char*>(bytes), 4);
}

// Flips the lowest bit of the byte at that offset of a file.
void FlipFileBit(SimObject*, int, const char** argv) {
  std::fstream f(argv[1], std::ios::binary | std::ios::in | std::ios::out);
  f.seekg(Con::toInt(argv[2]));
  char byte = 0;
  f.read(&byte, 1);
  byte = static_cast<char>(byte ^ 1);
  // The read has moved the position on by one, so it is set back to write over the same byte. A
  // second flip at the same offset restores the file.
  f.seekp(Con::toInt(argv[2]));
  f.write(&byte, 1);
}

const char* ReadTestFile(SimObject*, int, const char** argv) {
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The text is a local, so the result has to be a copy that outlives this call.
  return Con::copyToReturnBuffer(text.str());
}

}  // namespace

int main(int argc, char** argv) {
  // The exit code 2 means that the run could not start; 1 is kept for a script that fails or does
  // not compile.
  if (argc < 2) {
    std::fprintf(stderr, "usage: script_test_runner <file.cs>\n");
    return 2;
  }
  // Read before the working folder changes below, as the path may be relative to the old one.
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string name = std::filesystem::path(argv[1]).filename().string();

  std::string work = (std::filesystem::temp_directory_path() / "vorsk-scripts-XXXXXX").string();
  // mkdtemp replaces the six X in place, so from here on work holds the name of the folder that
  // was made.
  if (!mkdtemp(work.data())) return 2;
  std::filesystem::current_path(work);

  Con::registerScriptHostEntries();
#ifdef VORSK_SCRIPT_TESTS_WITH_MATCH
  Con::registerGameEncounterEntries();
  Con::registerGameUnitsEntries();
  Con::registerGameMatchEntries();
  Con::registerGameMatchDiagnosticsEntries();
  Con::registerGameMatchConsoleEntries();
#endif
  Sim::init();
  script::InitInterpreter();
  // The two limits count the function's name as well: 3 to 4 here means two or three arguments in
  // the script.
  Con::addCommand(nullptr, "assertEq", &AssertEq, "assertEq(actual, expected [, message])", 3, 4);
  Con::addCommand(nullptr, "assertTrue", &AssertTrue, "assertTrue(value [, message])", 2, 3);
  Con::addCommand(nullptr, "assertFalse", &AssertFalse, "assertFalse(value [, message])", 2, 3);
  Con::addCommand(nullptr, "advanceSimTime", &AdvanceSimTime, "advanceSimTime(ms)", 2, 2);
  Con::addCommand(nullptr, "writeTestFile", &WriteTestFile, "writeTestFile(path, text)", 3, 3);
  Con::addCommand(nullptr, "setFileAge", &SetFileAge, "setFileAge(path, seconds)", 3, 3);
  Con::addCommand(nullptr, "fileExists", &FileExists, "fileExists(path)", 2, 2);
  Con::addCommand(nullptr, "deleteTestFile", &DeleteTestFile, "deleteTestFile(path)", 2, 2);
  Con::addCommand(nullptr, "readTestFile", &ReadTestFile, "readTestFile(path)", 2, 2);
  Con::addCommand(nullptr, "writeSwappedCache", &WriteSwappedCache, "writeSwappedCache(source)", 2,
                  2);
  Con::addCommand(nullptr, "setCacheVersion", &SetCacheVersion, "setCacheVersion(cache, n)", 3, 3);
  Con::addCommand(nullptr, "flipFileBit", &FlipFileBit, "flipFileBit(path, offset)", 3, 3);

  script::CompileError_s error;
  std::unique_ptr<CodeBlock> block = script::CompileScript(text.str(), name, error);
  // Without a block there is nothing to run, but the shutdown and the removal of the folder still
  // follow before the compile error is reported.
  if (block) script::ExecuteBlock(std::move(block));
  Sim::shutdown();
  // Steps out of the working folder before it is removed.
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::error_code ec;
  std::filesystem::remove_all(work, ec);
  if (!error.message.empty()) {
    std::fprintf(stderr, "%s (%d): %s\n", name.c_str(), error.line, error.message.c_str());
    return 1;
  }
  std::printf("%s: %d passed, %d failed\n", name.c_str(), g_passed, g_failed);
  // A script that asserts nothing ends with 0 passed and 0 failed and gets the exit code 1, so an
  // empty test can't count as a success.
  return g_failed == 0 && g_passed > 0 ? 0 : 1;
}
