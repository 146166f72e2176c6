/*
 * Draws a page or an open message box as lines of text and steers it by requests. Input callbacks
 * only set flags in m_requests; the next ShowPage uses them and clears them, so a press acts at
 * most once. An open text box comes first: UpdateBox takes all requests and the page stays as it
 * is. Draw changes no selection and builds its lines from the current state, loading the font
 * named by SetFont when it has none.
 */
#include "game/ui/FrontEndTextRenderer.h"

#include <algorithm>
#include <cstdio>

#include "engine/graphics/FontSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/RenderInterface.h"
#include "engine/input/InputInterfaceSystem.h"
#include "game/ui/DialogManager.h"
#include "game/ui/dialogs/MessageBoxRequest.h"

namespace {

// A row's index is the request itself: SetFont passes it to AddCaller and OnInput reads it back as
// userValueA, so the rows must follow Request_e.
struct Binding_s {
  int key;
  int padButton;
  bool frontEndGroup;  // always in group 1
};
// In request order: up, page up, down, page down, left, right, select, back.
constexpr Binding_s kBindings[FrontEndTextRenderer_c::kRequests] = {
    {200, 10, false}, {201, 16, false}, {208, 11, false}, {209, 17, false},
    {203, 8, true},   {205, 9, true},   {57, 0, false},   {1, 3, false}};

constexpr std::uint32_t kUnavailableColour = 0xFF606060u;
constexpr std::uint32_t kSelectedColour = 0xFF0000FFu;

std::string withoutTabs(const char* text) {
  std::string out = text ? text : "";
  std::replace(out.begin(), out.end(), '\t', ' ');
  return out;
}

}  // namespace

FrontEndTextRenderer_c::~FrontEndTextRenderer_c() {
  // The callers registered in SetFont point at this object, so they have to go before it does.
  qvl::InputInterfaceSystem_c::RemoveCallersOf(this, qvl::InputInterfaceSystem_c::kNoLevel);
  if (m_font) m_font->Release();
}

void FrontEndTextRenderer_c::SetFont(const char* fontName, int inputGroup) {
  if (qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance()) {
    for (int request = 0; request < kRequests; ++request) {
      const Binding_s& b = kBindings[request];
      const int group = b.frontEndGroup ? 1 : inputGroup;
      for (const auto& [device, index] : {std::pair{qvl::INPUT_DEVICE_KEYBOARD, b.key},
                                          std::pair{qvl::INPUT_DEVICE_GAMEPAD, b.padButton}}) {
        if (auto* caller = input->AddCaller(this, &FrontEndTextRenderer_c::OnInput, group, device,
                                            index, qvl::INPUT_PRESSED, false, request)) {
          caller->enabled = true;
        }
      }
    }
  }
  if (m_font) m_font->Release();
  // Draw loads a font only while m_font is null, so this makes the new name take effect.
  m_font = nullptr;
  m_fontName = fontName ? fontName : "";
}

void FrontEndTextRenderer_c::LoadFont() {
  if (m_fontName.empty()) return;
  m_font = new qvl::Font_c();
  m_font->AddRef();
  if (!m_font->LoadFromFile(m_fontName.c_str())) {
    m_font->Release();
    m_font = nullptr;
  }
  // Cleared after a failure too, so a file that will not load is tried once and not on each Draw.
  m_fontName.clear();
}

void FrontEndTextRenderer_c::OnInput(const qvl::InputInformation_c* event) {
  if (event && event->type == qvl::INPUT_PRESSED && event->userValueA >= 0 &&
      event->userValueA < kRequests) {
    m_requests[event->userValueA] = true;
  }
}

std::vector<FrontEndTextRenderer_c::Line_s> FrontEndTextRenderer_c::Lines(
    const FrontEndPage_c& page, int viewportWidth, int viewportHeight, int fontLineHeight) const {
  std::vector<Line_s> lines;
  const int lineHeight = static_cast<int>(static_cast<float>(fontLineHeight) * 1.2f);
  const auto selection = static_cast<long long>(m_selection);
  long long firstY = 20;
  // When the selected line would not fit, the list moves up until that line ends at the bottom
  // edge. With height 480, line height 19 (16 times 1.2, cut) and selection 30, firstY is 480 -
  // 570 - 19 = -109 and the selected line runs from 461 to 480. Items 0 to 4 end above the top and
  // are skipped.
  if (viewportHeight < lineHeight * selection + lineHeight + 20) {
    firstY = viewportHeight - lineHeight * selection - lineHeight;
  }
  const auto& items = page.GetItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const long long y = firstY + lineHeight * static_cast<long long>(i);
    if (y + lineHeight <= 0) continue;
    const FrontEndPageItem& item = *items[i];
    std::string text = withoutTabs(item.label.Data());
    std::uint32_t colour = 0xFFFFFFFFu;
    // A negative value marks an item as unavailable, and the number is not shown. The selected
    // colour set below replaces the grey.
    if (item.value < 0) {
      colour = kUnavailableColour;
    } else if (item.kind == FrontEndPageItem::kSlider || item.kind == FrontEndPageItem::kSwitch) {
      char value[32];
      std::snprintf(value, sizeof value, "   <%.2f> ", static_cast<double>(item.value));
      text += value;
    }
    if (i == m_selection) {
      text += " *";
      colour = kSelectedColour;
    }
    lines.push_back({8, static_cast<int>(y), colour, text});
  }
  int y = 20;
  for (const FrontEndPage_c::Text_s& entry : page.GetTexts()) {
    lines.push_back({viewportWidth / 2, y, 0xFFFFFFFFu, withoutTabs(entry.text.Data())});
    y += lineHeight;
  }
  return lines;
}

std::vector<FrontEndTextRenderer_c::Line_s> FrontEndTextRenderer_c::BoxLines(
    const MessageBoxRequest& box, int fontLineHeight) const {
  std::vector<Line_s> lines;
  const int lineHeight = static_cast<int>(static_cast<float>(fontLineHeight) * 1.2f);
  int y = 20;
  for (const LocalisedTextRef* text : {&box.title, &box.message}) {
    lines.push_back({8, y, 0xFFFFFFFFu, withoutTabs(text->Resolve().c_str())});
    y += lineHeight;
  }
  for (int i = 0; i < std::clamp(box.buttonCount, 0, MessageBoxRequest::kMaxButtons); ++i) {
    // Leaves one empty line before the first button: at line height 19, title and message are at
    // 20 and 39, the buttons at 77, 96 and so on.
    y += i == 0 ? lineHeight : 0;
    std::string caption = withoutTabs(box.captions[i].Resolve().c_str());
    const bool chosen = i == m_boxSelection;
    if (chosen) caption += " *";
    lines.push_back({8, y, chosen ? kSelectedColour : 0xFFFFFFFFu, caption});
    y += lineHeight;
  }
  return lines;
}

bool FrontEndTextRenderer_c::UpdateBox() {
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  const MessageBoxRequest* box = dialogs ? dialogs->GetTextBox() : nullptr;
  if (!box) {
    m_boxSelection = 0;
    return false;
  }
  const int count = std::clamp(box->buttonCount, 0, MessageBoxRequest::kMaxButtons);
  // Adding count - 1 for up keeps the sum from going negative: with 3 buttons, 0 becomes 2. A box
  // without buttons must skip the modulo, and only back answers it.
  if (count > 0) {
    if (m_requests[kUp]) m_boxSelection += count - 1;
    if (m_requests[kDown]) m_boxSelection += 1;
    m_boxSelection %= count;
  }
  const bool select = m_requests[kSelect] && count > 0;
  const bool back = m_requests[kBack];
  std::fill(std::begin(m_requests), std::end(m_requests), false);
  if (select) {
    // Read before the answer, so that the box is not used after it. Select wins when back was
    // pressed too.
    const std::int32_t result = box->buttonResults[m_boxSelection];
    m_boxSelection = 0;
    dialogs->AnswerTextBox(false, result);
  } else if (back) {
    m_boxSelection = 0;
    dialogs->AnswerTextBox(true, 0);
  }
  return true;
}

void FrontEndTextRenderer_c::Draw(FrontEndPage_c* page) {
  qvl::RenderInterface_c* render = qvl::GraphicsSystem_c::GetRenderInterface();
  qvl::FontSystem_c* fonts = qvl::FontSystem_c::GetInstance();
  if (!page || !render || !fonts) return;
  if (!m_font) LoadFont();
  if (!m_font) return;
  const qvl::Viewport& viewport = render->GetViewport();
  const DialogManager_c* dialogs = DialogManager_c::GetInstance();
  const MessageBoxRequest* box = dialogs ? dialogs->GetTextBox() : nullptr;
  for (const Line_s& line : box ? BoxLines(*box, m_font->GetLineHeight())
                                : Lines(*page, viewport.right - viewport.left,
                                        viewport.bottom - viewport.top, m_font->GetLineHeight())) {
    fonts->DrawText(line.x, line.y, line.colour, m_font, qvl::FontSystem_c::kAlignLeft,
                    line.text.c_str());
  }
}

void FrontEndTextRenderer_c::ShowPage(std::uint32_t pageHash, FrontEndPage_c* page) {
  if (UpdateBox()) return;
  if (pageHash != m_currentPage) {
    if (m_currentPage) m_history.push_back({m_currentPage, m_selection});
    m_selection = 0;
    // Going from page A at selection 3 to B leaves [A 3]. Back on A the history is [A 3, B], 0 + 2
    // equals its size, selection 3 returns and both entries go. A page found further back clears
    // the history and starts at 0.
    for (std::size_t i = 0; i < m_history.size(); ++i) {
      if (m_history[i].page != pageHash) continue;
      if (i + 2 == m_history.size()) {
        // A step back: where the player was on that page.
        m_selection = m_history[i].selection;
        m_history.resize(m_history.size() - 2);
      } else {
        m_history.clear();
      }
      break;
    }
    m_currentPage = pageHash;
  }
  const auto count = static_cast<std::uint32_t>(page ? page->GetItems().size() : 0);
  if (count < 1) {
    m_selection = 0;
  } else {
    // Unsigned, as the selection is: page up from the top wraps through
    // 2^32 before the modulo.
    if (m_requests[kPageUp]) {
      // Ten items at 2: 2 + 10 - 5 is 7. Three items at 0: the sum becomes 4294967294, and modulo
      // 3 gives 2. Of several moves requested together, only the first in this chain counts.
      m_selection += count - 5u;
    } else if (m_requests[kUp]) {
      m_selection += count - 1u;
    } else if (m_requests[kDown]) {
      m_selection += 1u;
    } else if (m_requests[kPageDown]) {
      m_selection += 5u;
    }
    m_selection %= count;
    FrontEndPageItem& item = *page->GetItems()[m_selection];
    const float step = m_requests[kRight] ? 0.05f : m_requests[kLeft] ? -0.05f : 0.0f;
    if (step != 0.0f && item.kind == FrontEndPageItem::kSlider) {
      // A step from 0.98 to the right is held at 1. The page is told of the step even when the
      // value was already at its end.
      item.value = std::clamp(item.value + step, 0.0f, 1.0f);
      page->ActivateItem(item.id, item.instance);
    }
    // The slider's callback may have changed the items.
    if (m_requests[kSelect] && m_selection < page->GetItems().size()) {
      FrontEndPageItem& chosen = *page->GetItems()[m_selection];
      // Flipped before ActivateItem, so the new value is already in place when the page acts on
      // it.
      if (chosen.kind == FrontEndPageItem::kSwitch) {
        chosen.value = chosen.value >= 0.5f ? 0.0f : 1.0f;
      }
      page->ActivateItem(chosen.id, chosen.instance);
    }
  }
  if (page && m_requests[kBack]) page->OnBack();
  std::fill(std::begin(m_requests), std::end(m_requests), false);
}
