/*
 * Keeps players, games, turns, results and per-user lists in one SQLite database. Open creates the
 * schema and has to succeed before any query runs. The methods get a prepared statement from
 * Statement, bind values by number, step it and copy the columns into plain structs. They share
 * one connection, so a read sees changes the same pass has made but not yet committed. Begin and
 * Commit bracket a group of changes; outside them SQLite commits each statement on its own.
 */
#include "tools/vorsk-gameserver/Store.h"

namespace gameserver {

namespace {

// ReadGame reads these thirteen columns by position, so the order here and the indexes there must
// change together. Replays joins games with players and uses these names unqualified, so a players
// column with one of these names would make that query ambiguous.
constexpr const char* kGameColumns =
    "id, type, dark, turn_limit, turn_ms, seat_seconds, turn, last_activity, state, seat1, seat2, "
    "gave_up1, gave_up2";

// SQLITE_TRANSIENT makes SQLite take its own copy, so the string may change or die before the
// statement is stepped. The length is passed explicitly, so the text is not cut at a zero byte.
void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                    SQLITE_TRANSIENT);
}

// An empty string still has a non-null data pointer, so it is stored as a zero-length blob and not
// as NULL, which the NOT NULL blob columns would refuse.
void bindBlob(sqlite3_stmt* statement, int index, const std::string& bytes) {
  sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()),
                    SQLITE_TRANSIENT);
}

// Copies the text out, because SQLite's pointer dies with the next step or reset. The byte count
// is asked for after the text, since fetching the text may convert the value and change its
// length. NULL becomes an empty string.
std::string columnText(sqlite3_stmt* statement, int index) {
  const unsigned char* text = sqlite3_column_text(statement, index);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<std::size_t>(sqlite3_column_bytes(statement, index)))
              : std::string();
}

// SQLite returns a null pointer for a zero-length blob as well as for NULL, so both come back as
// an empty string.
std::string columnBlob(sqlite3_stmt* statement, int index) {
  const void* bytes = sqlite3_column_blob(statement, index);
  return bytes ? std::string(static_cast<const char*>(bytes),
                             static_cast<std::size_t>(sqlite3_column_bytes(statement, index)))
               : std::string();
}

}  // namespace

// Statements are finalized first because sqlite3_close refuses to close a connection that still
// has some. A transaction still open is rolled back, so changes that were never committed are
// dropped.
Store::~Store() {
  for (auto& entry : m_statements) sqlite3_finalize(entry.second);
  if (m_db) {
    if (m_inTransaction) Exec("ROLLBACK");
    sqlite3_close(m_db);
  }
}

// Opens or creates the database file and brings up the schema. IF NOT EXISTS lets this run on each
// start, but it also means a column added here does not reach a table that already exists.
bool Store::Open(const std::string& path, std::string& error) {
  if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and that handle carries the
    // message. It stays in m_db for the destructor to close.
    error = m_db ? sqlite3_errmsg(m_db) : "cannot open the database";
    return false;
  }
  // The chain stops at the first failure, so the message read below belongs to the statement that
  // failed. With WAL, synchronous=FULL syncs the log at each commit, which is what lets a
  // committed change survive a power loss; NORMAL would give that up.
  const bool ok =
      Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") &&
      Exec("CREATE TABLE IF NOT EXISTS players (key TEXT PRIMARY KEY, name TEXT NOT NULL "
           "DEFAULT '', rating REAL NOT NULL DEFAULT 1500, last_change REAL NOT NULL DEFAULT 0, "
           "wins INTEGER NOT NULL DEFAULT 0, losses INTEGER NOT NULL DEFAULT 0, draws INTEGER "
           "NOT NULL DEFAULT 0, played INTEGER NOT NULL DEFAULT 0)") &&
      Exec("CREATE TABLE IF NOT EXISTS games (id INTEGER PRIMARY KEY AUTOINCREMENT, type TEXT "
           "NOT NULL, dark INTEGER NOT NULL, turn_limit INTEGER NOT NULL, turn_ms INTEGER NOT "
           "NULL, seat_seconds INTEGER NOT NULL, turn INTEGER NOT NULL, last_activity INTEGER "
           "NOT NULL, state TEXT NOT NULL, seat1 TEXT NOT NULL, seat2 TEXT NOT NULL, gave_up1 "
           "INTEGER NOT NULL, gave_up2 INTEGER NOT NULL)") &&
      Exec("CREATE INDEX IF NOT EXISTS games_seat1 ON games (seat1)") &&
      Exec("CREATE INDEX IF NOT EXISTS games_seat2 ON games (seat2)") &&
      Exec("CREATE TABLE IF NOT EXISTS turns (game INTEGER NOT NULL, turn INTEGER NOT NULL, "
           "seat INTEGER NOT NULL, bytes BLOB NOT NULL, PRIMARY KEY (game, turn, seat))") &&
      Exec("CREATE TABLE IF NOT EXISTS matches (game INTEGER NOT NULL, turn INTEGER NOT NULL, "
           "bytes BLOB NOT NULL, PRIMARY KEY (game, turn))") &&
      Exec("CREATE TABLE IF NOT EXISTS results (game INTEGER NOT NULL, seat INTEGER NOT NULL, "
           "turn INTEGER NOT NULL, outcome INTEGER NOT NULL, hash TEXT NOT NULL, PRIMARY KEY "
           "(game, seat))") &&
      Exec("CREATE TABLE IF NOT EXISTS friends (owner TEXT NOT NULL, friend TEXT NOT NULL, "
           "PRIMARY KEY (owner, friend))") &&
      Exec("CREATE TABLE IF NOT EXISTS favourites (owner TEXT NOT NULL, game INTEGER NOT NULL, "
           "PRIMARY KEY (owner, game))") &&
      Exec("CREATE TABLE IF NOT EXISTS statistics (owner TEXT NOT NULL, name TEXT NOT NULL, "
           "value TEXT NOT NULL, PRIMARY KEY (owner, name))") &&
      Exec("CREATE TABLE IF NOT EXISTS telemetry (id INTEGER PRIMARY KEY AUTOINCREMENT, owner "
           "TEXT NOT NULL, name TEXT NOT NULL, bytes BLOB NOT NULL)") &&
      Exec("CREATE INDEX IF NOT EXISTS telemetry_owner ON telemetry (owner, id)");
  if (!ok) error = sqlite3_errmsg(m_db);
  return ok;
}

bool Store::Exec(const char* sql) {
  return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Prepares a statement on first use and hands the same one out again later. Asking for the same
// SQL resets it, so a loop over its rows must end before any call that uses that SQL. If preparing
// fails the result is null, and the next call tries again.
sqlite3_stmt* Store::Statement(const char* sql) {
  sqlite3_stmt*& statement = m_statements[sql];
  if (!statement) {
    sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
  } else {
    sqlite3_reset(statement);
    // A reset alone keeps the old values; clearing turns a parameter that the caller leaves
    // unbound into NULL instead of a value from the previous use.
    sqlite3_clear_bindings(statement);
  }
  return statement;
}

// A call inside an open transaction joins it, so several changes can each call this and still be
// committed together. IMMEDIATE takes the write lock here, so a conflict with another writer shows
// up now and not at a later statement.
bool Store::Begin() {
  if (m_inTransaction) return true;
  m_inTransaction = Exec("BEGIN IMMEDIATE");
  return m_inTransaction;
}

// Returns true when nothing was open. On false the whole group of changes has been rolled back, so
// nothing in it may be reported as done.
bool Store::Commit() {
  if (!m_inTransaction) return true;
  // Statements still stepping would hold the transaction open.
  for (auto& entry : m_statements) sqlite3_reset(entry.second);
  m_inTransaction = false;
  if (Exec("COMMIT")) {
    ++m_commits;
    return true;
  }
  // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail. Rolling
  // back keeps the connection in step with the cleared flag.
  Exec("ROLLBACK");
  return false;
}

// A new row takes its values from the table defaults: empty name, rating 1500 and zero counts. An
// existing row is left untouched. SetName and SavePlayer are plain updates that change nothing for
// an unknown key, so this has to come before them.
void Store::EnsurePlayer(const std::string& key) {
  sqlite3_stmt* s = Statement("INSERT OR IGNORE INTO players (key) VALUES (?1)");
  bindText(s, 1, key);
  sqlite3_step(s);
}

void Store::SetName(const std::string& key, const std::string& name) {
  sqlite3_stmt* s = Statement("UPDATE players SET name = ?2 WHERE key = ?1");
  bindText(s, 1, key);
  bindText(s, 2, name);
  sqlite3_step(s);
}

std::optional<Player> Store::FindPlayer(const std::string& key) {
  sqlite3_stmt* s = Statement(
      "SELECT name, rating, last_change, wins, losses, draws, played FROM players WHERE key = ?1");
  bindText(s, 1, key);
  if (sqlite3_step(s) != SQLITE_ROW) return std::nullopt;
  Player player;
  player.key = key;
  player.name = columnText(s, 0);
  player.rating = sqlite3_column_double(s, 1);
  player.lastChange = sqlite3_column_double(s, 2);
  player.wins = sqlite3_column_int(s, 3);
  player.losses = sqlite3_column_int(s, 4);
  player.draws = sqlite3_column_int(s, 5);
  player.played = sqlite3_column_int(s, 6);
  return player;
}

// Writes the rating and the counts but not the name, which goes through SetName. A changed
// player.name is therefore not stored here.
void Store::SavePlayer(const Player& player) {
  sqlite3_stmt* s = Statement(
      "UPDATE players SET rating = ?2, last_change = ?3, wins = ?4, losses = ?5, draws = ?6, "
      "played = ?7 WHERE key = ?1");
  bindText(s, 1, player.key);
  sqlite3_bind_double(s, 2, player.rating);
  sqlite3_bind_double(s, 3, player.lastChange);
  sqlite3_bind_int(s, 4, player.wins);
  sqlite3_bind_int(s, 5, player.losses);
  sqlite3_bind_int(s, 6, player.draws);
  sqlite3_bind_int(s, 7, player.played);
  sqlite3_step(s);
}

// Here first is a zero-based offset. The key breaks ties between equal ratings, so the order is
// fixed and neighbouring pages neither repeat nor skip a player while the ratings stand still.
std::vector<Player> Store::Rankings(int first, int count) {
  sqlite3_stmt* s = Statement(
      "SELECT key, name, rating, last_change, wins, losses, draws, played FROM players ORDER BY "
      "rating DESC, key LIMIT ?1 OFFSET ?2");
  sqlite3_bind_int(s, 1, count);
  sqlite3_bind_int(s, 2, first);
  std::vector<Player> players;
  while (sqlite3_step(s) == SQLITE_ROW) {
    Player player;
    player.key = columnText(s, 0);
    player.name = columnText(s, 1);
    player.rating = sqlite3_column_double(s, 2);
    player.lastChange = sqlite3_column_double(s, 3);
    player.wins = sqlite3_column_int(s, 4);
    player.losses = sqlite3_column_int(s, 5);
    player.draws = sqlite3_column_int(s, 6);
    player.played = sqlite3_column_int(s, 7);
    players.push_back(player);
  }
  return players;
}

// One more than the number of players rated strictly higher, so equals share a rank: ratings 1600,
// 1500 and 1500 rank 1, 2 and 2. Rankings still lists such equals one after the other.
int Store::RankOf(const Player& player) {
  sqlite3_stmt* s = Statement("SELECT COUNT(*) FROM players WHERE rating > ?1");
  sqlite3_bind_double(s, 1, player.rating);
  return sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) + 1 : 1;
}

// Stores a new game at turn 0 with neither seat given up, whatever the passed game holds in those
// fields or in its id. The level becomes the match of turn 0. Returns the new id, or 0 on failure,
// which is no valid result since AUTOINCREMENT ids start at 1.
std::int64_t Store::CreateGame(const Game& game, const std::string& level) {
  sqlite3_stmt* s = Statement(
      "INSERT INTO games (type, dark, turn_limit, turn_ms, seat_seconds, turn, last_activity, "
      "state, seat1, seat2, gave_up1, gave_up2) VALUES (?1, ?2, ?3, ?4, ?5, 0, ?6, ?7, ?8, ?9, 0, "
      "0)");
  bindText(s, 1, game.type);
  sqlite3_bind_int(s, 2, game.dark);
  sqlite3_bind_int(s, 3, game.turnLimit);
  sqlite3_bind_int(s, 4, game.turnMs);
  sqlite3_bind_int(s, 5, game.seatSeconds);
  sqlite3_bind_int64(s, 6, game.lastActivity);
  bindText(s, 7, game.state);
  bindText(s, 8, game.seats[0]);
  bindText(s, 9, game.seats[1]);
  if (sqlite3_step(s) != SQLITE_DONE) return 0;
  // Read before PutMatch, whose own insert would replace the last row id.
  const std::int64_t id = sqlite3_last_insert_rowid(m_db);
  PutMatch(id, 0, level);
  return id;
}

// Expects a statement standing on a row whose first columns are kGameColumns. Further columns may
// follow from index 13 on, as in Replays.
Game Store::ReadGame(sqlite3_stmt* s) {
  Game game;
  game.id = sqlite3_column_int64(s, 0);
  game.type = columnText(s, 1);
  game.dark = sqlite3_column_int(s, 2) != 0;
  game.turnLimit = sqlite3_column_int(s, 3);
  game.turnMs = sqlite3_column_int(s, 4);
  game.seatSeconds = sqlite3_column_int(s, 5);
  game.turn = sqlite3_column_int(s, 6);
  game.lastActivity = sqlite3_column_int64(s, 7);
  game.state = columnText(s, 8);
  game.seats[0] = columnText(s, 9);
  game.seats[1] = columnText(s, 10);
  game.gaveUp[0] = sqlite3_column_int(s, 11) != 0;
  game.gaveUp[1] = sqlite3_column_int(s, 12) != 0;
  return game;
}

// The strings are copied out before returning, but a found row leaves the statement active until
// its next use or until Commit resets it.
std::optional<Game> Store::FindGame(std::int64_t id) {
  static const std::string sql = std::string("SELECT ") + kGameColumns + " FROM games WHERE id = ?1";
  sqlite3_stmt* s = Statement(sql.c_str());
  sqlite3_bind_int64(s, 1, id);
  if (sqlite3_step(s) != SQLITE_ROW) return std::nullopt;
  return ReadGame(s);
}

// The games of either seat in any state, newest first, since ids grow with each created game.
std::vector<Game> Store::GamesOf(const std::string& key) {
  static const std::string sql = std::string("SELECT ") + kGameColumns +
                                 " FROM games WHERE seat1 = ?1 OR seat2 = ?1 ORDER BY id DESC";
  sqlite3_stmt* s = Statement(sql.c_str());
  bindText(s, 1, key);
  std::vector<Game> games;
  while (sqlite3_step(s) == SQLITE_ROW) games.push_back(ReadGame(s));
  return games;
}

// Whatever is not 'over' counts, so an open game that still waits for an opponent uses up part of
// a player's allowance too.
int Store::CountActiveGames(const std::string& key) {
  sqlite3_stmt* s = Statement(
      "SELECT COUNT(*) FROM games WHERE (seat1 = ?1 OR seat2 = ?1) AND state != 'over'");
  bindText(s, 1, key);
  return sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
}

// Returns one page, while total counts the matches on all pages. With 45 matches, first 40 and
// count 20, the page holds 5 games and total is 45. Both queries must keep the same condition, or
// the total would not fit the pages.
std::vector<Game> Store::OpenGames(const std::string& exclude, int first, int count, int& total) {
  sqlite3_stmt* c =
      Statement("SELECT COUNT(*) FROM games WHERE state = 'open' AND seat1 != ?1");
  bindText(c, 1, exclude);
  total = sqlite3_step(c) == SQLITE_ROW ? sqlite3_column_int(c, 0) : 0;
  static const std::string sql = std::string("SELECT ") + kGameColumns +
                                 " FROM games WHERE state = 'open' AND seat1 != ?1 ORDER BY id "
                                 "LIMIT ?2 OFFSET ?3";
  sqlite3_stmt* s = Statement(sql.c_str());
  bindText(s, 1, exclude);
  sqlite3_bind_int(s, 2, count);
  sqlite3_bind_int(s, 3, first);
  std::vector<Game> games;
  while (sqlite3_step(s) == SQLITE_ROW) games.push_back(ReadGame(s));
  return games;
}

// Writes the fields that change during play. Type, dark and the turn and time limits keep the
// values given to CreateGame.
void Store::SaveGame(const Game& game) {
  sqlite3_stmt* s = Statement(
      "UPDATE games SET turn = ?2, last_activity = ?3, state = ?4, seat1 = ?5, seat2 = ?6, "
      "gave_up1 = ?7, gave_up2 = ?8 WHERE id = ?1");
  sqlite3_bind_int64(s, 1, game.id);
  sqlite3_bind_int(s, 2, game.turn);
  sqlite3_bind_int64(s, 3, game.lastActivity);
  bindText(s, 4, game.state);
  bindText(s, 5, game.seats[0]);
  bindText(s, 6, game.seats[1]);
  sqlite3_bind_int(s, 7, game.gaveUp[0]);
  sqlite3_bind_int(s, 8, game.gaveUp[1]);
  sqlite3_step(s);
}

// Lists finished games with a flag telling whether the viewer marked each as a favourite. A game
// whose second seat still holds 'Open' is left out, and an empty type matches every type. A
// channel not named below adds no filter.
std::vector<std::pair<Game, bool>> Store::Replays(const std::string& viewer,
                                                  const ReplayQuery& query) {
  // The statement is put together from fixed pieces only; every value the
  // client sent is a bound parameter.
  std::string sql = std::string("SELECT ") + kGameColumns +
                    ", (SELECT COUNT(*) FROM favourites WHERE owner = ?1 AND game = games.id) "
                    "FROM games LEFT JOIN players AS p1 ON p1.key = seat1 LEFT JOIN players AS "
                    "p2 ON p2.key = seat2 WHERE state = 'over' AND seat2 != 'Open' AND (?2 = '' "
                    "OR type = ?2)";
  // The friends channel takes a game when either seat is on the viewer's own list; being on
  // someone else's list does not count. The search channel still applies the conditions above, so
  // the id of a running game finds nothing.
  if (query.channel == "mine") {
    sql += " AND (seat1 = ?1 OR seat2 = ?1)";
  } else if (query.channel == "friends") {
    sql += " AND (seat1 IN (SELECT friend FROM friends WHERE owner = ?1) OR seat2 IN (SELECT "
           "friend FROM friends WHERE owner = ?1))";
  } else if (query.channel == "faves") {
    sql += " AND id IN (SELECT game FROM favourites WHERE owner = ?1)";
  } else if (query.channel == "search") {
    sql += " AND id = ?3";
  }
  // The rank order sorts by the sum of both ratings. A seat without a player row counts as 1500,
  // the table's default: 1700 plus a missing player makes 3200 and comes before 1580 plus 1600,
  // which makes 3180. The id settles ties so that paging stays stable.
  const bool byRank = query.byRank || query.channel == "top";
  sql += byRank ? " ORDER BY IFNULL(p1.rating, 1500) + IFNULL(p2.rating, 1500) DESC, id DESC"
                : " ORDER BY last_activity DESC, id DESC";
  sql += " LIMIT ?4 OFFSET ?5";
  sqlite3_stmt* s = Statement(sql.c_str());
  bindText(s, 1, viewer);
  bindText(s, 2, query.type);
  // Only the search channel mentions ?3. Binding it is accepted in the other cases too, because ?5
  // makes the statement's parameter range reach up to 5.
  sqlite3_bind_int64(s, 3, query.searchId);
  sqlite3_bind_int(s, 4, query.count);
  sqlite3_bind_int(s, 5, query.first);
  std::vector<std::pair<Game, bool>> replays;
  // Index 13 is the favourite count that follows the thirteen game columns. The primary key of
  // favourites limits it to 0 or 1.
  while (sqlite3_step(s) == SQLITE_ROW)
    replays.emplace_back(ReadGame(s), sqlite3_column_int(s, 13) != 0);
  return replays;
}

bool Store::HasTurn(std::int64_t game, int turn, int seat) {
  sqlite3_stmt* s = Statement("SELECT 1 FROM turns WHERE game = ?1 AND turn = ?2 AND seat = ?3");
  sqlite3_bind_int64(s, 1, game);
  sqlite3_bind_int(s, 2, turn);
  sqlite3_bind_int(s, 3, seat);
  return sqlite3_step(s) == SQLITE_ROW;
}

// A plain insert: a second turn for the same game, turn and seat breaks the primary key, and the
// bytes stored first remain. HasTurn tells beforehand whether the place is taken.
void Store::PutTurn(std::int64_t game, int turn, int seat, const std::string& bytes) {
  sqlite3_stmt* s =
      Statement("INSERT INTO turns (game, turn, seat, bytes) VALUES (?1, ?2, ?3, ?4)");
  sqlite3_bind_int64(s, 1, game);
  sqlite3_bind_int(s, 2, turn);
  sqlite3_bind_int(s, 3, seat);
  bindBlob(s, 4, bytes);
  sqlite3_step(s);
}

std::optional<std::string> Store::FindTurn(std::int64_t game, int turn, int seat) {
  sqlite3_stmt* s =
      Statement("SELECT bytes FROM turns WHERE game = ?1 AND turn = ?2 AND seat = ?3");
  sqlite3_bind_int64(s, 1, game);
  sqlite3_bind_int(s, 2, turn);
  sqlite3_bind_int(s, 3, seat);
  if (sqlite3_step(s) != SQLITE_ROW) return std::nullopt;
  return columnBlob(s, 0);
}

// Unlike a turn, a match may be written again: the new bytes replace those stored for the same
// game and turn.
void Store::PutMatch(std::int64_t game, int turn, const std::string& bytes) {
  sqlite3_stmt* s =
      Statement("INSERT OR REPLACE INTO matches (game, turn, bytes) VALUES (?1, ?2, ?3)");
  sqlite3_bind_int64(s, 1, game);
  sqlite3_bind_int(s, 2, turn);
  bindBlob(s, 3, bytes);
  sqlite3_step(s);
}

std::optional<std::string> Store::FindMatch(std::int64_t game, int turn) {
  sqlite3_stmt* s = Statement("SELECT bytes FROM matches WHERE game = ?1 AND turn = ?2");
  sqlite3_bind_int64(s, 1, game);
  sqlite3_bind_int(s, 2, turn);
  if (sqlite3_step(s) != SQLITE_ROW) return std::nullopt;
  return columnBlob(s, 0);
}

// The first result of a seat stands, and true means this call stored it. An ignored duplicate also
// ends in SQLITE_DONE, so the change count is what tells the two apart; it must be read right
// after the step.
bool Store::PutResult(std::int64_t game, int seat, const Result& result) {
  sqlite3_stmt* s = Statement(
      "INSERT OR IGNORE INTO results (game, seat, turn, outcome, hash) VALUES (?1, ?2, ?3, ?4, "
      "?5)");
  sqlite3_bind_int64(s, 1, game);
  sqlite3_bind_int(s, 2, seat);
  sqlite3_bind_int(s, 3, result.turn);
  sqlite3_bind_int(s, 4, result.outcome);
  bindText(s, 5, result.hash);
  return sqlite3_step(s) == SQLITE_DONE && sqlite3_changes(m_db) == 1;
}

std::optional<Result> Store::FindResult(std::int64_t game, int seat) {
  sqlite3_stmt* s =
      Statement("SELECT turn, outcome, hash FROM results WHERE game = ?1 AND seat = ?2");
  sqlite3_bind_int64(s, 1, game);
  sqlite3_bind_int(s, 2, seat);
  if (sqlite3_step(s) != SQLITE_ROW) return std::nullopt;
  // The values fill Result by position, so the selected columns have to follow the order of its
  // fields.
  return Result{sqlite3_column_int(s, 0), sqlite3_column_int(s, 1), columnText(s, 2)};
}

// Replaces the whole list, so an empty one clears it and a key given twice is stored once. Call it
// inside a transaction: otherwise a failure after the delete would leave the list empty or partly
// filled.
void Store::SetFriends(const std::string& owner, const std::vector<std::string>& friends) {
  sqlite3_stmt* clear = Statement("DELETE FROM friends WHERE owner = ?1");
  bindText(clear, 1, owner);
  sqlite3_step(clear);
  for (const std::string& key : friends) {
    sqlite3_stmt* s = Statement("INSERT OR IGNORE INTO friends (owner, friend) VALUES (?1, ?2)");
    bindText(s, 1, owner);
    bindText(s, 2, key);
    sqlite3_step(s);
  }
}

std::vector<std::string> Store::Friends(const std::string& owner) {
  sqlite3_stmt* s = Statement("SELECT friend FROM friends WHERE owner = ?1 ORDER BY friend");
  bindText(s, 1, owner);
  std::vector<std::string> friends;
  while (sqlite3_step(s) == SQLITE_ROW) friends.push_back(columnText(s, 0));
  return friends;
}

// Returns the new state: true when the game is now a favourite, false when the mark was removed.
// The delete goes first and its change count shows whether there was a mark, so no separate lookup
// is needed.
bool Store::ToggleFavourite(const std::string& owner, std::int64_t game) {
  sqlite3_stmt* remove = Statement("DELETE FROM favourites WHERE owner = ?1 AND game = ?2");
  bindText(remove, 1, owner);
  sqlite3_bind_int64(remove, 2, game);
  sqlite3_step(remove);
  if (sqlite3_changes(m_db) > 0) return false;
  sqlite3_stmt* add = Statement("INSERT INTO favourites (owner, game) VALUES (?1, ?2)");
  bindText(add, 1, owner);
  sqlite3_bind_int64(add, 2, game);
  sqlite3_step(add);
  return true;
}

// Counts the owner's other names, so a known statistic can still be updated when the limit is
// reached. With limit 256 and 256 names stored, updating one counts 255 and passes, while a new
// name counts 256 and returns false.
bool Store::PutStatistic(const std::string& owner, const std::string& name,
                         const std::string& value, int limit) {
  sqlite3_stmt* known =
      Statement("SELECT COUNT(*) FROM statistics WHERE owner = ?1 AND name <> ?2");
  bindText(known, 1, owner);
  bindText(known, 2, name);
  if (sqlite3_step(known) != SQLITE_ROW || sqlite3_column_int(known, 0) >= limit) return false;
  sqlite3_stmt* s =
      Statement("INSERT OR REPLACE INTO statistics (owner, name, value) VALUES (?1, ?2, ?3)");
  bindText(s, 1, owner);
  bindText(s, 2, name);
  bindText(s, 3, value);
  return sqlite3_step(s) == SQLITE_DONE;
}

std::vector<std::pair<std::string, std::string>> Store::Statistics(const std::string& owner) {
  sqlite3_stmt* s = Statement("SELECT name, value FROM statistics WHERE owner = ?1 ORDER BY name");
  bindText(s, 1, owner);
  std::vector<std::pair<std::string, std::string>> statistics;
  while (sqlite3_step(s) == SQLITE_ROW) statistics.emplace_back(columnText(s, 0), columnText(s, 1));
  return statistics;
}

// Keeps the newest entries of each owner. The new row goes in before the trim and so counts
// towards keep: with keep 16, the seventeenth entry pushes out the oldest one. Other owners' rows
// are not touched.
void Store::PutTelemetry(const std::string& owner, const std::string& name,
                         const std::string& bytes, int keep) {
  sqlite3_stmt* s = Statement("INSERT INTO telemetry (owner, name, bytes) VALUES (?1, ?2, ?3)");
  bindText(s, 1, owner);
  bindText(s, 2, name);
  bindBlob(s, 3, bytes);
  sqlite3_step(s);
  sqlite3_stmt* trim = Statement(
      "DELETE FROM telemetry WHERE owner = ?1 AND id NOT IN (SELECT id FROM telemetry WHERE "
      "owner = ?1 ORDER BY id DESC LIMIT ?2)");
  bindText(trim, 1, owner);
  sqlite3_bind_int(trim, 2, keep);
  sqlite3_step(trim);
}

}  // namespace gameserver
