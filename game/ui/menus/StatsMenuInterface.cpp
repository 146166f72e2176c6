/*
 * Turns a flat list of page items into movie calls, one per titled section, in a single pass.
 * Names and values gather in two member lists until the next header item makes SendSection pass
 * them on, so that method sees only what the pass has collected so far. Apart from this,
 * activation claims the input controller's UI capture and deactivation gives it back.
 */
#include "game/ui/menus/StatsMenuInterface.h"

#include "engine/system/Localisation.h"
#include "game/input/InputController.h"
#include "game/ui/LocalisedText.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::size_t kReserved = 128;

void setInputCapture(bool on) {
  if (InputController_c* input = InputController_c::Instance()) input->uiCapture = on;
}

}  // namespace

void StatsMenuInterface::SetPageItems(const std::vector<std::unique_ptr<FrontEndPageItem>>& items) {
  uikit::Movie* movie = GetMovie();
  if (!movie) return;
  movie->Invoke("root.ResetStatSections", nullptr, 0);
  m_inSection = false;
  m_names.clear();
  m_values.clear();
  m_names.reserve(kReserved);
  m_values.reserve(kReserved);
  for (const auto& item : items) {
    if (item->id == kHeaderItem) {
      // The section being closed goes out before the title and both lists are replaced, because
      // SendSection reads all three.
      SendSection();
      m_inSection = true;
      m_title = localisedText(static_cast<std::uint32_t>(item->instance));
      m_names.clear();
      m_values.clear();
    } else if (!m_inSection) {
      // Lines before the first header belong to no section.
    } else if (item->id == kNameItem) {
      m_names.emplace_back(item->label.Data());
    } else {
      m_values.emplace_back(item->label.Data());
    }
  }
  // Lines after the last header are not sent.
}

void StatsMenuInterface::SendSection() {
  // Covers the first header, which has no section before it, and a header that follows another
  // directly: neither adds a section to the movie.
  if (m_names.empty()) return;
  uikit::Value lines;
  if (!CreateArray(lines)) return;
  for (std::size_t i = 0; i < m_names.size(); ++i) {
    uikit::Value widget;
    if (!CreateObject(widget, "qvl.StatsWidget", nullptr, 0)) return;
    widget.SetMember("m_StatName", uikit::Value(m_names[i]));
    // A name without its value shows an empty one.
    widget.SetMember("m_StatVal", uikit::Value(i < m_values.size() ? m_values[i] : std::string()));
    lines.SetElement(static_cast<unsigned>(i), widget);
  }
  const uikit::Value args[2] = {uikit::Value(m_title), lines};
  if (uikit::Movie* movie = GetMovie()) movie->Invoke("root.AddStatListSection", args, 2);
}

void StatsMenuInterface::OnActivated() {
  SetAcceptsInput(true);
  setInputCapture(true);
}

void StatsMenuInterface::OnDeactivated() { setInputCapture(false); }
