// HackPanel (type code 3): a panel that a unit hacks by standing at it for
// `hackTime` ms of playback; the trigger zones whose names begin with its
// prefix then join the hacking team's seen zones. Comes only from encounter
// files, through the factory.
#pragma once

#include "game/encounter/WorldObject.h"
#include "platform/script/StringTable.h"

class HackPanel : public WorldObject {
  DECLARE_WORLD_OBJECT_CLASS(HackPanel)

 public:
  static constexpr int kMaxPrefixLength = 255;

  HackPanel();
  HackPanel(const HackPanel& other) = default;

  // The base record, then f32 hack time, u8 prefix length and the prefix.
  bool write(qvl::BinaryWriter_c& writer) const override;
  bool read(qvl::BinaryReader_c& reader) override;

  float getHackTime() const { return m_hackTime; }
  void setHackTime(float ms) { m_hackTime = ms; }
  StringTableEntry getTriggerPrefix() const { return m_triggerPrefix; }
  void setTriggerPrefix(StringTableEntry prefix) { m_triggerPrefix = prefix; }

 private:
  float m_hackTime = 1000.0f;
  StringTableEntry m_triggerPrefix = nullptr;
};
