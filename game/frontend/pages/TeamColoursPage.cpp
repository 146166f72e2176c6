/*
 * Edits a working copy of two team colours, held as floats in 0..1, and publishes it only when
 * Accept runs. Entering picks up the page to return to and reloads the copy from the preferences.
 * Channel edits and the reset to defaults touch the copy alone, so going back leaves the
 * preferences and the match as they were.
 */
#include "game/frontend/pages/TeamColoursPage.h"

#include <algorithm>
#include <memory>

#include "engine/core/math/Colour.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/match/VorskManager.h"
#include "game/ui/PageContexts.h"

namespace {

constexpr std::uint32_t kSkirmishMenu = 0x8E5527F1u;

TeamColoursPage_c::Colour_t opaque(const Colour4& colour) {
  return {colour.r, colour.g, colour.b, 1.0f};
}

std::uint32_t argb(const TeamColoursPage_c::Colour_t& colour) {
  return qvl::Colour_c(colour[0], colour[1], colour[2], colour[3]).ToARGB();
}

}  // namespace

TeamColoursPage_c::TeamColoursPage_c(PageManager_c* owner)
    : MenuPage_c(owner),
      m_team1(opaque(VorskManager::getDefaultTeam1Colour())),
      m_team2(opaque(VorskManager::getDefaultTeam2Colour())),
      m_returnPage(kSkirmishMenu) {}

void TeamColoursPage_c::OnEnter() {
  MenuPage_c::OnEnter();
  // A context of another type or tag leaves m_returnPage alone: the last one given, or the
  // skirmish menu at first.
  if (auto* tagged = dynamic_cast<TaggedValueContext_c*>(GetOwner()->GetPendingContext());
      tagged && tagged->tag == context_tag::kReturnPage)
    m_returnPage = static_cast<std::uint32_t>(tagged->value);
  Revert();
}

void TeamColoursPage_c::AdjustChannel(std::int32_t channel, std::int32_t delta) {
  if (channel < 0 || channel > 5) return;
  // Channel 4 becomes index 4 - 3 = 1, team 2's green. Index 3, the alpha, is out of reach.
  float& value = channel < 3 ? m_team1[static_cast<std::size_t>(channel)]
                             : m_team2[static_cast<std::size_t>(channel - 3)];
  // A channel at 250/255 moved by 10 stops at 1.0 instead of passing it.
  value = std::clamp(value + static_cast<float>(delta) * (1.0f / 255.0f), 0.0f, 1.0f);
  SetDirty(true);
}

std::array<std::uint32_t, 2> TeamColoursPage_c::GetColoursARGB() const {
  return {argb(m_team1), argb(m_team2)};
}

void TeamColoursPage_c::Accept() {
  m_team1[3] = m_team2[3] = 1.0f;
  if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) {
    prefs->Prefs().team1Colour = m_team1;
    prefs->Prefs().team2Colour = m_team2;
  }
  if (VorskManager* match = VorskManager::getInstance()) {
    match->setTeam1Colour(m_team1[0], m_team1[1], m_team1[2]);
    match->setTeam2Colour(m_team2[0], m_team2[1], m_team2[2]);
  }
  if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) prefs->SavePrefsFile(false);
  GetOwner()->GotoPage(m_returnPage);
}

void TeamColoursPage_c::Revert() {
  // Without preferences the working copy stays as it is, but the page is still marked for
  // redrawing.
  if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) {
    m_team1 = prefs->Prefs().team1Colour;
    m_team2 = prefs->Prefs().team2Colour;
    m_team1[3] = m_team2[3] = 1.0f;
  }
  SetDirty(true);
}

void TeamColoursPage_c::ResetToDefaults() {
  m_team1 = opaque(VorskManager::getDefaultTeam1Colour());
  m_team2 = opaque(VorskManager::getDefaultTeam2Colour());
  SetDirty(true);
}

void TeamColoursPage_c::OnBack() {
  GetOwner()->GotoPage(m_returnPage);
}

void registerTeamColoursPage(PageManager_c& frontEnd) {
  frontEnd.RegisterPage(TeamColoursPage_c::kPage, [](PageManager_c& owner) {
    return std::make_unique<TeamColoursPage_c>(&owner);
  });
}
