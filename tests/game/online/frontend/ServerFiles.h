// The files the game server sends, as the front end's tests write them into
// "memory:": a server list of games (34 columns each) and a turn file whose
// header names its game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "game/online/MPGameRecord.h"

namespace server_files {

inline qvl::FileSystem_c* memory() {
  return qvl::MountManager_c::Create()->GetMountedFileSystem("memory:");
}

inline void writeMemory(const std::string& path, const std::string& bytes) {
  if (const auto slash = path.rfind('/'); slash != std::string::npos)
    memory()->CreateDirectoryTree(path.substr(0, slash).c_str());
  std::unique_ptr<qvl::Stream_c> file(memory()->OpenWrite(path.c_str(), false, 0));
  file->Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

inline std::string readMemory(const std::string& path) {
  std::unique_ptr<qvl::Stream_c> file(memory()->OpenRead(path.c_str(), qvl::SHARE_READ, 0));
  if (!file) return "(none)";
  std::string bytes;
  char chunk[4096];
  for (std::int32_t got; (got = file->Read(chunk, sizeof chunk)) > 0;) bytes.append(chunk, got);
  return bytes;
}

// The server's list of the games: a header counting them (or claiming
// another count) and 34 columns per game.
inline std::string serverList(const std::vector<MPGameRecord>& games, int claimed = -1,
                              const std::string& name = "ActiveGames") {
  std::string text = name + "|1|" + std::to_string(claimed < 0 ? games.size() : claimed);
  for (const MPGameRecord& g : games) {
    const MPGamePlayerSlot& a = g.mPlayers[0];
    const MPGamePlayerSlot& b = g.mPlayers[1];
    const std::vector<std::string> columns = {
        std::to_string(g.mGameId), a.mPlayerKey, b.mPlayerKey, std::to_string(g.mLastActivity),
        std::to_string(g.mNoAlerts), "x", "x", g.mGameType, "x", std::to_string(g.mTurn), "x",
        std::to_string(a.mGaveUp), std::to_string(b.mGaveUp), std::to_string(g.mVisibility),
        std::to_string(g.mTurnLimit), std::to_string(a.mExtra1), std::to_string(b.mExtra1),
        std::to_string(a.mExtra2), std::to_string(b.mExtra2), std::to_string(a.mTeamValue),
        std::to_string(b.mTeamValue), std::to_string(a.mOnline), std::to_string(b.mOnline),
        std::to_string(a.mExtraFlag), std::to_string(b.mExtraFlag),
        std::to_string(a.mLastActivity), std::to_string(b.mLastActivity),
        std::to_string(a.mTurnSubmitted), std::to_string(b.mTurnSubmitted),
        std::to_string(a.mQuickMatchFlag), std::to_string(b.mQuickMatchFlag),
        std::to_string(g.mArena), a.mDisplayName, b.mDisplayName};
    for (const std::string& column : columns) text += "\t" + column;
  }
  return text + "\n";
}

// A turn file's header: 29 fields, each followed by a TAB.
inline std::string turnHeader(std::int32_t id, int turn,
                              const std::string& opponent = "00000000000000bb") {
  std::string header = std::to_string(id) + '\t';
  for (int i = 1; i < 29; ++i) {
    if (i == 2) header += opponent;
    if (i == 3) header += "opp-identity";
    if (i == 5) header += std::to_string(turn);
    if (i == 7) header += "Charge";
    header += '\t';
  }
  return header;
}

// A turn file of the game at the turn: a version, the header record as the
// encounter's name, then the body.
inline std::string turnFile(std::int32_t id, int turn, const std::string& body = "body",
                            const std::string& opponent = "00000000000000bb") {
  const std::string header = turnHeader(id, turn, opponent);
  std::string bytes("\x12\0\0\0", 4);
  bytes += static_cast<char>(header.size());
  return bytes + header + body;
}

}  // namespace server_files
