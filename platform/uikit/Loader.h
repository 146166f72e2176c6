// The kit's movie loader: it keeps the adaptors the program installs (file
// opener, log, inflation, call handlers, URL builder, translator) and the
// font states, and makes movie definitions from registered paths. A loader
// outlives every movie it made.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/uikit/Adaptors.h"
#include "platform/uikit/MovieRegistry.h"
#include "platform/uikit/Renderer.h"

namespace uikit {

class Loader;
class Movie;

// A loaded movie: its path, stage size and fonts; it makes instances.
class MovieDef {
 public:
  MovieDef(Loader& loader, std::string path, const MovieEntry& entry)
      : m_loader(loader), m_path(std::move(path)), m_entry(entry) {}

  const std::string& GetPath() const { return m_path; }
  float GetWidth() const { return m_entry.stageWidth; }
  float GetHeight() const { return m_entry.stageHeight; }
  const std::vector<std::pair<std::string, std::string>>& GetFonts() const { return m_entry.fonts; }

  // A new instance; with initFirstFrame its first frame runs at once. Null
  // when the definition is a font movie or its class makes nothing.
  std::shared_ptr<Movie> CreateInstance(bool initFirstFrame = false) const;

 private:
  Loader& m_loader;
  std::string m_path;
  MovieEntry m_entry;
};

// Font-mapping flags.
enum FontFlags : std::uint32_t {
  kFontNormal = 0,
  kFontItalic = 1,
  kFontBold = 2,
  kFontFauxItalic = 4,
  kFontFauxBold = 8,
  kFontOriginal = 16,
  kFontNoAutoFit = 32,
};

// The movies' font names and the fonts drawn in their place.
class FontMap {
 public:
  struct Mapping {
    std::string sourceFont;
    std::uint32_t flags = kFontNormal;
    float scale = 1;
  };
  // Adds or replaces the mapping of a name.
  void Add(const std::string& mapName, Mapping mapping) { m_mappings[mapName] = std::move(mapping); }
  const Mapping* Find(const std::string& mapName) const;
  std::size_t GetCount() const { return m_mappings.size(); }

 private:
  std::map<std::string, Mapping> m_mappings;
};

// The fonts the movies can draw: font name → face file, from font movies.
class FontLibrary {
 public:
  void AddFontsFrom(const MovieDef& fontMovie);
  // Null when no font movie added holds the font.
  const std::string* FindFace(const std::string& fontName) const;

 private:
  std::map<std::string, std::string> m_faces;
};

class Loader {
 public:
  explicit Loader(const MovieRegistry& registry = MovieRegistry::Global()) : m_registry(registry) {}

  // Load flags: wait until the definition is completely loaded.
  enum : unsigned { kLoadWaitCompletion = 0x1, kLoadWaitFrame1 = 0x2, kLoadOrdinary = 0x10 };
  // The definition of a registered path (after the URL builder), or null.
  std::shared_ptr<MovieDef> CreateMovie(const std::string& path, unsigned flags = 0);
  // The path an import of fileName by a movie in parentPath is read from.
  std::string ResolveImport(const std::string& parentPath, const std::string& fileName);

  void SetFileOpener(std::shared_ptr<FileOpener> s) { m_fileOpener = std::move(s); }
  void SetLog(std::shared_ptr<Log> s) { m_log = std::move(s); }
  void SetZlibSupport(std::shared_ptr<ZlibSupport> s) { m_zlib = std::move(s); }
  void SetExternalInterfaceHandler(std::shared_ptr<ExternalInterfaceHandler> s) {
    m_externalInterface = std::move(s);
  }
  void SetFSCommandHandler(std::shared_ptr<FSCommandHandler> s) { m_fsCommand = std::move(s); }
  void SetUrlBuilder(std::shared_ptr<UrlBuilder> s) { m_urlBuilder = std::move(s); }
  void SetTranslator(std::shared_ptr<Translator> s) { m_translator = std::move(s); }
  void SetImageCreator(std::shared_ptr<ImageCreator> s) { m_imageCreator = std::move(s); }
  void SetFontMap(std::shared_ptr<FontMap> s) { m_fontMap = std::move(s); }
  void SetFontLibrary(std::shared_ptr<FontLibrary> s) { m_fontLibrary = std::move(s); }

  FileOpener* GetFileOpener() const { return m_fileOpener.get(); }
  Log* GetLog() const { return m_log.get(); }
  ZlibSupport* GetZlibSupport() const { return m_zlib.get(); }
  ExternalInterfaceHandler* GetExternalInterfaceHandler() const { return m_externalInterface.get(); }
  FSCommandHandler* GetFSCommandHandler() const { return m_fsCommand.get(); }
  UrlBuilder* GetUrlBuilder() const { return m_urlBuilder.get(); }
  Translator* GetTranslator() const { return m_translator.get(); }
  ImageCreator* GetImageCreator() const { return m_imageCreator.get(); }
  const std::shared_ptr<FontMap>& GetFontMap() const { return m_fontMap; }
  const std::shared_ptr<FontLibrary>& GetFontLibrary() const { return m_fontLibrary; }

  // Writes to the log when one is installed.
  void LogMessage(const char* text) const {
    if (m_log) m_log->LogMessage(text);
  }

 private:
  const MovieRegistry& m_registry;
  std::shared_ptr<FileOpener> m_fileOpener;
  std::shared_ptr<Log> m_log;
  std::shared_ptr<ZlibSupport> m_zlib;
  std::shared_ptr<ExternalInterfaceHandler> m_externalInterface;
  std::shared_ptr<FSCommandHandler> m_fsCommand;
  std::shared_ptr<UrlBuilder> m_urlBuilder;
  std::shared_ptr<Translator> m_translator;
  std::shared_ptr<ImageCreator> m_imageCreator;
  std::shared_ptr<FontMap> m_fontMap;
  std::shared_ptr<FontLibrary> m_fontLibrary;
};

}  // namespace uikit
