/*
 * Loads shaders by path and checks which text reaches the device: a precompiled container first,
 * then the source with its includes expanded, and at last the default shader. Further tests cover
 * the constant table and the sharing of linked programs. The fixture starts the engine's systems
 * over a null device, which keeps the text of its shaders. A test writes files below "memory:"
 * with Put, loads one through the resource interface, compares the text or the parameters, and
 * releases what it was given.
 */
#include "engine/graphics/D3DShaders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/D3DResources.h"
#include "platform/gfx/NullDevice.h"
#include "platform/gfx/ShaderCompiler.h"

namespace qvl {
namespace {

// Keeps the text the engine's passes hand the compile.
class ExpandingShader : public PixelShader_c {
 public:
  int GetTypeIndex() const override { return 0; }
  // Takes the place of the device compile. LoadSource calls it with the text left after its
  // include passes, and returning true lets the load succeed.
  bool Compile(const char* text, std::int32_t length) override {
    expanded.assign(text, static_cast<std::size_t>(length));
    return true;
  }
  std::string expanded;
};

class ShaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = ConfigSystem_c::Create();
    resources = ResourceSystem_c::Create();
    MountManager_c::Create()->Mount("/", &data, true);
    device = gfx::NullDevice::Create(false);
    // The graphics system is created last and destroyed first in TearDown, so the configuration,
    // the resources and the mounts outlast it.
    graphics.reset(D3DGraphicsSystem_c::Create(device));
    factory = GraphicsSystem_c::GetResourceInterface();
  }
  void TearDown() override {
    graphics.reset();
    // The file system is a member of the fixture and dies with it, so the mount manager has to let
    // go of its address first.
    MountManager_c::GetInstance()->RemoveFileSystem(&data);
    resources->Shutdown();
    delete resources;
    config->Shutdown();
    delete config;
  }
  static void Put(const std::string& path, const std::string& text) {
    // Creates the folders from the top down: "Shaders/deep/a.hlsl" makes "Shaders" and then
    // "Shaders/deep". A path without a slash makes none.
    for (std::size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
      MountManager_c::GetInstance()->CreateDirectory(("memory:" + path.substr(0, slash)).c_str());
    }
    // The stream is destroyed on return, so the file is complete before a test loads it.
    std::unique_ptr<Stream_c> stream(
        MountManager_c::GetInstance()->OpenWrite(("memory:" + path).c_str(), false, 0));
    // A fatal assertion leaves only this function, not the test that called it, and needs a void
    // return type.
    ASSERT_NE(stream, nullptr) << path;
    stream->Write(text.data(), static_cast<std::int32_t>(text.size()));
  }
  static std::string Memory(const std::string& path) { return "memory:" + path; }
  std::string DeviceText(Shader_c* shader) {
    // A shader that is not a D3DShaderBase_c, or a null one, gives an empty text here.
    const auto* d3d = dynamic_cast<const D3DShaderBase_c*>(shader);
    return d3d ? device->GetShaderText(d3d->GetDeviceShader()) : std::string();
  }
  // Compiles the source without an include service and returns the container's bytes. The string
  // may hold zero bytes, so it has to be handled by its size, as Put does.
  static std::string Container(const std::string& source, gfx::ShaderStage stage) {
    gfx::CompiledShader_s compiled;
    std::string error;
    EXPECT_TRUE(gfx::CompileShader(source, stage, nullptr, compiled, error)) << error;
    const std::vector<std::uint8_t> bytes = gfx::WriteShaderContainer(compiled);
    return std::string(bytes.begin(), bytes.end());
  }

  ConfigSystem_c* config = nullptr;
  ResourceSystem_c* resources = nullptr;
  Win7FileSystem_c data{VORSK_SOURCE_DIR "/data"};
  gfx::NullDevice* device = nullptr;  // owned by graphics
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  ResourceInterface_c* factory = nullptr;
};

TEST_F(ShaderTest, APrecompiledShaderIsTakenFirstAndARefusedOneFallsBackToTheSource) {
  Put("Shaders/vs_Only.cso", Container("// precompiled\n", gfx::ShaderStage::Vertex));
  // No vs_Only.hlsl was written, so this text can only come from the .cso of the same base name.
  VertexShader_c* only = factory->LoadVertexShader(Memory("Shaders/vs_Only.hlsl").c_str());
  EXPECT_NE(DeviceText(only).find("// precompiled"), std::string::npos);
  only->Release();

  struct Case {
    const char* name;
    std::string cso;
    int refused;
  };
  // Each container fails in its own way: a valid one that the device refuses, changed leading
  // bytes, the wrong stage, a file cut to 20 bytes, and bytes left over at the end.
  const Case cases[] = {
      {"Refused", Container("// precompiled\n", gfx::ShaderStage::Vertex), 1},
      {"Magic", "QVLX" + Container("// precompiled\n", gfx::ShaderStage::Vertex).substr(4), 0},
      {"Stage", Container("// precompiled\n", gfx::ShaderStage::Pixel), 0},
      {"Short", Container("//@constant c3 float4 tint\n", gfx::ShaderStage::Vertex).substr(0, 20),
       0},
      {"Trailing", Container("// precompiled\n", gfx::ShaderStage::Vertex) + "extra", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string base = std::string("Shaders/vs_") + c.name;
    Put(base + ".cso", c.cso);
    Put(base + ".hlsl", "// from source\n");
    // With a count of 1 the device refuses the precompiled shader and accepts the next one, which
    // is built from the source. The other cases pass 0, so there the container itself must be
    // turned down.
    device->RefuseNextShaders(c.refused);
    VertexShader_c* shader = factory->LoadVertexShader(Memory(base + ".hlsl").c_str());
    EXPECT_NE(DeviceText(shader).find("// from source"), std::string::npos);
    shader->Release();
  }
}

TEST_F(ShaderTest, ASourceWithoutIncludesIsCompiledExactlyAsRead) {
  const std::string source = "// plain\nvoid main() { gl_Position = vec4(0.0); }\n";
  Put("Shaders/vs_Plain.hlsl", source);
  VertexShader_c* shader = factory->LoadVertexShader(Memory("Shaders/vs_Plain.hlsl").c_str());
  // The text follows the prelude directly. The define is added only by a pass that found an
  // include, so none stands in front here.
  EXPECT_EQ(DeviceText(shader), gfx::ShaderPrelude(gfx::ShaderStage::Vertex) + source);
  shader->Release();
}

TEST_F(ShaderTest, IncludesAreExpandedFromTheShadersFolder) {
  Put("Shaders/sub/ps_Nest.hlsl", "A\n#include \"one.hlsl\"\nB #include \"x.hlsl\" #include \"y.hlsl\"\n");
  Put("Shaders/sub/one.hlsl", "one[#include \"two.hlsl\"]");
  Put("Shaders/sub/two.hlsl", "two");
  Put("Shaders/sub/x.hlsl", "x");
  Put("Shaders/sub/y.hlsl", "y");
  ExpandingShader shader;
  // The first pass puts in one.hlsl, x.hlsl and y.hlsl, which brings a new directive for two.hlsl
  // into the text; the second pass replaces that one. Directives in the middle of a line work too,
  // and the text around them stays.
  ASSERT_TRUE(shader.LoadSource(Memory("Shaders/sub/ps_Nest.hlsl").c_str(), 0));
  // Both passes found includes, so both put the define in front.
  EXPECT_EQ(shader.expanded,
            "#define QVL_WIN 1\r\n#define QVL_WIN 1\r\nA\none[two]\nB x y\n");

  // A directive without its closing quote is stepped past, and a missing
  // file drops its directive.
  Put("Shaders/ps_Open.hlsl", "#include \"gone.hlsl\" then #include \"never\n");
  ExpandingShader open;
  ASSERT_TRUE(open.LoadSource(Memory("Shaders/ps_Open.hlsl").c_str(), 0));
  // There is one define because only the first pass found a complete directive. The second met
  // just the unclosed one, which does not count.
  EXPECT_EQ(open.expanded, "#define QVL_WIN 1\r\n then #include \"never\n");
}

TEST_F(ShaderTest, IncludesBeyondTwoLevelsGoToTheServiceWithADepthLimit) {
  Put("Shaders/deep/a.hlsl", "#include \"b.hlsl\"");
  Put("Shaders/deep/b.hlsl", "#include \"c.hlsl\"");
  Put("Shaders/deep/c.hlsl", "// third level\n");
  Put("Shaders/deep/vs_Deep.hlsl", "#include \"a.hlsl\"\n");
  Put("Shaders/deep/self.hlsl", "#include \"self.hlsl\"");
  Put("Shaders/deep/vs_Self.hlsl", "#include \"self.hlsl\"\n");
  // The first pass turns the directive for a.hlsl into the one for b.hlsl, the second turns that
  // into the one for c.hlsl. This last one is left for the compile's include service.
  VertexShader_c* deep = factory->LoadVertexShader(Memory("Shaders/deep/vs_Deep.hlsl").c_str());
  EXPECT_NE(DeviceText(deep).find("// third level"), std::string::npos);
  deep->Release();
  VertexShader_c* defaults = factory->GetDefaultVertexShader();
  // The file includes itself, so after both passes a directive still remains and the service would
  // never reach an end. The depth limit fails the compile, and the load returns the default
  // shader.
  VertexShader_c* self = factory->LoadVertexShader(Memory("Shaders/deep/vs_Self.hlsl").c_str());
  EXPECT_EQ(self, defaults);
  self->Release();
  defaults->Release();
}

TEST_F(ShaderTest, TheConstantTableGivesFloatAndIntParametersAndSkipsSamplers) {
  Put("Shaders/vs_Table.hlsl",
      "//@constant c4 float tint\n"
      "//@constant i2 int4 counts\n"
      "//@constant s0 sampler2D diffuse\n"
      "//@constant c16 float4x4 hash=0x97ccb0e8\n");
  VertexShader_c* shader = factory->LoadVertexShader(Memory("Shaders/vs_Table.hlsl").c_str());
  const Vector_c<ShaderParameter_c*>& parameters = shader->GetParameters();
  // Four lines give three parameters: the sampler is left out, so the matrix moves up to index 2.
  ASSERT_EQ(parameters.Count(), 3);
  EXPECT_EQ(parameters[0]->valueType, ShaderParameter_c::kFloat);
  EXPECT_EQ(parameters[0]->componentCount, 1);
  // Register c4 times four floats is 16, even though the constant itself has a single component.
  EXPECT_EQ(parameters[0]->registerOffset, 16);
  EXPECT_EQ(parameters[1]->valueType, ShaderParameter_c::kInteger);
  EXPECT_EQ(parameters[1]->componentCount, 4);
  // A name given as hash= is taken as the hash value itself instead of being hashed as text.
  EXPECT_EQ(parameters[2]->name.Hash(), 0x97ccb0e8u);
  EXPECT_EQ(parameters[2]->componentCount, 4);
  EXPECT_EQ(parameters[2]->floatCount, 16);
  EXPECT_TRUE(parameters[2]->isVertex);
  shader->Release();
}

TEST_F(ShaderTest, AMissingOrBrokenShaderGivesTheDefaultWithOneMoreReference) {
  // The register letter q is unknown to the constant table, so this source exists but does not
  // compile.
  Put("Shaders/ps_Broken.hlsl", "//@constant q4 float4 nonsense\n");
  PixelShader_c* defaults = factory->GetDefaultPixelShader();
  ASSERT_NE(defaults, nullptr);
  // The default is a real shader on the device and not an empty object, so a program can still use
  // it.
  EXPECT_NE(dynamic_cast<D3DPixelShader_c*>(defaults)->GetDeviceShader(), 0u);
  for (const char* path : {"memory:Shaders/ps_Missing.hlsl", "memory:Shaders/ps_Broken.hlsl"}) {
    // Read again on each turn, since the load adds a reference and the Release below takes it
    // back. A caller can thus release any loaded shader in the same way, default or not.
    const std::int32_t before = defaults->GetRefCount();
    PixelShader_c* shader = factory->LoadPixelShader(path);
    EXPECT_EQ(shader, defaults) << path;
    EXPECT_EQ(defaults->GetRefCount(), before + 1);
    shader->Release();
  }
  defaults->Release();
}

TEST_F(ShaderTest, ProgramsAreSharedByTheirPathsWithoutRegardToCase) {
  ShaderProgram_c* program = factory->GetShaderProgram("Shaders/vs_MeshTest.hlsl",
                                                       "Shaders/ps_MeshTest.hlsl");
  ASSERT_NE(program, nullptr);
  ShaderProgram_c* same = factory->GetShaderProgram("SHADERS/VS_MESHTEST.HLSL",
                                                    "shaders/ps_meshtest.hlsl");
  // The same two paths change places, so a lookup that ignored which stage a path belongs to would
  // wrongly return the first program.
  ShaderProgram_c* swapped = factory->GetShaderProgram("Shaders/ps_MeshTest.hlsl",
                                                       "Shaders/vs_MeshTest.hlsl");
  EXPECT_EQ(program, same);
  EXPECT_NE(program, swapped);
  const auto* d3d = static_cast<const D3DShaderProgram_c*>(program);
  EXPECT_NE(d3d->GetDeviceVertexShader(), 0u);
  EXPECT_NE(d3d->GetDevicePixelShader(), 0u);
  // The view-projection moved into the global view layout.
  const ShaderParameter_c* viewProjection = program->FindParameter(0x97ccb0e8u);
  ASSERT_NE(viewProjection, nullptr);
  EXPECT_EQ(viewProjection->bufferIndex, 0);
  // Each call hands out a reference, even for a shared program, so the first program is released
  // twice.
  for (ShaderProgram_c* p : {program, same, swapped}) p->Release();
}

}  // namespace
}  // namespace qvl
