/*
 * Moves a streamed sound from its file into two buffers used in turn, and from there to the voice.
 * Request counts a read and queues the streamer on the device, Fill reads into the next buffer,
 * and SubmitFilled passes that buffer on. Fill and SubmitFilled each flip an index of their own
 * that starts at 0, so buffers must be submitted in the order they were filled. OGGStreamer_c
 * replaces ReadBlock to decode where the base class reads raw bytes.
 */
#include "engine/audio/CodecStreamer.h"

#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Codec.h"
#include "engine/audio/Voice.h"
#include "engine/files/MountManager.h"

namespace qvl {

CodecStreamer_c::CodecStreamer_c(Voice_c* voice, Codec_c* codec)
    : m_codec(codec),
      m_voice(voice),
      m_readOffset(codec->dataOffset),
      m_bufferBytes(std::int32_t(codec->streamBufferBytes)) {
  m_codec->AddStreamer();
  const std::size_t alignment = codec->streamBufferAlignment;
  // aligned_alloc wants a size that is a multiple of the alignment: 32770 bytes at 16 become
  // 32784.
  const std::size_t size = (std::size_t(m_bufferBytes) + alignment - 1) / alignment * alignment;
  for (auto& buffer : m_buffers)
    buffer = static_cast<std::uint8_t*>(std::aligned_alloc(alignment, size));
}

CodecStreamer_c::~CodecStreamer_c() {
  for (auto* buffer : m_buffers) std::free(buffer);
  m_codec->RemoveStreamer();
}

void CodecStreamer_c::Request() {
  AudioDevice_c* device = AudioDevice_c::GetInstance();
  if (!device) return;
  ++m_readsInFlight;
  device->QueueStreamRequest(this);
}

void CodecStreamer_c::RequestInitialBuffers() {
  Request();
  Request();
}

void CodecStreamer_c::RequestRefills(int count) {
  for (int i = 0; i < count && !m_ended; ++i) Request();
}

void CodecStreamer_c::Fill() {
  m_filledBytes[m_fillIndex] = ReadBlock(m_buffers[m_fillIndex], m_bufferBytes);
  m_fillIndex ^= 1;
}

void CodecStreamer_c::SubmitFilled() {
  --m_readsInFlight;
  if (m_initialOutstanding > 0) --m_initialOutstanding;
  const int index = m_submitIndex;
  m_submitIndex ^= 1;
  // A detached streamer still counts its reads down, but has no voice to tell.
  if (m_voice) m_voice->OnStreamBuffer(index, m_filledBytes[index]);
}

std::int32_t CodecStreamer_c::ReadBlock(std::uint8_t* buffer, std::int32_t bytes) {
  Stream_c* file = m_codec->GetFile();
  if (!file) return 0;
  const std::int32_t got = file->ReadAt(buffer, bytes, m_readOffset);
  if (got <= 0) return 0;
  m_readOffset += got;
  return got;
}

OGGStreamer_c::OGGStreamer_c(Voice_c* voice, Codec_c* codec) : CodecStreamer_c(voice, codec) {
  MountManager_c* mounts = MountManager_c::GetInstance();
  m_file.reset(mounts ? mounts->OpenRead(codec->path.Data(), SHARE_READ, 0) : nullptr);
  m_open = openVorbis(&m_vorbis, m_file.get());
}

OGGStreamer_c::~OGGStreamer_c() {
  // ov_clear runs while m_file still exists, since members are destroyed only after this body.
  if (m_open) ov_clear(&m_vorbis);
}

std::int32_t OGGStreamer_c::ReadBlock(std::uint8_t* buffer, std::int32_t bytes) {
  if (!m_open) return 0;
  std::int32_t placed = 0;
  bool rewound = false;
  // One ov_read call may return far less than was asked, so decoding repeats until the block is
  // full. The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples.
  while (placed < bytes) {
    int section = 0;
    const long got =
        ov_read(&m_vorbis, reinterpret_cast<char*>(buffer) + placed, bytes - placed, 0, 2, 1,
                &section);
    if (got > 0) {
      placed += std::int32_t(got);
      rewound = false;
      continue;
    }
    if (got == 0 && m_codec->looping && !rewound) {
      // A second end straight after a rewind means the stream is empty.
      rewound = true;
      if (ov_pcm_seek(&m_vorbis, 0) == 0) continue;
    }
    if (got == 0) std::memset(buffer + placed, 0, std::size_t(bytes - placed));
    break;
  }
  return placed;
}

}  // namespace qvl
