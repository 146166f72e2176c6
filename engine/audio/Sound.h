// qvl::Sound_c and qvl::XAUDIO2Sound_c: the loaded form of one audio file,
// shared by every voice that plays it: its codec (format and samples, or the
// means to stream them) and the game's playback settings (volume, fade time,
// priority). Sounds are resources, loaded once per name.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/audio/Codec.h"
#include "engine/components/Resource.h"

namespace qvl {

class Sound_c : public Resource_c {
 public:
  bool Load(const char* name) override { return Load(name, false); }
  bool LoadStreamed(const char* name) { return Load(name, true); }
  bool Load(const char* name, bool streamed);
  void Unload() override { m_codec.reset(); }

  // "wav" and "ogg" (exact); null for anything else.
  static Codec_c* CreateLoader(const String_c& extension);

  Codec_c* GetCodec() const { return m_codec.get(); }
  std::uint32_t GetSampleRate() const { return m_codec ? m_codec->sampleRate : 0; }
  std::uint32_t GetChannelCount() const { return m_codec ? m_codec->channelCount : 0; }
  std::uint32_t GetFrameCount() const { return m_codec ? m_codec->frameCount : 0; }
  std::uint32_t GetDataBytes() const { return m_codec ? m_codec->dataBytes : 0; }
  std::uint32_t GetStreamBufferBytes() const { return m_codec ? m_codec->streamBufferBytes : 0; }
  bool IsStreamed() const { return m_codec && m_codec->streamed; }
  bool IsLooping() const { return m_codec && m_codec->looping; }
  const String_c& GetPath() const;

  std::atomic<float> volume{1.0f};
  std::atomic<float> fadeTime{0.0f};
  std::atomic<std::uint32_t> priority{0};

 private:
  std::unique_ptr<Codec_c> m_codec;
};

class XAUDIO2Sound_c : public Sound_c {
 public:
  // The index of the resource type "XAUDIO2Sound_c", registered by the device.
  static int StaticTypeIndex() { return s_typeIndex; }
  int GetTypeIndex() const override { return s_typeIndex; }
  bool Load(const char* name) override;

  static inline int s_typeIndex = -1;
  // The next load on this thread streams (the resource protocol passes only
  // a name).
  static inline thread_local bool s_loadStreamed = false;
};

}  // namespace qvl
