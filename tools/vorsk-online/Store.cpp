/*
 * Keeps the service's users, friendships, achievements and scores in one SQLite database, which
 * Open creates with its tables if needed. Open must succeed before the other methods are called,
 * since they prepare their SQL on the connection it makes. A call prepares a statement, binds its
 * values, steps it and lets Statement finalize it on return; the persona lookup instead keeps its
 * statement in the object and resets it. Failures come back as an empty optional, an empty
 * container or false, so a reader of a list cannot tell an error from no rows.
 */
#include "tools/vorsk-online/Store.h"

#include <cstdlib>
#include <memory>

namespace {

// The first user id: ids look like the store's 64-bit user ids.
constexpr std::uint64_t kFirstId = 0x0110000100000001ull;

// Lets unique_ptr finalize a statement on every return path, early ones included.
struct Finalise {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalise>;

// SQLite integers are signed 64-bit, so ids are cast on the way in and cast back by fromSql, which
// restores the same bits.
sqlite3_int64 asSql(std::uint64_t id) {
  return static_cast<sqlite3_int64>(id);
}

std::uint64_t fromSql(sqlite3_int64 id) {
  return static_cast<std::uint64_t>(id);
}

}  // namespace

// The kept persona statement goes first: sqlite3_close refuses to close a connection that still
// has unfinalized statements. Finalizing null does nothing, so a store that never looked up a
// persona needs no check.
Store::~Store() {
  sqlite3_finalize(m_findPersona);
  if (m_db) sqlite3_close(m_db);
}

bool Store::Open(const std::string& path, std::string& error) {
  if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // A failed open usually still yields a handle, which carries the error text and which the
    // destructor closes; it is null only when SQLite could not allocate it.
    error = m_db ? sqlite3_errmsg(m_db) : "cannot open the database";
    return false;
  }
  // Another process may hold the database, as when a user is added while the service runs. A
  // locked call retries for up to 2000 ms before it fails, and setting this first covers the table
  // creation below too.
  sqlite3_busy_timeout(m_db, 2000);
  // The chain stops at the first statement that fails, so the connection's error message read
  // afterwards belongs to that one. IF NOT EXISTS makes reopening an existing database harmless to
  // its rows.
  const bool ok = Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA foreign_keys=ON") &&
                  Exec("CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY, "
                       "name TEXT NOT NULL UNIQUE, persona TEXT NOT NULL)") &&
                  Exec("CREATE TABLE IF NOT EXISTS friends (a INTEGER NOT NULL, b INTEGER NOT "
                       "NULL, PRIMARY KEY (a, b))") &&
                  Exec("CREATE TABLE IF NOT EXISTS achievements (user INTEGER NOT NULL, "
                       "name TEXT NOT NULL, PRIMARY KEY (user, name))") &&
                  Exec("CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, user INTEGER "
                       "NOT NULL, score INTEGER NOT NULL, details TEXT NOT NULL, time INTEGER "
                       "NOT NULL, day INTEGER NOT NULL, PRIMARY KEY (board, user))");
  if (!ok) error = sqlite3_errmsg(m_db);
  return ok;
}

bool Store::Exec(const char* sql) {
  return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The caller owns the result and must finalize it; null means the SQL could not be compiled.
sqlite3_stmt* Store::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) return nullptr;
  return statement;
}

// Takes the highest id plus one, then relies on the table's constraints: a name already present,
// or an id another process took in between, makes the insert fail and gives nullopt.
std::optional<std::uint64_t> Store::AddUser(const std::string& name, const std::string& persona) {
  Statement next(Prepare("SELECT MAX(id) FROM users"));
  if (!next || sqlite3_step(next.get()) != SQLITE_ROW) return std::nullopt;
  // MAX over an empty table still returns one row, holding NULL. The first user thus gets
  // 0x0110000100000001 and the next 0x0110000100000002.
  const std::uint64_t id = sqlite3_column_type(next.get(), 0) == SQLITE_NULL
                               ? kFirstId
                               : fromSql(sqlite3_column_int64(next.get(), 0)) + 1;
  Statement insert(Prepare("INSERT INTO users (id, name, persona) VALUES (?, ?, ?)"));
  if (!insert) return std::nullopt;
  sqlite3_bind_int64(insert.get(), 1, asSql(id));
  sqlite3_bind_text(insert.get(), 2, name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insert.get(), 3, persona.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(insert.get()) != SQLITE_DONE) return std::nullopt;
  return id;
}

std::optional<std::uint64_t> Store::FindUser(const std::string& name) {
  Statement find(Prepare("SELECT id FROM users WHERE name = ?"));
  if (!find) return std::nullopt;
  sqlite3_bind_text(find.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(find.get()) != SQLITE_ROW) return std::nullopt;
  return fromSql(sqlite3_column_int64(find.get(), 0));
}

std::optional<std::string> Store::Persona(std::uint64_t id) {
  // Prepared on first use; if that fails the pointer stays null and the next call tries again.
  if (!m_findPersona) m_findPersona = Prepare("SELECT persona FROM users WHERE id = ?");
  if (!m_findPersona) return std::nullopt;
  sqlite3_stmt* find = m_findPersona;
  sqlite3_bind_int64(find, 1, asSql(id));
  std::optional<std::string> persona;
  if (sqlite3_step(find) == SQLITE_ROW) {
    // SQLite owns this text and may free it at the reset below, so it is copied into the string
    // before that.
    const unsigned char* text = sqlite3_column_text(find, 0);
    persona = text ? reinterpret_cast<const char*>(text) : "";
  }
  // Reset ends the read, so that the statement holds no lock between requests.
  sqlite3_reset(find);
  return persona;
}

// Persona serves here as the test that both ids exist. One statement writes both directions, so
// friends 5 and 9 become the rows (5, 9) and (9, 5), or neither on failure. Repeating a friendship
// is ignored and still returns true.
bool Store::MakeFriends(std::uint64_t a, std::uint64_t b) {
  if (a == b || !Persona(a) || !Persona(b)) return false;
  Statement insert(Prepare("INSERT OR IGNORE INTO friends (a, b) VALUES (?, ?), (?, ?)"));
  if (!insert) return false;
  sqlite3_bind_int64(insert.get(), 1, asSql(a));
  sqlite3_bind_int64(insert.get(), 2, asSql(b));
  sqlite3_bind_int64(insert.get(), 3, asSql(b));
  sqlite3_bind_int64(insert.get(), 4, asSql(a));
  return sqlite3_step(insert.get()) == SQLITE_DONE;
}

// Searching column a alone is enough because MakeFriends stores each pair both ways.
std::vector<std::uint64_t> Store::Friends(std::uint64_t id) {
  std::vector<std::uint64_t> friends;
  Statement list(Prepare("SELECT b FROM friends WHERE a = ? ORDER BY b"));
  if (!list) return friends;
  sqlite3_bind_int64(list.get(), 1, asSql(id));
  while (sqlite3_step(list.get()) == SQLITE_ROW)
    friends.push_back(fromSql(sqlite3_column_int64(list.get(), 0)));
  return friends;
}

std::set<std::string> Store::Achievements(std::uint64_t id) {
  std::set<std::string> names;
  Statement list(Prepare("SELECT name FROM achievements WHERE user = ?"));
  if (!list) return names;
  sqlite3_bind_int64(list.get(), 1, asSql(id));
  while (sqlite3_step(list.get()) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(list.get(), 0);
    if (text) names.insert(reinterpret_cast<const char*>(text));
  }
  return names;
}

// Both statements take the user and then the name, so the binding below serves either. Setting one
// already held or clearing one not held changes nothing and returns true.
bool Store::SetAchievement(std::uint64_t id, const std::string& name, bool achieved) {
  Statement change(Prepare(achieved
                               ? "INSERT OR IGNORE INTO achievements (user, name) VALUES (?, ?)"
                               : "DELETE FROM achievements WHERE user = ? AND name = ?"));
  if (!change) return false;
  sqlite3_bind_int64(change.get(), 1, asSql(id));
  sqlite3_bind_text(change.get(), 2, name.c_str(), -1, SQLITE_TRANSIENT);
  return sqlite3_step(change.get()) == SQLITE_DONE;
}

// Equal scores are ordered by time, and equal times by rowid, so the ranking stays the same from
// call to call.
std::vector<Score> Store::Scores(const std::string& board) {
  std::vector<Score> scores;
  Statement list(Prepare(
      "SELECT user, score, details, time FROM scores WHERE board = ? ORDER BY score DESC, time, "
      "rowid"));
  if (!list) return scores;
  sqlite3_bind_text(list.get(), 1, board.c_str(), -1, SQLITE_TRANSIENT);
  while (sqlite3_step(list.get()) == SQLITE_ROW) {
    Score score;
    score.userId = fromSql(sqlite3_column_int64(list.get(), 0));
    score.score = sqlite3_column_int(list.get(), 1);
    const unsigned char* text = sqlite3_column_text(list.get(), 2);
    // The details are stored as decimal numbers separated by spaces.
    std::string details(text ? reinterpret_cast<const char*>(text) : "");
    std::size_t at = 0;
    // With "12 -3 7", at moves through 0, 3 and 6 and yields 12, -3 and 7; strtol stops at each
    // space by itself. Empty text gives no details, and anything past the eighth number is
    // dropped.
    while (at < details.size() && score.details.size() < 8) {
      std::size_t end = details.find(' ', at);
      if (end == std::string::npos) end = details.size();
      score.details.push_back(
          static_cast<std::int32_t>(std::strtol(details.c_str() + at, nullptr, 10)));
      at = end + 1;
    }
    score.time = sqlite3_column_int64(list.get(), 3);
    scores.push_back(std::move(score));
  }
  return scores;
}

// Replaces the user's row on this board whatever the old score was, so a lower score overwrites a
// higher one; keeping the best is up to the caller. The day goes into a column of its own that
// Scores does not return and ExpireScores filters on.
bool Store::PutScore(const std::string& board, const Score& score, std::int64_t day) {
  Statement put(Prepare(
      "INSERT OR REPLACE INTO scores (board, user, score, details, time, day) "
      "VALUES (?, ?, ?, ?, ?, ?)"));
  if (!put) return false;
  std::string details;
  for (std::int32_t detail : score.details) {
    if (!details.empty()) details += ' ';
    details += std::to_string(detail);
  }
  sqlite3_bind_text(put.get(), 1, board.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(put.get(), 2, asSql(score.userId));
  sqlite3_bind_int(put.get(), 3, score.score);
  sqlite3_bind_text(put.get(), 4, details.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(put.get(), 5, score.time);
  sqlite3_bind_int64(put.get(), 6, day);
  return sqlite3_step(put.get()) == SQLITE_DONE;
}

// The comparison is strict: with day 20000, rows of day 19999 go and those of 20000 stay. Having
// nothing to remove also counts as success.
bool Store::ExpireScores(const std::string& board, std::int64_t day) {
  Statement expire(Prepare("DELETE FROM scores WHERE board = ? AND day < ?"));
  if (!expire) return false;
  sqlite3_bind_text(expire.get(), 1, board.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(expire.get(), 2, day);
  return sqlite3_step(expire.get()) == SQLITE_DONE;
}
