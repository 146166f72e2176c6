/*
 * Gives the size in bytes of one vertex in each source format, and 0 for a value outside the enum.
 */
#include "platform/uikit/Frame.h"

namespace uikit {

unsigned vertexFormatSize(VertexFormat format) {
  switch (format) {
    case VertexFormat::kXY16: return 4;
    case VertexFormat::kXYf: return 8;
    case VertexFormat::kXY16Colour: return 8;
    case VertexFormat::kXY16Alpha: return 8;
    case VertexFormat::kXY16ColourFactors: return 12;
    case VertexFormat::kXYfColourUV: return 20;
  }
  return 0;
}

}  // namespace uikit
