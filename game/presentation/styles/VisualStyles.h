// VisualStyles_c: the view's visual styles, read from the styles file, and
// the one a match uses. Applying a style sets the lights, fog and colour
// correction; its elements are spawned by the updates that follow (or all
// at once by FireAll) and ended by Stop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/presentation/scene/ViewStyles.h"
#include "game/presentation/styles/StyleElementEffects.h"
#include "game/presentation/styles/VisualStyle.h"

// What the style choice depends on. The match fills its part; the campaign,
// a floor above, fills the rest through the hook the game sets.
struct StyleSituation_s {
  bool mapPreview = false;
  std::int32_t matchType = 0;
  // The theme of an online match's settings.
  std::int32_t levelStyleIndex = 0;
  bool hasMissionManager = false;
  // The current mission's style; null without a current mission.
  const char* missionStyleName = nullptr;
  bool inTutorial = false;
  bool demoEdition = false;
  // The style index of the running tutorial's list entry; -1 for none.
  std::int32_t tutorialStyleIndex = -1;
  std::int32_t preferredStyleIndex = 0;
};
using StyleSituationHook = void (*)(StyleSituation_s& situation);

class VisualStyles_c final : public ViewStyles_c {
 public:
  static constexpr const char* kFileName = "Missions/styles.xml";

  // The effects of the styles' elements; without them elements spawn
  // nothing.
  explicit VisualStyles_c(std::unique_ptr<StyleElementEffects_c> effects = nullptr);
  ~VisualStyles_c() override;

  // The style of an index: 1 "Forest", 2 "Storm", 3 "Sunset",
  // 4 "Firestorm", 5 "Dark", any other "Halvane".
  static const char* StyleNameOfIndex(std::int32_t index);
  // The name of the style for the situation; null for the file's first style.
  static const char* ChooseStyleName(const StyleSituation_s& situation);
  static void SetSituationHook(StyleSituationHook hook);

  // Names a file whose styles are read through the mount manager when a
  // style is first applied, adding to those there are (a start that shows no
  // match reads none); an unreadable or malformed file adds none.
  void Load(const char* fileName) override;
  // Reads the styles of a text in the file's format.
  void LoadText(const char* text, const char* fileName);
  VisualStyle_c* FindOrCreate(const char* name);
  VisualStyle_c* Find(std::uint32_t nameHash) const;
  const std::vector<VisualStyle_c*>& GetStyles() const { return m_list; }

  void ApplyCurrentStyle() override;
  // Makes the style current as ApplyCurrentStyle does.
  void Apply(VisualStyle_c* style);
  void Update(float clampedFrameSeconds) override;
  void FireAll() override;
  void Stop() override;
  std::uint32_t GetVisualStyleNameHash() const override;
  bool IsBackgroundCovered() const override;
  VisualStyle_c* GetCurrent() const { return m_current; }
  float GetElapsed() const { return m_elapsed; }

 private:
  void Fire(float upTo);
  void ReadUnreadFiles();

  std::unique_ptr<StyleElementEffects_c> m_effects;
  std::unordered_map<std::uint32_t, std::unique_ptr<VisualStyle_c>> m_styles;
  // File order; the map owns them.
  std::vector<VisualStyle_c*> m_list;
  std::vector<std::string> m_unreadFiles;
  VisualStyle_c* m_current = nullptr;
  float m_elapsed = 0.0f;
};
