/*
 * Turns a recorded command list back into calls on a render interface, one command at a time. Each
 * pass of the loop decodes the command at the list's read position, and the switch then picks its
 * operands by index and type and hands them to the target. Commands run in recorded order, so
 * state set by one is in place for the draws after it. Draws and presents also add to the caller's
 * statistics.
 */
#include "engine/graphics/CommandReplay.h"

#include "engine/graphics/ConstantBufferLayout.h"
#include "engine/graphics/DepthStencilSurface.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/RenderStateNames.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VertexDeclaration.h"

namespace qvl {

// Resource pointers go from the command to the target without a null test here, so the target
// receives a null binding just as it was recorded.
void replayCommandList(RenderCommandList_c& list, RenderInterface_c& target,
                       ReplayStats_s& stats) {
  bool endedByOpcode = false;
  while (list.HasMore()) {
    const RenderCommand_s c = readRenderCommand(list);
    // The end opcode leaves the read position where it is, unlike running out of commands, which
    // rewinds it after the loop.
    if (c.opcode == kOpEndOfList) {
      endedByOpcode = true;
      break;
    }
    switch (c.opcode) {
      case kOpSetClearColour:
        target.SetClearColour(c.Float(0), c.Float(1), c.Float(2), c.Float(3));
        break;
      case kOpSetClearDepth:
        target.SetClearDepth(c.Float(0));
        break;
      case kOpSetClearStencil:
        target.SetClearStencil(c.U32(0));
        break;
      case kOpClear:
        target.Clear(c.U32(0));
        break;
      case kOpBeginScene:
        target.BeginScene(c.Flag(0));
        break;
      case kOpEndScene:
        target.EndScene(c.Flag(0));
        if (c.Flag(0)) {
          // From 5 the next present gives 6; from -2 it gives 1, passing over -1 and 0. An
          // EndScene recorded with false leaves the counter alone.
          stats.presentedFrames = stats.presentedFrames == -2 ? 1 : stats.presentedFrames + 1;
        }
        break;
      case kOpSetViewport: {
        Viewport viewport;
        // The horizontal pair comes before the vertical pair in the command, and the last two
        // operands are floats.
        viewport.left = c.Int(0);
        viewport.right = c.Int(1);
        viewport.top = c.Int(2);
        viewport.bottom = c.Int(3);
        viewport.minZ = c.Float(4);
        viewport.maxZ = c.Float(5);
        target.SetViewport(viewport);
        break;
      }
      // The target takes the top before the right, so the middle operands change places: a
      // recorded 10, 110, 20, 70 becomes SetScissor(10, 20, 110, 70).
      case kOpSetScissor:
        // Recorded as left, right, top, bottom.
        target.SetScissor(c.Int(0), c.Int(2), c.Int(1), c.Int(3));
        break;
      case kOpBindRenderTarget:
        target.BindRenderTarget(c.Int(0), c.As<RenderTarget_c>(1));
        break;
      case kOpBindDepthStencil:
        target.BindDepthStencil(c.As<DepthStencilSurface_c>(0));
        break;
      case kOpBindShaderProgram:
        target.BindShaderProgram(c.As<ShaderProgram_c>(0));
        break;
      case kOpBindVertexDeclaration:
        target.BindVertexDeclaration(c.As<VertexDeclaration_c>(0));
        break;
      case kOpBindVertexBuffer:
        // The buffer is operand 2 but the second argument, so the last two operands are passed in
        // swapped order.
        target.BindVertexBuffer(c.Int(0), c.As<VertexBuffer_c>(2), c.Int(1));
        break;
      case kOpBindIndexBuffer:
        target.BindIndexBuffer(c.As<IndexBuffer_c>(0));
        break;
      case kOpBindVertexConstants:
        // The layout is passed by reference, so it has to be tested before it is dereferenced; a
        // command without one uploads nothing. The pixel case below works the same way.
        if (c.Layout(0)) target.UploadVertexConstants(*c.Layout(0), c.Block(2), c.Int(1));
        break;
      case kOpBindPixelConstants:
        if (c.Layout(0)) target.UploadPixelConstants(*c.Layout(0), c.Block(2), c.Int(1));
        break;
      case kOpSetCullMode:
        target.SetCullMode(c.Int(0));
        break;
      case kOpSetZEnable:
        target.SetZEnable(c.Flag(0));
        break;
      case kOpSetZWrites:
        target.SetZWrites(c.Flag(0));
        break;
      case kOpSetZCompareMode:
        target.SetZCompareMode(c.Int(0));
        break;
      case kOpSetAlphaBlend:
        target.SetAlphaBlend(c.Flag(0));
        break;
      case kOpSetAlphaBlendModes:
        target.SetAlphaBlendModes(c.Int(0), c.Int(1), c.Int(2), c.Int(3));
        break;
      case kOpSetAlphaBlendOps:
        target.SetAlphaBlendOps(c.Int(0), c.Int(1));
        break;
      case kOpSetBlendFactor: {
        Colour_c colour;
        colour.FromARGB(c.U32(0));
        target.SetBlendFactor(colour);
        break;
      }
      case kOpSetFillMode:
        target.SetFillMode(c.Int(0));
        break;
      case kOpSetColourMask:
        target.SetColourMask(c.Int(0));
        break;
      case kOpSetStencilMode:
        target.SetStencilMode(c.Int(0));
        break;
      case kOpSetScissorEnable:
        target.SetScissorEnable(c.Flag(0));
        break;
      case kOpBindTexture:
        target.BindTexture(c.Int(0), c.As<Texture_c>(1));
        break;
      case kOpSetTextureAddressingModes:
        target.SetTextureAddressingModes(c.Int(0), c.Int(1), c.Int(2), c.Int(3));
        break;
      case kOpSetTextureFilteringModes:
        target.SetTextureFilteringModes(c.Int(0), c.Int(1), c.Int(2), c.Int(3));
        break;
      case kOpSetTextureLodBias:
        target.SetTextureLodBias(c.Int(0), c.Int(1));
        break;
      case kOpSetAnimationFrame:
        // The operand is an integer converted by value, not the bits of a float: 7 arrives as
        // 7.0f.
        target.SetAnimationFrame(static_cast<float>(c.U32(0)));
        break;
      case kOpDrawPrimitives:
        target.DrawPrimitives(c.Int(0), c.Int(1));
        stats.drawCalls += 1;
        stats.vertices += c.Int(1);
        stats.primitives += PrimitiveCount(c.Int(0), c.Int(1));
        break;
      case kOpDrawIndexedPrimitives:
        target.DrawIndexedPrimitives(c.Int(0), c.Int(1), c.Int(2), c.Int(3), c.Int(4));
        stats.drawCalls += 1;
        // A draw that uses 4 vertices through 6 indices adds 4 here, while its primitives are
        // counted from the 6.
        stats.vertices += c.Int(2);
        // Primitives follow from the indices drawn, not the vertices used.
        stats.primitives += PrimitiveCount(c.Int(0), c.Int(4));
        break;
      case kOpPushMarker: {
        // The count includes the terminator: a three-letter text has 4 bytes and its zero at
        // text[3]. A count of 0 or less is tested first, so the block is then not read at all.
        const std::int32_t bytes = c.Int(0);
        const char* text = static_cast<const char*>(c.Block(1));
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
        // The callback runs during the replay, between the commands recorded around it; a null one
        // is skipped.
        if (RenderCallback_t callback = c.Callback(0)) callback();
        break;
      case kOpCopyTexture:
        target.CopyTexture(c.As<Texture_c>(0), c.As<Texture_c>(1));
        break;
      case kOpCopyRenderTargetToTexture:
        target.CopyRenderTargetToTexture(c.As<Texture_c>(0), c.As<RenderTarget_c>(1));
        break;
      default:
        // 16, 17, 42 and values above 43: nothing to do on replay.
        break;
    }
  }
  // Rewinding lets the same list be replayed again from its start. A list with nothing left to
  // read also comes through here.
  if (!endedByOpcode) list.SetReadPosition(0);
}

}  // namespace qvl
