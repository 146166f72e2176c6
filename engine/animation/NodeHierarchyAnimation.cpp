/*
 * Loads a node animation from a mounted file into one key array per track. Load drops the old data
 * first and stores the new block only after Parse accepts it, so a failed load leaves no data.
 * Parse checks the counts against the bytes left before it allocates for them.
 */
#include "engine/animation/NodeHierarchyAnimation.h"

#include <limits>

#include "engine/animation/KitContainerFile.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/MemStream.h"
#include "engine/files/MountManager.h"

namespace qvl {

NodeHierarchyAnimation_c::~NodeHierarchyAnimation_c() = default;

void NodeHierarchyAnimation_c::Unload() { m_data.reset(); }

bool NodeHierarchyAnimation_c::Parse(const void* bytes, std::size_t size, NodeAnimationData_s& out,
                                     const char*& reason) {
  out = NodeAnimationData_s{};
  // The stream takes an int32 size, so a larger one is refused before the cast.
  if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    reason = "file too large";
    return false;
  }
  MemStream_c stream(bytes, static_cast<std::int32_t>(size), false);
  BinaryReader_c reader(&stream, kLittleEndian);
  const auto left = [&stream] { return static_cast<std::uint64_t>(stream.GetSize() - stream.Tell()); };
  if (left() < 8) {
    reason = "truncated header";
    return false;
  }
  const std::uint32_t frameCount = reader.ReadU32();
  const std::uint32_t trackCount = reader.ReadU32();
  if (frameCount == 0 || frameCount > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
    reason = "frame count out of range";
    return false;
  }
  // A track needs at least 8 bytes, its hash and key count, which bounds the resize below.
  // Dividing avoids a 32-bit overflow: 0x20000000 tracks times 8 would wrap to 0 and pass.
  if (trackCount > left() / 8) {
    reason = "track count beyond the data";
    return false;
  }
  out.frameCount = static_cast<std::int32_t>(frameCount);
  out.tracks.resize(trackCount);
  for (NodeAnimationTrack_s& track : out.tracks) {
    if (left() < 8) {
      reason = "truncated track";
      return false;
    }
    track.name = HashedName_c::FromHash(reader.ReadU32());
    const std::uint32_t keyCount = reader.ReadU32();
    // With 60 bytes left at most 2 keys of 28 bytes fit, so a count of 3 stops here.
    if (keyCount > left() / kKeyBytes) {
      reason = "key count beyond the data";
      return false;
    }
    if (keyCount < frameCount) {
      reason = "track shorter than the frame count";
      return false;
    }
    track.keys.resize(keyCount);
    for (NodeAnimationKey_s& key : track.keys) {
      key.rotation.x = reader.ReadFloat();
      key.rotation.y = reader.ReadFloat();
      key.rotation.z = reader.ReadFloat();
      key.rotation.w = reader.ReadFloat();
      key.translation.x = reader.ReadFloat();
      key.translation.y = reader.ReadFloat();
      key.translation.z = reader.ReadFloat();
    }
  }
  if (!reader.IsOk()) {
    reason = "truncated file";
    return false;
  }
  return true;
}

bool NodeHierarchyAnimation_c::Load(const char* path) {
  Unload();
  MountManager_c* mounts = MountManager_c::GetInstance();
  char* buffer = nullptr;
  const std::int64_t size = mounts ? mounts->ReadFile(path, &buffer, true) : -1;
  // Stands when nothing could be read; Parse sets its own reason whenever it refuses.
  const char* reason = "missing or empty file";
  auto data = std::make_unique<NodeAnimationData_s>();
  const bool parsed = size > 0 && Parse(buffer, static_cast<std::size_t>(size), *data, reason);
  delete[] buffer;
  if (!parsed) {
    logKitLoadFailure(path, reason);
    return false;
  }
  m_data = std::move(data);
  return true;
}

}  // namespace qvl
