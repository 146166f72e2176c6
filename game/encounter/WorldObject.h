// WorldObject: everything that occupies a place in a simulated match world
// (units, wall blocks, thrown objects, explosions, tripwires, mines, noises,
// shot effects). A world state lists and ticks them every 32 ms; encounter
// files store them in the record form of write/read; snapshots copy them with
// cloneWorldObject.
//
// Each class has a record in the engine's type records, registered before
// main, so that an is-a test is one range comparison on the class's index.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/config/RttiManager.h"
#include "game/encounter/PlaneTypes.h"

namespace qvl {
class BinaryReader_c;
class BinaryWriter_c;
class Voice_c;
}  // namespace qvl
class SimulationHasher;
class WorldState;

// The registry key of a world-object class: the name hash of its class name.
qvl::ClassKey_s worldObjectClassKey(const char* className);

// In the class body of a world-object class: its type record and the two
// class operations.
#define DECLARE_WORLD_OBJECT_CLASS(Name)                        \
 public:                                                        \
  static qvl::TypeRecord_s s_classRecord;                       \
  std::uint16_t getClassId() const override {                   \
    return s_classRecord.index;                                 \
  }                                                             \
  const qvl::TypeRecord_s* getClassIdAddress() const override { \
    return &s_classRecord;                                      \
  }

// In one .cpp file: the record and its registration under the parent class.
#define IMPLEMENT_WORLD_OBJECT_CLASS(Name, Parent)                                  \
  qvl::TypeRecord_s Name::s_classRecord;                                            \
  namespace {                                                                       \
  const qvl::TypeRegistration_c s_registration##Name(&Name::s_classRecord,          \
                                                     worldObjectClassKey(#Name),    \
                                                     worldObjectClassKey(#Parent)); \
  }

// World-object type codes (the stream and factory key).
enum WorldObjectType : std::int32_t {
  kTypePlain = 0,
  kTypeUnit = 1,
  kTypeBullet = 2,
  kTypeHackPanel = 3,
  kTypeShot = 4,
  kTypeGrenade = 5,
  kTypeThrownObjectType6 = 6,
  kTypeThrownObjectType7 = 7,
  kTypeProximityMine = 8,
  kTypeExplosion = 9,
  kTypeTripWire = 13,
  kTypeShotTrail = 14,
  kTypeMuzzleFlash = 15,
  kTypeBulletTracer = 16,
  kTypeBloodPool = 17,
  kTypeUnitImpact = 18,
  kTypeWallImpact = 19,
  kTypeThrownObjectTrail = 20,
  kTypeWallSmoulder = 21,
};

class WorldObject {
 public:
  static qvl::TypeRecord_s s_classRecord;
  // 0: the class's 16-bit index in the type records.
  virtual std::uint16_t getClassId() const { return s_classRecord.index; }
  // 1: the class's type record.
  virtual const qvl::TypeRecord_s* getClassIdAddress() const { return &s_classRecord; }

  WorldObject() = default;
  // The copy used by cloneWorldObject: every base field, the attached-sound
  // list as the same voices.
  WorldObject(const WorldObject& other) = default;
  WorldObject& operator=(const WorldObject&) = delete;
  // 2: detaches every attached voice (they play on).
  virtual ~WorldObject();

  // 3: one 32 ms step of the world the object is in; the base does nothing
  // to the simulation.
  virtual void tick(WorldState& world);
  virtual Vec2 getPosition() const { return m_position; }
  virtual Vec2 getSecondPoint() const { return m_secondPoint; }
  // Position minus previous position.
  virtual Vec2 getMovement() const;
  // (x, 30, y): the height is the middle component.
  virtual void getPosition3D(float out[3]) const;
  virtual void getMovement3D(float out[3]) const;
  // The record form: type code and position (see WorldObject.cpp).
  virtual bool write(qvl::BinaryWriter_c& writer) const;
  virtual bool read(qvl::BinaryReader_c& reader);
  // The unit, shot or thrower that owns the object; -1 for none.
  virtual std::int32_t getOwnerId() const { return -1; }
  // Adds the class's simulated fields to the world's state hash; the world
  // has already added type, id, team, owner and position. View state (fades,
  // visibility, sounds, effect handles, models) never goes in.
  virtual void hashSimulationState(SimulationHasher& /*hasher*/) const {}
  // The object's world is shown now: an object that carries an effect asks
  // for it, if it has none yet (view state only); the base carries none.
  virtual void showCarriedEffect(WorldState& /*world*/) {}

  // Previous position <- position, position <- (x, y), box re-centred.
  void setPosition(float x, float y);
  // When the value changes: stores it, fade 0 when instant, else 1.
  void setVisible(bool visible, bool instant);
  void setLastSeen(float time) { m_lastSeenTime = time; }
  // Hands the object to the match's deletion queue.
  void scheduleDelete();
  // Plays a sound effect attached to the object, at the pitch (a frequency
  // ratio), while the match plays live; null (and nothing played) otherwise.
  // The voice stays in the object's list until it finishes; when the object
  // goes, its voices stop.
  void* playAttachedSound(std::uint32_t effectHash, float pitch);
  // Moves the object's voices to where it is and how it moves (view state,
  // once a tick).
  void moveAttachedSounds() const;

  // True when the object is a WallBlock or of a class derived from it.
  bool isWall() const;
  // True when the position lies strictly inside the rectangle of the current
  // world's wall grid; false without a current world or grid.
  bool isInsideGridBounds() const;

  std::int32_t getType() const { return m_type; }
  void setType(std::int32_t type) { m_type = type; }
  std::int32_t getId() const { return m_id; }
  void setId(std::int32_t id) { m_id = id; }
  std::int32_t getTeam() const { return m_team; }
  void setTeam(std::int32_t team) { m_team = team; }
  float getHeading() const { return m_heading; }
  void setHeading(float heading) { m_heading = heading; }
  Vec2 getPreviousPosition() const { return m_previousPosition; }
  void setSecondPoint(Vec2 point) { m_secondPoint = point; }
  const RectF& getBox() const { return m_box; }
  void setBox(const RectF& box) { m_box = box; }
  bool isVisible() const { return m_visible; }
  float getFade() const { return m_fade; }
  void setFade(float fade) { m_fade = fade; }
  float getLastSeenTime() const { return m_lastSeenTime; }
  std::int32_t getVisibleFor() const { return m_visibleFor; }
  void setVisibleFor(std::int32_t ms) { m_visibleFor = ms; }
  bool isVisibilityTracked() const { return m_visibilityTracked; }
  void setVisibilityTracked(bool tracked) { m_visibilityTracked = tracked; }
  bool isQueryExcluded() const { return m_queryExcluded; }
  // Passed by the world's segment casts (an inactive side unit); point and
  // rectangle queries still find it.
  virtual bool isCastExcluded() const { return false; }
  void setQueryExcluded(bool excluded) { m_queryExcluded = excluded; }
  bool isSpent() const { return m_spent; }
  void setSpent(bool spent) { m_spent = spent; }
  bool isSeen() const { return m_seen; }
  void setSeen(bool seen) { m_seen = seen; }
  Vec2 getLastSeenPosition() const { return m_lastSeenPosition; }
  void setLastSeenPosition(Vec2 p) { m_lastSeenPosition = p; }
  float getLastSeenHeading() const { return m_lastSeenHeading; }
  void setLastSeenHeading(float h) { m_lastSeenHeading = h; }
  const std::vector<void*>& getAttachedSounds() const { return m_attachedSounds; }
  // Set when the object has left its world (flushed from the deletion queue
  // or dropped with its world); such an object is never queued again.
  bool hasLeftWorld() const { return m_leftWorld; }
  void markLeftWorld() { m_leftWorld = true; }

  // Flag bytes that the classes of other areas give their meaning.
  std::uint8_t m_flag7 = 0;
  std::uint8_t m_flag9 = 0;
  std::uint8_t m_flag15 = 0;
  std::uint8_t m_flag17 = 0;

 protected:
  Vec2 m_position;
  Vec2 m_previousPosition;
  float m_heading = 0.0f;
  std::int32_t m_type = kTypePlain;
  // Assigned by the creator, normally from VorskManager::takeNextObjectId.
  std::int32_t m_id = 0;
  Vec2 m_secondPoint;
  std::int32_t m_team = 0;
  bool m_visible = true;
  RectF m_box;
  bool m_visibilityTracked = false;
  Vec2 m_lastSeenPosition;
  float m_lastSeenHeading = 0.0f;
  bool m_seen = false;
  // Milliseconds an object of another team stays visible after it was seen.
  std::int32_t m_visibleFor = 50;
  bool m_queryExcluded = false;
  bool m_spent = false;
  std::vector<void*> m_attachedSounds;
  float m_fade = 1.0f;
  float m_lastSeenTime = -100.0f;
  bool m_leftWorld = false;

 private:
  static void onAttachedSoundFinished(void* object, qvl::Voice_c* voice);
};
