// deps: vorsk_platform_animkit
// Reads arbitrary bytes as a kit container; a read that succeeds is written
// and read again and must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/animkit/Container.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  animkit::Container container;
  std::string error;
  if (!animkit::readContainer(data, size, container, error)) return 0;
  const std::string written = animkit::writeContainer(container);
  animkit::Container again;
  if (!animkit::readContainer(reinterpret_cast<const std::uint8_t*>(written.data()), written.size(),
                              again, error) ||
      animkit::writeContainer(again) != written) {
    std::abort();
  }
  return 0;
}
