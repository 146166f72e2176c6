/*
 * Loads shader source, expands its includes and hands the text to a virtual compile step, and
 * keeps the parameters a shader declares. LoadSource drives this: ReadText fetches the file,
 * Preprocess edits the text in place twice, and Compile gets the result. The base class only
 * provides the steps around compilation, so its own Compile and CreateFromBytecode report failure.
 * A shader owns its parameters and deletes them on replacement, on unload and on destruction.
 */
#include "engine/graphics/Shader.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "engine/core/string/Paths.h"
#include "engine/files/MountManager.h"

namespace qvl {
namespace {

// One directive found in the text: start and length cover it from the # to the closing quote. For
// #include "a.h" at 10 the quotes are at 19 and 23, so length is 14.
struct Include_s {
  std::string path;
  std::string text;
  std::size_t start;
  std::size_t length;
};

// A whole file through the mount manager; false when it is missing or empty.
bool ReadText(const char* path, std::string& text) {
  MountManager_c* mounts = MountManager_c::GetInstance();
  if (!mounts) return false;
  char* data = nullptr;
  const std::int64_t size = mounts->ReadFile(path, &data, false);
  if (size > 0) text.assign(data, static_cast<std::size_t>(size));
  // The buffer belongs to this function, and deleting it is harmless when it is still null.
  delete[] data;
  return size > 0;
}

}  // namespace

Shader_c::~Shader_c() {
  for (ShaderParameter_c* parameter : m_parameters) delete parameter;
}

void Shader_c::Unload() {
  for (ShaderParameter_c* parameter : m_parameters) delete parameter;
  // Emptied so that the destructor or a second Unload does not delete the parameters again.
  m_parameters.RemoveAll();
}

void Shader_c::AddParameter(ShaderParameter_c* parameter) {
  for (ShaderParameter_c*& existing : m_parameters) {
    if (existing->name.Hash() != parameter->name.Hash()) continue;
    delete existing;
    // The new parameter takes over the old one's slot, which keeps the declaration order.
    existing = parameter;
    return;
  }
  m_parameters.PushBack(parameter);
}

void VertexShader_c::Unload() {
  Shader_c::Unload();
  m_statistic.Remove();
}

void PixelShader_c::Unload() {
  Shader_c::Unload();
  m_statistic.Remove();
}

bool Shader_c::Load(const char* path, std::int32_t flags) {
  return LoadSource(path, flags);
}

bool Shader_c::LoadSource(const char* path, std::int32_t) {
  std::string text;
  if (!path || !ReadText(path, text)) return false;
  // The second pass expands what the first one brought in.
  Preprocess(text, path);
  // Includes nested a third level deep are not expanded. Names in this pass are still resolved
  // against the main file's folder, not the included file's.
  Preprocess(text, path);
  return Compile(text.c_str(), static_cast<std::int32_t>(text.size()));
}

void Shader_c::Preprocess(std::string& text, const char* path) {
  const std::string folder = ShaderFolderOf(path);
  std::vector<Include_s> includes;
  std::size_t position = 0;
  for (;;) {
    const std::size_t start = text.find("#include", position);
    if (start == std::string::npos) break;
    const std::size_t open = text.find('"', start);
    const std::size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    if (close == std::string::npos) {
      // A directive without both quotes is stepped past.
      position = start + 1;
      continue;
    }
    includes.push_back({folder + text.substr(open + 1, close - open - 1), {}, start,
                        close - start + 1});
    position = close + 1;
  }
  if (includes.empty()) return;
  // A file that cannot be read leaves its text empty, so its directive is simply removed.
  for (Include_s& include : includes) ReadText(include.path.c_str(), include.text);
  // From the last to the first, so that the earlier positions stay valid.
  for (auto it = includes.rbegin(); it != includes.rend(); ++it) {
    text.replace(it->start, it->length, it->text);
  }
  std::string define = "#define QVL_";
  for (const char* c = getPlatformTag(); *c; ++c) {
    // toupper is undefined for negative values, hence the cast to unsigned char.
    define += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  }
  text = define + " 1\r\n" + text;
}

bool Shader_c::CreateFromBytecode(const void*, std::int32_t) {
  return false;
}

bool Shader_c::Compile(const char*, std::int32_t) {
  return false;
}

std::string ShaderFolderOf(const char* path) {
  if (!path) return {};
  const char* slash = std::strrchr(path, '/');
  const char* backslash = std::strrchr(path, '\\');
  // The later separator wins when a path mixes both; without either the folder is empty and
  // include names are used as they stand.
  const char* last = slash > backslash ? slash : backslash;
  return last ? std::string(path, static_cast<std::size_t>(last - path + 1)) : std::string();
}

}  // namespace qvl
