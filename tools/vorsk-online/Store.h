// The online service's durable data in SQLite: users and their persona
// names, friendships, the achievements each user has and the leaderboards'
// scores. Every statement
// binds its values; the journal is WAL, so a restart loses nothing that was
// committed.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct Score {
  std::uint64_t userId = 0;
  std::int32_t score = 0;
  std::vector<std::int32_t> details;
  std::int64_t time = 0;
};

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
  // The board's scores, best first and of two equal ones the earlier.
  std::vector<Score> Scores(const std::string& board);
  // Stores the user's score on the board (one per user), with the day it
  // was made (days since the epoch).
  bool PutScore(const std::string& board, const Score& score, std::int64_t day);
  // Removes the board's scores of days before the day.
  bool ExpireScores(const std::string& board, std::int64_t day);

 private:
  bool Exec(const char* sql);
  sqlite3_stmt* Prepare(const char* sql);

  sqlite3* m_db = nullptr;
  // Asked on every persona request, so prepared once and reset after use.
  sqlite3_stmt* m_findPersona = nullptr;
};
