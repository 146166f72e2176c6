// A small lobby client of ours for diagnostics and the two-instance test:
// script functions that create, list, join and leave lobbies with a
// one-line description, chat, publish a number as member data, kick, and
// open a peer link to a user and count the pings heard on it. What happens
// comes back as lines, one per completion, event or message, read with
// onlineDiagNext(). The game itself never calls it.
#pragma once

#include <deque>
#include <string>

#include "engine/core/memory/RefCounted.h"
#include "engine/online/P2PConnection.h"

class DiagnosticLobbyClient {
 public:
  static DiagnosticLobbyClient& Get();

  // Takes the network manager's lobby callbacks; false without a lobby
  // manager.
  bool Start();
  void Push(std::string line) { m_lines.push_back(std::move(line)); }
  // The oldest line not read yet, "" when none.
  std::string Next();
  qvl::RefPtr_c<qvl::P2PConnection_c>& Link() { return m_link; }

 private:
  std::deque<std::string> m_lines;
  qvl::RefPtr_c<qvl::P2PConnection_c> m_link;
};
