/*
 * Maps normalised paths to movie entries; registering, removing and finding share one key
 * function, so "UI\\A\\..\\Main" and "ui/main" reach the same entry.
 */
#include "platform/uikit/MovieRegistry.h"

#include "platform/uikit/MoviePath.h"

namespace uikit {

MovieRegistry& MovieRegistry::Global() {
  static MovieRegistry registry;
  return registry;
}

void MovieRegistry::Register(const std::string& path, MovieEntry entry) {
  m_entries[moviePathKey(path)] = std::move(entry);
}

void MovieRegistry::Unregister(const std::string& path) { m_entries.erase(moviePathKey(path)); }

// The pointer stays good while other paths come and go, until this entry is unregistered.
const MovieEntry* MovieRegistry::Find(const std::string& path) const {
  const auto it = m_entries.find(moviePathKey(path));
  return it == m_entries.end() ? nullptr : &it->second;
}

}  // namespace uikit
