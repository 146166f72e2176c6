/*
 * Builds the settings items from the saved preferences and the live engine state, applies changes
 * to them, and copies the result back into the preferences record. OnEnter fills the members first
 * and then has AddItems create the items from them. From then on ChangeOption is the way in for a
 * change: it writes the item's new value, updates the matching member for the switches without a
 * callback, and runs the item's callback, which reaches the audio, graphics or text system.
 * OnLeave gathers item values and members through SavedDiffers and writes the file if that reports
 * a change.
 */
#include "game/frontend/pages/OptionsPage.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Voice.h"
#include "engine/system/Localisation.h"
#include "engine/ui/QVLScaleformInterface.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/campaign/MissionManager.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/match/VorskManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/LocalisedTextRef.h"
#include "game/ui/PageContexts.h"
#include "platform/os/DebugLog.h"

namespace {

constexpr std::uint32_t kOptionsPage = 0xCC909E30u;
constexpr std::uint32_t kMainPage = 0x5040BCD7u;
constexpr std::uint32_t kLanguageNames = 0xD585D4D7u;
constexpr const char* kFontMapping = "QVLInterfaces/gfxFontLib/GfxFontMapping.xml";
// The sliders read and set their volumes through audio groups looked up by these exact names. A
// name that no group carries reads as full volume, and setting it does nothing.
constexpr const char* kMenuMusicGroup = "MENU MUSIC";
constexpr const char* kGameMusicGroup = "GAME MUSIC";
constexpr const char* kSfxGroup = "SFX";

// The group's volume; 1 without an audio device or such a group.
float groupVolume(const char* name) {
  qvl::AudioDevice_c* audio = qvl::AudioDevice_c::GetInstance();
  qvl::AudioRef_c<qvl::AudioGroup_c> group = audio ? audio->FindGroup(name) : qvl::AudioRef_c<qvl::AudioGroup_c>();
  return group ? group->GetVolume() : 1.0f;
}

}  // namespace

// A language choice is an index into m_languages, not a language number: index 1 stands for
// language 2, and language 1 is not offered.
OptionsPage::OptionsPage(PageManager_c* owner)
    : MenuPage_c(owner), m_returnPage(kMainPage), m_languages{0, 2, 3, 4, 5, 6} {
  if (qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance()) {
    // The modes keep the graphics system's order, because the display mode item's value is an
    // index into this list. Without a graphics system the list stays empty.
    for (int i = 0; i < graphics->GetDisplayModeCount(); ++i)
      m_displayModes.push_back(graphics->GetDisplayMode(i));
    m_fullScreen = graphics->IsFullScreen();
  }
}

void OptionsPage::OnEnter() {
  MenuPage_c::OnEnter();
  // Without such a context the return page keeps its earlier value, at first the main page.
  if (auto* context = dynamic_cast<ReturnPageContext_c*>(GetOwner()->GetPendingContext()))
    m_returnPage = context->returnPage;
  VorskManager* match = VorskManager::getInstance();
  const bool inMatch = match && match->inMatch;
  // Set for as long as the page is open; OnLeave clears it again.
  if (match) match->setSessionFlag(true);
  if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) {
    prefs->FinishPendingStep();
    prefs->ReadPrefVariables();
    const PrefsRecord& record = prefs->Prefs();
    m_unitMarkers = record.unitIndicators;
    m_hintsBar = record.hintsBar;
    m_padHints = record.padHints;
    // Without a display or texts the saved values stand for them.
    if (!qvl::GraphicsSystem_c::GetInstance()) m_fullScreen = record.fullScreen;
    m_language = static_cast<std::int32_t>(record.language);
  }
  // The language in use wins over the saved one read just above, so this has to come after the
  // preferences are read.
  if (const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance())
    m_language = texts->GetLanguage();
  // The items take their starting values from the members, so they are added only once all of
  // those are settled.
  AddItems(inMatch);
  if (SoundManager_c* sounds = SoundManager_c::GetInstance()) sounds->PlayMenuMusic(5000, 3000);
}

void OptionsPage::AddItems(bool inMatch) {
  const auto add = [this](std::uint32_t id, const std::string& label, std::int32_t kind,
                          float value, FrontEndPageItem::Callback_t callback) {
    FrontEndPageItem* item = AddItem(id, 0, label.c_str(), std::move(callback));
    item->kind = kind;
    item->value = value;
  };
  add(options_item::kMenuMusic, "STR_OPTION_MENU_MUSIC_VOLUME", FrontEndPageItem::kSlider,
      groupVolume(kMenuMusicGroup),
      [this](std::uint32_t, double value) { SetGroupVolume(kMenuMusicGroup, static_cast<float>(value)); });
  add(options_item::kGameMusic, "STR_OPTION_INGAME_MUSIC_VOLUME", FrontEndPageItem::kSlider,
      groupVolume(kGameMusicGroup),
      [this](std::uint32_t, double value) { SetGroupVolume(kGameMusicGroup, static_cast<float>(value)); });
  add(options_item::kSfx, "STR_OPTION_SFX_VOLUME", FrontEndPageItem::kSlider, groupVolume(kSfxGroup),
      [this](std::uint32_t, double value) {
        SetGroupVolume(kSfxGroup, static_cast<float>(value));
        PlaySfxPreview();
      });
  // The three switches from here on have no callback: ChangeOption copies their state into the
  // members itself.
  add(options_item::kUnitMarkers, "STR_OPTION_UNIT_MARKERS", FrontEndPageItem::kSwitch,
      m_unitMarkers ? 1.0f : 0.0f, nullptr);
  add(options_item::kHintsBar, "STR_OPTION_HINTS_BAR", FrontEndPageItem::kSwitch,
      m_hintsBar ? 1.0f : 0.0f, nullptr);
  add(options_item::kPadHints, "STR_PAD_HINTS", FrontEndPageItem::kSwitch, m_padHints ? 1.0f : 0.0f,
      nullptr);
  // During a match the display mode, full screen and language items do not exist. SavedDiffers
  // looks for the first two before it saves their values.
  if (inMatch) return;

  // The label carries the choices after the text's name, each opened by a colon, as in
  // "STR_OPTION_GAME_RES:1280 x 720 60 Hz:1920 x 1080 60 Hz". Their order is that of
  // m_displayModes, so the chosen index fits both.
  std::string modes = "STR_OPTION_GAME_RES";
  m_selectedDisplayMode = 0;
  int width = 0, height = 0, refresh = 0;
  if (const qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance())
    graphics->GetFullScreenMode(width, height, refresh);
  for (std::size_t i = 0; i < m_displayModes.size(); ++i) {
    const qvl::DisplayMode_s& mode = m_displayModes[i];
    char text[64];
    std::snprintf(text, sizeof text, ":%d x %d %d Hz", mode.width, mode.height, mode.refreshRate);
    modes += text;
    // When no mode equals the current full-screen one, index 0 stays selected.
    if (mode.width == width && mode.height == height && mode.refreshRate == refresh)
      m_selectedDisplayMode = static_cast<std::int32_t>(i);
  }
  add(options_item::kDisplayMode, modes, kChoice, static_cast<float>(m_selectedDisplayMode),
      [this](std::uint32_t, double value) { ApplyDisplayMode(static_cast<std::int32_t>(value)); });
  add(options_item::kFullScreen, "STR_OPTION_FULLSCREEN", FrontEndPageItem::kSwitch,
      m_fullScreen ? 1.0f : 0.0f,
      [this](std::uint32_t, double value) { ApplyFullScreen(value == 1.0); });
  // The item needs the position in the list, so language 3 gives index 2. A language outside the
  // list shows as index 0, while m_language keeps its real value.
  const auto position = std::find(m_languages.begin(), m_languages.end(), m_language);
  const float languageIndex =
      position == m_languages.end() ? 0.0f : static_cast<float>(position - m_languages.begin());
  add(options_item::kLanguage,
      "STR_OPTIONS_LANG:" + LocalisedTextRef{kLanguageNames, {}}.Resolve(), kChoice, languageIndex,
      [this](std::uint32_t, double value) { ApplyLanguage(static_cast<std::int32_t>(value)); });
}

void OptionsPage::ChangeOption(std::uint32_t id, std::int32_t instance, std::int32_t step) {
  FrontEndPageItem* item = FindItem(id, instance, false);
  if (!item) return;
  switch (id) {
    case options_item::kMenuMusic:
    case options_item::kGameMusic:
    case options_item::kSfx:
      // A step is one hundredth of the range, and the clamp holds the ends: 0.98 moved by 5 steps
      // gives 1.0, not 1.03.
      item->value = std::clamp(item->value + static_cast<float>(step) * 0.01f, 0.0f, 1.0f);
      break;
    case options_item::kUnitMarkers:
    case options_item::kHintsBar:
    case options_item::kPadHints: {
      // A switch flips whatever the step's size or sign. The exact comparison works because only 0
      // and 1 are stored in it.
      item->value = item->value == 1.0f ? 0.0f : 1.0f;
      const bool on = item->value == 1.0f;
      if (id == options_item::kUnitMarkers) m_unitMarkers = on;
      if (id == options_item::kHintsBar) m_hintsBar = on;
      if (id == options_item::kPadHints) {
        m_padHints = on;
        qvl::setPadConnectedOverride(true, on);
      }
      break;
    }
    case options_item::kFullScreen:
      // The remainder of a negative number is negative in C++, so 2 is added before the second
      // remainder. From 0 a step of -1 gives -1, then 1, then 1; a step of 2 leaves the value as
      // it was.
      item->value = static_cast<float>(((static_cast<std::int32_t>(item->value) + step) % 2 + 2) % 2);
      break;
    case options_item::kDisplayMode:
    case options_item::kLanguage:
      // Here the step is the chosen index itself, stored unchecked. The item's callback checks the
      // range and puts the old choice back if it is outside.
      item->value = static_cast<float>(step);
      break;
    default:
      break;
  }
  SetDirty(true);
  if (item->callback) item->callback(id, item->value);
}

void OptionsPage::SetGroupVolume(const char* name, float volume) {
  qvl::AudioDevice_c* audio = qvl::AudioDevice_c::GetInstance();
  if (!audio) return;
  if (qvl::AudioRef_c<qvl::AudioGroup_c> group = audio->FindGroup(name)) group->SetVolume(volume);
}

void OptionsPage::PlaySfxPreview() {
  // Ending the previous preview first keeps a dragged slider from piling up overlapping sounds.
  StopSfxPreview();
  SoundManager_c* sounds = SoundManager_c::GetInstance();
  m_preview = sounds ? sounds->PlayEffect({kSfxPreview}) : nullptr;
  m_previewGeneration = m_preview ? m_preview->GetGeneration() : 0;
}

void OptionsPage::StopSfxPreview() {
  if (m_preview && m_preview->GetGeneration() == m_previewGeneration) m_preview->Stop();
  m_preview = nullptr;
}

void OptionsPage::ApplyDisplayMode(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(m_displayModes.size())) {
    os::debugLogLine("options: display mode %d is not in the list of %zu", index,
                     m_displayModes.size());
    // ChangeOption has already stored the bad index in the item, so the last valid choice is
    // written back. With an empty mode list even index 0 ends up here.
    if (FrontEndPageItem* item = FindItem(options_item::kDisplayMode, 0, true))
      item->value = static_cast<float>(m_selectedDisplayMode);
    return;
  }
  if (index == m_selectedDisplayMode) return;
  m_selectedDisplayMode = index;
  if (qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance()) {
    const qvl::DisplayMode_s& mode = m_displayModes[static_cast<std::size_t>(index)];
    graphics->SetFullScreenMode(mode.width, mode.height, mode.refreshRate, true);
  }
}

void OptionsPage::ApplyFullScreen(bool fullScreen) {
  m_fullScreen = fullScreen;
  qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance();
  // The graphics system is only asked to toggle, so the current state is compared first; otherwise
  // asking for the mode already active would leave it.
  if (graphics && graphics->IsFullScreen() != fullScreen) graphics->ToggleFullScreen();
}

void OptionsPage::ApplyLanguage(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(m_languages.size())) {
    os::debugLogLine("options: language %d is not in the list of %zu", index, m_languages.size());
    if (FrontEndPageItem* item = FindItem(options_item::kLanguage, 0, true)) {
      const auto position = std::find(m_languages.begin(), m_languages.end(), m_language);
      item->value = position == m_languages.end() ? 0.0f
                                                  : static_cast<float>(position - m_languages.begin());
    }
    return;
  }
  const std::int32_t language = m_languages[static_cast<std::size_t>(index)];
  qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance();
  // Choosing the current language again stops here and spares the reload of texts, fonts and
  // mission data.
  if (language == m_language || !ui) return;
  m_language = language;
  MissionManager_c* missions = MissionManager_c::GetInstance();
  // Mission data is unloaded before the language changes, and the current mission, if there is
  // one, is activated again only after the texts and fonts have been switched.
  if (missions) missions->UnloadMissionData();
  if (qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance()) texts->SetLanguage(language);
  ui->LoadFontConfig(kFontMapping);
  ui->SelectFontConfig(language);
  if (missions && missions->GetCurrentMission()) missions->ActivateCurrentMission();
}

// More than a test: it writes every differing value into the preferences record and returns
// whether there was one. The record in memory is therefore already up to date when the caller
// saves it.
bool OptionsPage::SavedDiffers() {
  QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance();
  if (!prefs) return false;
  PrefsRecord& record = prefs->Prefs();
  bool changed = false;
  const auto copy = [&changed](auto& saved, auto value) {
    if (saved == value) return;
    saved = value;
    changed = true;
  };
  // A missing item yields the saved value passed in, which then counts as unchanged.
  const auto itemValue = [this](std::uint32_t id, float otherwise) {
    const FrontEndPageItem* item = FindItem(id, 0, true);
    return item ? item->value : otherwise;
  };
  if (qvl::AudioDevice_c::GetInstance()) {
    copy(record.menumusicVolume, itemValue(options_item::kMenuMusic, record.menumusicVolume));
    copy(record.musicVolume, itemValue(options_item::kGameMusic, record.musicVolume));
    copy(record.sfxVolume, itemValue(options_item::kSfx, record.sfxVolume));
  }
  copy(record.unitIndicators, m_unitMarkers);
  copy(record.hintsBar, m_hintsBar);
  if (record.padHints == m_padHints) {
    qvl::setPadConnectedOverride(true, m_padHints);
  } else {
    copy(record.padHints, m_padHints);
  }
  if (FindItem(options_item::kFullScreen, 0, true)) copy(record.fullScreen, m_fullScreen);
  // The selected index is 0 even when the list is empty, so the list is checked before it is used.
  if (FindItem(options_item::kDisplayMode, 0, true) && !m_displayModes.empty()) {
    const qvl::DisplayMode_s& mode = m_displayModes[static_cast<std::size_t>(m_selectedDisplayMode)];
    copy(record.displayWidth, static_cast<std::uint32_t>(mode.width));
    copy(record.displayHeight, static_cast<std::uint32_t>(mode.height));
    copy(record.displayRefreshRate, static_cast<std::uint32_t>(mode.refreshRate));
  }
  copy(record.language, static_cast<std::uint32_t>(m_language));
  return changed;
}

void OptionsPage::OnLeave() {
  StopSfxPreview();
  // SavedDiffers has to run before the save, since it is what fills the record.
  if (SavedDiffers()) {
    if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) prefs->SavePrefsFile(false);
  }
  if (VorskManager* match = VorskManager::getInstance()) match->setSessionFlag(false);
}

void OptionsPage::OnBack() {
  // Nothing is saved here; that is left to OnLeave.
  GetOwner()->GotoPage(m_returnPage);
}

void registerOptionsPage(PageManager_c& frontEnd) {
  frontEnd.RegisterPage(kOptionsPage,
                        [](PageManager_c& owner) { return std::make_unique<OptionsPage>(&owner); });
}
