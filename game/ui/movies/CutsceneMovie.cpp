// The campaign's intro and outro: title cards on a dark stage. The texts
// come from the cutscene's own table through "GetString": the music track
// under "STR_CUTSCENE_MUSIC" (started with "START_MUSIC"), then the cards
// "STR_CUTSCENE_CARD_00" on, up to the first the table lacks. Each card
// fades in, holds and fades out; after the last, or when the player
// presses confirm or back, the movie raises "END_CUTSCENE" once.
#include <memory>
#include <string>
#include <vector>

#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"
#include "platform/uikit/Event.h"
#include "platform/uikit/Movie.h"

namespace {

using movieparts::makeText;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

constexpr const char* kMissing = "BAD_STR";
constexpr int kMaxCards = 20;
constexpr float kFadeSeconds = 0.5f, kCardSeconds = 5.0f;

class CutsceneMovie : public uikit::MovieScript {
 protected:
  void Build(DisplayNode& root) override {
    root.AddChild(movieparts::makeBox("stage", 0, 0, look::kStageWidth, look::kStageHeight, 0xFF06080Cu));
    root.AddChild(movieparts::makeBox("line", look::kStageWidth / 2 - 120, look::kStageHeight / 2 + 70, 240, 3,
                                      look::kAccentColour));
    auto card = makeText("card", "", 80, look::kStageHeight / 2 - 70, look::kStageWidth - 160, 140, 26,
                         uikit::TextAlign::kCentre);
    card->format.wrap = true;
    m_card = card.get();
    root.AddChild(card);
  }

  void Tick(float seconds) override {
    if (m_ended) return;
    if (!m_started) Start();
    m_time += seconds;
    const int index = static_cast<int>(m_time / kCardSeconds);
    if (index >= static_cast<int>(m_cards.size())) {
      End();
      return;
    }
    const float into = m_time - kCardSeconds * static_cast<float>(index);
    const float fade = into < kFadeSeconds                  ? into / kFadeSeconds
                       : into > kCardSeconds - kFadeSeconds ? (kCardSeconds - into) / kFadeSeconds
                                                            : 1.0f;
    m_card->text = m_cards[static_cast<std::size_t>(index)];
    m_card->cxform.mul[3] = fade;
  }

  bool OnKey(const uikit::Event& event) override {
    if (event.type != uikit::Event::kKeyDown) return false;
    const uikit::NavKey key = uikit::navKeyOf(event.keyCode);
    if (key != uikit::NavKey::kConfirm && key != uikit::NavKey::kBack) return false;
    End();
    return true;
  }

 private:
  std::string Text(const std::string& key) {
    const Value text = Call("GetString", {Value(key)});
    return text.IsString() ? text.GetString() : std::string(kMissing);
  }
  void Start() {
    m_started = true;
    const std::string music = Text("STR_CUTSCENE_MUSIC");
    if (music != kMissing) Call("START_MUSIC", {Value(music)});
    for (int i = 0; i < kMaxCards; ++i) {
      const std::string key = "STR_CUTSCENE_CARD_" + std::string(i < 10 ? "0" : "") + std::to_string(i);
      const std::string text = Text(key);
      if (text == kMissing) break;
      m_cards.push_back(text);
    }
  }
  void End() {
    if (m_ended) return;
    m_ended = true;
    m_card->text.clear();
    Call("END_CUTSCENE");
  }

  DisplayNode* m_card = nullptr;
  std::vector<std::string> m_cards;
  float m_time = 0;
  bool m_started = false;
  bool m_ended = false;
};

}  // namespace

void registerCutsceneMovies(uikit::MovieRegistry& registry) {
  for (const char* name : {"Intro", "Outro"})
    registerFrontEndMovie<CutsceneMovie>(registry, (std::string("QVLInterfaces/Cutscenes/") + name + ".gfx").c_str());
}
