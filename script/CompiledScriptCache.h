// Loading, compiling and caching of script files: the console functions exec, compile and
// export, the compiled-script cache files under "dso/" and the caret-name preprocessor.
//
// A cache file is the byte-order word 0x12345678 and the version 37 (both in the order
// the file was written in, little-endian here) followed by the code block, which carries
// a checksum of its content: a cache whose content does not match is rebuilt from its
// source, or refused with a message on stderr when there is no source.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Con {
// Replaces every ^name^ (an empty name or 2 to 127 characters) by "0x" and the name's
// FNV-1 hash in lower-case hexadecimal. False when the result and its terminator do not
// fit in capacity; otherwise out holds it and capacity is set to its length.
bool preprocessCaretNames(const char* text, char* out, uint32_t& capacity);
}  // namespace Con

namespace ScriptCache {

constexpr uint32_t kByteOrderWord = 0x12345678u;
constexpr uint32_t kVersion = 37;

// "dso/<S>.dsowin", or "dso/<S>.edsowin" for an editor script (".ed.cs"/".ed.gui").
std::string cacheFileName(std::string_view expandedName);

// Compiles text under fileName and writes the cache file (order 0 little-endian, 1
// big-endian). False on a syntax error or when the file cannot be written.
bool compileToFile(const char* cacheName, const char* fileName, std::string_view text, int order);

// The script engine's file-name expansion: '\\' becomes '/', "./" names the folder of the
// script being executed, "~/" the root. False when the result would not fit 1024 bytes.
bool expandScriptFilename(const char* fileName, std::string& out);

bool exec(const char* fileName, bool noCalls);
bool compile(const char* fileName);
void exportVariables(const char* pattern, const char* fileName, bool append);

}  // namespace ScriptCache
