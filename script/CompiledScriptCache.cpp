/*
 * Turns a script name into running code by way of a compiled cache file. exec expands the name,
 * runs the cache when it is not older than the source, and otherwise reads the source, replaces
 * its caret names, compiles it into the cache and runs what it reads back. compile stops once the
 * cache is written, and exportVariables writes console variables as a script and compiles that as
 * well. The names of the running scripts form a stack that RunBlock pushes and pops and
 * expandScriptFilename reads to resolve "./".
 */
#include "script/CompiledScriptCache.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/ByteOrder.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/Stream.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "platform/os/DebugLog.h"
#include "platform/script/CodeBlock.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/ScriptCompiler.h"
#include "platform/script/ScriptErrorReport.h"
#include "platform/script/ScriptInterpreter.h"
#include "script/ConsoleRegistration.h"
#include "script/ScriptFileAccess.h"

namespace Con {

// Builds the whole result in a string first, so a result that does not fit leaves both out and
// capacity as they were. On entry capacity counts the terminator, on success it no longer does.
bool preprocessCaretNames(const char* text, char* out, uint32_t& capacity) {
  if (!text || !out) return false;
  const size_t n = std::strlen(text);
  std::string result;
  result.reserve(n);
  for (size_t i = 0; i < n;) {
    if (text[i] != '^') {
      result.push_back(text[i++]);
      continue;
    }
    size_t close = std::string::npos;
    // The closing caret is looked for at most 128 characters on, which limits a name to 127. A
    // lone caret, such as an operator, therefore cannot pair up with one far away.
    for (size_t j = i + 1; j <= i + 128 && j < n; ++j) {
      if (text[j] == '^') {
        close = j;
        break;
      }
    }
    size_t length = close == std::string::npos ? 0 : close - i - 1;
    // Only the opening caret is copied here, so the text after it is scanned again. In "^x^" the
    // second caret may still open a name of its own.
    if (close == std::string::npos || length == 1) {
      result.push_back('^');
      ++i;
      continue;
    }
    uint32_t hash =
        qvl::hashFnv1(text + i + 1, static_cast<uint32_t>(length), qvl::kFnv1OffsetBasis);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", hash);
    result += hex;
    i = close + 1;
  }
  if (result.size() + 1 > capacity) return false;
  std::memcpy(out, result.c_str(), result.size() + 1);
  capacity = static_cast<uint32_t>(result.size());
  return true;
}

}  // namespace Con

namespace ScriptCache {
namespace {

// Compares whole strings, so callers first cut text down to its extension. Only text is lowered:
// suffix must be given in lower case.
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() != suffix.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char a = text[i], b = suffix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// Files being executed, innermost last, for "./" in names.
std::vector<std::string>& ExecStack() {
  static std::vector<std::string> stack;
  return stack;
}

// A whole file read through the mount manager.
struct FileBytes_s {
  char* data = nullptr;
  int64_t size = 0;
  ~FileBytes_s() { delete[] data; }
};

// The buffer belongs to out and is freed with it. An empty file counts as a failure, the same as
// an unreadable one.
bool ReadWhole(const char* path, FileBytes_s& out) {
  out.size = qvl::ScriptMounts()->ReadFile(path, &out.data, true);
  return out.size > 0;
}

// Reads a cache file's header and code block. With checkVersion a version other than 37
// makes the file unusable; a block that does not verify is unusable too. damaged is set
// when the block's content does not match its checksum.
std::unique_ptr<CodeBlock> ReadCache(const char* cacheName, const std::string& fileName,
                                     bool checkVersion, bool* damaged = nullptr) {
  FileBytes_s bytes;
  // Eight bytes are the byte-order word and the version. The early returns do not touch damaged,
  // so the caller has to initialise it.
  if (!ReadWhole(cacheName, bytes) || bytes.size < 8) return nullptr;
  qvl::MemStream_c stream(bytes.data, static_cast<int32_t>(bytes.size), false);
  qvl::BinaryReader_c reader(&stream, qvl::kHostOrder);
  bool swapped = false;
  // A file written in the other byte order shows its first word 0x12345678 as 0x78563412. The
  // order must be switched before the version is read, or 37 would come out swapped too.
  if (reader.ReadU32() == 0x78563412u) {
    reader.SetByteOrder(qvl::kSwappedOrder);
    swapped = true;
  }
  uint32_t version = reader.ReadU32();
  if (!reader.IsOk() || (checkVersion && version != kVersion)) return nullptr;
  CodeBlock::ReadStatus_e status;
  std::unique_ptr<CodeBlock> block =
      CodeBlock::Read(reinterpret_cast<const uint8_t*>(bytes.data) + 8,
                      static_cast<size_t>(bytes.size - 8), swapped, fileName, &status);
  if (damaged) *damaged = status == CodeBlock::ReadStatus_e::Damaged;
  return block;
}

// The name has to be on the stack while the block runs, because an exec of "./other.cs" inside it
// looks at the top entry. True means that the block was run and says nothing about what the script
// did.
bool RunBlock(std::unique_ptr<CodeBlock> block, const std::string& fileName, bool noCalls) {
  ExecStack().push_back(fileName);
  script::ExecuteBlock(std::move(block), noCalls);
  ExecStack().pop_back();
  return true;
}

// Compiles and runs in memory without touching the cache. A syntax error is reported here, so
// callers only pass on the false.
bool RunSource(std::string_view text, const std::string& fileName, bool noCalls) {
  script::CompileError_s error;
  std::unique_ptr<CodeBlock> block = script::CompileScript(text, fileName, error);
  if (!block) {
    script::ReportSyntaxError(fileName, error.line, error.message);
    return false;
  }
  return RunBlock(std::move(block), fileName, noCalls);
}

// The source with its caret names replaced, or as it is when the result would be more
// than 1024 characters longer.
std::string Preprocess(const char* text, size_t size) {
  // Room for 1024 extra characters and the terminator. "^ab^" takes 4 characters and its hash up
  // to 10, so each such name can add 6.
  std::vector<char> out(size + 1025);
  uint32_t capacity = static_cast<uint32_t>(out.size());
  if (!Con::preprocessCaretNames(text, out.data(), capacity)) return std::string(text, size);
  return std::string(out.data(), capacity);
}

bool ReadSource(ResourceObject* source, std::string& text) {
  std::unique_ptr<qvl::Stream_c> stream(ResourceManager::get().openResourceStream(source));
  if (!stream) return false;
  int64_t size = stream->GetSize();
  // An empty source is refused, so exec and compile return false for it. The upper bound keeps the
  // size within the 32-bit count that Read takes.
  if (size <= 0 || size >= INT32_MAX) return false;
  text.resize(static_cast<size_t>(size));
  return stream->Read(text.data(), static_cast<int32_t>(size)) == size;
}

std::string EscapeText(const char* text) {
  std::string out;
  // The bytes are walked as unsigned: as signed characters those from 128 up would be negative,
  // pass the test for control codes below and be escaped instead of copied.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    switch (*p) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (*p < 32) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", *p);
          out += hex;
        } else {
          out.push_back(static_cast<char>(*p));
        }
    }
  }
  return out;
}

}  // namespace

// The test starts at the first dot of the name: "ui/a.ed.gui" gives ".ed.gui" and so
// "dso/ui/a.ed.gui.edsowin", while "game/main.cs" gives "dso/game/main.cs.dsowin".
std::string cacheFileName(std::string_view name) {
  size_t dot = name.find('.');
  bool editor = dot != std::string_view::npos && (EndsWithNoCase(name.substr(dot), ".ed.cs") ||
                                                  EndsWithNoCase(name.substr(dot), ".ed.gui"));
  // The whole name is kept: a cut name could make two scripts share one cache file.
  return "dso/" + std::string(name) + (editor ? ".edso" : ".dso") + "win";
}

// While "game/a.cs" runs, "./b.cs" becomes "game/b.cs"; with no script running it becomes "b.cs".
// Backslashes are turned first, so ".\b.cs" works the same way. out is only written on success.
bool expandScriptFilename(const char* fileName, std::string& out) {
  if (!fileName) return false;
  std::string name(fileName);
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  if (name.rfind("./", 0) == 0) {
    std::string folder;
    if (!ExecStack().empty()) {
      const std::string& current = ExecStack().back();
      size_t slash = current.rfind('/');
      if (slash != std::string::npos) folder = current.substr(0, slash + 1);
    }
    name = folder + name.substr(2);
  } else if (name.rfind("~/", 0) == 0) {
    name = name.substr(2);
  }
  if (name.size() >= 1024) return false;
  out = name;
  return true;
}

// Compiling comes before opening the file, so a syntax error leaves an existing cache as it was.
bool compileToFile(const char* cacheName, const char* fileName, std::string_view text, int order) {
  script::CompileError_s error;
  std::unique_ptr<CodeBlock> block = script::CompileScript(text, fileName, error);
  if (!block) {
    script::ReportSyntaxError(fileName, error.line, error.message);
    return false;
  }
  qvl::StreamHolder_c holder;
  if (!ResourceManager::get().openForWrite(holder, cacheName, 1)) return false;
  const bool big = order == 1;
  // The writer's order and the flag given to block->Write must agree, since ReadCache derives the
  // order of the whole file from the first word.
  qvl::BinaryWriter_c writer(holder.Get(), big ? qvl::kBigEndian : qvl::kLittleEndian);
  std::vector<uint8_t> body;
  block->Write(body, big);
  bool ok = writer.WriteU32(kByteOrderWord) && writer.WriteU32(kVersion) &&
            writer.WriteRaw(body.data(), static_cast<int32_t>(body.size()));
  // The result of Close counts too, as buffered data may only reach the disk then.
  return ok && holder.Get()->Close();
}

// A name without an extension is refused. Mission files (".mis") and all scripts under
// $Scripts::ignoreDSOs are compiled in memory and leave no cache behind.
bool exec(const char* fileName, bool noCalls) {
  std::string s;
  if (!expandScriptFilename(fileName, s)) return false;
  size_t dot = s.rfind('.');
  if (dot == std::string::npos) return false;
  std::string_view ext = std::string_view(s).substr(dot);
  const bool useCache =
      !EndsWithNoCase(ext, ".mis") && !Con::getBoolVariable("$Scripts::ignoreDSOs");

  ResourceManager& resources = ResourceManager::get();
  ResourceObject* source = resources.lookUp(s.c_str());
  std::string cacheName;
  FileTime_s cacheTime, sourceTime;
  bool cacheExists = false;
  if (EndsWithNoCase(ext, ".edso")) {
    cacheName = s;
    cacheExists = PlatformFiles::readFileTimes(s.c_str(), nullptr, &cacheTime);
    // A compiled file named directly has no source to compare with, so its age does not matter and
    // it cannot be rebuilt.
    source = nullptr;
  } else if (useCache) {
    cacheName = cacheFileName(s);
    cacheExists = resources.lookUp(cacheName.c_str()) != nullptr &&
                  PlatformFiles::readFileTimes(cacheName.c_str(), nullptr, &cacheTime);
    if (source) PlatformFiles::readFileTimes(s.c_str(), nullptr, &sourceTime);
  }

  std::unique_ptr<CodeBlock> cached;
  bool damaged = false;
  // Without a source the cache is used whatever its time. A version mismatch or a block that fails
  // to verify leaves cached null and falls through to the rebuild.
  if (useCache && cacheExists &&
      (!source || PlatformFiles::orderFileTimes(cacheTime, sourceTime) >= 0)) {
    cached = ReadCache(cacheName.c_str(), s, true, &damaged);
  }
  if (cached) return RunBlock(std::move(cached), s, noCalls);
  // A damaged cache is rebuilt from its source below; without a source nothing can run.
  std::string raw;
  if (!source || !ReadSource(source, raw)) {
    // Only damage is printed; a script that simply cannot be found returns false without a
    // message.
    if (damaged)
      std::fprintf(stderr, "%s: compiled script is damaged and has no source\n", cacheName.c_str());
    return false;
  }
  std::string text = Preprocess(raw.c_str(), raw.size());
  if (!useCache) return RunSource(text, s, noCalls);
  if (!compileToFile(cacheName.c_str(), s.c_str(), text, 0)) return false;
  // The version needs no check, as compileToFile has just written the current one.
  std::unique_ptr<CodeBlock> written = ReadCache(cacheName.c_str(), s, false);
  // Another run of the program in the same folder may be rewriting this cache
  // right now; the source is at hand, so the script runs from it.
  if (!written) return RunSource(text, s, noCalls);
  return RunBlock(std::move(written), s, noCalls);
}

// Rebuilds the cache without comparing file times, and runs nothing.
bool compile(const char* fileName) {
  std::string s;
  if (!expandScriptFilename(fileName, s)) return false;
  ResourceObject* source = ResourceManager::get().lookUp(s.c_str());
  std::string raw;
  if (!source || !ReadSource(source, raw)) return false;
  // The caret names are replaced as exec does, so that the cache gives the same program.
  std::string text = Preprocess(raw.c_str(), raw.size());
  return compileToFile(cacheFileName(s).c_str(), s.c_str(), text, 0);
}

// When no variable matches, the file is neither created nor changed. The inner block makes sure
// the stream is released before the file is read back.
void exportVariables(const char* pattern, const char* fileName, bool append) {
  std::string file;
  if (!fileName || !expandScriptFilename(fileName, file)) return;
  std::vector<Con::VariableInfo_s> matches = Con::findVariables(pattern ? pattern : "");
  if (matches.empty()) return;
  {
    qvl::StreamHolder_c holder;
    if (!ResourceManager::get().openForWrite(holder, file.c_str(), append ? 2 : 1)) return;
    if (append) holder.Get()->Seek(0, qvl::Stream_c::kSeekEnd);
    qvl::BinaryWriter_c writer(holder.Get(), qvl::kHostOrder);
    for (const Con::VariableInfo_s& v : matches) {
      // Lines are built whole: a cut line would leave its string open and break the file.
      std::string line = std::string(v.name) + " = ";
      char number[64];
      switch (v.type) {
        case Con::VariableType_e::Int:
          std::snprintf(number, sizeof number, "%d", Con::toInt(v.value.c_str()));
          line += number;
          break;
        case Con::VariableType_e::Float:
          // "%g" keeps six significant digits, so 0.1234567 is written as 0.123457.
          std::snprintf(number, sizeof number, "%g",
                        static_cast<double>(Con::toFloat(v.value.c_str())));
          line += number;
          break;
        default:
          line += "\"" + EscapeText(v.value.c_str()) + "\"";
          break;
      }
      line += ";\r\n";
      writer.WriteRaw(line.data(), static_cast<int32_t>(line.size()));
    }
    holder.Get()->Close();
  }
  FileBytes_s bytes;
  if (!ReadWhole(file.c_str(), bytes)) return;
  // The file is read back rather than compiled from the lines just built, because after an append
  // the cache must also cover what was there before.
  std::string text = Preprocess(bytes.data, static_cast<size_t>(bytes.size));
  compileToFile(("dso/" + file + ".dso" + "win").c_str(), file.c_str(), text, 0);
}

}  // namespace ScriptCache

CONSOLE_FILE(Con::registerCompiledScriptCache);

CONSOLE_FUNCTION(exec, bool, 2, 4, "exec(fileName [, nocalls [,journalScript]])") {
  // argv[0] is the function's own name, so argc is one more than the number of arguments:
  // exec("a.cs", 1) arrives with argc 3.
  return ScriptCache::exec(argv[1], argc > 2 && Con::toInt(argv[2]) != 0);
}

CONSOLE_FUNCTION(compile, bool, 2, 2, "compile(fileName)") {
  return ScriptCache::compile(argv[1]);
}

CONSOLE_FUNCTION(export, void, 2, 4, "export(searchString [, fileName [,append]])") {
  // Without a file name a null is passed on, and exportVariables then returns at once.
  ScriptCache::exportVariables(argv[1], argc > 2 ? argv[2] : nullptr,
                               argc > 3 && Con::toBool(argv[3]));
}
