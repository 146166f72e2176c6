/*
 * Checks how movie paths are cleaned up, looked up and built. The registry maps a path to an
 * entry, the loader turns a found entry into a definition, and the definition creates the movie
 * instance. Imports take another way: the loader asks its URL builder, if one is set, where the
 * file is.
 */
#include "platform/uikit/MoviePath.h"

#include <gtest/gtest.h>

#include "platform/uikit/Loader.h"
#include "platform/uikit/Movie.h"
#include "platform/uikit/MovieRegistry.h"

namespace {

TEST(UiKitPath, RemovesDotDotSegments) {
  // Input, then expected result. A "/.." takes the segment before it away only from position 3 on:
  // in "a/b/../c" it stands at 3, so "/b/.." goes and "a/c" is left.
  const std::pair<const char*, const char*> cases[] = {
      {"a/b/../c", "a/c"},
      {"QVLInterfaces/HJ_HUD/../Common/Common.swf", "QVLInterfaces/Common/Common.swf"},
      {"ab/../c", "ab/../c"},  // at position 2: stays
      {"/../x", "/../x"},
      {"abc/../d", "/d"},      // no '/' before it: from the start
      {"a/b/../../c", "a/../c"},  // right after another "/..": stays
      {"plain/path.gfx", "plain/path.gfx"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(uikit::removeDotDotSegments(c.first), c.second) << c.first;
}

TEST(UiKitPath, RegistryFindsPathsWhateverTheirCase) {
  uikit::MovieRegistry registry;
  uikit::MovieEntry entry;
  entry.factory = [] { return std::make_unique<uikit::Movie>(); };
  registry.Register("QVLInterfaces/HJ_HUD/MainHUD.gfx", entry);
  EXPECT_NE(registry.Find("qvlinterfaces\\hj_hud\\mainhud.GFX"), nullptr);
  EXPECT_NE(registry.Find("QVLInterfaces/Other/../HJ_HUD/MainHUD.gfx"), nullptr);
  EXPECT_EQ(registry.Find("QVLInterfaces/HJ_HUD/Missing.gfx"), nullptr);

  uikit::Loader loader(registry);
  EXPECT_EQ(loader.CreateMovie("QVLInterfaces/HJ_HUD/Missing.gfx"), nullptr);
  auto def = loader.CreateMovie("QVLINTERFACES/HJ_HUD/MAINHUD.GFX");
  ASSERT_NE(def, nullptr);
  // The entry names no size, so 960 by 544 are the defaults.
  EXPECT_EQ(def->GetWidth(), 960);
  EXPECT_EQ(def->GetHeight(), 544);
  auto movie = def->CreateInstance();
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->GetLoader(), &loader);
  // The loader asks the registry on each call, so the path is gone even while def and movie live
  // on.
  registry.Unregister("qvlinterfaces/hj_hud/mainhud.gfx");
  EXPECT_EQ(loader.CreateMovie("QVLInterfaces/HJ_HUD/MainHUD.gfx"), nullptr);
}

TEST(UiKitPath, ImportsGoThroughTheUrlBuilder) {
  struct FontFolderBuilder : uikit::UrlBuilder {
    std::string BuildUrl(const Location& location) override {
      // Redirects one file, and only when it is imported.
      if (location.use == kImport && location.fileName == "gfxfontlib.gfx") {
        return "QVLInterfaces/gfxFontLib/" + location.fileName;
      }
      return DefaultUrl(location);
    }
  };
  uikit::MovieRegistry registry;
  uikit::Loader loader(registry);
  EXPECT_EQ(loader.ResolveImport("QVLInterfaces/HJ_HUD/", "x.swf"), "QVLInterfaces/HJ_HUD/x.swf");
  loader.SetUrlBuilder(std::make_shared<FontFolderBuilder>());
  EXPECT_EQ(loader.ResolveImport("QVLInterfaces/HJ_HUD/", "gfxfontlib.gfx"),
            "QVLInterfaces/gfxFontLib/gfxfontlib.gfx");
}

}  // namespace
