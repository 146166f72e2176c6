// The adaptors the UI system installs on the kit's loader: files read
// through the mount manager, a log that shows nothing, the movies' calls
// handed to the interface that owns the movie, imports resolved (the font
// library always from its own folder), and text tags translated.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/string/String.h"
#include "platform/uikit/Adaptors.h"

namespace qvl {

class Stream_c;

// A read-only file over an engine stream; without one every query answers
// -1.
class QVLGFx_File_c : public uikit::File {
 public:
  explicit QVLGFx_File_c(const char* path);
  ~QVLGFx_File_c() override;
  bool IsValid() const override { return m_stream != nullptr; }
  std::int64_t GetLength() const override;
  std::int32_t Read(void* buffer, std::int32_t count) override;
  const String_c& GetPath() const { return m_path; }

 private:
  String_c m_path;
  Stream_c* m_stream = nullptr;
};

class QVLGFx_FileOpener_c : public uikit::FileOpener {
 public:
  std::unique_ptr<uikit::File> Open(const std::string& path) override;
};

class QVLGFx_Log_c : public uikit::Log {
 public:
  void LogMessage(const char* text) override;
};

class QVLGFx_FSCommandHandler_c : public uikit::FSCommandHandler {
 public:
  void Callback(uikit::Movie& movie, const char* command, const char* args) override;
};

class QVLGFx_ExternalInterfaceHandler_c : public uikit::ExternalInterfaceHandler {
 public:
  void Callback(uikit::Movie& movie, const char* method, const uikit::Value* args,
                unsigned count) override;
};

class QVLGFx_URLBuilder : public uikit::UrlBuilder {
 public:
  // The font library folder is read when an import asks for it.
  explicit QVLGFx_URLBuilder(const std::string* fontLibraryFolder) : m_folder(fontLibraryFolder) {}
  std::string BuildUrl(const Location& location) override;

 private:
  const std::string* m_folder;
};

class QVLGFx_Translator_c : public uikit::Translator {
 public:
  bool Translate(const std::string& instanceName, const std::string& text,
                 std::string& result) override;
};

}  // namespace qvl
