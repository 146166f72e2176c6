// FrontEndTextRenderer_c: the page renderer of the front end without UI
// movies ("-noscaleform"): a page's items as lines of a bitmap font, the
// selected one marked, its texts in a column beside them, and keys and pad
// buttons that move the selection, step sliders, switch switches, choose an
// item and go back. It remembers the selection of the pages it came
// through, so a step back lands where the player was. A message box the
// dialog manager shows as text takes the keys and the lines while it is
// open: its title, its text and its buttons, one chosen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputInformation.h"
#include "game/ui/PageManager.h"

namespace qvl {
class Font_c;
}
struct MessageBoxRequest;

class FrontEndTextRenderer_c : public PageRenderer_c {
 public:
  enum Request_e : int { kUp, kPageUp, kDown, kPageDown, kLeft, kRight, kSelect, kBack, kRequests };
  struct Line_s {
    int x, y;
    std::uint32_t colour;
    std::string text;
  };
  struct HistoryEntry_s {
    std::uint32_t page;
    std::uint32_t selection;
  };

  FrontEndTextRenderer_c() = default;
  ~FrontEndTextRenderer_c() override;
  FrontEndTextRenderer_c(const FrontEndTextRenderer_c&) = delete;
  FrontEndTextRenderer_c& operator=(const FrontEndTextRenderer_c&) = delete;

  // Registers the keys and pad buttons in the input group (Left and Right
  // always in group 1) and names the font, which loads when the renderer
  // first draws.
  void SetFont(const char* fontName, int inputGroup);
  void Draw(FrontEndPage_c* page) override;
  void ShowPage(std::uint32_t pageHash, FrontEndPage_c* page) override;

  // What the callers set; cleared after each ShowPage.
  void Request(Request_e request) { m_requests[request] = true; }
  // The lines Draw shows for a viewport of that height and a font of that
  // line height.
  std::vector<Line_s> Lines(const FrontEndPage_c& page, int viewportWidth, int viewportHeight,
                            int fontLineHeight) const;
  // The lines of the message box shown as text.
  std::vector<Line_s> BoxLines(const MessageBoxRequest& box, int fontLineHeight) const;

  std::uint32_t GetSelection() const { return m_selection; }
  int GetBoxSelection() const { return m_boxSelection; }
  std::uint32_t GetCurrentPage() const { return m_currentPage; }
  const std::vector<HistoryEntry_s>& GetHistory() const { return m_history; }

 private:
  void OnInput(const qvl::InputInformation_c* event);
  void LoadFont();
  // The keys go to the box shown as text; false when none is open.
  bool UpdateBox();

  std::uint32_t m_selection = 0;
  std::uint32_t m_currentPage = 0;
  std::vector<HistoryEntry_s> m_history;
  bool m_requests[kRequests] = {};
  int m_boxSelection = 0;
  qvl::Font_c* m_font = nullptr;
  std::string m_fontName;  // the font still to load
};
