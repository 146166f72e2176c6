// The passes of a recorded frame, read from the recorder's command dump: the
// name of every marker in order, with the draws and target bindings a test
// asks for between them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/string/String.h"
#include "engine/graphics/RenderCommandDump.h"
#include "engine/graphics/RenderInterface.h"

namespace qvl {

class RenderTarget_c;

struct FramePassReading_s {
  // "item" for each draw of a draw item.
  bool items = false;
  // "into NAME" for each binding of slot 0 to one of these targets, and
  // "into back buffer" for a binding of no target; other bindings are left
  // out.
  std::vector<std::pair<const RenderTarget_c*, std::string>> targets;
};

inline std::vector<std::string> framePasses(RenderInterface_c& recorder,
                                            const FramePassReading_s& reading = {}) {
  String_c text;
  dumpCommandList(*recorder.GetCommandList(), text);
  const std::string dump(text.Data());
  const std::string marker = "PushMarker(\"";
  const std::string draw = "DrawIndexedPrimitives(";
  const std::string bind = "BindRenderTarget(0, (RenderTarget_c*)";
  std::vector<std::string> out;
  for (std::size_t line = 0; line < dump.size();) {
    const std::size_t end = std::min(dump.find('\n', line), dump.size());
    if (dump.compare(line, marker.size(), marker) == 0) {
      const std::size_t start = line + marker.size();
      out.push_back(dump.substr(start, dump.find('"', start) - start));
    } else if (reading.items && dump.compare(line, draw.size(), draw) == 0) {
      out.push_back("item");
    } else if (!reading.targets.empty() && dump.compare(line, bind.size(), bind) == 0) {
      const std::uintptr_t address =
          std::strtoull(dump.c_str() + line + bind.size(), nullptr, 16);
      if (address == 0) out.push_back("into back buffer");
      for (const auto& [target, name] : reading.targets) {
        if (target && reinterpret_cast<std::uintptr_t>(target) == address) out.push_back("into " + name);
      }
    }
    line = end + 1;
  }
  return out;
}

}  // namespace qvl
