/*
 * Converts a Container to its byte form and back. Reading walks the chunk list and gives each
 * known payload a Reader of its own, limited to that chunk, and checks counts against the bytes
 * left before a vector is resized to them. Writing builds each payload in a temporary Writer
 * first, because its size goes in front of it. The read and write functions of a kind go through
 * the same fields in the same order, so a layout change has to be made in both.
 */
#include "platform/animkit/Container.h"

#include <cmath>
#include <cstring>

namespace animkit {

namespace {

constexpr char kMagic[4] = {'V', 'K', 'A', 'C'};
// Tags are compared as little-endian numbers, so the lowest byte comes first in the file: 0x53
// 'S', 0x4B 'K', 0x45 'E', 0x4C 'L'.
constexpr std::uint32_t kSkeletonTag = 0x4C454B53u;  // "SKEL"
constexpr std::uint32_t kClipTag = 0x50494C43u;      // "CLIP"
constexpr std::uint32_t kBindingTag = 0x444E4942u;   // "BIND"
// Three translation, four rotation and three scale floats, 40 bytes in the file.
constexpr std::size_t kTransformBytes = 10 * 4;

// A cursor over bytes it does not own; m_data and m_left move together, so m_left stays the number
// of bytes after the cursor. A failed read may already have consumed part of its input, so callers
// give up at the first false.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_left(size) {}

  std::size_t left() const { return m_left; }
  // Whether count items of itemBytes each fit in what is left.
  bool fits(std::uint64_t count, std::uint64_t itemBytes) const {
    // Dividing avoids the overflow that count * itemBytes could have. With 100 bytes left and
    // 40-byte items, 100 / 40 gives 2, so a count of 3 is refused.
    return itemBytes == 0 || count <= m_left / itemBytes;
  }
  bool bytes(void* out, std::size_t count) {
    if (count > m_left) return false;
    std::memcpy(out, m_data, count);
    m_data += count;
    m_left -= count;
    return true;
  }
  void skip(std::size_t count) {
    // Stops at the end instead of failing when count is larger than what is left.
    const std::size_t step = count < m_left ? count : m_left;
    m_data += step;
    m_left -= step;
  }
  bool u32(std::uint32_t& out) {
    std::uint8_t b[4];
    if (!bytes(b, 4)) return false;
    // Built from single bytes, so the result depends on neither the host's byte order nor the
    // alignment of the data.
    out = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
          std::uint32_t(b[3]) << 24;
    return true;
  }
  bool i16(std::int16_t& out) {
    std::uint8_t b[2];
    if (!bytes(b, 2)) return false;
    // Joined as unsigned bits and then converted, so the bytes FF FF give -1, the parent value of
    // a root bone.
    out = static_cast<std::int16_t>(std::uint16_t(b[0]) | std::uint16_t(b[1]) << 8);
    return true;
  }
  bool u8(std::uint8_t& out) { return bytes(&out, 1); }
  bool f32(float& out) {
    std::uint32_t bits;
    if (!u32(bits)) return false;
    std::memcpy(&out, &bits, 4);
    // NaN and infinities count as read failures, so range checks after a successful read, such as
    // the one on the clip duration, compare finite numbers.
    return std::isfinite(out);
  }
  bool text(KitString& out) {
    std::uint8_t b[2];
    if (!bytes(b, 2)) return false;
    const std::size_t length = std::size_t(b[0]) | std::size_t(b[1]) << 8;
    // Has to come before assign, which reads straight from m_data without going through bytes().
    if (length > m_left) return false;
    out.assign(reinterpret_cast<const char*>(m_data), length);
    m_data += length;
    m_left -= length;
    return true;
  }
  bool vec3(Vec3& v) { return f32(v.x) && f32(v.y) && f32(v.z); }
  bool transform(Transform& t) {
    Quat& q = t.rotation;
    // The chain fixes the order in the file and stops at the first value that fails;
    // Writer::transform writes the same order.
    return vec3(t.translation) && f32(q.x) && f32(q.y) && f32(q.z) && f32(q.w) && vec3(t.scale);
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_left;
};

class Writer {
 public:
  void u32(std::uint32_t v) {
    // Lowest byte first: 0x0102 is written as 02 01 00 00.
    for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<char>(v >> (8 * i)));
  }
  void i16(std::int16_t v) {
    const auto bits = static_cast<std::uint16_t>(v);
    m_bytes.push_back(static_cast<char>(bits));
    m_bytes.push_back(static_cast<char>(bits >> 8));
  }
  void u8(std::uint8_t v) { m_bytes.push_back(static_cast<char>(v)); }
  void f32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    u32(bits);
  }
  // Texts longer than 65,535 bytes are cut to that length.
  void text(const KitString& s) {
    const std::size_t length = s.size() < 0xFFFFu ? s.size() : 0xFFFFu;
    m_bytes.push_back(static_cast<char>(length));
    m_bytes.push_back(static_cast<char>(length >> 8));
    m_bytes.append(s.data(), length);
  }
  void vec3(const Vec3& v) {
    f32(v.x);
    f32(v.y);
    f32(v.z);
  }
  void transform(const Transform& t) {
    vec3(t.translation);
    f32(t.rotation.x);
    f32(t.rotation.y);
    f32(t.rotation.z);
    f32(t.rotation.w);
    vec3(t.scale);
  }
  void chunk(std::uint32_t tag, const Writer& payload) {
    u32(tag);
    // The size covers the payload alone, without the 8 bytes of tag and size, as readChunks
    // expects when it sets up the chunk's Reader.
    u32(static_cast<std::uint32_t>(payload.m_bytes.size()));
    m_bytes += payload.m_bytes;
  }
  std::string& bytes() { return m_bytes; }

 private:
  std::string m_bytes;
};

// The result is false in every case, so a reader can set the reason and leave in one statement.
bool fail(std::string& error, const char* reason) {
  error = reason;
  return false;
}

bool readSkeleton(Reader& in, Skeleton& skeleton, std::string& error) {
  std::uint32_t boneCount;
  if (!in.u32(boneCount)) return fail(error, "truncated skeleton");
  // A bone takes at least its name length, lock flag, parent and pose.
  if (boneCount > 0x7FFF || !in.fits(boneCount, 3 + 2 + kTransformBytes))
    return fail(error, "bone count beyond the data");
  // At most 32,767 bones get here, so each bone index fits the int16 of parents and partitions.
  // The check above counts 45 bytes a bone, which ties this allocation to the size of the data.
  skeleton.bones.resize(boneCount);
  for (Bone& bone : skeleton.bones) {
    std::uint8_t locked;
    if (!in.text(bone.name) || !in.u8(locked)) return fail(error, "truncated bone");
    bone.locked = locked != 0;
  }
  skeleton.parents.resize(boneCount);
  for (std::uint32_t i = 0; i < boneCount; ++i) {
    if (!in.i16(skeleton.parents[i])) return fail(error, "truncated parents");
    // Bone 0 can only be a root. Parents before children rule out cycles and let model transforms
    // be computed in one forward pass.
    if (skeleton.parents[i] < -1 || skeleton.parents[i] >= static_cast<std::int32_t>(i))
      return fail(error, "parent not before its bone");
  }
  // Checked again because the first check counted names as empty; longer names may have used up
  // the bytes meant for the poses.
  if (!in.fits(boneCount, kTransformBytes)) return fail(error, "truncated reference pose");
  skeleton.referencePose.resize(boneCount);
  for (Transform& t : skeleton.referencePose) {
    if (!in.transform(t)) return fail(error, "bad reference pose");
  }
  std::uint32_t slotCount;
  // The smallest slot is 6 bytes: an empty name's length and the reference value.
  if (!in.u32(slotCount) || !in.fits(slotCount, 2 + 4))
    return fail(error, "float slot count beyond the data");
  skeleton.floatSlots.resize(slotCount);
  for (FloatSlot& slot : skeleton.floatSlots) {
    if (!in.text(slot.name) || !in.f32(slot.reference)) return fail(error, "bad float slot");
  }
  std::uint32_t partitionCount;
  if (!in.u32(partitionCount) || !in.fits(partitionCount, 2 + 4))
    return fail(error, "partition count beyond the data");
  skeleton.partitions.resize(partitionCount);
  for (Partition& partition : skeleton.partitions) {
    if (!in.text(partition.name) || !in.i16(partition.startBone) || !in.i16(partition.boneCount))
      return fail(error, "truncated partition");
    // The int16 values are added as int, so 32,767 + 32,767 does not wrap. With 20 bones, start 15
    // and count 5 pass, while count 6 is refused; an empty range may start at 20.
    if (partition.startBone < 0 || partition.boneCount < 0 ||
        partition.startBone + partition.boneCount > static_cast<std::int32_t>(boneCount))
      return fail(error, "partition beyond the bones");
  }
  return true;
}

bool readClip(Reader& in, Clip& clip, std::string& error) {
  // A duration of zero is accepted; Control::step handles a range without length.
  if (!in.f32(clip.duration) || clip.duration < 0.0f) return fail(error, "bad clip duration");
  if (!in.u32(clip.frameCount) || !in.u32(clip.trackCount) || !in.u32(clip.floatTrackCount))
    return fail(error, "truncated clip");
  // Multiplied in 64 bits: 65,536 frames of 65,536 tracks would wrap to 0 in 32 bits and pass the
  // check below.
  const std::uint64_t transformCount = std::uint64_t(clip.frameCount) * clip.trackCount;
  const std::uint64_t floatCount = std::uint64_t(clip.frameCount) * clip.floatTrackCount;
  if (!in.fits(transformCount, kTransformBytes)) return fail(error, "track count beyond the data");
  clip.transforms.resize(transformCount);
  for (Transform& t : clip.transforms) {
    if (!in.transform(t)) return fail(error, "bad clip transform");
  }
  // Made only now, when the transforms are consumed, so it measures against the bytes that remain
  // for the floats.
  if (!in.fits(floatCount, 4)) return fail(error, "float track count beyond the data");
  clip.floats.resize(floatCount);
  for (float& f : clip.floats) {
    if (!in.f32(f)) return fail(error, "bad float track value");
  }
  std::uint32_t annotationCount;
  // An annotation takes at least 10 bytes: track, time and the length of an empty text.
  if (!in.u32(annotationCount) || !in.fits(annotationCount, 4 + 4 + 2))
    return fail(error, "annotation count beyond the data");
  clip.annotations.resize(annotationCount);
  for (Annotation& annotation : clip.annotations) {
    if (!in.u32(annotation.track) || !in.f32(annotation.time) || !in.text(annotation.text))
      return fail(error, "bad annotation");
  }
  std::uint32_t rootFrames;
  // Root motion is either absent (0) or has exactly one transform for each frame.
  if (!in.u32(rootFrames) || (rootFrames != 0 && rootFrames != clip.frameCount) ||
      !in.fits(rootFrames, kTransformBytes))
    return fail(error, "bad root motion count");
  clip.rootMotion.resize(rootFrames);
  for (Transform& t : clip.rootMotion) {
    if (!in.transform(t)) return fail(error, "bad root motion");
  }
  return true;
}

bool readBinding(Reader& in, Binding& binding, std::string& error) {
  std::uint32_t trackCount;
  if (!in.u32(trackCount) || !in.fits(trackCount, 2)) return fail(error, "binding count beyond the data");
  binding.trackToBone.resize(trackCount);
  for (std::int16_t& bone : binding.trackToBone) {
    if (!in.i16(bone)) return fail(error, "truncated binding");
    // Unlike a parent, a track has no use for -1. The upper bound is checked in readChunks, once
    // the skeletons are known.
    if (bone < 0) return fail(error, "binding names no bone");
  }
  std::uint32_t partitionCount;
  if (!in.u32(partitionCount) || !in.fits(partitionCount, 2))
    return fail(error, "partition index count beyond the data");
  binding.partitionIndices.resize(partitionCount);
  for (std::int16_t& index : binding.partitionIndices) {
    // Negative values pass, since partitionClip stores -1 for a name the skeleton lacks.
    if (!in.i16(index)) return fail(error, "truncated partition indices");
  }
  return true;
}

// Only the bone count is written for bones, parents and reference pose, so the three must have
// equal lengths or the reader will take later fields from the wrong place.
void writeSkeleton(Writer& out, const Skeleton& skeleton) {
  out.u32(static_cast<std::uint32_t>(skeleton.bones.size()));
  for (const Bone& bone : skeleton.bones) {
    out.text(bone.name);
    out.u8(bone.locked ? 1 : 0);
  }
  for (std::int16_t parent : skeleton.parents) out.i16(parent);
  for (const Transform& t : skeleton.referencePose) out.transform(t);
  out.u32(static_cast<std::uint32_t>(skeleton.floatSlots.size()));
  for (const FloatSlot& slot : skeleton.floatSlots) {
    out.text(slot.name);
    out.f32(slot.reference);
  }
  out.u32(static_cast<std::uint32_t>(skeleton.partitions.size()));
  for (const Partition& partition : skeleton.partitions) {
    out.text(partition.name);
    out.i16(partition.startBone);
    out.i16(partition.boneCount);
  }
}

// Transforms and floats carry no counts of their own: they must hold frameCount * trackCount and
// frameCount * floatTrackCount items, because the reader works out their lengths that way.
void writeClip(Writer& out, const Clip& clip) {
  out.f32(clip.duration);
  out.u32(clip.frameCount);
  out.u32(clip.trackCount);
  out.u32(clip.floatTrackCount);
  for (const Transform& t : clip.transforms) out.transform(t);
  for (float f : clip.floats) out.f32(f);
  out.u32(static_cast<std::uint32_t>(clip.annotations.size()));
  for (const Annotation& annotation : clip.annotations) {
    out.u32(annotation.track);
    out.f32(annotation.time);
    out.text(annotation.text);
  }
  // Must be 0 or frameCount, or readClip will refuse the file.
  out.u32(static_cast<std::uint32_t>(clip.rootMotion.size()));
  for (const Transform& t : clip.rootMotion) out.transform(t);
}

// Either table may be empty; after partitionClip the track table is written as a bare count of 0.
void writeBinding(Writer& out, const Binding& binding) {
  out.u32(static_cast<std::uint32_t>(binding.trackToBone.size()));
  for (std::int16_t bone : binding.trackToBone) out.i16(bone);
  out.u32(static_cast<std::uint32_t>(binding.partitionIndices.size()));
  for (std::int16_t index : binding.partitionIndices) out.i16(index);
}

// Appends to out as it goes, so a failure can leave it partly filled; readContainer does the
// clearing.
bool readChunks(const std::uint8_t* data, std::size_t size, Container& out, std::string& error) {
  Reader in(data, size);
  char magic[4];
  std::uint32_t version, chunkCount;
  if (!in.bytes(magic, 4) || std::memcmp(magic, kMagic, 4) != 0) return fail(error, "not a kit container");
  if (!in.u32(version) || version != kContainerVersion) return fail(error, "unknown container version");
  // Each chunk needs at least its tag and size, 8 bytes.
  if (!in.u32(chunkCount) || !in.fits(chunkCount, 8)) return fail(error, "chunk count beyond the data");
  for (std::uint32_t i = 0; i < chunkCount; ++i) {
    std::uint32_t tag, chunkSize;
    if (!in.u32(tag) || !in.u32(chunkSize) || chunkSize > in.left())
      return fail(error, "truncated chunk");
    // size - in.left() is the offset already consumed: 20 for the first chunk, after the 12-byte
    // header and the chunk's own tag and size.
    Reader chunk(data + (size - in.left()), chunkSize);
    bool ok = true;
    if (tag == kSkeletonTag) {
      out.skeletons.emplace_back();
      ok = readSkeleton(chunk, out.skeletons.back(), error);
    } else if (tag == kClipTag) {
      out.clips.emplace_back();
      ok = readClip(chunk, out.clips.back(), error);
    } else if (tag == kBindingTag) {
      out.bindings.emplace_back();
      ok = readBinding(chunk, out.bindings.back(), error);
    }
    if (!ok) return false;
    // Moves by the declared size, however much the chunk's Reader consumed, so spare bytes at the
    // end of a payload are ignored and the next tag is still found.
    in.skip(chunkSize);
  }
  // Done after the loop because a binding may come before the skeleton in the file. Without a
  // skeleton there is no bone count to compare with.
  if (!out.skeletons.empty()) {
    const int boneCount = out.skeletons.front().boneCount();
    for (const Binding& binding : out.bindings) {
      for (std::int16_t bone : binding.trackToBone) {
        if (bone >= boneCount) return fail(error, "binding names a bone beyond the skeleton");
      }
    }
  }
  return true;
}

}  // namespace

bool readContainer(const std::uint8_t* data, std::size_t size, Container& out, std::string& error) {
  // Clears earlier content, since readChunks only appends.
  out = Container{};
  if (readChunks(data, size, out, error)) return true;
  out = Container{};
  return false;
}

std::string writeContainer(const Container& container) {
  Writer out;
  out.bytes().append(kMagic, 4);
  out.u32(kContainerVersion);
  // Has to equal the number of chunks the three loops below write.
  out.u32(static_cast<std::uint32_t>(container.skeletons.size() + container.clips.size() +
                                     container.bindings.size()));
  for (const Skeleton& skeleton : container.skeletons) {
    Writer payload;
    writeSkeleton(payload, skeleton);
    out.chunk(kSkeletonTag, payload);
  }
  for (const Clip& clip : container.clips) {
    Writer payload;
    writeClip(payload, clip);
    out.chunk(kClipTag, payload);
  }
  for (const Binding& binding : container.bindings) {
    Writer payload;
    writeBinding(payload, binding);
    out.chunk(kBindingTag, payload);
  }
  // bytes() returns a reference, so without the move the whole buffer would be copied.
  return std::move(out.bytes());
}

}  // namespace animkit
