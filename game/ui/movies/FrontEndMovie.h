// The base of our front-end movies and their one look: dark panels, light
// DejaVu Sans text and one accent colour, over the common background. The
// intro and outro are quarter-second fades of the whole stage that end with
// the "IntroDone" and "OutroDone" calls; a movie that allows it raises
// "PAGE_BACK" for the back key. Texts in fields whose name starts with "$"
// and that start with "STR_" are localisation tags the game translates as
// the field is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/uikit/Event.h"
#include "platform/uikit/MovieRegistry.h"
#include "platform/uikit/MovieScript.h"

namespace frontendlook {

constexpr float kStageWidth = 960;
constexpr float kStageHeight = 544;
constexpr std::uint32_t kBackdropColour = 0xFF10151Cu;
constexpr std::uint32_t kPanelColour = 0xE0182028u;
constexpr std::uint32_t kRowColour = 0xFF2A3140u;
constexpr std::uint32_t kAccentColour = 0xFFE8B040u;
constexpr std::uint32_t kTextColour = 0xFFF0F0F0u;
constexpr std::uint32_t kDimTextColour = 0xFFA0A8B0u;
constexpr float kTitleSize = 30;
constexpr float kTextSize = 18;
constexpr float kSmallSize = 14;

// A panel of the look: the group "panel" at (x, y) with its background box
// and the accent line along its top, for the movie to fill.
std::shared_ptr<uikit::DisplayNode> makePanel(float x, float y, float width, float height);

}  // namespace frontendlook

class FrontEndMovie : public uikit::MovieScript {
 public:
  static constexpr float kFadeSeconds = 0.25f;

 protected:
  // Adds the fades' methods; derived movies build their tree after it.
  void Build(uikit::DisplayNode& root) override;
  void Tick(float seconds) override;
  bool OnKey(const uikit::Event& event) override;
  // Whether the back key raises "PAGE_BACK".
  void SetBackKey(bool on) { m_backKey = on; }
  uikit::DisplayNode& Root() const { return *m_root; }

 private:
  void Start(int fade);

  uikit::DisplayNode* m_root = nullptr;
  int m_fade = 0;
  float m_elapsed = 0;
  bool m_backKey = false;
};

// The first row a list shown pageSize rows at a time asks for when a key
// pages it: Down on the last shown row pages on while rows follow, Up on the
// first row pages back; -1 when the key does not page the list. A list with
// no row shown passes no last row.
int pagedListRequest(uikit::NavKey key, const uikit::Widget* focus, const uikit::Widget* firstRow,
                     const uikit::Widget* lastShownRow, int first, int pageSize, int total);

// Registers the movie class under the path on the front end's stage.
template <typename T>
void registerFrontEndMovie(uikit::MovieRegistry& registry, const char* path) {
  uikit::MovieEntry entry;
  entry.factory = [] { return std::make_unique<T>(); };
  entry.stageWidth = frontendlook::kStageWidth;
  entry.stageHeight = frontendlook::kStageHeight;
  registry.Register(path, std::move(entry));
}
