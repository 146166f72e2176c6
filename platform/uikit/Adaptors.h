// The interfaces through which the kit reaches the program that runs it:
// files, log, inflation, the calls movies make, imports, text translation.
// The program installs its own on the loader; the kit never reaches past them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace uikit {

class Movie;
class Value;

// A read-only file the kit reads movies' data (font faces) from.
class File {
 public:
  virtual ~File() = default;
  virtual bool IsValid() const = 0;
  virtual std::int64_t GetLength() const = 0;
  // Bytes read, -1 on an error.
  virtual std::int32_t Read(void* buffer, std::int32_t count) = 0;
  // Reads the whole file from its start; false when it is unreadable.
  bool ReadAll(std::vector<std::uint8_t>& bytes);
};

class FileOpener {
 public:
  virtual ~FileOpener() = default;
  // Null when the file cannot be opened.
  virtual std::unique_ptr<File> Open(const std::string& path) = 0;
};

class Log {
 public:
  virtual ~Log() = default;
  virtual void LogMessage(const char* text) = 0;
};

class ZlibSupport {
 public:
  virtual ~ZlibSupport() = default;
  // Inflates a compressed stream; false on an error (output holds what was
  // inflated before it).
  virtual bool Inflate(const std::uint8_t* input, std::size_t size,
                       std::vector<std::uint8_t>& output) = 0;
};

// A movie's ExternalInterface calls; the handler may answer through
// Movie::SetExternalInterfaceReturn.
class ExternalInterfaceHandler {
 public:
  virtual ~ExternalInterfaceHandler() = default;
  virtual void Callback(Movie& movie, const char* method, const Value* args, unsigned count) = 0;
};

class FSCommandHandler {
 public:
  virtual ~FSCommandHandler() = default;
  virtual void Callback(Movie& movie, const char* command, const char* args) = 0;
};

// Turns the location of a file a movie needs into the path it is read from.
class UrlBuilder {
 public:
  enum Use : int { kRegular = 0, kImport = 1 };
  struct Location {
    int use = kRegular;
    std::string fileName;
    std::string parentPath;
  };
  virtual ~UrlBuilder() = default;
  virtual std::string BuildUrl(const Location& location) { return DefaultUrl(location); }
  // The kit's own answer: the parent path followed by the file name.
  static std::string DefaultUrl(const Location& location) {
    return location.parentPath + location.fileName;
  }
};

// Replaces a text field's text, asked for each field as it is drawn.
class Translator {
 public:
  virtual ~Translator() = default;
  // True with result set when the text is replaced.
  virtual bool Translate(const std::string& instanceName, const std::string& text,
                         std::string& result) = 0;
};

}  // namespace uikit
