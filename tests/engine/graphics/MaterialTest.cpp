/*
 * Loads material files from a RAM file system and checks the render state, textures and shader
 * programs they produce. A test writes its files with Put, loads them by path and looks the
 * materials up by name; a look-up gives a reference the test has to release. The mount comes
 * before the graphics system, which looks for a material file of its own while it is being
 * created. Later tests go on to binding, where the recorder shows which constants a material
 * supplies.
 */
#include "engine/graphics/Material.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/LightingManager.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/ShadowMapComponent.h"
#include "engine/graphics/Texture.h"
#include "platform/gfx/NullDevice.h"

namespace qvl {
namespace {

// Binary mode keeps the bytes of texture files as they are. A file that cannot be opened gives an
// empty string, not an error.
std::string readSource(const std::string& path) {
  std::ifstream in(std::string(VORSK_SOURCE_DIR "/") + path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string readFixture(const char* name) {
  return readSource(std::string("tests/fixtures/gfx/textures/") + name);
}

class MaterialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = ConfigSystem_c::Create();
    resources = ResourceSystem_c::Create();
    MountManager_c::Create()->Mount("/", &files, true);
    // The three textures differ in what the tests need: plain colour, a cube map for reflections,
    // and DXT5, whose format alone turns blending on.
    Put("Textures/rock.dds", readFixture("a8r8g8b8.dds"));
    Put("Textures/sky.dds", readFixture("cube.dds"));
    Put("Textures/smoke.dds", readFixture("dxt5.dds"));
    graphics.reset(D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false)));
  }
  // The graphics system goes first, as it holds materials. The file system is a member, so it is
  // unmounted before the fixture is destroyed.
  void TearDown() override {
    graphics.reset();
    MountManager_c::GetInstance()->RemoveFileSystem(&files);
    resources->Shutdown();
    delete resources;
    config->Shutdown();
    delete config;
    // The skinning switch is static and outlasts the fixture. One test turns it off, so it is put
    // back for whichever test runs next.
    Material_c::SetGpuSkinning(true);
  }
  void Put(const std::string& path, const std::string& bytes) {
    // Makes the parent folders from the outside in: "Shaders/Materials/a.hlsl" needs "Shaders" and
    // then "Shaders/Materials". The last part is the file name and gets no folder.
    for (std::size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
      files.CreateDirectory(path.substr(0, slash).c_str());
    }
    std::unique_ptr<Stream_c> stream(files.OpenWrite(path.c_str(), false, 0));
    // Leaves only Put when it fails; the calling test runs on without the file.
    ASSERT_NE(stream, nullptr) << path;
    stream->Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  }
  // Loads one material from the text as "Textures/Props/<name>" and returns
  // it with one reference, or null when the file failed.
  Material_c* Load(const std::string& body, const char* name = "m") {
    Put("Textures/Props.qvlmtl", body);
    if (!LoadMaterialFile("Textures/Props.qvlmtl", nullptr, nullptr)) return nullptr;
    return FindMaterialResource((std::string("Textures/Props.qvlmtl/") + name).c_str());
  }
  // The name here has to match the one passed to Load, which looks the material up by it.
  static std::string Material(const std::string& children, const char* name = "m") {
    return std::string("<Material Name=\"") + name + "\">" + children + "</Material>";
  }
  // A program is named after both shader paths, joined by a bar and in lower case. The cast to
  // unsigned char is needed because std::tolower is undefined for negative values.
  static std::uint32_t ProgramHash(const char* vertex, const char* pixel) {
    std::string name = std::string("shaders/materials/") + vertex + "|shaders/materials/" + pixel;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return HashedName_c(name.c_str()).Hash();
  }
  // A missing program gives 0, so a comparison fails with a readable message instead of following
  // a null pointer.
  static std::uint32_t PassHash(const Material_c& material, int pass) {
    const ShaderProgram_c* program = material.GetShaderProgram(pass);
    return program ? program->GetName().Hash() : 0;
  }

  ConfigSystem_c* config = nullptr;
  ResourceSystem_c* resources = nullptr;
  RamFileSystem_c files;
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
};

TEST(MaterialRenderStateTest, EqualsComparesEveryFieldAndTheKeyFrames) {
  // Each case changes one field of a default state, so a field that Equals left out would show up
  // under its own label.
  const MaterialRenderState defaults;
  EXPECT_TRUE(defaults.Equals(MaterialRenderState()));
  const struct {
    const char* what;
    void (*change)(MaterialRenderState&);
  } cases[] = {
      {"a texture name", [](MaterialRenderState& s) { s.slots[8].textureName = HashedName_c("t"); }},
      {"a filter", [](MaterialRenderState& s) { s.slots[0].filterMip = 0; }},
      {"a colour", [](MaterialRenderState& s) { s.emissiveColour[3] = 0.5f; }},
      {"the blend", [](MaterialRenderState& s) { s.blendOpAlpha = 1; }},
      {"a flag", [](MaterialRenderState& s) { s.fullBright = true; }},
      {"the colour mask", [](MaterialRenderState& s) { s.colourMask = 7; }},
      {"a key frame more", [](MaterialRenderState& s) { s.keyFrames.push_back({{1, 0, 0, 0}}); }},
  };
  for (const auto& c : cases) {
    MaterialRenderState changed;
    c.change(changed);
    EXPECT_FALSE(defaults.Equals(changed)) << c.what;
    // Asked in both directions, since a comparison that walks only its own key frames could miss a
    // longer list on the other side.
    EXPECT_FALSE(changed.Equals(defaults)) << c.what;
  }
  MaterialRenderState a;
  MaterialRenderState b;
  a.keyFrames.push_back({{1, 0, 0.5f, 0}});
  b.keyFrames.push_back({{1, 0, 0.25f, 0}});
  EXPECT_FALSE(a.Equals(b)) << "key frames of the same count and other contents";
  // With that one value made equal, the states match again: key frames are compared by value, not
  // by identity.
  b.keyFrames[0].values[2] = 0.5f;
  EXPECT_TRUE(a.Equals(b));
}

TEST_F(MaterialTest, BlendingFollowsTheAlphaAndTheBlendElement) {
  struct Case {
    const char* children;
    bool alphaBlend, zWrites, transparent;
    std::int32_t source, dest, sourceAlpha, destAlpha;
  };
  // The factor numbers can be read off the named cases: SrcAlpha is 4, One is 1 and Zero is 0.
  // Blending that comes from the opacity or the texture turns depth writes off, while an explicit
  // AlphaBlend keeps them on. An empty AlphaBlend switches blending off, yet One with Zero spelled
  // out leaves it on, although the colour factors are the same.
  const Case cases[] = {
      // Without "AlphaBlend" an opacity below 1 blends over what is drawn.
      {"<Diffuse><Colour R=\"1\" G=\"1\" B=\"1\" A=\"0.5\"/></Diffuse>", true, false, true, 4, 5,
       0, 5},
      // So does a DXT5 diffuse texture.
      {"<Diffuse><Texture Name=\"smoke.tga\"/></Diffuse>", true, false, true, 4, 5, 0, 5},
      {"<AlphaBlend/>", false, true, false, 1, 0, 1, 0},
      // The alpha factors default to the colour ones.
      {"<AlphaBlend Source=\"SrcAlpha\" Dest=\"One\"/>", true, true, true, 4, 1, 4, 1},
      {"<AlphaBlend Source=\"One\" Dest=\"Zero\" AlphaDest=\"One\"/>", true, true, true, 1, 0, 1,
       1},
  };
  int index = 0;
  for (const Case& c : cases) {
    // Each case gets a name of its own, from "m0" on, so that it does not find the material of the
    // case before.
    const std::string name = "m" + std::to_string(index++);
    Material_c* material = Load(Material(c.children, name.c_str()), name.c_str());
    ASSERT_NE(material, nullptr) << c.children;
    const MaterialRenderState& state = material->GetRenderState();
    EXPECT_EQ(state.alphaBlend, c.alphaBlend) << c.children;
    EXPECT_EQ(state.zWrites, c.zWrites) << c.children;
    EXPECT_EQ(state.transparent, c.transparent) << c.children;
    EXPECT_EQ(state.blendSource, c.source) << c.children;
    EXPECT_EQ(state.blendDest, c.dest) << c.children;
    EXPECT_EQ(state.blendSourceAlpha, c.sourceAlpha) << c.children;
    EXPECT_EQ(state.blendDestAlpha, c.destAlpha) << c.children;
    // Gives back the look-up's reference only; the material stays in the name table.
    material->Release();
  }
}

TEST_F(MaterialTest, ChannelsFillColoursTexturesAndFactors) {
  Material_c* material = Load(Material(
      "<Specular><Colour R=\"0\" G=\"0\" B=\"0\"/><Power Value=\"0\"/></Specular>"
      "<Diffuse><Texture Name=\"rock.tga\"><AddressMode U=\"Wrap\"/>"
      "<FilterMode Min=\"Point\" Mag=\"Bogus\"/></Texture></Diffuse>"
      "<Reflect><Texture Name=\"rock.tga\"/><Amount Value=\"0.5\"/></Reflect>"
      "<Unknown Value=\"1\"/><FullBright Value=\"0\"/><ReceivesPointLights/>"
      "<UVAnimation><KeyFrame U=\"0.5\"/><KeyFrame Rotate=\"1.5707964\"/></UVAnimation>"));
  ASSERT_NE(material, nullptr);
  const MaterialRenderState& state = material->GetRenderState();
  // The texture's path defaults to the file's folder, with ".dds".
  ASSERT_NE(material->GetTexture(0), nullptr);
  EXPECT_EQ(material->GetTexture(0)->GetName().Hash(), HashedName_c("Textures/rock.dds").Hash());
  // U is set to Wrap, which reads 0, and V is left out and keeps the default 1. The unknown filter
  // name "Bogus" does not fail the load, unlike the unknown address mode in the error test.
  EXPECT_EQ(state.slots[0].addressU, 0);
  EXPECT_EQ(state.slots[0].addressV, 1);
  EXPECT_EQ(state.slots[0].filterMin, 1);
  EXPECT_EQ(state.slots[0].filterMag, 3);
  EXPECT_EQ(state.slots[0].filterMip, 2);
  // A reflection texture that is not a cube map is dropped.
  EXPECT_EQ(material->GetTexture(5), nullptr);
  // Bit i stands for texture slot i. Only the diffuse slot 0 is filled, as the dropped reflection
  // texture leaves bit 5 clear.
  EXPECT_EQ(state.textureMask, 1u);
  // The amount still applies although the texture was dropped.
  EXPECT_FLOAT_EQ(state.reflectionColour[1], 0.5f);
  // A power of 0 in the file is replaced by 80.
  EXPECT_EQ(state.specularPower, 80.0f);
  EXPECT_EQ(state.specularColour[3], 0.0f);
  // An empty element switches its flag on, and a missing one leaves it off, as with the shadows
  // below.
  EXPECT_TRUE(state.receivesPointLights);
  EXPECT_FALSE(state.receivesShadows);
  ASSERT_EQ(state.keyFrames.size(), 2u);
  EXPECT_EQ(state.keyFrames[0].values[2], 0.5f);
  // A quarter turn puts minus its sine, -1, into element 1, while U goes to element 2 as in the
  // key frame before.
  EXPECT_NEAR(state.keyFrames[1].values[1], -1.0f, 1e-6f);
  // No "Shaders": no programs.
  EXPECT_EQ(material->GetShaderProgram(0), nullptr);
  material->Release();

  Material_c* sky = Load(Material("<Reflect><Texture Name=\"sky.dds\"/></Reflect>", "sky"), "sky");
  ASSERT_NE(sky, nullptr);
  EXPECT_NE(sky->GetTexture(5), nullptr);
  EXPECT_EQ(sky->GetRenderState().textureMask, 1u << 5);
  sky->Release();
}

TEST_F(MaterialTest, ErrorsFailTheFileAndKeepWhatWasMadeBefore) {
  struct Case {
    const char* text;
    bool firstKept;
  };
  // In the first three cases the text parses and material "a" is finished before "b" or the
  // nameless one fails. In the last the tags do not match, so not even "a" is made.
  const Case cases[] = {
      {"<Material Name=\"a\"/><Material Name=\"b\"><Diffuse><Texture Name=\"rock.tga\">"
       "<AddressMode U=\"Mirror\"/></Texture></Diffuse></Material>",
       true},
      {"<Material Name=\"a\"/><Material Name=\"b\"><Shaders><PixelShader Name=\"p\"/>"
       "</Shaders></Material>",
       true},
      {"<Material Name=\"a\"/><Material/>", true},
      {"<Material Name=\"a\"><Diffuse></Material>", false},
  };
  int index = 0;
  for (const Case& c : cases) {
    // A new file name per case keeps the look-up of "a" from finding the one made by an earlier
    // case.
    const std::string base = "Broken" + std::to_string(index++);
    Put(base, c.text);
    MaterialSet_t set;
    EXPECT_FALSE(LoadMaterialFile(base.c_str(), nullptr, &set)) << c.text;
    Material_c* first = FindMaterialResource((base + "/a").c_str());
    EXPECT_EQ(first != nullptr, c.firstKept) << c.text;
    // The set receives its materials as they are made, so it can hold one even though the call
    // returned false. The caller has to release it in that case too.
    EXPECT_EQ(set.Count(), c.firstKept ? 1 : 0) << c.text;
    if (first) first->Release();
    ReleaseMaterialSet(set);
  }
  EXPECT_FALSE(LoadMaterialFile("Absent.qvlmtl", nullptr, nullptr));
}

TEST_F(MaterialTest, AFileLoadedTwiceMakesEachMaterialOnce) {
  Put("Units/Soldier.qvlmtl", Material("", "body") + Material("", "head"));
  MaterialSet_t first, second;
  ASSERT_TRUE(LoadMaterialFile("Units/Soldier.qvlmtl", "Units/Soldier", &first));
  // The second load meets both names in the table again and puts the existing materials into its
  // set instead of making new ones.
  ASSERT_TRUE(LoadMaterialFile("Units/Soldier.qvlmtl", "Units/Soldier", &second));
  ASSERT_EQ(second.Count(), 2);
  // A set is keyed by the hash of the bare name, the table by the name with its "Units/Soldier"
  // prefix.
  const std::uint32_t body = HashedName_c("body").Hash();
  Material_c* registered = FindMaterialResource("Units/Soldier/body");
  EXPECT_EQ(first.Find(body)->value, registered);
  EXPECT_EQ(second.Find(body)->value, registered);
  // The name table, the two sets and this look-up.
  EXPECT_EQ(registered->GetRefCount(), 4);
  registered->Release();
  ReleaseMaterialSet(first);
  ReleaseMaterialSet(second);
  EXPECT_EQ(first.Count(), 0);
}

TEST_F(MaterialTest, LoadFromFileCopiesTheFirstMaterialOfTheFile) {
  Put("Props/Crate.qvlmtl",
      Material("<Diffuse><Colour R=\"0.25\" G=\"0\" B=\"0\"/></Diffuse>", "zeta") +
          Material("<Diffuse><Colour R=\"0.75\" G=\"0\" B=\"0\"/></Diffuse>", "alpha"));
  Material_c* material = resources->CreateMaterial("crate");
  ASSERT_TRUE(material->LoadFromFile("Props/Crate.qvlmtl"));
  // "First" means file order: "zeta" with red 0.25 is taken, although "alpha" with 0.75 would come
  // first when sorted by name.
  EXPECT_EQ(material->GetRenderState().diffuseColour[0], 0.25f);
  // A failing file leaves the material as it was.
  EXPECT_FALSE(material->LoadFromFile("Props/Absent.qvlmtl"));
  EXPECT_EQ(material->GetRenderState().diffuseColour[0], 0.25f);
  material->Release();
}

TEST_F(MaterialTest, FeaturesNameTheShaders) {
  // The files hold an empty program, since only the names matter here. The shader names given in
  // the material are not among them: the programs are found by features instead.
  for (const char* file : {"vs_SkinNormalMap.hlsl", "ps_DiffuseMapNormalMap.hlsl",
                           "vs_SkinNormalMapLight1.hlsl", "ps_DiffuseMapNormalMapLight1.hlsl",
                           "vs_SkinNormalMapDeferred.hlsl", "ps_DiffuseMapNormalMapDeferred.hlsl",
                           "vs_Default.hlsl", "ps_Default.hlsl", "vs_Light1.hlsl",
                           "ps_SpecularLight1.hlsl", "ps_Specular.hlsl"}) {
    Put(std::string("Shaders/Materials/") + file, "void main() {}\n");
  }
  const std::string shaders =
      "<Shaders><PixelShader Name=\"ps_MeshTest.hlsl\"/>"
      "<VertexShader Name=\"vs_SkinnedMeshTest.hlsl\"/></Shaders>";
  // The black specular colour keeps "Specular" out of the expected pixel names. The plain material
  // below leaves specular at its default, and there the word appears.
  Material_c* skinned = Load(Material("<Diffuse><Texture Name=\"rock.tga\"/></Diffuse>"
                                      "<Specular><Colour R=\"0\" G=\"0\" B=\"0\"/></Specular>"
                                      "<Bump><Texture Name=\"rock.tga\"/></Bump>" +
                                      shaders));
  ASSERT_NE(skinned, nullptr);
  // The two stages list different features: the diffuse map shows only in the pixel name and
  // skinning only in the vertex name, while the normal map is in both.
  EXPECT_EQ(PassHash(*skinned, 0),
            ProgramHash("vs_SkinNormalMap.hlsl", "ps_DiffuseMapNormalMap.hlsl"));
  EXPECT_EQ(PassHash(*skinned, 1),
            ProgramHash("vs_SkinNormalMapLight1.hlsl", "ps_DiffuseMapNormalMapLight1.hlsl"));
  // The deferred scene pass draws the same features into the surface
  // targets.
  EXPECT_EQ(PassHash(*skinned, 6),
            ProgramHash("vs_SkinNormalMapDeferred.hlsl", "ps_DiffuseMapNormalMapDeferred.hlsl"));
  skinned->Release();

  // Without GPU skinning the vertex list stays empty; a plain specular
  // material then uses "Default" for pass 0 and the bare suffixes for the
  // lit passes.
  Material_c::SetGpuSkinning(false);
  Material_c* plain = Load(Material(shaders, "plain"), "plain");
  ASSERT_NE(plain, nullptr);
  // A stage without features reads "Default" in pass 0, but in pass 1 the suffix stands alone:
  // "vs_Light1", not "vs_DefaultLight1".
  EXPECT_EQ(PassHash(*plain, 0), ProgramHash("vs_Default.hlsl", "ps_Specular.hlsl"));
  EXPECT_EQ(PassHash(*plain, 1), ProgramHash("vs_Light1.hlsl", "ps_SpecularLight1.hlsl"));
  plain->Release();
}

TEST_F(MaterialTest, PassProgramsKnowTheLightingAndMaterialRegisters) {
  // The constants are declared in comment lines that the shader loader reads, so an empty main is
  // enough to give the program registers.
  Put("Shaders/vs_Lit.hlsl", "//@constant c24 float4 fogPlane\nvoid main() {}\n");
  Put("Shaders/ps_Lit.hlsl",
      "//@constant c17 float4 ambientLightColour\n//@constant c25 float4 hash=0x2fb27882\n"
      "void main() {}\n");
  Material_c* material = Load(Material(
      "<Shaders><PixelShader Name=\"ps_Lit.hlsl\"/><VertexShader Name=\"vs_Lit.hlsl\"/>"
      "</Shaders>"));
  ASSERT_NE(material, nullptr);
  const ShaderProgram_c* program = material->GetShaderProgram(0);
  ASSERT_NE(program, nullptr);
  const LightingManager_c* lighting = GraphicsSystem_c::GetLightingManager();
  ASSERT_NE(lighting, nullptr);
  // Element i of a stage's layouts is buffer i - 1.
  ASSERT_GE(program->GetVertexLayouts().Count(), 3);
  // By that rule element 2 is buffer 1 in the vertex stage, and elements 1 and 2 are buffers 0 and
  // 1 in the pixel stage. They are the buffers in which the lighting manager and the material
  // supply their constants, and equal hashes mean that both sides agree on the layout.
  EXPECT_EQ(program->GetVertexLayouts()[2].GetHash(), lighting->GetVertexLayout().GetHash());
  ASSERT_GE(program->GetPixelLayouts().Count(), 3);
  EXPECT_EQ(program->GetPixelLayouts()[1].GetHash(), lighting->GetPixelLayout().GetHash());
  EXPECT_EQ(program->GetPixelLayouts()[2].GetHash(), Material_c::GetPixelLayout().GetHash());
  material->Release();
}

TEST_F(MaterialTest, TheGraphicsFileGivesTheShadowMaterials) {
  // The set-up found no file of its own in this file system.
  EXPECT_EQ(graphics->GetShadowMaterial(), nullptr);
  // The file names two of the three shadow materials, so the skinned one has to stay null below.
  Put("Graphics.qvlmtl", Material("<Cull Mode=\"None\"/>", "shadowMaterial") +
                             Material("", "shadowCopyMaterial"));
  ASSERT_TRUE(graphics->LoadGraphicsMaterials("Graphics.qvlmtl"));
  Material_c* shadow = graphics->GetShadowMaterial();
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->GetName().Hash(), HashedName_c("Graphics/shadowMaterial").Hash());
  EXPECT_EQ(shadow->GetRenderState().cullMode, 0);
  EXPECT_NE(graphics->GetShadowCopyMaterial(), nullptr);
  EXPECT_EQ(graphics->GetSkinnedShadowMaterial(), nullptr);
  // The name table and the graphics system hold it.
  EXPECT_EQ(shadow->GetRefCount(), 2);

  // A broken file keeps what was loaded before.
  Put("Broken.qvlmtl", "<Material Name=\"skinnedshadowMaterial\"><Cull></Material>");
  EXPECT_FALSE(graphics->LoadGraphicsMaterials("Broken.qvlmtl"));
  EXPECT_EQ(graphics->GetShadowMaterial(), shadow);
  EXPECT_EQ(graphics->GetSkinnedShadowMaterial(), nullptr);

  // The program's own file names all three, and the clear material.
  Put("Graphics2.qvlmtl", readSource("data/Graphics.qvlmtl"));
  ASSERT_TRUE(graphics->LoadGraphicsMaterials("Graphics2.qvlmtl"));
  EXPECT_NE(graphics->GetSkinnedShadowMaterial(), nullptr);
  // The prefix is "Graphics" although this file is called Graphics2: it does not follow the file
  // name.
  Material_c* clear = FindMaterialResource("Graphics/shadowClearMaterial");
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->GetRenderState().zCompare, 7);
  clear->Release();
}

TEST_F(MaterialTest, TheCasterProgramsKnowTheShadowMapsConstants) {
  // These are the program's own shader sources, so a change to their constants that no longer fits
  // the casters' block fails here.
  for (const char* file : {"vs_Shadow.hlsl", "ps_Shadow.hlsl", "vs_SkinnedShadow.hlsl"}) {
    Put(std::string("Shaders/") + file, readSource(std::string("data/Shaders/") + file));
  }
  Put("Graphics.qvlmtl", readSource("data/Graphics.qvlmtl"));
  ASSERT_TRUE(graphics->LoadGraphicsMaterials("Graphics.qvlmtl"));
  ConstantBufferLayout_c caster;
  ShadowMapComponent_c::InitCasterLayout(caster);
  RenderInterface_c* recorder = GraphicsSystem_c::GetRenderInterface();
  for (Material_c* material :
       {graphics->GetShadowMaterial(), graphics->GetSkinnedShadowMaterial()}) {
    ASSERT_NE(material, nullptr);
    const ShaderProgram_c* program = material->GetShaderProgram(0);
    ASSERT_NE(program, nullptr);
    // Element 5 of the vertex layouts is buffer 4.
    ASSERT_GE(program->GetVertexLayouts().Count(), 6);
    EXPECT_EQ(program->GetVertexLayouts()[5].GetHash(), caster.GetHash());
    const ShaderParameter_c* matrix = program->FindParameterByName("shadowCasterMatrix");
    const ShaderParameter_c* bias = program->FindParameterByName("shadowDepthBias");
    ASSERT_NE(matrix, nullptr);
    ASSERT_NE(bias, nullptr);
    EXPECT_EQ(matrix->bufferIndex, 4);
    EXPECT_EQ(bias->bufferIndex, 4);
    // The bias follows a matrix of sixteen floats, 16 * 4 = 64 bytes. With another 16 bytes the
    // block comes to the 80 that are bound below.
    EXPECT_EQ(bias->byteOffset, 64);
    // With the material bound, its program's buffer 4 is the casters' block.
    material->Bind(0);
    EXPECT_NE(recorder->BindProgramVertexConstants(4, 80), nullptr);
    ASSERT_NE(recorder->GetVertexConstants(4).layout, nullptr);
    EXPECT_EQ(recorder->GetVertexConstants(4).layout->GetHash(), caster.GetHash());
  }
  // Drops the recorded binds before TearDown lets go of the materials they refer to.
  recorder->ResetCommands();
}

TEST_F(MaterialTest, BindPicksTheKeyFrameOfTheAnimationFrame) {
  Material_c* material = Load(Material(
      "<UVAnimation><KeyFrame U=\"0\"/><KeyFrame U=\"1\"/><KeyFrame U=\"2\"/></UVAnimation>"));
  ASSERT_NE(material, nullptr);
  // Binding a nameless copy also shows that CopyFrom brings the key frames along.
  Material_c* copy = resources->CreateMaterial(nullptr);
  copy->CopyFrom(*material);
  EXPECT_EQ(copy->GetRenderState().keyFrames.size(), 3u);
  RenderInterface_c* recorder = GraphicsSystem_c::GetRenderInterface();
  // The frame has to be set before Bind, which picks the key frame and records the constants in
  // one go.
  recorder->SetAnimationFrame(7.0f);
  copy->Bind(0);
  const auto* vertex = static_cast<const float*>(recorder->GetVertexConstants(5).data);
  ASSERT_NE(vertex, nullptr);
  // The last key frame closes the loop: frame 7 of three frames is 7 mod 2.
  EXPECT_EQ(vertex[6], 1.0f);
  recorder->ResetCommands();
  copy->Release();
  material->Release();
}

}  // namespace
}  // namespace qvl
