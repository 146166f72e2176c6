/*
 * Checks the life of UI screens and the services their movies get: handles and reference counts,
 * loading, texts, sounds, pad state, fonts and file access. The fixture mounts a RAM file system
 * at "ui:" with one English text and registers a recording movie, whose log of set and invoke
 * lines shows what the engine told it. LoadedScreen creates and loads a screen, the system's
 * Update then steps it, and Fire calls from the movie into the engine. The pad override and the
 * sound callback are global, so TearDown puts them back.
 */
#include "engine/ui/ScaleformSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/system/Localisation.h"
#include "engine/ui/QVLGFxAdaptors.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/NullRuntime.h"
#include "platform/uikit/RecordingMovie.h"

namespace qvl {
namespace {

// A screen that counts its slots and keeps the calls it did not know.
class TestScreen_c : public QVLScaleformInterface_c {
 public:
  // The fixture registers its recording movie at this same path, which is how a load without a
  // path finds it.
  static inline const char* s_path = "QVLInterfaces/Test/Menu.gfx";
  int loaded = 0, inputs = 0, unloaded = 0, updates = 0;
  std::vector<std::uint32_t> unhandled;

 protected:
  const char* GetMoviePath() const override { return s_path; }
  void OnMovieLoaded() override { ++loaded; }
  void SetupInput() override { ++inputs; }
  void OnUnloaded() override { ++unloaded; }
  void OnUpdate(float) override { ++updates; }
  void OnUnhandledCallback(const char*, std::uint32_t hash, const uikit::Value*,
                           unsigned) override {
    // Keeps the hash alone, so the tests compare it with hashString of the name they fired.
    unhandled.push_back(hash);
  }
};

std::vector<std::string> g_sounds;
// The callback is a plain function pointer, so the names go to a global list that SetUp empties.
void recordSound(const char* name) { g_sounds.push_back(name); }

class ScaleformSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_mounts = MountManager_c::Create();
    m_mounts->Mount("ui:", &m_files, false);
    m_mounts->CreateDirectoryTree("ui:Language/en_GB");
    // After a header line, each text has its number in brackets, and that number is the hash of
    // its tag. A lookup by tag and one by number therefore reach the same entry.
    Write("ui:Language/main_en_GB.txt",
          "header\n[ " + std::to_string(hashString("STR_MENU_PAUSED")) + "] Paused\n");
    m_texts.SetBasePath("ui:Language");
    ASSERT_TRUE(m_texts.Init(LANGUAGE_EN_GB));
    // The function runs when a movie is made at this path, so m_movie stays null until a screen
    // has loaded and follows to the new movie after a reload.
    uikit::RecordingMovie::RegisterAt(m_registry, TestScreen_c::s_path,
                                      [this](uikit::RecordingMovie& m) { m_movie = &m; });
    m_system = ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    ASSERT_NE(m_system, nullptr);
    g_sounds.clear();
    setScaleformSoundCallback(&recordSound);
    // The first argument turns the override on, the second is the state it reports. The tests then
    // do not depend on a pad being plugged in.
    setPadConnectedOverride(true, false);
  }
  void TearDown() override {
    // Goes before the unmount and before the registry, which is a member and outlives this call.
    // m_movie must not be used after this.
    delete m_system;
    setScaleformSoundCallback(nullptr);
    setPadConnectedOverride(false, false);
    m_mounts->Unmount("ui:");
  }
  void Write(const char* path, const std::string& text) {
    Stream_c* out = m_mounts->OpenWrite(path, false, 0);
    ASSERT_NE(out, nullptr) << path;
    out->Write(text.data(), static_cast<std::int32_t>(text.size()));
    // The caller owns the stream, and deleting it finishes the file before anyone reads it back.
    delete out;
  }
  TestScreen_c* LoadedScreen(const char* name = "TestScreen") {
    TestScreen_c* screen = nullptr;
    m_system->CreateInterface(name, &screen);
    // A null path makes the screen use the one from GetMoviePath.
    EXPECT_TRUE(screen->Load(nullptr));
    return screen;
  }

  MountManager_c* m_mounts = nullptr;
  RamFileSystem_c m_files;
  Localisation_c m_texts;
  uikit::MovieRegistry m_registry;
  ScaleformSystem_c* m_system = nullptr;
  uikit::RecordingMovie* m_movie = nullptr;
};

TEST_F(ScaleformSystemTest, CreatingByNameTwiceSharesOneInterfaceUntilTheLastRelease) {
  TestScreen_c* first = nullptr;
  TestScreen_c* second = nullptr;
  const std::uint32_t handle = m_system->CreateInterface("HubInterface", &first);
  EXPECT_EQ(handle, hashString("HubInterface"));
  EXPECT_EQ(m_system->CreateInterface("HubInterface", &second), handle);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->GetRefCount(), 2);
  EXPECT_EQ(first->GetHandle(), handle);
  // Looking up with false takes no extra reference, since two releases are still enough below.
  EXPECT_EQ(m_system->GetInterface(handle, false), first);
  // True is returned just for the release that ends the interface: the first leaves one holder,
  // the second is the last, and the third finds nothing under the handle.
  EXPECT_FALSE(m_system->ReleaseHandle(handle));
  EXPECT_TRUE(m_system->ReleaseHandle(handle));
  EXPECT_FALSE(m_system->ReleaseHandle(handle));
  EXPECT_EQ(m_system->GetInterface(handle, false), nullptr);
  EXPECT_EQ(m_system->GetInterfaceCount(), 0);
}

TEST_F(ScaleformSystemTest, LoadRunsOnceAndAFailedLoadIsTriedAgain) {
  TestScreen_c* screen = LoadedScreen();
  EXPECT_EQ(screen->GetLoadState(), QVLScaleformInterface_c::kLoadRunning);
  EXPECT_EQ(screen->loaded, 1);
  EXPECT_EQ(screen->inputs, 1);
  ASSERT_NE(m_movie, nullptr);
  // The movie carries its interface as user data.
  EXPECT_EQ(m_movie->GetUserData(), screen);
  EXPECT_EQ(m_movie->GetBackgroundAlpha(), 0);
  EXPECT_EQ(m_movie->GetViewScaleMode(), uikit::ScaleMode::kExactFit);
  // The first frame (which publishes the platform) runs inside the load,
  // before tab navigation is turned off.
  std::vector<std::string> log = m_movie->LogLines();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "set root.tabEnabled = bool false");
  EXPECT_EQ(log.back(), "set root.tabChildren = bool false");
  EXPECT_TRUE(screen->Load(nullptr));
  // A second load of a running screen answers true without running the slots again.
  EXPECT_EQ(screen->loaded, 1);

  QVLScaleformInterface_c* missing = nullptr;
  m_system->CreateInterface("Missing", &missing);
  EXPECT_FALSE(missing->Load("QVLInterfaces/Test/Later.gfx"));
  // A failed load falls back to the starting state, so the same call can succeed once the movie is
  // registered.
  EXPECT_EQ(missing->GetLoadState(), QVLScaleformInterface_c::kLoadNone);
  uikit::RecordingMovie::RegisterAt(m_registry, "QVLInterfaces/Test/Later.gfx");
  EXPECT_TRUE(missing->Load("QVLInterfaces/Test/Later.gfx"));
  EXPECT_EQ(missing->GetLoadState(), QVLScaleformInterface_c::kLoadRunning);
  EXPECT_TRUE(missing->Load(nullptr));  // running: nothing changes

  // An unload asked for happens at the next update; a load brings it back.
  screen->Hide();
  // Only a request: the screen is taken down inside the next Update, and being hidden does not
  // keep it from that.
  screen->RequestUnload();
  m_system->Update(0.016f);
  EXPECT_EQ(screen->GetLoadState(), QVLScaleformInterface_c::kLoadUnloaded);
  EXPECT_EQ(screen->unloaded, 1);
  EXPECT_TRUE(screen->Load(nullptr));
  // A reload is a full one, so OnMovieLoaded runs a second time.
  EXPECT_EQ(screen->loaded, 2);
}

TEST_F(ScaleformSystemTest, CommonCallsPublishThePlatformPlaySoundsAndNameKeys) {
  LoadedScreen();  // the movie's first frame, run by the load, asks for the platform
  std::vector<std::string> log = m_movie->LogLines();
  // Keeps the platform lines at the head of the log. A shorter log would be padded with empty
  // strings and fail the comparison, which also fixes the order.
  log.resize(8);
  const std::vector<std::string> published = {
      "set qvl.Scaleform.getString = function",
      "set qvl.Scaleform.platform = uint 1",
      "set qvl.Scaleform.platformUsesTouch = bool false",
      "set qvl.Scaleform.platformUsesPad = bool false",
      "set qvl.Scaleform.platformPadConnected = bool false",
      "set qvl.Scaleform.platformUsesMouse = bool true",
      "set qvl.Scaleform.platformUsesKeyboard = bool true",
      "set qvl.Scaleform.swapActionButton = bool false",
  };
  EXPECT_EQ(log, published);

  EXPECT_EQ(m_movie->Fire(uikit::MovieScript::kButtonKeyNameCall, {uikit::Value("T")}).GetString(),
            "X");
  // A name without an entry gives an empty string until setButtonKeyName adds one.
  EXPECT_EQ(m_movie->Fire(uikit::MovieScript::kButtonKeyNameCall, {uikit::Value("Q9")}).GetString(),
            "");
  setButtonKeyName("Q9", "F9");
  EXPECT_EQ(m_movie->Fire(uikit::MovieScript::kButtonKeyNameCall, {uikit::Value("Q9")}).GetString(),
            "F9");
  m_movie->Fire(uikit::MovieScript::kPlaySoundCall, {uikit::Value("MenuClick")});
  // A number is no sound name, so the call plays nothing and the list below holds just the first
  // sound.
  m_movie->Fire(uikit::MovieScript::kPlaySoundCall, {uikit::Value(std::int32_t{3})});
  EXPECT_EQ(g_sounds, std::vector<std::string>{"MenuClick"});
  auto* screen = static_cast<TestScreen_c*>(m_system->GetInterface(hashString("TestScreen"), false));
  m_movie->Fire("somethingElse");
  // A name that is none of the common calls is passed on to the screen by its hash.
  EXPECT_EQ(screen->unhandled, std::vector<std::uint32_t>{hashString("somethingElse")});
  // An FSCommand reaches the interface with its text as one string.
  m_movie->RaiseFSCommand("fsCommand", "arg");
  EXPECT_EQ(screen->unhandled.back(), hashString("fsCommand"));
}

TEST_F(ScaleformSystemTest, GetStringFindsTextsByIdAndByTag) {
  LoadedScreen();
  m_movie->Advance(0);
  uikit::Value scaleform;
  ASSERT_TRUE(m_movie->GetVariable("qvl.Scaleform", scaleform));
  // A whole number is taken as the id and a string as a tag, with trailing carriage returns cut
  // off. Anything not found, or of another type such as 1.5, gives BAD_STR.
  const struct {
    uikit::Value arg;
    const char* text;
  } cases[] = {
      {uikit::Value(hashString("STR_MENU_PAUSED")), "Paused"},
      {uikit::Value("STR_MENU_PAUSED"), "Paused"},
      {uikit::Value("STR_MENU_PAUSED\r\r"), "Paused"},
      {uikit::Value("STR_NOT_THERE"), "BAD_STR"},
      {uikit::Value(1.5), "BAD_STR"},
  };
  for (const auto& c : cases) {
    uikit::Value result;
    // Called through the object published to the movie, the way its script would reach it.
    ASSERT_TRUE(scaleform.Invoke(*m_movie, "getString", &c.arg, 1, &result));
    EXPECT_EQ(result.GetString(), c.text) << c.arg.Describe();
  }
}

TEST_F(ScaleformSystemTest, PadChangesReachTheMovieOnceAndNotWhileInactive) {
  TestScreen_c* screen = LoadedScreen();
  m_movie->ClearLog();
  m_system->Update(0.016f);
  // An update without a change of the pad sends nothing to the movie.
  EXPECT_TRUE(m_movie->GetLog().empty());
  setPadConnectedOverride(true, true);
  m_system->Update(0.016f);
  m_system->Update(0.016f);
  // Two updates after the change make one call, since the state is sent only when it differs from
  // the last one sent.
  EXPECT_EQ(m_movie->LogLines(),
            std::vector<std::string>{"invoke qvl.Scaleform.SetPadConnected(bool true)"});
  EXPECT_EQ(screen->updates, 3);

  screen->Hide();
  const double time = m_movie->GetTime();
  setPadConnectedOverride(true, false);
  m_system->Update(0.016f);
  // A hidden screen stands still: its movie's time stops, OnUpdate is not run, and the new pad
  // state is not sent.
  EXPECT_EQ(m_movie->GetTime(), time);
  EXPECT_EQ(m_movie->GetLog().size(), 1u);
  EXPECT_EQ(screen->updates, 3);
}

TEST_F(ScaleformSystemTest, ShutdownReleasesByHandleAndHoldersKeepTheirInterfaces) {
  TestScreen_c* kept = LoadedScreen("Kept");
  kept->AddRef();  // another holder (a layer entry, the HUD)
  LoadedScreen("Dropped");
  m_system->Shutdown();
  EXPECT_EQ(m_system->GetInterfaceCount(), 0);
  EXPECT_EQ(m_system->GetInterface(hashString("Kept"), false), nullptr);
  // Two references less the system's one. Without the AddRef above the pointer would be dead by
  // now.
  EXPECT_EQ(kept->GetRefCount(), 1);
  EXPECT_TRUE(kept->Release());
}

TEST_F(ScaleformSystemTest, FontConfigReplacesItsMappingsAndFallsBackToBritishFonts) {
  Write("ui:GfxFontMapping.xml",
        "<FontConfig LibDir=\"QVLInterfaces/gfxFontLib/\">"
        "<Lang LangName=\"en_GB\">"
        "<Map MapName=\"$NormalFont\" SourceFontName=\"DejaVu Sans\" FontType=\"Normal\"/>"
        "<Map MapName=\"$BoldFont\" SourceFontName=\"DejaVu Sans Bold\" FontType=\"Fauxbold\" ScaleSize=\"0.9\"/>"
        "</Lang>"
        "<Lang LangName=\"xx_XX\"><Map MapName=\"$X\" SourceFontName=\"X\"/></Lang>"
        "<Lang LangName=\"ja_JP\"><Map MapName=\"$NormalFont\" SourceFontName=\"DejaVu Sans\" FontType=\"Bold\"/></Lang>"
        "</FontConfig>");
  ASSERT_TRUE(m_system->LoadFontConfig("ui:GfxFontMapping.xml"));
  // Loaded twice on purpose: with mappings added instead of replaced, English would hold four of
  // them and not two.
  ASSERT_TRUE(m_system->LoadFontConfig("ui:GfxFontMapping.xml"));
  const FontMappingFile_s& mapping = m_system->GetFontMapping();
  EXPECT_EQ(mapping.libDir, "QVLInterfaces/gfxFontLib/");
  // Language 0 is en_GB and 6 is ja_JP. The unknown xx_XX is passed over without failing the load.
  ASSERT_EQ(mapping.languages[0].size(), 2u);
  EXPECT_EQ(mapping.languages[0][1].flags, 8u);
  EXPECT_FLOAT_EQ(mapping.languages[0][1].scale, 0.9f);
  EXPECT_EQ(mapping.languages[6][0].flags, 16u);  // "Bold" is not "bold"
  EXPECT_FALSE(m_system->LoadFontConfig("ui:Missing.xml"));
  Write("ui:Broken.xml", "<FontConfig><Lang");
  EXPECT_FALSE(m_system->LoadFontConfig("ui:Broken.xml"));
  // Neither failed load has touched the mappings read before.
  EXPECT_EQ(m_system->GetFontMapping().languages[0].size(), 2u);

  uikit::MovieEntry british;
  british.fonts = {{"DejaVu Sans", "QVLInterfaces/gfxFontLib/DejaVuSans.ttf"}};
  m_registry.Register("QVLInterfaces/gfxFontLib/en_GB_Gfx_Lang.gfx", british);
  uikit::MovieEntry library;
  library.factory = [] { return std::make_unique<uikit::Movie>(); };
  m_registry.Register("QVLInterfaces/gfxFontLib/gfxfontlib.gfx", library);
  // Language 6 has no font movie registered, so the British one is used in its place.
  m_system->SelectFontConfig(6);
  ASSERT_NE(m_system->GetLanguageFontMovie(), nullptr);
  EXPECT_EQ(m_system->GetLanguageFontMovie()->GetPath(), "QVLInterfaces/gfxFontLib/en_GB_Gfx_Lang.gfx");
  const auto fontLibrary = m_system->GetFontLibraryMovie();
  ASSERT_NE(fontLibrary, nullptr);
  m_system->SelectFontConfig(2);
  // The font library movie is shared between languages: choosing another one keeps the same
  // object.
  EXPECT_EQ(m_system->GetFontLibraryMovie(), fontLibrary);
  const uikit::Loader& loader = *m_system->GetLoader();
  ASSERT_NE(loader.GetFontLibrary()->FindFace("DejaVu Sans"), nullptr);
  // The map is emptied with each choice, so mappings of the language before do not linger. The
  // face above is still found, as French falls back to the British fonts too.
  EXPECT_EQ(loader.GetFontMap()->GetCount(), 0u);  // French has no mappings here
  m_system->SelectFontConfig(0);
  ASSERT_NE(loader.GetFontMap()->Find("$BoldFont"), nullptr);
  EXPECT_EQ(loader.GetFontMap()->Find("$BoldFont")->sourceFont, "DejaVu Sans Bold");
}

TEST_F(ScaleformSystemTest, TranslatorReplacesOnlyDollarFieldsWithKnownTags) {
  QVLGFx_Translator_c translator;
  const struct {
    const char* name;
    const char* text;
    const char* shown;
  } cases[] = {
      {"$title", "STR_MENU_PAUSED", "Paused"},
      {"$title", "STR_MENU_PAUSED\r", "Paused"},
      {"title", "STR_MENU_PAUSED", "STR_MENU_PAUSED"},
      {"$title", "STR_", "STR_"},
      {"$title", "STR_UNKNOWN", "STR_UNKNOWN"},
      {"$title", "Paused", "Paused"},
  };
  for (const auto& c : cases) {
    std::string out;
    // The output is used only when Translate returns true. Otherwise the field keeps its own text,
    // which is what happens without a "$" name, without the STR_ prefix or with an unknown tag.
    const std::string shown = translator.Translate(c.name, c.text, out) ? out : c.text;
    EXPECT_EQ(shown, c.shown) << c.name << " " << c.text;
  }
}

TEST_F(ScaleformSystemTest, ImportsOfTheFontLibraryComeFromItsFolder) {
  std::string folder = "QVLInterfaces/gfxFontLib/";
  QVLGFx_URLBuilder builder(&folder);
  using L = uikit::UrlBuilder;
  // The font library's file name alone decides here: the importing movie's folder is ignored, with
  // either extension.
  EXPECT_EQ(builder.BuildUrl({L::kImport, "gfxfontlib.gfx", "QVLInterfaces/HJ_HUD/"}),
            "QVLInterfaces/gfxFontLib/gfxfontlib.gfx");
  EXPECT_EQ(builder.BuildUrl({L::kImport, "gfxfontlib.swf", "Elsewhere/"}),
            "QVLInterfaces/gfxFontLib/gfxfontlib.swf");
  // Other imports start from the importing movie's folder, and ".." takes one step back:
  // QVLInterfaces/HJ_HUD/ becomes QVLInterfaces/ before Common is added.
  EXPECT_EQ(builder.BuildUrl({L::kImport, "../Common/Common.swf", "QVLInterfaces/HJ_HUD/"}),
            "QVLInterfaces/Common/Common.swf");
  EXPECT_EQ(builder.BuildUrl({L::kRegular, "Menu.gfx", "QVLInterfaces/"}), "QVLInterfaces/Menu.gfx");
  EXPECT_EQ(builder.BuildUrl({L::kRegular, "QVLInterfaces/Menu.gfx", ""}), "QVLInterfaces/Menu.gfx");
}

TEST_F(ScaleformSystemTest, FilesReadThroughTheMountManagerWithoutDotDotSegments) {
  Write("ui:Language/face.bin", "abc");
  QVLGFx_FileOpener_c opener;
  // "en_GB/.." cancels out, which leaves ui:Language/face.bin, the path written above.
  auto file = opener.Open("ui:Language/en_GB/../face.bin");
  ASSERT_TRUE(file->IsValid());
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(file->ReadAll(bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
  auto missing = opener.Open("ui:none.bin");
  // Opening a missing file gives an object and not null, so callers have to ask IsValid. Length
  // and reads answer -1.
  EXPECT_FALSE(missing->IsValid());
  EXPECT_EQ(missing->GetLength(), -1);
  char c;
  EXPECT_EQ(missing->Read(&c, 1), -1);
}

// Stands outside the fixture, which would set up a system of its own with the full kit.
TEST(ScaleformSystemNullKitTest, TheNullKitMakesInterfacesThatLoadNothing) {
  ScaleformSystem_c* system = ScaleformSystem_c::Create(new uikit::NullRuntime());
  ASSERT_NE(system, nullptr);
  TestScreen_c* screen = nullptr;
  system->CreateInterface("Any", &screen);
  EXPECT_FALSE(screen->Load(nullptr));
  EXPECT_EQ(screen->GetLoadState(), QVLScaleformInterface_c::kLoadNone);
  // Drawing a screen that has no movie must do no harm.
  screen->Draw();
  delete system;
  // Deleting the system also clears the global instance, so another can be created afterwards.
  EXPECT_EQ(ScaleformSystem_c::GetInstance(), nullptr);
}

}  // namespace
}  // namespace qvl
