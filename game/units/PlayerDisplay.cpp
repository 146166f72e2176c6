// What the screen shows of a unit that the unit itself works out each frame:
// where its model stands and faces, its name tag's text and the shape of its
// view cone. None of it is simulated state.
#include <cmath>
#include <cstdio>

#include "engine/core/config/ConfigVar.h"
#include "engine/system/Localisation.h"
#include "game/encounter/Geometry.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "game/units/ViewConeShape.h"

namespace {

constexpr float kDegreesToRadians = 0.017453293f;
// The height of a view cone above the floor.
constexpr float kConeHeight = 0.15f;
// The start time of an action whose time is not counted.
constexpr int kUncountedAction = -100;
// The name tag's texts while an action is shown: without a count, and with
// "$" standing for the seconds it has run.
constexpr std::uint32_t kActionText = 0x87AEE9B6u;
constexpr std::uint32_t kActionCountText = 0xA81FBDCBu;

float variableValue(const qvl::ConfigVar_c* variable) {
  if (variable == nullptr) return 0.0f;
  if (variable->GetType() == qvl::CONFIGVAR_INT) return static_cast<float>(variable->GetInt());
  return variable->GetFloat();
}

void floorPoint(float out[3], Vec2 p) {
  out[0] = p.x;
  out[1] = kConeHeight;
  out[2] = p.y;
}

}  // namespace

void Player::syncDisplayState() {
  const VorskManager* match = VorskManager::getInstance();
  // Before the match has started to play, the model faces as the unit does.
  if (match != nullptr && !match->playing && match->playbackTime == 0.0f)
    modelYaw = modelYawTarget = -getHeading() * kDegreesToRadians;
  const bool shown = isVisible();
  displayHeading = shown || getFade() < 1.0f ? modelYaw : getLastSeenHeading() * kDegreesToRadians;
  const Vec2 at = shown ? getPosition() : getLastSeenPosition();
  displayX = at.x;
  displayY = at.y;
}

void Player::updateNameTag() {
  if (alive == 0 || !isVisible()) return;
  nameTagText = "";
  if (actionShown == 0) {
    if (nameTag != nullptr) nameTagText = nameTag;
  } else if (const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance()) {
    if (static_cast<int>(actionStartTime) == kUncountedAction) {
      nameTagText = texts->GetString(kActionText);
    } else {
      const VorskManager* match = VorskManager::getInstance();
      const float now = match != nullptr ? match->playbackTime : 0.0f;
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.1f", (now - actionStartTime) / 100.0f / 10.0f);
      nameTagText = texts->GetString(kActionCountText);
      nameTagText.ReplaceAll("$", seconds);
    }
  }
  nameTagText.UpdateCharCount();
}

void Player::getViewConeShape(ViewConeShape& out, Vec2 position, float angleDegrees,
                              bool dimmed) const {
  out.distance = variableValue(viewconeDistance);
  out.fadeDistance = variableValue(viewconeFadeDistance);
  out.angle = angleDegrees * kDegreesToRadians;
  out.width = fovAngle * kDegreesToRadians;
  const PlayerData* data = getPlayerData();
  const float reach = data != nullptr ? data->maxRange : 0.0f;
  const Vec2 left = headingToVectorNormalised(angleDegrees - fovAngle * 0.5f);
  const Vec2 right = headingToVectorNormalised(angleDegrees + fovAngle * 0.5f);
  floorPoint(out.apex, position);
  floorPoint(out.leftEdge, {position.x + reach * left.x, position.y + reach * left.y});
  floorPoint(out.rightEdge, {position.x + reach * right.x, position.y + reach * right.y});
  if (dimmed) {
    const VorskManager* match = VorskManager::getInstance();
    const Colour4 colour =
        match != nullptr ? match->getUnitColour(*this) : Colour4{1.0f, 1.0f, 1.0f, 1.0f};
    out.colour[0] = 0.4f * colour.r;
    out.colour[1] = 0.4f * colour.g;
    out.colour[2] = 0.4f * colour.b;
    out.colour[3] = 0.1f;
  } else {
    for (float& channel : out.colour) channel = 1.0f;
  }
}

void Player::updatePresentation() {
  if (inactive != 0) return;
  const VorskManager* match = VorskManager::getInstance();
  // With the other plans hidden, the selected unit's team-mates show nothing.
  if (match != nullptr && match->isHidingOtherPlans()) {
    const PlanEditor* editor = VorskManager::getPlanEditor();
    const WorldObject* selected = editor != nullptr ? editor->getSelectedUnit() : nullptr;
    if (selected != nullptr && selected != this && selected->getTeam() == getTeam()) return;
  }
  syncDisplayState();
  updateViewCones();
  updateNameTag();
  updateFaceOffLog();
}
