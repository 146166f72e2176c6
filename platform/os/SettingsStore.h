// The named binary values one application keeps for the user between runs,
// in place of a registry key: each value is a file named after it in the
// user's configuration folder ($XDG_CONFIG_HOME, else ~/.config) under
// "vorsk/" and the application's name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace os {

class SettingsStore {
 public:
  explicit SettingsStore(std::string application) : m_application(std::move(application)) {}

  // The folder of the application's values; empty when the user has no
  // configuration folder.
  std::string GetFolder() const;
  // The value's bytes; false when it is missing, cannot be read or holds
  // more than maxBytes.
  bool Read(const char* name, std::vector<std::uint8_t>& bytes, std::size_t maxBytes) const;
  // Replaces the value through a file renamed over it, so that a crash
  // leaves the old value or the new one.
  bool Write(const char* name, const std::vector<std::uint8_t>& bytes) const;
  // True also when there was no value.
  bool Remove(const char* name) const;

 private:
  std::string PathOf(const char* name) const;

  std::string m_application;
};

}  // namespace os
