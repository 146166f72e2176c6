// The multiplayer terms: a centred panel with the title and a line of
// introduction, the terms text (the up and down keys or the mouse wheel
// scroll it by paragraphs), and accept and decline buttons that raise the
// calls the game named with "setAcceptCB" and "setDeclineCB". The back key
// declines.
#include <memory>
#include <string>
#include <vector>

#include "game/ui/menus/MPEulaScreen.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"
#include "platform/uikit/Event.h"

namespace {

using movieparts::CallButton;
using movieparts::makeText;
using movieparts::stringArg;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

// Shows a long text through a window of paragraphs and reports the player's answer under call
// names the game can change. The body text is split once into m_paragraphs; m_first is the
// paragraph at the top, and Scroll moves it and has ShowParagraphs rebuild the visible text. The
// buttons and the back key read the stored call names at the moment they are used, so the game may
// set them at any time after Build.
constexpr float kWidth = 760, kHeight = 470;
constexpr float kX = (look::kStageWidth - kWidth) / 2, kY = (look::kStageHeight - kHeight) / 2;
// Counts paragraphs, not drawn lines: a long paragraph wraps and takes more than one line of the
// box.
constexpr std::size_t kShownParagraphs = 14;

class EulaMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto panel = movieparts::makeGroup("panel", kX, kY);
    panel->AddChild(movieparts::makeBox("bg", 0, 0, kWidth, kHeight, look::kPanelColour));
    panel->AddChild(movieparts::makeBox("accent", 0, 0, kWidth, 4, look::kAccentColour));
    m_title = &panel->AddChild(makeText("title", "", 24, 16, kWidth - 48, 36, look::kTitleSize));
    m_intro = &panel->AddChild(makeText("intro", "", 24, 56, kWidth - 48, 24, look::kSmallSize,
                                        uikit::TextAlign::kLeft, look::kDimTextColour));
    panel->AddChild(movieparts::makeBox("textbg", 24, 88, kWidth - 48, 300, 0xFF0C1016u));
    auto body = makeText("body", "", 36, 96, kWidth - 72, 284, look::kSmallSize);
    body->format.wrap = true;
    m_body = body.get();
    panel->AddChild(body);
    auto accept = std::make_shared<CallButton>("accept", 160, 34, "", "Accept");
    accept->matrix = uikit::Matrix2D::Translation(kWidth - 360, kHeight - 56);
    // The name is looked up on the click, not copied here, so a later "setAcceptCB" takes effect.
    // Until then the member's initial "Accept" is raised.
    accept->SetClick([this] { Call(m_acceptCall); });
    m_accept = accept.get();
    panel->AddChild(accept);
    auto decline = std::make_shared<CallButton>("decline", 160, 34, "", "Decline");
    decline->matrix = uikit::Matrix2D::Translation(kWidth - 184, kHeight - 56);
    decline->SetClick([this] { Call(m_declineCall); });
    m_decline = decline.get();
    panel->AddChild(decline);
    root.AddChild(panel);
    SetBackKey(true);

    AddMethod("setEULABodyText", [this](const Value* args, unsigned count) {
      SplitParagraphs(stringArg(args, count, 0));
      // Back to the top before showing, since the old position could lie past the end of a shorter
      // text.
      m_first = 0;
      ShowParagraphs();
      return Value();
    });
    AddMethod("setAcceptCB", [this](const Value* args, unsigned count) {
      m_acceptCall = stringArg(args, count, 0);
      return Value();
    });
    AddMethod("setDeclineCB", [this](const Value* args, unsigned count) {
      m_declineCall = stringArg(args, count, 0);
      return Value();
    });
    AddMethod("SetEULAStrings", [this](const Value* args, unsigned count) {
      m_title->text = stringArg(args, count, 0);
      m_intro->text = stringArg(args, count, 1);
      // The button captions change only for a non-empty string, so a call with just the title and
      // introduction keeps the captions set before. The title and introduction themselves are
      // replaced on every call.
      if (count > 2 && !stringArg(args, count, 2).empty()) m_accept->SetText(stringArg(args, count, 2));
      if (count > 3 && !stringArg(args, count, 3).empty()) m_decline->SetText(stringArg(args, count, 3));
      return Value();
    });
  }

  // Up and down count as handled even when the text is already at its end and nothing moves. Keys
  // other than these and back are reported as unhandled.
  bool OnKey(const uikit::Event& event) override {
    if (event.type == uikit::Event::kKeyDown) {
      const uikit::NavKey nav = uikit::navKeyOf(event.keyCode);
      if (nav == uikit::NavKey::kUp || nav == uikit::NavKey::kDown) {
        Scroll(nav == uikit::NavKey::kDown ? 1 : -1);
        return true;
      }
      if (nav == uikit::NavKey::kBack) {
        Call(m_declineCall);
        return true;
      }
    }
    return false;
  }

 private:
  void SplitParagraphs(const std::string& text) {
    m_paragraphs.clear();
    // The condition is <= so that the piece after a final line break counts too: "a\n" gives "a"
    // and an empty paragraph, and an empty text gives one empty paragraph. The last piece sets
    // start to size + 1, which ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      // Drops the carriage return of a Windows line ending, which the split at the line feed
      // leaves behind.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      m_paragraphs.push_back(std::move(line));
      start = end + 1;
    }
  }
  // Moves by one paragraph and stops at both ends. m_first is unsigned, so stepping up from 0
  // would wrap to a huge index. Down stops when the last paragraph is at the top: with 20
  // paragraphs m_first reaches 19. Adding 1 on the left, rather than subtracting from the size,
  // keeps the test right for an empty list.
  void Scroll(int step) {
    if (step < 0 && m_first == 0) return;
    if (step > 0 && m_first + 1 >= m_paragraphs.size()) return;
    m_first = step < 0 ? m_first - 1 : m_first + 1;
    ShowParagraphs();
  }
  // Joins up to kShownParagraphs paragraphs from m_first on, with a line break before each but the
  // first. With m_first at 3 these are paragraphs 3 to 16; near the end there are fewer.
  void ShowParagraphs() {
    std::string shown;
    for (std::size_t i = m_first; i < m_paragraphs.size() && i < m_first + kShownParagraphs; ++i) {
      if (i > m_first) shown += '\n';
      shown += m_paragraphs[i];
    }
    m_body->text = shown;
  }

  DisplayNode* m_title = nullptr;
  DisplayNode* m_intro = nullptr;
  DisplayNode* m_body = nullptr;
  CallButton* m_accept = nullptr;
  CallButton* m_decline = nullptr;
  std::string m_acceptCall = "Accept";
  std::string m_declineCall = "Decline";
  std::vector<std::string> m_paragraphs;
  std::size_t m_first = 0;
};

}  // namespace

void registerEulaMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<EulaMovie>(registry, MPEulaScreen_c::kMoviePath);
}
