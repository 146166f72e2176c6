// The movies the kit can play: each a class of ours, registered under the
// path the game loads it by. Paths are found whatever their case, with '\\'
// as '/' and "/.." segments removed.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace uikit {

class Movie;

// What a registered path makes.
struct MovieEntry {
  std::function<std::unique_ptr<Movie>()> factory;
  float stageWidth = 960;
  float stageHeight = 544;
  // A font movie: the faces it holds, font name → face file path.
  std::vector<std::pair<std::string, std::string>> fonts;
};

class MovieRegistry {
 public:
  // The registry of the program's own movies.
  static MovieRegistry& Global();

  // Registers (or replaces) the entry of the path.
  void Register(const std::string& path, MovieEntry entry);
  void Unregister(const std::string& path);
  // Null for a path not registered.
  const MovieEntry* Find(const std::string& path) const;

 private:
  std::map<std::string, MovieEntry> m_entries;
};

}  // namespace uikit
