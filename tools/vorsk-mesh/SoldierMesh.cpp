/*
 * Builds a soldier from closed capsules placed on a skeleton's reference pose and binds them to
 * its bones. makeSoldier reads bone positions from the skin data, resolves the bone lines against
 * them, then walks the part table once per sub-mesh; a chosen part becomes a capsule whose
 * vertices are weighted as they are added. The vertices store bone indices of that very skeleton,
 * so the same skin bytes are put into the mesh. Everything is built in a local table that reaches
 * the caller on success alone.
 */
#include "tools/vorsk-mesh/SoldierMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/animkit/Container.h"

namespace vorskmesh {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kInfluences = 4;
// The distance over which the weight of a farther bone halves, roughly:
// the width of the blend across a joint.
constexpr float kBlendDistance = 1.5f;
// Influences below this share of the vertex are dropped.
constexpr float kSmallestWeight = 0.02f;

struct V3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float length(V3 a) { return std::sqrt(dot(a, a)); }
V3 normalised(V3 a) {
  const float l = length(a);
  // A zero vector stays zero instead of being divided by its length.
  return l > 0.0f ? a * (1.0f / l) : V3{};
}

// A point given by a bone's reference position and a model-space offset.
struct Anchor {
  const char* bone;
  // Added in model space, not turned with the bone, so {0, 1, 0} means up for whichever bone is
  // named.
  V3 offset;
};

// The line a bone controls: a vertex's nearness to a bone is its distance
// to this line, from the reference position of one bone to another's.
struct BoneLine {
  const char* bone;
  // The start need not be the bone itself: the pelvis is measured against the line between the two
  // thighs, across the hips.
  const char* from;
  const char* to;
};

// Which part of the soldier a capsule belongs to.
enum class Group { kBody, kTeam, kRifle };

// One capsule of the body: from a to b, with the radii across it at a (ru
// across the axis nearest model x, or z for an axis along x; rv across
// both), scaled by taper at b, the bones its vertices may follow, and its
// group.
struct Part {
  Anchor a, b;
  float ru, rv, taper;
  // Slots left out are null and are skipped when the part is built. A bone named here needs an
  // entry in kLines, as the weights are worked out from those lines.
  std::array<const char*, 6> bones;
  Group group = Group::kBody;
};

// clang-format off
const BoneLine kLines[] = {
    {"Bip001 Pelvis", "Bip001 L Thigh", "Bip001 R Thigh"},
    {"Bip001 L Thigh", "Bip001 L Thigh", "Bip001 L Calf"},
    {"Bip001 L Calf", "Bip001 L Calf", "Bip001 L Foot"},
    {"Bip001 L Foot", "Bip001 L Foot", "Bip001 L Toe0"},
    {"Bip001 L Toe0", "Bip001 L Toe0", "Bip001 L Toe0Nub"},
    {"Bip001 R Thigh", "Bip001 R Thigh", "Bip001 R Calf"},
    {"Bip001 R Calf", "Bip001 R Calf", "Bip001 R Foot"},
    {"Bip001 R Foot", "Bip001 R Foot", "Bip001 R Toe0"},
    {"Bip001 R Toe0", "Bip001 R Toe0", "Bip001 R Toe0Nub"},
    {"Bip001 Spine", "Bip001 Spine", "Bip001 Spine1"},
    {"Bip001 Spine1", "Bip001 Spine1", "Bip001 Spine2"},
    {"Bip001 Spine2", "Bip001 Spine2", "Bip001 Spine3"},
    {"Bip001 Spine3", "Bip001 Spine3", "Bip001 Neck"},
    {"Bip001 Neck", "Bip001 Neck", "Bip001 Head"},
    {"Bip001 Head", "Bip001 Head", "Bip001 HeadNub"},
    {"Bip001 L Clavicle", "Bip001 L Clavicle", "Bip001 L UpperArm"},
    {"Bip001 L UpperArm", "Bip001 L UpperArm", "Bip001 L Forearm"},
    {"Bip001 L Forearm", "Bip001 L Forearm", "Bip001 L Hand"},
    {"Bip001 L Hand", "Bip001 L Hand", "Bip001 L Finger1"},
    {"Bip001 R Clavicle", "Bip001 R Clavicle", "Bip001 R UpperArm"},
    {"Bip001 R UpperArm", "Bip001 R UpperArm", "Bip001 R Forearm"},
    {"Bip001 R Forearm", "Bip001 R Forearm", "Bip001 R Hand"},
    {"Bip001 R Hand", "Bip001 R Hand", "Bip001 R Finger1"},
    {"Rifle_bone", "Rifle_bone", "Rifle_muzzle"},
};

// Sizes are before scaling by girth or head. The parts are separate closed capsules that run into
// each other at the joints, not one joined skin. Their order here is the order of their vertices
// within a sub-mesh.
const Part kParts[] = {
    // Hips, torso, shoulders, neck and head.
    {{"Bip001 R Thigh", {1, -1.5f, 0}}, {"Bip001 L Thigh", {-1, -1.5f, 0}}, 4.2f, 4.5f, 1.0f,
     {"Bip001 Pelvis", "Bip001 Spine", "Bip001 L Thigh", "Bip001 R Thigh"}},
    {{"Bip001 Spine", {0, 1, 0}}, {"Bip001 Spine3", {0, -1, 0}}, 6.5f, 4.0f, 1.15f,
     {"Bip001 Pelvis", "Bip001 Spine", "Bip001 Spine1", "Bip001 Spine2", "Bip001 Spine3", "Bip001 Neck"},
     Group::kTeam},
    {{"Bip001 R UpperArm", {1, -0.5f, 0}}, {"Bip001 L UpperArm", {-1, -0.5f, 0}}, 2.8f, 2.6f, 1.0f,
     {"Bip001 Spine3", "Bip001 Neck", "Bip001 L Clavicle", "Bip001 R Clavicle", "Bip001 L UpperArm", "Bip001 R UpperArm"},
     Group::kTeam},
    {{"Bip001 Neck", {0, -1, 0}}, {"Bip001 Head", {0, 0, 0}}, 1.8f, 1.8f, 1.0f,
     {"Bip001 Spine3", "Bip001 Neck", "Bip001 Head"}},
    {{"Bip001 Head", {0, 2.2f, 0.4f}}, {"Bip001 Head", {0, 3.2f, 0.4f}}, 3.2f, 3.6f, 1.0f,
     {"Bip001 Neck", "Bip001 Head"}},
    // The legs; the soles stand on the floor at y = 0.
    {{"Bip001 L Thigh", {0, -1, 0}}, {"Bip001 L Calf", {0, 0, 0}}, 3.0f, 3.2f, 0.8f,
     {"Bip001 Pelvis", "Bip001 L Thigh", "Bip001 L Calf"}},
    {{"Bip001 L Calf", {0, 0, 0}}, {"Bip001 L Foot", {0, 1.5f, 0}}, 2.5f, 2.7f, 0.7f,
     {"Bip001 L Thigh", "Bip001 L Calf", "Bip001 L Foot"}},
    {{"Bip001 L Foot", {0, -1.2f, -1.2f}}, {"Bip001 L Toe0", {0, -1, 0.5f}}, 1.9f, 1.8f, 1.0f,
     {"Bip001 L Calf", "Bip001 L Foot", "Bip001 L Toe0"}},
    {{"Bip001 R Thigh", {0, -1, 0}}, {"Bip001 R Calf", {0, 0, 0}}, 3.0f, 3.2f, 0.8f,
     {"Bip001 Pelvis", "Bip001 R Thigh", "Bip001 R Calf"}},
    {{"Bip001 R Calf", {0, 0, 0}}, {"Bip001 R Foot", {0, 1.5f, 0}}, 2.5f, 2.7f, 0.7f,
     {"Bip001 R Thigh", "Bip001 R Calf", "Bip001 R Foot"}},
    {{"Bip001 R Foot", {0, -1.2f, -1.2f}}, {"Bip001 R Toe0", {0, -1, 0.5f}}, 1.9f, 1.8f, 1.0f,
     {"Bip001 R Calf", "Bip001 R Foot", "Bip001 R Toe0"}},
    // The arms.
    {{"Bip001 L UpperArm", {0, 0, 0}}, {"Bip001 L Forearm", {0, 0, 0}}, 2.0f, 2.0f, 0.9f,
     {"Bip001 L Clavicle", "Bip001 L UpperArm", "Bip001 L Forearm"}},
    {{"Bip001 L Forearm", {0, 0, 0}}, {"Bip001 L Hand", {0, 0, 0}}, 1.8f, 1.8f, 0.8f,
     {"Bip001 L UpperArm", "Bip001 L Forearm", "Bip001 L Hand"}},
    {{"Bip001 L Hand", {0, 0, 0}}, {"Bip001 L Finger1", {0, 0, 0}}, 1.5f, 0.9f, 1.0f,
     {"Bip001 L Forearm", "Bip001 L Hand"}},
    {{"Bip001 R UpperArm", {0, 0, 0}}, {"Bip001 R Forearm", {0, 0, 0}}, 2.0f, 2.0f, 0.9f,
     {"Bip001 R Clavicle", "Bip001 R UpperArm", "Bip001 R Forearm"}},
    {{"Bip001 R Forearm", {0, 0, 0}}, {"Bip001 R Hand", {0, 0, 0}}, 1.8f, 1.8f, 0.8f,
     {"Bip001 R UpperArm", "Bip001 R Forearm", "Bip001 R Hand"}},
    {{"Bip001 R Hand", {0, 0, 0}}, {"Bip001 R Finger1", {0, 0, 0}}, 1.5f, 0.9f, 1.0f,
     {"Bip001 R Forearm", "Bip001 R Hand"}},
    // The rifle: stock and body, barrel and magazine.
    {{"Rifle_bone", {0, -0.5f, -10}}, {"Rifle_bone", {0, 0, 12}}, 0.9f, 1.8f, 1.0f, {"Rifle_bone"},
     Group::kRifle},
    {{"Rifle_bone", {0, 0.5f, 12}}, {"Rifle_muzzle", {0, 0.5f, 0}}, 0.45f, 0.45f, 1.0f, {"Rifle_bone"},
     Group::kRifle},
    {{"Rifle_bone", {0, -1, 6}}, {"Rifle_bone", {0, -6, 7}}, 0.7f, 1.4f, 1.0f, {"Rifle_bone"},
     Group::kRifle},
};
// clang-format on

// The skeleton's reference positions in model space, by bone name.
class RestPose {
 public:
  bool Read(const std::string& skin, std::string& error) {
    animkit::Container container;
    if (!animkit::readContainer(reinterpret_cast<const std::uint8_t*>(skin.data()), skin.size(),
                                container, error)) {
      return false;
    }
    if (container.skeletons.empty()) {
      error = "the skin data holds no skeleton";
      return false;
    }
    // The first skeleton is the one used, and the bone indices in the mesh refer to it.
    const animkit::Skeleton& skeleton = container.skeletons.front();
    std::vector<animkit::Transform> model;
    for (int bone = 0; bone < skeleton.boneCount(); ++bone) {
      const int parent = skeleton.parents[bone];
      // The reference pose is relative to the parent, so it is chained onto the parent's
      // model-space transform. This needs parents to be listed before their children:
      // model[parent] must already exist.
      model.push_back(parent < 0 ? skeleton.referencePose[bone]
                                 : animkit::compose(model[parent], skeleton.referencePose[bone]));
      // Names and positions grow together, so the index that Find returns also serves Position.
      m_names.emplace_back(skeleton.bones[bone].name.c_str());
      const animkit::Vec3& t = model.back().translation;
      m_positions.push_back({t.x, t.y, t.z});
    }
    return true;
  }
  // The bone's index, or -1.
  int Find(const char* name) const {
    const auto it = std::find(m_names.begin(), m_names.end(), name);
    return it == m_names.end() ? -1 : static_cast<int>(it - m_names.begin());
  }
  // Takes an index that Find has found; its -1 must be caught before.
  V3 Position(int bone) const { return m_positions[bone]; }

 private:
  std::vector<std::string> m_names;
  std::vector<V3> m_positions;
};

// A BoneLine with its names resolved to an index and two model-space points.
struct Line {
  int bone;
  V3 from, to;
};

float distanceTo(const Line& line, V3 p) {
  const V3 axis = line.to - line.from;
  const float span = dot(axis, axis);
  // Clamping keeps the nearest point on the line between its ends. From (0, 0, 0) to (0, 10, 0),
  // the point (3, 12, 0) gives t = 1.2, cut to 1, and a distance of about 3.6 from the end. A line
  // without length counts as a point.
  const float t = span > 0.0f ? std::clamp(dot(p - line.from, axis) / span, 0.0f, 1.0f) : 0.0f;
  return length(p - (line.from + axis * t));
}

// Up to four bones of the lines, the nearest weighing most; the weights
// fall off with the distance beyond the nearest line's, are sorted largest
// first and sum to one. Unused influences name bone 0 with weight 0.
void weigh(const std::vector<Line>& lines, V3 p, std::uint8_t bones[kInfluences],
           float weights[kInfluences]) {
  std::vector<std::pair<float, int>> ranked;
  float nearest = 1e30f;
  for (const Line& line : lines) nearest = std::min(nearest, distanceTo(line, p));
  for (const Line& line : lines) {
    // Measuring from the nearest line gives that line exactly 1, so the total cannot shrink to
    // zero far away from the bones. Distances of 2 and 3.5 give 1 and 0.37, which end as weights
    // of 0.73 and 0.27.
    ranked.push_back({std::exp(-(distanceTo(line, p) - nearest) / kBlendDistance), line.bone});
  }
  // Stable, so bones of equal weight keep the order of the lines and the output does not depend on
  // the sort.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& l, const auto& r) { return l.first > r.first; });
  ranked.resize(std::min<std::size_t>(ranked.size(), kInfluences));
  float total = 0.0f;
  for (const auto& entry : ranked) total += entry.first;
  // With two bones, one that is 5.9 units farther than the nearest has 0.0196 against a limit of
  // 0.0204 and is dropped.
  const float least = kSmallestWeight * total;
  ranked.erase(std::remove_if(ranked.begin(), ranked.end(),
                              [least](const auto& entry) { return entry.first < least; }),
               ranked.end());
  // Summed again after the small ones are gone, so that the remaining weights add up to one.
  total = 0.0f;
  for (const auto& entry : ranked) total += entry.first;
  for (int i = 0; i < kInfluences; ++i) {
    const bool used = i < static_cast<int>(ranked.size());
    // The index fits a byte because makeSoldier refuses bones of the body beyond 255.
    bones[i] = used ? static_cast<std::uint8_t>(ranked[i].second) : 0;
    weights[i] = used ? ranked[i].first / total : 0.0f;
  }
}

// The axes across a capsule along d: u nearest model x (z when d runs along
// x), v = d x u, so that (u, v, d) is right-handed.
void acrossAxes(V3 d, V3& u, V3& v) {
  // A hint almost parallel to d would leave next to nothing once its share along d is removed,
  // hence the switch to z. For an upright capsule u is x and v is -z, so ru is the width and rv
  // the depth.
  const V3 hint = std::fabs(d.x) > 0.9f ? V3{0, 0, 1} : V3{1, 0, 0};
  u = normalised(hint - d * dot(hint, d));
  v = cross(d, u);
}

// Appends capsules to a mesh it does not own. It keeps references to the mesh and the detail, so
// both must outlive it, and the mesh needs one texture set from the start.
class Builder {
 public:
  Builder(MeshTable& mesh, const SoldierDetail& detail) : m_mesh(mesh), m_detail(detail) {}

  // A closed capsule: a pole, rings from cap to cap, a pole. The seam
  // column repeats the first one's positions exactly, so that welding
  // closes it.
  void Capsule(V3 a, V3 b, float ru, float rv, float taper, const std::vector<Line>& lines) {
    // The two ends must be different points: without a direction there is no cross-section to
    // build.
    const V3 d = normalised(b - a);
    V3 u, v;
    acrossAxes(d, u, v);
    const float span = length(b - a);
    // Counts the rings strictly between the two rims. A span of 10 with a spacing of 4 gives
    // ceil(2.5) - 1 = 2 rings, 3.33 apart.
    const int straight = std::max(0, static_cast<int>(std::ceil(span / m_detail.ringSpacing)) - 1);
    const int capRings = std::max(1, m_detail.capRings);
    struct Ring {
      // The radii are kept apart from scale because the normal needs them unshrunk, while the
      // position uses their product.
      float along, scale, ru, rv, nd;  // nd: the normal's share along d
    };
    std::vector<Ring> rings;
    // The caps reach out along the axis by the smaller radius, so a flat part such as a hand does
    // not get a long bulge at its ends.
    const float capA = std::min(ru, rv), capB = capA * taper;
    // Starts at 1 because the pole is a single vertex added separately, and ends at a right angle,
    // which is the rim at a. Two cap rings lie at 45 and 90 degrees.
    for (int k = 1; k <= capRings; ++k) {
      const float theta = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(capRings);
      rings.push_back({-capA * std::cos(theta), std::sin(theta), ru, rv, -std::cos(theta) / capA});
    }
    for (int k = 1; k <= straight; ++k) {
      // Leaves out 0 and 1, where the caps already have their rims. With two rings and a taper of
      // 0.7, f is 1/3 and 2/3 and the radii shrink to 0.9 and 0.8.
      const float f = static_cast<float>(k) / static_cast<float>(straight + 1);
      const float s = 1.0f + (taper - 1.0f) * f;
      rings.push_back({span * f, 1.0f, ru * s, rv * s, 0.0f});
    }
    // Counts down, so the rings go on from the rim at b towards the pole. The index loops join
    // neighbours in this list and need that order.
    for (int k = capRings; k >= 1; --k) {
      const float theta = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(capRings);
      rings.push_back({span + capB * std::cos(theta), std::sin(theta), ru * taper, rv * taper,
                       std::cos(theta) / capB});
    }

    const std::uint32_t segments = static_cast<std::uint32_t>(std::max(3, m_detail.segments));
    const std::uint32_t bottom = Add(a - d * capA, d * -1.0f, 0.5f, 0.0f, lines);
    // Taken after the bottom pole, so it is the first vertex of the first ring.
    const std::uint32_t first = m_mesh.VertexCount();
    for (std::size_t r = 0; r < rings.size(); ++r) {
      const Ring& ring = rings[r];
      const float tv = static_cast<float>(r + 1) / static_cast<float>(rings.size() + 1);
      for (std::uint32_t i = 0; i <= segments; ++i) {
        // The remainder makes the last column's angle exactly 0 again; a rounded full turn would
        // give slightly different positions and leave the seam open to welding.
        const float phi = 2.0f * kPi * static_cast<float>(i % segments) / static_cast<float>(segments);
        const float c = std::cos(phi), s = std::sin(phi);
        const V3 p = a + d * ring.along + u * (ring.ru * ring.scale * c) + v * (ring.rv * ring.scale * s);
        // The normal of an ellipsoid: each component of the position divided by its radius
        // squared. With radii 6.5 and 4 at 45 degrees this gives 0.109 along u and 0.177 along v,
        // so it leans to the narrow side.
        const V3 n = u * (ring.scale * c / ring.ru) + v * (ring.scale * s / ring.rv) + d * ring.nd;
        Add(p, normalised(n), static_cast<float>(i) / static_cast<float>(segments), tv, lines);
      }
    }
    const std::uint32_t top = Add(b + d * capB, d, 0.5f, 1.0f, lines);

    // Counter-clockwise seen from outside.
    const std::uint32_t row = segments + 1;
    // The first vertex of the last ring, where the upper fan starts.
    const std::uint32_t last = first + row * static_cast<std::uint32_t>(rings.size() - 1);
    for (std::uint32_t i = 0; i < segments; ++i) {
      // The fans at the two poles run in opposite directions, since one is seen from below and the
      // other from above.
      m_mesh.indices.insert(m_mesh.indices.end(), {bottom, first + i + 1, first + i});
      m_mesh.indices.insert(m_mesh.indices.end(), {last + i, last + i + 1, top});
    }
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r) {
      for (std::uint32_t i = 0; i < segments; ++i) {
        const std::uint32_t p = first + r * row + i, q = p + row;
        // Six rings of eight segments make 2 + 6 * 9 = 56 vertices and, with the fans, 2 * 8 * 6 =
        // 96 triangles.
        m_mesh.indices.insert(m_mesh.indices.end(), {p, p + 1, q + 1, p, q + 1, q});
      }
    }
  }

 private:
  // Extends the vertex arrays together, which keeps them one entry per vertex, and returns the new
  // index. The weights come from the vertex's place in the reference pose.
  std::uint32_t Add(V3 p, V3 n, float tu, float tv, const std::vector<Line>& lines) {
    m_mesh.positions.insert(m_mesh.positions.end(), {p.x, p.y, p.z});
    m_mesh.normals.insert(m_mesh.normals.end(), {n.x, n.y, n.z});
    m_mesh.texCoords[0].insert(m_mesh.texCoords[0].end(), {tu, tv});
    std::uint8_t bones[kInfluences];
    float weights[kInfluences];
    weigh(lines, p, bones, weights);
    m_mesh.bones.insert(m_mesh.bones.end(), bones, bones + kInfluences);
    m_mesh.weights.insert(m_mesh.weights.end(), weights, weights + kInfluences);
    return m_mesh.VertexCount() - 1;
  }

  MeshTable& m_mesh;
  const SoldierDetail& m_detail;
};

}  // namespace

bool makeSoldier(const std::string& skin, const SoldierDetail& detail, MeshTable& out,
                 std::string& error) {
  RestPose rest;
  if (!rest.Read(skin, error)) return false;
  const auto bone = [&](const char* name) {
    const int index = rest.Find(name);
    // Callers need just return false, as the reason is already set. When several names are looked
    // up in a row, a later miss replaces the message of an earlier one.
    if (index < 0) error = std::string("the skeleton has no bone \"") + name + "\"";
    return index;
  };
  std::vector<Line> lines;
  // Resolves the rifle's line too, so the skeleton needs the rifle bones even when the rifle is
  // not built.
  for (const BoneLine& line : kLines) {
    const int index = bone(line.bone), from = bone(line.from), to = bone(line.to);
    if (index < 0 || from < 0 || to < 0) return false;
    if (index > 255) {
      error = "a bone of the body lies beyond index 255";
      return false;
    }
    lines.push_back({index, rest.Position(from), rest.Position(to)});
  }

  MeshTable mesh;
  mesh.texCoords.resize(1);
  mesh.influences = kInfluences;
  Builder builder(mesh, detail);
  const auto build = [&](const Part& part) {
    const int a = bone(part.a.bone), b = bone(part.b.bone);
    if (a < 0 || b < 0) return false;
    // Limits the weights to the part's own bones; otherwise a vertex of one leg could follow the
    // other merely because it is close.
    std::vector<Line> near;
    for (const char* name : part.bones) {
      if (!name) continue;
      const int index = bone(name);
      if (index < 0) return false;
      for (const Line& line : lines) {
        if (line.bone == index) near.push_back(line);
      }
    }
    // Goes by the part's start: the neck ends at the head but starts below it, so it is scaled by
    // girth.
    const bool isHead = std::string(part.a.bone) == "Bip001 Head";
    const float scale =
        part.group == Group::kRifle ? 1.0f : (isHead ? detail.head : detail.girth);
    // Scaling changes the radii alone. The ends stay on the skeleton, so a stouter soldier keeps
    // his height along the bones and still fits the animation.
    builder.Capsule(rest.Position(a) + part.a.offset, rest.Position(b) + part.b.offset,
                    part.ru * scale, part.rv * scale, part.taper, near);
    return true;
  };
  // The parts of a sub-mesh, in table order, from the end of the last one.
  const auto subMesh = [&](const char* material, auto wanted) {
    const std::uint32_t firstVertex = mesh.VertexCount();
    const auto firstIndex = static_cast<std::uint32_t>(mesh.indices.size());
    for (const Part& part : kParts) {
      if (wanted(part.group) && !build(part)) return false;
    }
    mesh.subMeshes.push_back({material, firstVertex, mesh.VertexCount() - firstVertex, firstIndex,
                              static_cast<std::uint32_t>(mesh.indices.size()) - firstIndex});
    return true;
  };
  const auto shown = [&](Group group) { return group != Group::kRifle || detail.rifle; };
  const bool built =
      detail.teamPart
          ? subMesh(detail.bodyMaterial, [&](Group g) { return g != Group::kTeam && shown(g); }) &&
                subMesh(detail.teamMaterial, [](Group g) { return g == Group::kTeam; })
          : subMesh(detail.bodyMaterial, shown);
  if (!built) return false;
  mesh.skin = skin;
  // Handed over last, so a failure above leaves the caller's table as it was.
  out = std::move(mesh);
  return true;
}

}  // namespace vorskmesh
