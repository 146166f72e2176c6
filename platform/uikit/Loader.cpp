/*
 * Resolves movie paths to registered entries, makes definitions and instances from them, and looks
 * up fonts. A path passes through the installed URL builder, or the default rule without one,
 * before the registry sees it. A definition refers back to its loader and hands it to each
 * instance.
 */
#include "platform/uikit/Loader.h"

#include "platform/uikit/Movie.h"

namespace uikit {

bool File::ReadAll(std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (!IsValid()) return false;
  const std::int64_t length = GetLength();
  // Read counts in signed 32-bit values, so longer files are refused.
  if (length < 0 || length > 0x7FFFFFFF) return false;
  bytes.resize(static_cast<std::size_t>(length));
  std::int32_t done = 0;
  // Read may deliver less than asked. If 100 bytes are expected and the data stops at 60, those 60
  // are kept and the result is false.
  while (done < length) {
    const std::int32_t got = Read(bytes.data() + done, static_cast<std::int32_t>(length) - done);
    if (got <= 0) break;
    done += got;
  }
  bytes.resize(static_cast<std::size_t>(done));
  return done == length;
}

std::shared_ptr<Movie> MovieDef::CreateInstance(bool initFirstFrame) const {
  if (!m_entry.factory) return nullptr;
  std::unique_ptr<Movie> made = m_entry.factory();
  if (!made) return nullptr;
  std::shared_ptr<Movie> movie(std::move(made));
  movie->Attach(&m_loader, m_path, m_entry.stageWidth, m_entry.stageHeight);
  // Runs after Attach, so the first frame already has its loader, path and stage size.
  if (initFirstFrame) movie->Advance(0, false);
  return movie;
}

const FontMap::Mapping* FontMap::Find(const std::string& mapName) const {
  const auto it = m_mappings.find(mapName);
  return it == m_mappings.end() ? nullptr : &it->second;
}

void FontLibrary::AddFontsFrom(const MovieDef& fontMovie) {
  // A font name added again takes the newer face.
  for (const auto& font : fontMovie.GetFonts()) m_faces[font.first] = font.second;
}

const std::string* FontLibrary::FindFace(const std::string& fontName) const {
  const auto it = m_faces.find(fontName);
  return it == m_faces.end() ? nullptr : &it->second;
}

std::shared_ptr<MovieDef> Loader::CreateMovie(const std::string& path, unsigned) {
  UrlBuilder::Location location{UrlBuilder::kRegular, path, ""};
  const std::string url = m_urlBuilder ? m_urlBuilder->BuildUrl(location)
                                       : UrlBuilder::DefaultUrl(location);
  const MovieEntry* entry = m_registry.Find(url);
  if (!entry) {
    LogMessage(("no movie is registered at " + url).c_str());
    return nullptr;
  }
  // The definition carries the built URL, not the path the caller passed.
  return std::make_shared<MovieDef>(*this, url, *entry);
}

std::string Loader::ResolveImport(const std::string& parentPath, const std::string& fileName) {
  UrlBuilder::Location location{UrlBuilder::kImport, fileName, parentPath};
  return m_urlBuilder ? m_urlBuilder->BuildUrl(location) : UrlBuilder::DefaultUrl(location);
}

}  // namespace uikit
