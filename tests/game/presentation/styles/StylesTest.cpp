/*
 * Loads a small style XML through a recording element factory and checks how entries merge, which
 * style a situation picks, and when colours and element effects take hold. Text goes in through
 * LoadText, FindOrCreate yields a style, Apply sets its colours, and a later Update or FireAll
 * turns its elements into effects. The factory adds one string per created effect to a vector
 * owned by the fixture, so a test can read both the number and the order of creations.
 */
#include "game/presentation/styles/VisualStyles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "game/presentation/scene/GameRenderView.h"
#include "tests/game/presentation/EffectTestSupport.h"

namespace {

// Halvane occurs twice, so four entries give three styles. Of its six elements three count:
// WallGlass, the first Triggers and the SkyDome. Fountain is skipped, and the Distance without a
// Path stops the reading before the last Triggers.
const char* const kFixture = R"(<?xml version="1.0"?>
<Styles>
  <Style Name="Halvane">
    <Atmosphere>
      <AmbientLight R="0.3" G="0.4" B="0.5"/>
      <ColoursPaused>
        <Correction Saturation="0.5" Brightness="0.9" Contrast="1.1" Hue="0.2"/>
      </ColoursPaused>
    </Atmosphere>
    <Elements>
      <Element Type="WallGlass">
        <Floor><Room1 R="0.1" G="0.2" B="0.3"/></Floor>
      </Element>
      <Element Type="Fountain"/>
      <Element Type="Triggers"/>
    </Elements>
  </Style>
  <Style Name="Sunset">
    <Atmosphere>
      <Fog Near="10" Far="20" R="1" B="1"/>
    </Atmosphere>
  </Style>
  <Style Name="Halvane">
    <Elements>
      <Element Type="SkyDome" Path="Meshes/Dome.qvlmesh"/>
      <Element Type="Distance"/>
      <Element Type="Triggers"/>
    </Elements>
  </Style>
  <Style Name="Dark"/>
</Styles>
)";

// An effect that lives until it is killed.
class StyleEffect : public qvl::VfxInstance_c {
 public:
  void OnRelease() override {}
  void OnKill() override {}
};

// Makes an effect for every element and notes which.
class NotedEffects : public StyleElementEffects_c {
 public:
  // Keeps a reference, not a copy, so the vector has to outlive this object.
  explicit NotedEffects(std::vector<std::string>& made) : m_made(made) {}
  qvl::VfxInstance_c* CreateSkyDome(const char* path) override { return note("dome " + std::string(path)); }
  // Notes floor[1][2] and floor[0][0], cut to three characters. Room1 with B 0.3 becomes
  // "0.300000" and then "0.3", which shows that the colour landed in row 1; row 0 has no entry in
  // the fixture and shows the default 1.0.
  qvl::VfxInstance_c* CreateWalls(const float floor[3][3]) override {
    return note("walls " + std::to_string(floor[1][2]).substr(0, 3) + " " +
                std::to_string(floor[0][0]).substr(0, 3));
  }
  qvl::VfxInstance_c* CreatePlinth(const StyleMeshItem_s&) override { return note("plinth"); }
  qvl::VfxInstance_c* CreateZoneDisplay() override { return note("zones"); }

 private:
  qvl::VfxInstance_c* note(const std::string& what) {
    m_made.push_back(what);
    return new StyleEffect;
  }
  std::vector<std::string>& m_made;
};

class StylesTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    view = std::make_unique<GameRenderView_c>();
    styles = std::make_unique<VisualStyles_c>(std::make_unique<NotedEffects>(made));
    styles->LoadText(kFixture, "styles.xml");
  }
  // The explicit resets fix the order. Left to the destructor, made would go first, being declared
  // last, while styles still held a factory that refers to it.
  void TearDown() override {
    styles.reset();
    view.reset();
    EffectTest::TearDown();
  }

  std::unique_ptr<GameRenderView_c> view;
  std::unique_ptr<VisualStyles_c> styles;
  std::vector<std::string> made;
};

TEST_F(StylesTest, EntriesOfOneNameFillOneStyleAndAnUnknownElementIsSkipped) {
  ASSERT_EQ(styles->GetStyles().size(), 3u);
  EXPECT_STREQ(styles->GetStyles()[0]->GetName().Text(), "Halvane");
  EXPECT_STREQ(styles->GetStyles()[1]->GetName().Text(), "Sunset");
  VisualStyle_c* halvane = styles->FindOrCreate("Halvane");
  EXPECT_EQ(halvane, styles->GetStyles()[0]);
  // Walls and zones of the first entry, the dome of the second; the
  // "Distance" without a path ends the second entry's list.
  ASSERT_EQ(halvane->GetElements().size(), 3u);
  EXPECT_FLOAT_EQ(halvane->GetAmbient()[1], 0.4f);
  EXPECT_FLOAT_EQ(halvane->GetColours(1).saturation, 0.5f);
  EXPECT_FLOAT_EQ(halvane->GetColours(1).hue, 0.2f);
  // The playing set keeps the neutral values.
  EXPECT_FLOAT_EQ(halvane->GetColours(0).brightness, 1.0f);
  EXPECT_FLOAT_EQ(halvane->GetColours(0).tintAlpha, 1.0f);
  // A missing required value reads as 0; the optional alpha keeps 0.
  const VisualStyle_c::Fog_s& fog = styles->FindOrCreate("Sunset")->GetFog();
  EXPECT_FLOAT_EQ(fog.farDistance, 20.0f);
  EXPECT_FLOAT_EQ(fog.colour[1], 0.0f);
  EXPECT_FLOAT_EQ(fog.colour[2], 1.0f);
  // A style without an atmosphere keeps the initial lights.
  const VisualStyle_c* dark = styles->FindOrCreate("Dark");
  EXPECT_FLOAT_EQ(dark->GetAmbient()[0], 0.1f);
  EXPECT_FLOAT_EQ(dark->GetLight(1).direction[0], -0.707f);
}

TEST_F(StylesTest, TheChoiceFollowsTheSituation) {
  const struct {
    std::int32_t index;
    const char* name;
  } indices[] = {{0, "Halvane"}, {6, "Halvane"}, {7, "Halvane"}, {-1, "Halvane"},
                 {1, "Forest"},  {3, "Sunset"},  {5, "Dark"}};
  for (const auto& c : indices) EXPECT_STREQ(VisualStyles_c::StyleNameOfIndex(c.index), c.name);

  StyleSituation_s online;
  // Three inputs compete here: for match type 3 the level's index 2 (Storm) wins over the
  // preferred index 4 (Firestorm), and a map preview or a tutorial overrides both.
  online.matchType = 3;
  online.levelStyleIndex = 2;
  online.preferredStyleIndex = 4;
  EXPECT_STREQ(VisualStyles_c::ChooseStyleName(online), "Storm");
  StyleSituation_s preview = online;
  preview.mapPreview = true;
  EXPECT_STREQ(VisualStyles_c::ChooseStyleName(preview), "MapPreview");
  StyleSituation_s tutorial = online;
  tutorial.inTutorial = true;
  EXPECT_STREQ(VisualStyles_c::ChooseStyleName(tutorial), "Halvane");
  // With the default match type the preferred index decides until a tutorial style index is set: 4
  // gives Firestorm, then 1 gives Forest.
  StyleSituation_s skirmish;
  skirmish.preferredStyleIndex = 4;
  EXPECT_STREQ(VisualStyles_c::ChooseStyleName(skirmish), "Firestorm");
  skirmish.tutorialStyleIndex = 1;
  EXPECT_STREQ(VisualStyles_c::ChooseStyleName(skirmish), "Forest");
  StyleSituation_s mission;
  // A mission without a style name yields null, not a default name, so a caller has to check
  // before using the text.
  mission.matchType = 1;
  mission.hasMissionManager = true;
  EXPECT_EQ(VisualStyles_c::ChooseStyleName(mission), nullptr);  // the file's first
  mission.missionStyleName = "Sunset";
  EXPECT_STREQ(VisualStyles_c::ChooseStyleName(mission), "Sunset");
}

TEST_F(StylesTest, AStyleChosenButNotInTheFileIsMadeOnDemand) {
  // No text is loaded and no factory is passed. FindOrCreate adds the unknown name to the list, so
  // Apply gets a real style that simply has no elements.
  VisualStyles_c empty;
  empty.Apply(empty.FindOrCreate("MapPreview"));
  EXPECT_EQ(empty.GetVisualStyleNameHash(), qvl::hashFnv1String("MapPreview", qvl::kFnv1OffsetBasis));
  ASSERT_EQ(empty.GetStyles().size(), 1u);
  EXPECT_TRUE(empty.GetStyles()[0]->GetElements().empty());
}

TEST_F(StylesTest, ApplyingSetsTheColoursAndTheFirstUpdateFiresTheElements) {
  // Apply changes the colours and the name hash at once but makes no effects, so the background
  // still counts as uncovered until the first Update.
  styles->Apply(styles->FindOrCreate("Halvane"));
  EXPECT_EQ(styles->GetVisualStyleNameHash(), styles->GetStyles()[0]->GetName().Hash());
  // The paused colours show at once.
  EXPECT_FLOAT_EQ(view->GetSaturation(), 0.5f);
  EXPECT_FLOAT_EQ(view->GetBrightness(), 0.9f);
  EXPECT_TRUE(made.empty());
  EXPECT_FALSE(styles->IsBackgroundCovered());
  styles->Update(0.03f);
  // The sky dome covers the background: the scene need not clear it.
  EXPECT_TRUE(styles->IsBackgroundCovered());
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made[0], "walls 0.3 1.0");
  EXPECT_EQ(made[1], "zones");
  EXPECT_EQ(made[2], "dome Meshes/Dome.qvlmesh");
  styles->Update(0.03f);
  styles->FireAll();
  EXPECT_EQ(made.size(), 3u);
}

TEST_F(StylesTest, StopEndsTheFiredElementsEffects) {
  VisualStyle_c* halvane = styles->FindOrCreate("Halvane");
  styles->Apply(halvane);
  styles->FireAll();
  // The handles are taken before Stop because they turn empty when their effects end. The ASSERT
  // proves that they held something first, or finding them empty later would show nothing.
  std::vector<qvl::VfxHandle_c> handles;
  for (auto& element : halvane->GetElements()) handles.emplace_back(element->GetEffect());
  for (const qvl::VfxHandle_c& handle : handles) ASSERT_FALSE(handle.IsEmpty());
  styles->Stop();
  for (const qvl::VfxHandle_c& handle : handles) EXPECT_TRUE(handle.IsEmpty());
  EXPECT_EQ(styles->GetVisualStyleNameHash(), 0u);
  EXPECT_FALSE(styles->IsBackgroundCovered());
  // The next match's style spawns one walls effect and one zone display.
  made.clear();
  // Stop also lets the elements fire again, so the same three come back. Clearing made beforehand
  // keeps the count at 3 and not 6.
  styles->Apply(halvane);
  styles->FireAll();
  EXPECT_EQ(made.size(), 3u);
}

TEST_F(StylesTest, AMalformedFileAddsNoStyles) {
  VisualStyles_c broken;
  // The text ends with both tags still open, and the entry begun in it is not kept. Null text is
  // accepted and adds nothing.
  broken.LoadText("<Styles><Style Name=\"Halvane\">", "broken.xml");
  broken.LoadText(nullptr, "none.xml");
  EXPECT_TRUE(broken.GetStyles().empty());
}

}  // namespace
