/*
 * Fades the whole stage for the front-end movies: a script call starts a fade, Tick moves the
 * root's alpha multiplier, and the end call is raised once. The back key and the paging of lists
 * are handled here too.
 */
#include "game/ui/movies/FrontEndMovie.h"

#include "game/ui/movies/MovieParts.h"
#include "platform/uikit/Event.h"

namespace frontendlook {

std::shared_ptr<uikit::DisplayNode> makePanel(float x, float y, float width, float height) {
  auto panel = movieparts::makeGroup("panel", x, y);
  panel->AddChild(movieparts::makeBox("bg", 0, 0, width, height, kPanelColour));
  panel->AddChild(movieparts::makeBox("accent", 0, 0, width, 4, kAccentColour));
  return panel;
}

}  // namespace frontendlook

void FrontEndMovie::Build(uikit::DisplayNode& root) {
  m_root = &root;
  AddMethod("PlayInterfaceIntro", [this](const uikit::Value*, unsigned) {
    Start(1);
    return uikit::Value();
  });
  AddMethod("PlayInterfaceOutro", [this](const uikit::Value*, unsigned) {
    Start(-1);
    return uikit::Value();
  });
}

void FrontEndMovie::Tick(float seconds) {
  if (m_fade == 0) return;
  m_elapsed += seconds;
  const float done = m_elapsed >= kFadeSeconds ? 1.0f : m_elapsed / kFadeSeconds;
  // After 0.1 of the 0.25 seconds an intro stands at 0.4 and an outro at 0.6.
  m_root->cxform.mul[3] = m_fade > 0 ? done : 1.0f - done;
  if (done < 1.0f) return;
  // The fade is cleared before the call, so a new fade started from within it is not wiped out.
  const int fade = m_fade;
  m_fade = 0;
  Call(fade > 0 ? "IntroDone" : "OutroDone");
}

bool FrontEndMovie::OnKey(const uikit::Event& event) {
  if (!m_backKey || event.type != uikit::Event::kKeyDown) return false;
  if (uikit::navKeyOf(event.keyCode) != uikit::NavKey::kBack) return false;
  Call("PAGE_BACK");
  return true;
}

void FrontEndMovie::Start(int fade) {
  m_fade = fade;
  m_elapsed = 0;
  m_root->cxform.mul[3] = fade > 0 ? 0.0f : 1.0f;
}

// With 20 rows in pages of 8, Down on row 15 asks for 16, and the page at 16 is the last, as 24 is
// past the total.
int pagedListRequest(uikit::NavKey key, const uikit::Widget* focus, const uikit::Widget* firstRow,
                     const uikit::Widget* lastShownRow, int first, int pageSize, int total) {
  if (key == uikit::NavKey::kDown && lastShownRow != nullptr && focus == lastShownRow &&
      first + pageSize < total)
    return first + pageSize;
  if (key == uikit::NavKey::kUp && focus == firstRow && first > 0)
    return first - pageSize < 0 ? 0 : first - pageSize;
  return -1;
}
