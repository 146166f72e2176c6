/*
 * Text passed to Record collects in memory until Update finds the interval over and calls Flush.
 * Flush then either uploads two files, the backlog's text and after it the new text, or moves the
 * new text to the backlog. The two kinds of file are numbered by separate counters, one in the
 * backlog and one here.
 */
#include "game/online/TelemetrySystem.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/thread/Thread.h"
#include "engine/files/MountManager.h"
#include "game/online/ServerScript.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"

namespace {

constexpr std::string_view kHeader = "text\nTelemetry\n";
constexpr std::uint64_t kFlushSeconds = 60;

}  // namespace

TelemetrySystem_c* TelemetrySystem_c::Create() {
  auto* telemetry = new TelemetrySystem_c();
  telemetry->Register(true);
  return telemetry;
}

TelemetrySystem_c::TelemetrySystem_c(Counter_t counter, std::uint64_t frequency)
    : m_counter(counter ? counter : &qvl::getPerformanceCounter),
      m_frequency(counter ? frequency : qvl::getPerformanceFrequency()) {
  m_collecting.Reserve(4096);
  // Now calls m_counter, which the initialiser list has already set.
  m_lastFlushTime = Now();
}

std::uint64_t TelemetrySystem_c::Now() const {
  return m_counter();
}

void TelemetrySystem_c::Record(std::string_view text) {
  m_collecting.Write(text.data(), static_cast<std::int32_t>(text.size()));
}

void TelemetrySystem_c::Update(float) {
  const std::uint64_t elapsed = Now() - m_lastFlushTime;
  // The limit is counted in ticks: at 1000 ticks per second, 60000 elapsed ticks still wait and
  // 60001 flush.
  if (elapsed <= kFlushSeconds * m_frequency) return;
  m_lastFlushTime = Now();
  if (m_collecting.GetSize() == 0) return;
  Flush();
  // Flush reads the gathered bytes in place, so the buffer may be emptied only after it returns.
  m_collecting.Seek(0, qvl::Stream_c::kSeekStart);
  m_collecting.Truncate();
}

void TelemetrySystem_c::Send(const char* name, const std::string& serverPath,
                             std::string_view text) {
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  qvl::FileSystem_c* memory = mounts ? mounts->GetMountedFileSystem("memory:") : nullptr;
  std::unique_ptr<qvl::Stream_c> file(memory ? memory->OpenWrite(name, false, 0) : nullptr);
  if (!file) return;
  file->Write(kHeader.data(), static_cast<std::int32_t>(kHeader.size()));
  file->Write(text.data(), static_cast<std::int32_t>(text.size()));
  // Destroying the stream ends the writing before the script is asked to send the file.
  file.reset();
  callServerScript("sendFileToGS", name, serverPath, "1");
}

void TelemetrySystem_c::Flush() {
  const auto* bytes = m_collecting.GetData();
  const auto size = static_cast<std::int32_t>(m_collecting.GetSize());
  if (Con::getBoolVariable("$serverCon") && Con::getBoolVariable("$telemetryEnabled")) {
    // Copied into a string because the scripts run between its two uses and could change the
    // variable.
    const std::string session = Con::getVariable("$sessionID");
    char name[64];
    std::snprintf(name, sizeof name, "TempTelemetryFile%d.txt", m_backlog.NextUploadNumber());
    // The string from Take lives until Send returns, so the view that Send receives stays valid.
    // An empty backlog still sends a file with just the header.
    Send(name, "vorsk/grandServer/rec/telembl" + session + name, m_backlog.Take());
    std::snprintf(name, sizeof name, "Telemetry%d.txt", m_fileCounter++);
    Send(name, "vorsk/grandServer/rec/telem" + session + name,
         std::string_view(reinterpret_cast<const char*>(bytes), bytes ? size : 0));
  } else {
    m_backlog.Append(bytes, size);
  }
  m_lastFlushTime = Now();
}
