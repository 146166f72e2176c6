// qvl::D3DTexture_c: a texture on the device. Loads DDS and TGA files with
// the engine's own readers and other image files (PNG) through the
// platform's decoder; a file beside the asked one with the extension ".dds"
// is preferred. Dynamic textures live in the device's pool, register for
// resets and are made again, empty, after one; managed and system-memory
// textures are left alone.
#pragma once

#include "engine/graphics/D3DResetHandler.h"
#include "engine/graphics/D3DResourceType.h"
#include "engine/graphics/Texture.h"
#include "platform/gfx/DeviceTypes.h"

namespace qvl {

struct DdsImage_s;

class D3DTexture_c : public Texture_c,
                     public D3DResetHandler_c,
                     public D3DResourceType_s<D3DTexture_c> {
 public:
  D3DTexture_c() = default;
  ~D3DTexture_c() override;
  int GetTypeIndex() const override { return s_typeIndex; }
  void Unload() override;
  // The factory's load: LoadFromFile.
  bool Load(const char* path) override { return LoadFromFile(path); }

  bool Create(std::int32_t width, std::int32_t height, std::int32_t levels, std::int32_t format,
              std::int32_t kind, std::int32_t flags) override;
  bool LoadFromStream(BinaryReader_c& reader, std::int32_t fileKind) override;
  bool CreateRenderTargetTexture(std::int32_t width, std::int32_t height, std::int32_t format,
                                 std::int32_t kind) override;
  bool LoadFromFile(const char* path) override;
  void WriteLevel(std::int32_t level, const void* data) override;
  bool LockLevel(LockedLevel_s& locked, std::int32_t level) override;
  void UnlockLevel(std::int32_t level) override;

  void OnLostDevice() override;
  void OnResetDevice() override;

  gfx::Handle GetDeviceTexture() const { return m_texture; }
  // Why the last load failed ("" after a success).
  const char* GetLoadError() const { return m_loadError; }

 private:
  bool LoadDds(BinaryReader_c& reader);
  // Reads every level of every face from the reader into the device texture,
  // level by level; false when the data ends first.
  bool ReadDdsLevels(BinaryReader_c& reader, const DdsImage_s& image, std::int32_t faces);
  bool LoadTga(BinaryReader_c& reader);
  bool LoadTgaBytes(const std::uint8_t* data, std::int64_t size);
  // A PNG (or another format the platform decodes) from its bytes.
  bool LoadImage(const void* data, std::int64_t size);
  bool CreateDevice(std::int32_t width, std::int32_t height, std::int32_t levels,
                    std::int32_t format, bool cube, std::uint32_t usage, gfx::Pool pool);
  // Copies one level of one face from file data laid out with its pitch.
  bool CopyLevel(std::int32_t face, std::int32_t level, const std::uint8_t* data,
                 std::int32_t pitch, std::int32_t rows);
  void ReleaseDeviceTexture();
  void EstimateSize();
  bool Fail(const char* reason);

  gfx::Handle m_texture = 0;
  const char* m_loadError = "";
};

}  // namespace qvl
