/*
 * Checks how an XML image list becomes name hashes with loaded images, first through
 * LoadVfxImageList and then through the effects system. The fixture mounts a texture folder as
 * "tex:", and FileText reads the list text from there. The last test points the effects system's
 * own setting at the same list and asks for its names back.
 */
#include "engine/graphics/VfxImageList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/VisualEffects.h"

namespace qvl {
namespace {

class VfxImageListTest : public ::testing::Test {
 protected:
  void SetUp() override { MountManager_c::Create()->Mount("tex:", &disk, true); }
  void TearDown() override { MountManager_c::GetInstance()->RemoveFileSystem(&disk); }

  // Gives "" when the read leaves the pointer null, so a missing fixture shows up as a failed
  // parse. The buffer belongs to the caller and is freed here once its text is copied.
  static std::string FileText(const char* name) {
    char* data = nullptr;
    MountManager_c::GetInstance()->ReadFile((std::string("tex:") + name).c_str(), &data, true);
    std::string text = data ? data : "";
    delete[] data;
    return text;
  }

  Win7FileSystem_c disk{VORSK_SOURCE_DIR "/tests/fixtures/gfx/textures"};
};

TEST_F(VfxImageListTest, KeepsTheTwentyFourAndThirtyTwoBitImagesOfCompleteEntries) {
  std::vector<VfxImageEntry_s> images;
  ASSERT_TRUE(LoadVfxImageList("effects.qvlimg", FileText("effects.qvlimg").c_str(), images));
  // Entries without "Name" or "Path", a 16-bit, a colour-mapped and a
  // missing image are skipped.
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].hash, hashFnv1String("Smoke", kFnv1OffsetBasis));
  EXPECT_EQ(images[1].hash, hashFnv1String("Spark", kFnv1OffsetBasis));
  for (const VfxImageEntry_s& entry : images) {
    EXPECT_EQ(entry.image->GetWidth(), 4);
    EXPECT_EQ(entry.image->GetPixelCount(), 16);
  }
  EXPECT_FALSE(images[0].image->HasAlpha());
  EXPECT_TRUE(images[1].image->HasAlpha());
}

TEST_F(VfxImageListTest, TextThatIsNotWellFormedXmlFailsTheList) {
  for (const std::string& text :
       {FileText("bad_unclosed.qvlimg"), std::string(""), std::string("<Image Name=\"Smoke\" Path=")}) {
    SCOPED_TRACE(text);
    std::vector<VfxImageEntry_s> images;
    EXPECT_FALSE(LoadVfxImageList("list.qvlimg", text.c_str(), images));
    EXPECT_TRUE(images.empty());
  }
}

TEST_F(VfxImageListTest, TheEffectsSystemEntersTheImagesOfItsList) {
  ConfigSystem_c* config = ConfigSystem_c::Create();
  // The setting has to be in place before CreateVisualEffects, because the images are expected to
  // be there as soon as that returns.
  config->GetString("VfxImageSrc", "VFX", "", true, true)->SetString("tex:effects.qvlimg");
  VisualEffects_c* effects = CreateVisualEffects(nullptr);
  // Adding a name already entered gives the loaded image's node and frees
  // the new image.
  VfxImageNode_c* smoke = effects->AddImageNode(hashFnv1String("Smoke", kFnv1OffsetBasis), new RgbaImage_c);
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->GetImage()->GetWidth(), 4);
  // "Mapped" was not entered from the list, so here the node keeps the image passed in, and the
  // test must not delete it.
  RgbaImage_c* fresh = new RgbaImage_c;
  EXPECT_EQ(effects->AddImageNode(hashFnv1String("Mapped", kFnv1OffsetBasis), fresh)->GetImage(), fresh);
  // The effects system goes before the configuration it was created under.
  delete effects;
  config->Shutdown();
  delete config;
}

}  // namespace
}  // namespace qvl
