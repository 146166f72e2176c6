// TelemetrySystem_c: telemetry text gathered in memory and, about once a
// minute, uploaded to the game server as a "memory:" file through the
// script function "sendFileToGS". While the game has no server connection
// ($serverCon) or telemetry is off ($telemetryEnabled, false unless the
// scripts set it), the text waits in the backlog, which the next upload
// sends first.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/io/StringStream.h"
#include "engine/core/thread/EngineSystem.h"
#include "game/online/TelemetryBacklog.h"

class TelemetrySystem_c : public qvl::TEngineSystem_c<TelemetrySystem_c> {
 public:
  using Counter_t = std::uint64_t (*)();

  // Creates the system and registers it for per-frame update.
  static TelemetrySystem_c* Create();
  // The clock is the performance counter unless a test gives its own, with
  // its ticks per second.
  explicit TelemetrySystem_c(Counter_t counter = nullptr, std::uint64_t frequency = 0);

  // Flushes the gathered text when more than a minute passed.
  void Update(float dt) override;
  // Uploads the gathered text, or keeps it in the backlog; the text is
  // consumed either way.
  virtual void Flush();

  void Record(std::string_view text);
  std::int64_t GetGatheredSize() { return m_collecting.GetSize(); }
  TelemetryBacklog_c& GetBacklog() { return m_backlog; }

 private:
  std::uint64_t Now() const;
  // Writes the header and the text into the "memory:" file and hands it to
  // the scripts for the server path.
  void Send(const char* name, const std::string& serverPath, std::string_view text);

  qvl::StringStream_c m_collecting;
  std::int32_t m_fileCounter = 0;
  std::uint64_t m_lastFlushTime = 0;
  TelemetryBacklog_c m_backlog;
  Counter_t m_counter;
  std::uint64_t m_frequency;
};
