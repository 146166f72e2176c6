/*
 * Loads one audio file into a codec chosen by its extension. A codec is kept only after its header
 * was read; on a failure Load returns false and leaves the codec held before in place.
 */
#include "engine/audio/Sound.h"

#include "engine/core/string/Paths.h"
#include "engine/files/MountManager.h"
#include "platform/os/DebugLog.h"

namespace qvl {

const String_c& Sound_c::GetPath() const {
  static const String_c none;
  return m_codec ? m_codec->path : none;
}

Codec_c* Sound_c::CreateLoader(const String_c& extension) {
  if (extension == "wav") return new WAVLoader_c();
  if (extension == "ogg") return new OGGLoader_c();
  return nullptr;
}

bool Sound_c::Load(const char* name, bool streamed) {
  MountManager_c* mounts = MountManager_c::GetInstance();
  if (!mounts || !mounts->Exists(name)) {
    os::debugLogLine("audio: %s does not load: no such file", name);
    return false;
  }
  // CreateLoader compares exactly, so "WAV" has to become "wav" first.
  String_c extension = getFileExtension(name);
  extension.ToLower();
  std::unique_ptr<Codec_c> codec(CreateLoader(extension));
  if (!codec) {
    os::debugLogLine("audio: %s does not load: not a WAV or Ogg file", name);
    return false;
  }
  // On failure the unique_ptr deletes the half-read codec.
  if (!codec->Open(name) || !codec->ReadHeader(streamed)) return false;
  if (streamed) codec->CloseFile();
  m_codec = std::move(codec);
  return true;
}

bool XAUDIO2Sound_c::Load(const char* name) {
  return Sound_c::Load(name, s_loadStreamed);
}

}  // namespace qvl
