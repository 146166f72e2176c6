// The game server's durable state in SQLite: players, games with their two
// seats, each seat's turn files by (game, turn, seat), each turn's match
// file, the reported results, and each player's friends, favourite games,
// reported statistics and telemetry files. Every statement is prepared once and takes its values as bound
// parameters. Changes are grouped: Begin opens a transaction that Commit
// ends, with the WAL journal and synchronous=FULL, so that what a commit
// returned survives a crash of the process or the machine.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gameserver {

struct Player {
  std::string key;
  std::string name;
  double rating = 1500.0;
  double lastChange = 0.0;
  int wins = 0;
  int losses = 0;
  int draws = 0;
  int played = 0;
};

struct Game {
  std::int64_t id = 0;
  std::string type;
  bool dark = false;
  int turnLimit = 0;
  int turnMs = 0;
  int seatSeconds = 0;
  int turn = 0;
  std::int64_t lastActivity = 0;
  // "open" (a seat free), "active", "over".
  std::string state;
  // Seat 0 is side 1 (the creator), seat 1 side 2; "Open" while free.
  std::string seats[2];
  bool gaveUp[2] = {false, false};
  // The seat of the key, -1 when it holds none.
  int SeatOf(const std::string& key) const {
    return seats[0] == key ? 0 : seats[1] == key ? 1 : -1;
  }
};

// Which finished games a replay list shows.
struct ReplayQuery {
  // "mine", "friends", "faves", "top", "all" or "search".
  std::string channel;
  // A game type, or empty for all.
  std::string type;
  // By the two players' ratings, best first, rather than newest first.
  bool byRank = false;
  // The one game the search channel shows.
  std::int64_t searchId = 0;
  int first = 0;
  int count = 0;
};

// One seat's report of how a game ended: outcome 1 won, 0 drawn, -1 lost, at
// the turn, with the state hash the seat's match ended on.
struct Result {
  int turn = 0;
  int outcome = 0;
  std::string hash;
};

class Store {
 public:
  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store();

  bool Open(const std::string& path, std::string& error);

  // The transaction of one pass of the server's loop.
  bool Begin();
  bool Commit();
  // The transactions committed since the store was opened.
  std::int64_t CommitCount() const { return m_commits; }
  bool InTransaction() const { return m_inTransaction; }

  void EnsurePlayer(const std::string& key);
  void SetName(const std::string& key, const std::string& name);
  std::optional<Player> FindPlayer(const std::string& key);
  void SavePlayer(const Player& player);
  // The players by rating, best first, from first for at most count.
  std::vector<Player> Rankings(int first, int count);
  // Players with a higher rating, plus one.
  int RankOf(const Player& player);

  std::int64_t CreateGame(const Game& game, const std::string& level);
  std::optional<Game> FindGame(std::int64_t id);
  // The games the player sits in, newest first.
  std::vector<Game> GamesOf(const std::string& key);
  int CountActiveGames(const std::string& key);
  // Open games of others, oldest first, from first for at most count, and
  // how many there are.
  std::vector<Game> OpenGames(const std::string& exclude, int first, int count, int& total);
  void SaveGame(const Game& game);
  // Finished games of two players for the viewer's replay list, and which
  // of them are the viewer's favourites.
  std::vector<std::pair<Game, bool>> Replays(const std::string& viewer, const ReplayQuery& query);

  bool HasTurn(std::int64_t game, int turn, int seat);
  void PutTurn(std::int64_t game, int turn, int seat, const std::string& bytes);
  std::optional<std::string> FindTurn(std::int64_t game, int turn, int seat);
  void PutMatch(std::int64_t game, int turn, const std::string& bytes);
  std::optional<std::string> FindMatch(std::int64_t game, int turn);
  // False when the seat has reported before.
  bool PutResult(std::int64_t game, int seat, const Result& result);
  std::optional<Result> FindResult(std::int64_t game, int seat);

  // The player's friends as the client last sent them (keys), in key order.
  void SetFriends(const std::string& owner, const std::vector<std::string>& friends);
  std::vector<std::string> Friends(const std::string& owner);
  // Marks the game a favourite of the player, or no longer; the new state.
  bool ToggleFavourite(const std::string& owner, std::int64_t game);
  // A statistic the player reports about itself: its own claim, shown on
  // its profile and never used for ranking. False past the limit of names.
  bool PutStatistic(const std::string& owner, const std::string& name, const std::string& value,
                    int limit);
  std::vector<std::pair<std::string, std::string>> Statistics(const std::string& owner);
  // Keeps a telemetry file the player uploaded, and only its newest keep.
  void PutTelemetry(const std::string& owner, const std::string& name, const std::string& bytes,
                    int keep);

 private:
  bool Exec(const char* sql);
  // The prepared statement of the text, reset and cleared for new values.
  sqlite3_stmt* Statement(const char* sql);
  Game ReadGame(sqlite3_stmt* statement);

  sqlite3* m_db = nullptr;
  std::map<std::string, sqlite3_stmt*> m_statements;
  bool m_inTransaction = false;
  std::int64_t m_commits = 0;
};

}  // namespace gameserver
