// qvl::ResourceStatistic_c: how one GPU resource counts itself in the
// factory's statistics: one resource of its type from construction, its
// bytes from the first time its device object is made, both taken back once
// when it is unloaded or destroyed.
#pragma once

#include <cstdint>

namespace qvl {

class ResourceStatistic_c {
 public:
  // The statistics types of the factory.
  enum Type_e : std::int32_t {
    kDepthStencilSurface,
    kRenderTarget,
    kPixelShader,
    kVertexShader,
    kShaderProgram,
    kVertexBuffer,
    kIndexBuffer,
    kTexture,
    kVertexDeclaration,
    kTypeCount
  };

  explicit ResourceStatistic_c(Type_e type);
  ResourceStatistic_c(const ResourceStatistic_c&) = delete;
  ResourceStatistic_c& operator=(const ResourceStatistic_c&) = delete;
  ~ResourceStatistic_c() { Remove(); }

  // Adds the bytes when none were added yet (a re-creation adds nothing).
  void AddBytes(std::int64_t bytes);
  // The resource and its bytes leave the statistics (once).
  void Remove();

 private:
  Type_e m_type;
  std::int64_t m_bytes = 0;
  bool m_bytesAdded = false;
  bool m_counted = false;
};

}  // namespace qvl
