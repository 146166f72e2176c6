// Reading ".qvlmtl" material files: XML text holding one or more top-level
// "Material" elements, each registered as the file's base name + "/" + its
// "Name".
#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/components/ResourceSystem.h"
#include "engine/core/string/Paths.h"
#include "engine/files/MountManager.h"
#include "engine/files/XmlHelper.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderStateNames.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureFormat.h"
#include "platform/os/DebugLog.h"

namespace qvl {
namespace {

// Ties an XML element name to a texture slot. Two elements may share a slot, as "Specular" and
// "SpecularMap" do with slot 1; the one later in the table is read last and overwrites what both
// set.
struct Channel_s {
  const char* element;
  std::int32_t slot;
};

// The channel elements in reading order, with the slot each fills.
constexpr Channel_s kChannels[] = {{"Diffuse", 0},  {"Specular", 1}, {"SpecularMap", 1},
                                   {"Emissive", 2}, {"Bump", 3},     {"GlossMap", 4},
                                   {"Reflect", 5},  {"Shadow", 7},   {"LightMap", 8}};

constexpr std::int32_t kSlotDiffuse = 0;
constexpr std::int32_t kSlotSpecular = 1;
constexpr std::int32_t kSlotEmissive = 2;
constexpr std::int32_t kSlotReflect = 5;
// The parse result that readTexture reports as an error.
constexpr std::int32_t kUnrecognisedMode = 3;
constexpr std::int32_t kAddressClamp = 1;
constexpr std::int32_t kBlendOne = 1;
constexpr std::int32_t kBlendZero = 0;

// The value of an int attribute as a switch: nonzero is on.
bool readSwitch(XmlHelper_c& reader, const char* element, bool current) {
  // A missing element keeps the current value, while an element without "Value" switches on.
  if (!reader.EnterChild(element)) return current;
  const bool on = reader.GetIntAttribute("Value", 1) != 0;
  reader.PopElement();
  return on;
}

// The value of a float attribute as a switch: above 0 is on.
bool readPositive(XmlHelper_c& reader, const char* element, float otherwise, bool current) {
  // The fallback decides what an element without "Value" means: LoadFromXml passes 1 for the
  // shadow and point-light switches, which turns them on, and 0 for full bright, which leaves it
  // off.
  if (!reader.EnterChild(element)) return current;
  const bool on = reader.GetFloatAttribute("Value", otherwise) > 0.0f;
  reader.PopElement();
  return on;
}

// Reads the "Material" elements in file order; the materials that count
// as loaded are appended to loaded, each with one reference.
bool loadMaterialList(const char* baseName, const char* text, MaterialSet_t* set,
                      std::vector<Material_c*>& loaded) {
  TiXmlDocument document;
  if (!parseXmlDocument(document, text)) {
    os::debugLogLine("material file %s: the XML does not parse", baseName);
    return false;
  }
  ResourceSystem_c* resources = ResourceSystem_c::GetInstance();
  XmlHelper_c reader(&document, baseName);
  while (reader.NextChild("Material")) {
    const char* name = reader.GetRequiredString("Name");
    // A material without a name cannot be registered, so reading ends here; those already in the
    // list stay there for the caller to release.
    if (!name) break;
    const std::string fullName = std::string(baseName) + "/" + name;
    Material_c* material = FindMaterialResource(fullName.c_str());
    // A material registered earlier counts as loaded without its element being read again, so
    // edits to the text do not reach it.
    bool counts = material != nullptr;
    if (!material && resources) {
      material = resources->CreateMaterial(fullName.c_str());
      // LoadFromXml answers for the reader as a whole, so a material with an error enters neither
      // the set nor the list.
      counts = material && material->LoadFromXml(reader);
    }
    if (material && counts) {
      if (set) {
        // The key is the bare name, without the base name. When a name occurs twice the later
        // material takes the entry; it is referenced before the old one is released because both
        // can be the same object.
        Material_c*& entry = (*set)[HashedName_c(name).Hash()];
        material->AddRef();
        if (entry) entry->Release();
        entry = material;
      }
      // This reference belongs to the list, apart from the set's, and the caller gives it up.
      material->AddRef();
      loaded.push_back(material);
    }
    // Gives back the reference that came from the lookup or the creation. The pointer is only
    // compared with null after this.
    if (material) material->Release();
    if (!material) reader.SetError("no resource system to create the material in");
    reader.PopElement();
  }
  if (!reader.IsOk()) {
    os::debugLogLine("material file %s: %s", baseName, reader.GetError());
    return false;
  }
  return true;
}

bool loadMaterialFileList(const char* path, const char* baseName, MaterialSet_t* set,
                          std::vector<Material_c*>& loaded) {
  MountManager_c* mounts = MountManager_c::GetInstance();
  char* text = nullptr;
  // An empty file counts as unreadable, because the read has to return more than 0.
  const bool read = mounts && mounts->ReadFile(path, &text, true) > 0;
  bool result = false;
  if (!read) {
    os::debugLogLine("material file %s: cannot be read", path);
  } else {
    // Without a base name the path itself becomes the prefix of the registered names.
    result = loadMaterialList(baseName ? baseName : path, text, set, loaded);
  }
  // The text buffer belongs to this function; after a failed read it may still be null, which
  // delete[] accepts.
  delete[] text;
  return result;
}

}  // namespace

void ReleaseMaterialSet(MaterialSet_t& set) {
  // References go first, and each slot is nulled so that no entry points to a material that may be
  // gone while the table is emptied.
  for (auto& slot : set) {
    if (slot.value) slot.value->Release();
    slot.value = nullptr;
  }
  // Erasing can invalidate the iterator, so each round starts again from begin().
  for (auto it = set.begin(); it != set.end(); it = set.begin()) set.Erase(&*it);
}

bool LoadMaterialsFromXml(const char* baseName, const char* text, MaterialSet_t* set) {
  std::vector<Material_c*> loaded;
  const bool result = loadMaterialList(baseName, text, set, loaded);
  // The list's references only had to last for the call. From here on the materials live by
  // references held elsewhere, such as the set's.
  for (Material_c* material : loaded) material->Release();
  return result;
}

bool LoadMaterialFile(const char* path, const char* baseName, MaterialSet_t* set) {
  std::vector<Material_c*> loaded;
  const bool result = loadMaterialFileList(path, baseName, set, loaded);
  for (Material_c* material : loaded) material->Release();
  return result;
}

Material_c* FindMaterialResource(const char* name) {
  ResourceSystem_c* resources = ResourceSystem_c::GetInstance();
  // The type index is -1 until SetTypeIndex has been called, and no lookup is possible before
  // that.
  if (!resources || Material_c::s_typeIndex < 0) return nullptr;
  return static_cast<Material_c*>(resources->GetResource(Material_c::s_typeIndex, name));
}

bool Material_c::LoadFromFile(const char* path) {
  std::vector<Material_c*> loaded;
  // The null base name registers the file's materials under its path, and the list keeps them
  // alive until the copy is made.
  bool result = loadMaterialFileList(path, nullptr, nullptr, loaded);
  // The first material of the file, in file order, becomes this one.
  if (result && !loaded.empty()) CopyFrom(*loaded.front());
  // A file that parses but holds no material is a failure too.
  if (loaded.empty()) result = false;
  for (Material_c* material : loaded) material->Release();
  return result;
}

namespace {

// Reads everything before it touches the material, so an error leaves the slot as it was.
void readTexture(Material_c& material, XmlHelper_c& reader, std::int32_t slot) {
  const char* name = reader.GetRequiredString("Name");
  // A texture without "Path" is looked for in the folder of the material file.
  const std::string folder = getDirectoryPart(reader.GetFileName()).Data();
  const std::string path = reader.GetStringAttribute("Path", folder.c_str());
  std::int32_t u = kAddressClamp;
  std::int32_t v = kAddressClamp;
  if (reader.EnterChild("AddressMode")) {
    u = ParseAddressMode(reader.GetStringAttribute("U", "Clamp"));
    v = ParseAddressMode(reader.GetStringAttribute("V", "Clamp"));
    if (u == kUnrecognisedMode || v == kUnrecognisedMode) {
      reader.SetError("Unrecognised texture address mode in material");
    }
    reader.PopElement();
  }
  std::int32_t filterMin = 2, filterMag = 2, filterMip = 2;
  if (reader.EnterChild("FilterMode")) {
    filterMin = ParseFilterMode(reader.GetStringAttribute("Min", "Linear"));
    filterMag = ParseFilterMode(reader.GetStringAttribute("Mag", "Linear"));
    filterMip = ParseFilterMode(reader.GetStringAttribute("Mip", "Linear"));
    if (filterMin == kUnrecognisedMode) {
      reader.SetError("Unrecognised texture filter mode in material");
    }
    reader.PopElement();
  }
  if (!reader.IsOk() || !name) return;
  // Path and name are joined without a separator, so a "Path" attribute has to end in its own
  // slash. The extension in the file is replaced: "Textures/" and "wall.tga" give
  // "Textures/wall.dds".
  const std::string file = stripFileExtension((path + name).c_str()).Data() + std::string(".dds");
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  Texture_c* texture = factory ? factory->LoadTexture(file.c_str(), true) : nullptr;
  // A texture that could not be loaded arrives as null and empties the slot, without a reader
  // error.
  material.SetTexture(slot, texture);
  // SetTexture took its own reference, so the one from loading is given back.
  if (texture) texture->Release();
  material.SetTextureAddressingModes(slot, u, v, kAddressClamp);
  // The setter takes mag before min, unlike the order in which they are read above.
  material.SetTextureFilteringModes(slot, filterMag, filterMin, filterMip);
}

void readChannel(Material_c& material, XmlHelper_c& reader, const Channel_s& channel) {
  MaterialRenderState& state = material.GetRenderState();
  const std::int32_t slot = channel.slot;
  if (reader.EnterChild("Colour")) {
    const float r = reader.GetRequiredFloat("R");
    const float g = reader.GetRequiredFloat("G");
    const float b = reader.GetRequiredFloat("B");
    // A diffuse colour without "A" is opaque. For specular the missing value becomes 0, which
    // makes Bind write the default fourth component.
    const float a = reader.GetFloatAttribute("A", slot == kSlotDiffuse ? 1.0f : 0.0f);
    if (reader.IsOk()) {
      if (slot == kSlotDiffuse) material.SetDiffuseColour(r, g, b, a);
      if (slot == kSlotSpecular) material.SetSpecularColour(r, g, b, a);
      if (slot == kSlotEmissive) material.SetEmissiveColour(r, g, b, a);
      if (slot == kSlotReflect) {
        state.reflectionColour[0] = r;
        state.reflectionColour[1] = g;
        state.reflectionColour[2] = b;
      }
    }
    reader.PopElement();
  }
  if (reader.EnterChild("Texture")) {
    readTexture(material, reader, slot);
    reader.PopElement();
  }
  if (slot == kSlotSpecular && reader.EnterChild("Power")) {
    const float power = reader.GetRequiredFloat("Value");
    // A power of zero or less is replaced by 80.
    if (reader.IsOk()) state.specularPower = power > 0.0f ? power : 80.0f;
    reader.PopElement();
  }
  if (slot == kSlotReflect) {
    if (reader.EnterChild("Amount")) {
      const float amount = reader.GetRequiredFloat("Value");
      if (reader.IsOk()) {
        // Read after "Colour", so an amount overrides it: 0.5 gives a reflection colour of 0.5,
        // 0.5, 0.5.
        for (float& component : state.reflectionColour) component = amount;
      }
      reader.PopElement();
    }
    // Reflections sample a cube map; any other texture is dropped.
    Texture_c* texture = material.GetTexture(kSlotReflect);
    if (texture && texture->GetKind() != Texture_c::kKindCube) {
      material.SetTexture(kSlotReflect, nullptr);
    }
  }
}

// Needs the diffuse colour and texture in place, since without an "AlphaBlend" element they decide
// whether the material blends.
void readBlending(Material_c& material, XmlHelper_c& reader) {
  MaterialRenderState& state = material.GetRenderState();
  if (reader.EnterChild("AlphaBlend")) {
    const char* source = reader.GetStringAttribute("Source", "One");
    const char* dest = reader.GetStringAttribute("Dest", "Zero");
    const std::int32_t s = ParseBlendFactor(source);
    const std::int32_t d = ParseBlendFactor(dest);
    // The alpha factors fall back to the names given for colour, so "Source" and "Dest" alone set
    // all four.
    const std::int32_t sa = ParseBlendFactor(reader.GetStringAttribute("AlphaSource", source));
    const std::int32_t da = ParseBlendFactor(reader.GetStringAttribute("AlphaDest", dest));
    state.blendOp = ParseBlendOp(reader.GetStringAttribute("Func", "Add"));
    state.blendOpAlpha = ParseBlendOp(reader.GetStringAttribute("AlphaFunc", "Add"));
    // One and Zero for both colour and alpha just replace the target, so blending stays off. This
    // is set before SetBlendModes, whose transparency update reads it.
    state.alphaBlend = !(s == kBlendOne && d == kBlendZero && sa == kBlendOne && da == kBlendZero);
    material.SetBlendModes(s, d, sa, da);
    reader.PopElement();
    return;
  }
  Texture_c* diffuse = material.GetTexture(kSlotDiffuse);
  const bool alphaTexture = diffuse && diffuse->GetFormat() == kFormatDXT5;
  if (state.diffuseColour[3] < 1.0f || alphaTexture) {
    // A translucent material does not hide what lies behind it in the depth buffer, unless a
    // "ZWrites" element read later turns writing on again.
    state.zWrites = false;
    state.alphaBlend = true;
    state.blendOp = 0;
    state.blendOpAlpha = 0;
    material.SetBlendModes(4, 5, 0, 5);
  }
}

void readShaders(Material_c& material, XmlHelper_c& reader) {
  if (!reader.EnterChild("Shaders")) return;
  std::string pixelName, pixelPath, vertexName, vertexPath;
  if (reader.RequireChild("PixelShader")) {
    const char* name = reader.GetRequiredString("Name");
    pixelName = name ? name : "";
    pixelPath = reader.GetStringAttribute("Path", "Shaders/");
    reader.PopElement();
  }
  if (reader.RequireChild("VertexShader")) {
    const char* name = reader.GetRequiredString("Name");
    vertexName = name ? name : "";
    vertexPath = reader.GetStringAttribute("Path", "Shaders/");
    reader.PopElement();
  }
  reader.PopElement();
  if (!reader.IsOk()) return;
  // This one pixel shader name asks for shaders chosen by the material's features, and its path is
  // then ignored. Any other name sets the given pair for pass 0 only.
  if (pixelName != "ps_MeshTest.hlsl") {
    material.SetPassShaders(0, (vertexPath + vertexName).c_str(), (pixelPath + pixelName).c_str());
  } else {
    // "Skin" is matched with its case anywhere in the vertex shader's name, and counts only while
    // GPU skinning is on.
    material.SelectFeatureShaders(Material_c::s_gpuSkinning &&
                                  vertexName.find("Skin") != std::string::npos);
  }
}

void readUvAnimation(Material_c& material, XmlHelper_c& reader) {
  if (!reader.EnterChild("UVAnimation")) return;
  std::vector<UvKeyFrame>& frames = material.GetRenderState().keyFrames;
  while (reader.NextChild("KeyFrame")) {
    const float u = reader.GetFloatAttribute("U", 0.0f);
    const float v = reader.GetFloatAttribute("V", 0.0f);
    const float rotate = reader.GetFloatAttribute("Rotate", 0.0f);
    // The angle is in radians. A rotation of 0 gives 1, 0, u, v, a plain shift. Frames are
    // appended to those the state already holds.
    frames.push_back({{std::cos(rotate), -std::sin(rotate), u, v}});
    reader.PopElement();
  }
  reader.PopElement();
}

}  // namespace

// Changes only what the element mentions, so a new material keeps its defaults elsewhere. The
// order matters: channels come before blending, which looks at the diffuse results, and the
// feature switches come before the shaders chosen by them.
bool Material_c::LoadFromXml(XmlHelper_c& reader) {
  MaterialRenderState& state = *m_renderState;
  for (const Channel_s& channel : kChannels) {
    if (!reader.EnterChild(channel.element)) continue;
    readChannel(*this, reader, channel);
    reader.PopElement();
  }
  readBlending(*this, reader);
  state.zEnable = readSwitch(reader, "ZEnable", state.zEnable);
  // Comes after the blending step so that an explicit element overrides the depth writes chosen
  // there.
  state.zWrites = readSwitch(reader, "ZWrites", state.zWrites);
  if (reader.EnterChild("ZCompare")) {
    state.zCompare = ParseCompareFunc(reader.GetStringAttribute("Mode", "Less"));
    reader.PopElement();
  }
  if (reader.EnterChild("Cull")) {
    state.cullMode = ParseCullMode(reader.GetStringAttribute("Mode", "CCW"));
    reader.PopElement();
  }
  state.receivesShadows = readPositive(reader, "ReceivesShadows", 1.0f, state.receivesShadows);
  state.receivesPointLights =
      readPositive(reader, "ReceivesPointLights", 1.0f, state.receivesPointLights);
  state.fullBright = readPositive(reader, "FullBright", 0.0f, state.fullBright);
  // Full bright wins over point lights even when the file asks for both, and has to be settled
  // before the shaders are selected.
  if (state.fullBright) state.receivesPointLights = false;
  readShaders(*this, reader);
  readUvAnimation(*this, reader);
  return reader.IsOk();
}

}  // namespace qvl
