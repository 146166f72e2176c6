#include "engine/graphics/CommandReplay.h"

#include "engine/graphics/ConstantBufferLayout.h"
#include "engine/graphics/DepthStencilSurface.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/RenderStateNames.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VertexDeclaration.h"

namespace qvl {
namespace {

template <typename T>
T* As(Resource_c* resource) {
  return static_cast<T*>(resource);
}

}  // namespace

void replayCommandList(RenderCommandList_c& list, RenderInterface_c& target,
                       ReplayStats_s& stats) {
  bool endedByOpcode = false;
  while (list.HasMore()) {
    const std::int32_t opcode = list.Read();
    if (opcode == kOpEndOfList) {
      endedByOpcode = true;
      break;
    }
    switch (opcode) {
      case kOpSetClearColour: {
        const float r = list.ReadFloat();
        const float g = list.ReadFloat();
        const float b = list.ReadFloat();
        const float a = list.ReadFloat();
        target.SetClearColour(r, g, b, a);
        break;
      }
      case kOpSetClearDepth:
        target.SetClearDepth(list.ReadFloat());
        break;
      case kOpSetClearStencil:
        target.SetClearStencil(list.ReadU32());
        break;
      case kOpClear:
        target.Clear(list.ReadU32());
        break;
      case kOpBeginScene:
        target.BeginScene(list.Read() != 0);
        break;
      case kOpEndScene: {
        const bool present = list.Read() != 0;
        target.EndScene(present);
        if (present) stats.presentedFrames = stats.presentedFrames == -2 ? 1
                                                                         : stats.presentedFrames + 1;
        break;
      }
      case kOpSetViewport: {
        Viewport viewport;
        viewport.left = list.Read();
        viewport.right = list.Read();
        viewport.top = list.Read();
        viewport.bottom = list.Read();
        viewport.minZ = list.ReadFloat();
        viewport.maxZ = list.ReadFloat();
        target.SetViewport(viewport);
        break;
      }
      case kOpSetScissor: {
        const std::int32_t left = list.Read();
        const std::int32_t right = list.Read();
        const std::int32_t top = list.Read();
        const std::int32_t bottom = list.Read();
        target.SetScissor(left, top, right, bottom);
        break;
      }
      case kOpBindRenderTarget: {
        const std::int32_t slot = list.Read();
        target.BindRenderTarget(slot, As<RenderTarget_c>(list.ReadReference()));
        break;
      }
      case kOpBindDepthStencil:
        target.BindDepthStencil(As<DepthStencilSurface_c>(list.ReadReference()));
        break;
      case kOpBindShaderProgram:
        target.BindShaderProgram(As<ShaderProgram_c>(list.ReadReference()));
        break;
      case kOpBindVertexDeclaration:
        target.BindVertexDeclaration(As<VertexDeclaration_c>(list.ReadReference()));
        break;
      case kOpBindVertexBuffer: {
        const std::int32_t stream = list.Read();
        const std::int32_t offset = list.Read();
        target.BindVertexBuffer(stream, As<VertexBuffer_c>(list.ReadReference()), offset);
        break;
      }
      case kOpBindIndexBuffer:
        target.BindIndexBuffer(As<IndexBuffer_c>(list.ReadReference()));
        break;
      case kOpBindVertexConstants:
      case kOpBindPixelConstants: {
        const ConstantBufferLayout_c* layout = list.ReadLayout();
        const std::int32_t bytes = list.Read();
        const void* data = list.ReadBlock(bytes);
        if (!layout) break;
        if (opcode == kOpBindVertexConstants) {
          target.UploadVertexConstants(*layout, data, bytes);
        } else {
          target.UploadPixelConstants(*layout, data, bytes);
        }
        break;
      }
      case kOpSetCullMode:
        target.SetCullMode(list.Read());
        break;
      case kOpSetZEnable:
        target.SetZEnable(list.Read() != 0);
        break;
      case kOpSetZWrites:
        target.SetZWrites(list.Read() != 0);
        break;
      case kOpSetZCompareMode:
        target.SetZCompareMode(list.Read());
        break;
      case kOpSetAlphaBlend:
        target.SetAlphaBlend(list.Read() != 0);
        break;
      case kOpSetAlphaBlendModes: {
        const std::int32_t source = list.Read();
        const std::int32_t destination = list.Read();
        const std::int32_t sourceAlpha = list.Read();
        const std::int32_t destinationAlpha = list.Read();
        target.SetAlphaBlendModes(source, destination, sourceAlpha, destinationAlpha);
        break;
      }
      case kOpSetAlphaBlendOps: {
        const std::int32_t colourOp = list.Read();
        target.SetAlphaBlendOps(colourOp, list.Read());
        break;
      }
      case kOpSetBlendFactor: {
        Colour_c colour;
        colour.FromARGB(list.ReadU32());
        target.SetBlendFactor(colour);
        break;
      }
      case kOpSetFillMode:
        target.SetFillMode(list.Read());
        break;
      case kOpSetColourMask:
        target.SetColourMask(list.Read());
        break;
      case kOpSetStencilMode:
        target.SetStencilMode(list.Read());
        break;
      case kOpSetScissorEnable:
        target.SetScissorEnable(list.Read() != 0);
        break;
      case kOpBindTexture: {
        const std::int32_t slot = list.Read();
        target.BindTexture(slot, As<Texture_c>(list.ReadReference()));
        break;
      }
      case kOpSetTextureAddressingModes: {
        const std::int32_t slot = list.Read();
        const std::int32_t u = list.Read();
        const std::int32_t v = list.Read();
        target.SetTextureAddressingModes(slot, u, v, list.Read());
        break;
      }
      case kOpSetTextureFilteringModes: {
        const std::int32_t slot = list.Read();
        const std::int32_t f0 = list.Read();
        const std::int32_t f1 = list.Read();
        target.SetTextureFilteringModes(slot, f0, f1, list.Read());
        break;
      }
      case kOpSetTextureLodBias: {
        const std::int32_t slot = list.Read();
        target.SetTextureLodBias(slot, list.Read());
        break;
      }
      case kOpSetAnimationFrame:
        target.SetAnimationFrame(static_cast<float>(list.ReadU32()));
        break;
      case kOpDrawPrimitives: {
        const std::int32_t type = list.Read();
        const std::int32_t count = list.Read();
        target.DrawPrimitives(type, count);
        stats.drawCalls += 1;
        stats.vertices += count;
        stats.primitives += PrimitiveCount(type, count);
        break;
      }
      case kOpDrawIndexedPrimitives: {
        const std::int32_t type = list.Read();
        const std::int32_t minVertex = list.Read();
        const std::int32_t vertexCount = list.Read();
        const std::int32_t startIndex = list.Read();
        const std::int32_t indexCount = list.Read();
        target.DrawIndexedPrimitives(type, minVertex, vertexCount, startIndex, indexCount);
        stats.drawCalls += 1;
        stats.vertices += vertexCount;
        // Primitives follow from the indices drawn, not the vertices used.
        stats.primitives += PrimitiveCount(type, indexCount);
        break;
      }
      case kOpPushMarker: {
        const std::int32_t bytes = list.Read();
        const char* text = static_cast<const char*>(list.ReadBlock(bytes));
        // The block holds the text with its terminator; a block without one
        // is read as empty rather than past its end.
        const bool terminated = bytes > 0 && text[bytes - 1] == '\0';
        target.PushMarker(terminated ? text : "");
        break;
      }
      case kOpPopMarker:
        target.PopMarker();
        break;
      case kOpCallback:
        if (RenderCallback_t callback = list.ReadCallback()) callback();
        break;
      case kOpCopyTexture: {
        Texture_c* destination = As<Texture_c>(list.ReadReference());
        Texture_c* source = As<Texture_c>(list.ReadReference());
        target.CopyTexture(destination, source);
        break;
      }
      case kOpCopyRenderTargetToTexture: {
        Texture_c* texture = As<Texture_c>(list.ReadReference());
        RenderTarget_c* renderTarget = As<RenderTarget_c>(list.ReadReference());
        target.CopyRenderTargetToTexture(texture, renderTarget);
        break;
      }
      case kOpUnnamed42:
        // Value, three resources, two floats: nothing to do on replay.
        list.Read();
        list.ReadReference();
        list.ReadReference();
        list.ReadReference();
        list.ReadFloat();
        list.ReadFloat();
        break;
      default:
        // 16, 17 and values above 43 carry no operands.
        break;
    }
  }
  if (!endedByOpcode) list.SetReadPosition(0);
}

}  // namespace qvl
