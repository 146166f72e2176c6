// deps: vorsk_game_sim
// Reads arbitrary bytes as a plan record at a version picked by the first
// byte. A record that reads must write back to bytes that read again to the
// same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/MemWriteStream.h"
#include "engine/core/config/RttiManager.h"
#include "game/orders/Plan.h"

namespace {

std::vector<std::uint8_t> bytesOf(const Plan& plan) {
  qvl::MemWriteStream_c stream(nullptr, 256);
  qvl::BinaryWriter_c writer(&stream, qvl::kLittleEndian);
  plan.write(writer);
  std::int32_t available = 0;
  stream.Seek(0, qvl::Stream_c::kSeekStart);
  const std::uint8_t* window = stream.GetReadWindow(available);
  return std::vector<std::uint8_t>(window, window + (window != nullptr ? available : 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool tree = (qvl::getRttiManager()->BuildTree(), true);
  (void)tree;
  if (size == 0 || size > 65536) return 0;
  const std::int32_t version = 1 + data[0] % 18;
  qvl::MemStream_c stream(data + 1, static_cast<std::int32_t>(size - 1), false);
  Plan plan;
  if (!plan.loadFrom(&stream, version)) {
    if (!plan.edges.IsEmpty()) std::abort();
    return 0;
  }
  // Written records carry the newest layout.
  const std::vector<std::uint8_t> written = bytesOf(plan);
  qvl::MemStream_c again(written.data(), static_cast<std::int32_t>(written.size()), false);
  Plan reread;
  if (!reread.loadFrom(&again, 18) || bytesOf(reread) != written) std::abort();
  return 0;
}
