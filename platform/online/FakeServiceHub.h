// online::FakeServiceHub: the world of the in-process fake online service,
// shared by every online::FakeService client made on it. It holds users and
// their persona names, states and games, friendships, achievements and
// leaderboards, mints real tickets under its own key and tells clients of
// changes through their callback queues. Everything is deterministic and
// driven by the test: time is the hub's clock, scripted failures are flags.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/online/Callback.h"
#include "platform/online/LobbyRegistry.h"
#include "platform/online/Service.h"
#include "platform/online/Ticket.h"

namespace online {

class FakeService;

class FakeServiceHub {
 public:
  static constexpr std::uint32_t kAppId = 481330;

  struct User {
    std::string name;
    // GetFriendPersonaName answers "[unknown]" this many more times.
    int unknownAnswers = 0;
    int personaState = 0;
    std::uint64_t gamePlayed = 0;
    std::vector<std::uint64_t> friends;
    std::map<std::string, bool> achievements;
  };

  struct Score {
    std::uint64_t userId = 0;
    std::int32_t score = 0;
    std::vector<std::int32_t> details;
    // Order of arrival: of two equal scores the earlier ranks higher.
    std::uint64_t order = 0;
    // 1 for the best.
    std::int32_t rank = 0;
  };

  FakeServiceHub();

  void AddUser(std::uint64_t id, const std::string& name);
  void MakeFriends(std::uint64_t a, std::uint64_t b);
  // Each tells the user's friends' clients (and for a name the user's own)
  // with a persona-state change.
  void SetPersonaState(std::uint64_t id, int state);
  void SetGamePlayed(std::uint64_t id, std::uint64_t gameId);
  void SetPersonaName(std::uint64_t id, const std::string& name);
  void AnswerUnknown(std::uint64_t id, int times);

  // The achievements every user has, none achieved.
  void SetAchievementNames(const std::vector<std::string>& names);
  const std::vector<std::string>& GetAchievementNames() const { return m_achievementNames; }
  void AddLeaderboard(const std::string& name);
  // The scores of the leaderboard, best first.
  std::vector<Score> GetScores(const std::string& name) const;

  // The next ticket request or score upload fails.
  void FailNextTicket() { m_failTicket = true; }
  void FailNextUpload() { m_failUpload = true; }
  // No client's user statistics are available.
  void SetStatsAvailable(bool available) { m_statsAvailable = available; }

  void SetTime(std::int64_t seconds) { m_now = seconds; }
  std::int64_t GetTime() const { return m_now; }
  const TicketKey& GetTicketKey() const { return m_ticketKey; }
  void SetLanguage(const std::string& language) { m_language = language; }

  // The world's lobbies; after changing them directly, TellLobbies queues
  // what the members must hear.
  LobbyRegistry& Lobbies() { return m_lobbies; }
  void TellLobbies();
  bool AreFriends(std::uint64_t a, std::uint64_t b);

 private:
  friend class FakeService;

  struct Leaderboard {
    std::string name;
    std::vector<Score> scores;
  };

  User* Find(std::uint64_t id);
  CallHandle NextCall() { return m_nextCall++; }
  void Attach(FakeService* client) { m_clients.push_back(client); }
  void Detach(FakeService* client);
  // Queues the persona change of id to the clients of its friends, and to
  // its own clients when alsoSelf.
  void TellFriends(std::uint64_t id, std::uint32_t flags, bool alsoSelf);
  void Sort(Leaderboard& board);

  std::map<std::uint64_t, User> m_users;
  std::vector<std::string> m_achievementNames;
  std::vector<Leaderboard> m_leaderboards;
  std::vector<FakeService*> m_clients;
  LobbyRegistry m_lobbies;
  // The UDP port each user's peer links listen on (127.0.0.1).
  std::map<std::uint64_t, std::uint16_t> m_peerPorts;
  TicketKey m_ticketKey;
  std::string m_language = "english";
  std::int64_t m_now = 1'800'000'000;
  CallHandle m_nextCall = 1;
  std::uint64_t m_nextOrder = 1;
  bool m_failTicket = false;
  bool m_failUpload = false;
  bool m_statsAvailable = true;
};

}  // namespace online
