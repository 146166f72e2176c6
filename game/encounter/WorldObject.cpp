/*
 * Holds the state and behaviour that world objects share: place and box, the stored record,
 * visibility and the sounds that follow the object. Position changes run through setPosition,
 * which keeps the previous position and the box in step, and the movement and the voices' velocity
 * are derived from those two positions. A played voice is tied to the object from both sides, by
 * an entry in the object's list and by a callback that holds the object's address. The finish
 * callback and the destructor each undo that tie, so both sides have to be kept together.
 */
#include "game/encounter/WorldObject.h"

#include <algorithm>

#include "engine/audio/Voice.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/string/NameHash.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallGrid.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldLookups.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/sound/SoundManager.h"

qvl::ClassKey_s worldObjectClassKey(const char* className) {
  return qvl::ClassKey_s{0, qvl::hashString(className)};
}

qvl::TypeRecord_s WorldObject::s_classRecord;

namespace {
// The root class is registered by hand, because IMPLEMENT_WORLD_OBJECT_CLASS needs a parent to
// register under.
const qvl::TypeRegistration_c s_registrationWorldObject(&WorldObject::s_classRecord,
                                                        worldObjectClassKey("WorldObject"));
}

WorldObject::~WorldObject() {
  // The object's sounds go with it: their callbacks are cleared first, so
  // that none reaches the object gone.
  for (void* attached : m_attachedSounds) {
    auto* voice = static_cast<qvl::Voice_c*>(attached);
    voice->SetCallback(nullptr, nullptr);
    voice->Stop();
  }
  m_attachedSounds.clear();
}

void WorldObject::tick(WorldState& /*world*/) {}

// The displacement made by the last setPosition call, not a speed per second.
Vec2 WorldObject::getMovement() const {
  const Vec2 p = getPosition();
  return {p.x - m_previousPosition.x, p.y - m_previousPosition.y};
}

void WorldObject::getPosition3D(float out[3]) const {
  const Vec2 p = getPosition();
  out[0] = p.x;
  out[1] = 30.0f;
  out[2] = p.y;
}

void WorldObject::getMovement3D(float out[3]) const {
  const Vec2 m = getMovement();
  out[0] = m.x;
  out[1] = 30.0f;
  out[2] = m.y;
}

// Record: u32 type code, f32 x, f32 y. Every other field takes its default.
bool WorldObject::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteU32(static_cast<std::uint32_t>(m_type));
  writer.WriteFloat(m_position.x);
  writer.WriteFloat(m_position.y);
  return writer.IsOk();
}

bool WorldObject::read(qvl::BinaryReader_c& reader) {
  const std::int32_t type = static_cast<std::int32_t>(reader.ReadU32());
  const float x = reader.ReadFloat();
  const float y = reader.ReadFloat();
  // The check comes after all three reads and before any store, so a record that is cut short
  // leaves the object as it was.
  if (!reader.IsOk()) return false;
  m_type = type;
  // This also moves the position held before the read into the previous position, and centres the
  // box with the size it already has, since the record stores no size.
  setPosition(x, y);
  return true;
}

void WorldObject::setPosition(float x, float y) {
  // This must be saved before the new position is stored. Two calls within one step leave the
  // point in between as the previous position, so getMovement then gives only the second leg. For
  // the box, x = 100 and a width of 16 give a left edge of 92.
  m_previousPosition = m_position;
  m_position = {x, y};
  m_box.x = x - m_box.width * 0.5f;
  m_box.y = y - m_box.height * 0.5f;
}

void WorldObject::setVisible(bool visible, bool instant) {
  // Repeating the current value leaves the fade alone, so calling this every step does not set a
  // running fade back to 1.
  if (visible == m_visible) return;
  m_visible = visible;
  m_fade = instant ? 0.0f : 1.0f;
}

void WorldObject::scheduleDelete() {
  if (VorskManager* manager = VorskManager::getInstance()) manager->queueDelete(this);
}

void* WorldObject::playAttachedSound(std::uint32_t effectHash, float pitch) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr || !manager->isLivePlayback()) return nullptr;
  SoundManager_c* sounds = SoundManager_c::GetInstance();
  if (sounds == nullptr) return nullptr;
  PlayRecord_s record;
  record.effectId = effectHash;
  record.pitch = pitch;
  getPosition3D(record.position);
  getMovement3D(record.velocity);
  qvl::Voice_c* voice = sounds->PlayEffect(record);
  if (voice == nullptr) return nullptr;
  // A voice that finishes (or is taken for another sound) leaves the list.
  voice->SetCallback(&WorldObject::onAttachedSoundFinished, this);
  // The destructor clears the callbacks of the voices in this list only. A voice left out of it
  // would keep the address of a deleted object.
  m_attachedSounds.push_back(voice);
  return voice;
}

void WorldObject::onAttachedSoundFinished(void* object, qvl::Voice_c* voice) {
  std::vector<void*>& sounds = static_cast<WorldObject*>(object)->m_attachedSounds;
  // Erases every entry equal to the voice, and does nothing when the voice is not in the list.
  sounds.erase(std::remove(sounds.begin(), sounds.end(), static_cast<void*>(voice)), sounds.end());
}

void WorldObject::moveAttachedSounds() const {
  if (m_attachedSounds.empty()) return;
  // Four components are passed to the voice, but getPosition3D and getMovement3D fill three, so
  // the last stays 0.
  float position[4] = {0, 0, 0, 0};
  float movement[4] = {0, 0, 0, 0};
  getPosition3D(position);
  getMovement3D(movement);
  for (void* attached : m_attachedSounds) {
    auto* voice = static_cast<qvl::Voice_c*>(attached);
    voice->SetPosition(position);
    voice->SetVelocity(movement);
  }
}

bool WorldObject::isWall() const {
  return qvl::isTypeOf(*getClassIdAddress(), WallBlock::s_classRecord);
}

bool WorldObject::isInsideGridBounds() const {
  // The grid is that of the match's current world, even when the object belongs to another world,
  // such as a snapshot. A position exactly on the edge counts as outside.
  const WorldState* world = currentMatchWorld();
  const WallSet* walls = world != nullptr ? world->getWalls() : nullptr;
  const WallGrid* grid = walls != nullptr ? walls->getGrid() : nullptr;
  const Vec2 position = getPosition();
  return grid != nullptr && grid->bounds.containsStrictly(position.x, position.y);
}
