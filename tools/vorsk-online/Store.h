// The online service's durable data in SQLite: users and their persona
// names, friendships and the achievements each user has. Every statement
// binds its values; the journal is WAL, so a restart loses nothing that was
// committed.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

class Store {
 public:
  Store() = default;
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Opens (or makes) the database; false with the reason in error.
  bool Open(const std::string& path, std::string& error);

  // The new user's id; none when the name is taken or the write failed.
  std::optional<std::uint64_t> AddUser(const std::string& name, const std::string& persona);
  std::optional<std::uint64_t> FindUser(const std::string& name);
  // The persona name of the user; none for an unknown id.
  std::optional<std::string> Persona(std::uint64_t id);
  bool MakeFriends(std::uint64_t a, std::uint64_t b);
  std::vector<std::uint64_t> Friends(std::uint64_t id);
  std::set<std::string> Achievements(std::uint64_t id);
  bool SetAchievement(std::uint64_t id, const std::string& name, bool achieved);

 private:
  bool Exec(const char* sql);
  sqlite3_stmt* Prepare(const char* sql);

  sqlite3* m_db = nullptr;
};
