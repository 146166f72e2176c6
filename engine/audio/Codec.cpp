/*
 * Opens a sound file through the mounts, checks its header and either decodes all samples into
 * data as 16-bit PCM or, for Ogg, leaves them to a streamer. Open must succeed before ReadHeader,
 * which works on the file it left open. Streamers share that one file: AddStreamer and
 * RemoveStreamer count them, the last to leave closes it, and GetFile opens it again from the
 * stored path. A header that does not fit is refused with a logged reason.
 */
#include "engine/audio/Codec.h"

#include <vorbis/vorbisfile.h>

#include <cstring>

#include "engine/audio/CodecStreamer.h"
#include "engine/files/MountManager.h"
#include "platform/os/DebugLog.h"

namespace qvl {

Codec_c::~Codec_c() = default;

bool Codec_c::Open(const char* name) {
  path = name;
  MountManager_c* mounts = MountManager_c::GetInstance();
  m_file.reset(mounts ? mounts->OpenRead(name, SHARE_READ, 0) : nullptr);
  return m_file != nullptr;
}

void Codec_c::CloseFile() {
  std::lock_guard<std::mutex> hold(m_fileLock);
  m_file.reset();
}

CodecStreamer_c* Codec_c::CreateStreamer(Voice_c* voice) {
  return new CodecStreamer_c(voice, this);
}

Stream_c* Codec_c::GetFile() {
  // The lock covers the lookup and the opening, not the caller's reads. The codec keeps ownership,
  // so the pointer ends with CloseFile or the last RemoveStreamer; it is null when the file cannot
  // be opened.
  std::lock_guard<std::mutex> hold(m_fileLock);
  if (!m_file) {
    MountManager_c* mounts = MountManager_c::GetInstance();
    m_file.reset(mounts ? mounts->OpenRead(path.Data(), SHARE_READ, 0) : nullptr);
  }
  return m_file.get();
}

void Codec_c::AddStreamer() {
  std::lock_guard<std::mutex> hold(m_fileLock);
  ++m_openStreamers;
}

void Codec_c::RemoveStreamer() {
  std::lock_guard<std::mutex> hold(m_fileLock);
  if (--m_openStreamers <= 0) {
    // Set back so that a call without a matching AddStreamer does not leave the count below 0.
    m_openStreamers = 0;
    m_file.reset();
  }
}

namespace {

bool refuse(const String_c& path, const char* reason) {
  os::debugLogLine("audio: %s does not load: %s", path.Data(), reason);
  return false;
}

std::uint32_t le32(const std::uint8_t* p) {
  // Assembled byte by byte, so neither host byte order nor alignment matters; the casts keep the
  // shift by 24 out of signed int.
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

std::uint16_t le16(const std::uint8_t* p) {
  return std::uint16_t(p[0] | p[1] << 8);
}

// Skips chunks until one with the id; its size into size. Every byte passed
// over, and the header of the chunk found, counts into offset. Odd chunk
// sizes are padded to even, as RIFF has them.
bool findChunk(Stream_c& file, const char* id, std::uint32_t& size, std::int64_t& offset) {
  for (;;) {
    std::uint8_t header[8];
    if (file.Read(header, 8) != 8) return false;
    offset += 8;
    size = le32(header + 4);
    if (std::memcmp(header, id, 4) == 0) return true;
    // Computed in 64 bits, so a size near 4 GiB cannot wrap. A size of 5 skips 6 bytes.
    const std::int64_t skip = std::int64_t(size) + (size & 1);
    if (offset + skip > file.GetSize()) return false;
    file.Seek(skip, Stream_c::kSeekCurrent);
    offset += skip;
  }
}

}  // namespace

bool WAVLoader_c::ReadHeader(bool wantStreamed) {
  Stream_c& file = *m_file;
  std::uint8_t riff[12];
  if (file.Read(riff, 12) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0)
    return refuse(path, "not a RIFF/WAVE file");
  // Tracks the file position. With a 16-byte format chunk first and the data chunk right after it,
  // the value goes 12, 20, 36, 44, and the samples start at 44.
  dataOffset = 12;
  std::uint32_t size = 0;
  if (!findChunk(file, "fmt ", size, dataOffset)) return refuse(path, "no format chunk");
  // The last field read below ends at byte 16, so a smaller chunk would be overrun; the upper
  // bound limits the allocation.
  if (size < 16 || size > 4096) return refuse(path, "a format chunk of a bad size");
  std::vector<std::uint8_t> format(size + (size & 1));
  if (file.Read(format.data(), std::int32_t(format.size())) != std::int32_t(format.size()))
    return refuse(path, "a short format chunk");
  dataOffset += std::int64_t(format.size());
  if (le16(&format[0]) != 1) return refuse(path, "not PCM");
  channelCount = le16(&format[2]);
  sampleRate = le32(&format[4]);
  if (le16(&format[14]) != 16) return refuse(path, "not 16 bits per sample");
  if (channelCount != 1 && channelCount != 2) return refuse(path, "not one or two channels");
  if (sampleRate == 0) return refuse(path, "a sample rate of 0");
  formatTag = 1;
  if (!findChunk(file, "data", size, dataOffset)) return refuse(path, "no data chunk");
  // Checked before data is resized, so a false size cannot claim more memory than the file has
  // bytes.
  if (dataOffset + std::int64_t(size) > file.GetSize())
    return refuse(path, "a data chunk longer than the file");
  dataBytes = size;
  streamed = wantStreamed;
  // A streamed WAV never loads: the game streams only Ogg files.
  if (wantStreamed) return refuse(path, "WAV files are not streamed");
  if (dataBytes > kMaxMemoryBytes) return refuse(path, "more than 64 MiB of samples");
  data.resize(dataBytes);
  if (file.Read(data.data(), std::int32_t(dataBytes)) != std::int32_t(dataBytes))
    return refuse(path, "a short data chunk");
  m_file.reset();
  frameCount = dataBytes / 2 / channelCount;
  return true;
}

namespace {

// Answers in whole items as fread does, while Read counts bytes: 10 bytes at a size of 4 yield 2.
// The early return also keeps a size of 0 from becoming a divisor.
size_t vorbisRead(void* buffer, size_t size, size_t count, void* source) {
  const std::uint64_t bytes = std::uint64_t(size) * count;
  if (bytes == 0 || bytes > 0x7FFFFFFF) return 0;
  const std::int32_t got = static_cast<Stream_c*>(source)->Read(buffer, std::int32_t(bytes));
  return got > 0 ? size_t(got) / size : 0;
}

int vorbisSeek(void* source, ogg_int64_t offset, int origin) {
  const int whence = origin == SEEK_CUR ? Stream_c::kSeekCurrent
                     : origin == SEEK_END ? Stream_c::kSeekEnd
                                          : Stream_c::kSeekStart;
  return static_cast<Stream_c*>(source)->Seek(offset, whence) < 0 ? -1 : 0;
}

// ov_clear calls this, but the stream belongs to the codec, so it stays open.
int vorbisClose(void*) {
  return 0;
}

long vorbisTell(void* source) {
  return long(static_cast<Stream_c*>(source)->Tell());
}

}  // namespace

bool openVorbis(OggVorbis_File* vorbis, Stream_c* stream) {
  const ov_callbacks callbacks{&vorbisRead, &vorbisSeek, &vorbisClose, &vorbisTell};
  return stream && ov_open_callbacks(stream, vorbis, nullptr, 0, callbacks) == 0;
}

bool OGGLoader_c::ReadHeader(bool wantStreamed) {
  OggVorbis_File vorbis;
  if (!openVorbis(&vorbis, m_file.get())) return refuse(path, "not an Ogg Vorbis stream");
  struct Clear {
    OggVorbis_File* vorbis;
    ~Clear() { ov_clear(vorbis); }
  } clear{&vorbis};
  const vorbis_info* info = ov_info(&vorbis, -1);
  if (!info || (info->channels != 1 && info->channels != 2) || info->rate <= 0)
    return refuse(path, "not one or two channels");
  channelCount = std::uint32_t(info->channels);
  sampleRate = std::uint32_t(info->rate);
  const ogg_int64_t total = ov_pcm_total(&vorbis, -1);
  if (total < 0) return refuse(path, "no length");
  const std::uint64_t bytes = std::uint64_t(total) * channelCount * 2;
  formatTag = 1;
  streamed = wantStreamed;
  if (wantStreamed) {
    // The byte count saturates when the decoded length does not fit 32 bits.
    dataBytes = bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : std::uint32_t(bytes);
    return true;
  }
  if (bytes > kMaxMemoryBytes) return refuse(path, "more than 64 MiB of samples");
  dataBytes = std::uint32_t(bytes);
  data.resize(dataBytes);
  std::uint32_t decoded = 0;
  int section = 0;
  while (decoded < dataBytes) {
    const long got = ov_read(&vorbis, reinterpret_cast<char*>(data.data()) + decoded,
                             int(std::min<std::uint32_t>(dataBytes - decoded, 65536)), 0, 2, 1,
                             &section);
    // 0 is the end of the stream and a negative value an error; either way the samples decoded so
    // far are kept.
    if (got <= 0) break;
    decoded += std::uint32_t(got);
  }
  // The sizes follow what was really decoded: 176400 bytes in stereo make 44100 frames.
  data.resize(decoded);
  dataBytes = decoded;
  frameCount = decoded / 2 / channelCount;
  return true;
}

CodecStreamer_c* OGGLoader_c::CreateStreamer(Voice_c* voice) {
  return new OGGStreamer_c(voice, this);
}

}  // namespace qvl
