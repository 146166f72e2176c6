// The passes of a recorded frame, read from the recorder's command dump: the
// name of every marker in order, with the draws a test asks for between
// them.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/string/String.h"
#include "engine/graphics/RenderCommandDump.h"
#include "engine/graphics/RenderInterface.h"

namespace qvl {

struct FramePassReading_s {
  // "item" for each draw of a draw item.
  bool items = false;
};

inline std::vector<std::string> framePasses(RenderInterface_c& recorder,
                                            const FramePassReading_s& reading = {}) {
  String_c text;
  dumpCommandList(*recorder.GetCommandList(), text);
  const std::string dump(text.Data());
  const std::string marker = "PushMarker(\"";
  const std::string draw = "DrawIndexedPrimitives(";
  std::vector<std::string> out;
  for (std::size_t line = 0; line < dump.size();) {
    const std::size_t end = std::min(dump.find('\n', line), dump.size());
    if (dump.compare(line, marker.size(), marker) == 0) {
      const std::size_t start = line + marker.size();
      out.push_back(dump.substr(start, dump.find('"', start) - start));
    } else if (reading.items && dump.compare(line, draw.size(), draw) == 0) {
      out.push_back("item");
    }
    line = end + 1;
  }
  return out;
}

}  // namespace qvl
